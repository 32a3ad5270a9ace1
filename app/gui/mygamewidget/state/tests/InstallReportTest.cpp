// The install-result reports of the transitions and the reports of a game start, as the local
// server's analytics sink receives them.
#include "DownloadBehavior.h"
#include "FSM.h"
#include "KivGameStateWidget.h"
#include "StateClock.h"

#include "AppModels.h"
#include "BehaviorModel.h"
#include "DevServer.h"
#include "GameRegularModel.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "Sandbox.h"
#include "http.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QSettings>
#include <QThreadPool>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
namespace dc = CGDownloadCode;

const QByteArray kEvents = "/sdk/events";
constexpr qint64 kStartSeconds = 1700000000;

// The install model with the download type and scene of a running download prepared.
class PreparedInstalls : public GameRegularModel
{
public:
    // Writes the inherited maps directly, so a report finds a type and scene without a download
    // having to run.
    void prepare(int gameId, int downloadType, int downloadScene)
    {
        m_downloadType[gameId] = downloadType;
        m_downloadScene[gameId] = downloadScene;
    }
};

// Runs the real models against a local server and reads back what they posted. Time comes from
// nowMs, so a test sets durations by adding to it instead of sleeping.
class InstallReportTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        // Has to come first: QSettings::setPath does not affect QSettings objects that already
        // exist.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ASSERT_TRUE(HTTP::globalInit());
        // The factory returns the fixture's own install model, so what prepare() stores is what
        // the code under test reads. Other ids get the application's usual models.
        registry = std::make_unique<ModelProvider>([this](int id) -> std::shared_ptr<Model> {
            if (id == GameRegularModel::kModelId)
                return installs;
            return createAppModel(id);
        });
        fsm::StateClock::setSource([this] { return nowMs; });
        games = ModelProvider::getModel<MyGamesModel>();
        repository = ModelProvider::getModel<RepositoryModel>();
        behavior = ModelProvider::getModel<BehaviorModel>();
        bool configured = false;
        // SetUp waits for this answer, so a test does not begin with the configuration request
        // still pending.
        behavior->requestConfig([&](ModelResult, auto) { configured = true; });
        ASSERT_TRUE(waitUntil([&] { return configured; }));
    }

    void TearDown() override
    {
        // The clock source captures this fixture, so it is dropped before the fixture goes away.
        fsm::StateClock::setSource({});
        // The order matters: the workers finish first, then the results they posted are delivered
        // while the models are still registered, and only then is the registry emptied.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        registry->clear();
    }

    // Runs the event loop while it waits, since answers are delivered through it; a plain sleep
    // would never see them. Returns false once 30 seconds have passed.
    static bool waitUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer guard(30000); // only against a hang
        while (!done()) {
            if (guard.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Game 12 of the server's catalogue, its download information fetched, not installed; a
    // running download of that type and scene.
    void prepareGame(int gameId, int downloadType, int downloadScene)
    {
        // The channel is derived from the game id, so game 12 gets "store-12", the value the tests
        // expect in game_channel.
        repository->setGameInfo(gameId, QStringLiteral("{\"app_id\":%1,\"game_appchannel\":"
                                                       "\"store-%1\"}")
                                            .arg(gameId));
        MyGames::DownloadGame::Req request;
        request.gameId = gameId;
        bool fetched = false;
        games->getGameDownloadInfo(request, [&](ModelResult, auto) { fetched = true; });
        ASSERT_TRUE(waitUntil([&] { return fetched; }));
        // Stored per game id, so a later call for the same game replaces the earlier type and
        // scene.
        installs->prepare(gameId, downloadType, downloadScene);
    }

    // The events that reached the sink, once a marker event raised after them has arrived:
    // events are posted in the order they are raised, so none is still on its way.
    std::vector<json> settledEvents()
    {
        behavior->reportEvent("marker");
        const auto arrived = [&] {
            const auto requests = server.requestsTo(kEvents);
            return !requests.isEmpty() && requests.last().body.contains("\"marker\"");
        };
        // Only the last request is tested for the marker, so the tests raise nothing further until
        // this returns.
        EXPECT_TRUE(waitUntil(arrived));
        std::vector<json> events;
        for (const DevServer::Request &request : server.requestsTo(kEvents)) {
            json event = json::parse(request.body.toStdString());
            if (event["event"] != "marker")
                events.push_back(event);
        }
        // Emptied so that this call's marker cannot satisfy the next call's wait, and the next
        // result holds only later events.
        server.clear();
        return events;
    }

    // Declared first and therefore destroyed last, after the pointers to the models that talk to
    // it.
    DevServer server;
    std::shared_ptr<PreparedInstalls> installs = std::make_shared<PreparedInstalls>();
    std::unique_ptr<ModelProvider> registry;
    std::shared_ptr<MyGamesModel> games;
    std::shared_ptr<RepositoryModel> repository;
    std::shared_ptr<BehaviorModel> behavior;
    // In milliseconds, while the reported use time is in seconds: adding 95000 shows up as 95.
    qint64 nowMs = kStartSeconds * 1000;
};

// Compares the whole field object, so a surplus key fails the test just as a missing or wrong one
// does.
TEST_F(InstallReportTest, ASuccessReportsTheUseTimeThePatchAndTheChannel)
{
    const struct
    {
        const char *name;
        int downloadScene;
        bool updatedBefore;
        std::vector<dc::DownloadStatus> ending;
    } cases[] = {
        {"first-download", 1, false, {dc::DownloadComplete}},
        {"after-install", 1, false, {dc::DownloadInstall, dc::DownloadComplete}},
        {"update-scene-without-channel", 2, true, {dc::DownloadVerify, dc::DownloadComplete}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share game 12 and the update flag is not taken back, so the row that sets it
        // has to stay last; a row after it could no longer expect a first download.
        prepareGame(12, 1, c.downloadScene);
        if (c.updatedBefore)
            repository->setUpdateOnceFlag(12);
        // The expected patch id and size are taken from the fetched record. The two assertions
        // keep the comparison from passing on empty values.
        const DownloadData record = games->getDownloadData(12);
        ASSERT_FALSE(record.version_code.empty());
        ASSERT_GT(record.size, 0);

        fsm::FSM machine(12);
        machine.Advance(dc::Start);
        // Moved between Start, which stamps the beginning, and the ending, so the difference is
        // exactly 95 seconds.
        nowMs += 95000;
        for (const dc::DownloadStatus status : c.ending)
            machine.Advance(status);
        ASSERT_EQ(machine.current(), machine.state(fsm::kStart));

        const std::vector<json> events = settledEvents();
        // One event even when an install or verify step precedes the completion: the intermediate
        // status reports nothing of its own.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "install_game_success");
        json expected
            = {{"event_type", 4},
               {"event_value", 0},
               {"event_count", 1},
               {"related_type", 1},
               {"related_id", 12},
               {"download_type", 1},
               {"download_scene", c.downloadScene},
               {"download_first_time", !c.updatedBefore},
               {"download_use_time", 95},
               {"pactch_info", {{"patch_id", record.version_code}, {"patch_size", record.size}}}};
        // For scene 2 the key must be absent altogether, not present with an empty value.
        if (c.downloadScene != 2)
            expected["game_channel"] = "store-12";
        EXPECT_EQ(events[0]["fields"], expected);
    }
}

TEST_F(InstallReportTest, AnUnstampedSuccessReportsNoUseTime)
{
    prepareGame(12, 1, 1);
    fsm::FSM machine(12);
    machine.Advance(dc::Start);
    // Overwrites the game's record with a default one after Start has stamped it, so the
    // completion finds no start time to count from.
    fsm::behaviorFor(12) = fsm::DownloadBehavior();
    machine.Advance(dc::DownloadComplete);

    const std::vector<json> events = settledEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "install_game_success");
    // The field is left out instead of being sent as 0, which would read as an instant install.
    EXPECT_FALSE(events[0]["fields"].contains("download_use_time")) << events[0].dump();
}

// Silence needs both conditions, download type 2 and error state 9. The first two rows each meet
// only one of them and still report; the last shows that game 61 sends neither the common event
// nor its own.
TEST_F(InstallReportTest, AFailureReportsTheErrorStateUnlessTheProgramEngineEndedWithState9)
{
    const struct
    {
        const char *name;
        int gameId;
        int downloadType;
        int errorState;
        std::vector<std::string> events;
    } cases[] = {
        {"classic-engine", 12, 1, 9, {"install_game_fail"}},
        {"program-engine", 12, 2, 4, {"install_game_fail"}},
        {"program-engine-state-9", 12, 2, 9, {}},
        {"qb806-program-engine-state-9", 61, 2, 9, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepareGame(c.gameId, c.downloadType, 1);
        // Set before the machine receives the error, because the report sent during that step
        // carries this value as event_value.
        games->setDownloadErrorState(c.gameId, c.errorState);
        fsm::FSM machine(c.gameId);
        machine.Advance(dc::Start);
        machine.Advance(dc::DownloadError);
        // Holds for the silent rows too: leaving out the report does not change the transition
        // back to Download.
        ASSERT_EQ(machine.current(), machine.state(fsm::kDownload));

        const std::vector<json> events = settledEvents();
        std::vector<std::string> names;
        for (const json &event : events)
            names.push_back(event["event"]);
        // An empty expected list is a real check here, since the marker proves that anything
        // raised earlier has already arrived.
        EXPECT_EQ(names, c.events);
        if (!events.empty()) {
            EXPECT_EQ(events[0]["fields"]["event_value"], c.errorState);
            EXPECT_EQ(events[0]["fields"]["download_type"], c.downloadType);
            // Absent on a failure even though Start did stamp a beginning.
            EXPECT_FALSE(events[0]["fields"].contains("download_use_time"));
        }
    }
}

// Result and scene choose the title's event together: scene 1 gives the install names, scene 2 the
// update names, each as success or fail.
TEST_F(InstallReportTest, TheQb806TitleAlsoSendsItsOwnEventByResultAndScene)
{
    const struct
    {
        bool success;
        int downloadScene;
        const char *platformEvent;
        const char *titleEvent;
    } cases[] = {
        {true, 1, "install_game_success", "launcher_install_game_success"},
        {true, 2, "install_game_success", "launcher_update_game_success"},
        {false, 1, "install_game_fail", "launcher_install_game_fail"},
        {false, 2, "install_game_fail", "launcher_update_game_fail"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titleEvent);
        prepareGame(61, 1, c.downloadScene);
        // State 3 with download type 1 avoids the silent pair of type 2 and state 9, so the
        // failing rows do report. The success rows set it too, and still report a success.
        games->setDownloadErrorState(61, 3);
        fsm::FSM machine(61);
        machine.Advance(dc::Start);
        machine.Advance(c.success ? dc::DownloadComplete : dc::DownloadError);

        const std::vector<json> events = settledEvents();
        // The count is asserted before both elements are read; the common event is expected ahead
        // of the title's own.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["event"], c.platformEvent);
        EXPECT_EQ(events[1]["event"], c.titleEvent);
    }
}

TEST_F(InstallReportTest, AGameStartReportsTheClickAndForTheQb806TitleItsActivation)
{
    const struct
    {
        int gameId;
        std::vector<std::string> events; // the first events of the start
    } cases[] = {
        {12, {"start_game_click"}},
        {61, {"start_game_click", "Activation"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gameId);
        prepareGame(c.gameId, 1, 1);
        // Installed: the version code counts while the install folder holds a file.
        const QString folder = path(QStringLiteral("games/%1").arg(c.gameId));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/game.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("game");
        file.close();
        repository->setInstallPath(c.gameId, folder);
        repository->setVersionCode(c.gameId, QStringLiteral("2.1.0"));
        // Built only after the install path and version are stored, so the button comes up for an
        // installed game.
        KivGameStateWidget button(
            nullptr, ViewParams{{QStringLiteral("gameId"), QString::number(c.gameId)}});
        QCoreApplication::processEvents();
        // The result is dropped on purpose: events raised while the button was being set up must
        // not count as part of the start.
        settledEvents();

        // The start is requested through the model's signal, to which the living button reacts, so
        // no click has to be simulated.
        emit games->sigStartGame(c.gameId, false);
        const std::vector<json> events = settledEvents();
        std::vector<std::string> names;
        for (const json &event : events)
            names.push_back(event["event"]);
        // Guards the iterator range below. Only the beginning of the list is compared, because a
        // start may raise further events.
        ASSERT_GE(names.size(), c.events.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.events.size()),
                  c.events);
        // Counted over the whole list, so a late or repeated Activation is caught as well, and
        // game 12 must have none.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Activation"), c.gameId == 61 ? 1 : 0);
        const json &fields = events[0]["fields"];
        EXPECT_EQ(fields["app_id"], c.gameId);
        EXPECT_EQ(fields["app_version"], "2.1.0");
        EXPECT_EQ(fields["game_channel"], "store-" + std::to_string(c.gameId));
    }
}

} // namespace
