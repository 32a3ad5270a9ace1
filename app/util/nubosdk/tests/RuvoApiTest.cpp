#include "RuvoApi.h"

#include "FileNames.h"
#include "RuvoCallGate.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;

// The stand-in's own controls, reached through a handle on the same mapped file.
class StubControl
{
public:
    explicit StubControl(const QString &file)
        : m_handle(dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~StubControl()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    bool valid() const { return m_handle != nullptr; }
    void script(const json &script)
    {
        ASSERT_EQ(symbol<int (*)(const char *)>("ruvoStubScript")(script.dump().c_str()), 0);
    }
    void drain() { symbol<void (*)()>("ruvoStubDrain")(); }
    json calls() { return json::parse(symbol<const char *(*)()>("ruvoStubCalls")()); }
    std::vector<std::string> callNames()
    {
        std::vector<std::string> names;
        for (const json &call : calls())
            names.push_back(call.at("fn"));
        return names;
    }

private:
    template <typename F> F symbol(const char *name) { return reinterpret_cast<F>(dlsym(m_handle, name)); }
    void *m_handle;
};

class RuvoApiTest : public SandboxTest
{
protected:
    RuvoApiTest() { api().setClientFolder(client()); QDir().mkpath(client()); }
    ~RuvoApiTest() override { api().unload(); }

    static RuvoApi &api() { return RuvoApi::instance(); }
    QString emu() const { return path(QStringLiteral("emu")); }
    QString client() const { return path(QStringLiteral("client")); }
    QString copy() const { return client() + "/" + platform::libraryFileName("oem-api.dll"); }
    // Places a stand-in build as the emulator's library under emu/<sub>/ and returns its path.
    QString place(const char *sub, const char *build = RUVO_STUB) const
    {
        const QString folder = emu() + "/" + sub;
        QDir().mkpath(folder);
        const QString file = folder + "/" + platform::libraryFileName("ruvo-api.dll");
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(build), file));
        return file;
    }
    bool load() { return api().load(emu(), "/tmp/nubo_log.txt", true); }
    // An old copy that cannot be deleted: a folder with content under the copy's name.
    void blockCopy() const
    {
        QDir().mkpath(copy());
        QFile marker(copy() + "/keep");
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
};

TEST_F(RuvoApiTest, LibraryIsFoundUnderMainThenShellAndLoadedFromItsCopy)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> subs;
        bool loads;
    };
    const Case cases[] = {
        {"main-only", {"nx_main"}, true},
        {"shell-only", {"shell"}, true},
        {"main-before-shell", {"nx_main", "shell"}, true},
        {"neither", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(emu()).removeRecursively();
        QFile::remove(copy());
        for (const char *sub : c.subs)
            place(sub);
        ASSERT_EQ(load(), c.loads);
        EXPECT_EQ(api().isLoaded(), c.loads);
        EXPECT_EQ(QFile::exists(copy()), c.loads);
        if (c.loads) {
            StubControl stub(copy()); // the mapped copy: its state holds the calls made
            ASSERT_TRUE(stub.valid());
            const json calls = stub.calls();
            ASSERT_GE(calls.size(), 3u);
            const json last = {calls[calls.size() - 3], calls[calls.size() - 2], calls.back()};
            const json expected = json::array({
                {{"fn", "initLogFile"}, {"args", {"/tmp/nubo_log.txt"}}},
                {{"fn", "init"}, {"args", {emu().toStdString()}}},
                {{"fn", "registerCallback"}, {"args", json::array()}},
            });
            EXPECT_EQ(last, expected);
        }
        api().unload();
    }
}

TEST_F(RuvoApiTest, AnOldCopyThatCannotBeReplacedLeavesTheFoundFileLoaded)
{
    const QString found = place("nx_main");
    blockCopy();
    StubControl stub(found); // mapped before, so the binding's load shares its state
    ASSERT_TRUE(load());
    EXPECT_EQ(stub.callNames().front(), "initLogFile");
    EXPECT_TRUE(QFileInfo(copy()).isDir());
}

TEST_F(RuvoApiTest, LibraryWithoutInitFailsAfterTheLogFileAndIsFreed)
{
    const QString found = place("nx_main", RUVO_STUB_NOINIT);
    blockCopy();
    StubControl stub(found);
    EXPECT_FALSE(load());
    EXPECT_FALSE(api().isLoaded());
    EXPECT_EQ(stub.callNames(), std::vector<std::string>{"initLogFile"});
    EXPECT_EQ(api().closeMain(), -1);
}

TEST_F(RuvoApiTest, MissingExportsAndUnloadGiveMinusOneWithoutACall)
{
    const QString found = place("nx_main", RUVO_STUB_NOKILL);
    blockCopy();
    StubControl stub(found);
    ASSERT_TRUE(load());
    auto player = api().getPlayer(0);
    stub.script(json::object());
    EXPECT_EQ(api().killMain(), -1);
    EXPECT_TRUE(stub.callNames().empty());
    EXPECT_EQ(api().closeMain(), 0);

    api().unload();
    stub.script(json::object());
    std::string value = "kept";
    const std::vector<int> results = {
        api().getMainState("process_existed", value), api().launchMain("", true),
        api().closeMain(), api().runInstall(), api().runUpdate("x"),
        player->launchPlayer(""), player->launchPlayer("-s true"), player->shutdownPlayer(),
        player->addPlayerCustomAction("a"), player->showPlayerWindow(),
        player->hidePlayerWindow(), player->getPlayerStatus(), player->launchApp("p"),
        player->closeApp("p"), player->installApp("p"), player->uninstallApp("p"),
        player->getInstalledApps({}), player->runCmd("c")};
    for (int result : results)
        EXPECT_EQ(result, -1);
    EXPECT_FALSE(api().isInstalled());
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(stub.callNames().empty());
}

// A call in progress on another thread (a pool task in runInstall while the GUI thread finds the
// emulator missing) holds the unload until it returns: the library is never freed under it.
TEST_F(RuvoApiTest, UnloadWaitsForTheCallsInProgress)
{
    const QString found = place("nx_main");
    blockCopy();
    StubControl stub(found);
    ASSERT_TRUE(load());
    auto player = api().getPlayer(0);
    stub.script({{"hold_calls", {"runInstall", "launchApp"}}});
    std::atomic_int returned{0};
    std::thread install([&] {
        EXPECT_EQ(api().runInstall(), 0);
        ++returned;
    });
    std::thread launch([&] {
        EXPECT_EQ(player->launchApp("p"), 0);
        ++returned;
    });
    const auto callsMade = [&] { return stub.callNames().size() == 2; };
    while (!callsMade())
        std::this_thread::yield();

    std::atomic_bool unloaded{false};
    std::thread unload([&] {
        api().unload();
        unloaded = true;
    });
    while (!RuvoCallGate::instance().closing())
        std::this_thread::yield();
    EXPECT_EQ(api().closeMain(), -1) << "no call starts while the unload waits";
    EXPECT_FALSE(unloaded);
    stub.script(json::object()); // releases the held calls
    install.join();
    launch.join();
    unload.join();
    EXPECT_EQ(returned, 2);
    // The record restarted when the held calls were let go: the library is taken down after.
    EXPECT_EQ(stub.callNames(), (std::vector<std::string>{"unregisterCallback", "uninit"}));
    EXPECT_EQ(api().runInstall(), -1);
}

TEST_F(RuvoApiTest, PlayerIsConnectedOnceAndAgainOnEveryLoad)
{
    const QString found = place("nx_main");
    blockCopy();
    StubControl stub(found);
    stub.script(json::object());
    ASSERT_TRUE(load());
    auto first = api().getPlayer(0);
    auto second = api().getPlayer(0);
    EXPECT_EQ(first, second);
    // The load connects a player an earlier load made, the first getPlayer a new one.
    const std::vector<std::string> names = stub.callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "connectPlayer"), 1);

    api().unload();
    stub.script(json::object());
    ASSERT_TRUE(load());
    const json calls = stub.calls();
    ASSERT_EQ(calls.back().at("fn"), "connectPlayer");
    EXPECT_EQ(calls.back().at("args"), json::array({0}));
}

TEST_F(RuvoApiTest, MainStateIsTheTextUpToTheFirstZero)
{
    const QString found = place("shell");
    blockCopy();
    StubControl stub(found);
    ASSERT_TRUE(load());
    for (const char *state : {"1", "10", ""}) {
        SCOPED_TRACE(state);
        stub.script({{"main_state", {state}}});
        std::string value = "x";
        EXPECT_EQ(api().getMainState("process_existed", value), 0);
        EXPECT_EQ(value, state);
    }
}

TEST_F(RuvoApiTest, PlayerWrappersPassTheirArgumentsAndResults)
{
    const QString found = place("nx_main");
    blockCopy();
    StubControl stub(found);
    ASSERT_TRUE(load());
    auto player = api().getPlayer(0);
    stub.script({{"results", {{"launchApp", {7, 0}}, {"runCmd", 3}}}});
    EXPECT_EQ(player->launchApp("pkg.one"), 7);
    EXPECT_EQ(player->launchApp("pkg.one"), 0);
    EXPECT_EQ(player->runCmd("am start"), 3);
    EXPECT_EQ(player->launchPlayer(""), 0);
    EXPECT_EQ(player->launchPlayer("-s true"), 0);
    EXPECT_EQ(api().launchMain("", true), 0);
    const json calls = stub.calls();
    const json expected = json::array({
        {{"fn", "launchApp"}, {"args", {0, "pkg.one"}}},
        {{"fn", "launchApp"}, {"args", {0, "pkg.one"}}},
        {{"fn", "runCmd"}, {"args", {0, "am start"}}},
        {{"fn", "launchPlayer"}, {"args", {0}}},
        {{"fn", "launchPlayerWithParams"}, {"args", {0, "-s true"}}},
        {{"fn", "launchMain"}, {"args", {"", true}}},
    });
    EXPECT_EQ(calls, expected);
}

// Collects what handlers receive on the library's thread.
struct Received
{
    std::mutex mutex;
    std::vector<std::string> lines;
    std::thread::id thread;
    void add(const std::string &line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
        thread = std::this_thread::get_id();
    }
};

TEST_F(RuvoApiTest, CallbacksReachTheHandlersOfTheirPlayerOnTheLibraryThread)
{
    const QString found = place("nx_main");
    blockCopy();
    StubControl stub(found);
    ASSERT_TRUE(load());
    auto player = api().getPlayer(0);
    Received got;
    player->setPlayerHandlers(
        {[&](int p) { got.add("progress " + std::to_string(p)); },
         [&](int code, const std::string &m) { got.add("finished " + std::to_string(code) + " " + m); },
         [&] { got.add("shutdown"); }, [&](const std::string &a) { got.add("action " + a); },
         [&] { got.add("crash"); }, [&] { got.add("headless"); },
         [&](int s) { got.add("status " + std::to_string(s)); }});
    player->setAppHandlers({[&](const std::string &p) { got.add("launch " + p); },
                            [&](const std::string &p) { got.add("close " + p); },
                            [&](const std::string &p) { got.add("appcrash " + p); },
                            {}, {}, [&](const std::string &p) { got.add("uninstalled " + p); }});
    player->setRuntimeErrorHandler(
        [&](int code, const std::string &m) { got.add("runtime " + std::to_string(code) + " " + m); });
    player->setAppLaunchErrorHandler([&](const std::string &p, int code, const std::string &) {
        got.add("launcherror " + p + " " + std::to_string(code));
    });
    stub.script({{"events",
                  {{{"kind", "launch_progress"}, {"value", 40}},
                   {{"kind", "launch_finished"}, {"code", -30104}, {"message", "m"}},
                   {{"kind", "status"}, {"value", 3}},
                   {{"kind", "custom_action"}, {"text", "close_window"}},
                   {{"kind", "app_launch"}, {"package", "p"}},
                   {{"kind", "install_finished"}, {"package", "p"}}, // no handler: ignored
                   {{"kind", "app_close"}, {"package", "p"}, {"index", 5}}, // no player 5
                   {{"kind", "app_crash"}, {"package", "p"}},
                   {{"kind", "uninstall_finished"}, {"package", "p"}},
                   {{"kind", "app_launch_error"}, {"package", "p"}, {"code", 9}},
                   {{"kind", "runtime_error"}, {"code", 33334}, {"message", "r"}},
                   {{"kind", "crash"}}, {{"kind", "headless_crash"}}, {{"kind", "shutdown"}}}}});
    stub.drain();
    std::lock_guard<std::mutex> lock(got.mutex);
    const std::vector<std::string> expected = {
        "progress 40", "finished -30104 m", "status 3",   "action close_window",
        "launch p",    "appcrash p",        "uninstalled p", "launcherror p 9",
        "runtime 33334 r", "crash",         "headless",   "shutdown"};
    EXPECT_EQ(got.lines, expected);
    EXPECT_NE(got.thread, std::this_thread::get_id());
}

TEST_F(RuvoApiTest, ASecondInstalledAppsQueryTakesBothReplies)
{
    const QString found = place("nx_main");
    blockCopy();
    StubControl stub(found);
    ASSERT_TRUE(load());
    auto player = api().getPlayer(0);
    stub.script({{"hold_callbacks", true}, {"installed_apps", R"([{"packageName":"p"}])"},
                 {"active_package", "p"}});
    Received first;
    Received second;
    player->getInstalledApps([&](const std::string &a, const std::string &l) { first.add(a + l); });
    player->getInstalledApps([&](const std::string &a, const std::string &l) { second.add(a + l); });
    stub.script({{"installed_apps", "[]"}}); // releases the two held replies
    stub.drain();
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(second.lines, (std::vector<std::string>{R"(p[{"packageName":"p"}])",
                                                       R"(p[{"packageName":"p"}])"}));
}

} // namespace
