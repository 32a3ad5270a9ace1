#include "GameEntryData.h"
#include "JsonFields.h"
#include "SocialData.h"
#include "UserData.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

struct Numbers
{
    int small = -7;
    std::int64_t large = -7;
};

void from_json(const json &value, Numbers &record)
{
    jsonfields::readField(value, "small", record.small);
    jsonfields::readField(value, "large", record.large);
}

} // namespace

TEST(JsonFields, ConvertsNumbersAsTheReadersRequire)
{
    struct Case
    {
        const char *name;
        json input;
        int small;
        std::int64_t large;
    };
    const Case cases[] = {
        {"integers", {{"small", 5}, {"large", 9000000000LL}}, 5, 9000000000LL},
        {"floats-truncate", {{"small", 2.9}, {"large", -3.7}}, 2, -3},
        {"bool-to-int32", {{"small", true}}, 1, -7},
        {"low-32-bits", {{"small", 0x100000005LL}}, 5, -7},
        {"null-keeps-value", {{"small", nullptr}, {"large", nullptr}}, -7, -7},
        {"absent-keeps-value", json::object(), -7, -7},
        {"not-an-object", json::array({1, 2}), -7, -7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Numbers record;
        from_json(c.input, record);
        EXPECT_EQ(record.small, c.small);
        EXPECT_EQ(record.large, c.large);
    }
}

TEST(JsonFields, WrongTypesRaiseTypeError302)
{
    struct Case
    {
        const char *name;
        json input;
        const char *message;
    };
    const Case cases[] = {
        {"text-from-number", {{"token", 5}}, "type must be string, but is number"},
        {"flag-from-number", {{"newUser", 1}}, "type must be boolean, but is number"},
        {"int-from-text", {{"gender", "1"}}, "type must be number, but is string"},
        {"list-from-object",
         {{"age_info", {{"pin_authorized_actions", json::object()}}}},
         "type must be array, but is object"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo record;
        try {
            c.input.get_to(record);
            ADD_FAILURE() << "no exception";
        } catch (const json::type_error &e) {
            EXPECT_EQ(e.id, 302);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    Numbers record;
    EXPECT_THROW(from_json(json{{"large", true}}, record), json::type_error);
}

TEST(JsonFields, ListIsStoredOnlyWhenEveryElementWasRead)
{
    GetUserAgeInfoData record;
    record.pin_authorized_actions = {{"kept", "data"}};
    const json input = {{"pin_authorized_actions",
                         json::array({{{"action_key", "a"}}, {{"action_key", 3}}})}};

    EXPECT_THROW(input.get_to(record), json::type_error);

    ASSERT_EQ(record.pin_authorized_actions.size(), 1u);
    EXPECT_EQ(record.pin_authorized_actions[0].action_key, "kept");
}

TEST(UserInfoRecord, RoundTripsEveryMember)
{
    UserInfo user;
    user.token = "t0k";
    user.avatar = "https://a/b.png";
    user.userId = "42";
    user.name = "Ünïcode";
    user.account_id = "acc";
    user.account_name = "mail@example.org";
    user.gender = 2;
    user.newUser = true;
    user.type = 11;
    user.age_info = {1, 20000101, "US", "sig", {{"buy", "{\"x\":1}"}}};

    const json written = user;
    EXPECT_EQ(written.at("userId"), "42");
    EXPECT_EQ(written.at("age_info").at("pin_authorized_actions")[0].at("action_data"),
              "{\"x\":1}");

    const UserInfo read = written.get<UserInfo>();
    EXPECT_EQ(json(read), written);
}

TEST(SettingSocialDataRecord, DefaultsAndPartialReplies)
{
    const SettingSocialData defaults;
    EXPECT_FALSE(defaults.is_invisible);
    EXPECT_EQ(defaults.invisible_to, 1);
    EXPECT_TRUE(defaults.searchable);
    EXPECT_TRUE(defaults.is_game_profile_visible);
    EXPECT_EQ(defaults.game_profile_visible_to, 1);

    const auto partial = json::parse(R"({"social":{"invisible_to":3,"searchable":null}})")
                             .get<SettingSocialData>();
    EXPECT_EQ(partial.invisible_to, 3);
    EXPECT_TRUE(partial.searchable);

    SettingSocialData changed;
    changed.is_game_profile_visible = false;
    changed.game_profile_visible_to = 2;
    const json written = changed;
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(written.at("social").size(), 5u);
    EXPECT_EQ(json(written.get<SettingSocialData>()), written);
}

TEST(QuickAccessRecords, RoundTripNestedItems)
{
    QuickAccessList list;
    QuickAccessItem item;
    item.id = 3;
    item.name = "攻略";
    item.links = {{"https://x/1", "one"}, {"https://x/2", "two"}};
    item.highlight = true;
    item.bubble.message = "新";
    item.bubble.display_cycle = 2;
    list.quick_access = {item, QuickAccessItem{}};

    const json written = list;
    const QuickAccessList read = written.get<QuickAccessList>();
    ASSERT_EQ(read.quick_access.size(), 2u);
    EXPECT_EQ(read.quick_access[0].links[1].name, "two");
    EXPECT_EQ(json(read), written);
}

TEST(MultiPkgInfoRecord, ReadsThePackageFields)
{
    const auto entry = json::parse(
                           R"({"pkg_index":"2","is_rec":true,"pkg_size":5000000000,"extra":1})")
                           .get<MultiPkgInfo>();
    EXPECT_EQ(entry.pkg_index, "2");
    EXPECT_TRUE(entry.is_rec);
    EXPECT_EQ(entry.pkg_size, 5000000000LL);
    EXPECT_EQ(json(entry).size(), 13u);
}
