#include "aes_block.h"

#include "crypto_library.h"

#include <openssl/evp.h>

namespace qbase {

void AesKey::ContextFree::operator()(EVP_CIPHER_CTX *context) const
{
    EVP_CIPHER_CTX_free(context);
}

AesKey::AesKey() = default;
AesKey::~AesKey() = default;

int AesSetEncryptKey(const unsigned char *user_key, int bits, AesKey *key)
{
    if (!user_key || !key)
        return -1;
    const char *name = bits == 128   ? "AES-128-ECB"
                       : bits == 192 ? "AES-192-ECB"
                       : bits == 256 ? "AES-256-ECB"
                                     : nullptr;
    if (!name)
        return -2;
    EVP_CIPHER *cipher = EVP_CIPHER_fetch(CryptoLibrary(), name, nullptr);
    std::unique_ptr<EVP_CIPHER_CTX, AesKey::ContextFree> context(EVP_CIPHER_CTX_new());
    const bool ready = cipher && context
                       && EVP_EncryptInit_ex2(context.get(), cipher, user_key, nullptr, nullptr)
                       && EVP_CIPHER_CTX_set_padding(context.get(), 0);
    EVP_CIPHER_free(cipher);
    if (!ready)
        return -2;
    key->m_context = std::move(context);
    return 0;
}

void AesEncryptBlock(const unsigned char *in, unsigned char *out, const AesKey *key)
{
    if (!key || !key->m_context)
        return;
    int written = 0;
    EVP_EncryptUpdate(key->m_context.get(), out, &written, in, 16);
}

} // namespace qbase
