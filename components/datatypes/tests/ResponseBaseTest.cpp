// Reading "code" and "msg" of a reply into the base record of every web API response.
#include "ResponseBase.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ResponseBase, ReadsCodeAndMessageAsTheReplyGivesThem)
{
    struct Case
    {
        const char *reply;
        int code;
        const char *msg;
        const char *errorLine; // the one error line, or none
    };
    const Case cases[] = {
        {R"({"code":200})", 200, "Request Error", nullptr},
        {R"({"code":200,"msg":"done"})", 200, "done", nullptr},
        {R"({"code":"200","msg":"x"})", -1, "Request Error", "type must be number, but is string"},
        {R"({"code":200,"msg":5})", 200, "Request Error", "type must be string, but is number"},
        {R"({"code":null,"msg":null,"data":null})", -1, "Request Error", nullptr},
        {R"({"code":2.9})", 2, "Request Error", nullptr},
        {R"({"code":-2.9})", -2, "Request Error", nullptr},
        {R"({"code":true})", 1, "Request Error", nullptr},
        {R"({"code":false})", 0, "Request Error", nullptr},
        {R"({"code":4294967497})", 201, "Request Error", nullptr},
        {R"({"code":1e30})", INT_MIN, "Request Error", nullptr},
        {R"({"code":[1],"msg":"x"})", -1, "Request Error", "type must be number, but is array"},
        {R"([{"code":200}])", -1, "Request Error", nullptr},
        {R"("text")", -1, "Request Error", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        LogCapture log;
        ResponseBase response;
        response.parseResp(nlohmann::json::parse(c.reply));
        EXPECT_EQ(response.code, c.code);
        EXPECT_EQ(response.msg, c.msg);
        EXPECT_FALSE(response.ok);
        const auto lines = log.lines();
        if (!c.errorLine) {
            EXPECT_TRUE(lines.empty()) << log.text();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << log.text();
        EXPECT_EQ(lines[0].level, spdlog::level::err);
        EXPECT_NE(lines[0].text.find(c.errorLine), std::string::npos) << lines[0].text;
        EXPECT_EQ(lines[0].function, "ResponseBase::parseResp");
    }
}

} // namespace
