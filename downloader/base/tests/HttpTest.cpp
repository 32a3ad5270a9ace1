/*
 * Sends HttpGet and HttpPost requests to a local DevServer, with a scripted fail-over manager and
 * a pinning HTTP-DNS client installed in the process-wide hooks. A request first asks the manager
 * for advice, goes to the advised URL, pinned through HTTP-DNS if the advice says so, and then
 * reports its outcome to the manager. The fakes record these calls and the server records what
 * reached it, so a test can check both ends. The server must be running and its settings written
 * before the first request.
 */
#include "base/Http.h"
#include "DevServer.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"
#include "testsupport/LogCapture.h"

#include <QFile>

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <mutex>

using namespace fetchrelay;
using namespace fetchrelay::base;

namespace {

DevServer::Reply reply(int status, const QByteArray &body)
{
    DevServer::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

// A fail-over manager that hands out scripted advice and records the reports.
class ScriptedFailOver : public CdnFailOver
{
public:
    FailOverAdvice GetAdvice(const std::string &rawUrl, bool isCdn, int retryCount) override
    {
        asked.push_back({rawUrl, isCdn, retryCount});
        // Without scripted advice the URL passes through unchanged, under the domain "own" with
        // index -1 and no HTTP-DNS.
        return next ? *next : FailOverAdvice{rawUrl, "own", -1, false};
    }
    void ReportFailure(const FailOverAdvice &advice) override { failures.push_back(advice.Url); }
    void ReportSuccess(const FailOverAdvice &advice) override { successes.push_back(advice.Url); }

    struct Asked
    {
        std::string url;
        bool isCdn;
        int retryCount;
    };
    std::vector<Asked> asked;
    // Stays in force for every request until it is reset, so a test must clear it before a request
    // that should go to its own URL.
    std::optional<FailOverAdvice> next;
    std::vector<std::string> failures;
    std::vector<std::string> successes;
};

// Answers every URL with the same host:port:address entry, which leads a name that does not
// resolve to the local server.
class PinningHttpDns : public HttpDnsClient
{
public:
    explicit PinningHttpDns(std::string entry)
        : m_entry(std::move(entry))
    {}
    std::string pin(const std::string &url) override
    {
        pinned.push_back(url);
        return m_entry;
    }
    std::vector<std::string> pinned;

private:
    std::string m_entry;
};

class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // server.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        // Keeps the wait for the silent server in the stall test down to about a second.
        ServiceSettings::setValue(QStringLiteral("fetchrelay/httpStallSeconds"), 1);
        SetCdnFailOver(failOver);
    }
    void TearDown() override
    {
        // The hooks outlive the fixture; without this, later requests in the process would still
        // reach these fakes.
        SetCdnFailOver(nullptr);
        SetHttpDnsClient(nullptr);
    }

    std::string https(const QString &path) const { return server.httpsUrl(path).toStdString(); }
    std::string http(const QString &path) const { return server.httpUrl(path).toStdString(); }

    // Common name and decimal serial number of the server's certificate.
    std::pair<std::string, std::string> serverCertificate() const
    {
        QFile file(server.stateDir() + QStringLiteral("/server.pem"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pem = file.readAll();
        // The BIO reads straight from pem's memory without copying it, so pem must live until the
        // BIO is freed.
        BIO *bio = BIO_new_mem_buf(pem.constData(), pem.size());
        X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        char cn[256] = {};
        X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
        // A serial number may be longer than 64 bits, so it goes through a BIGNUM to reach the
        // decimal form that the log line shows.
        BIGNUM *serial = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
        char *decimal = BN_bn2dec(serial);
        // Copies both strings, so the decimal text can be freed right after.
        std::pair<std::string, std::string> result{cn, decimal};
        OPENSSL_free(decimal);
        BN_free(serial);
        X509_free(cert);
        return result;
    }

    LogCapture log;
    DevServer server;
    std::shared_ptr<ScriptedFailOver> failOver = std::make_shared<ScriptedFailOver>();
};

// The local server takes seconds to start, so each test covers several behaviours.
TEST_F(HttpTest, RequestsCarryTheUserAgentLogCertificatesAndReportOutcomes)
{
    server.script("GET", "/ua", reply(200, "hello"));
    // The flag and the number are passed on to GetAdvice as isCdn and retryCount; the number also
    // appears in the log as tryIndex.
    const Result<HttpResponse> response = HttpGet(https("/ua"), true, 0);
    ASSERT_TRUE(response.ok()) << response.error().text();
    EXPECT_EQ(response.value().StatusCode, 200);
    EXPECT_EQ(response.value().Body, "hello");
    const QList<DevServer::Request> requests = server.requestsTo("/ua");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].header("User-Agent"), "b27_manager_Hs2Wn7Lr");
    EXPECT_EQ(requests[0].method, "GET");
    const auto [cn, serial] = serverCertificate();
    // The expected values are read from the server's own certificate file, so the test holds for
    // whatever certificate that server uses.
    EXPECT_TRUE(
        log.contains("Certificate Common Name: " + cn + " , Serial Number: " + serial + " "))
        << log.text();
    EXPECT_TRUE(
        log.contains("[http] HttpGet tryIndex=0, domain=own, domainIndex=-1, useHttpDns=false"));

    server.script("POST", "/report", reply(500, "oops"));
    const Result<HttpResponse> serverError = HttpPost(http("/report"), false, 0);
    ASSERT_TRUE(serverError.ok()) << serverError.error().text();
    EXPECT_EQ(serverError.value().StatusCode, 500) << "any status is a response";
    const QList<DevServer::Request> posts = server.requestsTo("/report");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    // HttpPost sends no body; what it has to say must be in the URL.
    EXPECT_EQ(posts[0].bodySize, 0);
    EXPECT_TRUE(log.contains("No TLS connection, so no certificates available."));
    EXPECT_TRUE(log.contains("[http] HttpPost tryIndex=0"));
    EXPECT_FALSE(failOver->asked.back().isCdn);

    // Nothing is expected to listen on port 1, so the connection is refused without a long wait.
    const Result<HttpResponse> refused = HttpGet("http://127.0.0.1:1/refused", true, 1);
    ASSERT_FALSE(refused.ok());
    // rfind with position 0 tests for a prefix: the rest of the message comes from lower layers
    // and is left open.
    EXPECT_EQ(refused.error().text().rfind("Get \"http://127.0.0.1:1/refused\": ", 0), 0u)
        << refused.error().text();
    // The POST answered with 500 counts as a success, because its host did respond; only the
    // refused connection is a failure.
    EXPECT_EQ(failOver->successes, (std::vector<std::string>{https("/ua"), http("/report")}));
    EXPECT_EQ(failOver->failures, std::vector<std::string>{"http://127.0.0.1:1/refused"});

    // This URL is rejected while the request is being built, so there is no outcome to report and
    // the failure list stays at one entry.
    EXPECT_FALSE(HttpGet("not a url", true, 0).ok());
    EXPECT_TRUE(log.contains("[http] HttpGet new request failed, url: not a url"));
    EXPECT_EQ(failOver->failures.size(), 1u)
        << "the manager is not told about a request never made";
}

TEST_F(HttpTest, AdvisedDomainHttpDnsAndTheStallLimit)
{
    server.script("GET", "/manifest", reply(200, "backup"));
    const std::string backup = QStringLiteral("127.0.0.1:%1").arg(server.httpPort()).toStdString();
    // Names under .invalid never resolve, so an answer to the next request proves that it went to
    // the advised address.
    failOver->next = FailOverAdvice{"http://" + backup + "/manifest", backup, 0, false};
    const Result<HttpResponse> advised = HttpGet("http://primary.invalid/manifest", true, 3);
    ASSERT_TRUE(advised.ok()) << advised.error().text();
    EXPECT_EQ(advised.value().Body, "backup");
    EXPECT_EQ(failOver->asked.back().retryCount, 3);
    // The domain and its index come from the advice, the try index from the caller.
    EXPECT_TRUE(log.contains("[http] HttpGet tryIndex=3, domain=" + backup
                             + ", domainIndex=0, useHttpDns=false"));

    // The port is part of the entry and has to equal the one in the URL requested below.
    const auto dns = std::make_shared<PinningHttpDns>(
        QStringLiteral("cdn.example.invalid:%1:127.0.0.1").arg(server.httpPort()).toStdString());
    SetHttpDnsClient(dns);
    server.script("GET", "/chunk", reply(200, "via http-dns"));
    const std::string url = QStringLiteral("http://cdn.example.invalid:%1/chunk")
                                .arg(server.httpPort())
                                .toStdString();
    // The last field turns HTTP-DNS on. The URL itself stays the same, so only the pinned address
    // can make it reachable.
    failOver->next = FailOverAdvice{url, "cdn.example.invalid", -1, true};
    const Result<HttpResponse> pinned = HttpGet(url, true, 2);
    ASSERT_TRUE(pinned.ok()) << pinned.error().text();
    EXPECT_EQ(pinned.value().Body, "via http-dns");
    // pin() is asked exactly once and gets the whole URL, not just the host; the advised request
    // before it did not count because no client was installed then.
    EXPECT_EQ(dns->pinned, std::vector<std::string>{url});

    // A server that accepts and never answers: the stall limit (1 s here) ends the request.
    failOver->next.reset();
    DevServer::Reply held;
    held.hold = QStringLiteral("stall");
    server.script("GET", "/silent", held);
    const Result<HttpResponse> silent = HttpGet(http("/silent"), false, 0);
    EXPECT_FALSE(silent.ok());
    // The word tells the stall limit apart from other ways in which this request could fail.
    EXPECT_NE(silent.error().text().find("slow"), std::string::npos) << silent.error().text();
    // Lets the held reply go before the fixture takes the server down.
    server.release(QStringLiteral("stall"));
}

// Redirects are followed like the fetch queue's: a few hops, to another host too, http and https
// only; a loop ends with an error.
TEST_F(HttpTest, RedirectsAreFollowedWithinTheirLimits)
{
    auto redirect = [](const QString &to) {
        DevServer::Reply r;
        r.status = 302;
        r.headers = {{"Location", to.toUtf8()}};
        return r;
    };
    // A relative Location, which has to be resolved against the URL that was asked for.
    server.script("GET", "/moved", redirect(QStringLiteral("/moved/1")));
    // An absolute Location that names its host explicitly, so the second hop leaves the first host
    // name.
    server.script("GET", "/moved/1", redirect(server.httpsUrl("/moved/2", "127.0.0.1")));
    server.script("GET", "/moved/2", reply(200, "manifest"));
    const Result<HttpResponse> moved = HttpGet(https("/moved"), false, 0);
    ASSERT_TRUE(moved.ok()) << moved.error().text();
    EXPECT_EQ(moved.value().StatusCode, 200);
    EXPECT_EQ(moved.value().Body, "manifest");
    const QList<DevServer::Request> other = server.requestsTo("/moved/2");
    ASSERT_EQ(other.size(), 1);
    // The user agent has to be sent again on a followed request, not only on the first one.
    EXPECT_EQ(other[0].header("User-Agent"), "b27_manager_Hs2Wn7Lr");

    server.script("GET", "/elsewhere", redirect(QStringLiteral("ftp://127.0.0.1/manifest")));
    // A target with another scheme makes the whole request fail; the 302 is not handed back as a
    // response.
    EXPECT_FALSE(HttpGet(https("/elsewhere"), false, 0).ok());

    server.script("GET", "/loop", redirect(QStringLiteral("/loop")), 50);
    const Result<HttpResponse> loop = HttpGet(https("/loop"), false, 0);
    ASSERT_FALSE(loop.ok());
    // The first request plus ten followed redirects make 11; the redirect in the eleventh reply is
    // not followed and ends in the error.
    EXPECT_EQ(server.requestsTo("/loop").size(), 11);
}

} // namespace
