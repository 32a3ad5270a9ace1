// The feedback adapter against the local server's web API and feedback roles: the token road,
// the page requests on the adapter's own thread and the core's set-up.
#include "ServerModelTest.h"

#include "Bit7zHelper.h"
#include "FakeSystemInfoLayer.h"
#include "FeedbackHttp.h"
#include "FeedbackLogger.h"
#include "FeedbackLogCollection.h"
#include "FeedbackSdk.h"
#include "File.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "SystemInfo.h"
#include "FeedbackSdkAdapter.h"
#include "FeedbackTokenModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"
#include "LogCapture.h"
#include "http.h"
#include "utils.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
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
        // The device values of whichever case sets the core up first in this process.
        auto system = std::make_shared<platform::FakeSystemInfoLayer>();
        platform::GraphicsCard first, second;
        first.name = QStringLiteral("Acme Render 7");
        second.name = QStringLiteral("Acme Render 9");
        first.isPci = second.isPci = true;
        system->setCards(QList<platform::GraphicsCard>{first, second});
        system->setMemory(platform::MemoryInfo{16LL << 30, 8LL << 30});
        platform::SystemInfoLayer::setInstance(system);
        // The adapter hands the core the CA once per process; each case has a server of its own.
        feedback::FeedbackHttp::SetCaFile(server.caFile().toStdString());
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
        platform::SystemInfoLayer::setInstance(nullptr);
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
    QThreadPool *pool = Runner::threadPool();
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

// The core carries the client's values: its headers (which the page addresses carry), the
// extra information from the system-information layer, and its log lines in the client's log.
TEST_F(FeedbackAdapterTest, TheCoreCarriesTheClientsDeviceValuesAndLogsThroughTheClientsLog)
{
    adapter().initSdk();
    const auto &sdk = feedback::FeedbackSdk::Instance();
    std::map<std::string, std::string> headers = {
        {"js_env", "fb_windows_4"},
        {"System-Type", "pc"},
        {"System-Version", QSysInfo::kernelVersion().toStdString()},
        {"App-Version-Code", Util::clientVersionTag().toStdString()},
        {"FB-ClientPreferLang", "zh-CN"},
    };
    // A process without screens (this one) sends no size; the web-view tests see the screen's.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        headers["Screen-Size"] = std::to_string(screen->geometry().width()) + "x"
                                 + std::to_string(screen->geometry().height());
    else
        EXPECT_EQ(sdk.headers().count("Screen-Size"), 0u);
    for (const auto &[name, value] : headers) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sdk.headers().count(name), 1u);
        EXPECT_EQ(sdk.headers().at(name), value);
    }
    const std::map<std::string, std::string> extra = {
        {"Fb-Extra-Info-cpu_type", Util::getCpuArch().architecture.toStdString()},
        {"Fb-Extra-Info-gpu_types", "Acme Render 7, Acme Render 9"},
        {"Fb-Extra-Info-sys_memory_total", "16384"},
        {"Fb-Extra-Info-os_ver", Util::getOsVersion().toStdString()},
        {"Fb-Extra-Info-SDK-Version", "1.2.1"},
    };
    for (const auto &[name, value] : extra) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sdk.extraInfo().count(name), 1u);
        EXPECT_EQ(sdk.extraInfo().at(name), value);
    }

    LogCapture log;
    feedback::FeedbackLogger::Instance().Debug("a debug line of the core");
    feedback::FeedbackLogger::Instance().Error("an error line of the core");
    std::vector<std::string> infos;
    for (const LogCapture::Line &line : log.lines(spdlog::level::info))
        infos.push_back(line.text);
    ASSERT_EQ(infos.size(), 2u) << log.text();
    EXPECT_NE(infos[0].find("DEBUG: a debug line of the core"), std::string::npos) << infos[0];
    EXPECT_NE(infos[1].find("ERROR: an error line of the core"), std::string::npos) << infos[1];
}

// A token answered after its model is gone reaches nobody: not even the network error of an
// unresolvable host, which the live model's reply (one pool thread: the replies in order) has.
TEST_F(FeedbackAdapterTest, AReplyAfterTheModelsDestructionEmitsNothing)
{
    setUnresolvableWebApi();
    QSignalSpy networkErrors(ModelProvider::getModel<MiscModel>().get(),
                             &MiscModel::sigNetworkError);
    QThreadPool *pool = Runner::threadPool();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    LogCapture log;
    std::make_shared<FeedbackTokenModel>()->gotoFeedbacklist();
    const auto live = std::make_shared<FeedbackTokenModel>();
    QSignalSpy list(live.get(), &FeedbackTokenModel::sigGotoFeedbackList);
    live->gotoFeedbacklist();
    const bool answered = waitUntil([&] { return list.count() == 1; });
    pool->setMaxThreadCount(threads);
    ASSERT_TRUE(answered);
    // Other models may meet the unresolvable host meanwhile: only the token model's reply
    // handler (a lambda) counts.
    int handled = 0;
    for (const LogCapture::Line &line : log.lines())
        handled += line.text == "Http request error." && line.function == "operator()";
    EXPECT_EQ(handled, 1) << log.text();
    EXPECT_GE(networkErrors.count(), 1);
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

class FeedbackLogCollectionTest : public FeedbackAdapterTest
{
protected:
    void SetUp() override
    {
        FeedbackAdapterTest::SetUp();
        // Only the client logs a case writes.
        const QDir logs(Util::File::writeLocation(Util::File::kLogs));
        for (const QString &name : logs.entryList({QStringLiteral("*.txt")}, QDir::Files))
            QFile::remove(logs.filePath(name));
    }
    // A game installed under the test's folder, its download log written `second` s after a
    // fixed time (and its previous log when `old`).
    void downloaded(int gameId, qint64 second, bool old = false, bool current = true)
    {
        const QString folder = path(QStringLiteral("games/%1").arg(gameId));
        repository()->setInstallPath(gameId, folder);
        repository()->setVersionCode(gameId, QStringLiteral("1.0"));
        const QString logs = folder + QStringLiteral("/.dlstorage/downloading");
        QDir().mkpath(logs);
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000 + second);
        if (current)
            writeLog(logs + QStringLiteral("/download.log"), "log of " + QByteArray::number(gameId), at);
        if (old)
            writeLog(logs + QStringLiteral("/download_old.log"), "old", at);
    }
    static void writeLog(const QString &file, const QByteArray &bytes, const QDateTime &at)
    {
        QFile log(file);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(bytes);
        ASSERT_TRUE(log.flush());
        ASSERT_TRUE(log.setFileTime(at, QFileDevice::FileModificationTime));
    }
    std::shared_ptr<RepositoryModel> repository()
    {
        return ModelProvider::getModel<RepositoryModel>();
    }
    static std::vector<std::string> names(const std::vector<feedback::FBFile> &files)
    {
        std::vector<std::string> result;
        for (const auto &file : files)
            result.push_back(file.name);
        return result;
    }
    FeedbackLogCollection collection;
};

TEST_F(FeedbackLogCollectionTest, NewestTwoGamesWithTheirOldLogs)
{
    downloaded(11, 10, true);
    downloaded(12, 30);
    downloaded(13, 20, true);
    downloaded(14, 40, true, false); // only an old log: not chosen
    const QString logs = Util::File::writeLocation(Util::File::kLogs);
    writeLog(logs + "/client-old.txt", "older", QDateTime::fromSecsSinceEpoch(1700000000));
    writeLog(logs + "/client.txt", "newest client log", QDateTime::fromSecsSinceEpoch(1700000100));
    const auto files = collection.collect(repository().get());
    EXPECT_EQ(names(files), (std::vector<std::string>{"platform_log.zip", "game_12_log.zip",
                                                      "game_13_log.zip", "game_13_old_log.zip"}));
    for (const auto &file : files)
        EXPECT_TRUE(QString::fromStdString(file.path).startsWith(collection.tempFolder()));
}

TEST_F(FeedbackLogCollectionTest, GamesOfOneSecondAreBothKept)
{
    downloaded(21, 50);
    downloaded(22, 50);
    downloaded(23, 10);
    EXPECT_EQ(names(collection.collect(repository().get())),
              (std::vector<std::string>{"game_21_log.zip", "game_22_log.zip"}));
}

TEST_F(FeedbackLogCollectionTest, NothingToSendAndAFailedPacking)
{
    QDir().mkpath(Util::File::writeLocation(Util::File::kLogs) + "/.feedback_tmp");
    writeLog(Util::File::writeLocation(Util::File::kLogs) + "/.feedback_tmp/stale.zip", "x",
             QDateTime::currentDateTime());
    EXPECT_TRUE(collection.collect(repository().get()).empty());
    EXPECT_TRUE(QDir(collection.tempFolder()).isEmpty()) << "the earlier archive is gone";

    downloaded(31, 5);
    collection.setPacker([](const QString &, const QString &) { return false; });
    LogCapture log;
    const auto files = collection.collect(repository().get());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "game_31_log.zip");
    EXPECT_TRUE(QString::fromStdString(files[0].path).endsWith("/download.log"));
    EXPECT_TRUE(log.contains(
        "[feedback-sdk] getUploadFiles: compression failed for game_31_log.zip, fallback to original"));
    collection.cleanUp();
    EXPECT_TRUE(collection.tempFolder().isEmpty());
}

TEST_F(FeedbackLogCollectionTest, ArchivesHoldTheSourceBytes)
{
    downloaded(41, 5);
    const auto files = collection.collect(repository().get());
    ASSERT_EQ(files.size(), 1u);
    const QString unpacked = path("unpacked");
    const auto helper = std::make_shared<Bit7zHelper>();
    helper->run(Bit7zHelper::kExtract, QString::fromStdString(files[0].path), unpacked, QString());
    QFile log(unpacked + "/download.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "log of 41");
}

TEST_F(FeedbackAdapterTest, SignOutClearsTheTokenForTheNextPage)
{
    const auto model = ModelProvider::getModel<FeedbackTokenModel>();
    ASSERT_TRUE(model);
    const auto pageBuilt = [&] {
        bool answered = false;
        adapter().buildUrlAsync(0, [&](const QString &) { answered = true; }, {});
        return waitUntil([&] { return answered; });
    };
    ASSERT_TRUE(pageBuilt());
    ASSERT_TRUE(pageBuilt());
    EXPECT_EQ(server.requestsTo("/app/v1/feedback/guest_token").size(), 1);
    LogCapture log;
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_TRUE(log.contains("[feedback-sdk] User logged out, clearing SDK token"));
    ASSERT_TRUE(pageBuilt());
    EXPECT_EQ(server.requestsTo("/app/v1/feedback/guest_token").size(), 2);
}

TEST_F(FeedbackAdapterTest, UnresolvableHostGivesTheNetworkErrorAndAnEmptyToken)
{
    setUnresolvableWebApi();
    const auto model = ModelProvider::getModel<FeedbackTokenModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy networkErrors(misc.get(), &MiscModel::sigNetworkError);
    QSignalSpy list(model.get(), &FeedbackTokenModel::sigGotoFeedbackList);
    QSignalSpy update(model.get(), &FeedbackTokenModel::sigGetFeedbackToken);
    LogCapture log;
    model->gotoFeedbacklist();
    model->getFeedbackUpdateToken();
    ASSERT_TRUE(waitUntil([&] { return list.count() == 1 && update.count() == 1; }));
    EXPECT_EQ(networkErrors.count(), 2);
    EXPECT_EQ(log.count("Http request error."), 2);
    EXPECT_EQ(list.first().first().toByteArray(), QByteArray());
    EXPECT_EQ(update.first().first().toByteArray(), QByteArray());
}

// "Attach logs": the page's request packs the logs, uploads them to the file store and answers
// the page with addresses that serve the archives; the temp folder is empty afterwards.
TEST_F(FeedbackLogCollectionTest, AttachedLogsReachTheFileStore)
{
    adapter().initSdk();
    downloaded(51, 5);
    LogCapture log;
    adapter().dispatchOnWorker(R"({"domain":"feedback","api":"get_fp_urls",)"
                               R"("params":"{\"type\":\"log\",\"on_success\":\"gotFiles\"}"})");
    ASSERT_TRUE(waitUntil([&] { return !scripts.isEmpty(); })) << log.text();
    adapter().waitForWorker();
    const QString script = scripts.first();
    ASSERT_TRUE(script.startsWith("gotFiles(") && script.endsWith(")")) << script.toStdString();
    const QJsonArray files =
        QJsonDocument::fromJson(script.mid(9, script.size() - 10).toUtf8()).array();
    ASSERT_EQ(files.size(), 1) << script.toStdString();
    EXPECT_EQ(files[0].toObject().value("show_name").toString(), "game_51_log.zip");
    const QUrl stored(files[0].toObject().value("url").toString());
    const auto uploads = server.requestsTo("/fp/upload");
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].header("Authorization").startsWith("zgup"));
    EXPECT_EQ(stored.path().left(9), "/fp/file/");

    // The stored bytes are the archive of the source log.
    const QString archive = path("fetched.zip");
    {
        std::string body;
        ASSERT_TRUE(HTTP().get(stored.toString().toStdString(), {}, body));
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body.data(), static_cast<qint64>(body.size()));
    }
    const auto helper = std::make_shared<Bit7zHelper>();
    helper->run(Bit7zHelper::kExtract, archive, path("fetched"), QString());
    QFile unpacked(path("fetched/download.log"));
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpacked.readAll(), "log of 51");

    const QString temp = Util::File::writeLocation(Util::File::kLogs) + "/.feedback_tmp";
    EXPECT_TRUE(QDir(temp).isEmpty());
    EXPECT_TRUE(log.contains("[feedback-sdk] cleaned up temp dir"));
    EXPECT_FALSE(log.contains(uploads[0].header("Authorization").toStdString()));
}

// Page requests run one after the other: while the first one's upload is held, the second one
// has not started, and its exchanges follow the release.
TEST_F(FeedbackLogCollectionTest, ASecondPageRequestStartsAfterTheFirstsHeldUpload)
{
    adapter().initSdk();
    downloaded(61, 5);
    DevServer::Reply held;
    held.route = true;
    held.hold = "upload";
    server.script("POST", "/fp/upload", held);
    const std::string attach = R"({"domain":"feedback","api":"get_fp_urls",)"
                               R"("params":"{\"type\":\"log\",\"on_success\":\"gotFiles\"}"})";
    LogCapture log;
    adapter().dispatchOnWorker(attach);
    // The GUI thread serves the token's reply meanwhile.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/fp/upload").size() == 1; }));
    ASSERT_TRUE(server.waitHeld("upload"));
    adapter().dispatchOnWorker(attach);
    EXPECT_EQ(log.count("[feedback-sdk] DispatchJS on worker thread"), 1);
    EXPECT_EQ(server.requestsTo("/v1/filepicker/token/").size(), 1);
    server.release("upload");
    ASSERT_TRUE(waitUntil([&] { return scripts.size() == 2; })) << log.text();
    EXPECT_EQ(server.requestsTo("/v1/filepicker/token/").size(), 2);
    EXPECT_EQ(server.requestsTo("/fp/upload").size(), 2);
    for (const QString &script : scripts)
        EXPECT_TRUE(script.contains("game_61_log.zip")) << script.toStdString();
}
