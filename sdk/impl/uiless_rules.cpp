#include "uiless_rules.h"

#include <array>

QrPollOutcome QrPollOutcomeOf(bool succeeded, int state)
{
    if (!succeeded) {
        if (state == 3)
            return {false, 5};
        return {false, state == 5 ? 3 : 1};
    }
    if (state == 4)
        return {true, 0};
    return {false, state == 2 ? 4 : 3};
}

bool ChooseUidLoginPlatform(const User &account, const std::string &platform, std::string &chosen,
                            std::string &refusal)
{
    if (platform.empty()) {
        chosen = account.platform_selected;
        return true;
    }
    if (platform != "ad" && platform != "ios" && platform != "hm") {
        refusal = "platform error, only support 'ad', 'ios', 'hm', but input platform: " + platform;
        return false;
    }
    const std::array<const std::string *, 3> recorded{&account.platform_selected,
                                                      &account.platform_selected_second,
                                                      &account.platform_selected_third};
    for (const std::string *value : recorded) {
        if (*value == platform) {
            chosen = platform;
            return true;
        }
    }
    refusal = "platform error, current user record: " + account.platform_selected + " "
              + account.platform_selected_second + " " + account.platform_selected_third
              + ", but input platform: " + platform;
    return false;
}

MobileRefusalQuestion MobileRefusalQuestionOf(int code, const std::string &mobile)
{
    switch (code) {
    case 1343:
        return {true, "你的手机" + mobile + "因长时间没有通过短信验证码登录，已被冻结，请先解冻。",
                "下次再说", "立即解冻"};
    case 1304:
        return {true, "你的手机" + mobile + "已被锁定，请先解锁。", "下次再说", "立即解锁"};
    default:
        return {};
    }
}

bool NeedsPlatformSelection(const LoginMethodsResponse &methods, const User &user)
{
    if (user.from_qrcode)
        return methods.select_platform && methods.qrcode_select_platform;
    const auto config = methods.configs.find(std::to_string(user.user_login_method));
    return config != methods.configs.end() && !config->second.select_platforms.empty();
}
