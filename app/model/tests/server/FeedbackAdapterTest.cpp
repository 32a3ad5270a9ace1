// The feedback adapter against the local server's web API and feedback roles: the token road,
// the page requests on the adapter's own thread and the core's set-up.
#include "ServerModelTest.h"

#include "FeedbackSdk.h"
#include "FeedbackSdkAdapter.h"
#include "LogCapture.h"
#include "utils.h"

#include <QJsonArray>
#include <QUrlQuery>
#include <QSysInfo>
#include <QThreadPool>

#include <chrono>
#include <thread>

class FeedbackAdapterTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        adapter().setCefView(&view, {[this](qint64, const QString &code) { scripts << code; },
                                     [this](const QUrl &origin) { origins << origin; }});
    }
    void TearDown() override
    {
        adapter().waitForWorker();
        QCoreApplication::sendPostedEvents();
        adapter().clearCefView();
        adapter().setTokenWait(std::chrono::seconds(10));
        feedback::FeedbackSdk::Instance().ClearToken();
        ServerModelTest::TearDown();
    }
    static FeedbackSdkAdapter &adapter() { return FeedbackSdkAdapter::instance(); }

    // The token road run off the GUI thread, as the core runs it, while the GUI thread serves
    // the web API's reply.
    std::string tokenFromWorker()
    {
        std::string token;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            token = adapter().syncGetFeedbackToken();
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
        worker.join();
        return token;
    }
    QStringList issuedTokens()
    {
        const QJsonObject issued = server.command({{"cmd", "feedback.issued"}});
        QStringList tokens;
        for (const QJsonValue &token : issued.value("tokens").toArray())
            tokens << token.toString();
        return tokens;
    }

    QObject view;
    QStringList scripts;
    QList<QUrl> origins;
};

TEST_F(FeedbackAdapterTest, TokenRoad)
{
    {
        LogCapture log;
        const std::string token = tokenFromWorker();
        EXPECT_EQ(issuedTokens(), QStringList{QString::fromStdString(token)});
        EXPECT_TRUE(log.contains("[feedback-sdk] Got feedback token via CommonRequest"));
        EXPECT_FALSE(log.contains(token));
    }
    {
        server.command({{"cmd", "feedback.token"}, {"code", 4031}});
        LogCapture log;
        EXPECT_EQ(tokenFromWorker(), "");
        EXPECT_TRUE(log.contains(
            "[feedback-sdk] getFeedbackToken failed, code: 4031, msg: feedback token refused"))
            << log.text();
        server.command({{"cmd", "feedback.reset"}});
    }
    {
        DevServer::Reply held;
        held.route = true;
        held.hold = "fb-token";
        server.script("GET", "/app/v1/feedback/guest_token", held);
        adapter().setTokenWait(std::chrono::milliseconds(100));
        LogCapture log;
        EXPECT_EQ(tokenFromWorker(), "");
        EXPECT_TRUE(log.contains("[feedback-sdk] syncGetFeedbackToken timeout (10s)"));
        ASSERT_TRUE(server.waitHeld("fb-token"));
        server.release("fb-token");
        EXPECT_TRUE(waitUntil([&] { return log.contains("Got feedback token via CommonRequest"); }));
    }
}

// With two threads in the global pool, the page's two requests at load and an address all get
// their answers: no feedback task blocks a pool thread that the token's exchange needs.
TEST_F(FeedbackAdapterTest, TasksRunOnTheAdaptersThreadInArrivalOrder)
{
    adapter().initSdk();
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    LogCapture log;
    adapter().dispatchOnWorker(
        R"({"domain":"feedback","api":"get_token","params":"{\"on_success\":\"gotToken\"}"})");
    adapter().dispatchOnWorker(R"({"domain":"feedback","api":"get_client_extra_info",)"
                               R"("params":"{\"on_success\":\"gotInfo\"}"})");
    QString url;
    bool answered = false;
    adapter().buildUrlAsync(2, [&](const QString &built) {
        url = built;
        answered = true;
    }, {});
    EXPECT_TRUE(waitUntil([&] { return answered && scripts.size() == 2; })) << log.text();
    pool->setMaxThreadCount(threads);

    const QStringList tokens = issuedTokens();
    ASSERT_EQ(tokens.size(), 1);
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_EQ(scripts[0], "gotToken(\"" + tokens[0] + "\")");
    EXPECT_TRUE(scripts[1].startsWith("gotInfo({") && scripts[1].endsWith("})"))
        << scripts[1].toStdString();
    EXPECT_TRUE(scripts[1].contains("\"Fb-Extra-Info-SDK-Version\":\"1.2.1\""));
    EXPECT_TRUE(scripts[1].contains("\"Fb-Extra-Info-cpu_type\":"));
    EXPECT_TRUE(scripts[1].contains("\"Fb-Extra-Info-os_ver\":"));
    const QUrl built(url);
    EXPECT_EQ(built.path(), "/fb/list");
    EXPECT_EQ(QUrlQuery(built).queryItemValue("token", QUrl::FullyDecoded), tokens[0]);
    EXPECT_EQ(QUrlQuery(built).queryItemValue("js_env"), "fb_windows_4");
    EXPECT_EQ(QUrlQuery(built).queryItemValue("systemType"), "pc");
    EXPECT_EQ(QUrlQuery(built).queryItemValue("systemVersion", QUrl::FullyDecoded),
              QSysInfo::kernelVersion());
    EXPECT_EQ(QUrlQuery(built).queryItemValue("app_version", QUrl::FullyDecoded).toUtf8(),
              Util::clientVersionTag());
    EXPECT_EQ(origins, QList<QUrl>{built.adjusted(QUrl::RemovePath | QUrl::RemoveQuery)});
    EXPECT_FALSE(log.contains("timeout"));
    EXPECT_FALSE(log.contains(tokens[0].toStdString())) << "no token in the log";
    EXPECT_TRUE(log.contains("[Feedback] DEBUG: BuildUrl:"));

    // A second set-up changes nothing; the core's token stays until it is cleared.
    adapter().initSdk();
    EXPECT_EQ(log.count("[feedback-sdk] Initializing Feedback SDK..."), 0);
    adapter().clearToken();
    answered = false;
    adapter().buildUrlAsync(0, [&](const QString &) { answered = true; }, {});
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(issuedTokens().size(), 2);
}

TEST_F(FeedbackAdapterTest, ScriptsWithoutAViewAreDropped)
{
    adapter().clearCefView();
    LogCapture log;
    adapter().executeJsOnUI("gotToken(\"x\")");
    EXPECT_TRUE(waitUntil([&] {
        return log.contains("[feedback-sdk] ExecuteJS called but CefView is null");
    }));
    EXPECT_TRUE(scripts.isEmpty());
}
