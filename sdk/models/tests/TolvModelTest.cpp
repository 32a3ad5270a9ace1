// The stored JSON forms of the account records.
#include "tolv_model.h"

#include "text_convert.h"

#include <gtest/gtest.h>

TEST(TolvModel, UserKeepsItsWrittenMembersThroughTheStoredForm)
{
    User user;
    user.id = "42";
    user.token = "t0k";
    user.login_type = 3;
    user.platform_selected = "a";
    user.user_login_method = 7;
    user.login_update_last_guide_timestamp = 1700000000;
    user.pc_ext_info = "{\"src_client_type\":\"pc\"}";
    user.user_center_clicked_entry.emplace_back();

    const std::string stored = JsonToString(user.toJsonValue());
    ASSERT_EQ(stored.back(), '\n');
    User read;
    read.parseFromJson(stored);
    EXPECT_EQ(read.id, "42");
    EXPECT_EQ(read.token, "t0k");
    EXPECT_EQ(read.login_type, 3);
    EXPECT_EQ(read.platform_selected, "a");
    EXPECT_EQ(read.user_login_method, 7);
    EXPECT_EQ(read.login_update_last_guide_timestamp, 1700000000);
    EXPECT_EQ(read.pc_ext_info, "{\"src_client_type\":\"pc\"}\n");
    EXPECT_EQ(read.user_center_clicked_entry.size(), 1u);
}

TEST(TolvModel, UserReadDefaults)
{
    struct Case
    {
        const char *name;
        const char *json;
        int login_method;
        int related_status;
    };
    const Case cases[] = {
        {"no login method", "{}", 1, -1},
        {"login method 0", "{\"__user_login_method\":0}", 1, -1},
        {"login method 7", "{\"__user_login_method\":7,\"related_login_status\":2}", 7, 2},
        {"null document", "null", 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        User user;
        user.parseFromJson(c.json);
        EXPECT_EQ(user.user_login_method, c.login_method);
        EXPECT_EQ(user.related_login_status, c.related_status);
    }
}

TEST(TolvModel, ReadersOfTextThatIsNotJson)
{
    User user;
    user.id = "kept";
    EXPECT_THROW(user.parseFromJson("not json"), ModelParseError);
    EXPECT_EQ(user.id, "kept");
    Device device;
    EXPECT_THROW(device.parseFromJson("{"), ModelParseError);
    PelvDevice pelv;
    pelv.id = "kept";
    EXPECT_NO_THROW(pelv.parseFromJson("{"));
    EXPECT_EQ(pelv.id, "kept");
}

TEST(TolvModel, UserWithPcExtInfoThatIsNotJsonWritesAnEmptyText)
{
    User user;
    user.pc_ext_info = "not json";
    EXPECT_EQ(user.toJsonValue()["pc_ext_info"], Json::Value(""));
}
