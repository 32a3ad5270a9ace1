// CDN fail-over: before every HTTP attempt the process's one manager decides which content
// delivery domain the attempt goes to and whether its host is resolved through HTTP-DNS. The
// domains form a ring (the primary, then the service's backup domains); a caller's attempts on
// one address are spread over the ring, three per domain, the third through HTTP-DNS. Consecutive
// failures at the domain where attempts start move that start forward after 20; 100 successes
// bring it back to the primary.
#pragma once

#include "base/Http.h"
#include "base/task/Clock.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace fetchrelay::cdn_failover {

using base::FailOverAdvice;

// Sends one analytics event at once.
using EventSink = std::function<void(const std::string &name, const nlohmann::json &data)>;

class CdnFailOverManager final : public base::CdnFailOver
{
public:
    // A manager reporting through `logEvent` (the analytics client by default).
    explicit CdnFailOverManager(Clock &clock = Clock::real(), EventSink logEvent = {});

    void Init();
    void SetCdnFailOverOpen(bool open);
    void SetDomainRing(const std::string &primaryDomain,
                       const std::vector<std::string> &domainRing);

    FailOverAdvice GetAdvice(const std::string &rawUrl, bool isCdn, int retryCount) override;
    void ReportFailure(const FailOverAdvice &advice) override;
    void ReportSuccess(const FailOverAdvice &advice) override;
    // How many attempts on one address GetAdvice spreads over every domain it may choose, each
    // tried directly and through HTTP-DNS: one full turn of the ring.
    int AttemptsPerTurn(bool isCdn) const;

    // -1: the primary; k: backup k.
    std::int64_t suggestedStart() const { return m_suggestedStart.load(); }

private:
    // The primary and its backups, replaced as a whole and read as a snapshot.
    struct Ring
    {
        std::string primaryDomain;
        std::vector<std::string> domains;
    };
    struct domainHealth
    {
        std::atomic<std::int64_t> consecFailCount{0};
    };

    std::shared_ptr<const Ring> getDomainRingSnapshot() const;
    domainHealth &getOrCreateHealth(const std::string &domain);
    void moveSuggestedStart(std::int64_t newStart, const Ring &ring);
    void tryReport(const std::string &eventName, const nlohmann::json &data);

    Clock &m_clock;
    EventSink m_logEvent;
    std::shared_ptr<const Ring> domainRing;
    std::mutex domainRingMu;
    int httpDnsThreshold = 2;
    std::atomic<bool> cdnFailOverOpen{false};
    std::atomic<std::int64_t> m_suggestedStart{-1};
    std::int64_t failMoveThreshold = 20;
    std::shared_mutex healthMutex;
    std::map<std::string, std::unique_ptr<domainHealth>> healthMap;
    std::atomic<std::int64_t> probeSuccessCount{0};
    std::int64_t probeInterval = 100;
    std::mutex reportMutex;
    std::map<std::string, TimePoint> lastReportTime;
};

// The process's manager, made (and installed for the single requests) on first call.
CdnFailOverManager &GetManager();

// The host of the address with its port; empty (logged) when it does not parse.
std::string ExtractHost(const std::string &rawUrl);
// The address with its host and port replaced by `newHost`; unchanged (logged) when it does not
// parse.
std::string replaceUrlHost(const std::string &rawUrl, const std::string &newHost);

} // namespace fetchrelay::cdn_failover
