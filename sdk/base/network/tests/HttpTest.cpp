// qbase::Http against the local platform server over loopback TLS.
#include "http.h"

#include "DevServer.h"
#include "LogRecords.h"
#include "QtPrinters.h"
#include "Replies.h"
#include "log_impl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <future>

namespace {

// googletest builds a new fixture object for each test, so scripted replies and recorded requests
// don't carry over from one test to the next. The settings made through the static Http functions
// belong to the process and do carry over.
class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a server that isn't there.
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns")}))
            << server.errorString().toStdString();
        qbase::Http::GlobalInit(CURL_GLOBAL_ALL_FLAGS);
        // Set again before each test because the setting outlives the fixture, while the CA file
        // belongs to this test's server.
        qbase::Http::SetTrustedRootsFile(server.caFile().toStdString());
    }

    std::string url(const QString &pathAndQuery) const
    {
        return server.httpsUrl(pathAndQuery).toStdString();
    }

    // The value of libcurl's CURL_GLOBAL_ALL: its SSL bit 1 plus its WIN32 bit 2. This test
    // doesn't include curl's header itself.
    static constexpr long CURL_GLOBAL_ALL_FLAGS = 3;
    DevServer server;
};

TEST_F(HttpTest, ErrorStatusesAreRepliesNotFailures)
{
    for (const int status : {404, 503}) {
        SCOPED_TRACE(status);
        server.script("GET", "/status", reply(status, "the server's own body"));
        qbase::Http http;
        // Before the first exchange the code is -1, which differs from the 0 left by an exchange
        // that got no response. The check needs an unused object, hence a new Http per status.
        EXPECT_EQ(http.GetResponseCode(), -1);
        std::string body, headers;
        // The return value is the transport's result and 0 means the exchange was completed. The
        // status is reported separately, so 404 and 503 give 0 as well.
        EXPECT_EQ(http.Request(url("/status"), body, headers, true), 0);
        EXPECT_EQ(http.GetResponseCode(), status);
        EXPECT_EQ(body, "the server's own body");
        EXPECT_EQ(http.GetUrl(), url("/status"));
        EXPECT_GE(http.GetTotalTime(), 0.0);
    }
}

TEST_F(HttpTest, PostSendsItsBodyAndAnEmptyOneWithLengthZero)
{
    server.script("POST", "/form", reply(200, "ok"), 2);
    for (const char *body : {"a=1&b=2", ""}) {
        SCOPED_TRACE(body);
        qbase::Http http;
        // This string hides the helper function reply() for the rest of the loop body, so the
        // replies are scripted before the loop.
        std::string reply, headers;
        ASSERT_EQ(http.RequestWithHeaders(url("/form"), body, reply, headers, true), 0);
        EXPECT_EQ(reply, "ok");
    }
    const QList<DevServer::Request> requests = server.requestsTo("/form");
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].body, "a=1&b=2");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "");
    // An empty body must still announce its length. A request without the header would give an
    // empty value here and fail.
    EXPECT_EQ(requests[1].header("Content-Length"), "0");
}

TEST_F(HttpTest, RedirectsAreFollowedWithEveryHeaderBlockKept)
{
    server.script("GET", "/old", reply(302, "moved", {{"Location", "/new"}}));
    server.script("GET", "/new", reply(200, "arrived", {{"X-Final", "yes"}}));
    qbase::Http http;
    std::string body, headers;
    ASSERT_EQ(http.Request(url("/old"), body, headers, true), 0);
    EXPECT_EQ(body, "arrived");
    EXPECT_EQ(http.GetResponseCode(), 200);
    // The buffer should hold the 302 block, a blank line, the 200 block and a blank line. The
    // first blank line found is therefore the end of the redirect's block.
    const std::size_t first = headers.find("HTTP/1.1 302");
    const std::size_t blank = headers.find("\r\n\r\n");
    const std::size_t second = headers.find("HTTP/1.1 200");
    EXPECT_EQ(first, 0u) << headers;
    EXPECT_LT(blank, second) << "the redirect's block ends before the final one begins";
    // Searching from the second status line proves that the header belongs to the final reply. Had
    // that line been absent, the search would start at npos and find nothing.
    EXPECT_NE(headers.find("X-Final: yes\r\n", second), std::string::npos);
    EXPECT_EQ(headers.substr(headers.size() - 4), "\r\n\r\n");
}

TEST_F(HttpTest, RefusedConnectionHasStatusZeroAndIsStillLogged)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The log thread now writes its records into the pipe, where the test can read them back.
    qbase::Log_Impl::Instance().SetFileDescriptor(pipeFds[1]);
    // Switches off the optional parts of the prefix, leaving ")<<<<". ClearFlags ignores a mask
    // that holds the descriptor bit, so the pipe stays the target.
    qbase::Log_Impl::Instance().ClearFlags(0xFF);
    qbase::LogSetKey(kTestLogKey);
    // The threshold starts at -1, which lets nothing through. 14 admits both the detail line and
    // the error line expected below.
    qbase::LogSetLevel(14);

    qbase::Http http;
    std::string body;
    // The pinned-only port listens on 127.0.0.2 alone.
    EXPECT_EQ(http.RequestBody(server.pinnedUrl("/x", "127.0.0.1").toStdString(), body, true), 7);
    // With the connection refused (curl's result 7) no status line arrives, so the code is 0 and
    // no longer the initial -1.
    EXPECT_EQ(http.GetResponseCode(), 0);
    EXPECT_TRUE(body.empty());

    std::string records;
    char c = 0;
    int lines = 0;
    // read() blocks until the log thread has written, so no sleep is needed. The loop stops at the
    // second newline, one per record, because the write end stays open and end of file would never
    // come.
    while (lines < 2 && ::read(pipeFds[0], &c, 1) == 1) {
        records += c;
        lines += c == '\n';
    }
    const std::vector<std::string> logged = decipherLogRecords(records, kTestLogKey);
    ASSERT_EQ(logged.size(), 2u);
    // Only the start is compared, since the cost that follows differs from run to run.
    EXPECT_EQ(logged[0].find(")<<<<[Http::CurlHelper] code=0 cost="), 0u) << logged[0];
    EXPECT_EQ(logged[1].find(")<<<<[ERROR]qbase::Http: curl_easy_perform() failed error 7: "), 0u)
        << logged[1];
}

TEST_F(HttpTest, SecondExchangeOnTheObjectSendsNoHeaders)
{
    server.script("GET", "/twice", reply(200, "x"), 2);
    qbase::Http http;
    // Added once, before two exchanges: the header goes out with the first and is used up by it.
    EXPECT_EQ(http.AddHeader("X-Probe", "one"), 0);
    std::string body;
    ASSERT_EQ(http.RequestBody(url("/twice"), body, true), 0);
    ASSERT_EQ(http.RequestBody(url("/twice"), body, true), 0);
    EXPECT_EQ(body, "xx") << "bodies are appended";
    const QList<DevServer::Request> requests = server.requestsTo("/twice");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("X-Probe"), "one");
    EXPECT_EQ(requests[1].header("X-Probe"), "");
}

TEST_F(HttpTest, AHeaderWithAnEmptyValueIsSent)
{
    server.script("GET", "/empty", reply(200, "x"));
    qbase::Http http;
    // libcurl takes a custom header with nothing after its colon as an order to leave that header
    // out, so an empty value needs a form of its own.
    http.AddHeader("X-Empty", "");
    std::string body;
    ASSERT_EQ(http.RequestBody(url("/empty"), body, true), 0);
    const QList<DevServer::Request> requests = server.requestsTo("/empty");
    ASSERT_EQ(requests.size(), 1);
    // header() gives an empty string for an absent header too, so the name has to be looked up to
    // tell the two apart.
    EXPECT_TRUE(requests[0].headerNames().contains("X-Empty"));
    EXPECT_EQ(requests[0].header("X-Empty"), "");
}

TEST_F(HttpTest, TrustIsTheSystemStorePlusTheCaFile)
{
    server.script("GET", "/trust", reply(200, "trusted"));
    qbase::Http::SetTrustedRootsFile("");
    std::string body;
    // Result 60 is curl's failed peer verification. The handshake ends before a request is sent,
    // so the scripted reply is still there for the second call.
    EXPECT_EQ(qbase::Http().RequestBody(url("/trust"), body, true), 60);
    qbase::Http::SetTrustedRootsFile(server.caFile().toStdString());
    EXPECT_EQ(qbase::Http().RequestBody(url("/trust"), body, true), 0);
    EXPECT_EQ(body, "trusted");
}

TEST_F(HttpTest, TimeOutInWholeSeconds)
{
    DevServer::Reply held = reply(200, "late", {}, QStringLiteral("timeout"));
    server.script("GET", "/held", held);
    qbase::Http http;
    // The limit is in microseconds: 1'000'000 is one second. Result 28 below is curl's timeout.
    EXPECT_EQ(http.SetTimeout(1'000'000), 0);
    std::string body;
    EXPECT_EQ(http.RequestBody(url("/held"), body, true), 28);
    EXPECT_EQ(http.GetResponseCode(), 0);
    server.release(QStringLiteral("timeout"));

    // A limit below one second is one second, not none.
    held.hold = QStringLiteral("short");
    server.script("GET", "/held", held);
    qbase::Http hasty;
    // Cut to whole seconds, 999'999 would become 0, which libcurl reads as no limit, and the call
    // would wait for a reply that is released only afterwards.
    hasty.SetTimeout(999'999);
    std::string late;
    EXPECT_EQ(hasty.RequestBody(url("/held"), late, true), 28);
    server.release(QStringLiteral("short"));
}

// A reply above 2 MiB ends its exchange with a clear result; one of exactly 2 MiB is whole.
TEST_F(HttpTest, RepliesAboveTwoMebibytesAreRefused)
{
    // Exactly 2,097,152 bytes. The "above" case adds one more, the smallest reply that must be
    // refused, with curl's result 63.
    const QByteArray limit(int(qbase::Http::kMaxReplyBytes), 'x');
    struct Case
    {
        const char *name;
        DevServer::Reply answer;
        int result;
    } cases[] = {
        {"above", reply(200, limit + 'y'), 63},
        {"at the limit", reply(200, limit), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("GET", "/large", c.answer);
        qbase::Http http;
        std::string body;
        EXPECT_EQ(http.RequestBody(url("/large"), body, true), c.result);
        // Only an upper bound, so a refused reply may leave part of its body behind.
        EXPECT_LE(body.size(), qbase::Http::kMaxReplyBytes);
    }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreSpokenRedirectionsIncluded)
{
    // The first hop is plain HTTPS and is allowed. The refusal has to come from the check on the
    // redirect's target.
    server.script("GET", "/to-ftp", reply(302, "x", {{"Location", "ftp://127.0.0.1/secret"}}));
    const struct
    {
        const char *name;
        std::string url;
    } cases[] = {
        {"local-file", "file:///etc/hostname"},
        {"redirect-to-ftp", url("/to-ftp")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qbase::Http http;
        std::string body;
        // Result 1 is curl's unsupported protocol, expected both for a direct URL and for one
        // reached through a redirect.
        EXPECT_EQ(http.RequestBody(c.url, body, true), 1);
        // The 302 reply carries "x" itself, and that must not show up as the result either.
        EXPECT_EQ(body, "");
    }
}

} // namespace
