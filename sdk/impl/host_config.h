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

    mutable std::mutex m_lock;
    std::map<int, std::string> m_baseUrls;
    std::map<int, std::string> m_clientVersions;
    std::map<int, std::string> m_updaterVersions;
    std::map<int, std::string> m_billingAuths;
    std::map<int, std::string> m_bindMobileHosts;
    std::map<int, std::string> m_realnameGuideHosts;
    int m_environment = 1;
    std::string m_customServiceUrl;
    std::string m_customBindMobileUrl;
    std::string m_customHttpDnsUrl;
    std::string m_customRealnameGuideUrl;
    std::string m_httpDnsServer;
    std::string m_translationBaseUrl;
    std::string m_mobileWebPage;
    std::string m_mobileRegisterPage;
    std::vector<std::string> m_extraVerifyHosts;
    int m_realnameGuideEnvironment = 1;
};
