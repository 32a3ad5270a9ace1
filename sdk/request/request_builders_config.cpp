#include "request_builders.h"

#include "builder_steps.h"
#include "init_parameters.h"
#include "request_hooks.h"
#include "tolv_model.h"

// ---- User centre ------------------------------------------------------------------------

namespace {
const RequestRow kUserCenter{UserPath({"user_center"}), kGet, kRequestTimeoutMs,
                             BaseUrlKind::Api, {"token"}};
} // namespace

UserCenterConfigResponse RequestGamesDevicesUsersUserCenter(const std::string &device_id,
                                                            const std::string &user_id,
                                                            const std::string &token)
{
    return SendRow<UserCenterConfigResponse>(
        kUserCenter, {{"device_id", device_id}, {"user_id", user_id}, {"token", token}});
}

// ---- Configurations ---------------------------------------------------------------------

namespace {
const RequestRow kPcConfig{{"games/pc_config"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                           {"device_id"}};
const RequestRow kConfigCommon{{"config/common.json"}, kGet};
const RequestRow kTranslationConfig{{"api/config"}, kGet, kRequestTimeoutMs,
                                    BaseUrlKind::Translation,
                                    {"cv", "app_id", "app_mode"}, {},
                                    {{"project", "orlimar"}, {"cp", "p"}}, {},
                                    /*common_params=*/false};
const RequestRow kReviewPage{{"api/other/review"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                             {"cv"}, {}, {}, {}, /*common_params=*/false};
} // namespace

GameConfigResponse RequestGamesPcConfig(const std::string &device_id)
{
    return SendRow<GameConfigResponse>(kPcConfig, {{"device_id", device_id}});
}

CommonJsonConfigResponse RequestConfigCommon()
{
    return SendRow<CommonJsonConfigResponse>(kConfigCommon, {});
}

LanguageI18nResponse RequestConfig()
{
    const std::string version = ClientVersion();
    return SendRow<LanguageI18nResponse>(
        kTranslationConfig,
        {{"cv", version.empty() ? version : version.substr(1)},
         {"app_id", HookText(CurrentRequestHooks().jfGameId)},
         {"app_mode", GetInitParameters().debug ? "1" : "2"}});
}

std::u16string RequestOtherReview()
{
    return WidePageUrl(kReviewPage, {{"cv", ClientVersion()}});
}
