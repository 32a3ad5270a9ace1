// Credentials never reach the log in the clear.
#include "LogMask.h"

#include <gtest/gtest.h>

namespace {

TEST(LogMask, QueryParametersOfCredentialsAreMasked)
{
    struct Case
    {
        const char *url;
        const char *masked;
    };
    const Case cases[] = {
        {"https://h/p?token=a&x=1", "https://h/p?token=***&x=1"},
        {"https://h/p?x=1&ws_token=a#f", "https://h/p?x=1&ws_token=***#f"},
        {"https://h/p?sid=a&ticket=b&code=c", "https://h/p?sid=***&ticket=***&code=***"},
        {"https://h/p?create_guest_confirm_code=a", "https://h/p?create_guest_confirm_code=***"},
        {"https://h/p?mytoken=a&codes=b", "https://h/p?mytoken=a&codes=b"},
        {"https://h/token=a", "https://h/token=a"},
        {"https://h/p?token=", "https://h/p?token=***"},
        {"https://h/p?token", "https://h/p?token"},
        {"https://h/p?a=1&&sid=x&", "https://h/p?a=1&&sid=***&"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(maskUrl(c.url), c.masked);
    }
}

TEST(LogMask, SecretMembersAreMaskedAtAnyDepth)
{
    struct Case
    {
        const char *name;
        const char *reply;
        const char *masked;
    };
    const Case cases[] = {
        {"top level", R"({"code":200,"msg":"ok","data":{"sid":"s1","name":"n"}})",
         R"({"code":200,"msg":"ok","data":{"sid":"***","name":"n"}})"},
        {"deep and in lists", R"({"data":[{"x":{"ws_token" : "w\"q"}},{"ticket":"t"}]})",
         R"({"data":[{"x":{"ws_token" : "***"}},{"ticket":"***"}]})"},
        {"every name", R"({"token":"a","project_secret":"b","telvane_auth_token":"c"})",
         R"({"token":"***","project_secret":"***","telvane_auth_token":"***"})"},
        {"E93 encrypt data", R"({"data":{"is_on_e93_device":true,"varsk_encrypt_data":"e"}})",
         R"({"data":{"is_on_e93_device":true,"varsk_encrypt_data":"***"}})"},
        {"numbers too", R"({"token":12345, "next":1})", R"({"token":"***", "next":1})"},
        {"sign-in code", R"({"code":200,"data":{"login_info":{"code":"abc","login_channel":"x"}}})",
         R"({"code":200,"data":{"login_info":{"code":"***","login_channel":"x"}}})"},
        {"code elsewhere stays", R"({"code":200,"data":{"item":{"code":"keep"}}})",
         R"({"code":200,"data":{"item":{"code":"keep"}}})"},
        {"name as a value stays", R"({"kind":"token","list":["sid"]})",
         R"({"kind":"token","list":["sid"]})"},
        {"not JSON", "ok", "ok"},
        {"array value", R"({"sid":["abc"],"n":1})", R"({"sid":"***","n":1})"},
        {"object value", R"({"token":{"a":"b","c":[1,{"d":"}"}]},"n":1})",
         R"({"token":"***","n":1})"},
        {"escaped key", R"({"ti\u0063ket":"t1","\u0074oken":7})",
         R"({"ti\u0063ket":"***","\u0074oken":"***"})"},
        {"escaped sign-in parent", R"({"login_\u0069nfo":{"code":"c"}})",
         R"({"login_\u0069nfo":{"code":"***"}})"},
        {"non-ASCII escape is another name", R"({"tok\u00e9n":"keep"})",
         R"({"tok\u00e9n":"keep"})"},
        {"cut excerpt", R"({"data":{"ticket":{"a":"secr)", R"x({"data":{"ticket":"***")x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(maskReply(c.reply), c.masked);
    }
}

// The scanners take time and stack in proportion to the text alone: a token of 1 MiB in an
// address and a reply nested a million levels deep are masked, not a crash.
TEST(LogMask, HugeValuesAndDeepNestingAreMaskedInOnePass)
{
    const std::string token(1 << 20, 'a');
    EXPECT_EQ(maskUrl("https://h/p?x=1&token=" + token + "&y=2#f"),
              "https://h/p?x=1&token=***&y=2#f");

    const std::size_t depth = 1000000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(maskReply(R"({"sid":)" + deep + "}"), R"({"sid":"***"})");
    const std::string kept = R"({"a":)" + deep + R"(,"ticket":"t"})";
    EXPECT_EQ(maskReply(kept), R"({"a":)" + deep + R"(,"ticket":"***"})");
}

} // namespace
