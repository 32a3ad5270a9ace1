/*
 * Drives a CDN failover manager with retry counts and with success and failure reports, and checks
 * the advised addresses, the moving start domain and the limited events. A retry count picks a
 * slot: count / 3 is the number of steps along the ring from the suggested start, and the third
 * slot of each step asks for HTTP-DNS. Reports move that start, which later advice begins from.
 * Domain index -1 is the primary; 0 and 1 are the backups.
 */
#include "cdn_failover/CdnFailOver.h"

#include "http_dns/HttpDns.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fetchrelay::cdn_failover {
namespace {

const std::string kUrl = "https://own.cdn:8443/game/1/chunk?x=1";

// A manager with a primary and two backups, HTTP-DNS on, recording its events.
class CdnFailOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This switch is shared by the whole process and one test turns it off, so each test turns
        // it on again.
        http_dns::SetHttpDnsOpen(true);
        manager.Init();
        // Must follow Init, which leaves the manager without a ring.
        manager.SetDomainRing("own.cdn:8443", {"b0.cdn", "b1.cdn:9443"});
    }
    FailOverAdvice at(const std::string &domain, int index) const
    {
        return FailOverAdvice{"", domain, index, false};
    }
    void fail(const std::string &domain, int index, int times)
    {
        for (int i = 0; i < times; ++i)
            manager.ReportFailure(at(domain, index));
    }
    int sent(const std::string &name) const
    {
        return int(std::count(events.begin(), events.end(), name));
    }

    struct Step
    {
        std::string url, domain;
        int index;
        bool httpDns;
    };
    void expectSequence(const std::vector<Step> &steps)
    {
        // The position in the list is the retry count, so a sequence has to start at attempt 0.
        for (std::size_t retry = 0; retry < steps.size(); ++retry) {
            SCOPED_TRACE(retry);
            const FailOverAdvice advice = manager.GetAdvice(kUrl, true, int(retry));
            EXPECT_EQ(advice.Url, steps[retry].url);
            EXPECT_EQ(advice.Domain, steps[retry].domain);
            EXPECT_EQ(advice.DomainIndex, steps[retry].index);
            EXPECT_EQ(advice.UseHttpDns, steps[retry].httpDns);
        }
    }

    const Step own{kUrl, "own.cdn:8443", -1, false};
    const Step ownDns{kUrl, "own.cdn:8443", -1, true};
    // The backup replaces host and port together: b0.cdn names no port, so 8443 disappears, while
    // path and query stay.
    const Step b0{"https://b0.cdn/game/1/chunk?x=1", "b0.cdn", 0, false};
    const Step b0Dns{"https://b0.cdn/game/1/chunk?x=1", "b0.cdn", 0, true};
    const Step b1{"https://b1.cdn:9443/game/1/chunk?x=1", "b1.cdn:9443", 1, false};
    const Step b1Dns{"https://b1.cdn:9443/game/1/chunk?x=1", "b1.cdn:9443", 1, true};

    // The clock and the event list are declared before the manager that uses them, so they are
    // built first and destroyed last.
    FakeClock clock;
    std::vector<std::string> events;
    CdnFailOverManager manager{clock, [this](const std::string &name, const nlohmann::json &) {
                                   events.push_back(name);
                               }};
    LogCapture log;
};

TEST_F(CdnFailOverTest, AttemptsWalkTheRingThreeSlotsPerDomain)
{
    // Retry 5 is step 5 / 3 = 1 with remainder 2: backup 0 over HTTP-DNS. Retry 9 is step 3, which
    // wraps round the three domains to the primary.
    expectSequence({own, own, ownDns, b0, b0, b0Dns, b1, b1, b1Dns, own});
    EXPECT_TRUE(log.contains("[cdn-failover] GetAdvice: failover from own.cdn:8443 to b0.cdn, "
                             "domainIndex= 0, useHttpDns= false, retryCount= 3"));

    // Started at backup 1: twenty failures at the primary, then twenty at backup 0.
    fail("own.cdn:8443", -1, 20);
    EXPECT_EQ(manager.suggestedStart(), 0);
    fail("b0.cdn", 0, 20);
    EXPECT_EQ(manager.suggestedStart(), 1);
    // From backup 1 the next step wraps to the primary and not to backup 0, since the primary is a
    // member of the ring like the others.
    expectSequence({b1, b1, b1Dns, own, own, ownDns, b0, b0, b0Dns, b1});
    // After the last backup the start returns to the primary.
    fail("b1.cdn:9443", 1, 20);
    EXPECT_EQ(manager.suggestedStart(), -1);
}

TEST_F(CdnFailOverTest, AddressesStayWithoutCdnSwitchOrRing)
{
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        bool isCdn;
    } cases[] = {
        {"not a CDN address", [] {}, false},
        {"switch off", [&] { manager.SetCdnFailOverOpen(false); }, true},
        {"no ring", [&] { manager.Init(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        for (int retry = 0; retry < 9; ++retry) {
            const FailOverAdvice advice = manager.GetAdvice(kUrl, c.isCdn, retry);
            EXPECT_EQ(advice.Url, kUrl);
            EXPECT_EQ(advice.DomainIndex, -1);
            EXPECT_EQ(advice.Domain, "own.cdn:8443");
            // The HTTP-DNS slot does not depend on failover: retries 2, 5 and 8 ask for it
            // although the domain stays.
            EXPECT_EQ(advice.UseHttpDns, retry % 3 == 2) << retry;
        }
    }
    http_dns::SetHttpDnsOpen(false);
    EXPECT_FALSE(manager.GetAdvice(kUrl, false, 2).UseHttpDns);
}

TEST_F(CdnFailOverTest, OnlyFailuresAtTheStartingDomainMoveIt)
{
    // 25 failures exceed the limit of 20 but do not count, because the start is still the primary.
    fail("b1.cdn:9443", 1, 25);
    EXPECT_EQ(manager.suggestedStart(), -1);
    fail("own.cdn:8443", -1, 19);
    manager.ReportSuccess(at("own.cdn:8443", -1));
    // 38 failures in all, but no run of 20; the next one completes the run.
    fail("own.cdn:8443", -1, 19);
    EXPECT_EQ(manager.suggestedStart(), -1) << "a success clears the count";
    manager.ReportFailure(at("own.cdn:8443", -1));
    EXPECT_EQ(manager.suggestedStart(), 0);
    EXPECT_TRUE(log.contains("[cdn-failover] suggestedStart moved: own.cdn:8443 -> b0.cdn, "
                             "consecFailCount= 20"));

    // The 100th success since the move brings it back, and clears the primary's count.
    for (int i = 0; i < 99; ++i)
        manager.ReportSuccess(at("b1.cdn:9443", 1));
    // The 99 successes came from backup 1 while the start is backup 0: the way back counts
    // successes at other domains too.
    EXPECT_EQ(manager.suggestedStart(), 0);
    manager.ReportSuccess(at("b0.cdn", 0));
    EXPECT_EQ(manager.suggestedStart(), -1);
    // Had the old count of 20 survived the return, this single failure would move the start again.
    manager.ReportFailure(at("own.cdn:8443", -1));
    EXPECT_EQ(manager.suggestedStart(), -1);
}

TEST_F(CdnFailOverTest, EachEventNameIsSentAtMostOncePerTwentyMinutes)
{
    // Retries 3 and 6 switch to different backups, yet they share one event name and so give one
    // trigger event.
    manager.GetAdvice(kUrl, true, 3);
    manager.GetAdvice(kUrl, true, 6);
    fail("b0.cdn", 0, 2);
    manager.ReportSuccess(at("b0.cdn", 0));
    manager.ReportFailure(at("own.cdn:8443", -1));
    EXPECT_EQ(sent("fetchrelay_cdn_failover_trigger"), 1);
    EXPECT_EQ(sent("fetchrelay_cdn_failover_fail"), 1);
    EXPECT_EQ(sent("fetchrelay_cdn_failover_success"), 1);
    clock.advance(std::chrono::minutes(19));
    fail("b0.cdn", 0, 1);
    EXPECT_EQ(sent("fetchrelay_cdn_failover_fail"), 1);
    // Exactly 20 minutes after the first event the name may be sent again. The failure held back
    // at minute 19 did not restart the wait.
    clock.advance(std::chrono::minutes(1));
    fail("b0.cdn", 0, 1);
    EXPECT_EQ(sent("fetchrelay_cdn_failover_fail"), 2);
}

TEST_F(CdnFailOverTest, AnUnparsableAddressIsKept)
{
    const std::string bad = "http://[::1/x";
    const FailOverAdvice advice = manager.GetAdvice(bad, true, 3);
    EXPECT_EQ(advice.Url, bad);
    // The advice still names the domain of the slot, although the address could not be rewritten
    // to it.
    EXPECT_EQ(advice.Domain, "b0.cdn");
    EXPECT_EQ(advice.DomainIndex, 0);
    EXPECT_TRUE(log.contains("[cdn-failover] ExtractHost parse failed, rawUrl: " + bad));
    EXPECT_TRUE(log.contains("[cdn-failover] replaceUrlHost parse failed, rawUrl: " + bad));
    EXPECT_EQ(ExtractHost(bad), "");
    EXPECT_EQ(replaceUrlHost("http://a.cdn:1/p", "[::1]:2"), "http://[::1]:2/p");
    // The port is kept even where it is the default of the scheme, and the IPv6 brackets stay.
    EXPECT_EQ(ExtractHost("https://[::1]:443/x"), "[::1]:443");
}

} // namespace
} // namespace fetchrelay::cdn_failover
