// AES-ECB with PKCS#7 padding and the encrypted parameter block, against `openssl enc` vectors.
#include "aes_ecb.h"

#include "encoding.h"

#include <gtest/gtest.h>

namespace {

const std::string kKey128 = "000102030405060708090a0b0c0d0e0f";
const std::string kKey192 = "000102030405060708090a0b0c0d0e0f1011121314151617";
const std::string kKey256 = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const std::string kLoginBlock =
    "{\"password\":\"5f4dcc3b5aa765d61d8327deb882cf99\",\"username\":\"player\"}\n";

} // namespace

// Each row equals `printf %s TEXT | openssl enc -aes-<bits>-ecb -K KEY -nosalt | xxd -p`.
TEST(AesEcbEncrypt, MatchesOpensslEnc)
{
    struct Case
    {
        const char *name;
        std::string keyHex;
        std::string text;
        std::string cipherHex;
    };
    const Case cases[] = {
        {"15-bytes-one-block-128", kKey128, "fifteen bytes!!", "33e48b073df7aec80b0631e954d73892"},
        {"15-bytes-one-block-192", kKey192, "fifteen bytes!!", "c1586e161fde7220733ea88c59907457"},
        {"15-bytes-one-block-256", kKey256, "fifteen bytes!!", "698b1ef914d6a078115d53a0b9a68927"},
        {"16-bytes-gain-a-block-128", kKey128, "sixteen bytes!!!",
         "1af4738f9c378fcc205ba79ad256bb4c954f64f2e4e86e9eee82d20216684899"},
        {"16-bytes-gain-a-block-256", kKey256, "sixteen bytes!!!",
         "ee323e4fdf892f0a73fff53870e6a87c9f3b7504926f8bd36e3118e903a4cd4a"},
        {"login-block-128", kKey128, kLoginBlock,
         "516b681e4fda4430900287a4eeb05c1cc87effa42020f1117bcc9a496985d66b415bbb1f3640d6d17ab7a9b8"
         "a2be43216dc995cd65366ebea0d5eca3bc26d629a3bd863b097c2545792ae6d49ae08a85"},
        {"login-block-256", kKey256, kLoginBlock,
         "1d223ff7b86182da828901c1199df232abb1ebfe974be36ef233c007f81f2066d3695a50763573dc6309ba08"
         "1d2cefde349b799022b1eb9f6a256067b4b63b26bd130e646c5fc6f7b2c0b8aac35b3f73"},
        {"equal-blocks-equal-cipher", kKey128, "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP",
         "9cdd85de85b48bed892f02d8a5cbdacb9cdd85de85b48bed892f02d8a5cbdacb954f64f2e4e86e9eee82d2021"
         "6684899"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qbase::BinaryToHexString(AesEcbEncrypt(qbase::HexStringToBinary(c.keyHex), c.text)),
                  c.cipherHex);
        EXPECT_EQ(EncryptParamsBlock(c.keyHex, c.text), c.cipherHex) << "the block is the same";
    }
}

TEST(AesEcbEncrypt, KeysOfOtherSizesGiveNothing)
{
    struct Case
    {
        const char *name;
        std::string keyHex;
    };
    const Case cases[] = {
        {"empty", ""},
        {"20-bytes", "000102030405060708090a0b0c0d0e0f10111213"},
        {"decoding-stops-early", "000102030405060708zz0a0b0c0d0e0f"},
        {"odd-digit-dropped-to-15-bytes", "000102030405060708090a0b0c0d0e0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AesEcbEncrypt(qbase::HexStringToBinary(c.keyHex), "text"), "");
        EXPECT_EQ(EncryptParamsBlock(c.keyHex, kLoginBlock), "");
    }
}
