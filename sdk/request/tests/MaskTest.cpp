// The log mask over parameter texts, URLs and JSON replies.
#include "tolv_request.h"

#include <gtest/gtest.h>

TEST(MaskSensitiveFields, HidesEverySensitiveValueCharacterByCharacter)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::string masked;
    };
    const Case cases[] = {
        {"token-tails", "a=1&token=abc&sso_token=de", "a=1&token=xxx&sso_token=xx"},
        {"credentials", "password=secret&username=player&passwd=p&otppwd=12&ppcpwd=3&smspwd=45",
         "password=xxxxxx&username=xxxxxx&passwd=x&otppwd=xx&ppcpwd=x&smspwd=xx"},
        {"keys-and-blocks", "mcount_app_key=K1&key=0a0b&params=9f8e7d",
         "mcount_app_key=xx&key=xxxx&params=xxxxxx"},
        {"tickets", "ticket=T1&two_step_verify_ticket=ab&upsms_ticket=c&rl_verify_ticket=def",
         "ticket=xx&two_step_verify_ticket=xx&upsms_ticket=x&rl_verify_ticket=xxx"},
        {"sms-codes", "smscode=123456&sms_code=654321", "smscode=xxxxxx&sms_code=xxxxxx"},
        {"identity", "id_num=110101&realname=张三&id_region=1",
         "id_num=xxxxxx&realname=xx&id_region=1"},
        {"url-tail", "https://h.example/tolv/api/login?un=cGxheWVy&x=1",
         "https://h.example/tolv/api/login?un=xxxxxxxx&x=1"},
        {"value-at-end", "token=abc", "token=xxx"},
        {"empty-value", "token=&a=1", "token=&a=1"},
        {"other-names-stay", "code=0&game_id=12&status=2", "code=0&game_id=12&status=2"},
        {"json-members",
         R"({"code":0,"reason":"ok","token":"abc","user":{"sso_token":"de","name":"n"},"ticket":"tt"})",
         R"({"code":0,"reason":"ok","token":"xxx","user":{"sso_token":"xx","name":"n"},"ticket":"xx"})"},
        {"json-login-code",
         R"({"code":200,"login_info":{"code":"q1w2","status":2,"user":{"code":"z"}},"status":1})",
         R"({"code":200,"login_info":{"code":"xxxx","status":2,"user":{"code":"x"}},"status":1})"},
        {"json-envelope-code-stays", R"({"code":1306,"reason":"token expired"})",
         R"({"code":1306,"reason":"token expired"})"},
        {"json-name-inside-string", R"({"next":"https://h/p?token=abc&a=1","realname":"李四"})",
         R"({"next":"https://h/p?token=xxx&a=1","realname":"xx"})"},
        {"json-blanks-and-escapes", "{ \"password\" : \"a\\\"b\" , \"id_num\":\"1\" }",
         "{ \"password\" : \"xxxx\" , \"id_num\":\"x\" }"},
        {"json-secret-of-any-type",
         R"({"token":123,"ticket":null,"key":["k",7],"params":{"a":"b","n":true},"status":2})",
         R"({"token":xxx,"ticket":xxxx,"key":["x",x],"params":{"a":"x","n":xxxx},"status":2})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MaskSensitiveFields(c.text), c.masked);
    }
}
