// The small install models: the title's INI settings, the crash-report set-up, memory trimming,
// the Brindle group ids, the crash type and the community sections.
#include "AppDumpModel.h"
#include "AppEnvironment.h"
#include "BrindlePartyModel.h"
#include "FakeSystemInfoLayer.h"
#include "FreePhysicalMemoryModel.h"
#include "GameCrashModel.h"
#include "GameDiscussionModel.h"
#include "GameRepositoryModel.h"
#include "GlobalSignalModel.h"
#include "InstallTestSupport.h"
#include "LibraryTest.h"
#include "MiscModel.h"
#include "ProcessLayer.h"
#include "ServiceSettings.h"
#include "UserSessionModel.h"
#include "utils.h"

#include <Faultwren/FaultwrenStub.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <thread>

namespace {

// A client configuration reply's data with these members.
QByteArray configData(const QByteArray &members)
{
    // `members` comes without braces and without a trailing comma; an empty array still gives a
    // valid empty object.
    return "{" + members + "}";
}

class SmallModelsTest : public LibraryTest
{
protected:
    // Applies a client configuration from the server.
    void applyConfig(const QByteArray &members, const std::function<bool(const ClientConfigRecord &)> &applied)
    {
        // The reply is scripted before the model asks for it. The configuration arrives
        // asynchronously, so `applied` has to test something the previous configuration did not
        // already meet; otherwise the wait ends on the old values.
        server.script("GET", "/app/v1/config/init", apiReply(200, configData(members)));
        const auto misc = ModelProvider::getModel<MiscModel>();
        misc->checkForceUpgrade();
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller runs
        // on with the old configuration.
        ASSERT_TRUE(waitUntil([&] { return applied(misc->clientConfig()); }));
    }

    // A fresh registry over the same store, as after a restart of the client.
    void restartRegistry()
    {
        // make_unique() builds the new registry before the assignment destroys the old one, so the
        // old models are let go first. The repository pointer is fetched again because the former
        // one belongs to the old registry; any other model pointer a test still holds also keeps
        // pointing to the old instance.
        registry->clear();
        registry = std::make_unique<ModelProvider>(factory);
        repository = ModelProvider::getModel<RepositoryModel>();
    }
};

} // namespace

// ---- the Driftwing title's INI files ----

class DriftwingIniTest : public SmallModelsTest
{
protected:
    void SetUp() override
    {
        SmallModelsTest::SetUp();
        model = ModelProvider::getModel<GameRepositoryModel>();
    }
    // Stores the path in the repository. The INI files are still absent afterwards, so a test can
    // tell which file the model itself creates.
    void install() { repository->setInstallPath(GameRepositoryModel::kGameId, path("driftwing")); }
    QString vexa() const { return path("driftwing/bin/Vexa.ini"); }
    QString logic() const { return path("driftwing/bin/logic.ini"); }

    std::shared_ptr<GameRepositoryModel> model;
};

TEST_F(DriftwingIniTest, WithoutInstallPathGettersGiveDefaultsAndNoFileIsCreated)
{
    // With no install path these setters have no file to write to. Zone, server and line are
    // nevertheless kept in the model's memory, which the end of this test relies on.
    model->setResolution(4);
    model->setWindowMode(1);
    model->setUseNewRenderPipeline(true);
    model->setObjectDetail(3);
    model->setZoneAndServer(5, 6);
    model->setLine(2);
    model->setLoginTarget();

    EXPECT_EQ(model->getResolution(), 1);
    EXPECT_FALSE(model->getFullscreen());
    EXPECT_EQ(model->getObjectDetail(), 1);
    EXPECT_EQ(model->getTerrainDetail(), 1);
    EXPECT_EQ(model->getTextureQuality(), 1);
    EXPECT_EQ(model->getObjectRange(), 1);
    EXPECT_FALSE(model->getUseNewRenderPipeline());
    EXPECT_FALSE(model->hasUseNewRenderPipeline());
    EXPECT_FALSE(model->getLoginMode());
    EXPECT_EQ(model->getZone(), 0);
    EXPECT_EQ(model->getServer(), 0);
    EXPECT_EQ(model->getWindowMode(), 0);
    EXPECT_EQ(model->getLine(), -1);

    // The files can be located from here on, but the earlier setter calls were not queued: nothing
    // appears on disk until the next write.
    install();
    EXPECT_FALSE(QFile::exists(vexa()));
    EXPECT_FALSE(QFile::exists(logic()));
    EXPECT_EQ(model->getResolution(), 1);
    EXPECT_FALSE(QFile::exists(vexa())) << "a getter creates no file";

    // The remembered login target outlives the missing install path.
    model->setLoginTarget();
    // logic.ini did not exist until setLoginTarget() ran. Had it not been created, readAll() would
    // return "<missing>" and the three checks would fail with that text.
    const QByteArray written = readAll(logic());
    EXPECT_TRUE(written.contains("line=2")) << written.toStdString();
    EXPECT_TRUE(written.contains("zone=5"));
    EXPECT_TRUE(written.contains("server=6"));
}

TEST_F(DriftwingIniTest, SettersWriteTheKeysTheGameReads)
{
    install();
    // One call writes two keys: mode 1 gives fullscreen=true and windowmode=1, while mode 2
    // further down gives fullscreen=false and windowmode=2.
    model->setWindowMode(1);
    model->setWidthHeight(QSize(1920, 1080));
    model->setUseNewRenderPipeline(true);
    model->setObjectDetail(3);
    model->setTerrainDetail(2);
    // Zero is a real setting here and differs from the default of 1, so the getter must not take a
    // stored 0 for a missing key.
    model->setTextureQuality(0);
    model->setObjectRange(4);
    model->setAntiAliasing(2);
    model->setTexFilterType(16);
    model->setResolution(7);

    const QByteArray ini = readAll(vexa());
    // The comparison is case-sensitive, and the two kinds of boolean are spelled differently:
    // fullscreen in lower case, UseNewRenderPipeline as True or False. As contains() looks for a
    // substring, it does not tell under which section a key stands.
    for (const char *line : {"fullscreen=true", "windowmode=1", "width=1920", "height=1080",
                             "resolution=7", "[Engine]", "UseNewRenderPipeline=True",
                             "ObjectDetail=3", "TerrainDetail=2", "TextureQuality=0",
                             "ObjectRange=4", "AntiAliasing=2", "TexFilterType=16"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(ini.contains(line)) << ini.toStdString();
    }
    EXPECT_TRUE(model->getFullscreen());
    EXPECT_TRUE(model->getUseNewRenderPipeline());
    EXPECT_EQ(model->getObjectDetail(), 3);
    EXPECT_EQ(model->getTextureQuality(), 0);
    EXPECT_EQ(model->getResolution(), 7);

    model->setWindowMode(2);
    model->setUseNewRenderPipeline(false);
    const QByteArray after = readAll(vexa());
    EXPECT_TRUE(after.contains("fullscreen=false")) << after.toStdString();
    EXPECT_TRUE(after.contains("windowmode=2"));
    EXPECT_TRUE(after.contains("UseNewRenderPipeline=False"));
    EXPECT_FALSE(model->getFullscreen());
    EXPECT_EQ(model->getWindowMode(), 2);
    EXPECT_FALSE(model->getUseNewRenderPipeline());
    // Presence and value are separate questions: the key is in the file, so this stays true
    // although the value is False. It is false in the first test, where there is no file.
    EXPECT_TRUE(model->hasUseNewRenderPipeline());
}

TEST_F(DriftwingIniTest, FilesWrittenByTheGameReadAsItMeansThem)
{
    install();
    struct Case
    {
        const char *name;
        QByteArray vexa;
        QByteArray logic;
        bool renderPipeline;
        bool loginMode;
        int zone;
        int line; // -1: absent
    };
    // Login mode is true for 1 alone; 0 and 2 both read as false. A zone that is no number reads
    // as 0, the same as a missing one, while a missing line reads as -1. Keys ahead of any section
    // and keys under [General] are read alike.
    const Case cases[] = {
        {"True text", "[Engine]\nUseNewRenderPipeline=True\n", "loginmode=1\nzone=3\nline=3\n", true, true, 3, 3},
        {"lower-case true", "[Engine]\nUseNewRenderPipeline=true\n", "[General]\nloginmode=2\nline=1\n", true, false, 0, 1},
        {"one", "[Engine]\nUseNewRenderPipeline=1\n", "loginmode=0\n", true, false, 0, -1},
        {"False text", "[Engine]\nUseNewRenderPipeline=False\n", "", false, false, 0, -1},
        {"zero", "[Engine]\nUseNewRenderPipeline=0\n", "zone=x\n", false, false, 0, -1},
    };
    // The same model instance serves every round, so the getters must go back to the file each
    // time: line is 1 in the second case and has to return to -1 in the third.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("driftwing/bin/Vexa.ini", c.vexa);
        writeFile("driftwing/bin/logic.ini", c.logic);
        EXPECT_EQ(model->getUseNewRenderPipeline(), c.renderPipeline);
        EXPECT_EQ(model->getLoginMode(), c.loginMode);
        EXPECT_EQ(model->getZone(), c.zone);
        EXPECT_EQ(model->getLine(), c.line);
    }
}

TEST_F(DriftwingIniTest, LoginTargetIsWrittenFromAGameStartThread)
{
    install();
    model->setZoneAndServer(11, 12);
    model->setLine(3);
    // The file is replaced after the target was remembered, and the new one has no zone, server or
    // line. Whatever is read back below can therefore come only from the write on the other
    // thread.
    writeFile("driftwing/bin/logic.ini", "loginmode=1\n");

    std::thread gameStart([this] { model->setLoginTarget(); });
    // join() puts the thread's write before the reads below. The test covers a call from a foreign
    // thread, not simultaneous access.
    gameStart.join();

    EXPECT_EQ(model->getZone(), 11);
    EXPECT_EQ(model->getServer(), 12);
    EXPECT_TRUE(model->getLoginMode()) << "other keys of the file stay";
    EXPECT_TRUE(readAll(logic()).contains("line=3"));
}

// ---- crash-report set-up ----

TEST_F(SmallModelsTest, CrashHandlerGetsItsParametersInOrderAndFollowsTheUser)
{
    // The stub's record is shared by the tests in this process, so it is emptied before the model
    // exists. The channel is set early too, because the model hands over all its parameters while
    // it is being created.
    faultwrenStubReset();
    setting("setting/channel/channel", "mkt-v63-7");
    const auto dump = ModelProvider::getModel<AppDumpModel>();

    const std::string version = Util::clientVersionTag().toStdString();
    // The vectors are compared element by element, so the order counts: first the parameters, then
    // the product and both callbacks, and "start" last. Both version parameters carry the same
    // client version.
    const std::vector<std::string> expected = {
        "param os_type=windesktop",
        "param project=b27",
        "param engine_version=" + version,
        "param res_version=" + version,
        "param error_type=WINDOWS_NATIVE_ERROR",
        "param appkey=9bab342135694f7604b99257bf94f8ca",
        "param channel=" + repository->channel(),
        "product ZorvaGames",
        "crashCallback",
        "uploadCallback",
        "start",
    };
    EXPECT_EQ(faultwrenStubRecord(), expected);
    EXPECT_TRUE(faultwrenStubRaiseCrash());
    EXPECT_TRUE(faultwrenStubReportUpload("accepted", 200));

    UserInfo user;
    user.userId = "4711";
    user.name = "Üma";
    // The signal has no arguments, so the model must look the user up by itself; emitting it
    // before the repository holds the new user would pass on the old data. The name fills two
    // parameters, and its non-ASCII letter shows that the text survives the conversion.
    repository->setTokenInfo(user);
    emit ModelProvider::getModel<UserSessionModel>()->sigUserInfoUpdated();
    EXPECT_EQ(faultwrenStubParam("pelv"), "Üma");
    EXPECT_EQ(faultwrenStubParam("uid"), "4711");
    EXPECT_EQ(faultwrenStubParam("username"), "Üma");
    EXPECT_EQ(faultwrenStubParam("server_name"), AppEnvironment::instance().apiBaseUrl());
}

TEST_F(SmallModelsTest, CrashAppKeyComesFromTheSettingAndIsNeverLogged)
{
    faultwrenStubReset();
    // The key is read when the model is created, so the setting has to be stored before
    // getModel(). The log capture also starts before that call, as the hand-over is the moment
    // when the key could be written out.
    ServiceSettings::setValue(QStringLiteral("crashreport/appKey"), QStringLiteral("00ff00ff00ff00ff00ff00ff00ff00ff"));
    LogCapture log;
    ModelProvider::getModel<AppDumpModel>();
    EXPECT_EQ(faultwrenStubParam("appkey"), "00ff00ff00ff00ff00ff00ff00ff00ff");
    // Looks for 16 of the key's 32 characters, so a shortened key in the log fails the test as
    // well.
    EXPECT_FALSE(log.contains("00ff00ff00ff00ff")) << log.text();
}

// ---- memory trimming ----

namespace {

// The client, its web helpers and an outside helper, with working sets the test sets.
class FakeProcesses : public platform::ProcessLayer
{
public:
    static constexpr quint32 kRenderer = 4000001;
    static constexpr quint32 kUtility = 4000002;
    static constexpr quint32 kOutside = 4000003;
    // Never given a working set, so privateWorkingSetKiB() returns nullopt for it, although it is
    // a child of the client like the renderer.
    static constexpr quint32 kUnreadable = 4000004;

    explicit FakeProcesses(QString helper) : m_helper(std::move(helper)) {}

    void setMiB(quint32 pid, qint64 mib)
    {
        // Sizes are set by the test while a model may read them on another thread. The shift turns
        // MiB into the KiB the layer deals in: 300 becomes 307200.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kib[pid] = mib << 10;
    }

    std::optional<QList<platform::ProcessEntry>> snapshot(int * = nullptr) const override
    {
        // The root entry carries the real id of the test process, so that a model searching for
        // its own descendants finds them. All helpers share one image path; kOutside differs by
        // its parent alone, which makes the parent chain the deciding point.
        const auto own = static_cast<quint32>(QCoreApplication::applicationPid());
        auto entry = [](quint32 pid, quint32 parent, const QString &image) {
            platform::ProcessEntry e;
            e.pid = pid;
            e.parentPid = parent;
            e.imagePath = image;
            e.exeName = QFileInfo(image).fileName();
            return e;
        };
        // The utility helper is the renderer's child: a descendant, not a direct child.
        return QList<platform::ProcessEntry>{entry(own, 1, QCoreApplication::applicationFilePath()),
                                             entry(kRenderer, own, m_helper),
                                             entry(kUtility, kRenderer, m_helper),
                                             entry(kOutside, 1, m_helper),
                                             entry(kUnreadable, own, m_helper)};
    }
    // Single look-ups find nothing, so the models under test have to work from snapshot().
    std::optional<platform::ProcessEntry> process(quint32) const override { return std::nullopt; }
    std::unique_ptr<platform::ProcessHandle> open(quint32, int *error) const override
    {
        // No handle is ever given out; every attempt ends with EPERM. The overload below passes
        // through here too.
        if (error)
            *error = EPERM;
        return nullptr;
    }
    std::unique_ptr<platform::ProcessHandle> open(const platform::ProcessEntry &entry,
                                                  int *error) const override
    {
        return open(entry.pid, error);
    }
    std::optional<qint64> privateWorkingSetKiB(quint32 pid) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_kib.find(pid);
        // An unknown id gives nullopt, which is not the same as a stored 0: the tests do set
        // helpers to 0 MiB.
        return it == m_kib.end() ? std::nullopt : std::optional<qint64>(it->second);
    }
    std::optional<platform::ProcessMemoryKiB> memory(quint32) const override { return std::nullopt; }

private:
    QString m_helper;
    mutable std::mutex m_mutex;
    std::map<quint32, qint64> m_kib;
};

} // namespace

class MemoryModelTest : public SmallModelsTest
{
protected:
    void SetUp() override
    {
        SmallModelsTest::SetUp();
        // The variable and the fake helpers use the same path, so that the helpers can be
        // recognised by their image. Both are in place before the model is fetched.
        qputenv("QTWEBENGINEPROCESS_PATH", path("qt/libexec/QtWebEngineProcess").toUtf8());
        processes = std::make_shared<FakeProcesses>(path("qt/libexec/QtWebEngineProcess"));
        platform::ProcessLayer::setInstance(processes);
        processes->setMiB(static_cast<quint32>(QCoreApplication::applicationPid()), 300);
        // Far above every threshold used in these tests: if this process were counted, each case
        // that expects no trimming would fail.
        processes->setMiB(FakeProcesses::kOutside, 5000);
        model = ModelProvider::getModel<FreePhysicalMemoryModel>();
        // The lambda reads `now` at each call, so a test moves time simply by changing the member.
        // The unit is seconds.
        model->setClock([this] { return now; });
    }
    void TearDown() override
    {
        // The process layer and the environment variable belong to the whole process, not to the
        // fixture, so they are withdrawn here to keep them from reaching later tests.
        platform::ProcessLayer::setInstance(nullptr);
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        SmallModelsTest::TearDown();
    }
    // The helpers' working sets; the client uses 300 MiB.
    void helpers(qint64 renderer, qint64 utility)
    {
        processes->setMiB(FakeProcesses::kRenderer, renderer);
        processes->setMiB(FakeProcesses::kUtility, utility);
    }
    // `members` follows directly after "open":true, so it must begin with a comma unless it is
    // empty. The wait looks at `open` alone: once that is true, a further call can return before
    // the new values are there, and the caller has to wait for one of them itself.
    void enable(const QByteArray &members = {})
    {
        applyConfig(R"("free_memory_conf":{"open":true)" + members + "}",
                    [](const ClientConfigRecord &c) { return c.free_memory_conf.open; });
    }
    // The tests look at lastTrimTime() directly after this call, so the model has to act on the
    // signal before the emit returns.
    void hide() { emit ModelProvider::getModel<GlobalSignalModel>()->sigIsWindowShow(false); }

    std::shared_ptr<FakeProcesses> processes;
    std::shared_ptr<FreePhysicalMemoryModel> model;
    qint64 now = 1000000;
};

TEST_F(MemoryModelTest, TotalOfClientAndItsHelpersAgainstTheThreshold)
{
    struct Case
    {
        const char *name;
        QByteArray conf;
        qint64 renderer;
        qint64 utility;
        bool tooMuch;
    };
    // The total is 300 MiB for the client plus both helpers, and it must exceed the threshold. 300
    // + 150 + 50 = 500 is not too much, 501 is. A missing, zero or negative threshold counts as
    // 500. A total of 301 passes a threshold of 300, but not one of 301.
    const Case cases[] = {
        {"unset threshold, exactly 500", "", 150, 50, false},
        {"unset threshold, 501", "", 150, 51, true},
        {"zero threshold means 500", R"(,"mem_threshold":0)", 150, 51, true},
        {"negative threshold means 500", R"(,"mem_threshold":-3)", 150, 50, false},
        {"own threshold", R"(,"mem_threshold":300)", 0, 1, true},
        {"own threshold not passed", R"(,"mem_threshold":301)", 0, 1, false},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each configuration differs in its polling interval, so its arrival can be told.
        const int interval = 100 + ++round;
        enable(c.conf + R"(,"polling_check_interval":)" + QByteArray::number(interval));
        ASSERT_TRUE(waitUntil([&] {
            return ModelProvider::getModel<MiscModel>()->clientConfig().free_memory_conf.polling_check_interval
                   == interval;
        }));
        helpers(c.renderer, c.utility);
        // Started after the configuration has arrived, so the message looked for below belongs to
        // this measurement.
        LogCapture log;
        EXPECT_EQ(model->useTooManyMemory(), c.tooMuch);
        // Matched literally, braces included: the placeholder is part of the expected text.
        EXPECT_TRUE(log.contains("get cef process handle err: {}, GetLastError()"))
            << "the unreadable helper is logged and skipped";
    }
}

TEST_F(MemoryModelTest, TimerTrimsOnlyAfterIdleAndFreezeTimes)
{
    enable();
    helpers(200, 1); // 501 MiB
    // The timer check trims when three conditions hold: the total is above the threshold, the last
    // click is more than 300 s ago, and the last trim is more than 600 s ago. A lastTrimTime() of
    // 0 means that none has happened. It moves although the fake gives out no handles, so these
    // tests judge the decision to trim, not its effect.
    model->lastClickTime = now - 300;
    model->onCheckMemory();
    EXPECT_EQ(model->lastTrimTime(), 0) << "idle for exactly 300 s";

    model->lastClickTime = now - 301;
    model->onCheckMemory();
    EXPECT_EQ(model->lastTrimTime(), now) << "the first trim has no freeze limit";

    const qint64 firstTrim = now;
    now += 600;
    // A click time of 0 takes the idle condition out of play, so the freeze time alone holds the
    // next trim back.
    model->lastClickTime = 0;
    model->onCheckMemory();
    EXPECT_EQ(model->lastTrimTime(), firstTrim) << "600 s after the last trim";
    hide();
    EXPECT_EQ(model->lastTrimTime(), firstTrim) << "the freeze time holds for hiding too";

    // Now 601 s after the first trim, the first moment that lies beyond the limit.
    now += 1;
    model->onCheckMemory();
    EXPECT_EQ(model->lastTrimTime(), now);

    helpers(100, 0); // 400 MiB
    // Both waiting times are long over, so it is the 400 MiB against a threshold of 500 that
    // prevents the trim. The time stays at 1000000 + 601.
    now += 10000;
    model->onCheckMemory();
    EXPECT_EQ(model->lastTrimTime(), firstTrim + 601) << "below the threshold";
}

TEST_F(MemoryModelTest, HidingTrimsRegardlessOfClicksWhenEnabled)
{
    helpers(250, 0); // 550 MiB
    // A click at this very moment would stop the timer check; hiding the window must ignore it.
    model->lastClickTime = now;
    hide();
    EXPECT_EQ(model->lastTrimTime(), 0) << "not enabled";

    // The total is already above the threshold, so the first hide() failed to trim for lack of a
    // configuration alone. The freeze time of 50 s replaces the 600 s that apply without this
    // member.
    enable(R"(,"freeze_time":50)");
    emit ModelProvider::getModel<GlobalSignalModel>()->sigIsWindowShow(true);
    EXPECT_EQ(model->lastTrimTime(), 0) << "shown";
    hide();
    EXPECT_EQ(model->lastTrimTime(), now);

    // The limit is strict: exactly 50 s after the trim nothing happens and the time remains the
    // earlier one, and one second later hiding trims again.
    now += 50;
    hide();
    EXPECT_EQ(model->lastTrimTime(), now - 50);
    now += 1;
    hide();
    EXPECT_EQ(model->lastTrimTime(), now);
}

TEST_F(MemoryModelTest, CheckTimerRunsOnlyWhenEnabled)
{
    model->startCheckTimer();
    // An interval of 0 stands for a timer that was not started.
    EXPECT_EQ(model->checkInterval(), 0);

    enable(R"(,"polling_check_interval":0)");
    model->startCheckTimer();
    // The configuration counts in seconds, the timer in milliseconds. A configured 0 does not give
    // a timer that fires constantly but one hour, 3600000 ms; 5 gives 5000 ms.
    EXPECT_EQ(model->checkInterval(), 3600000);

    enable(R"(,"polling_check_interval":5)");
    // `open` is still true from the previous configuration, so enable() may return too early;
    // waiting for the value 5 makes sure that the new interval is the one used.
    ASSERT_TRUE(waitUntil([] {
        return ModelProvider::getModel<MiscModel>()->clientConfig().free_memory_conf.polling_check_interval == 5;
    }));
    model->startCheckTimer();
    EXPECT_EQ(model->checkInterval(), 5000);
}

// ---- the Brindle group ----

TEST_F(SmallModelsTest, BrindleGroupStartsFromTheLastLaunchedIdAndSwitchesInMemory)
{
    auto party = ModelProvider::getModel<BrindlePartyModel>();
    EXPECT_EQ(party->currentGameId(), 131);

    QSignalSpy switched(party.get(), &BrindlePartyModel::sigGameIdSwitched);
    // Choosing the id that is already current is no switch and emits nothing.
    party->switchGameId(131);
    EXPECT_EQ(switched.count(), 0);
    party->switchGameId(136);
    ASSERT_EQ(switched.count(), 1);
    // The signal carries the new id first, then the one it replaces.
    EXPECT_EQ(switched[0], (QVariantList{136, 131}));
    EXPECT_EQ(party->currentGameId(), 136);
    EXPECT_EQ(repository->groupLastGameId(), 131) << "switching stores nothing";

    // Storing is a step of its own. It emits no signal, and without it a restart would bring back
    // 131.
    party->rememberAsLastLaunched(136);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(repository->groupLastGameId(), 136);

    restartRegistry();
    // `party` still holds the model of the old registry, so the model is fetched again; the new
    // instance can know 136 from the stored value alone.
    EXPECT_EQ(ModelProvider::getModel<BrindlePartyModel>()->currentGameId(), 136);
}

// ---- crash type ----

TEST_F(SmallModelsTest, CrashTypeFollowsTheAdapters)
{
    struct Case
    {
        const char *name;
        QStringList cards;
        int type;
    };
    // With both makers present the type is 0, although the AMD card stands first in the list. AMD
    // without NVIDIA gives 2, and everything else gives 1, including a machine with no adapter.
    const Case cases[] = {
        {"NVIDIA and AMD", {"AMD Radeon RX 6800", "NVIDIA GeForce RTX 3060"}, 0},
        {"AMD only", {"Intel UHD", "AMD Radeon RX 6800"}, 2},
        {"neither", {"Intel UHD"}, 1},
        {"none", {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
        QList<platform::GraphicsCard> cards;
        for (const QString &name : c.cards) {
            platform::GraphicsCard card;
            card.name = name;
            card.isPci = true;
            cards << card;
        }
        layer->setCards(cards);
        // The layer is exchanged before the registry is rebuilt, so each case gets a new model
        // that cannot carry over what an earlier one found out about the adapters.
        platform::SystemInfoLayer::setInstance(layer);
        restartRegistry();
        // Two game ids with the same expectation: the type follows the adapters and not the game.
        for (int gameId : {38, 1}) {
            EXPECT_EQ(ModelProvider::getModel<GameCrashModel>()->crashType(gameId),
                      std::make_pair(true, c.type));
        }
    }
    // The instance outlives the test unless it is withdrawn. The checks in the loop are EXPECTs,
    // so a failed case does not skip this line.
    platform::SystemInfoLayer::setInstance(nullptr);
}

// ---- community sections ----

TEST_F(SmallModelsTest, SectionsAnnounceTheFirstIdAndAlwaysReachTheCallback)
{
    struct Case
    {
        const char *name;
        DevServer::Reply reply;
        bool announced;
        int sectionId;
        bool ok;
        int code;
        size_t sections;
    };
    // The announced id is that of the first section, 7 out of 7 and 9, or 0 when the list is
    // empty. An error reply announces nothing but still reaches the callback, with `ok` true and
    // code 500, so a caller has to look at the code as well.
    const Case cases[] = {
        {"two sections", apiReply(200, R"({"sections":[{"id":7,"name":"news"},{"id":9,"name":"guides"}]})"),
         true, 7, true, 200, 2},
        {"no section", apiReply(200, R"({"sections":[]})"), true, 0, true, 200, 0},
        {"error reply", apiReply(500, R"({"sections":[{"id":7,"name":"news"}]})"), false, 0, true, 500, 0},
    };
    const auto model = ModelProvider::getModel<GameDiscussionModel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("GET", "/app/v1/game_discussion/app/section", c.reply);
        // A new spy for each case, so the count starts at 0 every time.
        QSignalSpy switched(model.get(), &GameDiscussionModel::sigGameDiscussionSectionSwitch);
        std::optional<std::pair<ModelResult, std::vector<DiscussionSection>>> answer;
        // The callback writes to a local variable by reference, so the round must not go on before
        // the answer is there.
        model->getDiscussionSections(12, [&](ModelResult result, std::vector<DiscussionSection> list) {
            answer.emplace(result, list);
        });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->first.ok, c.ok);
        EXPECT_EQ(answer->first.code, c.code);
        if (c.code == 200) {
            EXPECT_EQ(answer->second.size(), c.sections);
        }
        // Checked as soon as the callback has run, so the model must have emitted the signal by
        // then. ASSERT rather than EXPECT, because switched[0] below needs the entry to exist.
        ASSERT_EQ(switched.count(), c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_EQ(switched[0], (QVariantList{12, c.sectionId}));
        }
    }
}

TEST_F(SmallModelsTest, SectionReplyAfterTheModelIsGoneIsDropped)
{
    server.script("GET", "/app/v1/game_discussion/app/section",
                  apiReply(200, R"({"sections":[{"id":7,"name":"news"}]})"));
    bool called = false;
    // The model is used through a temporary pointer, so the test itself does not keep it alive
    // once the registry lets go of it.
    ModelProvider::getModel<GameDiscussionModel>()->getDiscussionSections(
        12, [&](ModelResult, std::vector<DiscussionSection>) { called = true; });
    registry->clear();
    // The order matters: first the work in the pool ends, then the events it posted to this thread
    // are delivered. Without both steps the check would pass simply because the reply had not come
    // through yet.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    registry = std::make_unique<ModelProvider>(factory);
}
