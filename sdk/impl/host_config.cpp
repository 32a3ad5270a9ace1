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

HostConfig::Table HostConfig::Read()
{
    Table table;
    for (const EnvironmentRow &row : kEnvironments) {
        table.baseUrls[row.environment] = HostWith(row.host, row.path);
        table.clientVersions[row.environment] = kClientVersion;
        table.updaterVersions[row.environment] = kUpdaterVersion;
        table.billingAuths[row.environment] = TolvConfig::Value(CredentialKey(row.credential));
        table.bindMobileHosts[row.environment] = ServiceBase(
            row.productionBindMobile ? "tolv/host/bindMobileProduction" : "tolv/host/bindMobileTest");
    }
    table.realnameGuideHosts[1] = ServiceBase("tolv/host/commonServerProduction");
    table.realnameGuideHosts[2] = ServiceBase("tolv/host/commonServerTest");
    table.httpDnsServer = TolvConfig::Value("tolv/httpdns/server");
    table.translationBaseUrl = ServiceBase("tolv/host/translation");
    table.mobileWebPage = TolvConfig::Value("tolv/page/mobileWeb");
    table.mobileRegisterPage = TolvConfig::Value("tolv/page/mobileRegister");
    for (const QString &host :
         QString::fromStdString(TolvConfig::Value("tolv/verify/extraHosts")).split(QLatin1Char(','))) {
        if (const QString trimmed = host.trimmed(); !trimmed.isEmpty())
            table.extraVerifyHosts.push_back(trimmed.toStdString());
    }
    return table;
}

HostConfig::HostConfig()
    : m_table(Read())
{}

void HostConfig::Reload()
{
    Table fresh = Read();
    std::lock_guard<std::mutex> lock(m_lock);
    m_table = std::move(fresh);
}

std::string HostConfig::Entry(const std::map<int, std::string> &table, int key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

std::string HostConfig::GetBaseUrl() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_table.baseUrls, m_table.environment);
}

std::string HostConfig::GetClientVersion() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_table.clientVersions, m_table.environment);
}

std::string HostConfig::GetUpdaterVersion() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_table.updaterVersions, m_table.environment);
}

std::string HostConfig::GetBillingAuth() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return Entry(m_table.billingAuths, m_table.environment);
}

std::string HostConfig::GetBindMobileHost() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.customBindMobileUrl.empty() ? Entry(m_table.bindMobileHosts, m_table.environment)
                                         : m_table.customBindMobileUrl;
}

std::string HostConfig::GetRealnameGuideHost() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.customRealnameGuideUrl.empty()
               ? Entry(m_table.realnameGuideHosts, m_table.realnameGuideEnvironment)
               : m_table.customRealnameGuideUrl;
}

std::string HostConfig::GetHttpDnsServer() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.customHttpDnsUrl.empty() ? m_table.httpDnsServer : m_table.customHttpDnsUrl;
}

std::string HostConfig::GetTranslationBaseUrl() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.translationBaseUrl;
}

std::string HostConfig::GetMobileWebPage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.mobileWebPage;
}

std::string HostConfig::GetMobileRegisterPage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.mobileRegisterPage;
}

std::vector<std::string> HostConfig::GetExtraVerifyHosts() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table.extraVerifyHosts;
}

bool HostConfig::SetEnvironment(int environment)
{
    if (environment < 1 || environment > 14)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.environment = environment;
    return true;
}

void HostConfig::SetRealnameGuideEnvironment(int environment)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.realnameGuideEnvironment = environment;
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
    m_table.customServiceUrl = base;
    m_table.baseUrls[kCustomEnvironment] = base;
    for (auto *table : {&m_table.clientVersions, &m_table.updaterVersions, &m_table.billingAuths, &m_table.bindMobileHosts})
        (*table)[kCustomEnvironment] = Entry(*table, 1);
}

void HostConfig::SetCustomBindMobileServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.customBindMobileUrl = url;
}

void HostConfig::SetCustomHttpDnsServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.customHttpDnsUrl = url;
}

void HostConfig::SetCustomRealnameGuideServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.customRealnameGuideUrl = url;
}
