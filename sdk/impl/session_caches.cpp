#include "session_caches.h"

#include "init_parameters.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"

namespace {

constexpr const char kCachesSource[] = "impl\\session_caches";
constexpr const char kDeviceInitFailed[] = "device id init failed";
constexpr const char kDeviceIdEmpty[] = "device id is empty from server";
constexpr const char kMobileLoginConfig[] = "7";

} // namespace

SessionCaches::SessionCaches(std::function<bool()> on_ui_thread)
    : m_onUiThread(std::move(on_ui_thread))
{}

bool SessionCaches::IsDebugMode()
{
    return GetInitParameters().debug;
}

SessionCaches::DeviceOutcome SessionCaches::RegisterDevice()
{
    // A fetch that ran just before this one may have stored it.
    Device stored;
    if (LoadDeviceFromStorage(stored))
        return {true, stored, {}};
    const DeviceResponse reply = RequestGamesDevicesInitPelvDevice();
    if (reply.code != 0)
        return {false, {}, reply.reason};
    if (reply.device.id.empty())
        return {false, {}, kDeviceIdEmpty};
    SaveDevice(reply.device);
    return {true, reply.device, {}};
}

bool SessionCaches::GetDeviceInfo(Device &device, std::string &error, bool may_register)
{
    if (LoadDeviceFromStorage(device))
        return true;
    if (!may_register) {
        error = kDeviceInitFailed;
        return false;
    }
    const DeviceOutcome outcome = m_device.Get(
        MayWait(), {[] { return std::optional<DeviceOutcome>(); }, &SessionCaches::RegisterDevice,
                    [](const DeviceOutcome &) {},
                    [] { return DeviceOutcome{false, {}, kDeviceInitFailed}; }});
    return outcome.Deliver(device, error);
}

SessionCaches::ConfigOutcome SessionCaches::FetchGameConfig()
{
    Device device;
    std::string error;
    if (!GetDeviceInfo(device, error, true))
        return {false, {}, error};
    const GameConfigResponse reply = RequestGamesPcConfig(device.id);
    if (reply.code != 0) {
        qbase::LogPrintHooked(8, kCachesSource, __LINE__, "Get game config fail, code=%d, msg=%s",
                              reply.code, reply.reason.c_str());
        return {false, {}, reply.reason};
    }
    const int app_mode = reply.config.app_mode;
    qbase::LogPrintHooked(14, kCachesSource, __LINE__, "Get game config success, app_mode=%d", app_mode);
    if (IsDebugMode()) {
        qbase::LogPrintHooked(14, kCachesSource, __LINE__,
                              "Current is debug mode, ignore game config app_mode(%d)", app_mode);
    } else if (app_mode == 1) {
        qbase::LogPrintHooked(14, kCachesSource, __LINE__, "Game config app_mode==1, open debug mode");
        ModifyInitParameters([](InitParameters &p) { p.debug = true; });
    }
    return {true, reply.config, {}};
}

bool SessionCaches::GetGameConfig(GameConfig &config, std::string &error, bool may_request)
{
    const ConfigOutcome outcome = m_config.Get(
        MayWait(),
        {[this, may_request] {
             if (m_configFetched)
                 return std::optional<ConfigOutcome>({true, m_gameConfig, {}});
             if (!may_request)
                 return std::optional<ConfigOutcome>({false, {}, {}});
             return std::optional<ConfigOutcome>();
         },
         [this] { return FetchGameConfig(); },
         [this](const ConfigOutcome &fetched) {
             if (!fetched.ok)
                 return;
             m_gameConfig = fetched.value;
             m_configFetched = true;
         },
         [] { return ConfigOutcome{}; }});
    return outcome.Deliver(config, error);
}

SessionCaches::MethodsOutcome SessionCaches::FetchLoginMethods()
{
    LoginMethodsResponse reply;
    RequestGamesLoginMethods(reply, GetCountryCodes().hash);
    if (reply.code != 0)
        return {false, reply, reply.reason};
    const auto mobile = reply.configs.find(kMobileLoginConfig);
    if (mobile != reply.configs.end()) {
        MobileLoginCountryCodes &codes = mobile->second.country_codes;
        std::lock_guard<std::mutex> lock(m_countryLock);
        if (!codes.hash.empty() && codes.hash != m_countryCodes.hash)
            m_countryCodes = codes;
        codes = m_countryCodes;
    }
    StoreLoginMethodsInCache(reply);
    return {true, reply, {}};
}

bool SessionCaches::GetLoginMethods(LoginMethodsResponse &reply, std::string &error)
{
    const MethodsOutcome outcome = m_loginMethods.Get(
        MayWait(),
        {[] {
             LoginMethodsResponse cached;
             if (GetCachedLoginMethods(cached))
                 return std::optional<MethodsOutcome>({true, cached, {}});
             return std::optional<MethodsOutcome>();
         },
         [this] { return FetchLoginMethods(); }, [](const MethodsOutcome &) {},
         [] {
             MethodsOutcome busy;
             busy.value.code = -1;
             busy.value.reason = kReasonNetwork;
             busy.error = kReasonNetwork;
             return busy;
         }});
    reply = outcome.value;
    if (!outcome.ok)
        error = outcome.error;
    return outcome.ok;
}

CommonJsonConfigResponse SessionCaches::GetCommonJsonConfig()
{
    return m_common.Get(
        MayWait(),
        {[this] {
             return m_commonFetched ? std::optional<CommonJsonConfigResponse>(m_commonConfig)
                                    : std::nullopt;
         },
         [] { return RequestConfigCommon(); },
         [this](const CommonJsonConfigResponse &reply) {
             m_commonConfig = reply;
             m_commonFetched = reply.code == 0;
         },
         [this] { return m_commonConfig; }});
}

void SessionCaches::Forget()
{
    m_config.WithLock([this] {
        m_gameConfig = GameConfig();
        m_configFetched = false;
    });
    m_common.WithLock([this] {
        m_commonConfig = CommonJsonConfigResponse();
        m_commonFetched = false;
    });
    ClearLoginMethodsCache();
}

MobileLoginCountryCodes SessionCaches::GetCountryCodes() const
{
    std::lock_guard<std::mutex> lock(m_countryLock);
    return m_countryCodes;
}
