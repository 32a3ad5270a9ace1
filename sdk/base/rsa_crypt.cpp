/*
 * Creates an RSA key pair as PEM text and decrypts with its private half, using OpenSSL 3's
 * provider-based calls. Key creation, key parsing and decryption are all given the context from
 * CryptoLibrary(), not OpenSSL's default one. OpenSSL objects are held in Owned pointers, so each
 * early return frees them. The two public functions share no state and pass keys only as text.
 */
#include "rsa_crypt.h"

#include "crypto_library.h"

#include <openssl/bio.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace qbase {
namespace {

constexpr int kLargestModulusBytes = 256; // one decrypted block must fit 256 bytes

// One deleter with an overload per OpenSSL type; the pointer's type selects the matching free
// function.
struct OpenSslFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
    void operator()(OSSL_ENCODER_CTX *context) const { OSSL_ENCODER_CTX_free(context); }
    void operator()(BIO *bio) const { BIO_free(bio); }
};
template<typename T>
using Owned = std::unique_ptr<T, OpenSslFree>;

// The key in its PKCS#1 ("type-specific") PEM form.
bool Pkcs1Pem(const EVP_PKEY *key, int selection, std::string &out)
{
    const Owned<OSSL_ENCODER_CTX> encoder(
        OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", "type-specific", nullptr));
    // Left null so that OSSL_ENCODER_to_data allocates the buffer itself.
    unsigned char *data = nullptr;
    size_t size = 0;
    // OpenSSL can return a context even when no encoder fits the key and format, so the count is
    // checked as well as the pointer.
    if (!encoder || OSSL_ENCODER_CTX_get_num_encoders(encoder.get()) == 0
        || !OSSL_ENCODER_to_data(encoder.get(), &data, &size))
        return false;
    out.assign(reinterpret_cast<const char *>(data), size);
    // The buffer came from OpenSSL's allocator and must go back to it, after the copy.
    OPENSSL_free(data);
    return true;
}

} // namespace

void GenerateRsaKeyPair(std::string &public_key, std::string &private_key)
{
    const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new_from_name(CryptoLibrary(), "RSA", nullptr));
    EVP_PKEY *generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), 2048) <= 0
        || EVP_PKEY_generate(context.get(), &generated) <= 0)
        return;
    // Takes ownership right after generation, before an encoding failure can return.
    const Owned<EVP_PKEY> key(generated);
    // Both texts are finished in locals first, so the caller gets a matching pair or no change at
    // all.
    std::string publicPem, privatePem;
    if (!Pkcs1Pem(key.get(), EVP_PKEY_PUBLIC_KEY, publicPem)
        || !Pkcs1Pem(key.get(), EVP_PKEY_KEYPAIR, privatePem))
        return;
    public_key = std::move(publicPem);
    private_key = std::move(privatePem);
}

bool RsaPrivateDecrypt(const std::string &private_key, const std::string &cipher_text,
                       std::string &out)
{
    out.clear();
    // The BIO reads straight from private_key's memory without copying it, so the string must stay
    // unchanged while the key is parsed.
    const Owned<BIO> pem(BIO_new_mem_buf(private_key.data(), int(private_key.size())));
    const Owned<EVP_PKEY> key(pem ? PEM_read_bio_PrivateKey_ex(pem.get(), nullptr, nullptr, nullptr,
                                                               CryptoLibrary(), nullptr)
                                  : nullptr);
    if (!key || cipher_text.empty())
        return false;
    // The modulus size in bytes, 256 for a 2048-bit key. It is both the step through the cipher
    // text and the room for one decrypted block.
    const int blockSize = EVP_PKEY_get_size(key.get());
    if (blockSize <= 0 || blockSize > kLargestModulusBytes)
        return false;
    const Owned<EVP_PKEY_CTX> context(
        EVP_PKEY_CTX_new_from_pkey(CryptoLibrary(), key.get(), nullptr));
    if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0)
        return false;
    bool yielded = false;
    std::vector<unsigned char> block(static_cast<std::size_t>(blockSize));
    for (std::size_t at = 0; at < cipher_text.size(); at += std::size_t(blockSize)) {
        // The last piece may be shorter: 300 bytes at a block size of 256 are taken as 256 and 44.
        const std::size_t length = std::min(cipher_text.size() - at, std::size_t(blockSize));
        // In and out: the room available before the call, the bytes produced after it. It has to
        // be reset for each block.
        size_t written = block.size();
        yielded = EVP_PKEY_decrypt(context.get(), block.data(), &written,
                                   reinterpret_cast<const unsigned char *>(cipher_text.data() + at),
                                   length)
                      > 0
                  && written > 0;
        // The blocks decrypted so far stay in `out` although the result is false, so callers must
        // check the result before using the text.
        if (!yielded)
            break;
        out.append(reinterpret_cast<const char *>(block.data()), written);
    }
    return yielded;
}

} // namespace qbase
