/*
 * Compares the counter-mode decrypting reader with key stream blocks computed directly by
 * OpenSSL's ECB mode, then checks which key texts are refused. Zero input bytes come out as the
 * bare key stream, so the output can be held against ecb() of successive counter blocks.
 */
#include "AesKey.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

namespace fetchrelay::utils {
namespace {

const std::string kKey = "000102030405060708090a0b0c0d0e0f";

// AES-ECB of one 16-byte block under kKey: the key stream of one counter block.
std::string ecb(const std::string &block)
{
    // Must equal the hex decoding of kKey: byte i has the value i.
    unsigned char key[16];
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<unsigned char>(i);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr);
    // With padding off, the one full block comes out of the update call and no final call is
    // needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    unsigned char out[32];
    int n = 0;
    EVP_EncryptUpdate(ctx, out, &n, reinterpret_cast<const unsigned char *>(block.data()), 16);
    EVP_CIPHER_CTX_free(ctx);
    return std::string(reinterpret_cast<char *>(out), 16);
}

TEST(AesDecryptReader, CountsFromTheZeroBlockBigEndian)
{
    // 40 bytes span counter blocks 0 and 1 and half of block 2.
    const std::string plain(40, '\0');
    auto reader = AesDecryptReader(std::make_unique<io::StringReader>(plain), kKey);
    ASSERT_TRUE(reader.ok()) << reader.error().text();
    // Read in odd pieces: the key stream must continue across reads.
    std::string got;
    // 7 does not divide 16, so the third read, bytes 14 to 20, crosses from block 0 into block 1.
    char buf[7];
    for (;;) {
        Error err;
        const std::size_t n = reader.value()->read(buf, sizeof buf, err);
        got.append(buf, n);
        if (err) {
            EXPECT_TRUE(err.is(io::kEof));
            break;
        }
    }
    std::string zero(16, '\0');
    std::string one(16, '\0');
    one[15] = 1;
    EXPECT_EQ(got.substr(0, 16), ecb(zero));
    EXPECT_EQ(got.substr(16, 16), ecb(one));
}

TEST(AesDecryptReader, RefusesBadKeys)
{
    struct Case
    {
        const char *key;
        const char *error;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e", "crypto/aes: invalid key size 15"},
        {"zz0102030405060708090a0b0c0d0e0f", "encoding/hex: invalid byte: U+007A 'z'"},
        {"abc", "encoding/hex: odd length hex string"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        auto reader = AesDecryptReader(std::make_unique<io::StringReader>("x"), c.key);
        ASSERT_FALSE(reader.ok());
        EXPECT_EQ(reader.error().text(), c.error);
    }
    // 48 and 64 digits decode to 24 and 32 bytes, the AES-192 and AES-256 key sizes.
    EXPECT_TRUE(AesCtr::create(std::string(48, 'a')).ok());
    EXPECT_TRUE(AesCtr::create(std::string(64, 'a')).ok());
}

} // namespace
} // namespace fetchrelay::utils
