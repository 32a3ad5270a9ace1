// The post-update program's HTTP transport and web API calls against the local platform server.
#include "core/AppEnvironment.h"
#include "core/KivPostUpdateApplication.h"
#include "core/LogicRequest.h"
#include "core/network/http/HTTP.h"
#include "model/VideoCardModel.h"

#include "DevServer.h"
#include "SandboxHome.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace {

using postupdate::HTTP;
using postupdate::HttpState;
using postupdate::LogicRequest;

// Gives each test a sandboxed home, a running local server and a model provider. The order in
// SetUp counts: the server starts before its settings are written, and the settings are written
// before the environment reloads. A failed start is a fatal failure in SetUp, so the test body is
// then skipped.
class PostUpdateRequestTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        postupdate::AppEnvironment::reload();
        models
            = std::make_unique<ModelProvider>(&postupdate::KivPostUpdateApplication::createModel);
    }

    std::string url(const char *path) const { return server.httpsUrl(path).toStdString(); }

    // The one answer of a typed call, and how many times it was called back.
    template<class Resp>
    struct Answer
    {
        // Can be fulfilled once only; a second set_value would throw in the thread that calls
        // back.
        std::promise<Resp> promise;
        std::atomic<int> calls{0};

        std::function<void(Resp)> callback()
        {
            // The callback holds a bare pointer to this Answer, which therefore has to outlive the
            // call it was given to.
            return [this](Resp response) {
                // Only the first call delivers its response. Later ones just raise the counter, so
                // a test can report a repeated callback instead of ending in an exception.
                if (calls++ == 0)
                    promise.set_value(response);
            };
        }
        // Call it once per Answer: a promise hands out its future a single time and throws on the
        // second request.
        Resp wait()
        {
            auto future = promise.get_future();
            // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that
            // returns void.
            EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready)
                << "no callback";
            return future.get();
        }
    };

    DevServer server;
    // Declared after the server, so the models are destroyed while it still exists.
    std::unique_ptr<ModelProvider> models;
};

// The return value says whether the exchange completed, not whether the server was content: 404
// and 500 both give true, and the status is found in responseCode.
TEST_F(PostUpdateRequestTest, EveryMethodCompletesWithTheErrorStatus)
{
    const HTTP http;
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        DevServer::Reply reply;
        reply.status = status;
        reply.body = "no";
        for (const char *method : {"GET", "POST", "DELETE"})
            server.script(method, "/status", reply);
        // One state per method, so a code left by GET cannot pass for the result of POST or
        // DELETE.
        HttpState get, post, del;
        std::string body;
        EXPECT_TRUE(http.get(get, url("/status"), {}, body));
        EXPECT_TRUE(http.post(post, url("/status"), {}, "{}", body, false));
        EXPECT_TRUE(http.del(del, url("/status"), {}, body));
        EXPECT_EQ(get.responseCode, status);
        EXPECT_EQ(post.responseCode, status);
        EXPECT_EQ(del.responseCode, status);
    }
}

// The server keeps the reply back until release(), so get() can end only through the client's own
// limit. Unlike an error status, this returns false and fills both the error code and its text.
TEST_F(PostUpdateRequestTest, AHeldReplyFailsAtTheTotalBound)
{
    DevServer::Reply reply;
    reply.hold = QStringLiteral("held");
    server.script("GET", "/held", reply);
    const HTTP http(10, 300);
    HttpState state;
    std::string body;
    EXPECT_FALSE(http.get(state, url("/held"), {}, body));
    EXPECT_EQ(state.errorCode, 28) << state.errorText;
    EXPECT_FALSE(state.errorText.empty());
    // Lets the held reply go before the fixture takes the server down.
    server.release(QStringLiteral("held"));
}

TEST_F(PostUpdateRequestTest, OnlyTheGivenHeaderLinesAreSent)
{
    const HTTP http;
    HttpState state;
    std::string body;
    // The same HTTP object is used with and without a header line, since lines belong to a single
    // call and not to the object.
    ASSERT_TRUE(http.get(state, url("/plain"), {}, body));
    ASSERT_TRUE(http.get(state, url("/plain"), {"X-Probe:1"}, body));
    const QList<DevServer::Request> sent = server.requestsTo("/plain");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].header("X-Probe").isEmpty());
    // The line was given as "X-Probe:1", without a space after the colon, and still arrives as
    // name and value.
    EXPECT_EQ(sent[1].header("X-Probe"), "1");
}

TEST_F(PostUpdateRequestTest, TheDownloadRequestSendsItsParametersAndTheCommonHeaders)
{
    Answer<postupdate::GameDownloadInfoResp> answer;
    LogicRequest::getFileDistributionDownloadApp(12, "2.0.0", "", "a b/c=d", answer.callback());
    const auto reply = answer.wait();
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.code, 200);
    // No reply is scripted in this test, so the four files come from what the server answers by
    // itself.
    EXPECT_EQ(reply.data.main_content.files.size(), 4u);

    const QList<DevServer::Request> sent
        = server.requestsTo("/app/v1/file_distribution/download_app");
    ASSERT_EQ(sent.size(), 1);
    // Split first, so that whole parameters are compared: a plain text search for "app_id=12"
    // would also accept "app_id=123".
    const QList<QByteArray> parameters = sent[0].query.split('&');
    EXPECT_TRUE(parameters.contains("app_id=12"));
    EXPECT_TRUE(parameters.contains("version=1"));
    EXPECT_TRUE(parameters.contains("target_version_code=2.0.0"));
    // The value is form-encoded: in "a b/c=d" the space becomes "+", the slash "%2F", and the
    // equals sign stays as it is.
    EXPECT_TRUE(parameters.contains("v2_dlcs=a+b%2Fc=d")) << sent[0].query.toStdString();
    // The parameter is left out altogether, not sent without a value.
    EXPECT_FALSE(sent[0].query.contains("grayscale_tags")) << sent[0].query.toStdString();

    // Our lines follow the library's own (Host, Accept), in byte order of their names; the
    // cookie comes last.
    QList<QByteArray> names;
    for (const QByteArray &line : sent[0].headerLines) {
        const QByteArray name = line.left(line.indexOf(':'));
        if (name != "Host" && name != "Accept")
            names << name;
    }
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "Cookie");
    // Taken off before the order is checked, because its last place breaks byte order: "Cookie"
    // would sort before "memorysize", as capitals come before small letters.
    names.removeLast();
    QList<QByteArray> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains("Content-Type"));
    EXPECT_TRUE(names.contains("memorysize"));
    // Whether the gpus line is sent depends on the machine running the test, so the expectation is
    // drawn from the same model instead of being fixed.
    const bool adapters
        = !ModelProvider::getModel<postupdate::VideoCardModel>()->displayDevices().isEmpty();
    EXPECT_EQ(names.contains("gpus"), adapters);
    // The cookie line goes out even when nothing follows "sid=".
    EXPECT_EQ(sent[0].header("Cookie"), "sid=");
    EXPECT_EQ(sent[0].header("region"), "US");
    EXPECT_EQ(sent[0].header("locale"), "zh_Hans");
}

TEST_F(PostUpdateRequestTest, RepliesOfEveryKindCallBackOnce)
{
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        bool ok;
        int code;
    };
    // The code comes from the body whenever that can be parsed, even under status 500, which gives
    // 5000. A body that is not JSON gives -1 and a failure, although its status is 200.
    const std::vector<Case> cases = {
        {"status 300 counts as success", 300, R"({"code":200,"msg":"m","data":{}})", true, 200},
        {"a server error", 500, R"({"code":5000,"msg":"down"})", false, 5000},
        {"a body that is not JSON", 200, "<html>", false, -1},
        {"a body ok", 200, "ok", false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DevServer::Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        server.script("GET", "/app/v1/game_library/app", reply);
        // New in each round, because both its promise and its counter serve one call only.
        Answer<postupdate::InstalledGameResp> answer;
        LogicRequest::getGameLibraryApp(12, 1, answer.callback());
        const auto response = answer.wait();
        EXPECT_EQ(response.ok, c.ok);
        EXPECT_EQ(response.code, c.code);
        // The parser's own message has to reach the caller, so that the log or user can tell a
        // broken body from a refusal.
        if (c.body == "<html>")
            EXPECT_NE(response.msg.find("parse error"), std::string::npos) << response.msg;
        EXPECT_EQ(answer.calls.load(), 1);
    }
}

// An id of 0 is refused before any request goes out, yet the callback still runs, with the same ok
// and code as an unreadable body. A caller waiting for its answer is thus never left hanging.
TEST_F(PostUpdateRequestTest, AGameIdOfZeroCallsBackWithTheFailureAndSendsNothing)
{
    Answer<postupdate::InstalledGameResp> answer;
    LogicRequest::getGameLibraryApp(0, 1, answer.callback());
    const auto response = answer.wait();
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.code, -1);
    EXPECT_EQ(answer.calls.load(), 1);
    EXPECT_TRUE(server.requestsTo("/app/v1/game_library/app").isEmpty());
}

} // namespace
