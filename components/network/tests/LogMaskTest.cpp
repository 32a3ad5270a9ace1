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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(maskReply(c.reply), c.masked);
    }
}

} // namespace
