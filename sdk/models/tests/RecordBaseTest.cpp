// The reply envelope, the readers and their log lines, and the common shape of reply readers.
#include "MissLog.h"
#include "tolv_model.h"

#include <gtest/gtest.h>

namespace {

const std::string kParseError = "数据解析失败";

} // namespace

TEST(RecordEnvelope, ErrorEnvelopes)
{
    struct Case
    {
        const char *name;
        const char *text;
        int code;
        std::string reason;
        bool need_code;
    };
    const Case cases[] = {
        {"plain refusal", R"({"code":1306,"reason":"gone"})", 1306, "gone", true},
        {"1351 without verify_url", R"({"code":1351,"reason":"verify"})", -2, kParseError, true},
        {"1351 with an empty verify_url", R"({"code":1351,"reason":"v","verify_url":""})", -2,
         kParseError, true},
        {"code as a string", R"({"code":"1","reason":"r"})", -2, kParseError, true},
        {"code as the real 1.0", R"({"code":1.0,"reason":"r"})", 1, "r", true},
        {"code as the real 1.5", R"({"code":1.5,"reason":"r"})", -2, kParseError, true},
        {"code one past 32 bits", R"({"code":2147483648,"reason":"r"})", -2, kParseError, true},
        {"code at the lowest 32-bit value", R"({"code":-2147483648,"reason":"r"})", INT32_MIN, "r",
         true},
        {"missing reason", R"({"code":400})", -2, kParseError, true},
        {"reason not a string", R"({"code":400,"reason":5})", -2, kParseError, true},
        {"1373 without reply_sms", R"({"code":1373,"reason":"up"})", 1373, "up", true},
        {"1373 with reply_sms null", R"({"code":1373,"reason":"up","reply_sms":null})", 1373, "up",
         true},
        {"1373 with a string reply_sms", R"({"code":1373,"reason":"up","reply_sms":"x"})", -2,
         kParseError, true},
        {"1373 with need_code false",
         R"({"code":1373,"reason":"up","reply_sms":{"need_code":false,"content":"c"}})", 1373, "up",
         false},
        {"not JSON", "<html>", -2, kParseError, true},
        {"an array root", "[1]", -2, kParseError, true},
        {"a null root", "null", -2, kParseError, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmptyResponse reply;
        reply.parseResponse(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.reason, c.reason);
        EXPECT_EQ(reply.reply_sms.need_code, c.need_code);
    }
}

TEST(RecordEnvelope, InstructionsOfTheTwoCodes)
{
    EmptyResponse verify;
    verify.parseResponse(
        R"({"code":1351,"reason":"check","verify_url":"https://h/v","two_step_verify_ticket":"t"})");
    EXPECT_EQ(verify.code, 1351);
    EXPECT_EQ(verify.verify_url, "https://h/v");
    EXPECT_EQ(verify.two_step_verify_ticket, "t");

    EmptyResponse sms;
    sms.parseResponse(R"({"code":1373,"reason":"up","reply_sms":{"number":"106","content":"c",)"
                      R"("need_code":false,"upsms_ticket":"u","tips":"t"}})");
    EXPECT_EQ(sms.reply_sms.number, "106");
    EXPECT_EQ(sms.reply_sms.content, "c");
    EXPECT_EQ(sms.reply_sms.upsms_ticket, "u");
    EXPECT_EQ(sms.reply_sms.tips, "t");
    EXPECT_TRUE(sms.verify_url.empty()) << "only 1351 reads the page";
}

TEST(RecordEnvelope, EmptyResponseAcceptsAnyTextAndKeepsItsReason)
{
    EmptyResponse reply;
    reply.code = -1;
    reply.parseFromJson("not JSON at all");
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.reason, "");
}

TEST(RecordReaders, MissesAreLoggedOncePerKeyAndDefaulted)
{
    MissLog log;
    Json::Value root;
    root["flag"] = "true";
    root["half"] = 2.5;
    root["list"].append("a");
    root["list"].append(1);
    root["list"].append("b");
    EXPECT_FALSE(safeParseBool(root, "flag", false));
    EXPECT_EQ(safeParseInt(root, "half", 7), 7);
    EXPECT_EQ(safeParseString(root, "absent"), "");
    EXPECT_EQ(safeParseStringArray(root, "list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(safeParseStringArray(root, "absent").empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[safeParseBool]lost [flag]\r\n",
                                                     "[safeParseInt]lost [half]\r\n",
                                                     "[safeParseString]lost [absent]\r\n"}));

    RealnameVerifyResponse verify;
    verify.parseFromJson(R"({"realname_type":"id","invalid_field":""})");
    EXPECT_EQ(verify.code, 0);
    EXPECT_EQ(verify.reason, "请求成功");
    EXPECT_FALSE(verify.need_aas);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[safeParseBool]lost [need_aas]\r\n"}));
}

TEST(RecordReaders, ReplyRootsThatCannotHoldMembers)
{
    struct Case
    {
        const char *name;
        const char *text;
        int guide_code; // QueryRealnameGuideResponse: object or null
        int order_code; // QueryOrderResultResponse: object only
    };
    const Case cases[] = {
        {"empty object", "{}", 0, 0}, {"null", "null", 0, -2},   {"array", "[]", -2, -2},
        {"number", "5", -2, -2},      {"not JSON", "{", -2, -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryRealnameGuideResponse guide;
        guide.realname_guide_msg = "kept";
        guide.parseFromJson(c.text);
        EXPECT_EQ(guide.code, c.guide_code);
        if (c.guide_code != 0) {
            EXPECT_EQ(guide.realname_guide_msg, "kept") << "members untouched on -2";
        }
        QueryOrderResultResponse order;
        order.parseFromJson(c.text);
        EXPECT_EQ(order.code, c.order_code);
    }
    QueryRealnameGuideResponse guide;
    guide.parseFromJson(R"({"need_guide":"1"})");
    EXPECT_EQ(guide.need_guide, 0);
}
