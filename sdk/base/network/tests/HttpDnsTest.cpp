// HttpDns against the local platform server's HTTP-DNS listener, with scripted lookup replies.
#include "httpdns.h"

#include "DevServer.h"
#include "FakeClock.h"
#include "QtPrinters.h"
#include "Replies.h"
#include "encoding.h"
#include "http.h"
#include "string_util.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const char kToken[] = "Tk3nTolv";

class HttpDnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns")}))
            << server.errorString().toStdString();
        qbase::Http::GlobalInit(3);
        qbase::Http::SetTrustedRootsFile(server.caFile().toStdString());
        HttpDns::Reset(); // every case starts without the earlier cases' list and addresses
        HttpDns::SetServerListUrl(server.httpsUrl("/hdserver", "127.0.0.1").toStdString());
        HttpDns::SetAccessToken(kToken);
    }

    // The next `count` lookups get `body`.
    void answer(const QByteArray &body, int count = 1)
    {
        server.script("GET", "/v2/", reply(200, body), count);
    }
    int lookups() { return server.requestsTo("/v2/").size(); }

    DevServer server;
};

TEST_F(HttpDnsTest, FirstLookupFetchesTheServerListThenAsksWithTheProjectHeaders)
{
    answer(R"({"addrs":["10.0.0.7"],"ttl":60})");
    EXPECT_EQ(HttpDns::ResolveHost("api.example"), "10.0.0.7");
    const QList<DevServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, "/hdserver");
    EXPECT_EQ(requests[1].path, "/v2/");
    EXPECT_EQ(requests[1].query, "domain=api.example");
    EXPECT_EQ(requests[1].header("AUTH-PROJECT"), "tolv");
    EXPECT_EQ(requests[1].header("AUTH-TOKEN"), kToken);
    const QList<QByteArray> names = requests[1].headerNames();
    EXPECT_LT(names.indexOf("AUTH-PROJECT"), names.indexOf("AUTH-TOKEN"));
}

// Until the server list names a lookup server, the configured default one is asked.
TEST_F(HttpDnsTest, WithoutAServerListTheDefaultLookupServerIsAsked)
{
    server.script("GET", "/hdserver", reply(503, "busy"));
    HttpDns::SetDefaultLookupServer(
        QStringLiteral("127.0.0.1:%1").arg(server.httpsPort()).toStdString());
    answer(R"({"addrs":["10.0.0.8"],"ttl":60})");
    EXPECT_EQ(HttpDns::ResolveHost("api.example"), "10.0.0.8");
    EXPECT_EQ(lookups(), 1);
}

TEST_F(HttpDnsTest, AddressesRotateUntilTheListEndsThenReshuffle)
{
    FakeClock clock(0, 1'000'000'000'000'000);
    answer(R"({"addrs":["10.0.0.1","10.0.0.2","10.0.0.3"],"ttl":60})");
    std::vector<std::string> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(HttpDns::ResolveHost("rotate.example"));
    EXPECT_EQ(lookups(), 1) << "later answers come from the cache";
    EXPECT_EQ(std::set<std::string>(answers.begin(), answers.begin() + 3),
              (std::set<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()).size(), 3u);
}

TEST_F(HttpDnsTest, UnusableRepliesGiveNothingAndChangeNothing)
{
    const struct
    {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"ttl-zero", R"({"addrs":["10.0.0.1"],"ttl":0})"},
        {"ttl-text", R"({"addrs":["10.0.0.1"],"ttl":"60"})"},
        {"empty-addrs", R"({"addrs":[],"ttl":60})"},
        {"number-element", R"({"addrs":["10.0.0.1",7],"ttl":60})"},
        {"no-ttl", R"({"addrs":["10.0.0.1"]})"},
        {"not-json", "10.0.0.1"},
    };
    int host = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.body);
        const std::string name = "bad" + std::to_string(++host) + ".example";
        EXPECT_EQ(HttpDns::ResolveHost(name), "");
        EXPECT_FALSE(HttpDns::HasResolvedHost("https://" + name + "/x", ""))
            << "nothing was kept: the service is asked again";
    }
    qbase::Http http;
    HttpDns::BuildResolveList(http);
    EXPECT_TRUE(http.GetResolveList().empty());
}

TEST_F(HttpDnsTest, ResolveListPinsFreshHostsUntilTheirExpiry)
{
    FakeClock clock(0, 2'000'000'000'000'000);
    answer(R"({"addrs":["10.9.9.9"],"ttl":60})");
    ASSERT_EQ(HttpDns::ResolveHost("h.example"), "10.9.9.9");
    qbase::Http first;
    HttpDns::BuildResolveList(first);
    EXPECT_EQ(first.GetResolveList(),
              (std::vector<std::string>{"h.example:443:10.9.9.9", "h.example:80:10.9.9.9"}));

    std::string host;
    ASSERT_TRUE(HttpDns::HostFromUrl("https://h.example:8443/path", host));
    EXPECT_EQ(host, "h.example");
    clock.setUnixMicroseconds(2'000'000'000'000'000 + 60'000'000); // expiry: still fresh
    qbase::Http second;
    HttpDns::BuildResolveList(second);
    EXPECT_EQ(second.GetResolveList(),
              (std::vector<std::string>{"h.example:443:10.9.9.9", "h.example:80:10.9.9.9",
                                        "h.example:8443:10.9.9.9"}));

    clock.setUnixMicroseconds(2'000'000'000'000'000 + 61'000'000);
    qbase::Http stale;
    stale.SetResolveList({"kept:1:2"});
    HttpDns::BuildResolveList(stale);
    EXPECT_EQ(stale.GetResolveList(), std::vector<std::string>{"kept:1:2"});
}

TEST_F(HttpDnsTest, RedirectsChooseTheHostToResolve)
{
    const struct
    {
        const char *name;
        std::string headers;
        bool resolved;
        QByteArray lookedUp; // empty: no lookup
    } cases[] = {
        {"found-elsewhere", "HTTP/1.1 302 Found\r\nLocation: https://other.example/p\r\n\r\n", true,
         "domain=other.example"},
        {"lower-case-field", "HTTP/2 301 \r\nlocation: https://lower.example/p\r\n\r\n", true,
         "domain=lower.example"},
        {"temporary-keeps-the-url-host",
         "HTTP/1.1 307 Temporary\r\nLocation: https://x.example/\r\n\r\n", true,
         "domain=url-host.example"},
        {"status-not-a-number", "HTTP/1.1 abc Found\r\nLocation: https://x.example/\r\n\r\n", true,
         "domain=url-host.example"},
        {"parameters-in-the-host",
         "HTTP/1.1 302 Found\r\nLocation: https://a.example&x=1/p\r\n\r\n", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        answer(R"({"addrs":["10.1.1.1"],"ttl":60})");
        // Each case's URL host is new, so it is looked up, not taken from the cache.
        std::string url = "https://url-host.example/api?x=1";
        const std::string fresh = std::string(c.name) + ".example";
        qbase::StringReplaceAll("url-host.example", fresh, url);
        QByteArray expected = c.lookedUp;
        expected.replace("url-host.example", QByteArray::fromStdString(fresh));
        EXPECT_EQ(HttpDns::HasResolvedHost(url, c.headers), c.resolved);
        const QList<DevServer::Request> asked = server.requestsTo("/v2/");
        if (c.lookedUp.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty());
            server.clear(); // the unused script
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].query, expected);
        }
    }
}

TEST_F(HttpDnsTest, HeaderAndUrlParts)
{
    EXPECT_EQ(HttpDns::StatusCodeFromHeaders("HTTP/1.1 302 Found\r\n"), 302);
    EXPECT_EQ(HttpDns::StatusCodeFromHeaders("HTTP/1.1 302"), 0) << "fewer than two blanks";
    EXPECT_EQ(HttpDns::StatusCodeFromHeaders("HTTP/1.1 x1 y"), 0);
    std::string host = "untouched";
    EXPECT_FALSE(HttpDns::HostFromUrl("https://no-path.example", host));
    EXPECT_FALSE(HttpDns::HostFromUrl("no scheme", host));
    EXPECT_EQ(host, "untouched");
    EXPECT_TRUE(HttpDns::HostFromUrl("https://q.example?x=1", host));
    EXPECT_EQ(host, "q.example");
    EXPECT_FALSE(
        HttpDns::HostFromRedirect("HTTP/1.1 200 OK\r\nLocation: https://a.example/\r\n", host));
    std::vector<std::string> none;
    EXPECT_EQ(HttpDns::PickRandomAddress(none), "");
}

TEST_F(HttpDnsTest, ServerListWithLineBreaksInItsBase64IsUsed)
{
    HttpDns::SetLookupServer("127.0.0.1:1"); // nothing listens there
    std::string list;
    qbase::Base64Encode(R"({"mainland":["127.0.0.1:)" + std::to_string(server.httpsPort())
                            + R"("],"oversea":[]})",
                        list);
    list.insert(8, "\r\n ");
    list.insert(20, "\n\t");
    server.script("GET", "/hdserver", reply(200, QByteArray::fromStdString(list)));
    answer(R"({"addrs":["10.2.2.2"],"ttl":60})");
    EXPECT_EQ(HttpDns::ResolveHost("listed.example"), "10.2.2.2");
}

TEST_F(HttpDnsTest, RefusedPortIsRetriedOnTheLookedUpAddressWithTheSameTlsName)
{
    const std::string url = server.pinnedUrl("/pinned", "localhost").toStdString();
    std::string body, headers;
    qbase::Http first;
    ASSERT_EQ(first.Request(url, body, headers, true), 7) << "the pinned port is not on 127.0.0.1";

    answer(R"({"addrs":["127.0.0.2"],"ttl":60})");
    ASSERT_TRUE(HttpDns::HasResolvedHost(url, headers));
    server.script("GET", "/pinned", reply(200, "pinned"));
    qbase::Http retry;
    HttpDns::BuildResolveList(retry);
    ASSERT_EQ(retry.Request(url, body, headers, true), 0);
    EXPECT_EQ(body, "pinned");
    const QList<DevServer::Request> served = server.requestsTo("/pinned");
    ASSERT_EQ(served.size(), 1);
    EXPECT_EQ(served[0].local, "127.0.0.2");
    EXPECT_EQ(served[0].sni, "localhost");
}

} // namespace
