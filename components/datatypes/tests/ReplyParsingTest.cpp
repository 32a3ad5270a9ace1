// Reply text into JSON with the depth limit, and values kept as flat text.
#include "ReplyParsing.h"
#include "DistributionData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>

#include <gtest/gtest.h>

namespace {

std::string nested(const char *open, const char *close, int depth, const char *inner = "1")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(ReplyParsing, DocumentsDeeperThanTheLimitAreParseErrors)
{
    struct Case
    {
        const char *name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"arrays at the limit", nested("[", "]", 64), true},
        {"arrays one level deeper", nested("[", "]", 65), false},
        {"objects at the limit", nested("{\"a\":", "}", 64), true},
        {"objects one level deeper", nested("{\"a\":", "}", 65), false},
        {"a hundred thousand levels", nested("{\"a\":[", "]}", 50000), false},
        {"deep inside a wide document",
         R"({"code":200,"data":{"list":[1,2,)" + nested("[", "]", 63) + "]}}", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const nlohmann::json document = replyparsing::parse(c.text);
            EXPECT_TRUE(c.parses);
            EXPECT_EQ(document.dump(), c.text);
        } catch (const nlohmann::json::parse_error &e) {
            EXPECT_FALSE(c.parses);
            EXPECT_STREQ(e.what(), "[json.exception.parse_error.101] parse error: document nested "
                                   "deeper than 64 levels");
        }
    }
}

TEST(ReplyParsing, QtDocumentsKeepTheSameLimit)
{
    struct Case
    {
        const char *name;
        std::string text;
        bool tooDeep; // otherwise Qt's own reader answers
    };
    const Case cases[] = {
        {"arrays at the limit", nested("[", "]", 64), false},
        {"arrays one level deeper", nested("[", "]", 65), true},
        {"objects one level deeper", nested("{\"a\":", "}", 65), true},
        // Qt's own reader stops at 1024 levels, by recursion.
        {"a hundred thousand levels", nested("{\"a\":[", "]}", 50000), true},
        {"deep after a syntax error", "{\"a\":1,,}" + nested("[", "]", 100), false},
        {"not JSON", "ok", false},
        {"a wide document", R"({"code":200,"list":[1,2]})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = QByteArray::fromStdString(c.text);
        QJsonParseError error{};
        const QJsonDocument document = replyparsing::parseDocument(text, &error);
        if (c.tooDeep) {
            EXPECT_EQ(error.error, QJsonParseError::DeepNesting);
            EXPECT_TRUE(document.isNull());
        } else {
            QJsonParseError own{};
            EXPECT_EQ(document, QJsonDocument::fromJson(text, &own));
            EXPECT_EQ(error.error, own.error);
        }
    }
    EXPECT_EQ(replyparsing::parseDocument(R"({"list":[1,2]})").object().value("list").toArray().size(), 2);
}

TEST(ReplyParsing, CommentsOnlyWhenAllowed)
{
    const std::string text = "/* list */ {\"a\": [1, 2] // two\n}";
    EXPECT_EQ(replyparsing::parse(text, true), nlohmann::json::parse(R"({"a":[1,2]})"));
    EXPECT_THROW(replyparsing::parse(text), nlohmann::json::parse_error);
    EXPECT_THROW(replyparsing::parse("ok"), nlohmann::json::parse_error);
}

TEST(ReplyParsing, UnreadBuildValuesAreKeptAsTheirTextAndWrittenBack)
{
    const nlohmann::json build = nlohmann::json::parse(
        R"({"app_id":12,"dlcs":[{"id":3,"parts":[1,{"x":null}]},7],"v2_dlc_sizes":[{"s":"1"}]})");
    GameLastBuildItem item;
    from_json(build, item);
    ASSERT_EQ(item.dlcs.size(), 2u);
    EXPECT_EQ(item.dlcs[0].text, R"({"id":3,"parts":[1,{"x":null}]})");
    EXPECT_EQ(item.dlcs[1].text, "7");
    ASSERT_EQ(item.v2_dlc_sizes.size(), 1u);
    EXPECT_EQ(item.v2_dlc_sizes[0].text, R"({"s":"1"})");

    nlohmann::json written;
    to_json(written, item);
    EXPECT_EQ(written["dlcs"], build["dlcs"]);
    EXPECT_EQ(written["v2_dlc_sizes"], build["v2_dlc_sizes"]);
}

} // namespace
