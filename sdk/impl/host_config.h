// The library's table of per-deployment settings: per environment (1 to 14) the service's base
// URL, the client and updater versions, the billing credential and the bind-mobile host; per
// real-name guide environment the common server's host; the HTTP-DNS server, the translation
// service, the two default web pages and the extra verification hosts. Hosts and
// credentials come from the configuration file; a missing setting gives an empty text. Options
// override single addresses. One lock guards the instance; getters return copies.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

class HostConfig
{
public:
    // The process's table, made on first use.
    static HostConfig &GetInstance();
    // A table from the configuration as it reads now (the process uses GetInstance).
    HostConfig();
    // Reads the configuration again, as a newly made table does: the options' environments and
    // custom addresses are forgotten. For a configuration file that changed since.
    void Reload();

    std::string GetBaseUrl() const;
    std::string GetClientVersion() const;
    std::string GetUpdaterVersion() const;
    std::string GetBillingAuth() const;
    std::string GetBindMobileHost() const;
    std::string GetRealnameGuideHost() const;
    std::string GetHttpDnsServer() const;
    // The translation service's base URL, the same for every environment: the setting with
    // its own path ("/" when it has none), ending in "/". The bind-mobile and guide hosts
    // follow the same rule.
    std::string GetTranslationBaseUrl() const;
    // The default addresses of the maker's mobile web page and the mobile registration page.
    std::string GetMobileWebPage() const;
    std::string GetMobileRegisterPage() const;
    // Hosts besides the API host whose https pages may run a web verification.
    std::vector<std::string> GetExtraVerifyHosts() const;

    // 1 to 14; false and no change otherwise.
    bool SetEnvironment(int environment);
    void SetRealnameGuideEnvironment(int environment);
    // Environment 12: the URL with one "/" and "tolv/", environment 1's other entries.
    void SetCustomServiceUrl(const std::string &url);
    void SetCustomBindMobileServiceUrl(const std::string &url);
    void SetCustomHttpDnsServiceUrl(const std::string &url);
    void SetCustomRealnameGuideServiceUrl(const std::string &url);

private:
    static std::string Entry(const std::map<int, std::string> &table, int key);

    // What the configuration and the options set; a newly made table has environment 1 and no
    // custom address.
    struct Table
    {
        std::map<int, std::string> baseUrls;
        std::map<int, std::string> clientVersions;
        std::map<int, std::string> updaterVersions;
        std::map<int, std::string> billingAuths;
        std::map<int, std::string> bindMobileHosts;
        std::map<int, std::string> realnameGuideHosts;
        int environment = 1;
        std::string customServiceUrl;
        std::string customBindMobileUrl;
        std::string customHttpDnsUrl;
        std::string customRealnameGuideUrl;
        std::string httpDnsServer;
        std::string translationBaseUrl;
        std::string mobileWebPage;
        std::string mobileRegisterPage;
        std::vector<std::string> extraVerifyHosts;
        int realnameGuideEnvironment = 1;
    };
    // The table of the configuration as it reads now.
    static Table Read();

    mutable std::mutex m_lock;
    Table m_table;
};
