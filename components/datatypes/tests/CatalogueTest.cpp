// The local platform server's catalogue read through the records: every key of every reply
// family arrives (a missing or misspelt key on either side leaves a member at its start value),
// and the full game entry survives the writer.
#include "ConfigData.h"
#include "DistributionData.h"
#include "LibraryData.h"
#include "MessageData.h"
#include "SocialData.h"
#include "StartupData.h"
#include "StoreData.h"
#include "TitleFileData.h"
#include "UserData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using nlohmann::json;

namespace {

std::string readText(const std::string &name)
{
    std::ifstream file(std::string(ZG_CATALOGUE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

json catalogue(const std::string &name)
{
    return json::parse(readText(name));
}

// A title document: comments allowed, a last line that begins with "#" dropped.
json titleDocument(const std::string &name)
{
    std::string text = readText(name);
    const auto lastLine = text.find_last_of('\n', text.find_last_not_of("\r\n"));
    if (lastLine != std::string::npos && text.compare(lastLine + 1, 1, "#") == 0)
        text.erase(lastLine);
    return json::parse(text, nullptr, true, true);
}

bool isZero(const json &value)
{
    return value.is_null() || value == json("") || value == json(0) || value == json(false)
        || (value.is_array() && value.empty());
}

// `read` is a record written after reading a sample, `start` the same record written with its
// start values. Every member must differ from its start value; inside a list, whose elements
// start at zero, every member of every element must be non-zero. Paths in `generated` (list
// indexes written "*") are values that the server makes at run time, not catalogue data.
void expectNoStartValue(const json &read, const json &start, const std::string &path,
                        const std::set<std::string> &generated)
{
    if (generated.count(path))
        return;
    if (start.is_object()) {
        for (const auto &[key, value] : start.items())
            expectNoStartValue(read.at(key), value, path + "/" + key, generated);
    } else if (start.is_array() || read.is_array()) {
        EXPECT_FALSE(read.empty()) << path << " is empty";
        for (const json &element : read)
            expectNoStartValue(element, json(), path + "/*", generated);
    } else if (read.is_object()) {
        for (const auto &[key, value] : read.items())
            expectNoStartValue(value, json(), path + "/" + key, generated);
    } else if (start.is_null()) {
        EXPECT_FALSE(isZero(read)) << path << " is " << read;
    } else {
        EXPECT_NE(read, start) << path << " kept its start value";
    }
}

// Every key of the sample reappears in the written record (none is lost between reader and
// writer), but those in `extras`: data for the server itself.
void expectSampleKeysWritten(const json &sample, const json &written, const std::string &path,
                             const std::set<std::string> &extras)
{
    if (extras.count(path))
        return;
    if (sample.is_object() && written.is_object()) {
        for (const auto &[key, value] : sample.items()) {
            const std::string keyPath = path + "/" + key;
            if (extras.count(keyPath))
                continue;
            if (!written.contains(key))
                ADD_FAILURE() << keyPath << " is not read";
            else
                expectSampleKeysWritten(value, written.at(key), keyPath, extras);
        }
    } else if (sample.is_array() && written.is_array() && sample.size() == written.size()) {
        for (std::size_t i = 0; i < sample.size(); ++i)
            expectSampleKeysWritten(sample[i], written[i], path + "/*", extras);
    }
}

// `extras` "": the sample is a larger record of which this one reads a part.
template <class Record>
void expectFullSample(const json &sample, std::set<std::string> generated = {},
                      const std::set<std::string> &extras = {})
{
    Record record;
    ASSERT_NO_THROW(from_json(sample, record));
    const json written = record;
    expectNoStartValue(written, json(Record{}), "", generated);
    expectSampleKeysWritten(sample, written, "", extras);
}

} // namespace

TEST(Catalogue, SamplesFillEveryMember)
{
    const json games = catalogue("games.json");
    const json users = catalogue("users.json");
    const json messages = catalogue("messages.json");
    const json config = catalogue("config.json");
    const json downloads = catalogue("downloads.json");
    const json &player = users.at("accounts").at(0);
    const json &game12 = downloads.at("apps").at("12");
    // What the server fills in when it serves a file: its checksums, address and operation.
    const std::set<std::string> fileKeys = {"/md5", "/xxh", "/url", "/op"};
    auto under = [](const std::string &prefix, const std::set<std::string> &keys) {
        std::set<std::string> paths;
        for (const std::string &key : keys)
            paths.insert(prefix + key);
        return paths;
    };

    struct Case
    {
        const char *name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // user
        {"LoginData", [&] { expectFullSample<LoginData>(player.at("login"), {"/sid"}); }},
        {"GetUserInfoData", [&] { expectFullSample<GetUserInfoData>(player.at("user")); }},
        {"GetLoginStateData", [&] { expectFullSample<GetLoginStateData>(users.at("login_state")); }},
        {"ThirdPartyAccoutData",
         [&] { expectFullSample<ThirdPartyAccoutData>(users.at("third_party_accounts").at("12")); }},
        {"StudentVerifyData",
         [&] { expectFullSample<StudentVerifyData>(users.at("student_verify")); }},
        {"GetVarskEncryptDataData",
         [&] { expectFullSample<GetVarskEncryptDataData>(users.at("varsk_encrypt_data")); }},
        // social
        {"SettingSocialData",
         [&] { expectFullSample<SettingSocialData>(users.at("settings")); }},
        {"FriendData",
         [&] { expectFullSample<FriendData>(users.at("accounts").at(1).at("friend")); }},
        {"FriendOnlineStatus",
         [&] { expectFullSample<FriendOnlineStatus>(player.at("online_status")); }},
        {"UserGameAccountData",
         // of "playing_apps" only the number of elements is kept
         [&] {
             expectFullSample<UserGameAccountData>(player.at("game_accounts"), {},
                                                   {"/playing_apps"});
         }},
        // game entry and library
        {"AppInfo", [&] { expectFullSample<AppInfo>(games.at("full_entry")); }},
        {"AppBrief", [&] { expectFullSample<AppBrief>(games.at("full_entry"), {}, {""}); }},
        {"SpecificGameData",
         [&] { expectFullSample<SpecificGameData>(games.at("full_entry"), {}, {""}); }},
        {"AppActivityNewsData",
         [&] { expectFullSample<AppActivityNewsData>(games.at("activity_news")); }},
        {"AppGroupData", [&] { expectFullSample<AppGroupData>(games.at("app_groups").at("206")); }},
        {"GameRelateCheckData",
         // a passed check: the result 0
         [&] { expectFullSample<GameRelateCheckData>(games.at("precheck"), {"/result"}); }},
        {"SearchTopNItem", [&] { expectFullSample<SearchTopNItem>(config.at("search").at(0)); }},
        // distribution
        {"GameDownloadInfoData",
         [&] {
             auto generated = under("/protection_files_v2/*", fileKeys);
             generated.insert({"/main_content/version_code", "/main_content/size",
                               "/main_content/files",
                               // file addresses are served in the clear
                               "/main_content/is_encrypted"});
             expectFullSample<GameDownloadInfoData>(game12.at("info"), generated);
         }},
        {"GameUpdateData",
         [&] {
             expectFullSample<GameUpdateData>(game12.at("update"),
                                              {"/main_content", "/protection_files_v2"});
         }},
        {"GameLastBuildItem",
         [&] {
             expectFullSample<GameLastBuildItem>(
                 game12.at("build"),
                 {"/version_code", "/size", "/dlcs", "/v2_dlcs", "/v2_dlc_sizes"});
         }},
        {"AppDlc",
         [&] { expectFullSample<AppDlc>(game12.at("dlcs").at(0), under("/files/*", fileKeys)); }},
        {"CheckUpgradeData",
         // no hook: nothing runs after the client's own update
         [&] {
             expectFullSample<CheckUpgradeData>(config.at("upgrade"),
                                                {"/hook/processname", "/hook/args"});
         }},
        // store
        {"GameOwnershipData",
         [&] {
             expectFullSample<GameOwnershipData>(games.at("goods").at("205"),
                                                 {"/is_owned", "/is_new_gain"});
         }},
        // messages
        {"Notification",
         [&] {
             expectFullSample<CommonDataType::Notification>(messages.at("notifications").at(2), {},
                                                            {"/page_view"});
         }},
        {"PushRule",
         [&] { expectFullSample<CommonDataType::PushRule>(messages.at("push_rules").at(0)); }},
        // start-up
        {"StartupLimitInfo",
         [&] {
             expectFullSample<CommonDataType::StartupLimitInfo>(
                 games.at("startup_limits").at("204"));
         }},
        {"GameLifecycleMonitorConf",
         [&] {
             expectFullSample<CommonDataType::GameLifecycleMonitorConf>(
                 games.at("lifecycle_monitor"));
         }},
        // configuration
        {"ClientConfigRecord",
         // HTTP-DNS stays off against the local server, and the sample client is the platform's
         // own: its more games shown, none of its functions hidden
         [&] {
             expectFullSample<ClientConfigRecord>(
                 config.at("init"), {"/use_httpdns", "/hide_more_games", "/sub_channel_hide_function"});
         }},
        // the first item fills every member; the later ones are the network check's edge cases
        {"NetworkProbConfigData",
         [&] {
             json sample = games.at("network_probe").at("12");
             sample["config"] = json::array({sample.at("config").at(0)});
             expectFullSample<NetworkProbConfigData>(sample);
         }},
        {"GetDiscussionSectionsData",
         [&] { expectFullSample<GetDiscussionSectionsData>(games.at("discussion_sections")); }},
        {"DNSFromNSToolData", [&] { expectFullSample<DNSFromNSToolData>(config.at("dns_tool")); }},
        // title files
        {"GPUConfigData",
         [&] { expectFullSample<GPUConfigData>(titleDocument("titles/k204_gpu_config.json")); }},
        {"GreyControlData",
         [&] {
             expectFullSample<GreyControlData>(titleDocument("titles/t559_grey_control.json"));
         }},
        {"PatchInfoData",
         [&] { expectFullSample<PatchInfoData>(titleDocument("titles/t559_patch_info.json")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(Catalogue, FullGameEntryRoundTrips)
{
    const json entry = catalogue("games.json").at("full_entry");

    const AppInfo read = entry.get<AppInfo>();
    const json written = read;
    // The patch that turns the writer's output into the catalogue entry: empty when they agree.
    EXPECT_EQ(json::diff(written, entry), json::array()) << "key missing or misspelt";

    const AppInfo again = written.get<AppInfo>();
    EXPECT_EQ(json(again), written);
}
