/*
 * Decrypts a byte stream with AES in counter mode while it is being read. A hex key is decoded and
 * its length picks the cipher; the resulting key stream is then wrapped together with the source
 * reader. Each read advances the key stream by the bytes it delivered, so one cipher object
 * belongs to one stream, read in order from its start.
 */
#include "AesKey.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <climits>

namespace fetchrelay::utils {
namespace {

Error invalidByte(char c)
{
    // The cast through unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9 prints
    // as U+00E9, not U+FFFFFFE9.
    return Error(fmt::format("encoding/hex: invalid byte: U+{:04X} '{}'",
                             unsigned(static_cast<unsigned char>(c)), c));
}

Result<std::string> decodeHex(const std::string &text)
{
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 2);
    // Takes whole pairs only and leaves a last odd digit for the check below. An empty text gives
    // an empty key, which AesCtr::create rejects by its size.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        for (std::size_t k = i; k < i + 2; ++k) {
            if (value(text[k]) < 0)
                return invalidByte(text[k]);
        }
        // The first digit is the high half: "3f" gives 3 << 4 | 15 = 63.
        out.push_back(char(value(text[i]) << 4 | value(text[i + 1])));
    }
    // A bad last character is reported before the odd length: "abx" fails on the x, "abc" on its
    // length.
    if (text.size() % 2 != 0) {
        if (value(text.back()) < 0)
            return invalidByte(text.back());
        return Error("encoding/hex: odd length hex string");
    }
    return out;
}

class DecryptReader final : public io::ReadCloser
{
public:
    DecryptReader(std::unique_ptr<io::ReadCloser> inner, std::unique_ptr<AesCtr> ctr)
        : m_inner(std::move(inner)), m_ctr(std::move(ctr))
    {
    }
    std::size_t read(char *buf, std::size_t len, Error &err) override
    {
        // Only the `n` bytes delivered are decrypted, and also when `err` is set, so bytes that
        // arrive together with an error are not handed on encrypted.
        const std::size_t n = m_inner->read(buf, len, err);
        m_ctr->apply(buf, n);
        return n;
    }
    Error close() override { return m_inner->close(); }

private:
    std::unique_ptr<io::ReadCloser> m_inner;
    std::unique_ptr<AesCtr> m_ctr;
};

} // namespace

struct AesCtr::Cipher
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~Cipher() { EVP_CIPHER_CTX_free(ctx); }
};

// Defined here, where Cipher is complete; the header only declares it, and the unique_ptr needs
// the full type to delete it.
AesCtr::~AesCtr() = default;

Result<std::unique_ptr<AesCtr>> AesCtr::create(const std::string &keyHex)
{
    Result<std::string> key = decodeHex(keyHex);
    if (!key.ok())
        return key.error();
    const EVP_CIPHER *kind = nullptr;
    switch (key.value().size()) {
    case 16:
        kind = EVP_aes_128_ctr();
        break;
    case 24:
        kind = EVP_aes_192_ctr();
        break;
    case 32:
        kind = EVP_aes_256_ctr();
        break;
    default:
        return Error(fmt::format("crypto/aes: invalid key size {}", key.value().size()));
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<AesCtr> ctr(new AesCtr);
    ctr->m_cipher = std::make_unique<Cipher>();
    const unsigned char zeroCounter[16] = {};
    if (!ctr->m_cipher->ctx
        || EVP_EncryptInit_ex(ctr->m_cipher->ctx, kind, nullptr,
                              reinterpret_cast<const unsigned char *>(key.value().data()),
                              zeroCounter)
               != 1)
        return Error("crypto/aes: cipher set-up failed");
    return ctr;
}

// The position in the key stream carries over between calls: 5 bytes and then 11 give the same
// result as 16 at once. Bytes must therefore be passed once and in order.
void AesCtr::apply(char *data, std::size_t len)
{
    auto *bytes = reinterpret_cast<unsigned char *>(data);
    while (len > 0) {
        // OpenSSL takes the length as an int, so longer data goes in steps of at most
        // 1,073,741,823 bytes. A buffer of 3 GiB takes three full steps and one of 3 bytes.
        const int step = int(std::min<std::size_t>(len, INT_MAX / 2));
        int out = 0;
        EVP_EncryptUpdate(m_cipher->ctx, bytes, &out, bytes, step);
        bytes += step;
        len -= std::size_t(step);
    }
}

Result<std::unique_ptr<io::ReadCloser>> AesDecryptReader(std::unique_ptr<io::ReadCloser> r,
                                                         const std::string &key)
{
    Result<std::unique_ptr<AesCtr>> ctr = AesCtr::create(key);
    // `r` has not been moved from yet, but this function owns it: on a bad key the reader is
    // destroyed when the call returns.
    if (!ctr.ok())
        return ctr.error();
    return std::unique_ptr<io::ReadCloser>(
        std::make_unique<DecryptReader>(std::move(r), std::move(ctr.value())));
}

} // namespace fetchrelay::utils
