#include "CdnFailOver.h"

#include "http_dns/HttpDns.h"
#include "tallyo/Tallyo.h"

#include "base/log/Log.h"

#include <curl/curl.h>

namespace fetchrelay::cdn_failover {
namespace {

constexpr auto kReportInterval = std::chrono::seconds(1200);

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// The parsed address, or the error text of the parser.
UrlHandle parse(const std::string &rawUrl, std::string &error)
{
    UrlHandle url(curl_url(), &curl_url_cleanup);
    const CURLUcode rc
        = curl_url_set(url.get(), CURLUPART_URL, rawUrl.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc != CURLUE_OK) {
        error = fmt::format("parse \"{}\": {}", rawUrl, curl_url_strerror(rc));
        return UrlHandle(nullptr, &curl_url_cleanup);
    }
    return url;
}

std::string part(CURLU *url, CURLUPart which)
{
    char *text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK)
        return {};
    std::string value = text;
    curl_free(text);
    return value;
}

} // namespace

std::string ExtractHost(const std::string &rawUrl)
{
    std::string error;
    UrlHandle url = parse(rawUrl, error);
    if (!url) {
        FR_LOG.withError(Error(error))
            .error("[cdn-failover] ExtractHost parse failed, rawUrl:", rawUrl);
        return {};
    }
    const std::string port = part(url.get(), CURLUPART_PORT);
    return part(url.get(), CURLUPART_HOST) + (port.empty() ? "" : ":" + port);
}

std::string replaceUrlHost(const std::string &rawUrl, const std::string &newHost)
{
    std::string error;
    UrlHandle url = parse(rawUrl, error);
    if (!url) {
        FR_LOG.withError(Error(error))
            .error("[cdn-failover] replaceUrlHost parse failed, rawUrl:", rawUrl);
        return rawUrl;
    }
    std::string host, port;
    if (!http_dns::SplitHostPort(newHost, host, port)) {
        host = newHost;
        port.clear();
    }
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    curl_url_set(url.get(), CURLUPART_HOST, host.c_str(), 0);
    curl_url_set(url.get(), CURLUPART_PORT, port.empty() ? nullptr : port.c_str(), 0);
    const std::string replaced = part(url.get(), CURLUPART_URL);
    return replaced.empty() ? rawUrl : replaced;
}

CdnFailOverManager::CdnFailOverManager(Clock &clock, EventSink logEvent)
    : m_clock(clock)
    , m_logEvent(logEvent ? std::move(logEvent)
                          : [](const std::string &name,
                               const nlohmann::json &data) { tallyo::LogEvent(name, data, false); })
    , domainRing(std::make_shared<const Ring>())
{}

void CdnFailOverManager::Init()
{
    std::atomic_store(&domainRing, std::make_shared<const Ring>());
    httpDnsThreshold = 2;
    cdnFailOverOpen = true;
    m_suggestedStart = -1;
    failMoveThreshold = 20;
    {
        std::unique_lock<std::shared_mutex> lock(healthMutex);
        healthMap.clear();
    }
    probeSuccessCount = 0;
    probeInterval = 100;
    {
        std::lock_guard<std::mutex> lock(reportMutex);
        lastReportTime.clear();
    }
    FR_LOG.info("[cdn-failover] initialized, cdnFailOverOpen=true, suggestedStart=-1");
}

void CdnFailOverManager::SetCdnFailOverOpen(bool open)
{
    cdnFailOverOpen = open;
    FR_LOG.infof("[cdn-failover] SetCdnFailOverOpen: open= {}\n", open);
}

void CdnFailOverManager::SetDomainRing(const std::string &primary,
                                       const std::vector<std::string> &ring)
{
    std::lock_guard<std::mutex> lock(domainRingMu);
    std::atomic_store(&domainRing, std::make_shared<const Ring>(Ring{primary, ring}));
    m_suggestedStart = -1;
    probeSuccessCount = 0;
    {
        std::unique_lock<std::shared_mutex> health(healthMutex);
        healthMap.clear();
    }
    FR_LOG.infof("[cdn-failover] SetDomainRing: primary= {}, backups= {}\n", primary,
                 log::goList(ring));
}

std::shared_ptr<const CdnFailOverManager::Ring> CdnFailOverManager::getDomainRingSnapshot() const
{
    return std::atomic_load(&domainRing);
}

CdnFailOverManager::domainHealth &CdnFailOverManager::getOrCreateHealth(const std::string &domain)
{
    {
        std::shared_lock<std::shared_mutex> lock(healthMutex);
        auto it = healthMap.find(domain);
        if (it != healthMap.end())
            return *it->second;
    }
    std::unique_lock<std::shared_mutex> lock(healthMutex);
    std::unique_ptr<domainHealth> &entry = healthMap[domain];
    if (!entry)
        entry = std::make_unique<domainHealth>();
    return *entry;
}

int CdnFailOverManager::AttemptsPerTurn(bool isCdn) const
{
    const std::size_t n = getDomainRingSnapshot()->domains.size();
    const int domains = isCdn && cdnFailOverOpen && n > 0 ? int(n) + 1 : 1;
    return (httpDnsThreshold + 1) * domains;
}

FailOverAdvice CdnFailOverManager::GetAdvice(const std::string &rawUrl, bool isCdn, int retryCount)
{
    const bool httpDns = http_dns::IsHttpDnsOpen();
    const std::shared_ptr<const Ring> ring = getDomainRingSnapshot();
    const std::int64_t n = std::int64_t(ring->domains.size());
    const std::string rawHost = ExtractHost(rawUrl);

    if (!isCdn || !cdnFailOverOpen || n == 0) {
        const int cycle = httpDnsThreshold + 1;
        const bool useHttpDns = httpDns && retryCount > 0 && retryCount % cycle >= httpDnsThreshold;
        if (useHttpDns)
            FR_LOG.infof("[cdn-failover] GetAdvice: useHttpDns= true, retryCount= {}\n",
                         retryCount);
        return FailOverAdvice{rawUrl, rawHost, -1, useHttpDns};
    }

    const std::int64_t totalCandidates = n + 1;
    std::int64_t startPos = m_suggestedStart + 1;
    if (startPos < 0 || startPos > n)
        startPos = 0;
    const int slotsPerDomain = httpDnsThreshold + 1;
    const std::int64_t domainOffset = retryCount / slotsPerDomain;
    const int slotInDomain = retryCount % slotsPerDomain;
    const std::int64_t candidatePos = (startPos + domainOffset) % totalCandidates;
    std::int64_t logicalIdx = candidatePos - 1;
    if (logicalIdx < -1 || logicalIdx > n - 1)
        logicalIdx = -1;

    FailOverAdvice advice{rawUrl, rawHost, int(logicalIdx), false};
    if (logicalIdx >= 0) {
        advice.Domain = ring->domains[std::size_t(logicalIdx)];
        advice.Url = replaceUrlHost(rawUrl, advice.Domain);
    }
    advice.UseHttpDns = httpDns && slotInDomain >= httpDnsThreshold;
    if (logicalIdx >= 0) {
        FR_LOG.infof("[cdn-failover] GetAdvice: failover from {} to {}, domainIndex= {}, "
                     "useHttpDns= {}, retryCount= {}\n",
                     rawHost, advice.Domain, logicalIdx, advice.UseHttpDns, retryCount);
        tryReport("fetchrelay_cdn_failover_trigger",
                  {{"input", rawHost}, {"output", advice.Domain}});
    } else if (retryCount > 0) {
        FR_LOG.infof("[cdn-failover] GetAdvice: keep original domain {}, domainIndex= {}, "
                     "useHttpDns= {}, retryCount= {}\n",
                     rawHost, logicalIdx, advice.UseHttpDns, retryCount);
    }
    return advice;
}

void CdnFailOverManager::ReportFailure(const FailOverAdvice &advice)
{
    const std::shared_ptr<const Ring> ring = getDomainRingSnapshot();
    const std::int64_t n = std::int64_t(ring->domains.size());
    if (!cdnFailOverOpen || n == 0)
        return;
    if (advice.DomainIndex >= 0)
        tryReport("fetchrelay_cdn_failover_fail",
                  {{"input", advice.Domain}, {"output", advice.DomainIndex}});
    const std::int64_t newFail = ++getOrCreateHealth(advice.Domain).consecFailCount;
    const std::int64_t currentStart = m_suggestedStart;
    if (advice.DomainIndex != currentStart || newFail < failMoveThreshold)
        return;
    std::int64_t newStart = currentStart + 1;
    if (newStart >= n)
        newStart = -1;
    const std::string newDomain
        = newStart == -1 ? ring->primaryDomain : ring->domains[std::size_t(newStart)];
    moveSuggestedStart(newStart, *ring);
    FR_LOG.infof("[cdn-failover] suggestedStart moved: {} -> {}, consecFailCount= {}\n",
                 advice.Domain, newDomain, newFail);
    tryReport("fetchrelay_cdn_failover_suggest_move",
              {{"input", advice.Domain}, {"output", newDomain}});
}

void CdnFailOverManager::ReportSuccess(const FailOverAdvice &advice)
{
    const std::shared_ptr<const Ring> ring = getDomainRingSnapshot();
    if (!cdnFailOverOpen || ring->domains.empty())
        return;
    if (advice.DomainIndex >= 0)
        tryReport("fetchrelay_cdn_failover_success",
                  {{"input", advice.Domain}, {"output", advice.DomainIndex}});
    getOrCreateHealth(advice.Domain).consecFailCount = 0;
    const std::int64_t newCount = ++probeSuccessCount;
    if (m_suggestedStart == -1 || newCount < probeInterval)
        return;
    moveSuggestedStart(-1, *ring);
    FR_LOG.infof("[cdn-failover] suggestedStart probe back to: {}, probeSuccessCount= {}\n",
                 ring->primaryDomain, newCount);
}

void CdnFailOverManager::moveSuggestedStart(std::int64_t newStart, const Ring &ring)
{
    const std::int64_t n = std::int64_t(ring.domains.size());
    if (newStart < -1 || newStart >= n)
        newStart = -1;
    if (newStart == -1) {
        if (!ring.primaryDomain.empty())
            getOrCreateHealth(ring.primaryDomain).consecFailCount = 0;
    } else {
        getOrCreateHealth(ring.domains[std::size_t(newStart)]).consecFailCount = 0;
    }
    m_suggestedStart = newStart;
    probeSuccessCount = 0;
}

void CdnFailOverManager::tryReport(const std::string &eventName, const nlohmann::json &data)
{
    const TimePoint now = m_clock.now();
    {
        std::lock_guard<std::mutex> lock(reportMutex);
        auto it = lastReportTime.find(eventName);
        if (it != lastReportTime.end() && now - it->second < kReportInterval)
            return;
        lastReportTime[eventName] = now;
    }
    m_logEvent(eventName, data);
}

CdnFailOverManager &GetManager()
{
    static CdnFailOverManager *manager = [] {
        auto *made = new CdnFailOverManager();
        made->Init();
        // The single requests share it; it lives as long as the process.
        base::SetCdnFailOver(std::shared_ptr<base::CdnFailOver>(made, [](base::CdnFailOver *) {}));
        FR_LOG.info("[cdn-failover] global manager created via GetManager()");
        return made;
    }();
    return *manager;
}

} // namespace fetchrelay::cdn_failover
