#include "InstallTestSupport.h"

#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "MiscModel.h"

#include <nlohmann/json.hpp>

bool FakeEngine::pause()
{
    ++pauses;
    state = 2;
    return true;
}

bool FakeEngine::resume()
{
    ++resumes;
    state = 1;
    return true;
}

FakeEngine *RecordingFactory::keep(FakeEngine *engine) const
{
    engine->createdOn = QThread::currentThread();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engines.emplace_back(engine);
    return engine;
}

AbstractDownloader *RecordingFactory::createFRDownloader(FRVariant variant, const FRJob &job,
                                                         QObject *parent) const
{
    FakeEngine *engine = nullptr;
    switch (variant) {
    case FRVariant::Update:
        engine = new B27Downloader;
        engine->kind = QStringLiteral("B27Downloader");
        break;
    case FRVariant::FirstPackage:
        engine = new B27FirstPackageDownloader;
        engine->kind = QStringLiteral("B27FirstPackageDownloader");
        break;
    case FRVariant::Repair:
        engine = new B27RepairDownloader;
        engine->kind = QStringLiteral("B27RepairDownloader");
        break;
    }
    engine->setParent(parent);
    engine->frJob = job;
    engine->setGameId(job.gameId);
    engine->setGameContentId(job.gameContentId);
    engine->setPath(job.path);
    return keep(engine);
}

AbstractDownloader *RecordingFactory::createAriaDownloader(const AriaJob &job,
                                                           QObject *parent) const
{
    auto *engine = new AriaDownloader;
    engine->setParent(parent);
    engine->kind = QStringLiteral("AriaDownloader");
    engine->ariaJob = job;
    engine->setGameId(job.gameId);
    engine->setGameContentId(job.gameContentId);
    engine->setPath(job.path);
    return keep(engine);
}

AbstractDownloader *RecordingFactory::createPatcherDownloader(const PatcherJob &job,
                                                              QObject *parent) const
{
    auto *engine = new CommonDownloader;
    engine->setParent(parent);
    engine->kind = QStringLiteral("CommonDownloader");
    engine->setGameId(job.gameId);
    engine->setGameContentId(job.gameContentId);
    engine->setPath(job.path);
    return keep(engine);
}

bool RecordingFactory::start(AbstractDownloader *engine) const
{
    auto *fake = static_cast<FakeEngine *>(engine);
    if (!startSucceeds)
        return false;
    fake->state = 1;
    if (emitStarted)
        emit fake->started();
    return true;
}

std::vector<QPointer<FakeEngine>> RecordingFactory::engines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engines;
}

FakeEngine *RecordingFactory::last() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engines.empty() ? nullptr : m_engines.back().data();
}

void InstallTest::SetUp()
{
    LibraryTest::SetUp();
    auto engines = std::make_unique<RecordingFactory>();
    recorder = engines.get();
    DownloaderFactory::install(std::move(engines));
    model = ModelProvider::getModel<GameRegularModel>();
    ASSERT_NE(model, nullptr);
}

void InstallTest::TearDown()
{
    model.reset();
    LibraryTest::TearDown();
    DownloaderFactory::install(nullptr);
    recorder = nullptr;
}

bool InstallTest::fetchDownloadInfo(int gameId, const QByteArray &mainContent,
                                    const QByteArray &infoMembers)
{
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
    ASSERT_TRUE(waitUntil([&] { return done; }));
}

std::vector<std::pair<std::string, std::string>> InstallTest::postedEvents()
{
    static const QByteArray kEvents = "/sdk/events";
    ModelProvider::getModel<BehaviorModel>()->reportEvent("install_test_marker");
    std::vector<std::pair<std::string, std::string>> posted;
    const bool arrived = waitUntil([&] {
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

FakeEngine *InstallTest::startAria(int gameId)
{
    const bool fetched = fetchDownloadInfo(
        gameId, R"("download_mode":1,"files":[{"path":"a.bin","size":10,"md5":"aa","url":"http://cdn/a"}])");
    EXPECT_TRUE(fetched);
    model->startDownloader(gameId);
    FakeEngine *engine = recorder->last();
    EXPECT_TRUE(engine && engine->gameId == gameId);
    return engine;
}
