// The core's synchronous queries: the Tolv keys, the external access token text, the
// web-payment switch and the agreement pages that the login windows link to.
#include "tolv_imp.h"

#include "qlog.h"
#include "request_builders.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_keys.h"

#include <json/value.h>

#include <optional>

namespace {

constexpr const char kQueriesSource[] = "impl\\tolv_imp";
constexpr int kMobileTwoKind = 14;
constexpr int kH5CashierType = 4;

// Kind 14 ("mobile2") offered: the page of its settings, empty without them; otherwise nothing.
std::optional<std::string> MobileTwoAgreement(CTolvImp &core, std::string LoginMethodsConfig::*page,
                                              const char *line)
{
    if (!core.IsLoginKindOffered(kMobileTwoKind))
        return std::nullopt;
    LoginMethodsResponse methods;
    std::string error;
    if (!core.GetLoginMethods(methods, error))
        return std::string();
    const auto config = methods.configs.find(std::to_string(kMobileTwoKind));
    if (config == methods.configs.end())
        return std::string();
    qbase::LogPrintHooked(14, kQueriesSource, __LINE__, "%s", line);
    return config->second.*page;
}

} // namespace

bool CTolvImp::GetTolvSpecification(const char *key, char *buffer, unsigned size)
{
    TolvKeySources sources;
    sources.paste_count = PasteCount();
    sources.cached_config = [this](GameConfig &config) {
        std::string error;
        return GetGameConfig(config, error, false);
    };
    return CopyTolvKey(key, buffer, size, sources);
}

bool CTolvImp::IsSwitchOnH5Payment()
{
    GameConfig config;
    std::string error;
    return GetGameConfig(config, error, false) && config.pay_cashier_type == kH5CashierType;
}

const char *CTolvImp::GetExtAccessTokenInfo()
{
    qbase::LogPrintHooked(14, kQueriesSource, __LINE__, "--- game call getExtAccessTokenInfo.");
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(6, kQueriesSource, __LINE__, "no login user, return NULL.");
        return nullptr;
    }
    Device device;
    std::string error;
    if (!GetDeviceInfo(device, error, true)) {
        qbase::LogPrintHooked(6, kQueriesSource, __LINE__, "no device info, return NULL.");
        return nullptr;
    }
    PelvDevice pelv;
    LoadPelvDevice(pelv);
    if (pelv.id.empty() || pelv.id != device.id) {
        const PelvDeviceResponse reply = RequestGamesDevicesTransformPelv(device.id, device.key);
        if (reply.code != 0) {
            qbase::LogPrintHooked(6, kQueriesSource, __LINE__, "transform pelv error [%s]",
                                  reply.reason.c_str());
            return nullptr;
        }
        if (reply.device.id != device.id) {
            qbase::LogPrintHooked(6, kQueriesSource, __LINE__, "response device id mismatch");
            return nullptr;
        }
        pelv = reply.device;
        SavePelvDevice(pelv);
    }
    if (user.ext_access_token.empty() || pelv.pelv_device_id.empty()
        || pelv.pelv_device_key.empty()) {
        qbase::LogPrintHooked(6, kQueriesSource, __LINE__, "has empty values, return NULL");
        return nullptr;
    }
    Json::Value info(Json::objectValue);
    info["key"] = pelv.pelv_device_key;
    info["pelv_device_id"] = pelv.pelv_device_id;
    info["pelv_token"] = user.ext_access_token;
    m_extAccessTokenInfo = JsonToString(info);
    qbase::LogPrintHooked(14, kQueriesSource, __LINE__,
                          "--- getExtAccessTokenInfo success, result: %s",
                          std::string(m_extAccessTokenInfo.size(), 'x').c_str());
    return m_extAccessTokenInfo.c_str();
}

std::string CTolvImp::GetPrivacyAgreementUrl()
{
    if (std::optional<std::string> page
        = MobileTwoAgreement(*this, &LoginMethodsConfig::privacy_agreement,
                             "use privacy agreement of not orlimar mobile"))
        return *page;
    GameConfig config;
    std::string error;
    return GetGameConfig(config, error, false) ? config.privacy_url : std::string();
}

std::string CTolvImp::GetRegisterAgreementUrl()
{
    if (std::optional<std::string> page = MobileTwoAgreement(
            *this, &LoginMethodsConfig::reg_agreement, "use reg agreement of not orlimar mobile"))
        return *page;
    return GetCommonJsonConfig().service_url.yd_reg_agreement;
}
