#include "HttpDns.h"

#include "CurlSupport.h"
#include "HttpCall.h"
#include "RestartManager.h"
#include "tallyo/Tallyo.h"

#include "base/Base64.h"
#include "base/Json.h"
#include "base/Http.h"
#include "base/Settings.h"
#include "base/log/Log.h"
#include "base/task/Go.h"

#include <arpa/inet.h>

namespace fetchrelay::http_dns {
namespace {

constexpr const char *authProject = "b27";
constexpr long kQueryTimeoutMs = 5000;
constexpr auto kLockTimeout = std::chrono::seconds(6);
constexpr long kMaxIdleConnections = 10;
constexpr long kIdleSeconds = 30;
constexpr const char *kRecoverLabel = "[http dns] recover from panic:";

std::atomic<bool> httpDnsOpen{false};
std::mutex instanceMutex;
std::shared_ptr<Resolver> instance;

std::string list(const std::vector<std::string> &items)
{
    return log::goList(items);
}

bool isIpLiteral(const std::string &host)
{
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1
           || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

Result<std::vector<std::string>> textList(const nlohmann::json &object, const char *key)
{
    std::vector<std::string> items;
    const nlohmann::json *value = jsonFind(object, key);
    if (!value || value->is_null())
        return items;
    if (!value->is_array())
        return Error(fmt::format("json: cannot unmarshal {} into Go struct field of type []string",
                                 value->type_name()));
    for (const nlohmann::json &item : *value) {
        if (!item.is_string())
            return Error(fmt::format(
                "json: cannot unmarshal {} into Go struct field of type string", item.type_name()));
        items.push_back(item.get<std::string>());
    }
    return items;
}

Result<DNSResponse> parseDNSResponse(const std::string &body)
{
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception &e) {
        return Error(e.what());
    }
    if (!object.is_object())
        return Error("json: cannot unmarshal " + std::string(object.type_name())
                     + " into Go value of type DNSResponse");
    DNSResponse response;
    Result<std::vector<std::string>> addrs = textList(object, "addrs");
    if (!addrs.ok())
        return addrs.error();
    response.Addrs = addrs.value();
    const nlohmann::json *domain = jsonFind(object, "domain");
    const nlohmann::json *ttl = jsonFind(object, "ttl");
    const nlohmann::json *status = jsonFind(object, "status");
    const nlohmann::json *desc = jsonFind(object, "desc");
    if ((domain && !domain->is_string() && !domain->is_null())
        || (ttl && !ttl->is_number_integer() && !ttl->is_null())
        || (status && !status->is_number_integer() && !status->is_null())
        || (desc && !desc->is_string() && !desc->is_null()))
        return Error("json: cannot unmarshal a field of DNSResponse: wrong type");
    if (domain && domain->is_string())
        response.Domain = domain->get<std::string>();
    if (ttl && ttl->is_number_integer())
        response.TTL = ttl->get<std::int64_t>();
    if (status && status->is_number_integer())
        response.Status = status->get<std::int64_t>();
    if (desc && desc->is_string())
        response.Desc = desc->get<std::string>();
    return response;
}

// "host" and "port" of a URL (the scheme's port when it names none); false when it does not parse.
bool urlHostPort(const std::string &url, std::string &host, std::string &port)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
    if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    char *h = nullptr;
    char *p = nullptr;
    if (curl_url_get(parts.get(), CURLUPART_HOST, &h, 0) != CURLUE_OK)
        return false;
    host = h;
    curl_free(h);
    if (curl_url_get(parts.get(), CURLUPART_PORT, &p, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        port = p;
        curl_free(p);
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return !port.empty();
}

struct TraceData
{
    std::string domain;
};

// Logs the start of every new connection of a query, then opens it as curl would.
curl_socket_t traceConnect(void *clientp, curlsocktype, curl_sockaddr *address)
{
    char text[INET6_ADDRSTRLEN] = {};
    int port = 0;
    if (address->family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(&address->addr);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (address->family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&address->addr);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        port = ntohs(in6->sin6_port);
    }
    FR_LOG.infof("HTTP DNS Connect Start: Network=tcp, Addr={}, Query Domain={}",
                 JoinHostPort(text, std::to_string(port)),
                 static_cast<TraceData *>(clientp)->domain);
    return ::socket(address->family, address->socktype, address->protocol);
}

} // namespace

std::string goDuration(std::int64_t seconds)
{
    if (seconds == 0)
        return "0s";
    std::string text = seconds < 0 ? "-" : "";
    std::int64_t s = seconds < 0 ? -seconds : seconds;
    if (s >= 3600)
        return text + fmt::format("{}h{}m{}s", s / 3600, s % 3600 / 60, s % 60);
    if (s >= 60)
        return text + fmt::format("{}m{}s", s / 60, s % 60);
    return text + fmt::format("{}s", s);
}

Result<DNSServerList> parseDNSServers(const std::string &body)
{
    const Base64Decoded decoded = base64Decode(body);
    if (decoded.err)
        return Error::wrap("[parse dns server] failed to decode base64: " + decoded.err.text(),
                           decoded.err);
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(decoded.bytes);
    } catch (const nlohmann::json::exception &e) {
        return Error(std::string("[parse dns server] failed to unmarshal json: ") + e.what());
    }
    Result<std::vector<std::string>> mainland = textList(object, "mainland");
    Result<std::vector<std::string>> oversea
        = mainland.ok() ? textList(object, "oversea") : mainland;
    if (!object.is_object() || !oversea.ok())
        return Error("[parse dns server] failed to unmarshal json: "
                     + (oversea.ok() ? std::string("json: cannot unmarshal into DNSServerList")
                                     : oversea.error().text()));
    if (mainland.value().empty() && oversea.value().empty())
        return Error("[parse dns server] no valid DNS servers found");
    return DNSServerList{mainland.value(), oversea.value()};
}

Resolver::Resolver(bool isOversea, Clock &clock)
    : isOverSea(isOversea)
    , m_clock(clock)
    , httpClient(std::make_shared<utils::CurlShare>())
{
    m_servers = DNSServerList{settings::httpDnsServers(false), settings::httpDnsServers(true)};
}

std::shared_ptr<Resolver> Resolver::NewResolver(bool isOversea, Clock &clock)
{
    std::shared_ptr<Resolver> resolver(new Resolver(isOversea, clock));
    goRecover("httpdns-update", kRecoverLabel, [resolver] {
        const TimePoint start = resolver->m_clock.now();
        if (Error err = resolver->UpdateDNSServers()) {
            FR_LOG.withError(err).error("http dns update servers failed");
            return;
        }
        FR_LOG.info("http dns server update success, cost:",
                    fmt::format("{}ms", std::chrono::duration_cast<std::chrono::milliseconds>(
                                            resolver->m_clock.now() - start)
                                            .count()));
    });
    return resolver;
}

DNSServerList Resolver::servers() const
{
    std::shared_lock<std::shared_mutex> lock(serversMutex);
    return m_servers;
}

Error Resolver::UpdateDNSServers()
{
    Result<DNSServerList> fetched = fetchServerWithSystemDNS();
    if (!fetched.ok()) {
        FR_LOG.withError(fetched.error())
            .error("failed to fetch DNS servers with system DNS, fallback to http DNS");
        fetched = fetchServerWithHttpDNS();
        if (!fetched.ok()) {
            FR_LOG.withError(fetched.error()).error("failed to fetch DNS servers with http DNS");
            return fetched.error();
        }
    }
    {
        std::unique_lock<std::shared_mutex> lock(serversMutex);
        m_servers = fetched.value();
    }
    FR_LOG.infof("http dns server update success, mainland: {}, oversea: {}",
                 list(fetched.value().Mainland), list(fetched.value().Oversea));
    return {};
}

Result<DNSServerList> Resolver::fetchServerWithSystemDNS()
{
    const std::string url = settings::httpDnsServerListUrl(isOverSea);
    if (url.empty())
        return Error("no server list address for the region");
    Result<utils::HttpCallReply> reply = utils::httpCall(Context::background(), {"GET", url});
    if (!reply.ok())
        return reply.error();
    return parseDNSServers(reply.value().body);
}

Result<DNSServerList> Resolver::fetchServerWithHttpDNS()
{
    const std::string url = settings::httpDnsServerListUrl(isOverSea);
    std::string host, port;
    if (url.empty() || !urlHostPort(url, host, port)) {
        const Error err("parse \"" + url + "\": invalid URL");
        FR_LOG.withError(err).error("[dns server init] new request failed:", url);
        return err;
    }
    std::shared_ptr<Resolver> self = shared_from_this();
    DialTarget target{
        Context::background(), JoinHostPort(host, port),
        [self](const ContextPtr &ctx, const std::string &network,
               const std::string &address) -> Result<int> {
            std::string h, p;
            if (!SplitHostPort(address, h, p)) {
                FR_LOG.error("[dns server init] http dns split host port failed:", address);
                return ordinaryDial(ctx, network, address);
            }
            Result<std::vector<std::string>> ips = self->LookupHost(ctx, h);
            if (!ips.ok() || ips.value().empty()) {
                FR_LOG.error(ips.ok() ? "[dns server init] http dns lookup failed, "
                                        "no ip found:"
                                      : "[dns server init] http dns lookup failed:",
                             network + " " + h);
                return ordinaryDial(ctx, network, address);
            }
            const std::string first = JoinHostPort(ips.value()[0], p);
            Result<int> fd = ordinaryDial(ctx, network, first);
            if (fd.ok())
                return fd;
            FR_LOG.error("[dns server init] http dial failed:", network + " " + first);
            return ordinaryDial(ctx, network, address);
        },
        {}};
    CurlList pin;
    Result<std::vector<std::string>> ips = LookupHost(Context::background(), host);
    if (ips.ok() && !ips.value().empty())
        pin.append(pinEntry(host, port, ips.value()[0]));
    utils::HttpCallRequest request{"GET", url, {"Host: " + host}};
    request.timeoutMs = kQueryTimeoutMs;
    request.setup = [&](CURL *handle) {
        installDialer(handle, &target);
        if (!pin.empty())
            curl_easy_setopt(handle, CURLOPT_RESOLVE, pin.get());
    };
    Result<utils::HttpCallReply> reply = utils::httpCall(Context::background(), request);
    if (target.raised)
        std::rethrow_exception(target.raised);
    if (!reply.ok())
        return reply.error();
    return parseDNSServers(reply.value().body);
}

std::shared_ptr<std::mutex> Resolver::getDomainLock(const std::string &domain)
{
    std::lock_guard<std::mutex> lock(locksMutex);
    std::shared_ptr<std::mutex> &entry = dnsQueryLocks[domain];
    if (!entry)
        entry = std::make_shared<std::mutex>();
    return entry;
}

std::optional<std::pair<Resolver::cacheEntry, bool>>
Resolver::getFromCache(const std::string &domain)
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache.find(domain);
    if (it == cache.end())
        return std::nullopt;
    const TimePoint now = m_clock.now();
    if (now >= it->second.expiresAt) {
        FR_LOG.info(fmt::format("http dns cache expired, domain: {}, expire at: {}", domain,
                                std::chrono::duration_cast<std::chrono::seconds>(
                                    it->second.expiresAt.time_since_epoch())
                                    .count()));
        cache.erase(it);
        return std::nullopt;
    }
    return std::make_pair(it->second, now >= it->second.needRefreshAt);
}

void Resolver::updateCache(const std::string &domain, const std::vector<std::string> &addrs,
                           std::int64_t ttl)
{
    const TimePoint now = m_clock.now();
    const std::int64_t refresh = std::int64_t(double(ttl) * 0.75);
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        cache[domain] = cacheEntry{addrs, now + std::chrono::seconds(ttl),
                                   now + std::chrono::seconds(refresh)};
    }
    FR_LOG.infof("update http dns cache, domain: {}, ips: {}, ttl: {}, need refresh at: {}, server "
                 "ttl: {}",
                 domain, list(addrs), goDuration(ttl), goDuration(refresh), ttl);
}

Result<std::vector<std::string>> Resolver::LookupHost(const ContextPtr &ctx,
                                                      const std::string &domain)
{
    const auto cached = getFromCache(domain);
    if (cached && !cached->second)
        return cached->first.addrs;
    const DNSServerList all = servers();
    if (all.Mainland.empty() && all.Oversea.empty())
        return Error("no DNS servers available");
    const std::vector<std::string> &dnsServers = isOverSea ? all.Oversea : all.Mainland;
    const std::shared_ptr<std::mutex> lock = getDomainLock(domain);
    if (cached) {
        refreshInBackground(domain, dnsServers);
        return cached->first.addrs;
    }
    if (utils::LockWithTimeout(ctx, *lock, kLockTimeout, m_clock)) {
        std::unique_lock<std::mutex> held(*lock, std::adopt_lock);
        Result<std::vector<std::string>> addrs = queryAndUpdateCache(ctx, domain, dnsServers);
        held.unlock();
        if (!addrs.ok()) {
            FR_LOG.withError(addrs.error())
                .error("http dns query and update failed (no cache scene), domain:", domain);
            return addrs.error();
        }
        return addrs;
    }
    if (ctx->done())
        return ctx->err();
    return Error("[http dns] dns lookup query lock timeout");
}

void Resolver::refreshInBackground(const std::string &domain,
                                   const std::vector<std::string> &dnsServers)
{
    std::shared_ptr<Resolver> self = shared_from_this();
    goRecover("httpdns-refresh", kRecoverLabel, [self, domain, dnsServers] {
        std::unique_lock<std::mutex> held(*self->getDomainLock(domain), std::try_to_lock);
        if (!held.owns_lock()) {
            FR_LOG.info("[http dns] async refresh cache skip, already refreshing, domain:", domain);
            return;
        }
        Result<std::vector<std::string>> addrs
            = self->queryAndUpdateCache(Context::background(), domain, dnsServers);
        if (!addrs.ok())
            FR_LOG.withError(addrs.error())
                .error("http dns async refresh cache failed, domain:", domain);
        else
            FR_LOG.info("http dns async refresh cache success, domain:", domain);
    });
}

Result<std::vector<std::string>>
Resolver::queryAndUpdateCache(const ContextPtr &ctx, const std::string &domain,
                              const std::vector<std::string> &dnsServers)
{
    if (const auto cached = getFromCache(domain); cached && !cached->second) {
        FR_LOG.info("dns already refresh by other thread, skip, domain:", domain);
        return cached->first.addrs;
    }
    Result<DNSResponse> answer = queryDNS(ctx, domain, dnsServers);
    if (!answer.ok())
        return answer.error();
    updateCache(domain, answer.value().Addrs, answer.value().TTL);
    return answer.value().Addrs;
}

Result<DNSResponse> Resolver::queryDNS(const ContextPtr &ctx, const std::string &domain,
                                       const std::vector<std::string> &dnsServers)
{
    FR_LOG.infof("start query DNS server, domain: {}, dnsServers: {}", domain, list(dnsServers));
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   m_clock.wallNow().time_since_epoch())
                                   .count();
    const std::int64_t last = m_lastReportDnsTime.load();
    if (last == 0 || nowMs - last > kDnsReportIntervalMs) {
        tallyo::LogEvent(
            "fetchrelay_http_dns_trigger",
            {{"output", fmt::format("domain: {}, dnsServers: {}", domain, list(dnsServers))}},
            false);
        m_lastReportDnsTime.store(nowMs);
    }

    Error lastErr;
    const TimePoint start = m_clock.now();
    TraceData trace{domain};
    for (const std::string &server : dnsServers) {
        const std::string url
            = fmt::format("https://{}/v2/?domain={}", server, base::QueryEscape(domain));
        std::string host, port;
        if (!urlHostPort(url, host, port)) {
            FR_LOG.errorf("failed to create request for DNS server {}", url);
            continue;
        }
        CurlList pin;
        if (!isIpLiteral(host)) {
            FR_LOG.infof("HTTP DNS Start: {{Host:{}}}, domain: {}", host, domain);
            const SystemAddresses found = systemLookup(host);
            FR_LOG.infof("HTTP DNS Done: {{Addrs:{} Err:{} Coalesced:false}}, domain: {}",
                         list(found.addrs), found.err, domain);
            if (!found.addrs.empty())
                pin.append(pinEntry(host, port, found.addrs[0]));
        }
        utils::HttpCallRequest request{"GET",
                                       url,
                                       {std::string("AUTH-PROJECT: ") + authProject,
                                        "AUTH-TOKEN: " + settings::httpDnsToken()}};
        request.timeoutMs = kQueryTimeoutMs;
        request.setup = [&](CURL *handle) {
            curl_easy_setopt(handle, CURLOPT_SHARE, httpClient->handle());
            curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, kMaxIdleConnections);
            curl_easy_setopt(handle, CURLOPT_MAXAGE_CONN, kIdleSeconds);
            curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, traceConnect);
            curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &trace);
            if (!pin.empty())
                curl_easy_setopt(handle, CURLOPT_RESOLVE, pin.get());
        };
        Result<utils::HttpCallReply> reply = utils::httpCall(ctx, request);
        if (!reply.ok()) {
            FR_LOG.withError(reply.error()).errorf("failed to query DNS server {}", server);
            lastErr = reply.error();
            if (ctx->done())
                break;
            continue;
        }
        if (reply.value().status != 200) {
            lastErr = Error(
                fmt::format("DNS server {} returned status {}", server, reply.value().status));
            FR_LOG.error(lastErr.text());
            continue;
        }
        Result<DNSResponse> answer = parseDNSResponse(reply.value().body);
        if (!answer.ok()) {
            FR_LOG.withError(answer.error())
                .errorf("failed to unmarshal response from DNS server {}, data: {}", server,
                        reply.value().body);
            lastErr = answer.error();
            continue;
        }
        const DNSResponse &r = answer.value();
        if (r.Domain != domain || r.Addrs.empty()) {
            FR_LOG.errorf("failed to query DNS server, invalid response, status: {}, desc: {}, "
                          "server: {}, query domain: {}, result ips: {}, body: {}",
                          r.Status, r.Desc, server, domain, list(r.Addrs), reply.value().body);
            continue;
        }
        FR_LOG.infof(
            "query DNS server success, cost: {}ms, server: {}, domain: {}, ips: {}, ttl: {}",
            std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.now() - start).count(),
            server, domain, list(r.Addrs), r.TTL);
        return r;
    }
    if (ctx->done())
        return ctx->err();
    tallyo::LogEvent("fetchrelay_http_dns_failed",
                     {{"output", fmt::format("domain: {}, dnsServers: {}, err: {}", domain,
                                             list(dnsServers), lastErr ? lastErr.text() : "")}},
                     false);
    return Error("all DNS servers failed");
}

void Init(bool isOversea, Clock &clock)
{
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        instance = Resolver::NewResolver(isOversea, clock);
    }
    httpDnsOpen.store(true);
    base::SetHttpDnsClient(std::make_shared<HttpDnsPin>());
    FR_LOG.info("http dns init success");
}

void SetHttpDnsOpen(bool open)
{
    httpDnsOpen.store(open);
    FR_LOG.info("set http dns open:", open);
}

bool IsHttpDnsOpen()
{
    return httpDnsOpen.load();
}

std::shared_ptr<Resolver> resolverInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

HttpClient GetHttpClient()
{
    if (IsHttpDnsOpen())
        return HttpClient{true};
    FR_LOG.info("http dns not init, use default http client");
    return HttpClient{false};
}

Result<int> RandomDialContext(const ContextPtr &ctx, const std::string &network,
                              const std::string &address)
{
    const std::shared_ptr<Resolver> resolver = resolverInstance();
    if (!IsHttpDnsOpen() || !resolver) {
        FR_LOG.info("http dns not init, use default dial context");
        return ordinaryDial(ctx, network, address);
    }
    return randomDial(ctx, network, address, *resolver, ordinaryDial);
}

std::string HttpDnsPin::pin(const std::string &url)
{
    const std::shared_ptr<Resolver> resolver = resolverInstance();
    std::string host, port;
    if (!IsHttpDnsOpen() || !resolver || !urlHostPort(url, host, port))
        return {};
    Result<std::vector<std::string>> ips = resolver->LookupHost(Context::background(), host);
    if (!ips.ok() || ips.value().empty())
        return {};
    return pinEntry(host, port, pickDialAddress(ips.value()));
}

} // namespace fetchrelay::http_dns
