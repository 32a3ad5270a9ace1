/*
 * Turns Base64 text back into plain bytes through libcrypto's EVP calls. buildKey() leaves the key
 * in a thread-local string and decrypt() only reads it, so one key serves later calls on that
 * thread until the next buildKey(). Each failing step leaves through aes::fail, which throws, so
 * no partly decrypted text is returned.
 */
#include "AesDecode.h"

#include "AesCommon.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

// Each thread keeps its own key, so that uses for different games on different threads never
// decrypt with each other's key.
thread_local std::string decryptionKey;

void printErrors()
{
    aes::drainErrors([](const char *text) { std::printf("OpenSSL Error: %s\n", text); });
    std::fflush(stdout);
}

} // namespace

bool AesDecode::loadSsl()
{
    return true;
}

void AesDecode::buildKey(int32_t gameId)
{
    decryptionKey = aes::keyFor(gameId, true);
}

std::string AesDecode::decrypt(const std::string &base64)
{
    const QByteArray ciphertext = QByteArray::fromBase64(QByteArray(base64.c_str()));
    const std::string iv = aes::iv();
    // The EVP calls take bare pointers and read 32 key and 16 IV bytes, so both sizes must be
    // checked first. A thread that never called buildKey() has an empty key and ends here.
    if (decryptionKey.size() != 32)
        aes::fail("Invalid key length");
    if (iv.size() != 16)
        aes::fail("Invalid IV length");
    if (ciphertext.isEmpty() || ciphertext.size() % 16 != 0)
        aes::fail("Invalid ciphertext length");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        printErrors();
        aes::fail("Failed to create cipher context");
    }
    const auto *key = reinterpret_cast<const unsigned char *>(decryptionKey.data());
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key,
                           reinterpret_cast<const unsigned char *>(iv.data()))
        != 1)
        aes::fail("Failed to initialize decryption");
    if (EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1)
        aes::fail("Failed to set padding");

    // EVP_DecryptUpdate may need a block more than its input. With 32 bytes holding a 20-byte
    // text, the update writes 16 and holds the last block back, the final call adds 4, and the
    // resize leaves 20.
    std::string plain(static_cast<size_t>(ciphertext.size()) + 16, '\0');
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    int written = 0;
    if (EVP_DecryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char *>(ciphertext.constData()),
                          ciphertext.size())
        != 1)
        aes::fail("Failed to decrypt data");
    int last = 0;
    if (EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1) {
        printErrors();
        aes::fail("Failed to finalize decryption");
    }
    plain.resize(static_cast<size_t>(written + last));
    return plain;
}
