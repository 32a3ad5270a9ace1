// Code-page conversions, trimming, percent-encoding, origins, JSON texts, image names and
// window placement.
#include "LogPipe.h"
#include "text_convert.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <system_error>

namespace {

TEST(TextConvert, GbkRoundTripsChineseText)
{
    EXPECT_EQ(WStringToMultiByte(u"测试", kCodePageGbk), "\xb2\xe2\xca\xd4");
    EXPECT_EQ(MultiByteToWString("\xb2\xe2\xca\xd4", kCodePageGbk), u"测试");
    EXPECT_EQ(MultiByteToWString("a\xb2\xe2", kCodePageGbk), u"a测");
}

TEST(TextConvert, BadBytesBecomeTheReplacementCharacter)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        unsigned codePage;
        std::u16string expected;
    };
    const Case cases[] = {
        {"gbk-lone-lead-byte-at-end", "ab\x81", kCodePageGbk, u"ab\uFFFD"},
        {"gbk-0xff", "a\xff" "b", kCodePageGbk, u"a\uFFFD" "b"},
        {"utf8-stray-continuation", "a\x80" "b", kCodePageUtf8, u"a\uFFFD" "b"},
        {"utf8-cut-off", "x\xe6\xb5", kCodePageUtf8, u"x\uFFFD"},
        {"ansi-is-utf8", "\xe6\xb5\x8b", kCodePageAnsi, u"测"},
        {"empty", "", kCodePageGbk, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MultiByteToWString(c.bytes, c.codePage), c.expected);
    }
    EXPECT_EQ(Utf8ToWString("a\xc0\xafz"), u"a\uFFFD\uFFFDz") << "an overlong form is refused";
}

TEST(TextConvert, CharactersGbkLacksBecomeQuestionMarks)
{
    EXPECT_EQ(WStringToMultiByte(u"a\U0001F600b", kCodePageGbk), "a?b");
    EXPECT_EQ(WStringToMultiByte(u"x\xD800y", kCodePageGbk), "x?y") << "unpaired surrogate";
    EXPECT_EQ(WStringToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(WStringToMultiByte(u"测", kCodePageUtf8), "\xe6\xb5\x8b");
}

TEST(TextConvert, AnotherCodePageIsASystemError)
{
    EXPECT_THROW(MultiByteToWString("a", 1252), std::system_error);
    EXPECT_THROW(WStringToMultiByte(u"a", 1252), std::system_error);
}

TEST(TrimCopy, RemovesBlanksBelowThirtyAndSpacesOnly)
{
    EXPECT_EQ(TrimCopy(std::string("\thello world\n")), "hello world");
    EXPECT_EQ(TrimCopy(std::string("\x1e" "a ")), "\x1e" "a") << "30 is not blank";
    EXPECT_EQ(TrimCopy(std::string(" \r\n ")), "");
    EXPECT_EQ(TrimCopy(std::string(" \xe6\xb5\x8b ")), "\xe6\xb5\x8b");
    EXPECT_EQ(TrimCopy(std::u16string(u"\t测试\n")), u"测试");
}

TEST(UrlEncode, EncodesAllButUnreservedBytes)
{
    EXPECT_EQ(qbase::UrlEncode("a b"), "a+b");
    EXPECT_EQ(qbase::UrlEncode("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(qbase::UrlEncode("测"), "%E6%B5%8B");
    EXPECT_EQ(qbase::UrlEncode("a=1&b"), "a%3D1%26b");
}

TEST(GetUrlOrigin, SchemeAndHost)
{
    EXPECT_EQ(GetUrlOrigin("https://a.example:8443/path/x?y=1"), "https://a.example:8443");
    EXPECT_EQ(GetUrlOrigin("https://a.example"), "https://a.example");
    EXPECT_EQ(GetUrlOrigin("a.example/x"), "a.example");
}

TEST(Json, CompactInKeyOrderWithFinalLineFeed)
{
    EXPECT_EQ(JsonToString(Json::Value(Json::objectValue)), "{}\n");
    Json::Value value;
    ASSERT_TRUE(ParseJson("{\"b\": [1, 2], // comment\n \"a\": \"测\", \"c\": {\"d\": null}}",
                          value));
    EXPECT_EQ(JsonToString(value), "{\"a\":\"测\",\"b\":[1,2],\"c\":{\"d\":null}}\n");
    EXPECT_EQ(JsonGetString(value, "a"), "测");
    EXPECT_EQ(JsonGetString(value, "b"), "") << "not a string";
    EXPECT_EQ(JsonGetString(value, "x"), "");
    EXPECT_EQ(JsonGetString(Json::Value(3), "a"), "");
}

TEST(Json, InvalidTextLeavesTheValue)
{
    Json::Value value("kept");
    EXPECT_FALSE(ParseJson("{\"a\":", value));
    EXPECT_FALSE(ParseJson("", value));
    EXPECT_EQ(value.asString(), "kept");
}

TEST(Icons, AccountScanAndPayImages)
{
    EXPECT_EQ(GetAccountTypeIcon(7, false), u"img/icon_phone.png");
    EXPECT_EQ(GetAccountTypeIcon(18, true), u"img/icon_corvanet.png");
    EXPECT_EQ(GetAccountTypeIcon(2, false), u"img/icon_default_avatar.png");
    EXPECT_EQ(GetAccountTypeIcon(2, true), u"img/icon_default.png");
    EXPECT_EQ(GetScanAppIcon(4), u"img/icon_wechatScan.png");
    EXPECT_EQ(GetPayMethodIcon(1), u"img/icon_alipay.png");

    LogPipe log(6);
    EXPECT_EQ(GetScanAppIcon(1), u"");
    EXPECT_EQ(GetPayMethodIcon(4), u"");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[ERROR]invalid type [1]\r\n",
                                                     "[ERROR]invalid type [4]\r\n"}));
}

TEST(CalcAlignedPosition, ModesAndOffsets)
{
    const Rect anchor{100, 200, 401, 301}; // 301 x 101
    const Rect window{0, 0, 100, 50};
    struct Case
    {
        const char *name;
        int horizontal, vertical, dx, dy;
        Rect expected;
    };
    const Case cases[] = {
        {"left-top", 1, 1, 0, 0, {100, 200, 200, 250}},
        {"centred-truncated", 2, 2, 0, 0, {200, 225, 300, 275}},
        {"right-bottom", 3, 0, 0, 0, {301, 251, 401, 301}},
        {"offsets", 1, 1, 5, -7, {105, 193, 205, 243}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalcAlignedPosition(anchor, window, c.horizontal, c.vertical, c.dx, c.dy),
                  c.expected);
    }
    // Negative sums truncate toward zero: (-3 + 0) / 2 = -1, 3 / 2 = 1.
    EXPECT_EQ(CalcAlignedPosition({-3, 0, 0, 0}, {0, 0, 3, 0}, 2, 1, 0, 0).left, -2);
}

} // namespace
