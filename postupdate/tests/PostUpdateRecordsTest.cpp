// The post-update program's records, read by the rule of every server record.
#include "core/datatypes/PostUpdateData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using postupdate::GameDownloadInfoResp;
using postupdate::InstalledGameResp;

// Wraps `data` in a reply envelope and reads it, so `data` must itself be valid JSON text: `[1,2]`
// becomes {"code":200,"msg":"ok","data":[1,2]}. Malformed text makes nlohmann's parse throw, which
// fails the test before parseResp is reached.
template<class Resp>
Resp read(const char *data)
{
    Resp response;
    // Set by hand because no request runs here.
    response.ok = true;
    response.parseResp(
        nlohmann::json::parse(std::string(R"({"code":200,"msg":"ok","data":)") + data + "}"));
    return response;
}

TEST(PostUpdateRecordsTest, TheDownloadInformationFollowsTheReadingRule)
{
    struct Case
    {
        const char *name;
        const char *data;
        std::function<void(const postupdate::GameDownloadInfoData &)> expect;
    };
    const std::vector<Case> cases = {
        {"validate mode null", R"({"protection_files_validate_mode":null})",
         [](const auto &d) {
             // A null is treated like a missing key: the start value 1 stays, rather than turning
             // into 0.
             EXPECT_EQ(d.protection_files_validate_mode, 1);
         }},
        {"validate mode absent", R"({"app_id":4})",
         [](const auto &d) {
             EXPECT_EQ(d.protection_files_validate_mode, 1);
             EXPECT_EQ(d.no_verify_md5_file_size_gt, -1);
         }},
        {"data as an array", R"([1,2])",
         [](const auto &d) {
             // A `data` part that is no object is not an error for the caller; the record simply
             // keeps its start values.
             EXPECT_EQ(d.app_id, 0);
             EXPECT_EQ(d.protection_files_validate_mode, 1);
         }},
        {"data as a text", R"("x")",
         [](const auto &d) {
             EXPECT_EQ(d.app_id, 0);
         }},
        {"app id true", R"({"app_id":true})",
         [](const auto &d) {
             // A boolean converts to this integer field, true to 1. The size limit further down
             // refuses the same value.
             EXPECT_EQ(d.app_id, 1);
         }},
        {"app id 3.9", R"({"app_id":3.9})",
         [](const auto &d) {
             // The fraction is cut off, not rounded: rounding would give 4.
             EXPECT_EQ(d.app_id, 3);
         }},
        {"app id above 32 bits", R"({"app_id":4294967301})",
         [](const auto &d) {
             // Only the low 32 bits survive: 4294967301 is 2^32 + 5, so 5 remains.
             EXPECT_EQ(d.app_id, 5);
         }},
        {"boolean size limit keeps the earlier fields",
         R"({"app_id":7,"sub_title":"s","no_verify_md5_file_size_gt":true})",
         [](const auto &d) {
             // The type error ends the reading at the size limit. app_id and sub_title are read
             // before it and keep their values; the limit itself stays at -1.
             EXPECT_EQ(d.app_id, 7);
             EXPECT_EQ(d.sub_title, "s");
             EXPECT_EQ(d.no_verify_md5_file_size_gt, -1);
         }},
        {"a file whose size is a text",
         R"({"app_id":7,"main_content":{"version_code":"2","files":[{"path":"a","size":1},
            {"path":"b","size":"big"}]},"sub_title":"s","protection_files_validate_mode":2})",
         [](const auto &d) {
             // One bad size costs more than its own entry. The list stays empty although file "a"
             // was well formed, and sub_title and the validate mode, read after main_content, are
             // never reached: the mode stays 1, not 2. app_id and version_code were read earlier
             // and remain.
             EXPECT_EQ(d.app_id, 7);
             EXPECT_EQ(d.main_content.version_code, "2");
             EXPECT_TRUE(d.main_content.files.empty());
             EXPECT_EQ(d.sub_title, "");
             EXPECT_EQ(d.protection_files_validate_mode, 1);
         }},
        {"a file that is no object", R"({"main_content":{"files":[{"path":"a"},5]}})",
         [](const auto &d) {
             // An element that is no object still takes its place as a record of start values, so
             // later indexes do not shift. Contrast the text size above, which ends the reading.
             ASSERT_EQ(d.main_content.files.size(), 2u);
             EXPECT_EQ(d.main_content.files[0].path, "a");
             EXPECT_EQ(d.main_content.files[1].path, "");
         }},
        {"the compatibility flag inside its object",
         R"({"main_content":{"download_mode_data":{"is_downloader_compatible":true}}})",
         [](const auto &d) {
             // In the JSON the flag sits one level deeper, in download_mode_data; the record holds
             // it directly in main_content.
             EXPECT_TRUE(d.main_content.is_downloader_compatible);
         }},
        {"a key in other letter case", R"({"App_Id":9,"SUB_TITLE":"x"})",
         [](const auto &d) {
             // Keys match by exact letter case, so neither value is taken and no error arises.
             EXPECT_EQ(d.app_id, 0);
             EXPECT_EQ(d.sub_title, "");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GameDownloadInfoResp response = read<GameDownloadInfoResp>(c.data);
        // Checked for each case, since the envelope's code must survive a `data` part whose
        // reading broke off.
        EXPECT_EQ(response.code, 200);
        c.expect(response.data);
    }
}

TEST(PostUpdateRecordsTest, TheInstalledGameFollowsTheReadingRule)
{
    struct Case
    {
        const char *name;
        const char *data;
        std::function<void(const postupdate::AppInfo &)> expect;
    };
    const std::vector<Case> cases = {
        {"start values", R"({})",
         [](const auto &a) {
             // An empty object shows the start values that are not zero or false; a change to one
             // of these defaults in the record fails here.
             EXPECT_TRUE(a.extend_data.integrate_sdk);
             EXPECT_TRUE(a.extend_data.need_admin_permission);
             EXPECT_EQ(a.game_library_activity_news_sync, 60);
             EXPECT_EQ(a.install_path_max_length, 150);
             EXPECT_EQ(a.newgame_tips.period, -1);
             EXPECT_EQ(a.reg_limit.reg_open_time, -1);
             EXPECT_EQ(a.main_button_limit.end_time, -1);
         }},
        {"menu items as an object",
         R"({"app_id":3,"developer":"d","menu_items":{"action":"x"},"install_path_max_length":9})",
         [](const auto &a) {
             // menu_items must be an array, so the object ends the reading there. The two fields
             // read before it stay; install_path_max_length comes after it and keeps 150 instead
             // of 9.
             EXPECT_EQ(a.app_id, 3);
             EXPECT_EQ(a.developer, "d");
             EXPECT_TRUE(a.menu_items.empty());
             EXPECT_EQ(a.install_path_max_length, 150);
         }},
        {"menu items in order",
         R"({"menu_items":[{"action":"a","label":"l","label_cor":"c","path":"p",
            "working_dir":"w","params":"q"}]})",
         [](const auto &a) {
             ASSERT_EQ(a.menu_items.size(), 1u);
             EXPECT_EQ(a.menu_items[0].working_dir, "w");
             EXPECT_EQ(a.menu_items[0].params, "q");
         }},
        {"owned paths, one without a path",
         R"({"game_owned_paths":[{"path":"saves","type":1},{"type":2}]})",
         [](const auto &a) {
             // An entry without a path is kept with an empty one, not dropped, so the code using
             // the list has to expect empty paths.
             ASSERT_EQ(a.game_owned_paths.size(), 2u);
             EXPECT_EQ(a.game_owned_paths[0].path, "saves");
             EXPECT_EQ(a.game_owned_paths[1].path, "");
         }},
        {"extended data read",
         R"({"extend_data":{"integrate_sdk":false,"spec_file_values":["a","b"]}})",
         [](const auto &a) {
             EXPECT_FALSE(a.extend_data.integrate_sdk);
             // Absent from the JSON, so it keeps its start value even though its neighbours are
             // read.
             EXPECT_TRUE(a.extend_data.need_admin_permission);
             // The outer parentheses are needed: without them the macro would split its arguments
             // at the comma inside the braces.
             EXPECT_EQ(a.extend_data.spec_file_values, (std::vector<std::string>{"a", "b"}));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.expect(read<InstalledGameResp>(c.data).data);
    }
}

// Calls from_json directly to see the exception itself; through parseResp the same kind of input
// raises nothing, as the cases above show.
TEST(PostUpdateRecordsTest, ATypeErrorNamesTheTypesAndEndsTheReadingOnly)
{
    postupdate::GameDownloadInfoData data;
    try {
        from_json(nlohmann::json::parse(R"({"app_id":2,"no_verify_md5_file_size_gt":true})"), data);
        // FAIL() returns from the test, so the lines below run only after a type error was caught.
        FAIL() << "no type error";
    } catch (const nlohmann::json::type_error &e) {
        // 302 is nlohmann's id for a value of the wrong type.
        EXPECT_EQ(e.id, 302);
        // Searched for, not compared whole, because the library puts its own prefix before this
        // text.
        EXPECT_NE(std::string(e.what()).find("type must be number, but is boolean"),
                  std::string::npos)
            << e.what();
    }
    // The record is filled in place, so what was read before the throw is still there.
    EXPECT_EQ(data.app_id, 2);
    postupdate::AppInfo app;
    try {
        from_json(nlohmann::json::parse(R"({"menu_items":{}})"), app);
        FAIL() << "no type error";
    } catch (const nlohmann::json::type_error &e) {
        EXPECT_NE(std::string(e.what()).find("type must be array, but is object"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
