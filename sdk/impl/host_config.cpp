#include "host_config.h"

#include "tolv_config.h"

#include <QString>
#include <QStringList>

namespace {

constexpr const char kClientVersion[] = "c4.17.2";
constexpr const char kUpdaterVersion[] = "c1.0.0";
constexpr int kCustomEnvironment = 12;

enum Credential { kProduction, kTest, kSandbox };

struct EnvironmentRow
{
    int environment;
    const char *host;      // configuration key of the service host
    const char *path;
    Credential credential;
    bool productionBindMobile;
};

// Environment 12 is made by the custom service URL.
constexpr EnvironmentRow kEnvironments[] = {
    {1, "tolv/host/production", "/tolv/", kProduction, true},
    {2, "tolv/host/test", "/tolv_test/", kTest, false},
    {3, "tolv/host/sandbox4", "/tolv_sandbox/", kSandbox, false},
    {4, "tolv/host/sandbox1", "/tolv_sandbox/", kSandbox, false},
    {5, "tolv/host/sandbox2", "/tolv_sandbox/", kSandbox, false},
    {6, "tolv/host/sandbox3", "/tolv_sandbox/", kSandbox, false},
    {7, "tolv/host/sandbox5", "/tolv_sandbox/", kSandbox, false},
    {8, "tolv/host/sandbox6", "/tolv_sandbox/", kSandbox, false},
    {9, "tolv/host/sandbox7", "/tolv_sandbox/", kSandbox, false},
    {10, "tolv/host/sandbox8", "/tolv_sandbox/", kSandbox, false},
    {11, "tolv/host/production", "/tolv/", kProduction, true},
    {13, "tolv/host/test", "/tolv_test/", kTest, false},
    {14, "tolv/host/sandbox1", "/tolv_test/", kTest, false},
};

const char *CredentialKey(Credential credential)
{
    switch (credential) {
    case kProduction:
        return "tolv/billing/production";
    case kTest:
        return "tolv/billing/test";
    case kSandbox:
        break;
    }
    return "tolv/billing/sandbox";
}

// The configured host followed by `tail`; empty when the host is not configured.
std::string HostWith(const char *key, const char *tail)
{
    const std::string host = TolvConfig::Value(key);
    return host.empty() ? std::string() : host + tail;
}

// A service whose setting is its whole base URL: the setting's own path, "/" when it has none,
// always ending in "/"; empty when not configured.
std::string ServiceBase(const char *key)
{
    const std::string url = TolvConfig::Value(key);
    return url.empty() || url.back() == '/' ? url : url + '/';
}

} // namespace

HostConfig &HostConfig::GetInstance()
{
    static HostConfig instance;
    return instance;
}

HostConfig::HostConfig()
{
    for (const EnvironmentRow &row : kEnvironments) {
        m_baseUrls[row.environment] = HostWith(row.host, row.path);
        m_clientVersions[row.environment] = kClientVersion;
        m_updaterVersions[row.environment] = kUpdaterVersion;
        m_billingAuths[row.environment] = TolvConfig::Value(CredentialKey(row.credential));
        m_bindMobileHosts[row.environment] = ServiceBase(
            row.productionBindMobile ? "tolv/host/bindMobileProduction" : "tolv/host/bindMobileTest");
    }
    m_realnameGuideHosts[1] = ServiceBase("tolv/host/commonServerProduction");
    m_realnameGuideHosts[2] = ServiceBase("tolv/host/commonServerTest");
    m_httpDnsServer = TolvConfig::Value("tolv/httpdns/server");
    m_translationBaseUrl = ServiceBase("tolv/host/translation");
    m_mobileWebPage = TolvConfig::Value("tolv/page/mobileWeb");
    m_mobileRegisterPage = TolvConfig::Value("tolv/page/mobileRegister");
    for (const QString &host :
         QString::fromStdString(TolvConfig::Value("tolv/verify/extraHosts")).split(QLatin1Char(','))) {
        if (const QString trimmed = host.trimmed(); !trimmed.isEmpty())
            m_extraVerifyHosts.push_back(trimmed.toStdString());
    }
}

std::string HostConfig::Entry(const std::map<int, std::string> &table, int key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

std::string HostConfig::GetBaseUrl() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_baseUrls, m_environment);
}

std::string HostConfig::GetClientVersion() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_clientVersions, m_environment);
}

std::string HostConfig::GetUpdaterVersion() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_updaterVersions, m_environment);
}

std::string HostConfig::GetBillingAuth() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_billingAuths, m_environment);
}

std::string HostConfig::GetBindMobileHost() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_customBindMobileUrl.empty() ? Entry(m_bindMobileHosts, m_environment)
                                         : m_customBindMobileUrl;
}

std::string HostConfig::GetRealnameGuideHost() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_customRealnameGuideUrl.empty()
               ? Entry(m_realnameGuideHosts, m_realnameGuideEnvironment)
               : m_customRealnameGuideUrl;
}

std::string HostConfig::GetHttpDnsServer() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_customHttpDnsUrl.empty() ? m_httpDnsServer : m_customHttpDnsUrl;
}

std::string HostConfig::GetTranslationBaseUrl() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_translationBaseUrl;
}

std::string HostConfig::GetMobileWebPage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mobileWebPage;
}

std::string HostConfig::GetMobileRegisterPage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mobileRegisterPage;
}

std::vector<std::string> HostConfig::GetExtraVerifyHosts() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_extraVerifyHosts;
}

bool HostConfig::SetEnvironment(int environment)
{
    if (environment < 1 || environment > 14)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_environment = environment;
    return true;
}

void HostConfig::SetRealnameGuideEnvironment(int environment)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_realnameGuideEnvironment = environment;
}

void HostConfig::SetCustomServiceUrl(const std::string &url)
{
    if (url.empty())
        return;
    std::string base = url;
    if (base.back() != '/')
        base += '/';
    base += "tolv/";
    std::lock_guard<std::mutex> lock(m_lock);
    m_customServiceUrl = base;
    m_baseUrls[kCustomEnvironment] = base;
    for (auto *table : {&m_clientVersions, &m_updaterVersions, &m_billingAuths, &m_bindMobileHosts})
        (*table)[kCustomEnvironment] = Entry(*table, 1);
}

void HostConfig::SetCustomBindMobileServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_customBindMobileUrl = url;
}

void HostConfig::SetCustomHttpDnsServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_customHttpDnsUrl = url;
}

void HostConfig::SetCustomRealnameGuideServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_customRealnameGuideUrl = url;
}
