// The post-update program's service environment: the web API base of the live environment, the
// session cookie, region, locale and device id of its requests. The hosts are the client's
// (EnvironmentTable of the platform's data file); the environment id stays 0 for the run.
// Getters never fail and may be called from any thread.
#pragma once

#include "EnvironmentTable.h"

#include <atomic>
#include <string>

namespace postupdate {

class AppEnvironment
{
public:
    static AppEnvironment &instance();
    // The next instance() reads the data file anew (a test process whose settings folder
    // changes between cases). Instances given out before stay valid.
    static void reload();

    virtual ~AppEnvironment() = default;
    virtual void setEnvironment(int id) = 0;
    virtual std::string apiBaseUrl() = 0;
    // "sid=" and the stored sign-in token; "sid=" alone without one.
    virtual std::string sessionCookie() = 0;
    virtual std::string region() = 0;
    virtual std::string locale() = 0;
    // The machine GUID; empty when none is stored.
    virtual std::string deviceId() = 0;
    virtual std::string feedbackMainUrl() = 0;
    virtual std::string feedbackListUrl() = 0;
    virtual std::string feedbackHost() = 0;
    virtual std::string analyticsApiUrl() = 0;
    virtual std::string analyticsAppKey() = 0;
    virtual std::string analyticsProject() = 0;
    virtual std::string websocketUrl() = 0;
    virtual std::string passportUrl() = 0;
    virtual std::string accountSecurityUrl() = 0;
    virtual std::string filePickerUrl() = 0;
    virtual std::string environmentName() = 0;
    virtual std::string kidsProtectionUrl() = 0;
    // "1" when the environment's client web host differs from the web-host text (empty here).
    virtual std::string clientWebHost() = 0;
};

class AppEnvironmentImpl : public AppEnvironment
{
public:
    explicit AppEnvironmentImpl(EnvironmentTable table);

    void setEnvironment(int id) override;
    std::string apiBaseUrl() override;
    std::string sessionCookie() override;
    std::string region() override;
    std::string locale() override;
    std::string deviceId() override;
    std::string feedbackMainUrl() override;
    std::string feedbackListUrl() override;
    std::string feedbackHost() override;
    std::string analyticsApiUrl() override;
    std::string analyticsAppKey() override;
    std::string analyticsProject() override;
    std::string websocketUrl() override;
    std::string passportUrl() override;
    std::string accountSecurityUrl() override;
    std::string filePickerUrl() override;
    std::string environmentName() override;
    std::string kidsProtectionUrl() override;
    std::string clientWebHost() override;

private:
    std::string entry(const EnvironmentHosts &role) const;

    const EnvironmentTable m_table;
    std::atomic<int> m_environment{0};
    const std::string m_webHost;
};

} // namespace postupdate
