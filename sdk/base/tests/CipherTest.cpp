// Ciphers, digests, RSA and encodings.
#include "aes_block.h"
#include "encoding.h"
#include "rsa_crypt.h"
#include "symmetric_encrypt.h"

#include <gtest/gtest.h>

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>

#include <fstream>
#include <iterator>

namespace {

using qbase::BinaryToHexString;
using qbase::CreateSymmetricEncrypt;
using qbase::HexStringToBinary;

std::string hex(const std::string &bytes)
{
    return BinaryToHexString(bytes);
}

std::string unhex(const std::string &text)
{
    return HexStringToBinary(text);
}

TEST(SymmetricEncrypt, FactoryRows)
{
    for (int number : {0, 13, -1})
        EXPECT_EQ(CreateSymmetricEncrypt(number), nullptr) << number;
    for (int number = 1; number <= 12; ++number) {
        const auto cipher = CreateSymmetricEncrypt(number);
        ASSERT_NE(cipher, nullptr) << number;
        EXPECT_EQ(cipher->GetType(), number);
    }
}

TEST(SymmetricEncrypt, DigestVectors)
{
    const struct
    {
        int number;
        std::string input;
        std::string digest;
    } cases[] = {
        {10, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {10, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {11, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {11, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {12, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const auto digest = CreateSymmetricEncrypt(c.number);
        std::string out = "cleared";
        ASSERT_TRUE(digest->Encrypt(c.input, out));
        EXPECT_EQ(hex(out), c.digest);
        EXPECT_FALSE(digest->Decrypt(out, out));
    }
    std::string md5;
    qbase::MD5Digest("abc", 3, md5);
    EXPECT_EQ(hex(md5), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(SymmetricEncrypt, BlockCipherPadding)
{
    const auto aes = CreateSymmetricEncrypt(4);
    aes->SetKey(std::string(16, 'k'));
    std::string out;
    const struct
    {
        const char *name;
        bool padding;
        std::size_t input;
        bool ok;
        std::size_t output;
    } cases[] = {
        {"default-16", false, 16, true, 32},
        {"default-17", false, 17, true, 32},
        {"off-16", true, 16, true, 16},
        {"off-17", true, 17, false, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.padding)
            aes->SetPadding(true, 0);
        const std::string plain(c.input, 'p');
        EXPECT_EQ(aes->Encrypt(plain, out), c.ok);
        EXPECT_EQ(out.size(), c.output);
        if (c.ok) {
            std::string back;
            ASSERT_TRUE(aes->Decrypt(out, back));
            EXPECT_EQ(back, plain);
        }
    }
}

TEST(SymmetricEncrypt, KnownAnswersAndKeyChecks)
{
    // FIPS-197 C.1 (AES-128) and C.3 (AES-256), ECB without padding.
    const auto aes128 = CreateSymmetricEncrypt(4);
    aes128->SetKey(unhex("000102030405060708090a0b0c0d0e0f"));
    aes128->SetPadding(true, 0);
    std::string out;
    ASSERT_TRUE(aes128->Encrypt(unhex("00112233445566778899aabbccddeeff"), out));
    EXPECT_EQ(hex(out), "69c4e0d86a7b0430d8cdb78070b4c55a");

    const auto cbc = CreateSymmetricEncrypt(9);
    cbc->SetKey(std::string(32, 'k'));
    EXPECT_FALSE(cbc->Encrypt("text", out)) << "CBC without an IV";
    cbc->SetIV(std::string(16, 'i'));
    ASSERT_TRUE(cbc->Encrypt(std::string(600, 'x'), out));
    EXPECT_EQ(out.size(), 608u);
    std::string back;
    ASSERT_TRUE(cbc->Decrypt(out, back));
    EXPECT_EQ(back, std::string(600, 'x'));

    for (int number : {2, 3, 5, 6, 7}) {
        SCOPED_TRACE(number);
        const auto cipher = CreateSymmetricEncrypt(number);
        cipher->SetKey("short");
        EXPECT_FALSE(cipher->Encrypt("text", out)) << "a key shorter than the cipher's";
        cipher->SetKey(std::string(32, 'k'));
        ASSERT_TRUE(cipher->Encrypt("legacy and modern ciphers", out));
        ASSERT_TRUE(cipher->Decrypt(out, back));
        EXPECT_EQ(back, "legacy and modern ciphers");
    }

    std::string inPlace = "in place";
    const auto des = CreateSymmetricEncrypt(7);
    des->SetKey("8bytekey");
    ASSERT_TRUE(des->Encrypt(inPlace));
    ASSERT_TRUE(des->Decrypt(inPlace));
    EXPECT_EQ(inPlace, "in place");
}

// RC4 of the library's own OpenSSL state, next to RC4 of a context made here.
std::string referenceRc4(const std::string &key, const std::string &input)
{
    OSSL_LIB_CTX *context = OSSL_LIB_CTX_new();
    OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(context, "legacy");
    EVP_CIPHER *rc4 = EVP_CIPHER_fetch(context, "RC4", nullptr);
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
    std::string out(input.size(), '\0');
    int length = 0;
    EVP_EncryptInit_ex2(cipher, rc4, reinterpret_cast<const unsigned char *>(key.data()), nullptr,
                        nullptr);
    EVP_EncryptUpdate(cipher, reinterpret_cast<unsigned char *>(out.data()), &length,
                      reinterpret_cast<const unsigned char *>(input.data()), int(input.size()));
    EVP_CIPHER_CTX_free(cipher);
    EVP_CIPHER_free(rc4);
    OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);
    return out;
}

TEST(SymmetricEncrypt, Rc4FitsItsKey)
{
    const std::string plain = "RC4 with a fitted key";
    std::string md5Of5;
    qbase::MD5Digest("12345", 5, md5Of5);
    const struct
    {
        const char *name;
        std::string key;
        std::string fitted;
    } cases[] = {
        {"short-key-becomes-its-md5", "12345", md5Of5},
        {"long-key-cut", "0123456789abcdefWXYZ", "0123456789abcdef"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rc4 = CreateSymmetricEncrypt(1);
        rc4->SetKey(c.key);
        std::string out, back;
        ASSERT_TRUE(rc4->Encrypt(plain, out));
        EXPECT_EQ(rc4->GetKey(), c.fitted);
        EXPECT_EQ(out, referenceRc4(c.fitted, plain));
        ASSERT_TRUE(rc4->Decrypt(out, back));
        EXPECT_EQ(back, plain);
    }
    // RFC 6229, 128-bit key 0x0102...10, key stream at offset 0.
    const auto rc4 = CreateSymmetricEncrypt(1);
    rc4->SetKey(unhex("0102030405060708090a0b0c0d0e0f10"));
    std::string stream;
    ASSERT_TRUE(rc4->Encrypt(std::string(16, '\0'), stream));
    EXPECT_EQ(hex(stream), "9ac7cc9a609d1ef7b2932899cde41b97");
    std::string empty = "x";
    EXPECT_TRUE(rc4->Encrypt("", empty));
    EXPECT_EQ(empty, "");

    EVP_CIPHER *global = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
    EXPECT_EQ(global, nullptr) << "the process's own OpenSSL context stays without RC4";
    EVP_CIPHER_free(global);
}

TEST(FitKeyLength, Rules)
{
    std::string key = "abc";
    qbase::FitKeyLength(32, key);
    std::string md5;
    qbase::MD5Digest("abc", 3, md5);
    EXPECT_EQ(key, BinaryToHexString(md5)) << "MD5, then hex until long enough";
    key = "0123456789abcdef0123";
    qbase::FitKeyLength(8, key);
    EXPECT_EQ(key, "01234567");
}

// Encrypts `plain` in blocks of at most 245 bytes with the public key text.
std::string rsaEncrypt(const std::string &publicPem, const std::string &plain)
{
    EVP_PKEY *key = nullptr;
    OSSL_DECODER_CTX *decoder = OSSL_DECODER_CTX_new_for_pkey(
        &key, "PEM", nullptr, "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
    const auto *data = reinterpret_cast<const unsigned char *>(publicPem.data());
    size_t length = publicPem.size();
    const bool decoded = OSSL_DECODER_from_data(decoder, &data, &length);
    OSSL_DECODER_CTX_free(decoder);
    if (!decoded)
        return {};
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    std::string cipher;
    for (std::size_t at = 0; at < plain.size(); at += 245) {
        const std::string block = plain.substr(at, 245);
        unsigned char out[512];
        size_t written = sizeof out;
        EVP_PKEY_encrypt(context, out, &written,
                         reinterpret_cast<const unsigned char *>(block.data()), block.size());
        cipher.append(reinterpret_cast<const char *>(out), written);
    }
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return cipher;
}

TEST(Rsa, KeyPairFormsAndBlockwiseDecryption)
{
    std::string publicKey, privateKey;
    qbase::GenerateRsaKeyPair(publicKey, privateKey);
    EXPECT_EQ(publicKey.rfind("-----BEGIN RSA PUBLIC KEY-----\n", 0), 0u) << publicKey;
    EXPECT_EQ(privateKey.rfind("-----BEGIN RSA PRIVATE KEY-----\n", 0), 0u);

    std::string plain;
    for (int i = 0; i < 300; ++i)
        plain += char('a' + i % 26);
    const std::string cipher = rsaEncrypt(publicKey, plain);
    ASSERT_EQ(cipher.size(), 512u) << "two blocks";
    std::string out;
    ASSERT_TRUE(qbase::RsaPrivateDecrypt(privateKey, cipher, out));
    EXPECT_EQ(out, plain);

    EXPECT_FALSE(qbase::RsaPrivateDecrypt(privateKey, "", out));
    EXPECT_FALSE(qbase::RsaPrivateDecrypt("not a key", cipher, out));
    std::string damaged = cipher;
    damaged[300] ^= 0x5a;
    EXPECT_FALSE(qbase::RsaPrivateDecrypt(privateKey, damaged, out));
    EXPECT_EQ(out, plain.substr(0, 245)) << "the first block decrypted";

    std::ifstream file(RSA4096_KEY_FILE);
    const std::string large((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ASSERT_FALSE(large.empty());
    EXPECT_FALSE(qbase::RsaPrivateDecrypt(large, std::string(512, 'x'), out))
        << "a key above 2048 bits";
}

TEST(Encoding, Base64)
{
    std::string text;
    EXPECT_TRUE(qbase::Base64Encode(std::string("\x00\xff\x10zorva", 8), text));
    EXPECT_EQ(text, "AP8Qem9ydmE=");

    const struct
    {
        const char *name;
        std::string text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"empty", "", true, ""},
        {"one-pad", "AP8Qem9ydmE=", true, std::string("\x00\xff\x10zorva", 8)},
        {"two-pads", "QQ==", true, "A"},
        {"no-pad", "QUJD", true, "ABC"},
        {"three-characters", "QUJ", false, ""},
        {"line-break", "QUJD\nQUJD", false, ""},
        {"url-safe", "QU-_", false, ""},
        {"inner-pad", "QQ==QUJD", false, ""},
        {"three-pads", "Q===", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "untouched";
        EXPECT_EQ(qbase::Base64Decode(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.bytes : "untouched");
    }
}

TEST(Encoding, Hex)
{
    EXPECT_EQ(BinaryToHexString(std::string("\x0a\xff\x00", 3)), "0aff00");
    EXPECT_EQ(HexStringToBinary("0aFFzz11"), "\x0a\xff");
    EXPECT_EQ(HexStringToBinary("abc"), "\xab");
    EXPECT_EQ(HexStringToBinary(""), "");
}

TEST(AesBlock, SetKeyResultsAndOneBlock)
{
    qbase::AesKey key;
    const std::string bytes
        = unhex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const auto *raw = reinterpret_cast<const unsigned char *>(bytes.data());
    EXPECT_EQ(qbase::AesSetEncryptKey(nullptr, 256, &key), -1);
    EXPECT_EQ(qbase::AesSetEncryptKey(raw, 256, nullptr), -1);
    EXPECT_EQ(qbase::AesSetEncryptKey(raw, 512, &key), -2);
    ASSERT_EQ(qbase::AesSetEncryptKey(raw, 256, &key), 0);
    std::string block = unhex("00112233445566778899aabbccddeeff");
    auto *data = reinterpret_cast<unsigned char *>(block.data());
    qbase::AesEncryptBlock(data, data, &key);
    EXPECT_EQ(hex(block), "8ea2b7ca516745bfeafc49904b496089") << "FIPS-197 C.3";
}

} // namespace
