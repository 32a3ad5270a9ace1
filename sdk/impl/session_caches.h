// The core's caches of service answers: the device record, the game configuration, the login
// methods and the common configuration. Each getter asks the service when its cache holds no
// answer, one fetch at a time. No lock is held while a request runs: a worker thread that finds
// a fetch under way waits for its outcome, while the game's UI thread never waits for another
// thread's fetch and is answered at once (from the cache, or with the getter's own failure), so a
// request held by a web verification on a worker cannot block the thread that shows it.
#pragma once

#include "single_flight.h"
#include "tolv_model.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class SessionCaches
{
public:
    // `on_ui_thread` tells whether the calling thread is the game's UI thread.
    explicit SessionCaches(std::function<bool()> on_ui_thread);

    // The stored device; without one, registers this machine when allowed ("device id init
    // failed" when not, or while another thread registers and the caller is the UI thread).
    bool GetDeviceInfo(Device &device, std::string &error, bool may_register);
    // The cached game configuration, fetched once after a success; false while not fetched.
    bool GetGameConfig(GameConfig &config, std::string &error, bool may_request);
    // The login methods, cached until their expiry; a reply without a country list gets the one
    // kept for its hash. While a UI-thread caller is refused: -1 "网络错误".
    bool GetLoginMethods(LoginMethodsResponse &reply, std::string &error);
    // A copy of the common configuration, asked for until one answer had code 0 (a failed
    // answer is kept until the next call asks again).
    CommonJsonConfigResponse GetCommonJsonConfig();
    // The country-code list of the mobile login and its hash.
    MobileLoginCountryCodes GetCountryCodes() const;

    // Drops the game configuration, the common configuration and the login methods, so that the
    // next init asks the service for its own game again.
    void Forget();

    // Debug mode as the initialisation set it or the game configuration switched it on.
    static bool IsDebugMode();

private:
    template <class Value>
    struct Outcome
    {
        bool ok = false;
        Value value;
        std::string error;

        // A getter's answer: the value on success, else the error.
        bool Deliver(Value &out, std::string &out_error) const
        {
            if (ok)
                out = value;
            else
                out_error = error;
            return ok;
        }
    };
    using DeviceOutcome = Outcome<Device>;
    using ConfigOutcome = Outcome<GameConfig>;
    using MethodsOutcome = Outcome<LoginMethodsResponse>;

    static DeviceOutcome RegisterDevice();
    ConfigOutcome FetchGameConfig();
    MethodsOutcome FetchLoginMethods();
    bool MayWait() const { return !m_onUiThread(); }

    std::function<bool()> m_onUiThread;

    SingleFlight<DeviceOutcome> m_device; // the stored device is the cache

    SingleFlight<ConfigOutcome> m_config; // its lock guards the two below
    GameConfig m_gameConfig;
    bool m_configFetched = false;

    SingleFlight<MethodsOutcome> m_loginMethods; // the stored record layer keeps the answer

    SingleFlight<CommonJsonConfigResponse> m_common; // its lock guards the two below
    CommonJsonConfigResponse m_commonConfig;
    bool m_commonFetched = false;

    mutable std::mutex m_countryLock;
    MobileLoginCountryCodes m_countryCodes; // guarded by m_countryLock
};
