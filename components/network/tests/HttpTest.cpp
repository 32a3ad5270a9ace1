// The HTTP transport against the local platform server, over real TLS sockets.
#include "http.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"
#include "httpdns.h"

#include <QCryptographicHash>
#include <QFuture>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

QJsonObject answerCommand(const QString &host, const QStringList &addrs)
{
    return {{QStringLiteral("cmd"), QStringLiteral("httpdns.answer")},
            {QStringLiteral("host"), host},
            {QStringLiteral("addrs"), QJsonArray::fromStringList(addrs)}};
}

QByteArray sha256Hex(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex();
}

class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.startWithSettings()) << server.errorString().toStdString();
        ASSERT_TRUE(HTTP::globalInit());
    }

    // Opens HTTP-DNS, which answers 127.0.0.2 for "localhost".
    void openHttpDns()
    {
        server.command(answerCommand(QStringLiteral("localhost"), {QStringLiteral("127.0.0.2")}));
        httpdns::Manager::Init(false);
    }

    std::string url(const QString &pathAndQuery) const
    {
        return server.httpsUrl(pathAndQuery).toStdString();
    }

    DevServer server;
};

TEST_F(HttpTest, EveryMethodReachesTheServerWithItsExactBody)
{
    const std::string binary("b\0dy\xff\r\n", 7);
    struct Case
    {
        const char *name;
        QByteArray method;
        std::function<bool(HTTP &, const std::string &, std::string &)> run;
        QByteArray body;
    };
    const std::vector<Case> cases{
        {"get",
         "GET",
         [](HTTP &h, const std::string &u, std::string &o) { return h.get(u, {}, o); },
         {}},
        {"getRedirection",
         "GET",
         [](HTTP &h, const std::string &u, std::string &o) { return h.getRedirection(u, {}, o); },
         {}},
        {"download",
         "GET",
         [](HTTP &h, const std::string &u, std::string &o) { return h.download(u, {}, o); },
         {}},
        {"post text", "POST",
         [&](HTTP &h, const std::string &u, std::string &o) {
             return h.post(u, {}, binary, o, false);
         },
         QByteArray::fromStdString(binary)},
        {"post buffer", "POST",
         [&](HTTP &h, const std::string &u, std::string &o) {
             return h.post(u, {}, binary.data(), static_cast<int32_t>(binary.size()), o, false);
         },
         QByteArray::fromStdString(binary)},
        {"post empty buffer",
         "POST",
         [](HTTP &h, const std::string &u, std::string &o) {
             return h.post(u, {}, "", 0, o, false);
         },
         {}},
        {"patch", "PATCH",
         [&](HTTP &h, const std::string &u, std::string &o) { return h.patch(u, {}, binary, o); },
         QByteArray::fromStdString(binary)},
        {"del",
         "DELETE",
         [](HTTP &h, const std::string &u, std::string &o) { return h.del(u, {}, o); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.script(c.method, "/echo", {200, {}, "reply-of-" + c.method, false, {}});
        HTTP http;
        std::string output;
        ASSERT_TRUE(c.run(http, url(QStringLiteral("/echo")), output)) << http.getErrorMessage();
        EXPECT_EQ(http.getResponseCode(), 200);
        EXPECT_EQ(http.getErrorCode(), 0);
        EXPECT_EQ(output, ("reply-of-" + c.method).toStdString());
        const auto received = server.requestsTo("/echo");
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].method, c.method);
        EXPECT_EQ(received[0].body, c.body);
    }
}

TEST_F(HttpTest, HeadersAreSentInOrderAndIncludedReplyHeadersComeFirst)
{
    server.script("POST", "/upload", {201, {{"X-Quib-Signature", "abc"}}, "{\"a\":1}", false, {}});
    HTTP http;
    std::string output;
    ASSERT_TRUE(http.post(url(QStringLiteral("/upload")), {"B-Second:2", "A-First:1"}, "x", 1,
                          output, true));
    EXPECT_EQ(output.rfind("HTTP/1.1 201", 0), 0u) << output;
    EXPECT_NE(output.find("X-Quib-Signature: abc\r\n"), std::string::npos);
    EXPECT_EQ(output.substr(output.size() - 7), "{\"a\":1}");

    const auto received = server.requestsTo("/upload");
    ASSERT_EQ(received.size(), 1);
    const QList<QByteArray> lines = received[0].headerLines;
    const int second = lines.indexOf("B-Second:2");
    ASSERT_GE(second, 0) << lines.join('|').toStdString();
    EXPECT_EQ(lines.indexOf("A-First:1"), second + 1);
}

TEST_F(HttpTest, NotFoundIsAReplyAndNeverRetried)
{
    openHttpDns();
    HTTP http;
    std::string output;
    EXPECT_TRUE(http.get(url(QStringLiteral("/missing")), {}, output));
    EXPECT_EQ(http.getResponseCode(), 404);
    EXPECT_EQ(server.requestsTo("/missing").size(), 1);
}

TEST_F(HttpTest, LargeBinaryDownloadArrivesIntact)
{
    constexpr int kSize = 64 * 1024 * 1024;
    HTTP http;
    std::string output;
    ASSERT_TRUE(
        http.download(url(QStringLiteral("/__devserver/bytes?size=%1").arg(kSize)), {}, output));
    ASSERT_EQ(output.size(), static_cast<size_t>(kSize));
    const auto served = server.requestsTo("/__devserver/bytes");
    ASSERT_EQ(served.size(), 1);
    EXPECT_EQ(sha256Hex(output), served[0].replyHeader("X-Devserver-Sha256"));
}

TEST_F(HttpTest, ConcurrentExchangesOnThePoolEachGetTheirOwnBody)
{
    constexpr int kExchanges = 16;
    QThreadPool::globalInstance()->setMaxThreadCount(kExchanges);
    QList<QFuture<std::string>> running;
    for (int i = 0; i < kExchanges; ++i) {
        const std::string target
            = url(QStringLiteral("/__devserver/bytes?size=%1").arg(100000 + i));
        running.append(QtConcurrent::run([target] {
            HTTP http;
            std::string output;
            http.get(target, {}, output);
            return output;
        }));
    }
    std::vector<std::string> bodies;
    for (QFuture<std::string> &exchange : running)
        bodies.push_back(exchange.result());
    QMap<QByteArray, QByteArray> servedHashBySize;
    for (const DevServer::Request &request : server.requests())
        servedHashBySize.insert(request.query, request.replyHeader("X-Devserver-Sha256"));
    for (int i = 0; i < kExchanges; ++i) {
        SCOPED_TRACE(i);
        const std::string &body = bodies[i];
        ASSERT_EQ(body.size(), static_cast<size_t>(100000 + i));
        EXPECT_EQ(sha256Hex(body),
                  servedHashBySize.value("size=" + QByteArray::number(100000 + i)));
    }
}

TEST_F(HttpTest, FreshObjectAndRefusedConnection)
{
    HTTP http;
    EXPECT_EQ(http.getResponseCode(), -1);
    EXPECT_EQ(http.getErrorCode(), -1);
    EXPECT_EQ(http.getErrorMessage(), "");

    std::string output;
    // Nothing listens on 127.0.0.1 at the pinned-only port.
    EXPECT_FALSE(http.get(server.pinnedUrl(QStringLiteral("/x")).toStdString(), {}, output));
    EXPECT_EQ(http.getErrorCode(), 7);
    EXPECT_EQ(http.getResponseCode(), -1);
    EXPECT_FALSE(http.getErrorMessage().empty());
}

TEST_F(HttpTest, TrustComesFromTheCaFileSetting)
{
    ServiceSettings::setValue(QStringLiteral("service/caFile"), QString());
    HTTP untrusted;
    std::string output;
    EXPECT_FALSE(untrusted.get(url(QStringLiteral("/x")), {}, output));
    EXPECT_EQ(untrusted.getErrorCode(), 60);

    server.writeServiceSettings();
    HTTP trusted;
    EXPECT_TRUE(trusted.get(url(QStringLiteral("/x")), {}, output)) << trusted.getErrorMessage();
}

TEST_F(HttpTest, NameNotInTheCertificateFailsAndIsNotRetried)
{
    openHttpDns();
    LogCapture log;
    HTTP http;
    std::string output;
    EXPECT_FALSE(
        http.get(server.httpsUrl(QStringLiteral("/x"), QStringLiteral("127.0.0.2")).toStdString(),
                 {}, output));
    EXPECT_EQ(http.getErrorCode(), 60);
    EXPECT_FALSE(log.contains("[httpdns] retry")) << log.text();
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreSpoken)
{
    HTTP file;
    std::string output;
    EXPECT_FALSE(file.get("file:///etc/hostname", {}, output));
    EXPECT_EQ(file.getErrorCode(), 1);
    EXPECT_TRUE(output.empty());

    server.script("GET", "/away", {302, {{"Location", "file:///etc/hostname"}}, "", false, {}});
    HTTP redirected;
    EXPECT_FALSE(redirected.getRedirection(url(QStringLiteral("/away")), {}, output));
    EXPECT_EQ(redirected.getErrorCode(), 1);
    EXPECT_TRUE(output.empty());

    server.script("GET", "/plain", {200, {}, "plain", false, {}});
    HTTP plain;
    EXPECT_TRUE(plain.get(server.httpUrl(QStringLiteral("/plain")).toStdString(), {}, output));
    EXPECT_EQ(output, "plain");
}

TEST_F(HttpTest, RedirectionsAreFollowedToTheFinalBody)
{
    server.script("GET", "/first", {302, {{"Location", "/second"}}, "moved", false, {}});
    server.script("GET", "/second", {200, {}, "final", false, {}});
    HTTP http;
    std::string output;
    ASSERT_TRUE(http.getRedirection(url(QStringLiteral("/first")), {}, output));
    EXPECT_EQ(http.getResponseCode(), 200);
    EXPECT_EQ(output, "final");
}

// A chain of redirections is followed for ten hops; the eleventh fails the exchange at once,
// long before its time-out, with libcurl's own code.
TEST_F(HttpTest, RedirectionsStopAfterTenHops)
{
    for (int hop = 0; hop <= 10; ++hop)
        server.script("GET", "/hop" + QByteArray::number(hop),
                      {302, {{"Location", "/hop" + QByteArray::number(hop + 1)}}, "moved", false, {}},
                      hop == 0 ? 1 : 2);
    server.script("GET", "/hop11", {200, {}, "final", false, {}});

    HTTP ten;
    std::string output;
    ASSERT_TRUE(ten.getRedirection(url(QStringLiteral("/hop1")), {}, output)) << ten.getErrorMessage();
    EXPECT_EQ(output, "final");

    HTTP eleven;
    output.clear();
    EXPECT_FALSE(eleven.getRedirection(url(QStringLiteral("/hop0")), {}, output));
    EXPECT_EQ(eleven.getErrorCode(), 47);
    EXPECT_EQ(eleven.getErrorMessage(), "more than 10 redirections");
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(server.requestsTo("/hop11").size() == 1) << "the eleventh target is not asked";
}

// The custom header lines (the name service's token among them) stay with the first URL's
// scheme, host and port: a redirection elsewhere gets none, also when it later comes back.
TEST_F(HttpTest, RedirectionsToAnotherHostCarryNoHeaderLines)
{
    const QString other = QStringLiteral("127.0.0.1");
    server.script("GET", "/here", {302, {{"Location", "/here/again"}}, "", false, {}});
    server.script("GET", "/here/again",
                  {302,
                   {{"Location", server.httpsUrl(QStringLiteral("/there"), other).toUtf8()}},
                   "moved",
                   false,
                   {}});
    server.script(
        "GET", "/there",
        {307, {{"Location", server.httpsUrl(QStringLiteral("/back")).toUtf8()}}, "", false, {}});
    server.script("GET", "/back", {200, {}, "final", false, {}});
    HTTP http;
    std::string output = "kept:";
    ASSERT_TRUE(http.getRedirection(url(QStringLiteral("/here")),
                                    {"X-AUTH-PROJECT:w89", "X-AUTH-TOKEN:token.secret"}, output))
        << http.getErrorMessage();
    EXPECT_EQ(http.getResponseCode(), 200);
    EXPECT_EQ(output, "kept:final");

    struct Case
    {
        QByteArray path;
        bool withToken;
    };
    for (const Case &c : {Case{"/here", true}, Case{"/here/again", true}, Case{"/there", false},
                          Case{"/back", false}}) {
        SCOPED_TRACE(c.path.toStdString());
        const auto received = server.requestsTo(c.path);
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].header("X-AUTH-TOKEN"), c.withToken ? "token.secret" : "");
        EXPECT_EQ(received[0].header("X-AUTH-PROJECT"), c.withToken ? "w89" : "");
    }
}

// An object with a reply limit refuses a longer reply as a failure of its own, whether the
// length is declared or only counted on arrival (the header lines count where they are asked
// for), and keeps nothing of it.
TEST_F(HttpTest, RepliesAboveTheLimitFailWithACode)
{
    constexpr std::size_t kLimit = 1000;
    struct Case
    {
        const char *name;
        int bodySize;
        bool includeHeaders;
        bool arrives;
    };
    const Case cases[] = {
        {"exactly the limit", 1000, false, true},
        {"one byte above, declared", 1001, false, false},
        {"far above, declared", 5000000, false, false},
        {"header lines push it above", 900, true, false},
        {"with header lines below", 500, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("POST", "/sized", {200, {}, QByteArray(c.bodySize, 'x'), false, {}});
        HTTP http(kLimit);
        std::string output = "kept:";
        const bool arrived
            = http.post(url(QStringLiteral("/sized")), {}, "b", 1, output, c.includeHeaders);
        EXPECT_EQ(arrived, c.arrives) << http.getErrorMessage();
        if (c.arrives) {
            EXPECT_EQ(output.substr(output.size() - c.bodySize), std::string(c.bodySize, 'x'));
            continue;
        }
        EXPECT_EQ(http.getErrorCode(), 63);
        EXPECT_EQ(http.getErrorMessage(), "reply larger than 1000 bytes");
        EXPECT_EQ(output, "kept:");
    }

    server.script("GET", "/sized", {200, {}, QByteArray(1001, 'x'), false, {}});
    openHttpDns();
    HTTP easy(kLimit);
    std::string output;
    EXPECT_FALSE(easy.get(url(QStringLiteral("/sized")), {}, output));
    EXPECT_EQ(easy.getErrorCode(), 63);
    EXPECT_EQ(easy.getErrorMessage(), "reply larger than 1000 bytes");
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(server.requestsTo("/sized").size(), 6) << "retried";
}

TEST_F(HttpTest, TheTrustedCaFileIsNamedOnceInTheLog)
{
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        HTTP http;
        std::string output;
        EXPECT_TRUE(http.get(url(QStringLiteral("/x")), {}, output));
    }
    EXPECT_EQ(log.count("trusted CA file " + server.caFile().toStdString() + ": "), 1)
        << log.text();
}

TEST(HttpRetryDecision, RetriesOnlyOutcomesThatPointAtTheNetworkPath)
{
    struct Case
    {
        bool completed;
        int responseCode;
        int errorCode;
        bool retry;
    };
    const Case cases[] = {
        {true, 408, 0, true},   {true, 502, 0, true},   {true, 503, 0, true},
        {true, 504, 0, true},   {true, 404, 0, false},  {true, 500, 0, false},
        {true, 301, 0, false},  {false, -1, 6, true},   {false, -1, 7, true},
        {false, -1, 28, true},  {false, -1, 55, true},  {false, -1, 56, true},
        {false, -1, 60, false}, {false, -1, 35, false}, {false, -1, 52, false},
        {false, -1, 3, false},  {false, 503, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.completed << ' ' << c.responseCode << ' ' << c.errorCode);
        EXPECT_EQ(http_retry::worthRetrying(c.completed, c.responseCode, c.errorCode), c.retry);
    }
    EXPECT_TRUE(http_retry::excluded("https://h/app/v1/moment/list"));
    EXPECT_TRUE(http_retry::excluded("https://h/app/v1/game_discussion?x"));
    EXPECT_FALSE(http_retry::excluded("https://h/app/v1/Moment/list"));
}

TEST_F(HttpTest, RetryArrivesOnTheResolvedAddressWithTheSameHostAndName)
{
    openHttpDns();
    server.script("GET", "/busy", {503, {}, "first", false, {}}, 1, QStringLiteral("127.0.0.1"));
    server.script("GET", "/busy", {200, {}, "second", false, {}}, 1, QStringLiteral("127.0.0.2"));
    LogCapture log;
    HTTP http;
    std::string output;
    ASSERT_TRUE(http.get(url(QStringLiteral("/busy?token=secret")), {}, output));
    EXPECT_EQ(output, "second");
    EXPECT_EQ(http.getResponseCode(), 200);

    const auto received = server.requestsTo("/busy");
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].local, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(received[1].local, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(received[1].header("Host"), received[0].header("Host"));
    EXPECT_EQ(received[1].sni, QStringLiteral("localhost"));
    EXPECT_EQ(log.count("[httpdns] retry errCode=0 respCode=503 url="), 1) << log.text();
    EXPECT_EQ(log.count("[httpdns] retry done ok=true resolved_url=https://127.0.0.2:"), 1);
    EXPECT_FALSE(log.contains("secret")) << log.text();
}

TEST_F(HttpTest, RefusedThroughTheSystemResolverSucceedsThroughThePin)
{
    openHttpDns();
    server.script("GET", "/pinned", {200, {}, "pinned", false, {}});
    HTTP http;
    std::string output;
    ASSERT_TRUE(http.get(server.pinnedUrl(QStringLiteral("/pinned")).toStdString(), {}, output))
        << http.getErrorMessage();
    EXPECT_EQ(output, "pinned");
    EXPECT_EQ(http.getErrorCode(), 0);
}

TEST_F(HttpTest, RetryOutcomesThatLeaveTheFirstResult)
{
    struct Case
    {
        const char *name;
        QString path;
        bool open;
        bool answer;
        const char *line; // the one retry line written, or none
    };
    const Case cases[] = {
        {"excluded moment", QStringLiteral("/app/v1/moment/list"), true, true,
         "[httpdns] retry excluded url="},
        {"excluded discussion", QStringLiteral("/game_discussion/x"), true, true,
         "[httpdns] retry excluded url="},
        {"closed", QStringLiteral("/busy"), false, true, nullptr},
        {"no answer", QStringLiteral("/busy"), true, false,
         "[httpdns] retry errCode=0 respCode=503"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        openHttpDns();
        httpdns::Manager::SetOpen(c.open);
        if (!c.answer)
            server.command({{QStringLiteral("cmd"), QStringLiteral("httpdns.answer")},
                            {QStringLiteral("host"), QStringLiteral("localhost")},
                            {QStringLiteral("none"), true}});
        server.script("GET", c.path.toUtf8(), {503, {}, "busy", false, {}}, 5);
        LogCapture log;
        HTTP http;
        std::string output;
        EXPECT_TRUE(http.get(url(c.path), {}, output));
        EXPECT_EQ(http.getResponseCode(), 503);
        EXPECT_EQ(output, "busy");
        EXPECT_EQ(server.requestsTo(c.path.toUtf8()).size(), 1);
        EXPECT_FALSE(log.contains("retry done")) << log.text();
        if (c.line)
            EXPECT_EQ(log.count(c.line), 1) << log.text();
        else
            EXPECT_FALSE(log.contains("[httpdns] retry")) << log.text();
    }
}

TEST_F(HttpTest, UpperCaseMomentIsRetried)
{
    openHttpDns();
    server.script("GET", "/app/v1/Moment/list", {503, {}, "busy", false, {}}, 1,
                  QStringLiteral("127.0.0.1"));
    HTTP http;
    std::string output;
    EXPECT_TRUE(http.get(url(QStringLiteral("/app/v1/Moment/list")), {}, output));
    EXPECT_EQ(server.requestsTo("/app/v1/Moment/list").size(), 2);
}

TEST_F(HttpTest, RetryResetAtTheTransportKeepsTheFirstStatus)
{
    openHttpDns();
    server.script("GET", "/busy", {503, {}, "first", false, {}}, 1, QStringLiteral("127.0.0.1"));
    server.script("GET", "/busy", {0, {}, {}, true, {}}, 1, QStringLiteral("127.0.0.2"));
    HTTP http;
    std::string output;
    EXPECT_FALSE(http.get(url(QStringLiteral("/busy")), {}, output));
    EXPECT_EQ(http.getErrorCode(), 56);
    EXPECT_EQ(http.getResponseCode(), 503);
    EXPECT_TRUE(output.empty());
}

TEST_F(HttpTest, BufferPostWithoutBytesIsRefused)
{
    HTTP http;
    std::string output;
    EXPECT_FALSE(http.post(url(QStringLiteral("/upload")), {}, nullptr, 4, output, true));
    EXPECT_FALSE(http.getErrorMessage().empty());
    EXPECT_EQ(http.getResponseCode(), -1);
    EXPECT_TRUE(server.requestsTo("/upload").isEmpty());
}

TEST(HttpResolveUrl, SplitsUrlsForTheRetry)
{
    struct Case
    {
        const char *url;
        bool found;
        const char *host;
        const char *port;
        const char *path;
    };
    const Case cases[] = {
        {"https://h:8080/p?q", true, "h", "8080", "/p?q"},
        {"https://h?x", true, "h", "443", "?x"},
        {"HTTPS://h/", true, "h", "80", "/"},
        {"http://h#f", true, "h", "80", "#f"},
        {"https://h:/", true, "h:", "443", "/"},
        {"https://h", true, "h", "443", "/"},
        {"h/no-scheme", false, "", "", ""},
        {"ab", false, "", "", ""},
        {"https:///x", false, "", "", ""},
        {"https://:80/x", false, "", "", ""},
    };
    httpdns::Manager::SetOpen(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const auto resolved = HTTP::resolveUrl(c.url);
        ASSERT_EQ(resolved.has_value(), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(resolved->host, c.host);
        EXPECT_EQ(resolved->port, c.port);
        EXPECT_EQ(resolved->path, c.path);
        EXPECT_EQ(resolved->address, c.host); // HTTP-DNS closed: the host stays
        EXPECT_EQ(resolved->resolvedUrl, resolved->scheme + "://" + c.host + ":" + c.port + c.path);
    }
}

} // namespace
