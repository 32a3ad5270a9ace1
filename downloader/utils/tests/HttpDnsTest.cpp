#include "http_dns/HttpDns.h"

#include "CurlSupport.h"
#include "DevServer.h"
#include "testsupport/AnalyticsOnServer.h"
#include "HttpCall.h"
#include "ServiceSettings.h"
#include "base/ErrorCollector.h"
#include "base/Settings.h"
#include "http_dns/Dial.h"
#include "tallyo/Tallyo.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <thread>

namespace fetchrelay::http_dns {
namespace {

std::string b64(const std::string &text)
{
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

TEST(HttpDnsServerList, ParsesTheBase64ListAndNamesEachFault)
{
    Result<DNSServerList> good
        = parseDNSServers(b64(R"({"mainland":["a:443"],"oversea":["b:443","c:443"]})"));
    ASSERT_TRUE(good.ok()) << good.error().text();
    EXPECT_EQ(good.value().Mainland, std::vector<std::string>{"a:443"});
    EXPECT_EQ(good.value().Oversea, (std::vector<std::string>{"b:443", "c:443"}));

    struct Case
    {
        std::string body, prefix;
    } cases[] = {
        {"@@@@", "[parse dns server] failed to decode base64: illegal base64 data at input byte 0"},
        {b64("{not json"), "[parse dns server] failed to unmarshal json: "},
        {b64(R"({"mainland":"a:443"})"), "[parse dns server] failed to unmarshal json: "},
        {b64(R"({"mainland":[],"oversea":[]})"), "[parse dns server] no valid DNS servers found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        Result<DNSServerList> bad = parseDNSServers(c.body);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error().text().rfind(c.prefix, 0), 0u) << bad.error().text();
    }
    EXPECT_EQ(goDuration(60), "1m0s");
    EXPECT_EQ(goDuration(45), "45s");
    EXPECT_EQ(goDuration(0), "0s");
}

// Five resolved addresses, a recording dial; the dial of a chosen address may fail.
class FakeLookup final : public HostLookup
{
public:
    Result<std::vector<std::string>> LookupHost(const ContextPtr &, const std::string &) override
    {
        return answer;
    }
    Result<std::vector<std::string>> answer = std::vector<std::string>{};
};

TEST(HttpDnsDial, PicksAmongTheFirstThreeAndFallsBackToTheRequestedAddress)
{
    FakeLookup lookup;
    lookup.answer
        = std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"};
    std::vector<std::string> dialled;
    bool failChosen = false;
    const DialFunc dial = [&](const ContextPtr &, const std::string &network,
                              const std::string &address) -> Result<int> {
        EXPECT_EQ(network, "tcp");
        dialled.push_back(address);
        if (failChosen && address != "cdn.test:443")
            return Error("dial tcp " + address + ": connection refused");
        return 7;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(randomDial(Context::background(), "tcp", "cdn.test:443", lookup, dial).ok());
        seen.insert(dialled.back());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"10.0.0.1:443", "10.0.0.2:443", "10.0.0.3:443"}));

    lookup.answer = std::vector<std::string>{"::1"};
    dialled.clear();
    randomDial(Context::background(), "tcp", "cdn.test:443", lookup, dial);
    EXPECT_EQ(dialled, std::vector<std::string>{"[::1]:443"});

    LogCapture log;
    failChosen = true;
    dialled.clear();
    EXPECT_TRUE(randomDial(Context::background(), "tcp", "cdn.test:443", lookup, dial).ok());
    EXPECT_EQ(dialled, (std::vector<std::string>{"[::1]:443", "cdn.test:443"}));
    EXPECT_TRUE(log.contains("http dial failed: tcp [::1]:443"));

    lookup.answer = Error("all DNS servers failed");
    dialled.clear();
    randomDial(Context::background(), "tcp", "cdn.test:443", lookup, dial);
    EXPECT_EQ(dialled, std::vector<std::string>{"cdn.test:443"});
    EXPECT_TRUE(log.contains("http dns lookup failed: tcp cdn.test"));
}

// The HTTP-DNS role of the local platform server, over HTTPS, as the region's only server;
// the resolver on a fake clock; analytics on the server too.
// Out of descriptors, a dial cannot make its socket: that ends the run with a coded failure
// instead of a retry every second that can never succeed. Runs in a child process, whose
// descriptors it uses up.
TEST(HttpDnsDial, NoDescriptorLeftIsACodedFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rlimit limit = {};
            limit.rlim_cur = limit.rlim_max = 64;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
            }
            int code = 0;
            try {
                ordinaryDial(Context::background(), "tcp", "127.0.0.1:1");
            } catch (const base::Exception &e) {
                code = e.Code;
                std::fprintf(stderr, "code %d: %s\n", e.Code, e.Msg.c_str());
            }
            std::_Exit(code == 101 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "code 101: dial tcp 127.0.0.1:1: socket: Too many open files");
}

class HttpDnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        self = QStringLiteral("127.0.0.1:%1").arg(server.httpsPort());
        setServers({self});
        ServiceSettings::setValue(QStringLiteral("fetchrelay/httpdns/mainlandUpdateUrl"),
                                  QString());
        ASSERT_FALSE(testsupport::initAnalyticsOn(server));
    }

    static void setServers(const QStringList &servers)
    {
        ServiceSettings::setValue(QStringLiteral("fetchrelay/httpdns/mainland"), servers);
    }
    std::shared_ptr<Resolver> resolver()
    {
        auto made = Resolver::NewResolver(false, clock);
        EXPECT_TRUE(log.waitFor("http dns update servers failed"));
        return made;
    }
    void answer(const QString &host, const QStringList &addrs, int ttl)
    {
        server.command({{"cmd", "httpdns.answer"},
                        {"host", host},
                        {"addrs", QJsonArray::fromStringList(addrs)},
                        {"ttl", ttl}});
    }
    int queries() { return server.requestsTo("/v2/").size(); }
    int events(const std::string &name)
    {
        int n = 0;
        for (const DevServer::Request &r : server.requestsTo("/sdk/events")) {
            for (const nlohmann::json &e : nlohmann::json::parse(r.body.toStdString()))
                n += e["event"] == name;
        }
        return n;
    }
    using Addrs = std::vector<std::string>;

    DevServer server;
    QString self;
    FakeClock clock;
    LogCapture log;
};

TEST_F(HttpDnsTest, ServerListUpdateReplacesTheBuiltInList)
{
    auto builtIn = resolver();
    EXPECT_EQ(builtIn->servers().Mainland, Addrs{self.toStdString()});

    ServiceSettings::setValue(QStringLiteral("fetchrelay/httpdns/mainlandUpdateUrl"),
                              QStringLiteral("https://%1/hdserver").arg(self));
    server.command({{"cmd", "httpdns.lists"},
                    {"mainland", QJsonArray{"10.1.1.1:443"}},
                    {"oversea", QJsonArray{"10.2.2.2:443"}}});
    auto updated = Resolver::NewResolver(false, clock);
    ASSERT_TRUE(log.waitFor("http dns server update success, cost:"));
    EXPECT_EQ(updated->servers().Mainland, Addrs{"10.1.1.1:443"});
    EXPECT_EQ(updated->servers().Oversea, Addrs{"10.2.2.2:443"});
}

TEST_F(HttpDnsTest, AnswersLiveForTheirTtlAndRefreshInTheBackground)
{
    answer("cdn.test", {"10.9.0.1", "10.9.0.2"}, 60);
    auto r = resolver();
    EXPECT_EQ(r->LookupHost(Context::background(), "cdn.test").value(),
              (Addrs{"10.9.0.1", "10.9.0.2"}));
    EXPECT_EQ(queries(), 1);
    EXPECT_TRUE(log.contains("update http dns cache, domain: cdn.test, ips: [10.9.0.1 10.9.0.2], "
                             "ttl: 1m0s, need refresh at: 45s, server ttl: 60"));
    clock.advance(std::chrono::seconds(44));
    r->LookupHost(Context::background(), "cdn.test");
    EXPECT_EQ(queries(), 1);

    // Between 45 s and 60 s: cached answers at once, one background query among them. The
    // server holds that query until every lookup has been answered, so that none of them can
    // see its answer yet.
    clock.advance(std::chrono::seconds(2));
    DevServer::Reply refreshed;
    refreshed.headers = {{"Content-Type", "application/json"}};
    refreshed.body = R"({"domain": "cdn.test", "addrs": ["10.9.0.3"], "ttl": 60, "status": 0,
                         "desc": "ok"})";
    refreshed.hold = QStringLiteral("refresh");
    server.script("GET", "/v2/", refreshed);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r->LookupHost(Context::background(), "cdn.test").value(),
                  (Addrs{"10.9.0.1", "10.9.0.2"}));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("refresh")));
    EXPECT_TRUE(log.waitFor("[http dns] async refresh cache skip, already refreshing", 4));
    server.release(QStringLiteral("refresh"));
    ASSERT_TRUE(log.waitFor("http dns async refresh cache success"));
    EXPECT_EQ(log.count("[http dns] async refresh cache skip, already refreshing"), 4u);
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(r->LookupHost(Context::background(), "cdn.test").value(), Addrs{"10.9.0.3"});

    // Without a refresh the entry is gone after its TTL.
    answer("other.test", {"10.8.0.1"}, 60);
    r->LookupHost(Context::background(), "other.test");
    clock.advance(std::chrono::seconds(60));
    r->LookupHost(Context::background(), "other.test");
    EXPECT_TRUE(log.contains("http dns cache expired, domain: other.test"));
    EXPECT_EQ(queries(), 4);
}

TEST_F(HttpDnsTest, TheDomainTravelsEscapedInTheQuery)
{
    const std::string domain = "cdn.test&domain=other.test #1";
    answer(QString::fromStdString(domain), {"10.5.0.1"}, 60);
    auto r = resolver();
    const Result<Addrs> found = r->LookupHost(Context::background(), domain);
    ASSERT_TRUE(found.ok()) << found.error().text();
    EXPECT_EQ(found.value(), Addrs{"10.5.0.1"});
    const QList<DevServer::Request> sent = server.requestsTo("/v2/");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query, "domain=cdn.test%26domain%3Dother.test+%231");
}

TEST_F(HttpDnsTest, TtlZeroQueriesEveryTime)
{
    answer("zero.test", {"10.7.0.1"}, 0);
    auto r = resolver();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r->LookupHost(Context::background(), "zero.test").value(), Addrs{"10.7.0.1"});
    EXPECT_EQ(queries(), 3);
}

TEST_F(HttpDnsTest, ConcurrentLookupsOfAnUncachedDomainSendOneQuery)
{
    DevServer::Reply held;
    held.hold = "dns";
    held.body = R"({"domain":"busy.test","addrs":["10.6.0.1"],"ttl":60})";
    server.script("GET", "/v2/", held);
    auto r = resolver();
    std::atomic<int> done{0};
    std::vector<std::thread> lookups;
    for (int i = 0; i < 10; ++i)
        lookups.emplace_back([&] {
            Result<Addrs> addrs = r->LookupHost(Context::background(), "busy.test");
            EXPECT_TRUE(addrs.ok() && addrs.value() == Addrs{"10.6.0.1"});
            ++done;
            clock.notify();
        });
    // The one query is answered only once the nine others wait for the domain lock, so none of
    // them can come late enough to find the answer cached.
    ASSERT_TRUE(server.waitHeld("dns"));
    ASSERT_TRUE(clock.waitForTimers(9));
    server.release("dns");
    // Time moves only while every unfinished lookup waits for the domain lock on the clock, so
    // none can run out of time while another holds the lock.
    for (;;) {
        ASSERT_TRUE(clock.waitUntil(
            [&](std::size_t pending) { return done == 10 || pending >= std::size_t(10 - done); }));
        if (done == 10)
            break;
        clock.advance(std::chrono::milliseconds(50));
    }
    for (std::thread &t : lookups)
        t.join();
    EXPECT_EQ(queries(), 1);
    EXPECT_EQ(log.count("dns already refresh by other thread, skip, domain: busy.test"), 9u);
}

TEST_F(HttpDnsTest, ALookupGivesUpOnTheDomainLockAfterSixSecondsOrWhenCancelled)
{
    auto r = resolver();
    DevServer::Reply held;
    held.hold = "dns";
    held.body = R"({"domain":"slow.test","addrs":["10.5.0.1"],"ttl":60})";
    server.script("GET", "/v2/", held);
    std::thread first([&] { r->LookupHost(Context::background(), "slow.test"); });
    ASSERT_TRUE(server.waitHeld("dns"));

    Result<Addrs> second = Addrs{};
    std::atomic<bool> secondDone{false};
    std::thread waiter([&] {
        second = r->LookupHost(Context::background(), "slow.test");
        secondDone = true;
    });
    for (int step = 0; step < 120 && !secondDone; ++step) {
        ASSERT_TRUE(clock.waitForTimers(1));
        clock.advance(std::chrono::milliseconds(50));
    }
    waiter.join();
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().text(), "[http dns] dns lookup query lock timeout");

    auto [ctx, cancel] = WithCancel(Context::background());
    cancel();
    Result<Addrs> cancelled = r->LookupHost(ctx, "slow.test");
    ASSERT_FALSE(cancelled.ok());
    EXPECT_TRUE(cancelled.error().is(kCanceled));

    server.release("dns");
    first.join();
}

TEST_F(HttpDnsTest, InvalidAnswersMoveToTheNextServerAndAllFailedIsReported)
{
    setServers({self, QStringLiteral("localhost:%1").arg(server.httpsPort())});
    DevServer::Reply wrongDomain;
    wrongDomain.body = R"({"domain":"elsewhere.test","addrs":["10.4.0.1"],"ttl":60})";
    server.script("GET", "/v2/", wrongDomain);
    answer("next.test", {"10.4.0.2"}, 60);
    auto r = resolver();
    EXPECT_EQ(r->LookupHost(Context::background(), "next.test").value(), Addrs{"10.4.0.2"});
    EXPECT_TRUE(log.contains("failed to query DNS server, invalid response"));
    EXPECT_EQ(queries(), 2);

    server.command({{"cmd", "httpdns.answer"}, {"host", "none.test"}, {"none", true}});
    for (int i = 0; i < 2; ++i) {
        Result<Addrs> none = r->LookupHost(Context::background(), "none.test");
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(none.error().text(), "all DNS servers failed");
    }
    EXPECT_EQ(queries(), 6);
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 3));
    EXPECT_EQ(events("fetchrelay_http_dns_failed"), 2);
    EXPECT_EQ(events("fetchrelay_http_dns_trigger"), 1) << "at most once per 20 minutes";

    clock.advance(std::chrono::minutes(21));
    answer("late.test", {"10.4.0.3"}, 60);
    r->LookupHost(Context::background(), "late.test");
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 4));
    EXPECT_EQ(events("fetchrelay_http_dns_trigger"), 2);
}

TEST_F(HttpDnsTest, SwitchOffUsesTheDefaultClientAndDial)
{
    Init(false, clock);
    ASSERT_TRUE(log.waitFor("http dns update servers failed"));
    EXPECT_TRUE(GetHttpClient().httpDns);
    SetHttpDnsOpen(false);
    EXPECT_TRUE(log.contains("set http dns open: false"));
    EXPECT_FALSE(GetHttpClient().httpDns);
    EXPECT_TRUE(log.contains("http dns not init, use default http client"));
    Result<int> fd = RandomDialContext(Context::background(), "tcp", self.toStdString());
    ASSERT_TRUE(fd.ok()) << fd.error().text();
    ::close(fd.value());
    EXPECT_TRUE(log.contains("http dns not init, use default dial context"));
    EXPECT_EQ(HttpDnsPin().pin("https://cdn.test/x"), "");
    EXPECT_EQ(queries(), 0);
}

TEST_F(HttpDnsTest, ATransferReachesAHostOnlyHttpDnsKnows)
{
    answer("only-dns.test", {"127.0.0.1"}, 60);
    Init(false, clock);
    const std::string url = QStringLiteral("http://only-dns.test:%1/__devserver/bytes?size=10")
                                .arg(server.httpPort())
                                .toStdString();
    const std::string pin = HttpDnsPin().pin(url);
    EXPECT_EQ(pin,
              QStringLiteral("only-dns.test:%1:127.0.0.1").arg(server.httpPort()).toStdString());
    CurlList resolve({pin});
    DialTarget target{Context::background(),
                      QStringLiteral("only-dns.test:%1").arg(server.httpPort()).toStdString(),
                      RandomDialContext,
                      {}};
    utils::HttpCallRequest request{"GET", url};
    request.setup = [&](CURL *handle) {
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());
        installDialer(handle, &target);
    };
    Result<utils::HttpCallReply> reply = utils::httpCall(Context::background(), request);
    ASSERT_TRUE(reply.ok()) << reply.error().text();
    EXPECT_EQ(reply.value().status, 200);
    EXPECT_EQ(reply.value().body.size(), 10u);
    EXPECT_EQ(queries(), 1);
}

} // namespace
} // namespace fetchrelay::http_dns
