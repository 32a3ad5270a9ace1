#include "HexValue.h"

#include "AppIdentity.h"
#include "QtPrinters.h"
#include "TestLog.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// The publisher's side: deflate, XOR with the key, Base64, "HEX_" (plus `trailing` bytes after
// the zlib stream).
std::string scramble(const std::string &plain, const QByteArray &key,
                     const std::string &trailing = {})
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string stream(size, '\0');
    compress(reinterpret_cast<Bytef *>(stream.data()), &size,
             reinterpret_cast<const Bytef *>(plain.data()), static_cast<uLong>(plain.size()));
    stream.resize(size);
    stream += trailing;
    const std::string mixed = Util::xorBytes(stream, key.toStdString());
    return "HEX_" + QByteArray::fromStdString(mixed).toBase64().toStdString();
}

void setKeySetting(const QVariant &value)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, platform::kOrganizationName,
                    platform::kApplicationName);
    store.setValue(QStringLiteral("secret/hexValueKey"), value);
}

TEST(HexValue, DecodingTable)
{
    const QByteArray key = Util::hexValueKey();
    ASSERT_EQ(key.size(), 27);
    std::string plain10k;
    for (int i = 0; plain10k.size() < 10000; ++i)
        plain10k += "line " + std::to_string(i) + " of the patch information\n";
    plain10k.resize(10000);
    const std::string valid = scramble("https://cdn.example/patch.json", key);

    struct Case
    {
        const char *name;
        std::string value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"prefix alone", "HEX_", "HEX_"},
        {"lower-case prefix", "hex_abc", "hex_abc"},
        {"plain value", "1.2.3", "1.2.3"},
        {"scrambled", valid, "https://cdn.example/patch.json"},
        {"10000 bytes, several passes", scramble(plain10k, key), plain10k},
        {"no zlib stream", "HEX_QUJDREVG", ""},
        {"characters outside the alphabet only", "HEX_!!!!", ""},
        {"extra group after the stream", scramble("value", key, "xyz"), ""},
        {"stream cut short", valid.substr(0, valid.size() - 8), ""},
        {"over 16 MiB", scramble(std::string(16 * 1024 * 1024 + 1, 'a'), key), ""},
        {"16 MiB exactly", scramble(std::string(16 * 1024 * 1024, 'a'), key),
         std::string(16 * 1024 * 1024, 'a')},
        {"body up to the first zero byte", valid + std::string(1, '\0') + "garbage",
         "https://cdn.example/patch.json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Util::decodeHexValue(c.value) == c.expected);
    }
}

TEST(HexValue, KeyFollowsTheSetting)
{
    const QByteArray shipped = Util::hexValueKey();
    const QByteArray other(27, '\x5a');
    setKeySetting(other.toBase64());
    EXPECT_EQ(Util::hexValueKey(), other);
    EXPECT_EQ(Util::decodeHexValue(scramble("42", other)), "42");
    EXPECT_EQ(Util::decodeHexValue(scramble("42", shipped)), "");

    TestLog log;
    setKeySetting(QByteArray("dG9vIHNob3J0")); // Base64 of 9 bytes
    EXPECT_EQ(Util::hexValueKey(), shipped);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_FALSE(log.lines()[0].contains(QStringLiteral("dG9vIHNob3J0")));
}

TEST(HexValue, XorCyclesTheKey)
{
    EXPECT_EQ(Util::xorBytes(std::string("\x01\x02\x03", 3), std::string("\x01\x01", 2)),
              std::string("\x00\x03\x02", 3));
    EXPECT_EQ(Util::xorBytes("abc", ""), "abc");
}

} // namespace

TEST(HexValue, EncodeMatchesThePublishersRoutineAndDecodesBack)
{
    const QByteArray key = Util::hexValueKey();
    const std::string plain = "nvidia corporation ga102,2,1\r\nintel corporation uhd,0,0";
    const std::string encoded = Util::encodeHexValue(plain, key);
    EXPECT_EQ(encoded, scramble(plain, key));
    EXPECT_EQ(Util::decodeHexValue(encoded), plain);
}
