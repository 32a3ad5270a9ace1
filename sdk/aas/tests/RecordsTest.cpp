// The anti-addiction replies, the event record and the stored-list split.
#include "LogPipe.h"
#include "aas_model.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tolv::AAS;

namespace {

// The readers' lines at level 17, starting empty.
class LostLines : public LogPipe
{
public:
    LostLines()
        : LogPipe(17)
    {
        lines();
    }
    std::vector<std::string> lost()
    {
        std::vector<std::string> found;
        for (const std::string &line : lines()) {
            if (line.find("]lost [") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
};

} // namespace

TEST(AasRecords, CodeIsReadOnlyAsA32BitInteger)
{
    struct Case
    {
        const char *name;
        const char *text;
        int code;
        bool lost;
    };
    const Case cases[] = {
        {"real without fraction", R"({"code":200.0,"subcode":0,"status":"","msg":"","rm":""})", 200, false},
        {"real with fraction", R"({"code":200.5,"subcode":0,"status":"","msg":"","rm":""})", 0, true},
        {"beyond 32 bits", R"({"code":3000000000,"subcode":0,"status":"","msg":"","rm":""})", 0, true},
        {"number as text", R"({"code":"200","subcode":0,"status":"","msg":"","rm":""})", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LostLines log;
        AASCheckEnterResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.code, c.code);
        const std::vector<std::string> lost = log.lost();
        EXPECT_EQ(lost.size(), c.lost ? 1u : 0u);
        if (c.lost && !lost.empty()) {
            EXPECT_NE(lost[0].find("[safeParseInt]lost [code]"), std::string::npos) << lost[0];
        }
    }
}

TEST(AasRecords, BooleanMemberIsReadOnlyFromABoolean)
{
    AASRealnameResponse number;
    number.parseFromJson(R"({"code":200,"force_realname":1,"msg":"m"})");
    EXPECT_FALSE(number.force_realname);
    AASRealnameResponse boolean;
    boolean.parseFromJson(R"({"code":200,"force_realname":true,"msg":"m"})");
    EXPECT_TRUE(boolean.force_realname);
    EXPECT_EQ(boolean.msg, "m");
}

TEST(AasRecords, RulesTextComesFromTheDataObject)
{
    {
        LostLines log;
        AASRuleResponse reply;
        reply.parseFromJson(R"({"code":200,"subcode":0,"status":"ok","data":["x"]})");
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.rule, "");
        const std::vector<std::string> lost = log.lost();
        ASSERT_EQ(lost.size(), 2u);
        EXPECT_NE(lost[0].find("[safeParseObject]lost [data]"), std::string::npos);
        EXPECT_NE(lost[1].find("[safeParseString]lost [1]"), std::string::npos);
    }
    AASRuleResponse reply;
    reply.parseFromJson(R"({"code":200,"data":{"1":"规则"}})");
    EXPECT_EQ(reply.rule, "规则");
}

TEST(AasRecords, EmptyObjectAndTextThatIsNotJson)
{
    {
        LostLines log;
        AASEnterTimingResponse reply;
        reply.parseFromJson("{}");
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.resultMsg, "请求成功");
        EXPECT_EQ(reply.code, 0);
        EXPECT_EQ(reply.subcode, 0);
        EXPECT_EQ(reply.status, "");
        // code, subcode, status and the record's thirteen members
        EXPECT_EQ(log.lost().size(), 16u);
    }
    LostLines log;
    AASEnterTimingResponse reply;
    reply.code = 7;
    reply.parseFromJson("<html>");
    EXPECT_EQ(reply.result, -2);
    EXPECT_EQ(reply.resultMsg, "数据解析失败");
    EXPECT_EQ(reply.code, 7);
    EXPECT_TRUE(log.lost().empty());
}

TEST(AasRecords, EnterReplyMembers)
{
    AASEnterTimingResponse reply;
    reply.parseFromJson(R"({"code":200,"subcode":1,"status":"s","role_enter_sn":"sn","msg":"m",)"
                        R"("msg_tip":"t %@","online_time_left":890,"next_timing_time":160,)"
                        R"("server_now":100,"rm":"20"})");
    EXPECT_EQ(reply.subcode, 1);
    EXPECT_EQ(reply.role_enter_sn, "sn");
    EXPECT_EQ(reply.msg_tip, "t %@");
    EXPECT_EQ(reply.online_time_left, 890);
    EXPECT_EQ(reply.next_timing_time - reply.server_now, 60);
    EXPECT_EQ(reply.rm, "20");
}

TEST(AasRecords, EventWrittenThenReadIsEqual)
{
    AASEvent event;
    event.event_type = 3;
    event.client_login_sn = "cls";
    event.udid = "udid";
    event.aid = -4;
    event.sdk_uid = "u1";
    event.login_channel = "orlimar";
    event.host_id = 9;
    event.role_id = "角色";
    event.role_enter_sn = "sn";
    event.online_time = 300;
    event.timing_reason = 1;
    event.quit_reason = 2;
    event.platform = "ad";
    const Json::Value value = event.toJsonValue();
    EXPECT_EQ(value.size(), 13u);
    EXPECT_TRUE(value["aid"].isInt());
    EXPECT_TRUE(value["role_id"].isString());
    AASEvent read;
    read.parseFromJson(value.toStyledString());
    EXPECT_EQ(read, event);

    AASEvent untouched = event;
    untouched.parseFromJson("not json");
    EXPECT_EQ(untouched, event);
}

TEST(AasRecords, SplitBySeparator)
{
    const std::string sep = kEventSeparator;
    EXPECT_EQ(sep, "\n(AASSEP)\n");
    struct Case
    {
        const char *name;
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"two separators between", "a" + sep + sep + "b", {"a", "b"}},
        {"empty text", "", {}},
        {"no separator", "a", {"a"}},
        {"trailing separators", "a" + sep + "b" + sep, {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitBySeparator(c.text, sep), c.pieces);
    }
}
