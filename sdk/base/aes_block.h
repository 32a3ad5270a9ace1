// AES (FIPS 197) one block at a time under an encryption key schedule, as the logger and the
// encrypted request parameters use it (ECB, the callers pad).
#pragma once

#include <memory>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace qbase {

class AesKey
{
public:
    AesKey();
    ~AesKey();
    AesKey(const AesKey &) = delete;
    AesKey &operator=(const AesKey &) = delete;

private:
    friend int AesSetEncryptKey(const unsigned char *, int, AesKey *);
    friend void AesEncryptBlock(const unsigned char *, unsigned char *, const AesKey *);

    struct ContextFree
    {
        void operator()(EVP_CIPHER_CTX *context) const;
    };
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> m_context;
};

// Fills `key` for 128, 192 or 256 bits: 0; -1 when `user_key` or `key` is null; -2 for another
// size (or when the cipher is not available).
int AesSetEncryptKey(const unsigned char *user_key, int bits, AesKey *key);

// Enciphers the 16 bytes at `in` into `out` (they may be the same). A key that was never set
// leaves `out` unchanged.
void AesEncryptBlock(const unsigned char *in, unsigned char *out, const AesKey *key);

} // namespace qbase
