// The feedback dialog in the real web engine, bound to the real feedback adapter, against the
// local server's web API (the feedback token) and feedback roles (its service, file store and
// pages). The view trusts the environment's hosts only, as the client's does.
#include "KivFeedbackDialog.h"

#include "AppEnvironment.h"
#include "Bit7zHelper.h"
#include "CefViewWidget.h"
#include "DevServer.h"
#include "DialogTest.h"
#include "FeedbackHttp.h"
#include "FeedbackSdkAdapter.h"
#include "File.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "QtPrinters.h"
#include "SaveShot.h"
#include "http.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QScreen>
#include <QUrlQuery>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

constexpr int kWait = 30000;

// The local server marks every feedback token and every upload token it issues with these.
constexpr const char *kTokenMarks[] = {"zgfb", "zgup"};

// The whole binary's log holds no token the server issued: the lines logged outside a case's
// own capture go to this environment's sink as well, and each capture is searched by its case
// (FeedbackDialogTest::expectNoIssuedToken).
class NoIssuedTokenInTheLog : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const auto previous = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("whole-run", previous->sinks().begin(),
                                                       previous->sinks().end());
        logger->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_lines));
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    void TearDown() override
    {
        spdlog::default_logger()->flush();
        const std::string lines = m_lines.str();
        for (const char *mark : kTokenMarks)
            EXPECT_EQ(lines.find(mark), std::string::npos) << "an issued token in the log";
    }

private:
    std::ostringstream m_lines;
};

[[maybe_unused]] ::testing::Environment *const kNoIssuedToken =
    ::testing::AddGlobalTestEnvironment(new NoIssuedTokenInTheLog);

class FeedbackDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.startWithSettings(
            {QStringLiteral("web"), QStringLiteral("webapi"), QStringLiteral("feedback")}))
            << server.errorString().toStdString();
        ASSERT_TRUE(HTTP::globalInit());
        adapter().initSdk();
        // The core keeps the CA of the process's first set-up; every case has a server of its own.
        feedback::FeedbackHttp::SetCaFile(server.caFile().toStdString());
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        AppEnvironment &environment = AppEnvironment::instance();
        for (const std::string &page : {environment.webBaseUrl(), environment.feedbackMainUrl(),
                                        environment.passportUrl(), environment.partnerShopUrl()})
            config.addTrustedOrigin(QUrl(QString::fromStdString(page)));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        showMainWindow();
    }

    void TearDown() override
    {
        // The next case's server knows none of this one's tokens.
        adapter().clearToken();
        adapter().waitForWorker();
        QCoreApplication::sendPostedEvents();
        context.reset();
    }

    static FeedbackSdkAdapter &adapter() { return FeedbackSdkAdapter::instance(); }

    // Waits until the view has shown an address that `wanted` accepts, and returns it.
    static std::optional<QUrl> loads(QSignalSpy &addresses,
                                     const std::function<bool(const QUrl &)> &wanted)
    {
        std::optional<QUrl> seen;
        (void)QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &change : addresses) {
                    const QUrl url(change.at(1).toString());
                    if (wanted(url))
                        seen = url;
                }
                return seen.has_value();
            },
            kWait);
        return seen;
    }
    // A feedback page of the environment's feedback host.
    static std::function<bool(const QUrl &)> feedbackPage(const QString &path)
    {
        const QUrl host(QString::fromStdString(AppEnvironment::instance().feedbackMainUrl()));
        return [host, path](const QUrl &url) {
            return url.host() == host.host() && url.port() == host.port() && url.path() == path;
        };
    }

    // Runs `code` as a function body in the page and returns its value.
    QVariant run(QCefView *view, const QString &code)
    {
        const QString context = QStringLiteral("test-%1").arg(++m_scripts);
        std::optional<QVariant> result;
        const auto connection = QObject::connect(
            view, &QCefView::reportJavascriptResult,
            [&](int, qint64, const QString &answered, const QVariant &value) {
                if (answered == context)
                    result = value;
            });
        EXPECT_TRUE(view->executeJavascriptWithResult(0, code, {}, context));
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWait))
            << code.toStdString();
        QObject::disconnect(connection);
        return result.value_or(QVariant());
    }
    // What the feedback page received from the client (its window.fbReceived).
    QJsonObject received(QCefView *view)
    {
        return QJsonDocument::fromJson(
                   run(view, QStringLiteral("return JSON.stringify(window.fbReceived || {});"))
                       .toString()
                       .toUtf8())
            .object();
    }
    // Waits until the page holds an answer named `name`.
    QJsonValue awaitAnswer(QCefView *view, const QString &name)
    {
        QJsonValue answer;
        (void)QTest::qWaitFor(
            [&] {
                answer = received(view).value(name);
                return !answer.isUndefined();
            },
            kWait);
        return answer;
    }
    static void expectNoIssuedToken(const LogCapture &log)
    {
        for (const char *mark : kTokenMarks)
            EXPECT_FALSE(log.contains(mark)) << "an issued token in the log";
    }
    QStringList issuedTokens(const char *kind)
    {
        QStringList tokens;
        for (const QJsonValue &token :
             server.command({{"cmd", "feedback.issued"}}).value(kind).toArray())
            tokens << token.toString();
        return tokens;
    }

    DevServer server;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;

private:
    int m_scripts = 0;
};

} // namespace

TEST_F(FeedbackDialogTest, OpensTheBuiltAddressOrElseTheEnvironmentsFeedbackPage)
{
    struct Row
    {
        const char *name;
        int refusal; // the token request's refusal code, 0 for none
        const char *path;
        const char *logLine;
    };
    const Row rows[] = {
        {"built", 0, "/fb", "[feedback-sdk] Navigating to feedback URL: "},
        {"refused", 4031, "/main",
         "[feedback-sdk] buildUrlAsync returned empty URL, fallback to legacy URL"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.refusal)
            server.command({{"cmd", "feedback.token"}, {"code", row.refusal}});
        LogCapture log;
        KivFeedbackDialog dialog(getMainWindow());
        QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
        EXPECT_EQ(adapter().cefView(), dialog.webView());
        EXPECT_TRUE(loads(addresses, feedbackPage(QString::fromLatin1(row.path))));
        EXPECT_TRUE(log.contains("[feedback-sdk] buildUrlAsync called"));
        EXPECT_TRUE(log.contains(row.logLine)) << log.text();
        expectNoIssuedToken(log);
        adapter().clearToken();
        adapter().waitForWorker();
        server.command({{"cmd", "feedback.reset"}});
    }
    EXPECT_EQ(adapter().cefView(), nullptr) << "no view after the dialog";
}

TEST_F(FeedbackDialogTest, NavigationKeepsThePageWithoutAnAddressAndBackWalksTheHistory)
{
    KivFeedbackDialog dialog(getMainWindow());
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    ASSERT_TRUE(loads(addresses, feedbackPage(QStringLiteral("/fb"))));

    // Back at the start of the history does nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.webView()->browserIsLoading(); }, kWait));
    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    dialog.backBtnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(starts.count(), 0);

    // A detail page without its id has no address: the current page stays.
    {
        LogCapture log;
        dialog.navigateTo(3, {{"x", "3"}});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return log.contains("[feedback-sdk] navigateTo buildUrlAsync returned empty URL"); },
            kWait));
        EXPECT_TRUE(log.contains("[feedback-sdk] navigateTo page: 3"));
        EXPECT_TRUE(log.contains("BuildUrl missing param 'id'")) << log.text();
        expectNoIssuedToken(log);
    }
    addresses.clear();
    dialog.navigateTo(3, {{"id", "42"}, {"x", "a b"}});
    const std::optional<QUrl> detail = loads(addresses, feedbackPage(QStringLiteral("/fb/detail/42")));
    ASSERT_TRUE(detail);
    EXPECT_EQ(QUrlQuery(*detail).queryItemValue(QStringLiteral("x"), QUrl::FullyDecoded), "a b");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.webView()->browserCanGoBack(); }, kWait));

    addresses.clear();
    emit dialog.backward();
    EXPECT_TRUE(loads(addresses, feedbackPage(QStringLiteral("/fb"))));
}

TEST_F(FeedbackDialogTest, AnAnswerForADestroyedDialogIsDropped)
{
    // The answers reach the GUI thread through its event queue, so they arrive only after the
    // dialog, destroyed before the queue runs, is gone.
    LogCapture log;
    auto dialog = std::make_unique<KivFeedbackDialog>(nullptr);
    dialog->navigateTo(1, {});
    dialog.reset();
    EXPECT_EQ(adapter().cefView(), nullptr);
    EXPECT_TRUE(log.contains("[feedback-sdk] ~KivFeedbackDialog, CefView unbound"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.contains(
                       "[feedback-sdk] navigateTo callback: dialog already destroyed, skip")
                   && log.contains(
                       "[feedback-sdk] buildUrlAsync callback: dialog already destroyed, skip");
        },
        kWait))
        << log.text();
    EXPECT_FALSE(log.contains("Navigating to feedback URL"));
    expectNoIssuedToken(log);
}

TEST_F(FeedbackDialogTest, ShowingAVisibleDialogRaisesItWithoutAReload)
{
    KivFeedbackDialog dialog(getMainWindow());
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    dialog.showDialog();
    ASSERT_TRUE(loads(addresses, feedbackPage(QStringLiteral("/fb"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.webView()->browserIsLoading(); }, kWait));
    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    dialog.showDialog();
    EXPECT_TRUE(dialog.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(starts.count(), 0);
    EXPECT_FALSE(dialog.webView()->browserIsLoading());
}

// Without a view: the answers of a refused token, a detail without its id and a detail with one,
// every one on the GUI thread.
TEST_F(FeedbackDialogTest, EveryAddressIsAnsweredOnTheGuiThread)
{
    LogCapture log;
    std::vector<std::pair<QString, bool>> answers;
    const auto ask = [&](int page, FeedbackSdkAdapter::Params params) {
        adapter().buildUrlAsync(
            page,
            [&](const QString &url) {
                answers.emplace_back(url, QThread::currentThread() == qApp->thread());
            },
            std::move(params));
    };
    server.command({{"cmd", "feedback.token"}, {"code", 4031}});
    ask(1, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, kWait));
    server.command({{"cmd", "feedback.reset"}});
    ask(3, {});
    ask(3, {{"id", "9"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }, kWait));

    EXPECT_EQ(answers[0], std::make_pair(QString(), true));
    EXPECT_EQ(answers[1], std::make_pair(QString(), true));
    EXPECT_TRUE(feedbackPage(QStringLiteral("/fb/detail/9"))(QUrl(answers[2].first)))
        << answers[2].first.toStdString();
    EXPECT_TRUE(answers[2].second);
    EXPECT_EQ(log.count("[feedback-sdk] buildUrlAsync called"), 3);
    EXPECT_TRUE(log.contains("[feedback-sdk] getFeedbackToken failed, code: 4031")) << log.text();
    EXPECT_TRUE(log.contains("[feedback-sdk] BuildUrl exception: ParseFBToken error")) << log.text();
    expectNoIssuedToken(log);
}

// The whole flow a player meets: the dialog opens the address built from the server's token,
// the page gets the token and the device values, and "Attach logs" uploads the client's log
// to the file store, whose addresses serve the archive.
TEST_F(FeedbackDialogTest, ThePageGetsItsTokenDeviceValuesAndUploadedLogs)
{
    const QString logs = Util::File::writeLocation(Util::File::kLogs);
    const QString clientLog = logs + QStringLiteral("/feedback-dialog-test.txt");
    const QByteArray logBytes = "the client's log, as the player's report attaches it\n";
    {
        QFile file(clientLog);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(logBytes);
        ASSERT_TRUE(file.flush());
        // The newest "*.txt" of the logs folder.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(1),
                                     QFileDevice::FileModificationTime));
    }

    LogCapture log;
    KivFeedbackDialog dialog(getMainWindow());
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    dialog.showDialog();
    const std::optional<QUrl> built = loads(addresses, feedbackPage(QStringLiteral("/fb")));
    ASSERT_TRUE(built);
    const QStringList tokens = issuedTokens("tokens");
    ASSERT_EQ(tokens.size(), 1);
    const QUrlQuery query(*built);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), tokens[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("js_env")), "fb_windows_4");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("systemType")), "pc");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("screenSize")),
              QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
    EXPECT_TRUE(log.contains("[feedback-sdk] Navigating to feedback URL: ")) << log.text();
    EXPECT_TRUE(log.contains("token=***")) << log.text();

    QCefView *view = dialog.webView();
    EXPECT_EQ(awaitAnswer(view, QStringLiteral("token")).toString(), tokens[0]);
    const QJsonObject info = awaitAnswer(view, QStringLiteral("extra_info")).toObject();
    for (const char *key : {"Fb-Extra-Info-SDK-Version", "Fb-Extra-Info-cpu_type",
                            "Fb-Extra-Info-sys_memory_total", "Fb-Extra-Info-os_ver"})
        EXPECT_TRUE(info.contains(QLatin1String(key))) << key;
    // The page shows the token masked.
    EXPECT_FALSE(run(view, QStringLiteral("return document.body.innerText;"))
                     .toString()
                     .contains(tokens[0]));

    run(view, QStringLiteral("document.getElementById('attach').click(); return true;"));
    const QJsonArray files = awaitAnswer(view, QStringLiteral("files")).toArray();
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(server.requestsTo("/fp/upload").size(), files.size());
    const QJsonObject platformLog = files.first().toObject();
    EXPECT_EQ(platformLog.value("show_name").toString(), "platform_log.zip");
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("KivFeedbackDialog_uploaded")));
    adapter().waitForWorker();

    // The stored archive unpacks to the client's log.
    QTemporaryDir fetched;
    {
        std::string body;
        ASSERT_TRUE(HTTP().get(platformLog.value("url").toString().toStdString(), {}, body));
        QFile archive(fetched.filePath(QStringLiteral("platform_log.zip")));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        archive.write(body.data(), static_cast<qint64>(body.size()));
    }
    std::make_shared<Bit7zHelper>()->run(Bit7zHelper::kExtract,
                                         fetched.filePath(QStringLiteral("platform_log.zip")),
                                         fetched.filePath(QStringLiteral("out")), QString());
    QFile unpacked(fetched.filePath(QStringLiteral("out/feedback-dialog-test.txt")));
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpacked.readAll(), logBytes);
    QFile::remove(clientLog);

    // Only the built address's origin was added to the view; no token reached the log.
    EXPECT_TRUE(view->isTrustedOrigin(*built));
    EXPECT_FALSE(view->isTrustedOrigin(QUrl(server.httpsUrl(QStringLiteral("/fb")))));
    const QStringList uploadTokens = issuedTokens("uploadTokens");
    EXPECT_FALSE(uploadTokens.isEmpty());
    for (const QString &token : tokens + uploadTokens)
        EXPECT_FALSE(log.contains(token.toStdString())) << "a token in the log";
    expectNoIssuedToken(log);
}

// The same page under the server's other name is not a trusted origin: its "dispatch" calls are
// dropped by the view, and neither the token nor an upload is asked of the server.
TEST_F(FeedbackDialogTest, APageOfAnotherOriginGetsNothing)
{
    KivFeedbackDialog dialog(getMainWindow());
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    ASSERT_TRUE(loads(addresses, feedbackPage(QStringLiteral("/fb"))));
    QCefView *view = dialog.webView();
    awaitAnswer(view, QStringLiteral("extra_info"));
    adapter().clearToken();
    adapter().waitForWorker();
    server.clear();

    LogCapture log;
    const QString other = server.httpsUrl(QStringLiteral("/fb"));
    ASSERT_EQ(QUrl(other).host(), "localhost");
    QSignalSpy loaded(view, &QCefView::loadEnd);
    view->navigateToUrl(other);
    ASSERT_TRUE(loaded.wait(kWait));
    const char *dropped = "[cef] method dispatch dropped: the page's origin is not trusted";
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(dropped) == 2; }, kWait)) << log.text();
    run(view, QStringLiteral("document.getElementById('attach').click(); return true;"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(dropped) == 3; }, kWait)) << log.text();
    adapter().waitForWorker();

    EXPECT_EQ(received(view), QJsonObject());
    EXPECT_FALSE(log.contains("[feedback-sdk] dispatchOnWorker"));
    for (const char *path : {"/app/v1/feedback/guest_token", "/v1/filepicker/token/", "/fp/upload"})
        EXPECT_TRUE(server.requestsTo(path).isEmpty()) << path;
    expectNoIssuedToken(log);
}

TEST_F(FeedbackDialogTest, Gallery)
{
    KivFeedbackDialog dialog(nullptr);
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    dialog.showDialog();
    ASSERT_TRUE(loads(addresses, feedbackPage(QStringLiteral("/fb"))));
    // The page has run its start-up requests.
    EXPECT_TRUE(awaitAnswer(dialog.webView(), QStringLiteral("extra_info")).isObject());
    EXPECT_TRUE(saveShot(&dialog, "KivFeedbackDialog"));
}
