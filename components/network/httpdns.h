// The client's HTTP-DNS: host names resolved through HTTPS servers that answer with addresses in a
// small JSON reply, without the system resolver. The HTTP transport asks it for an address when an
// exchange failed in a way that points at name resolution or the network path.
//
// The settings (see ServiceSettings.h): "service/httpdns/mainland" and ".../oversea" (built-in
// server lists, authorities that may carry ":port"), "service/httpdns/mainlandUpdateHost" and
// ".../overseaUpdateHost" (hosts of the "/hdserver" lists), "service/httpdns/token" (AUTH-TOKEN).
// Log lines begin with "[httpdns]".
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httpdns {

// The HTTP-DNS servers of both regions, in the order in which they are tried. Shared read-only,
// replaced whole.
struct DNSServerList
{
    std::vector<std::string> mainland;
    std::vector<std::string> oversea;
};

struct CacheEntry
{
    std::vector<std::string> addrs; // never empty
    int64_t expireAt = 0;           // monotonic nanoseconds
    int64_t refreshAt = 0;
};

// `error` is empty on success; on error `addrs` is empty.
struct LookupResult
{
    std::vector<std::string> addrs;
    std::string error;
};

struct QueryResult
{
    std::string error;
    int32_t ttl = 0;
    std::vector<std::string> addrs;
};

// One server's answer for a host.
struct QueryReply
{
    std::string domain;
    std::vector<std::string> addrs;
    int32_t ttl = 0;
    int32_t status = 0;
    std::string desc;
};

// A server's reply text for a host; raises the JSON library's errors for a text that is not a
// reply (not JSON, nested too deep, a member of another type).
QueryReply parseQueryReply(const std::string &body);

struct HttpGetResult
{
    std::string body;
    std::string error;
};

struct ServerListResult
{
    std::vector<std::string> mainland;
    std::vector<std::string> oversea;
    bool valid = false;
};

// The resolver's time: a monotonic clock in nanoseconds and a pause. Tests pass a fake one.
struct Clock
{
    std::function<int64_t()> now;
    std::function<void(std::chrono::milliseconds)> sleep;

    static Clock system();
};

// Keeps the server lists, caches answers for their TTL (refreshing them in the background from 75 %
// of it), lets one query per host name run at a time and owns one worker thread, which fetches the
// server lists once (queued by the constructor) and runs the refreshes, one task at a time.
// LookupHost may be called from any thread. The destructor runs every queued task, then ends the
// worker.
class Resolver
{
public:
    // `builtIn`: the lists used until the update has fetched new ones. `serverListUrl`: the
    // region's "https://<update host>/hdserver". Throws std::system_error when the worker thread
    // cannot be started.
    Resolver(bool isOversea, DNSServerList builtIn, std::string serverListUrl,
             Clock clock = Clock::system());
    ~Resolver();
    Resolver(const Resolver &) = delete;
    Resolver &operator=(const Resolver &) = delete;

    // A resolver of the region with the built-in lists and update host of the settings.
    static std::shared_ptr<Resolver> fromSettings(bool isOversea, Clock clock = Clock::system());

    // The cached answer (a refresh queued when it is due), else a query under the host's query
    // lock (waiting at most 6 s for it).
    LookupResult LookupHost(const std::string &host);

    // The cache when another caller filled it meanwhile, else a query whose answer is stored.
    LookupResult queryAndCache(const std::string &host, const std::vector<std::string> &servers);

    struct CacheLookup
    {
        bool found = false;
        bool needsRefresh = true;
        std::vector<std::string> addrs;
    };
    // An expired entry is removed and reported as not found.
    CacheLookup lookupCache(const std::string &host);
    // A TTL of 0 or less stores an entry that has already expired.
    void storeCache(const std::string &host, const std::vector<std::string> &addrs, int ttl);
    // The host's query lock, created on first use; it lives as long as the resolver.
    std::mutex &getQueryLock(const std::string &host);

    // Asks each server in turn until one answers validly for the host.
    QueryResult queryDNS(const std::string &host, const std::vector<std::string> &servers);
    // One HTTPS GET (5 s in all). Only status 200 gives a body; another gives "HTTP <status>".
    // `pin`, when given, is a CURLOPT_RESOLVE entry for this exchange.
    HttpGetResult httpGet(const std::string &url, const std::vector<std::string> &headers,
                          const std::string &pin = {});

    // Fetches the lists through the system resolver, else through this resolver's own answer for
    // the update host; publishes them when valid. False when both fetches fail.
    bool UpdateDNSServers();
    ServerListResult fetchServerWithSystemDNS();
    ServerListResult fetchServerWithHttpDNS();
    // Base64 of {"mainland":[...],"oversea":[...]}; valid when either list has an entry.
    static ServerListResult parseServerList(const std::string &body);

    // Queues a task for the worker; dropped once the resolver is being destroyed.
    void postTask(std::function<void()> task);

    std::shared_ptr<const DNSServerList> serverList() const;

private:
    void workerLoop();

    const bool m_isOversea;
    const std::string m_serverListUrl;
    const Clock m_clock;

    mutable std::shared_mutex m_serverListLock;
    std::shared_ptr<const DNSServerList> m_serverList;

    std::mutex m_cacheMutex;
    std::unordered_map<std::string, CacheEntry> m_cache;

    std::mutex m_queryLocksMutex;
    std::unordered_map<std::string, std::unique_ptr<std::mutex>> m_queryLocks;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCondition;
    std::deque<std::function<void()>> m_queue;
    bool m_stop = false;
    std::thread m_worker;
};

// The process-wide switch and its one resolver.
class Manager
{
public:
    // Makes a new resolver for the region from the settings, makes it the current one and opens
    // HTTP-DNS. A resolver replaced here lives on until its last lookup has ended.
    static void Init(bool isOversea);
    static void SetOpen(bool open);
    static bool IsOpen();
    // A resolved address (one of the first three of the host's answer, drawn at random) + ":" +
    // port; host + ":" + port when HTTP-DNS is closed, not initialised or has no address.
    static std::string ResolveHostPort(const std::string &host, const std::string &port);
};

} // namespace httpdns
