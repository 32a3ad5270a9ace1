// HTTP-DNS against the local platform server's HTTP-DNS role, with a fake clock for the TTL, the
// refresh and the query-lock wait.
#include "httpdns.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"
#include "http.h"

#include <QJsonArray>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <set>

namespace {

using httpdns::DNSServerList;
using httpdns::Resolver;
using namespace std::chrono_literals;

constexpr auto kGuard = 30s; // only against a hang; never reached when the code is right

// A clock whose time moves only when told. In Advance mode a pause moves it by the pause; in
// Block mode a pause waits until the test wakes the sleeper.
class FakeClock
{
public:
    enum class Mode { Advance, Block };

    explicit FakeClock(Mode mode = Mode::Advance)
        : m_mode(mode)
    {}

    httpdns::Clock clock()
    {
        return {[this] { return m_now.load(); },
                [this](std::chrono::milliseconds pause) {
                    sleep(pause);
                }};
    }

    void advance(std::chrono::nanoseconds by) { m_now += by.count(); }

    bool waitForSleeper()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGuard, [this] { return m_sleepers > 0; });
    }

    void wake()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_wakes;
        m_changed.notify_all();
    }

private:
    void sleep(std::chrono::milliseconds pause)
    {
        if (m_mode == Mode::Block) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_sleepers;
            m_changed.notify_all();
            const int wakes = m_wakes;
            m_changed.wait_for(lock, kGuard, [&] { return m_wakes != wakes; });
            --m_sleepers;
        }
        advance(pause);
    }

    const Mode m_mode;
    std::atomic<int64_t> m_now{1000000000};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_sleepers = 0;
    int m_wakes = 0;
};

// Waits until every task queued so far on the resolver's worker has run.
void flush(Resolver &resolver)
{
    std::promise<void> done;
    resolver.postTask([&done] { done.set_value(); });
    ASSERT_EQ(done.get_future().wait_for(kGuard), std::future_status::ready);
}

// Each case has a settings store of its own: a case that sets a wrong token leaves it to no other.
class HttpDnsTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        ASSERT_TRUE(server.startWithSettings()) << server.errorString().toStdString();
        ASSERT_TRUE(HTTP::globalInit());
    }

    std::string self() const { return "127.0.0.1:" + std::to_string(server.httpsPort()); }

    // A mainland resolver whose server-list update (from the devserver) has finished.
    std::unique_ptr<Resolver> resolver(httpdns::Clock clock = httpdns::Clock::system(),
                                       std::string listUrl = {})
    {
        if (listUrl.empty())
            listUrl = "https://" + self() + "/hdserver";
        auto made = std::make_unique<Resolver>(false, DNSServerList{{self()}, {self()}}, listUrl,
                                               std::move(clock));
        flush(*made);
        server.clear();
        return made;
    }

    void lists(const QStringList &mainland, const QStringList &oversea)
    {
        server.command({{QStringLiteral("cmd"), QStringLiteral("httpdns.lists")},
                        {QStringLiteral("mainland"), QJsonArray::fromStringList(mainland)},
                        {QStringLiteral("oversea"), QJsonArray::fromStringList(oversea)}});
    }

    void answer(const QString &host, QJsonObject answer)
    {
        answer.insert(QStringLiteral("cmd"), QStringLiteral("httpdns.answer"));
        answer.insert(QStringLiteral("host"), host);
        server.command(answer);
    }

    // A lookup on its own thread whose query the server holds at the gate "q".
    std::future<httpdns::LookupResult> heldLookup(Resolver &dns, const std::string &host,
                                                  const std::string &address)
    {
        const nlohmann::json reply = {{"domain", host}, {"addrs", {address}}, {"ttl", 60}};
        server.script(
            "GET", "/v2/",
            {200, {}, QByteArray::fromStdString(reply.dump()), false, QStringLiteral("q")});
        return std::async(std::launch::async, [&dns, host] { return dns.LookupHost(host); });
    }

    int queries(const QByteArray &host)
    {
        int count = 0;
        for (const DevServer::Request &request : server.requestsTo("/v2/"))
            count += request.query == "domain=" + host ? 1 : 0;
        return count;
    }

    DevServer server;
};

TEST_F(HttpDnsTest, QueriesCarryExactlyTheProjectAndTheToken)
{
    auto dns = resolver();
    const auto found = dns->LookupHost("a.test");
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.addrs, std::vector<std::string>{"127.0.0.1"});

    const auto received = server.requestsTo("/v2/");
    ASSERT_EQ(received.size(), 1);
    QList<QByteArray> own;
    for (const QByteArray &line : received[0].headerLines) {
        if (!line.startsWith("Host:") && !line.startsWith("Accept:"))
            own.append(line);
    }
    const QByteArray token
        = ServiceSettings::text(QStringLiteral("service/httpdns/token")).toUtf8();
    ASSERT_EQ(token.size(), 8);
    EXPECT_EQ(own, (QList<QByteArray>{"AUTH-PROJECT: w89", "AUTH-TOKEN: " + token}));

    ServiceSettings::setValue(QStringLiteral("service/httpdns/token"), QStringLiteral("wrong123"));
    EXPECT_EQ(dns->LookupHost("b.test").error, "HTTP 403");
}

TEST_F(HttpDnsTest, AnswersAreCheckedBeforeTheyAreUsed)
{
    struct Case
    {
        const char *host;
        QJsonObject answer;
        std::string error; // empty: accepted
    };
    const Case cases[] = {
        {"case.test",
         {{"body", R"({"domain":"CASE.test","addrs":["10.0.0.1"],"ttl":60})"}},
         "invalid response: domain=CASE.test addrs=1"},
        {"nodomain.test",
         {{"body", R"({"addrs":["10.0.0.1"],"ttl":60})"}},
         "invalid response: domain= addrs=1"},
        {"empty.test", {{"none", true}}, "invalid response: domain=empty.test addrs=0"},
        {"html.test", {{"body", "<html>busy</html>"}}, "json parse error: "},
        {"array.test", {{"body", "[1]"}}, "json parse error: "},
        {"type.test",
         {{"body", R"({"domain":"type.test","addrs":"10.0.0.1"})"}},
         "json parse error: "},
        {"nottl.test", {{"body", R"({"domain":"nottl.test","addrs":["10.0.0.1"]})"}}, ""},
    };
    auto dns = resolver();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        answer(QString::fromLatin1(c.host), c.answer);
        const auto looked = dns->LookupHost(c.host);
        if (c.error.empty()) {
            EXPECT_EQ(looked.error, "");
            EXPECT_EQ(looked.addrs, std::vector<std::string>{"10.0.0.1"});
        } else {
            EXPECT_EQ(looked.error.rfind(c.error, 0), 0u) << looked.error;
            EXPECT_TRUE(looked.addrs.empty());
        }
    }
    // Without a TTL the answer is stored as already expired: the next lookup asks again.
    dns->LookupHost("nottl.test");
    EXPECT_EQ(queries("nottl.test"), 2);
}

TEST_F(HttpDnsTest, TtlZeroIsQueriedAgainAndACachedAnswerIsNot)
{
    auto dns = resolver();
    answer(QStringLiteral("zero.test"), {{"addrs", QJsonArray{"10.0.0.1"}}, {"ttl", 0}});
    answer(QStringLiteral("kept.test"), {{"addrs", QJsonArray{"10.0.0.2"}}, {"ttl", 60}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dns->LookupHost("zero.test").addrs, std::vector<std::string>{"10.0.0.1"});
        EXPECT_EQ(dns->LookupHost("kept.test").addrs, std::vector<std::string>{"10.0.0.2"});
    }
    EXPECT_EQ(queries("zero.test"), 3);
    EXPECT_EQ(queries("kept.test"), 1);
}

TEST_F(HttpDnsTest, OnlyTheFirstThreeAddressesAreEverUsed)
{
    answer(QStringLiteral("five.test"),
           {{"addrs", QJsonArray{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"}}});
    answer(QStringLiteral("one.test"), {{"addrs", QJsonArray{"10.0.0.9"}}});
    httpdns::Manager::Init(false);
    std::set<std::string> drawn;
    for (int i = 0; i < 300; ++i) {
        drawn.insert(httpdns::Manager::ResolveHostPort("five.test", "443"));
        EXPECT_EQ(httpdns::Manager::ResolveHostPort("one.test", "8443"), "10.0.0.9:8443");
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"10.0.0.1:443", "10.0.0.2:443", "10.0.0.3:443"}));
}

TEST_F(HttpDnsTest, ClosedSwitchAnswersTheHostWithoutAsking)
{
    httpdns::Manager::Init(false);
    httpdns::Manager::SetOpen(false);
    EXPECT_FALSE(httpdns::Manager::IsOpen());
    EXPECT_EQ(httpdns::Manager::ResolveHostPort("closed.test", "443"), "closed.test:443");
    EXPECT_EQ(queries("closed.test"), 0);
}

TEST_F(HttpDnsTest, EmptyServerListFailsWithoutSendingAnything)
{
    lists({}, {QString::fromStdString(self())});
    auto dns = resolver();
    ASSERT_TRUE(dns->serverList()->mainland.empty());
    EXPECT_EQ(dns->LookupHost("none.test").error, "all DNS servers failed");
    EXPECT_TRUE(server.requestsTo("/v2/").isEmpty());
}

TEST_F(HttpDnsTest, AFailingServerIsSkippedWithOneWarning)
{
    const QString second = QStringLiteral("localhost:%1").arg(server.httpsPort());
    lists({QString::fromStdString(self()), second}, {});
    auto dns = resolver();
    server.script("GET", "/v2/", {503, {}, "busy", false, {}});
    LogCapture log;
    const auto looked = dns->LookupHost("two.test");
    EXPECT_EQ(looked.error, "");
    EXPECT_EQ(looked.addrs, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(log.count("[httpdns] query two.test via " + self() + " failed: HTTP 503"), 1)
        << log.text();
    EXPECT_EQ(log.count("failed"), 1);
}

TEST_F(HttpDnsTest, AWaitingLookupTakesTheRunningQuerysAnswer)
{
    FakeClock fake(FakeClock::Mode::Block);
    auto dns = resolver(fake.clock());
    auto first = heldLookup(*dns, "held.test", "10.0.0.7");
    ASSERT_TRUE(server.waitHeld(QStringLiteral("q")));
    auto second = std::async(std::launch::async, [&] { return dns->LookupHost("held.test"); });
    ASSERT_TRUE(fake.waitForSleeper());
    server.release(QStringLiteral("q"));
    EXPECT_EQ(first.get().addrs, std::vector<std::string>{"10.0.0.7"});
    fake.wake();
    const auto waited = second.get();
    EXPECT_EQ(waited.error, "");
    EXPECT_EQ(waited.addrs, std::vector<std::string>{"10.0.0.7"});
    EXPECT_EQ(queries("held.test"), 1);
}

TEST_F(HttpDnsTest, AWaitingLookupGivesUpAfterSixSeconds)
{
    FakeClock fake;
    auto dns = resolver(fake.clock());
    auto first = heldLookup(*dns, "slow.test", "10.0.0.8");
    ASSERT_TRUE(server.waitHeld(QStringLiteral("q")));
    LogCapture log;
    EXPECT_EQ(dns->LookupHost("slow.test").error, "dns lookup query lock timeout");
    EXPECT_EQ(log.count("[httpdns] lookup slow.test failed: query lock timeout"), 1);
    server.release(QStringLiteral("q"));
    EXPECT_EQ(first.get().addrs, std::vector<std::string>{"10.0.0.8"});
}

TEST_F(HttpDnsTest, AnswersAreRefreshedInTheBackgroundFromThreeQuartersOfTheirTtl)
{
    FakeClock fake;
    auto dns = resolver(fake.clock());
    answer(QStringLiteral("fresh.test"), {{"addrs", QJsonArray{"10.0.0.3"}}, {"ttl", 100}});
    ASSERT_EQ(dns->LookupHost("fresh.test").addrs, std::vector<std::string>{"10.0.0.3"});

    fake.advance(74s);
    EXPECT_EQ(dns->LookupHost("fresh.test").addrs, std::vector<std::string>{"10.0.0.3"});
    flush(*dns);
    EXPECT_EQ(queries("fresh.test"), 1);

    answer(QStringLiteral("fresh.test"), {{"none", true}}); // the refreshes now fail
    fake.advance(2s);
    EXPECT_EQ(dns->LookupHost("fresh.test").addrs, std::vector<std::string>{"10.0.0.3"});
    flush(*dns);
    EXPECT_EQ(queries("fresh.test"), 2);

    fake.advance(23s); // 99 s: still served
    EXPECT_EQ(dns->LookupHost("fresh.test").addrs, std::vector<std::string>{"10.0.0.3"});
    flush(*dns);

    fake.advance(1s); // 100 s: expired
    const auto expired = dns->LookupHost("fresh.test");
    EXPECT_TRUE(expired.addrs.empty());
    EXPECT_EQ(expired.error, "invalid response: domain=fresh.test addrs=0");
}

// The refresh point is three quarters of the TTL in floating point, held within the clock's
// range: a large TTL is served from the cache without a query per lookup, and a TTL that no
// integer holds fails the reply.
TEST_F(HttpDnsTest, LargeTtlsAreCachedForTheirWholeLife)
{
    struct Case
    {
        const char *host;
        QJsonValue ttl;
        std::string error;    // empty: accepted
        int64_t refreshAfter; // milliseconds; 0 when the answer fails
    };
    const Case cases[] = {
        {"past-int-product.test", 2147484, "", 1610613000},
        {"largest.test", 2147483647, "", 1610612735250},
        {"floating.test", 1e6 + 0.5, "", 750000000},
        {"beyond-int.test", 1e20, "json parse error: ", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        FakeClock fake;
        auto dns = resolver(fake.clock());
        answer(QString::fromLatin1(c.host), {{"addrs", QJsonArray{"10.0.0.9"}}, {"ttl", c.ttl}});
        const auto first = dns->LookupHost(c.host);
        if (!c.error.empty()) {
            EXPECT_EQ(first.error.rfind(c.error, 0), 0u) << first.error;
            EXPECT_TRUE(first.addrs.empty());
            continue;
        }
        ASSERT_EQ(first.addrs, std::vector<std::string>{"10.0.0.9"}) << first.error;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dns->LookupHost(c.host).addrs, std::vector<std::string>{"10.0.0.9"});
        flush(*dns);
        EXPECT_EQ(queries(c.host), 1);

        fake.advance(std::chrono::milliseconds(c.refreshAfter) - 1ms);
        dns->LookupHost(c.host);
        flush(*dns);
        EXPECT_EQ(queries(c.host), 1);
        fake.advance(1ms);
        EXPECT_EQ(dns->LookupHost(c.host).addrs, std::vector<std::string>{"10.0.0.9"});
        flush(*dns);
        EXPECT_EQ(queries(c.host), 2);
        server.clear();
    }
}

TEST(HttpDnsServerList, ParsesOnlyValidLists)
{
    const auto b64 = [](const char *text) {
        return QByteArray(text).toBase64().toStdString();
    };
    struct Case
    {
        const char *name;
        std::string body;
        bool valid;
        std::vector<std::string> mainland;
        std::vector<std::string> oversea;
    };
    const Case cases[] = {
        {"two empty lists", b64(R"({"mainland":[],"oversea":[]})"), false, {}, {}},
        {"only oversea", b64(R"({"mainland":[],"oversea":["1.1.1.1"]})"), true, {}, {"1.1.1.1"}},
        {"both", b64(R"({"mainland":["a:1"],"oversea":["b","c"]})"), true, {"a:1"}, {"b", "c"}},
        {"text after a line break",
         b64(R"({"mainland":["a"],"oversea":[]})") + "\nnot base64!",
         true,
         {"a"},
         {}},
        {"not Base64", "!!!!", false, {}, {}},
        {"not JSON", b64("mainland=a"), false, {}, {}},
        {"missing key", b64(R"({"mainland":["a"]})"), false, {}, {}},
        {"not strings", b64(R"({"mainland":[1],"oversea":[]})"), false, {}, {}},
        {"empty", "", false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Resolver::parseServerList(c.body);
        EXPECT_EQ(parsed.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed.mainland, c.mainland);
            EXPECT_EQ(parsed.oversea, c.oversea);
        }
    }
}

TEST_F(HttpDnsTest, ServerListsComeThroughTheSystemResolver)
{
    lists({QStringLiteral("m1:1")}, {QStringLiteral("o1"), QStringLiteral("o2:2")});
    LogCapture log;
    auto dns = resolver();
    EXPECT_EQ(dns->serverList()->mainland, std::vector<std::string>{"m1:1"});
    EXPECT_EQ(dns->serverList()->oversea, (std::vector<std::string>{"o1", "o2:2"}));
    EXPECT_EQ(log.count("[httpdns] dns servers updated mainland=1 oversea=2"), 1) << log.text();
}

TEST_F(HttpDnsTest, ServerListsComeThroughHttpDnsWhenTheSystemResolverFails)
{
    answer(QStringLiteral("localhost"), {{"addrs", QJsonArray{"127.0.0.2"}}});
    lists({QStringLiteral("m2")}, {QStringLiteral("o3")});
    LogCapture log;
    // Through the system resolver "localhost" reaches 127.0.0.1, where the port refuses.
    auto dns = resolver(httpdns::Clock::system(),
                        server.pinnedUrl(QStringLiteral("/hdserver")).toStdString());
    EXPECT_EQ(dns->serverList()->mainland, std::vector<std::string>{"m2"});
    EXPECT_EQ(dns->serverList()->oversea, std::vector<std::string>{"o3"});
    EXPECT_EQ(log.count("[httpdns] fetch server via system DNS failed: "), 1) << log.text();
    EXPECT_EQ(log.count("[httpdns] system DNS failed, trying via httpdns"), 1);
}

TEST_F(HttpDnsTest, BuiltInListsStayWhenBothFetchesFail)
{
    server.command(
        {{QStringLiteral("cmd"), QStringLiteral("httpdns.lists")}, {QStringLiteral("fail"), true}});
    LogCapture log;
    auto dns = resolver();
    EXPECT_EQ(dns->serverList()->mainland, std::vector<std::string>{self()});
    EXPECT_EQ(log.count("[httpdns] fetch server via system DNS failed: HTTP 503"), 1) << log.text();
    EXPECT_EQ(log.count("[httpdns] system DNS failed, trying via httpdns"), 1);
    EXPECT_EQ(log.count("[httpdns] dns server update failed"), 1);
}

TEST_F(HttpDnsTest, RepeatedInitWhileOthersLookUpIsSafe)
{
    httpdns::Manager::Init(false);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> lookers;
    for (int i = 0; i < 4; ++i) {
        lookers.emplace_back([&] {
            while (!stop) {
                const std::string got = httpdns::Manager::ResolveHostPort("spin.test", "443");
                if (got != "127.0.0.1:443" && got != "spin.test:443")
                    ++unexpected;
            }
        });
    }
    for (int i = 0; i < 5; ++i)
        httpdns::Manager::Init(false);
    stop = true;
    for (std::thread &looker : lookers)
        looker.join();
    EXPECT_EQ(unexpected, 0);
    EXPECT_TRUE(httpdns::Manager::IsOpen());
}

} // namespace
