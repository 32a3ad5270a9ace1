/*
 * Turns plain bytes into Base64 text through libcrypto's EVP calls, with a key that buildKey()
 * leaves in a thread-local string for later encrypt() calls. Each failing step throws through
 * aes::fail, so a caller gets the whole text or none.
 */
#include "AesEncode.h"

#include "AesCommon.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <spdlog/spdlog.h>

#include <memory>

namespace {

// Each thread keeps its own key (see AesDecode).
thread_local std::string encryptionKey;

} // namespace

bool AesEncode::loadSsl()
{
    return true;
}

void AesEncode::buildKey(int32_t gameId, bool withVersion)
{
    // AesDecode puts the version in front of its key in every case, so a text meant for it needs
    // `withVersion` set here.
    encryptionKey = aes::keyFor(gameId, withVersion);
}

void AesEncode::print_openssl_errors()
{
    aes::drainErrors([](const char *text) { SPDLOG_ERROR("OpenSSL Error: {}", text); });
}

std::string AesEncode::encrypt(std::string text)
{
    const std::string iv = aes::iv();
    if (encryptionKey.size() != 32)
        aes::fail("Invalid key length");
    if (iv.size() != 16)
        aes::fail("Invalid IV length");

    // The smart pointer frees the context also when aes::fail throws further down.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        print_openssl_errors();
        aes::fail("Failed to create cipher context");
    }
    const auto *key = reinterpret_cast<const unsigned char *>(encryptionKey.data());
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key,
                           reinterpret_cast<const unsigned char *>(iv.data()))
        != 1)
        aes::fail("Failed to initialize encryption");
    if (EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1)
        aes::fail("Failed to set padding");

    // Padding adds 1 to 16 bytes, so one extra block is enough. A 20-byte text gives 16 bytes from
    // the update and 16 from the final call; the 32 bytes become 44 Base64 characters.
    QByteArray ciphertext(static_cast<int>(text.size()) + 16, '\0');
    auto *out = reinterpret_cast<unsigned char *>(ciphertext.data());
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char *>(text.data()),
                          static_cast<int>(text.size()))
        != 1)
        aes::fail("Failed to encrypt data");
    int last = 0;
    if (EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1) {
        print_openssl_errors();
        aes::fail("Failed to finalize encryption");
    }
    ciphertext.resize(written + last);
    return ciphertext.toBase64().toStdString();
}
