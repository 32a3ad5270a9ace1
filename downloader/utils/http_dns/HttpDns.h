// Host names resolved through the platform's HTTP-DNS service, for the attempts that the CDN
// fail-over manager marks for it. The resolver keeps a server list per region (built in, updated
// once at start from the server-list endpoint), asks the servers one after another, caches each
// answer for its time to live and refreshes it in the background after three quarters of it. A
// process-wide switch turns the mechanism on and off.
#pragma once

#include "Dial.h"
#include "HttpCall.h"

#include "base/Http.h"
#include "base/task/Clock.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace fetchrelay::http_dns {

struct DNSServerList
{
    std::vector<std::string> Mainland;
    std::vector<std::string> Oversea;
};

struct DNSResponse
{
    std::string Domain;
    std::vector<std::string> Addrs;
    std::int64_t TTL = 0;
    std::int64_t Status = 0;
    std::string Desc;
};

// The server-list reply: Base64 of the JSON list.
Result<DNSServerList> parseDNSServers(const std::string &body);

// Seconds as Go prints a duration ("45s", "1m0s").
std::string goDuration(std::int64_t seconds);

class Resolver final : public HostLookup, public std::enable_shared_from_this<Resolver>
{
public:
    // With the built-in list of the settings; starts the one server-list update on a task.
    static std::shared_ptr<Resolver> NewResolver(bool isOversea, Clock &clock = Clock::real());

    Result<std::vector<std::string>> LookupHost(const ContextPtr &ctx,
                                                const std::string &domain) override;
    Error UpdateDNSServers();

    DNSServerList servers() const;

private:
    struct cacheEntry
    {
        std::vector<std::string> addrs;
        TimePoint expiresAt;
        TimePoint needRefreshAt;
    };

    Resolver(bool isOversea, Clock &clock);
    Result<DNSServerList> fetchServerWithSystemDNS();
    Result<DNSServerList> fetchServerWithHttpDNS();
    std::shared_ptr<std::mutex> getDomainLock(const std::string &domain);
    // (entry, needRefresh); none when absent or expired (an expired entry is removed).
    std::optional<std::pair<cacheEntry, bool>> getFromCache(const std::string &domain);
    Result<std::vector<std::string>>
    queryAndUpdateCache(const ContextPtr &ctx, const std::string &domain,
                        const std::vector<std::string> &dnsServers);
    Result<DNSResponse> queryDNS(const ContextPtr &ctx, const std::string &domain,
                                 const std::vector<std::string> &dnsServers);
    void updateCache(const std::string &domain, const std::vector<std::string> &addrs,
                     std::int64_t ttl);
    void refreshInBackground(const std::string &domain, const std::vector<std::string> &dnsServers);

    mutable std::shared_mutex serversMutex;
    DNSServerList m_servers;
    std::mutex cacheMutex;
    std::map<std::string, cacheEntry> cache;
    bool isOverSea;
    std::mutex locksMutex;
    std::map<std::string, std::shared_ptr<std::mutex>> dnsQueryLocks;
    Clock &m_clock;
    // When "fetchrelay_http_dns_trigger" was last sent, on m_clock's wall time (ms); 0 never.
    std::atomic<std::int64_t> m_lastReportDnsTime{0};
    std::shared_ptr<utils::CurlShare> httpClient; // the queries' connection cache
};

// Makes the resolver, switches HTTP-DNS on and installs the HTTP-DNS client of the single
// requests. Called once by the download command.
void Init(bool isOversea, Clock &clock = Clock::real());
void SetHttpDnsOpen(bool open);
bool IsHttpDnsOpen();
std::shared_ptr<Resolver> resolverInstance();

// A transfer's client: whether its connections are made by RandomDialContext.
struct HttpClient
{
    bool httpDns = false;
};
// The HTTP-DNS client while the switch is on; else the default client (logged).
HttpClient GetHttpClient();

// The dial of HTTP-DNS clients: the switch off, or any failure, dials `address` ordinarily.
Result<int> RandomDialContext(const ContextPtr &ctx, const std::string &network,
                              const std::string &address);

// The single requests' HTTP-DNS client: pins the URL's host to one of its first three
// HTTP-DNS addresses ("host:port:address" for CURLOPT_RESOLVE); empty when the look-up fails.
class HttpDnsPin final : public base::HttpDnsClient
{
public:
    std::string pin(const std::string &url) override;
};

// "fetchrelay_http_dns_trigger" is sent at most once per this period.
constexpr std::int64_t kDnsReportIntervalMs = 1200000;

} // namespace fetchrelay::http_dns
