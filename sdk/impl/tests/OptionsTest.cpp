// The game's options: the table's checks alone, then every key through the core with its stored
// effect and log lines, the refusals, the release, and the log hook's rules.
#include "CoreHarness.h"

#include "host_config.h"
#include "init_parameters.h"
#include "option_store.h"
#include "option_table.h"
#include "system_util.h"
#include "text_convert.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <variant>

namespace {

// A value as the game hands it: the pointer SetOption receives.
struct Given
{
    // The alternative held decides what pointer() yields: an int literal in a row selects int,
    // true or false selects bool, a std::uint64_t selects the window handle. Texts are wrapped in
    // std::string in the rows, because a bare literal is a pointer and could convert to bool.
    std::variant<bool, int, std::string, std::uint64_t> value;

    // The pointer reaches into this object, so it is good only while the Given lives and its value
    // is left alone. The rows outlive the SetOption calls that use it.
    const void *pointer() const
    {
        // A text is handed over as its characters, the form a game passes with a literal, and not
        // as the address of the std::string object.
        if (const auto *text = std::get_if<std::string>(&value))
            return text->c_str();
        // The visitor takes the held value by reference, so the address is that of the value
        // inside the variant. Taking it by value would return the address of a copy that is gone
        // when the lambda returns.
        return std::visit([](const auto &held) -> const void * { return &held; }, value);
    }
};

// Removes the line end a logger appends, so that expected lines can be written without one:
// "abc\r\n" becomes "abc". Only the end is cut; breaks inside the text stay.
std::string trimmed(std::string line)
{
    // The empty check has to come first, since back() on an empty string is undefined. A line made
    // only of line ends becomes empty.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The logged lines of the options (others' threads may log meanwhile).
std::vector<std::string> optionLines()
{
    // Keeps the matching lines in the order they were logged, so the tests can compare the whole
    // vector and notice an extra, lost or swapped line.
    std::vector<std::string> lines;
    for (const std::string &line : loggedLines()) {
        // Three patterns are needed because two of the expected lines do not contain "setOption":
        // the version line that follows the environment, and the line of a deprecated key. An
        // option line with none of these texts would be invisible to the comparisons.
        if (line.find("setOption") != std::string::npos
            || line.find("current client version") != std::string::npos
            || line.find("] deprecated") != std::string::npos)
            lines.push_back(trimmed(line));
    }
    return lines;
}

std::string gameCall(const std::string &key)
{
    // This is the first line of a SetOption call, logged even when the key is unknown or null; a
    // null key appears here as an empty one.
    return "--- game call setOption, key is " + key;
}

std::string keyValue(const std::string &key, const std::string &value)
{
    // The value is the logged form, which differs from key to key: one flag is logged as "1",
    // another as "true", and a window handle as hexadecimal digits.
    return "--- setOption params : key[" + key + "] value[" + value + "]";
}

std::string internalCall(const std::string &key)
{
    // For the environment this line comes in addition to the key and value; for the two keys that
    // begin with underscores it stands alone, so their value does not show in the log.
    return "--- internal interface called: setOption params: " + key;
}

std::string number(const std::string &key)
{
    // Reads through the singleton while the tests write through the fixture's core, so the
    // comparisons hold only because both are the same object. The number is returned as text to
    // let one effect column serve both numbers and strings.
    return std::to_string(CTolvImp::GetInstance().GetIntOption(key));
}

std::string text(const std::string &key)
{
    return CTolvImp::GetInstance().GetTextOption(key);
}

std::string hex(std::uint64_t value)
{
    // A 64-bit value takes at most 16 hexadecimal digits, so 24 bytes hold it with the terminator.
    // The cast makes the argument fit %llx on platforms where std::uint64_t is unsigned long.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
    return buffer;
}

// The library's threads log through the hook as well as the test's.
std::mutex g_secondHookLock;
// Guarded by g_secondHookLock. Nothing in these tests clears it, which is why the hook test uses a
// different text for each step: an old line could otherwise satisfy a later check.
std::vector<std::string> g_secondHookLines;
// A plain function, so that its address can be given to SetLogHook. It copies the characters into
// a string of its own instead of keeping the logger's pointer.
void recordOnSecondHook(const char *line)
{
    std::lock_guard<std::mutex> lock(g_secondHookLock);
    g_secondHookLines.emplace_back(trimmed(line));
}

std::vector<std::string> secondHookLines()
{
    // Returns a copy made under the lock, so the caller can search it while other threads go on
    // logging.
    std::lock_guard<std::mutex> lock(g_secondHookLock);
    return g_secondHookLines;
}

bool hasLine(const std::vector<std::string> &lines, const std::string &wanted)
{
    // Compares whole lines, so a wanted text that is only part of a logged line does not count.
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

} // namespace

TEST(OptionTableTest, ChecksTakeOnlyTheValuesTheirKeyAllows)
{
    // The folder serves as the acceptable data path and is deleted with everything in it when the
    // test ends.
    QTemporaryDir folder;
    const QString file = folder.filePath("file");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. What remains is a path that exists but is no folder, which the data path must
    // refuse.
    QFile(file).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *key;
        Given given;
        bool accepted;
    };
    // Ranges are tried on both sides of their bounds: the environment takes 1 and 14 but not 0 and
    // 15, the save-account option takes 0 to 3 but not 4. An empty text is refused for the channel
    // and the data path yet accepted for the bill pid, so emptiness is a matter of the key and not
    // a general refusal.
    const Case cases[] = {
        {"tolv_option_environment", {0}, false},
        {"tolv_option_environment", {1}, true},
        {"tolv_option_environment", {14}, true},
        {"tolv_option_environment", {15}, false},
        {"tolv_option_switch_login_method_tip_style", {-1}, false},
        {"tolv_option_switch_login_method_tip_style", {2}, true},
        {"tolv_option_switch_login_method_tip_style", {3}, false},
        {"tolv_option_save_account_in_login", {0}, true},
        {"tolv_option_save_account_in_login", {3}, true},
        {"tolv_option_save_account_in_login", {4}, false},
        {"tolv_option_remember_account_in_login", {2}, true},
        {"tolv_option_remember_account_in_login", {3}, false},
        {"__tolv_option_force_zoom", {std::string("0")}, false},
        {"__tolv_option_force_zoom", {std::string("-5")}, false},
        {"__tolv_option_force_zoom", {std::string("1")}, true},
        {"tolv_option_auth_channel", {std::string("corvanet")}, true},
        {"tolv_option_auth_channel", {std::string("Corvanet")}, false},
        {"tolv_option_auth_channel", {std::string("")}, false},
        {"tolv_option_data_path", {folder.path().toStdString()}, true},
        {"tolv_option_data_path", {file.toStdString()}, false},
        {"tolv_option_data_path", {folder.filePath("missing").toStdString()}, false},
        {"tolv_option_data_path", {std::string("")}, false},
        {"tolv_option_bill_pid", {std::string("")}, true},
    };
    for (const Case &c : cases) {
        // The difference of the addresses is the row's index, which tells apart rows that share a
        // key. It works because c is a reference into the array; with a copy the subtraction would
        // mean nothing.
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(&c - cases));
        const OptionRow *row = FindOptionRow(c.key);
        // An assertion and not an expectation, because the next statement dereferences the row.
        ASSERT_NE(row, nullptr);
        // Checking takes two steps, reading the raw pointer by the row's kind and then judging the
        // value read. That is how "corvanet" can pass and "Corvanet" fail although both are
        // readable texts.
        EXPECT_EQ(AcceptsOptionValue(*row, ReadOptionValue(*row, c.given.pointer())), c.accepted);
    }
}

TEST(OptionTableTest, ValuesAreReadAsTheirKindSays)
{
    // An unsigned char is used because a bool object holding 2 would be undefined. The byte has to
    // come out normalised, as the number 1 and the text "true", not as 2.
    const unsigned char two = 2; // any non-zero byte is true
    const OptionRow &flag = *FindOptionRow("tolv_option_use_modal_loop");
    EXPECT_EQ(ReadOptionValue(flag, &two).number, 1);
    EXPECT_EQ(ReadOptionValue(flag, &two).text, "true");

    // Cut to 32 bits this value would become 0x34567890, so the comparison fails if the handle
    // passes through an int on its way.
    const std::uint64_t handle = 0x1234567890ULL; // above 32 bits, as an X11 or kit handle
    const OptionRow &window = *FindOptionRow("tolv_option_parent_hwnd");
    EXPECT_EQ(ReadOptionValue(window, &handle).window, handle);

    const OptionRow &channel = *FindOptionRow("tolv_option_auth_channel");
    // A channel is given by name but also has a number: "weibo" reads as 3, and "qq" is 10 in the
    // tests below.
    EXPECT_EQ(ReadOptionValue(channel, "weibo").number, 3);

    const OptionRow &zoom = *FindOptionRow("__tolv_option_force_zoom");
    // The zoom arrives as text and is kept in both forms, the parsed number for the range check
    // and the text as it was given.
    EXPECT_EQ(ReadOptionValue(zoom, "150").number, 150);
    EXPECT_EQ(ReadOptionValue(zoom, "150").text, "150");
    // The entire text must be a decimal number that fits an int. A parser that stops at the first
    // odd character would take "150%" as 150 and "1.5" as 1, and one that skips blanks would take
    // " 150". 2147483648 is one above the largest 32-bit int and has to raise the same exception
    // as the malformed texts.
    for (const char *notDecimal : {"", "abc", "150%", " 150", "1.5", "2147483648"})
        EXPECT_THROW(ReadOptionValue(zoom, notDecimal), std::invalid_argument) << notDecimal;

    EXPECT_EQ(FindOptionRow("TOLV_OPTION_LOGIN_TITLE"), nullptr) << "keys are case-sensitive";
    // The key tried here is the beginning of tolv_option_login_title, so a lookup by prefix would
    // find a row.
    EXPECT_EQ(FindOptionRow("tolv_option_login"), nullptr) << "whole keys only";
}

// A reader on another thread gets whole values while the game writes (the texts are long enough
// to live on the heap).
TEST(OptionStoreTest, ReadersGetWholeValuesWhileTheGameWrites)
{
    OptionStore store;
    // The two texts differ in both letter and length, so a mixture is recognisable whichever part
    // is stale, for example 64 characters of 'b' or 96 of 'a'.
    const std::string first(64, 'a');
    const std::string second(96, 'b');
    // Atomic because the writer sets it while this thread reads it; a plain bool would be a data
    // race of the test's own.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Even rounds write the second text and odd rounds the first, so the stored text changes
        // in each round and the length with it.
        for (int i = 0; i < 20000; ++i)
            store.Set("tolv_option_bill_pid", 0, i % 2 ? first : second);
        done = true;
    });
    int torn = 0;
    while (!done) {
        const std::string read = store.Text("tolv_option_bill_pid");
        // An empty text is a whole value too: it is what the reader gets before the first write.
        if (!read.empty() && read != first && read != second)
            ++torn;
    }
    // The thread must be joined before the store and the texts it uses go out of scope, and before
    // its std::thread is destroyed.
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(CoreTest, UnsetOptionsHaveTheirDefaults)
{
    // Neither init nor SetOption has been called in this test, so the getters answer for keys that
    // were not given. Five rows have a default other than 0, such as 100 for the zoom, which a
    // plain zero for an unknown entry would miss.
    const struct
    {
        const char *key;
        int value;
    } rows[] = {
        {"tolv_option_enable_edit_copy_paste_cut", 1},
        {"tolv_option_uistyle_enableparent", 1},
        {"tolv_option_save_account_in_login", 2},
        {"tolv_option_enable_bind_mobile_parent_wnd", 1},
        {"__tolv_option_force_zoom", 100},
        {"tolv_option_use_modal_loop", 0},
        {"tolv_option_remember_account_in_login", 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(core.GetIntOption(row.key), row.value) << row.key;
    // A text option without a value reads as an empty string.
    EXPECT_EQ(core.GetTextOption("tolv_option_login_title"), "");
}

TEST_F(CoreTest, EveryOptionTakesItsEffectAndLogsItsLines)
{
    // The init with a callback comes first because the environment logs its further lines only
    // once init has stored one.
    ASSERT_TRUE(init(&game));
    const std::string other = path("other").toStdString();
    // The data path accepts only a folder that exists, so it is made before the row that gives it.
    ASSERT_TRUE(QDir().mkpath(path("other")));
    // Above 32 bits on purpose of the check: cut to an int it would be 1, while both the log line
    // and the stored handle must show 100000001.
    const std::uint64_t handle = 0x100000001ULL;
    // A separate object works out the guide host of environment 2, so the expected value is
    // neither written out here nor read from the singleton under test.
    HostConfig guideReference;
    guideReference.SetRealnameGuideEnvironment(2);
    // One row is one SetOption call with its log and its effect. A key may appear twice: the
    // deprecated hide-remember-password option is given once as true and once as false, and must
    // set the save-account option to 1 and then to 2.
    struct Row
    {
        const char *key;
        Given given;
        // Empty for the two log options, which add nothing to the game-call line. The forwarded
        // call of the deprecated option brings a second game-call line, for the key it is
        // forwarded to. The sso token and the ticket have lines that leave out the value.
        std::vector<std::string> lines; // after the game-call line
        // Runs after the call and looks where the option is used, such as a host, the data path or
        // the init parameters, or else at the stored value.
        std::function<std::string()> observe;
        // Worked out while the table is built, before the first row is applied, so it cannot pick
        // up the result of the call it is compared with.
        std::string effect;
    };
    HostConfig &hosts = HostConfig::GetInstance();
    // The returned lambda holds key by value. By reference it would refer to the parameter of a
    // call that has already returned.
    const auto stored = [](const char *key) {
        return [key] {
            return number(key);
        };
    };
    const auto storedText = [](const char *key) {
        return [key] {
            return text(key);
        };
    };
    // The rows run from top to bottom against one core, and some build on earlier ones. The custom
    // service address must be stored before environment 12 can show it, and the guide environment
    // is observed before the custom guide address replaces its host. The save-account option is
    // set to 0 before the deprecated option changes it to 1 and 2. Moving a row can therefore
    // change what its neighbours see.
    const Row rows[] = {
        {"tolv_option_custom_service_url",
         {std::string("https://custom.example")},
         {keyValue("tolv_option_custom_service_url", "https://custom.example")},
         [&hosts] {
             // The custom address shows in the base URL under environment 12, so the row switches
             // there to look. Going back to 1 afterwards lets the next row prove that SetOption
             // itself selects 12.
             hosts.SetEnvironment(12);
             const std::string url = hosts.GetBaseUrl();
             hosts.SetEnvironment(1);
             return url;
         },
         "https://custom.example/tolv/"},
        {"tolv_option_environment",
         {12},
         {internalCall("tolv_option_environment"), keyValue("tolv_option_environment", "12"),
          "--- current client version : [c4.17.2]"},
         [&hosts] { return hosts.GetBaseUrl(); },
         "https://custom.example/tolv/"},
        {"tolv_option_query_realname_guide_env",
         {2},
         {keyValue("tolv_option_query_realname_guide_env", "2")},
         [&] { return hosts.GetRealnameGuideHost(); },
         guideReference.GetRealnameGuideHost()},
        {"tolv_option_custom_realname_guide_service_url",
         {std::string("https://guide.custom/")},
         {keyValue("tolv_option_custom_realname_guide_service_url", "https://guide.custom/")},
         [&hosts] { return hosts.GetRealnameGuideHost(); },
         "https://guide.custom/"},
        {"tolv_option_custom_bind_mobile_service_url",
         {std::string("https://bind.custom/")},
         {keyValue("tolv_option_custom_bind_mobile_service_url", "https://bind.custom/")},
         [&hosts] { return hosts.GetBindMobileHost(); },
         "https://bind.custom/"},
        {"tolv_option_custom_httpdns_service_url",
         {std::string("https://dns.custom/d")},
         {keyValue("tolv_option_custom_httpdns_service_url", "https://dns.custom/d")},
         [&hosts] { return hosts.GetHttpDnsServer(); },
         "https://dns.custom/d"},
        {"tolv_option_data_path",
         {other},
         {keyValue("tolv_option_data_path", other)},
         [] { return WStringToUtf8(GetDataPath()); },
         other + "/"},
        {"tolv_option_login_title",
         {std::string("登录标题")},
         {keyValue("tolv_option_login_title", "登录标题")},
         storedText("tolv_option_login_title"),
         "登录标题"},
        {"tolv_option_parent_hwnd",
         {handle},
         {keyValue("tolv_option_parent_hwnd", "100000001")},
         [] { return hex(GetInitParameters().parent_window); },
         "100000001"},
        {"tolv_option_hide_close_in_login",
         {true},
         {keyValue("tolv_option_hide_close_in_login", "1")},
         stored("tolv_option_hide_close_in_login"),
         "1"},
        {"tolv_option_switch_login_method_tip_style",
         {2},
         {keyValue("tolv_option_switch_login_method_tip_style", "2")},
         stored("tolv_option_switch_login_method_tip_style"),
         "2"},
        {"tolv_option_save_account_in_login",
         {0},
         {keyValue("tolv_option_save_account_in_login", "0")},
         stored("tolv_option_save_account_in_login"),
         "0"},
        {"tolv_option_hide_remember_password_in_login",
         {true},
         {"setOption call deprecated TOLV_SETOPTION_HIDE_REMEMBERPWD_IN_LOGIN, auto call setOption "
          "with TOLV_SETOPTION_SAVE_ACCOUNT_IN_LOGIN instead",
          gameCall("tolv_option_save_account_in_login"),
          keyValue("tolv_option_save_account_in_login", "1")},
         stored("tolv_option_save_account_in_login"),
         "1"},
        {"tolv_option_hide_remember_password_in_login",
         {false},
         {"setOption call deprecated TOLV_SETOPTION_HIDE_REMEMBERPWD_IN_LOGIN, auto call setOption "
          "with TOLV_SETOPTION_SAVE_ACCOUNT_IN_LOGIN instead",
          gameCall("tolv_option_save_account_in_login"),
          keyValue("tolv_option_save_account_in_login", "2")},
         stored("tolv_option_save_account_in_login"),
         "2"},
        {"tolv_option_disable_edit_contextmenu",
         {true},
         {keyValue("tolv_option_disable_edit_contextmenu", "true")},
         stored("tolv_option_disable_edit_contextmenu"),
         "1"},
        {"tolv_option_pay_orlimar_ordermode_qrcode",
         {true},
         {keyValue("tolv_option_pay_orlimar_ordermode_qrcode", "true")},
         stored("tolv_option_pay_orlimar_ordermode_qrcode"),
         "1"},
        {"tolv_option_use_modal_loop",
         {true},
         {keyValue("tolv_option_use_modal_loop", "true")},
         stored("tolv_option_use_modal_loop"),
         "1"},
        {"tolv_option_enable_edit_copy_paste_cut",
         {false},
         {keyValue("tolv_option_enable_edit_copy_paste_cut", "false")},
         stored("tolv_option_enable_edit_copy_paste_cut"),
         "0"},
        {"tolv_option_plog_level", {14}, {}, stored("tolv_option_plog_level"), "14"},
        {"tolv_option_vlog_writefile", {true}, {}, stored("tolv_option_vlog_writefile"), "1"},
        {"tolv_option_uistyle_enableparent",
         {0},
         {keyValue("tolv_option_uistyle_enableparent", "0")},
         stored("tolv_option_uistyle_enableparent"),
         "0"},
        {"tolv_option_uistyle_formstyle",
         {12},
         {keyValue("tolv_option_uistyle_formstyle", "12")},
         stored("tolv_option_uistyle_formstyle"),
         "12"},
        {"tolv_option_pay_auth_off",
         {1},
         {keyValue("tolv_option_pay_auth_off", "1")},
         stored("tolv_option_pay_auth_off"),
         "1"},
        {"tolv_option_service_off",
         {true},
         {keyValue("tolv_option_service_off", "1")},
         stored("tolv_option_service_off"),
         "1"},
        {"tolv_option_history_account_filter_off",
         {true},
         {keyValue("tolv_option_history_account_filter_off", "true")},
         stored("tolv_option_history_account_filter_off"),
         "1"},
        {"tolv_option_custom_cursor_path",
         {std::string("/c/arrow.cur")},
         {keyValue("tolv_option_custom_cursor_path", "/c/arrow.cur")},
         storedText("tolv_option_custom_cursor_path"),
         "/c/arrow.cur"},
        {"tolv_option_custom_cursor_size",
         {32},
         {keyValue("tolv_option_custom_cursor_size", "32")},
         stored("tolv_option_custom_cursor_size"),
         "32"},
        {"tolv_option_custom_device_info",
         {std::string("e30=")},
         {keyValue("tolv_option_custom_device_info", "e30=")},
         storedText("tolv_option_custom_device_info"),
         "e30="},
        {"tolv_option_delay_init_device",
         {true},
         {keyValue("tolv_option_delay_init_device", "true")},
         stored("tolv_option_delay_init_device"),
         "1"},
        {"tolv_option_from_dask_store",
         {true},
         {keyValue("tolv_option_from_dask_store", "true")},
         stored("tolv_option_from_dask_store"),
         "1"},
        {"tolv_option_open_privacy_service_in_protocol",
         {1},
         {keyValue("tolv_option_open_privacy_service_in_protocol", "1")},
         stored("tolv_option_open_privacy_service_in_protocol"),
         "1"},
        {"tolv_option_disable_audio_player",
         {1},
         {keyValue("tolv_option_disable_audio_player", "1")},
         stored("tolv_option_disable_audio_player"),
         "1"},
        {"tolv_option_disable_mobile_login_guide_after_checkenter",
         {1},
         {keyValue("tolv_option_disable_mobile_login_guide_after_checkenter", "1")},
         stored("tolv_option_disable_mobile_login_guide_after_checkenter"),
         "1"},
        {"tolv_option_enable_remember_password_warn",
         {3},
         {keyValue("tolv_option_enable_remember_password_warn", "3")},
         stored("tolv_option_enable_remember_password_warn"),
         "3"},
        {"tolv_option_usercenter_logout_ban",
         {1},
         {keyValue("tolv_option_usercenter_logout_ban", "1")},
         stored("tolv_option_usercenter_logout_ban"),
         "1"},
        {"tolv_option_web_verify_is_outer_browser_open",
         {1},
         {keyValue("tolv_option_web_verify_is_outer_browser_open", "1")},
         stored("tolv_option_web_verify_is_outer_browser_open"),
         "1"},
        {"tolv_option_disable_not_qrcode_login",
         {true},
         {keyValue("tolv_option_disable_not_qrcode_login", "true")},
         stored("tolv_option_disable_not_qrcode_login"),
         "1"},
        {"tolv_option_is_jf_test_env",
         {true},
         {"--- setOption is_jf_test_env: value[true]"},
         stored("tolv_option_is_jf_test_env"),
         "1"},
        {"tolv_option_remember_account_in_login",
         {2},
         {keyValue("tolv_option_remember_account_in_login", "2")},
         stored("tolv_option_remember_account_in_login"),
         "2"},
        {"tolv_option_corvanet_sso_token",
         {std::string("sso-secret-1")},
         {"--- setOption params, corvanet sso token setted"},
         storedText("tolv_option_corvanet_sso_token"),
         "sso-secret-1"},
        {"tolv_option_corvanet_skip_sso_login",
         {true},
         {keyValue("tolv_option_corvanet_skip_sso_login", "true")},
         stored("tolv_option_corvanet_skip_sso_login"),
         "1"},
        {"tolv_option_skip_account_list_form",
         {true},
         {keyValue("tolv_option_skip_account_list_form", "true")},
         stored("tolv_option_skip_account_list_form"),
         "1"},
        {"tolv_option_show_welcome_tip",
         {true},
         {"--- setOption show_welcome_tip: value[true]"},
         stored("tolv_option_show_welcome_tip"),
         "1"},
        {"tolv_option_bill_pid",
         {std::string("pid-7")},
         {"--- setOption bill_pid: value[pid-7]"},
         storedText("tolv_option_bill_pid"),
         "pid-7"},
        {"tolv_option_enable_bind_mobile_parent_wnd",
         {0},
         {"--- setOption enable_bind_mobile_parent_wnd: value[0]"},
         [] { return std::to_string(CTolvImp::GetInstance().GetBindMobileParentWindowOption()); },
         "0"},
        {"tolv_option_login_style",
         {std::string("2")},
         {"--- setOption login_style: value[2]"},
         storedText("tolv_option_login_style"),
         "2"},
        {"tolv_option_auth_channel",
         {std::string("qq")},
         {"--- setOption auth_channel: value[qq]-[10]"},
         stored("tolv_option_auth_channel"),
         "10"},
        {"__tolv_option_force_zoom",
         {std::string("150")},
         {internalCall("__tolv_option_force_zoom")},
         stored("__tolv_option_force_zoom"),
         "150"},
        {"__tolv_option_b27_thirdparty_ticket",
         {std::string("ticket-secret-2")},
         {internalCall("__tolv_option_b27_thirdparty_ticket")},
         storedText("__tolv_option_b27_thirdparty_ticket"),
         "ticket-secret-2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        // Cleared directly before the call, so that lines of the row before, or of its observe
        // function, are not counted for this one.
        clearLoggedLines();
        core.SetOption(row.key, row.given.pointer());
        std::vector<std::string> expected{gameCall(row.key)};
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        // Compared before observe runs, since an observe function may itself change the hosts.
        EXPECT_EQ(optionLines(), expected);
        EXPECT_EQ(row.observe(), row.effect);
    }
}

TEST_F(CoreTest, ValuesOutsideTheirRangeChangeNothing)
{
    ASSERT_TRUE(init(&game));
    // The trailing slash belongs to the value: GetDataPath returns the folder with one.
    const std::string before = path("data/").toStdString();
    // An existing file, and with "-missing" added a path that does not exist: the two ways a data
    // path can fail to be a folder.
    const std::string file = writeFile("not-a-folder", "x").toStdString();
    // Gives the channel a value other than its default, so the row with an unknown name can tell
    // "kept" from "reset": both the number 10 and the text "qq" must survive.
    core.SetOption("tolv_option_auth_channel", "qq");
    struct Row
    {
        const char *name;
        const char *key;
        Given given;
        std::vector<std::string> lines; // after the game-call line
        std::function<std::string()> observe;
        // For the environment row this is the base URL read while the table is built, so it is the
        // state after init and before the refused call.
        std::string unchanged;
    };
    // The refusals differ in what they log. The environment and the data path log the value as if
    // it were taken, save-account and remember-account name it as invalid, and tip style 3 adds no
    // line. Zoom 0 is a number and fails only the range check, while "150%" fails already in
    // reading and gets the failure line in place of the internal-call line. For "facebook" the
    // bracket shows 10, the number of the channel that stays.
    const Row rows[] = {
        {"environment 15 after init",
         "tolv_option_environment",
         {15},
         {internalCall("tolv_option_environment"), keyValue("tolv_option_environment", "15"),
          "--- current client version : [c4.17.2]"},
         [] { return HostConfig::GetInstance().GetBaseUrl(); },
         HostConfig::GetInstance().GetBaseUrl()},
        {"save-account 4",
         "tolv_option_save_account_in_login",
         {4},
         {"setOption TOLV_SETOPTION_SAVE_ACCOUNT_IN_LOGIN with invalid value [4]"},
         [] { return number("tolv_option_save_account_in_login"); },
         "2"},
        {"remember-account 3",
         "tolv_option_remember_account_in_login",
         {3},
         {"setOption TOLV_SETOPTION_REMEMBER_ACCOUNT_IN_LOGIN with invalid value [3]"},
         [] { return number("tolv_option_remember_account_in_login"); },
         "0"},
        {"tip style 3",
         "tolv_option_switch_login_method_tip_style",
         {3},
         {},
         [] { return number("tolv_option_switch_login_method_tip_style"); },
         "0"},
        {"data path of a file",
         "tolv_option_data_path",
         {file},
         {keyValue("tolv_option_data_path", file)},
         [] { return WStringToUtf8(GetDataPath()); },
         before},
        {"data path missing",
         "tolv_option_data_path",
         {file + "-missing"},
         {keyValue("tolv_option_data_path", file + "-missing")},
         [] { return WStringToUtf8(GetDataPath()); },
         before},
        {"zoom 0",
         "__tolv_option_force_zoom",
         {std::string("0")},
         {internalCall("__tolv_option_force_zoom")},
         [] { return number("__tolv_option_force_zoom"); },
         "100"},
        {"zoom not decimal",
         "__tolv_option_force_zoom",
         {std::string("150%")},
         {"--- setOption failed: key[__tolv_option_force_zoom] value[150%] is no decimal number"},
         [] { return number("__tolv_option_force_zoom"); },
         "100"},
        {"auth channel of no kind",
         "tolv_option_auth_channel",
         {std::string("facebook")},
         {"--- setOption auth_channel: value[facebook]-[10]"},
         [] { return number("tolv_option_auth_channel") + " " + text("tolv_option_auth_channel"); },
         "10 qq"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        clearLoggedLines();
        core.SetOption(row.key, row.given.pointer());
        std::vector<std::string> expected{gameCall(row.key)};
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        EXPECT_EQ(optionLines(), expected);
        // A log line alone proves nothing here, because some refused values are logged just like
        // accepted ones; the state read back decides.
        EXPECT_EQ(row.observe(), row.unchanged);
    }
}

TEST_F(CoreTest, TheEnvironmentLogsNothingBeforeInitStoredACallback)
{
    const int two = 2;
    // The init succeeds with no callback, which leaves the core initialised but with none stored.
    ASSERT_TRUE(init(nullptr));
    clearLoggedLines();
    core.SetOption("tolv_option_environment", &two);
    // With a callback the same call logs three more lines: the internal call, the key with its
    // value and the client version.
    EXPECT_EQ(optionLines(), std::vector<std::string>{gameCall("tolv_option_environment")});
}

TEST_F(CoreTest, LoginStyleTwoWithAnAuthChannelIsTheDirectChannelMode)
{
    // The mode needs the style and the channel together. No init is called in this test, so the
    // options count from the moment they are set.
    EXPECT_FALSE(core.IsDirectChannelMode());
    core.SetOption("tolv_option_login_style", "2");
    core.SetOption("tolv_option_auth_channel", "corvanet");
    EXPECT_TRUE(core.IsDirectChannelMode());
    // The style is still "2" here; the channel "mobile" alone ends the mode.
    core.SetOption("tolv_option_auth_channel", "mobile");
    EXPECT_FALSE(core.IsDirectChannelMode());
    // Turns the mode on again, so that the unknown name that follows has something it could
    // wrongly undo.
    core.SetOption("tolv_option_auth_channel", "wechat");
    core.SetOption("tolv_option_auth_channel", "unknown");
    EXPECT_TRUE(core.IsDirectChannelMode()) << "a name of no kind keeps the channel";
}

TEST_F(CoreTest, NullValuesUnsupportedAndDeprecatedKeysChangeNothing)
{
    ASSERT_TRUE(init(&game));
    // A value to watch: the key is among those given a null value below, and its upper-case
    // spelling is given a real one.
    core.SetOption("tolv_option_bill_pid", "kept");
    std::vector<std::string> keys;
    // Walks the table itself, so a row added later is covered by the null check without a change
    // here.
    for (const OptionRow &row : OptionRows())
        keys.emplace_back(row.key);
    // Two keys that take no value join the list. With null they log the same two lines as the
    // others, so the null check comes before the key is judged deprecated or unsupported.
    keys.emplace_back("tolv_option_hide_register_pelv_in_login");
    keys.emplace_back("tolv_option_unknown");
    for (const std::string &key : keys) {
        SCOPED_TRACE(key);
        clearLoggedLines();
        core.SetOption(key.c_str(), nullptr);
        EXPECT_EQ(optionLines(),
                  (std::vector<std::string>{gameCall(key), "--- setOption key or value is NULL"}));
    }
    clearLoggedLines();
    const int one = 1;
    // A null key must not be used to build a string, which would be undefined; it is logged as an
    // empty key and refused with the same line as a null value.
    core.SetOption(nullptr, &one);
    EXPECT_EQ(optionLines(),
              (std::vector<std::string>{gameCall(""), "--- setOption key or value is NULL"}));

    struct Row
    {
        const char *key;
        std::string line;
    };
    // The last row is a known key in capitals. It is unsupported like an invented one, since keys
    // are compared with their case.
    const Row rows[] = {
        {"tolv_option_hide_register_pelv_in_login",
         "[tolv_option_hide_register_pelv_in_login] deprecated"},
        {"tolv_option_unknown", "--- setOption params unsupported: key[tolv_option_unknown]"},
        {"TOLV_OPTION_BILL_PID", "--- setOption params unsupported: key[TOLV_OPTION_BILL_PID]"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        clearLoggedLines();
        core.SetOption(row.key, &one);
        EXPECT_EQ(optionLines(), (std::vector<std::string>{gameCall(row.key), row.line}));
    }
    EXPECT_EQ(core.GetTextOption("tolv_option_bill_pid"), "kept");
    // The deprecated key was given the value 1 just above, so 0 shows that nothing was stored for
    // it.
    EXPECT_EQ(core.GetIntOption("tolv_option_hide_register_pelv_in_login"), 0);
}

TEST_F(CoreTest, ReleaseResetsTheTitleDataPathCloseButtonParentWindowAndAuthChannelOnly)
{
    ASSERT_TRUE(QDir().mkpath(path("other")));
    const bool on = true;
    const std::uint64_t handle = 0x200000002ULL;
    // The options are set before init, so they have to survive it to be there for the release to
    // reset or keep.
    core.SetOption("tolv_option_login_title", "标题");
    core.SetOption("tolv_option_hide_close_in_login", &on);
    // The temporary byte array lives until the end of the whole statement, so the pointer is good
    // for the length of the call.
    core.SetOption("tolv_option_data_path", path("other").toUtf8().constData());
    core.SetOption("tolv_option_parent_hwnd", &handle);
    core.SetOption("tolv_option_auth_channel", "qq");
    core.SetOption("tolv_option_login_style", "2");
    core.SetOption("tolv_option_bill_pid", "pid-9");
    core.SetOption("tolv_option_use_modal_loop", &on);
    ASSERT_TRUE(init(&game));
    core.Release();
    EXPECT_EQ(core.GetTextOption("tolv_option_login_title"), "");
    EXPECT_EQ(core.GetIntOption("tolv_option_hide_close_in_login"), 0);
    // The slash matters: the path set above would read back as "other/", and a comparison without
    // it would succeed even if nothing had been reset. Which path takes its place is left open.
    EXPECT_NE(WStringToUtf8(GetDataPath()), path("other/").toStdString());
    EXPECT_EQ(GetInitParameters().parent_window, 0u);
    EXPECT_EQ(core.GetIntOption("tolv_option_auth_channel"), 0);
    EXPECT_EQ(core.GetTextOption("tolv_option_auth_channel"), "");
    // The style is still "2", as the next check shows, so the mode is off because the channel was
    // reset.
    EXPECT_FALSE(core.IsDirectChannelMode());
    // From here on come options the release leaves alone, one of them a flag and two of them
    // texts.
    EXPECT_EQ(core.GetTextOption("tolv_option_login_style"), "2");
    EXPECT_EQ(core.GetTextOption("tolv_option_bill_pid"), "pid-9");
    EXPECT_EQ(core.GetIntOption("tolv_option_use_modal_loop"), 1);
}

// The hook reaches the logger only at init: one given later waits for the next init, and a
// null one keeps the hook there is.
TEST_F(CoreTest, ALogHookTakesEffectAtTheNextInitAndANullHookKeepsIt)
{
    ASSERT_TRUE(init(&game));
    // The hook is given while the core is already initialised, so the lines that follow must still
    // reach the harness's hook.
    core.SetLogHook(&recordOnSecondHook);
    clearLoggedLines();
    core.SetOption("tolv_option_bill_pid", "first");
    EXPECT_TRUE(hasLine(optionLines(), "--- setOption bill_pid: value[first]"));
    EXPECT_FALSE(hasLine(secondHookLines(), "--- setOption bill_pid: value[first]"));

    // A release and a new init are what hands the waiting hook to the logger.
    core.Release();
    ASSERT_TRUE(init(&game));
    clearLoggedLines();
    core.SetOption("tolv_option_bill_pid", "second");
    EXPECT_TRUE(hasLine(secondHookLines(), "--- setOption bill_pid: value[second]"));
    // The new hook replaces the old one and is not added to it. The clearing above matters here,
    // because the harness's lines would otherwise still hold those of the first round.
    EXPECT_FALSE(hasLine(optionLines(), "--- setOption bill_pid: value[second]"));

    core.SetLogHook(nullptr);
    core.Release();
    ASSERT_TRUE(init(&game));
    // A text not used before, since the second hook's lines are still all there.
    core.SetOption("tolv_option_bill_pid", "third");
    EXPECT_TRUE(hasLine(secondHookLines(), "--- setOption bill_pid: value[third]"));
}
