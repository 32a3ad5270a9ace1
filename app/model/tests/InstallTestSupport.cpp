/*
 * Replaces real downloads in the install tests with engines that merely change their state and
 * record calls. Starting a game in the model leads through the installed factory to one of its
 * create functions and then to start(), after which the test picks up the engine with last().
 * Download and build information come from replies scripted on the local server before the request
 * goes out. The factory does not own its engines: it keeps guarded pointers that turn null once an
 * owner deletes them. `recorder` is valid from SetUp() until TearDown() removes the factory.
 */
#include "InstallTestSupport.h"

#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "MiscModel.h"

#include <QCryptographicHash>
#include <QFile>

#include <nlohmann/json.hpp>

QByteArray md5Hex(const QByteArray &bytes)
{
    // toHex() gives 32 lower-case digits, which matters when the text is compared directly.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Opened without the text flag, so line ends come back as they are on disk. An empty file
    // gives an empty array, which stays distinct from a missing one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::vector<int> intsAt(const QSignalSpy &spy, int index)
{
    std::vector<int> values;
    // `index` must be smaller than the signal's number of arguments, as at() requires. An argument
    // that cannot be converted comes out as 0.
    for (const QList<QVariant> &emission : spy)
        values.push_back(emission.at(index).toInt());
    return values;
}

bool RecordingEngine::pause()
{
    ++pauses;
    // The state that isPaused() looks for. The call succeeds from any earlier state and emits
    // nothing, so a test that needs a signal has to emit it itself.
    state = 2;
    return true;
}

bool RecordingEngine::resume()
{
    ++resumes;
    // The same value that start() sets, so a resumed engine cannot be told from a freshly started
    // one by its state, only by `resumes`.
    state = 1;
    return true;
}

RecordingEngine *RecordingFactory::make(const char *kind, int type, int gameId,
                                        int gameContentId, const QString &path,
                                        QObject *parent) const
{
    auto *engine = new RecordingEngine;
    // A parent, if given, owns the engine and deletes it; Qt requires both to live in the same
    // thread.
    engine->setParent(parent);
    engine->kind = QLatin1String(kind);
    engine->type = type;
    engine->setGameId(gameId);
    engine->setGameContentId(gameContentId);
    engine->setPath(path);
    engine->createdOn = QThread::currentThread();
    // The engine is filled in completely before it enters the list, so another thread calling
    // last() or engines() does not see it half set up. The list is mutable because the factory's
    // create functions are const.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engines.emplace_back(engine);
    return engine;
}

AbstractDownloader *RecordingFactory::createFRDownloader(FRVariant variant, const FRJob &job,
                                                         QObject *parent) const
{
    // The variant affects the recorded kind alone: any value other than FirstPackage and Repair
    // keeps this one, and the download type is 2 in all cases.
    const char *kind = "B27Downloader";
    if (variant == FRVariant::FirstPackage)
        kind = "B27FirstPackageDownloader";
    else if (variant == FRVariant::Repair)
        kind = "B27RepairDownloader";
    RecordingEngine *engine = make(kind, 2, job.gameId, job.gameContentId, job.path, parent);
    engine->frJob = job;
    return engine;
}

AbstractDownloader *RecordingFactory::createAriaDownloader(const AriaJob &job,
                                                           QObject *parent) const
{
    RecordingEngine *engine =
        make("AriaDownloader", 1, job.gameId, job.gameContentId, job.path, parent);
    engine->ariaJob = job;
    return engine;
}

AbstractDownloader *RecordingFactory::createPatcherDownloader(const PatcherJob &job,
                                                              QObject *parent) const
{
    // Unlike the other two create functions, this one keeps no copy of the job; just its ids and
    // path can be checked.
    return make("CommonDownloader", 3, job.gameId, job.gameContentId, job.path, parent);
}

bool RecordingFactory::start(AbstractDownloader *engine) const
{
    // The cast is unchecked and relies on the engine having come from make().
    auto *fake = static_cast<RecordingEngine *>(engine);
    // A refused start leaves the state at 0, so isStarted() stays false.
    if (!startSucceeds)
        return false;
    // Set before the signal, so that a slot called directly by `started` already sees a running
    // engine.
    fake->state = 1;
    if (emitStarted)
        emit fake->started();
    return true;
}

std::vector<QPointer<RecordingEngine>> RecordingFactory::engines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so a test can walk through it while further engines are
    // added.
    return m_engines;
}

RecordingEngine *RecordingFactory::last() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Null in two cases: no engine was made yet, or the newest one has been deleted. It does not
    // fall back to an older engine.
    return m_engines.empty() ? nullptr : m_engines.back().data();
}

void InstallTest::SetUp()
{
    LibraryTest::SetUp();
    auto engines = std::make_unique<RecordingFactory>();
    // The plain pointer is taken before the ownership moves to DownloaderFactory. The factory is
    // installed before the model is fetched, so the model meets the recording one from the start.
    recorder = engines.get();
    DownloaderFactory::install(std::move(engines));
    model = ModelProvider::getModel<GameRegularModel>();
    ASSERT_NE(model, nullptr);
}

void InstallTest::TearDown()
{
    // The fixture's own reference goes first, so that it does not keep the model alive through the
    // base tear-down. The factory is removed after that, and as this ends its life, `recorder` is
    // cleared too.
    model.reset();
    LibraryTest::TearDown();
    DownloaderFactory::install(nullptr);
    recorder = nullptr;
}

bool InstallTest::fetchDownloadInfo(int gameId, const QByteArray &mainContent,
                                    const QByteArray &infoMembers)
{
    // The comma before `infoMembers` is added here, so callers pass them without one. For game 38
    // with no extra members the body is {"app_id":38,"main_content":{...}}.
    server.script("GET", "/app/v1/file_distribution/download_app",
                  apiReply(200, "{\"app_id\":" + QByteArray::number(gameId) + ",\"main_content\":{"
                                    + mainContent + "}"
                                    + (infoMembers.isEmpty() ? "" : "," + infoMembers) + "}"));
    return awaitCallback([&](auto done) {
        MyGames::DownloadGame::Req request;
        request.gameId = gameId;
        games->getGameDownloadInfo(request, done);
    });
}

bool InstallTest::fetchLastBuild(int gameId, const QByteArray &build)
{
    // A comma follows "app_id" in every case, so `build` needs at least one member for the body to
    // be valid JSON.
    server.script("GET", "/app/v1/file_distribution/latest_build",
                  apiReply(200, "{\"apps\":[{\"app_id\":" + QByteArray::number(gameId) + ","
                                    + build + "}]}"));
    return awaitCallback([&](auto done) {
        games->getGameLastBuild({{std::to_string(gameId)}, "", ""}, done);
    });
}

void InstallTest::channelUp()
{
    ModelProvider::getModel<MiscModel>()->setZeroMQPorts(41000, 41001);
}

void InstallTest::configureEvents()
{
    bool done = false;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&done](ModelResult, Behavior::BehaviorConfig::Res) { done = true; });
    // The callback sets a local variable by reference, so the function waits for it before
    // returning.
    ASSERT_TRUE(waitUntil([&] { return done; }));
}

std::vector<std::pair<std::string, std::string>> InstallTest::postedEvents()
{
    static const QByteArray kEvents = "/sdk/events";
    ModelProvider::getModel<BehaviorModel>()->reportEvent("install_test_marker");
    std::vector<std::pair<std::string, std::string>> posted;
    const bool arrived = waitUntil([&] {
        // The server's requests are read anew at each poll; without emptying the list, events seen
        // in an earlier poll would appear twice.
        posted.clear();
        for (const DevServer::Request &request : server.requestsTo(kEvents)) {
            const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            posted.emplace_back(body.value("event", std::string()), body.dump());
        }
        return !posted.empty() && posted.back().first == "install_test_marker";
    });
    EXPECT_TRUE(arrived) << "the marker event never arrived";
    if (!posted.empty())
        posted.pop_back();
    return posted;
}

RecordingEngine *InstallTest::startAria(int gameId)
{
    const bool fetched = fetchDownloadInfo(
        gameId, R"("download_mode":1,"files":[{"path":"a.bin","size":10,"md5":"aa","url":"http://cdn/a"}])");
    // EXPECT is used because ASSERT works only in functions that return void. The result may
    // therefore be null after a failure.
    EXPECT_TRUE(fetched);
    model->startDownloader(gameId);
    // Read directly after the call, so the model has to create its engine before startDownloader()
    // returns.
    RecordingEngine *engine = recorder->last();
    EXPECT_TRUE(engine && engine->gameId == gameId);
    return engine;
}
