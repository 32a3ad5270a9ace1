#include "password_cipher.h"

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace {

using KeyPointer = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPointer ReadPublicKey(const std::string &pem)
{
    EVP_PKEY *key = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, decltype(&OSSL_DECODER_CTX_free)> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", nullptr, "RSA", EVP_PKEY_PUBLIC_KEY, nullptr,
                                      nullptr),
        &OSSL_DECODER_CTX_free);
    const auto *data = reinterpret_cast<const unsigned char *>(pem.data());
    size_t length = pem.size();
    if (!decoder || OSSL_DECODER_from_data(decoder.get(), &data, &length) != 1)
        return KeyPointer(nullptr, &EVP_PKEY_free);
    return KeyPointer(key, &EVP_PKEY_free);
}

} // namespace

std::string EncryptPassword(const std::string &publicKeyPem, const std::string &password)
{
    const KeyPointer key = ReadPublicKey(publicKeyPem);
    if (!key)
        return {};
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new(key.get(), nullptr), &EVP_PKEY_CTX_free);
    const auto *plain = reinterpret_cast<const unsigned char *>(password.data());
    size_t size = 0;
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_encrypt(context.get(), nullptr, &size, plain, password.size()) != 1)
        return {};
    std::vector<unsigned char> cipher(size);
    if (EVP_PKEY_encrypt(context.get(), cipher.data(), &size, plain, password.size()) != 1)
        return {};
    std::string base64(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(base64.data()),
                                        cipher.data(), static_cast<int>(size));
    base64.resize(written);
    return base64;
}
