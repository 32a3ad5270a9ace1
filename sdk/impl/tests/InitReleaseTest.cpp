// Start-up and release of the core: init's steps in their order, a repeated and a deferred init,
// a failing COM apartment through the facade, the log file's limit, the preparation on the net
// thread, and what release leaves running.
#include "CoreHarness.h"

#include "RecordingAasManager.h"

#include "DevServer.h"
#include "fake_native_layers.h"
#include "global_service.h"
#include "local_db.h"
#include "system_util.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "waitable_event.h"
#include "web_verify_handoff.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

// The facade's objects are deleted through the global operator delete; while tracking is on, the
// pointers it receives are recorded.
namespace {
std::atomic<bool> g_trackDeletes{false};
std::mutex g_deletedLock;
std::set<const void *> g_deleted;

void recordDelete(void *pointer)
{
    if (pointer && g_trackDeletes) {
        std::lock_guard<std::mutex> lock(g_deletedLock);
        g_deleted.insert(pointer);
    }
}
} // namespace

void operator delete(void *pointer) noexcept
{
    recordDelete(pointer);
    std::free(pointer);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    recordDelete(pointer);
    std::free(pointer);
}

namespace {

// Whether `texts` appear in `lines` in this order (other lines between them).
::testing::AssertionResult inOrder(const std::vector<std::string> &lines,
                                   const std::vector<std::string> &texts)
{
    auto line = lines.begin();
    for (const std::string &text : texts) {
        line = std::find_if(line, lines.end(), [&](const std::string &l) {
            return l.find(text) != std::string::npos;
        });
        if (line == lines.end())
            return ::testing::AssertionFailure() << "\"" << text << "\" missing or out of order";
        ++line;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(CoreTest, InitLogsItsStepsInOrderAndARepeatedOneKeepsTheThreads)
{
    const int disabled = 1;
    core.SetOption("tolv_option_disable_audio_player", &disabled);
    ASSERT_TRUE(init(&game));
    const std::uint32_t net = drainNetThread();
    const std::uint32_t owner = GlobalService::GetInstance().owner_thread_id();
    EXPECT_TRUE(
        inOrder(loggedLines(),
                {"Init,gameId[123],deviceUniqueId[udid-1],channel[channel],jfGameId[jf],isDebug[0]",
                 "--- current client version : [", "disable audio player"}));
    EXPECT_FALSE(logged("Duplicate init"));

    clearLoggedLines();
    FakeGame second;
    ASSERT_TRUE(init(&second));
    EXPECT_TRUE(inOrder(loggedLines(),
                        {"Duplicate init", "Init,gameId[123]", "--- current client version : [",
                         "disable audio player", "db already inited"}));
    EXPECT_EQ(core.GetCallback(), &second) << "the repeated init takes the new callback";
    EXPECT_EQ(drainNetThread(), net) << "no second net thread";
    EXPECT_EQ(GlobalService::GetInstance().owner_thread_id(), owner);
    // What the init posted reports to the callback when it runs: the case's game takes it back
    // before `second` goes.
    ASSERT_TRUE(init(&game));
}

TEST_F(CoreTest, TheLogFileIsEmptiedFromAMillionBytes)
{
    struct Case
    {
        const char *file;
        int size;
        bool kept;
    };
    const Case cases[] = {
        {"123-tolv2.log", 999999, true},
        {"123-tolv2.log", 1000000, false},
        {"123-tolv.log", 10, false}, // the old log file goes whatever its size
    };
    const QByteArray filler(16, 'a');
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.size));
        core.SetOption("tolv_option_data_path",
                       path("data").toUtf8().constData()); // release forgets it
        const QString name = path("data/") + c.file;
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(QByteArray(c.size, 'a')), c.size);
        }
        ASSERT_TRUE(init(&game));
        core.Release();
        QFile file(name);
        const bool present = file.open(QIODevice::ReadOnly);
        const QByteArray head = present ? file.read(filler.size()) : QByteArray();
        EXPECT_EQ(present && file.size() >= c.size && head == filler, c.kept);
        if (!c.kept && std::string(c.file) == "123-tolv.log") {
            EXPECT_FALSE(present);
        }
    }
}

TEST_F(CoreTest, AFailingComApartmentFailsInitAndReleaseStillRuns)
{
    ScopedFailingCom com;
    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    EXPECT_EQ(facade->init("123", "udid-1", "channel", "reserved", "jf", &game, 0), 0);
    EXPECT_EQ(com->Attempts(), 2) << "apartment-threaded, then multithreaded";
    EXPECT_TRUE(
        inOrder(loggedLines(),
                {"COM initialization failed for apartment-threaded, result:-2147417850, will "
                 "retry init  for multithreaded object concurrency",
                 "COM initialization failed for multi-thread, result:-2147417850"}));
    EXPECT_TRUE(core.PostToNetThread([] {})) << "the threads run";
    EXPECT_FALSE(core.PostToUiThread([] {})) << "no worker window";

    Tolv::CTolv_Interface::Release_Interface();
    EXPECT_FALSE(core.PostToNetThread([] {})) << "the core was released";
    EXPECT_EQ(com->Uninitialized(), 0) << "no apartment was entered";
}

TEST_F(CoreTest, ReleaseInterfaceReleasesOnlyAnInitedCoreAndDeletesOnlyTheLastFacade)
{
    g_trackDeletes = true;
    Tolv::CTolv_Interface *first = Tolv::CTolv_Interface::Create_Interface();
    Tolv::CTolv_Interface *second = Tolv::CTolv_Interface::Create_Interface();
    EXPECT_NE(first, second);
    ASSERT_TRUE(init(&game)); // the core's own init: the facade's flag stays clear
    Tolv::CTolv_Interface::Release_Interface();
    Tolv::CTolv_Interface::Release_Interface(); // does nothing
    g_trackDeletes = false;
    {
        std::lock_guard<std::mutex> lock(g_deletedLock);
        EXPECT_EQ(g_deleted.count(second), 1u);
        EXPECT_EQ(g_deleted.count(first), 0u) << "the earlier facade is only forgotten";
    }
    EXPECT_TRUE(core.PostToNetThread([] {})) << "the core was kept";

    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    EXPECT_EQ(facade->init("123", "udid-1", "channel", "reserved", "jf", &game, 0), 1);
    Tolv::CTolv_Interface::Release_Interface();
    EXPECT_FALSE(core.PostToNetThread([] {})) << "the facade's init is undone";
}

// The preparation after init fills the caches on the net thread and reports the device
// description; the deferred set-up opens no database and leaves it to the login.
TEST_F(CoreTest, InitPreparesTheSessionOnTheNetThreadUnlessTheSetUpIsDeferred)
{
    DevServer server;
    ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns,tolv")}))
        << server.errorString().toStdString();
    server.writeTolvConfig(path("tolv.json"));
    TolvConfig::LoadFrom(path("tolv.json").toStdString());
    const auto reports = [&] {
        return server
            .command({{QStringLiteral("cmd"),
                       QStringLiteral("tolv.reports")}})[QStringLiteral("reports")]
            .toArray()
            .size();
    };
    const int deferred = 1;
    core.SetOption("tolv_option_delay_init_device", &deferred);
    ASSERT_TRUE(core.Init("12", "udid-1", "channel", "reserved", "jf_sample_12", &game, 0));
    drainNetThread(); // what init posted has run
    EXPECT_FALSE(QFile::exists(path("data/12-64-tolv.db")));
    EXPECT_EQ(reports(), 0);
    GameConfig config;
    std::string error;
    EXPECT_FALSE(core.GetGameConfig(config, error, false));
    core.Release();

    const int now = 0;
    core.SetOption("tolv_option_delay_init_device", &now);
    core.SetOption("tolv_option_data_path", path("data").toUtf8().constData()); // release forgot it
    ASSERT_TRUE(core.Init("12", "udid-1", "channel", "reserved", "jf_sample_12", &game, 0));
    drainNetThread();
    EXPECT_TRUE(QFile::exists(path("data/12-64-tolv.db")));
    EXPECT_TRUE(core.GetGameConfig(config, error, false)) << error;
    Device device;
    EXPECT_TRUE(core.GetDeviceInfo(device, error, false)) << error;
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(LoadDeviceInfoMd5().size(), 32u) << "stored after the accepted report";
}

// Release closes the worker window by a posted close: what was queued before it still runs when
// the game pumps afterwards, also results that net tasks posted while the net thread stopped;
// nothing reaches the closed window.
TEST_F(CoreTest, UiTasksQueuedBeforeReleaseRunWhenPumpedAfterwards)
{
    ASSERT_TRUE(init(&game));
    std::vector<std::string> ran;
    ASSERT_TRUE(core.PostToUiThread([&] { ran.push_back("queued"); }));
    ASSERT_TRUE(core.PostToNetThread(
        [&] { core.PostToUiThread([&] { ran.push_back("from the net thread"); }); }));
    core.Release();
    auto late = std::make_shared<int>(0);
    std::weak_ptr<int> lateAlive = late;
    EXPECT_FALSE(core.PostToUiThread([&, late] { ran.push_back("behind the close"); }));
    late.reset();
    EXPECT_TRUE(lateAlive.expired()) << "the refused task was released unrun";
    EXPECT_TRUE(ran.empty()) << "nothing runs before the game pumps";
    ASSERT_TRUE(pump([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"queued", "from the net thread"}));
}

TEST_F(CoreTest, DatabaseOperationsRunAfterReleaseAndASecondInitDeliversAgain)
{
    ASSERT_TRUE(init(&game));
    std::atomic<std::uint32_t> dbThread{0};
    EXPECT_TRUE(core.RunOnDbThread([&] {
        dbThread = qbase::CurrentThreadId();
        return true;
    }));
    core.Release();
    std::atomic<std::uint32_t> afterRelease{0};
    EXPECT_TRUE(core.RunOnDbThread([&] {
        afterRelease = qbase::CurrentThreadId();
        return true;
    }));
    EXPECT_EQ(afterRelease, dbThread) << "the database thread stays";
    EXPECT_FALSE(core.PostToNetThread([] {}));
    EXPECT_FALSE(core.PostToUiThread([] {}));

    ASSERT_TRUE(init(&game));
    std::atomic<bool> delivered{false};
    ASSERT_TRUE(core.PostToNetThread([&] {
        core.PostToUiThread([&] {
            core.NotifyOpenProtocol(); // slot 27 on the UI thread
            delivered = true;
        });
    }));
    ASSERT_TRUE(pump([&] { return delivered.load(); }));
    ASSERT_EQ(game.callsOf(27).size(), 1u);
    EXPECT_EQ(game.callsOf(27)[0].thread, std::this_thread::get_id());
    std::atomic<std::uint32_t> secondInit{0};
    EXPECT_TRUE(core.RunOnDbThread([&] {
        secondInit = qbase::CurrentThreadId();
        return true;
    }));
    EXPECT_EQ(secondInit, dbThread) << "the database thread is not started twice";
}

// The anti-addiction manager's release may still store its queue: the database closes after
// it, and afterwards a store finds it closed.
TEST_F(CoreTest, ReleaseClosesTheDatabaseAfterTheManagerIsReleased)
{
    struct StoringManager : RecordingAasManager
    {
        void Release() override
        {
            stored = RunDbTask([](LocalDb &db) { return db.SaveConfig("aas", "queue"); });
        }
        bool stored = false;
    } manager;
    ASSERT_TRUE(init(&game));
    ASSERT_TRUE(RunDbTask([](LocalDb &db) { return db.SaveConfig("aas", "before"); }));
    core.SetAasManager(&manager);
    core.Release();
    core.SetAasManager(nullptr);
    EXPECT_TRUE(manager.stored) << "the database was open during the manager's release";
    EXPECT_FALSE(core.RunOnDbThread([] {
        std::string value;
        return LocalDb::GetInstance().LoadConfig("aas", value);
    })) << "closed afterwards";
}

// A verification that a task queued on the net thread starts while release stops that thread
// ends at once: release does not wait for the UI thread it runs on.
TEST_F(CoreTest, ReleaseEndsAVerificationThatStartsWhileTheNetThreadStops)
{
    ASSERT_TRUE(init(&game));
    std::atomic<bool> shown{false};
    core.SetWebVerifyShower([&](const std::u16string &, const std::string &) {
        shown = true;
        return true; // a window that never closes
    });
    std::vector<std::string> results; // written on the net thread, read after it stopped
    const auto verify = [&] {
        results.push_back(WebVerifyHandoff::Instance().ShowAndWait(u"https://verify.example/", ""));
    };
    ASSERT_TRUE(core.PostToNetThread(verify));
    ASSERT_TRUE(pump([&] { return shown.load(); }));
    ASSERT_TRUE(core.PostToNetThread(verify)); // behind the waiting one
    core.Release();
    EXPECT_EQ(results, (std::vector<std::string>{"", ""}));
    core.SetWebVerifyShower(nullptr);
}
