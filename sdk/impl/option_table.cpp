#include "option_table.h"

#include "file_util.h"
#include "host_config.h"
#include "text_convert.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace {

constexpr char kOptionPrefix[] = "tolv_option_";

OptionRow Row(const char *key, OptionKind kind, OptionLine line = OptionLine::KeyValue,
              int defaultNumber = 0)
{
    OptionRow row{};
    row.key = key;
    row.kind = kind;
    row.effect = OptionEffect::Store;
    row.defaultNumber = defaultNumber;
    row.check = OptionCheck::None;
    row.lines[0] = line;
    row.lines[1] = OptionLine::None;
    row.lines[2] = OptionLine::None;
    return row;
}

OptionRow Effect(OptionRow row, OptionEffect effect)
{
    row.effect = effect;
    return row;
}

OptionRow Checked(OptionRow row, OptionCheck check, bool logsRefused, int min = 0, int max = 0)
{
    row.check = check;
    row.logsRefused = logsRefused;
    row.min = min;
    row.max = max;
    return row;
}

OptionRow HostAddress(const char *key, void (HostConfig::*setter)(const std::string &))
{
    OptionRow row = Effect(Row(key, OptionKind::Text), OptionEffect::HostAddress);
    row.hostAddress = setter;
    return row;
}

OptionRow BoolAsDigit(OptionRow row)
{
    row.boolAsDigit = true;
    return row;
}

OptionRow ResetAtRelease(OptionRow row)
{
    row.resetAtRelease = true;
    return row;
}

OptionRow Fixed(OptionRow row, const char *text)
{
    row.lines[0] = OptionLine::Fixed;
    row.text = text;
    return row;
}

OptionRow Refused(OptionRow row, const char *refusedLine)
{
    row.refusedLine = refusedLine;
    return row;
}

std::vector<OptionRow> MakeRows()
{
    using K = OptionKind;
    using E = OptionEffect;
    using L = OptionLine;
    OptionRow environment
        = Checked(Effect(Row("tolv_option_environment", K::Int, L::Internal, 1), E::Environment),
                  OptionCheck::Range, true, 1, 14);
    environment.lines[1] = L::KeyValue;
    environment.lines[2] = L::ClientVersion;
    environment.afterInitOnly = true;
    return {
        environment,
        Effect(Row("tolv_option_query_realname_guide_env", K::Int, L::KeyValue, 1),
               E::RealnameGuideEnvironment),
        ResetAtRelease(Checked(Effect(Row("tolv_option_data_path", K::Text), E::DataPath),
                               OptionCheck::ExistingFolder, true)),
        ResetAtRelease(Row("tolv_option_login_title", K::Text)),
        ResetAtRelease(Effect(Row("tolv_option_parent_hwnd", K::Window), E::ParentWindow)),
        ResetAtRelease(BoolAsDigit(Row("tolv_option_hide_close_in_login", K::Bool))),
        Checked(Row("tolv_option_switch_login_method_tip_style", K::Int), OptionCheck::Range, false,
                0, 2),
        Effect(Fixed(Row("tolv_option_hide_remember_password_in_login", K::Bool),
                     "setOption call deprecated TOLV_SETOPTION_HIDE_REMEMBERPWD_IN_LOGIN, auto "
                     "call setOption with TOLV_SETOPTION_SAVE_ACCOUNT_IN_LOGIN instead"),
               E::SaveAccountInstead),
        Refused(Checked(Row("tolv_option_save_account_in_login", K::Int, L::KeyValue, 2),
                        OptionCheck::Range, false, 0, 3),
                "setOption TOLV_SETOPTION_SAVE_ACCOUNT_IN_LOGIN"),
        Row("tolv_option_disable_edit_contextmenu", K::Bool),
        Row("tolv_option_pay_orlimar_ordermode_qrcode", K::Bool),
        Row("tolv_option_use_modal_loop", K::Bool),
        Row("tolv_option_enable_edit_copy_paste_cut", K::Bool, L::KeyValue, 1),
        Row("tolv_option_plog_level", K::Int, L::None, -1),
        Row("tolv_option_vlog_writefile", K::Bool, L::None),
        Row("tolv_option_uistyle_enableparent", K::Int, L::KeyValue, 1),
        Row("tolv_option_uistyle_formstyle", K::Int),
        Row("tolv_option_pay_auth_off", K::Int),
        BoolAsDigit(Row("tolv_option_service_off", K::Bool)),
        HostAddress("tolv_option_custom_service_url", &HostConfig::SetCustomServiceUrl),
        HostAddress("tolv_option_custom_bind_mobile_service_url",
                    &HostConfig::SetCustomBindMobileServiceUrl),
        HostAddress("tolv_option_custom_httpdns_service_url",
                    &HostConfig::SetCustomHttpDnsServiceUrl),
        HostAddress("tolv_option_custom_realname_guide_service_url",
                    &HostConfig::SetCustomRealnameGuideServiceUrl),
        Row("tolv_option_history_account_filter_off", K::Bool),
        Row("tolv_option_custom_cursor_path", K::Text),
        Row("tolv_option_custom_cursor_size", K::Int),
        Row("tolv_option_custom_device_info", K::Text),
        Row("tolv_option_delay_init_device", K::Bool),
        Row("tolv_option_from_dask_store", K::Bool),
        Row("tolv_option_open_privacy_service_in_protocol", K::Int),
        Row("tolv_option_disable_audio_player", K::Int),
        Row("tolv_option_disable_mobile_login_guide_after_checkenter", K::Int),
        Row("tolv_option_enable_remember_password_warn", K::Int),
        Row("tolv_option_usercenter_logout_ban", K::Int),
        Row("tolv_option_web_verify_is_outer_browser_open", K::Int),
        Row("tolv_option_disable_not_qrcode_login", K::Bool),
        Row("tolv_option_is_jf_test_env", K::Bool, L::Named),
        Refused(Checked(Row("tolv_option_remember_account_in_login", K::Int), OptionCheck::Range,
                        false, 0, 2),
                "setOption TOLV_SETOPTION_REMEMBER_ACCOUNT_IN_LOGIN"),
        Fixed(Row("tolv_option_corvanet_sso_token", K::Text),
              "--- setOption params, corvanet sso token setted"),
        Row("tolv_option_corvanet_skip_sso_login", K::Bool),
        Row("tolv_option_skip_account_list_form", K::Bool),
        Row("tolv_option_show_welcome_tip", K::Bool, L::Named),
        Row("tolv_option_bill_pid", K::Text, L::Named),
        Row("tolv_option_enable_bind_mobile_parent_wnd", K::Int, L::Named, 1),
        Row("tolv_option_login_style", K::Text, L::Named),
        // An unknown name keeps the kind there is, so only a release brings it back to 0.
        ResetAtRelease(Checked(Row("tolv_option_auth_channel", K::Text, L::NamedWithKind),
                               OptionCheck::KnownAuthChannel, true)),
        Effect(Row("__old_check_token", K::Any, L::Internal), E::OldTokenCheck),
        Effect(Row("__new_check_token", K::Any, L::Internal), E::NewTokenCheck),
        Checked(Row("__tolv_option_force_zoom", K::Decimal, L::Internal, 100),
                OptionCheck::AbovePositive, true),
        // Read by the silent sign-in through the platform client; the ticket is never logged.
        Row("__tolv_option_b27_thirdparty_ticket", K::Text, L::Internal),
    };
}

std::string Hex(std::uint64_t number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(number));
    return text;
}

} // namespace

const std::vector<OptionRow> &OptionRows()
{
    static const std::vector<OptionRow> rows = MakeRows();
    return rows;
}

const OptionRow *FindOptionRow(const std::string &key)
{
    const std::vector<OptionRow> &rows = OptionRows();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&key](const OptionRow &row) { return key == row.key; });
    return found == rows.end() ? nullptr : &*found;
}

bool IsUnsupportedOptionKey(const std::string &key)
{
    return key == "tolv_option_hide_register_pelv_in_login";
}

OptionValue ReadOptionValue(const OptionRow &row, const void *value)
{
    OptionValue read;
    switch (row.kind) {
    case OptionKind::Bool:
        read.number = *static_cast<const unsigned char *>(value) != 0;
        read.text = read.number ? "true" : "false";
        break;
    case OptionKind::Int:
        read.number = *static_cast<const std::int32_t *>(value);
        read.text = std::to_string(read.number);
        break;
    case OptionKind::Text:
        read.text = static_cast<const char *>(value);
        if (row.check == OptionCheck::KnownAuthChannel)
            read.number = AuthChannelKind(read.text);
        break;
    case OptionKind::Decimal: {
        read.text = static_cast<const char *>(value);
        const char *end = read.text.data() + read.text.size();
        const auto [last, error] = std::from_chars(read.text.data(), end, read.number);
        if (read.text.empty() || error != std::errc() || last != end)
            throw std::invalid_argument("value[" + read.text + "] is no decimal number");
        break;
    }
    case OptionKind::Window:
        read.window = *static_cast<const std::uint64_t *>(value);
        read.text = Hex(read.window);
        break;
    case OptionKind::Any:
        break;
    }
    return read;
}

bool AcceptsOptionValue(const OptionRow &row, const OptionValue &value)
{
    switch (row.check) {
    case OptionCheck::None:
        return true;
    case OptionCheck::Range:
        return value.number >= row.min && value.number <= row.max;
    case OptionCheck::AbovePositive:
        return value.number > 0;
    case OptionCheck::ExistingFolder:
        return !value.text.empty() && qbase::FilePathExists(Utf8ToWString(value.text), true);
    case OptionCheck::KnownAuthChannel:
        return value.number != 0;
    }
    return false;
}

std::vector<std::string> OptionLines(const OptionRow &row, const OptionValue &value,
                                     const OptionLineContext &context)
{
    const std::string shown = row.kind == OptionKind::Bool && row.boolAsDigit
                                  ? std::to_string(value.number)
                                  : value.text;
    std::string name = row.key;
    if (name.rfind(kOptionPrefix, 0) == 0)
        name.erase(0, std::strlen(kOptionPrefix));
    std::vector<std::string> lines;
    for (const OptionLine line : row.lines) {
        switch (line) {
        case OptionLine::None:
            break;
        case OptionLine::KeyValue:
            lines.push_back("--- setOption params : key[" + std::string(row.key) + "] value["
                            + shown + "]");
            break;
        case OptionLine::Named:
            lines.push_back("--- setOption " + name + ": value[" + shown + "]");
            break;
        case OptionLine::NamedWithKind:
            lines.push_back("--- setOption " + name + ": value[" + shown + "]-["
                            + std::to_string(context.storedNumber) + "]");
            break;
        case OptionLine::Internal:
            lines.push_back("--- internal interface called: setOption params: "
                            + std::string(row.key));
            break;
        case OptionLine::Fixed:
            lines.emplace_back(row.text);
            break;
        case OptionLine::ClientVersion:
            lines.push_back("--- current client version : [" + context.clientVersion + "]");
            break;
        }
    }
    return lines;
}

std::string RefusedOptionLine(const OptionRow &row, const OptionValue &value)
{
    if (!row.refusedLine)
        return std::string();
    return std::string(row.refusedLine) + " with invalid value [" + std::to_string(value.number)
           + "]";
}

int AuthChannelKind(const std::string &name)
{
    static const std::pair<const char *, int> kKinds[] = {
        {"mobile", 7}, {"native", 1}, {"qrcode", 17},   {"wechat", 9},
        {"qq", 10},    {"weibo", 3},  {"corvanet", 18},
    };
    for (const auto &[text, kind] : kKinds) {
        if (name == text)
            return kind;
    }
    return 0;
}
