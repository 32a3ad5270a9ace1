#include "httpdns.h"

#include "CurlSupport.h"
#include "JsonFields.h"
#include "ReplyParsing.h"
#include "ServiceSettings.h"
#include "UrlParts.h"

#include <QByteArray>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>

namespace httpdns {
namespace {

constexpr char kProject[] = "w89";
constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kQueryLockWait = 6 * kNanosPerSecond;
constexpr std::chrono::milliseconds kQueryLockRetry{10};
constexpr long kHttpGetTimeoutSeconds = 5;

std::string serverListUrl(const std::string &updateHost)
{
    return "https://" + updateHost + "/hdserver";
}

std::vector<std::string> settingList(const char *key)
{
    std::vector<std::string> list;
    for (const QString &entry : ServiceSettings::list(QString::fromLatin1(key)))
        list.push_back(entry.toStdString());
    return list;
}

bool isBase64Character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

// `now` moved by `nanos`, held within the clock's range: a TTL of any size gives a time to come.
int64_t later(int64_t now, int64_t nanos)
{
    int64_t moved = 0;
    if (__builtin_add_overflow(now, nanos, &moved))
        return nanos > 0 ? std::numeric_limits<int64_t>::max()
                         : std::numeric_limits<int64_t>::min();
    return moved;
}

} // namespace

// A missing key keeps its default; a key of another type fails the reply.
void from_json(const nlohmann::json &document, QueryReply &reply)
{
    if (!document.is_object())
        throw std::runtime_error(std::string("type must be object, but is ")
                                 + document.type_name());
    const auto read = [&document](const char *key, auto &member) {
        const auto it = document.find(key);
        if (it != document.end())
            it->get_to(member);
    };
    // The numbers as every reply reader takes them: a floating value out of range is an error.
    const auto readNumber = [&document](const char *key, int32_t &member) {
        const auto it = document.find(key);
        if (it != document.end())
            jsonfields::convert(*it, member);
    };
    read("domain", reply.domain);
    read("addrs", reply.addrs);
    readNumber("ttl", reply.ttl);
    readNumber("status", reply.status);
    read("desc", reply.desc);
}

QueryReply parseQueryReply(const std::string &body)
{
    return replyparsing::parse(body).get<QueryReply>();
}

Clock Clock::system()
{
    return {[] {
                return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count());
            },
            [](std::chrono::milliseconds pause) {
                std::this_thread::sleep_for(pause);
            }};
}

Resolver::Resolver(bool isOversea, DNSServerList builtIn, std::string serverListUrl, Clock clock)
    : m_isOversea(isOversea)
    , m_serverListUrl(std::move(serverListUrl))
    , m_clock(std::move(clock))
    , m_serverList(std::make_shared<const DNSServerList>(std::move(builtIn)))
    , m_worker(&Resolver::workerLoop, this)
{
    postTask([this] {
        try {
            UpdateDNSServers();
        } catch (...) {
        }
    });
}

Resolver::~Resolver()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stop = true;
    }
    m_queueCondition.notify_all();
    m_worker.join();
}

std::shared_ptr<Resolver> Resolver::fromSettings(bool isOversea, Clock clock)
{
    DNSServerList builtIn{settingList("service/httpdns/mainland"),
                          settingList("service/httpdns/oversea")};
    const QString updateHost
        = ServiceSettings::text(isOversea ? QStringLiteral("service/httpdns/overseaUpdateHost")
                                          : QStringLiteral("service/httpdns/mainlandUpdateHost"));
    return std::make_shared<Resolver>(isOversea, std::move(builtIn),
                                      serverListUrl(updateHost.toStdString()), std::move(clock));
}

std::shared_ptr<const DNSServerList> Resolver::serverList() const
{
    std::shared_lock<std::shared_mutex> lock(m_serverListLock);
    return m_serverList;
}

LookupResult Resolver::LookupHost(const std::string &host)
{
    const CacheLookup cached = lookupCache(host);
    const std::shared_ptr<const DNSServerList> lists = serverList();
    if (!lists) {
        SPDLOG_WARN("[httpdns] lookup {} failed: no dns servers available", host);
        return {{}, "no DNS servers available"};
    }
    const std::vector<std::string> &servers = m_isOversea ? lists->oversea : lists->mainland;

    if (cached.found) {
        if (cached.needsRefresh) {
            postTask([this, host, servers] {
                try {
                    std::mutex &queryLock = getQueryLock(host);
                    if (!queryLock.try_lock())
                        return; // a query for the host is under way
                    std::lock_guard<std::mutex> guard(queryLock, std::adopt_lock);
                    queryAndCache(host, servers);
                } catch (...) {
                }
            });
        }
        return {cached.addrs, {}};
    }

    std::mutex &queryLock = getQueryLock(host);
    const int64_t firstTry = m_clock.now();
    while (!queryLock.try_lock()) {
        if (m_clock.now() - firstTry >= kQueryLockWait) {
            SPDLOG_WARN("[httpdns] lookup {} failed: query lock timeout", host);
            return {{}, "dns lookup query lock timeout"};
        }
        m_clock.sleep(kQueryLockRetry);
    }
    std::lock_guard<std::mutex> guard(queryLock, std::adopt_lock);
    return queryAndCache(host, servers);
}

LookupResult Resolver::queryAndCache(const std::string &host,
                                     const std::vector<std::string> &servers)
{
    const CacheLookup cached = lookupCache(host);
    if (cached.found && !cached.needsRefresh)
        return {cached.addrs, {}};
    QueryResult answer = queryDNS(host, servers);
    if (!answer.error.empty())
        return {{}, answer.error};
    storeCache(host, answer.addrs, answer.ttl);
    return {std::move(answer.addrs), {}};
}

Resolver::CacheLookup Resolver::lookupCache(const std::string &host)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_cache.find(host);
    if (it == m_cache.end())
        return {};
    const int64_t now = m_clock.now();
    if (now < it->second.expireAt)
        return {true, now >= it->second.refreshAt, it->second.addrs};
    m_cache.erase(it);
    return {};
}

void Resolver::storeCache(const std::string &host, const std::vector<std::string> &addrs, int ttl)
{
    const int64_t now = m_clock.now();
    // Computed in floating point: ttl * 1000 does not fit an int for a TTL above 2147483 s.
    const auto refreshMillis = static_cast<int64_t>(static_cast<double>(ttl) * 1000 * 0.75);
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_cache[host] = {addrs, later(now, ttl * kNanosPerSecond), later(now, refreshMillis * 1000000)};
}

std::mutex &Resolver::getQueryLock(const std::string &host)
{
    std::lock_guard<std::mutex> lock(m_queryLocksMutex);
    auto &queryLock = m_queryLocks[host];
    if (!queryLock)
        queryLock = std::make_unique<std::mutex>();
    return *queryLock;
}

QueryResult Resolver::queryDNS(const std::string &host, const std::vector<std::string> &servers)
{
    const std::vector<std::string> headers{
        std::string("AUTH-PROJECT: ") + kProject,
        "AUTH-TOKEN: "
            + ServiceSettings::text(QStringLiteral("service/httpdns/token")).toStdString()};
    std::string lastError = "all DNS servers failed";
    for (const std::string &server : servers) {
        const HttpGetResult fetched = httpGet("https://" + server + "/v2/?domain=" + host, headers);
        if (!fetched.error.empty()) {
            SPDLOG_WARN("[httpdns] query {} via {} failed: {}", host, server, fetched.error);
            lastError = fetched.error;
            continue;
        }
        QueryReply reply;
        try {
            reply = parseQueryReply(fetched.body);
        } catch (const std::exception &e) {
            lastError = std::string("json parse error: ") + e.what();
            continue;
        }
        if (reply.domain != host || reply.addrs.empty()) {
            lastError = "invalid response: domain=" + reply.domain
                        + " addrs=" + std::to_string(reply.addrs.size());
            continue;
        }
        SPDLOG_INFO("[httpdns] resolved {} -> {} addr(s) ttl={}", host, reply.addrs.size(),
                    reply.ttl);
        return {{}, reply.ttl, std::move(reply.addrs)};
    }
    return {lastError, 0, {}};
}

HttpGetResult Resolver::httpGet(const std::string &url, const std::vector<std::string> &headers,
                                const std::string &pin)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     &curl_easy_cleanup);
    if (!handle)
        return {{}, "curl_easy_init failed"};
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const CurlList headerList(headers);
    const CurlList resolve(pin.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{pin});
    const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();

    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    BodySink sink(handle.get(), body);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &appendToBody);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, kHttpGetTimeoutSeconds);
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    if (!headerList.empty())
        curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headerList.get());
    if (!resolve.empty())
        curl_easy_setopt(handle.get(), CURLOPT_RESOLVE, resolve.get());
    roots->secure(handle.get());

    const CURLcode code = curl_easy_perform(handle.get());
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK)
        return {{}, errorBuffer[0] ? errorBuffer : curl_easy_strerror(code)};
    if (status != 200)
        return {{}, "HTTP " + std::to_string(status)};
    return {std::move(body), {}};
}

bool Resolver::UpdateDNSServers()
{
    ServerListResult result = fetchServerWithSystemDNS();
    if (!result.valid) {
        SPDLOG_WARN("[httpdns] system DNS failed, trying via httpdns");
        result = fetchServerWithHttpDNS();
        if (!result.valid) {
            SPDLOG_WARN("[httpdns] dns server update failed");
            return false;
        }
    }
    SPDLOG_INFO("[httpdns] dns servers updated mainland={} oversea={}", result.mainland.size(),
                result.oversea.size());
    auto lists = std::make_shared<const DNSServerList>(
        DNSServerList{std::move(result.mainland), std::move(result.oversea)});
    std::unique_lock<std::shared_mutex> lock(m_serverListLock);
    m_serverList = std::move(lists);
    return true;
}

ServerListResult Resolver::fetchServerWithSystemDNS()
{
    const HttpGetResult fetched = httpGet(m_serverListUrl, {});
    if (!fetched.error.empty()) {
        SPDLOG_WARN("[httpdns] fetch server via system DNS failed: {}", fetched.error);
        return {};
    }
    return parseServerList(fetched.body);
}

ServerListResult Resolver::fetchServerWithHttpDNS()
{
    // The host is looked up without its port, and its address is pinned on the URL's port.
    const std::optional<UrlParts> parts = splitUrl(m_serverListUrl);
    if (!parts)
        return {};
    const LookupResult looked = LookupHost(parts->host);
    if (!looked.error.empty() || looked.addrs.empty())
        return {};
    const HttpGetResult fetched
        = httpGet(m_serverListUrl, {}, pinEntry(parts->host, parts->port, looked.addrs.front()));
    if (!fetched.error.empty())
        return {};
    return parseServerList(fetched.body);
}

ServerListResult Resolver::parseServerList(const std::string &body)
{
    const auto end = std::find_if_not(body.begin(), body.end(), isBase64Character);
    const QByteArray text
        = QByteArray::fromBase64(QByteArray(body.data(), static_cast<int>(end - body.begin())));
    if (text.isEmpty())
        return {};
    try {
        const nlohmann::json document = replyparsing::parse(text.toStdString());
        ServerListResult result;
        document.at("mainland").get_to(result.mainland);
        document.at("oversea").get_to(result.oversea);
        result.valid = !result.mainland.empty() || !result.oversea.empty();
        return result;
    } catch (const nlohmann::json::exception &) {
        return {};
    }
}

void Resolver::postTask(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_stop)
            return;
        m_queue.push_back(std::move(task));
    }
    m_queueCondition.notify_one();
}

void Resolver::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        m_queueCondition.wait(lock, [this] { return !m_queue.empty() || m_stop; });
        if (m_queue.empty())
            return; // stopping, and everything queued has run
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

namespace {

// The manager's state, made on first use. At exit its resolver's worker still runs the queued
// tasks; what they use is made before this state in its constructor, so that it is destroyed after
// this state (statics are destroyed in the reverse order of their construction).
struct ManagerState
{
    ManagerState()
    {
        spdlog::default_logger_raw();
        ServiceSettings::dataFile();
    }

    std::atomic<bool> open{false};
    std::mutex initMutex;
    std::shared_ptr<Resolver> resolver; // read and replaced with the atomic shared_ptr functions
};

ManagerState &state()
{
    static ManagerState instance;
    return instance;
}

} // namespace

void Manager::Init(bool isOversea)
{
    ManagerState &manager = state();
    std::lock_guard<std::mutex> lock(manager.initMutex);
    std::shared_ptr<Resolver> previous
        = std::atomic_exchange(&manager.resolver, Resolver::fromSettings(isOversea));
    previous.reset(); // destroyed now, unless a lookup still holds it
    manager.open = true;
    SPDLOG_INFO("[httpdns] init is_oversea={}", isOversea);
}

void Manager::SetOpen(bool open)
{
    state().open.exchange(open);
    SPDLOG_INFO("[httpdns] set_open={}", open);
}

bool Manager::IsOpen()
{
    return state().open.load();
}

std::string Manager::ResolveHostPort(const std::string &host, const std::string &port)
{
    const std::string unchanged = host + ':' + port;
    if (!IsOpen())
        return unchanged;
    const std::shared_ptr<Resolver> resolver = std::atomic_load(&state().resolver);
    if (!resolver)
        return unchanged;
    const LookupResult looked = resolver->LookupHost(host);
    if (!looked.error.empty() || looked.addrs.empty())
        return unchanged;

    thread_local std::mt19937 engine{std::random_device{}()};
    const std::size_t usable = std::min<std::size_t>(looked.addrs.size(), 3);
    std::uniform_int_distribution<std::size_t> pick(0, usable - 1);
    return looked.addrs[pick(engine)] + ':' + port;
}

} // namespace httpdns
