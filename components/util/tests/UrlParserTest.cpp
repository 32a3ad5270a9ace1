#include "UrlParser.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlParser, FieldTable)
{
    struct Case
    {
        std::string text;
        std::string scheme, host, port, path, query, fragment, gameParams;
    };
    const std::vector<Case> cases = {
        {"s://h:12/a/b?x=1&y=2#--gamestart", "s", "h", "12", "/a/b", "x=1&y=2", "--gamestart",
         "--gamestart"},
        {"  --gamestart --ptr", "", "", "", "", "", "", "--gamestart --ptr"},
        {"abc", "", "", "", "", "", "", ""},
        {"abc:def", "abc", "", "", "", "", "", ""},
        {"s://h?q", "s", "h", "", "", "q", "", ""},
        {"s://h:12#x", "s", "h", "12#x", "", "", "", ""},
        {"zorvagames://mygame/?gameId=7&autoRun=1", "zorvagames", "mygame", "", "/",
         "gameId=7&autoRun=1", "", ""},
        {"/host/p?q#f", "", "host", "", "/p", "q", "f", "f"},
        {"s:/x", "s", "", "", "", "", "", ""},
        {"s://", "s", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"s://h/p#f?notquery", "s", "h", "", "/p#f", "notquery", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const UrlParser parsed(c.text);
        EXPECT_EQ(parsed.url, c.text);
        EXPECT_EQ(parsed.scheme, c.scheme);
        EXPECT_EQ(parsed.host, c.host);
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.path, c.path);
        EXPECT_EQ(parsed.query, c.query);
        EXPECT_EQ(parsed.fragment, c.fragment);
        EXPECT_EQ(parsed.gameParams, c.gameParams);
    }
}

TEST(UrlParser, QueryTable)
{
    using Params = std::map<std::string, std::string>;
    struct Case
    {
        std::string text;
        bool requireBoth;
        int stored;
        Params params;
    };
    const std::vector<Case> cases = {
        {"a=1&b=&=3&c", true, 1, {{"a", "1"}}},
        {"a=1&b=&=3&c", false, 4, {{"a", "1"}, {"b", ""}, {"", "c"}}},
        {"a=b=c", true, 1, {{"b", "c"}}},
        {"a=1&a=2", true, 2, {{"a", "2"}}},
        {"   ", true, -1, {}},
        {"", false, -1, {}},
        {"  gameId=5", true, 1, {{"gameId", "5"}}},
        {"&&", false, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + (c.requireBoth ? " (both)" : " (either)"));
        Params params;
        EXPECT_EQ(UrlParser::parseQuery(params, c.text, c.requireBoth), c.stored);
        EXPECT_EQ(params, c.params);
    }
}

} // namespace
