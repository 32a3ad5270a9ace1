// Stand-in for the emulator's interface library: records every call, answers as its script says
// and calls back from a thread of its own (RuvoStub.h).
#include "RuvoStub.h"
#include "RuvoTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using json = nlohmann::json;

// Holds the script, the call log and the queue of callbacks behind one mutex. Exported functions
// log themselves through call() and may queue events with post(); the detached thread in run()
// takes the events one by one and hands them to the registered callbacks. The mutex is not
// recursive, so no method may call another locking one while it holds the lock.
class Stub
{
public:
    static Stub &instance()
    {
        static Stub *stub = new Stub; // its thread may outlive static destruction
        return *stub;
    }

    // Parses without exceptions, so bad text or a value that is not an object gives -1 and leaves
    // the old script, log and attempt counts as they were. Empty text counts as an empty script.
    // Queued events survive the change, so those held back earlier are delivered before the new
    // script's events.
    int setScript(const std::string &text)
    {
        json script = text.empty() ? json::object() : json::parse(text, nullptr, false);
        if (script.is_discarded() || !script.is_object())
            return -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_script = script;
            m_calls = json::array();
            m_attempts.clear();
            m_held = script.value("hold_callbacks", false);
            // Releases the calls waiting in call(), which watch for a change of this number.
            ++m_generation;
        }
        m_wake.notify_all();
        // Runs after the lock is released, because post() takes it again.
        for (const json &event : script.value("events", json::array()))
            post(event);
        return 0;
    }

    // Records the call; gives the scripted result for its attempt (default 0). A call named in
    // "hold_calls" returns only once the next script is set.
    int call(const char *fn, json args)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Logged before a possible wait, so a test can see that a held call has arrived. The
        // script that releases the call also empties the log, so the call is missing from the new
        // one.
        m_calls.push_back({{"fn", fn}, {"args", std::move(args)}});
        const json held = m_script.value("hold_calls", json::array());
        if (std::find(held.begin(), held.end(), json(fn)) != held.end()) {
            // The wait gives up the mutex, so other calls and setScript go on meanwhile. The new
            // script's own "hold_calls" is not looked at for this call.
            const int generation = m_generation;
            m_wake.wait(lock, [&] { return m_generation != generation; });
        }
        // Read after the wait: a released call takes its attempt number and its result from the
        // new script.
        const int attempt = m_attempts[fn]++;
        return pick(m_script.value("results", json::object()).value(fn, json::array()), attempt,
                    json(0))
            .get<int>();
    }

    // Returns a copy, as the script may be replaced once the lock is gone.
    json setting(const char *key, const json &fallback)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_script.value(key, fallback);
    }

    // Counts its reads under a key of its own, apart from the attempts of getMainState, so the
    // state and the result of that call advance separately. The scripted values must be JSON
    // strings; without a script the state is "0".
    std::string mainState()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int attempt = m_attempts["main_state_read"]++;
        return pick(m_script.value("main_state", json::array()), attempt, json("0"))
            .get<std::string>();
    }

    // Keeps a copy of the table, so the caller's struct need not outlive the call. Null stores an
    // empty table, and events delivered from then on are dropped.
    void setCallbacks(const RuvoCallbacks *callbacks)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callbacks = callbacks ? *callbacks : RuvoCallbacks{};
    }

    void post(const json &event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(event);
        // Wakes all waiters, because held calls wait on the same condition as the delivery thread
        // and a single wake-up could go to one of them.
        m_wake.notify_all();
    }

    // An empty queue is not enough, as the last event may still be in its callback; m_busy covers
    // that. While "hold_callbacks" keeps an event queued, this blocks until another thread sets a
    // script that lifts the hold.
    void drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    std::string calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls.dump();
    }

private:
    // Uses the members directly: stub() would enter the initialisation of the static that is still
    // running. A file that cannot be read gives empty text and so an empty script.
    Stub()
    {
        if (const char *file = std::getenv("RUVO_STUB_SCRIPT")) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            setScript(text.str());
        }
        // Started last, when the script is in place. Detaching is possible because the object is
        // never destroyed.
        std::thread([this] { run(); }).detach();
    }

    // Chooses the value for an attempt counted from 0. With [5, 0], attempt 0 gives 5, attempt 1
    // gives 0, and attempt 2 is cut to index 1 and gives 0 again. A value that is not an array
    // serves for every attempt; null or an empty array gives the fallback.
    static json pick(const json &values, int attempt, const json &fallback)
    {
        if (!values.is_array())
            return values.is_null() ? fallback : values;
        if (values.empty())
            return fallback;
        return values.at(std::min<size_t>(attempt, values.size() - 1));
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty() && !m_held; });
            const json event = m_queue.front();
            m_queue.pop_front();
            // Set before the unlock, or drain() could see an empty queue and return while this
            // event is still being delivered.
            m_busy = true;
            // Copied under the lock, so a change of registration during the delivery takes effect
            // from the next event on.
            const RuvoCallbacks callbacks = m_callbacks;
            // The callback runs unlocked, since it may call the library again and each recorded
            // call takes the mutex.
            lock.unlock();
            deliver(callbacks, event);
            lock.lock();
            m_busy = false;
            if (m_queue.empty())
                m_idle.notify_all();
        }
    }

    // Turns an event into a call of the matching callback. Missing fields become 0 or an empty
    // text, and an unknown kind or an unset callback is passed over silently. The text pointers
    // given to a callback are valid only until it returns.
    static void deliver(const RuvoCallbacks &c, const json &e)
    {
        const std::string kind = e.value("kind", "");
        const int code = e.value("code", 0);
        const std::string message = e.value("message", "");
        const std::string package = e.value("package", "");
        const std::string text = e.value("text", "");
        const int value = e.value("value", 0);
        const int index = e.value("index", 0);
        // The entries capture by reference, which holds because the table is built anew for each
        // event and does not outlive it.
        const std::map<std::string, std::function<void()>> table = {
            {"launch_progress", [&] { if (c.playerLaunchProgress) c.playerLaunchProgress(index, value); }},
            {"launch_finished", [&] { if (c.playerLaunchFinished) c.playerLaunchFinished(index, code, message.c_str()); }},
            {"shutdown", [&] { if (c.playerShutdown) c.playerShutdown(index); }},
            {"crash", [&] { if (c.playerCrash) c.playerCrash(index); }},
            {"headless_crash", [&] { if (c.playerHeadlessCrash) c.playerHeadlessCrash(index); }},
            {"custom_action", [&] { if (c.playerCustomAction) c.playerCustomAction(index, text.c_str()); }},
            {"app_launch", [&] { if (c.appLaunch) c.appLaunch(index, package.c_str()); }},
            {"app_close", [&] { if (c.appClose) c.appClose(index, package.c_str()); }},
            {"app_crash", [&] { if (c.appCrash) c.appCrash(index, package.c_str()); }},
            {"install_finished", [&] { if (c.installAppFinished) c.installAppFinished(index, package.c_str(), code, message.c_str()); }},
            {"uninstall_finished", [&] { if (c.uninstallAppFinished) c.uninstallAppFinished(index, package.c_str()); }},
            {"status", [&] { if (c.playerStatusChanged) c.playerStatusChanged(index, value); }},
            {"installed_apps", [&] { if (c.installedApps) c.installedApps(index, package.c_str(), text.c_str()); }},
            {"app_launch_error", [&] { if (c.appLaunchError) c.appLaunchError(index, package.c_str(), code, message.c_str()); }},
            {"runtime_error", [&] { if (c.playerRuntimeError) c.playerRuntimeError(index, code, message.c_str()); }},
        };
        const auto found = table.find(kind);
        if (found != table.end())
            found->second();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<json> m_queue;
    bool m_busy = false;
    // The script's "hold_callbacks", kept apart so that the wait in run() need not search the
    // JSON.
    bool m_held = false;
    int m_generation = 0;
    json m_script = json::object();
    json m_calls = json::array();
    // Keyed by function name, plus "main_state_read" for the state reads. Each new script starts
    // all counts at 0 again.
    std::map<std::string, int> m_attempts;
    RuvoCallbacks m_callbacks{};
};

Stub &stub()
{
    return Stub::instance();
}

// A braced list such as {index, package} becomes a JSON array, in the order of the parameters;
// without arguments the log shows an empty array.
int record(const char *fn, json args = json::array())
{
    return stub().call(fn, std::move(args));
}

// Queues the events of a finished launch. Status 3 goes before or after "launch_finished" as
// "status3" says, after it by default; any other word, such as "never", leaves it out. A nonzero
// "code" changes only the finished event, not the status.
void launchFinished(int index)
{
    const json finished = stub().setting("launch_finished", json::object());
    const std::string status3 = finished.value("status3", "after");
    const json status = {{"kind", "status"}, {"index", index}, {"value", 3}};
    if (status3 == "before")
        stub().post(status);
    stub().post({{"kind", "launch_finished"}, {"index", index},
                 {"code", finished.value("code", 0)}, {"message", finished.value("message", "")}});
    if (status3 == "after")
        stub().post(status);
}

// The result is already recorded when this runs, so a launch held by "hold_calls" reports with the
// settings of the script that released it. The events are queued before the launch function
// returns, so a callback may arrive first. A nonzero result queues nothing.
int launched(int index, int result)
{
    if (result == 0)
        launchFinished(index);
    return result;
}

} // namespace

#define RUVO_EXPORT extern "C" __attribute__((visibility("default")))

RUVO_STUB_API int ruvoStubScript(const char *text)
{
    return stub().setScript(text ? text : "");
}

RUVO_STUB_API void ruvoStubDrain(void)
{
    stub().drain();
}

RUVO_STUB_API const char *ruvoStubCalls(void)
{
    // One buffer per thread, so a call from another thread does not disturb the returned text.
    static thread_local std::string calls;
    calls = stub().calls();
    return calls.c_str();
}

RUVO_EXPORT int init(const wchar_t *folder)
{
    std::string narrow; // the folder as ASCII, for the call log
    // A null folder is logged as an empty text, and a character outside ASCII as a question mark:
    // U+00E9 is 233, not below 128, and becomes one.
    for (; folder && *folder; ++folder)
        narrow += *folder < 0x80 ? char(*folder) : '?';
    return record("init", {narrow});
}
RUVO_EXPORT int initLogFile(const char *path) { return record("initLogFile", {path}); }
RUVO_EXPORT int uninit() { return record("uninit"); }
RUVO_EXPORT int launchPlayer(int index) { return launched(index, record("launchPlayer", {index})); }
RUVO_EXPORT int launchPlayerWithParams(int index, const char *params)
{
    return launched(index, record("launchPlayerWithParams", {index, params}));
}
RUVO_EXPORT int shutdownPlayer(int index) { return record("shutdownPlayer", {index}); }
RUVO_EXPORT int addPlayerCustomAction(int index, const char *action)
{
    return record("addPlayerCustomAction", {index, action});
}
RUVO_EXPORT int removePlayerCustomAction(int index, const char *action)
{
    return record("removePlayerCustomAction", {index, action});
}
RUVO_EXPORT int showPlayerWindow(int index) { return record("showPlayerWindow", {index}); }
RUVO_EXPORT int hidePlayerWindow(int index) { return record("hidePlayerWindow", {index}); }
RUVO_EXPORT int getPlayerStatus(int index) { return record("getPlayerStatus", {index}); }
RUVO_EXPORT int getPlayerState(int index) { return record("getPlayerState", {index}); }
RUVO_EXPORT int launchApp(int index, const char *package) { return record("launchApp", {index, package}); }
RUVO_EXPORT int closeApp(int index, const char *package) { return record("closeApp", {index, package}); }
RUVO_EXPORT int installApp(int index, const char *path) { return record("installApp", {index, path}); }
RUVO_EXPORT int uninstallApp(int index, const char *package)
{
    return record("uninstallApp", {index, package});
}
RUVO_EXPORT int getAppState(int index, const char *package) { return record("getAppState", {index, package}); }
RUVO_EXPORT int getCurrentRunningApp(int index) { return record("getCurrentRunningApp", {index}); }
RUVO_EXPORT int checkVtEnabled() { return record("checkVtEnabled"); }
RUVO_EXPORT int isHyperVEnabled() { return record("isHyperVEnabled"); }
RUVO_EXPORT int registerCallback(const RuvoCallbacks *callbacks)
{
    // Stored before the call is recorded, so the callbacks already work while the script holds
    // registerCallback.
    stub().setCallbacks(callbacks);
    return record("registerCallback");
}
RUVO_EXPORT int unregisterCallback()
{
    stub().setCallbacks(nullptr);
    return record("unregisterCallback");
}
RUVO_EXPORT int getPlayerLastLaunchError(int index) { return record("getPlayerLastLaunchError", {index}); }
RUVO_EXPORT int createPlayer(int index) { return record("createPlayer", {index}); }
RUVO_EXPORT int copyPlayer(int index) { return record("copyPlayer", {index}); }
RUVO_EXPORT int deletePlayer(int index) { return record("deletePlayer", {index}); }
RUVO_EXPORT int backupPlayer(int index) { return record("backupPlayer", {index}); }
RUVO_EXPORT int importPlayer(int index) { return record("importPlayer", {index}); }
RUVO_EXPORT int getInstalledApps(int index)
{
    const int result = record("getInstalledApps", {index});
    // Queued whatever the result is, and with the settings in force after the call was recorded.
    stub().post({{"kind", "installed_apps"}, {"index", index},
                 {"package", stub().setting("active_package", "")},
                 {"text", stub().setting("installed_apps", "[]")}});
    return result;
}
RUVO_EXPORT int createPlayerShortcut(int index) { return record("createPlayerShortcut", {index}); }
RUVO_EXPORT int deletePlayerShortcut(int index) { return record("deletePlayerShortcut", {index}); }
RUVO_EXPORT int setPlayerWindowPos(int index) { return record("setPlayerWindowPos", {index}); }
RUVO_EXPORT int getPlayerLocalSetting(int index) { return record("getPlayerLocalSetting", {index}); }
RUVO_EXPORT int setPlayerLocalSetting(int index) { return record("setPlayerLocalSetting", {index}); }
RUVO_EXPORT int getPlayerGlobalSetting(int index) { return record("getPlayerGlobalSetting", {index}); }
RUVO_EXPORT int setPlayerGlobalSetting(int index) { return record("setPlayerGlobalSetting", {index}); }
RUVO_EXPORT int getPlayerLocalSettingForBatch() { return record("getPlayerLocalSettingForBatch"); }
RUVO_EXPORT int setPlayerLocalSettingForBatch() { return record("setPlayerLocalSettingForBatch"); }
RUVO_EXPORT int getPlayerGlobalSettingForBatch() { return record("getPlayerGlobalSettingForBatch"); }
RUVO_EXPORT int setPlayerGlobalSettingForBatch() { return record("setPlayerGlobalSettingForBatch"); }
RUVO_EXPORT int connectPlayer(int index) { return record("connectPlayer", {index}); }
RUVO_EXPORT int disconnectPlayer(int index) { return record("disconnectPlayer", {index}); }
RUVO_EXPORT int getPlayerList() { return record("getPlayerList"); }
RUVO_EXPORT int getVersion() { return record("getVersion"); }
RUVO_EXPORT int closeMain() { return record("closeMain"); }
RUVO_EXPORT int killMain() { return record("killMain"); }
RUVO_EXPORT int launchMain(const char *params, bool admin) { return record("launchMain", {params, admin}); }
// Each call uses up one state read, even with a null buffer or a size of 0, when nothing is
// written.
RUVO_EXPORT int getMainState(const char *key, char *buffer, int size)
{
    const int result = record("getMainState", {key});
    const std::string value = stub().mainState();
    if (buffer && size > 0) {
        // Leaves room for the closing zero: with size 4 and the value "12345", n is 3 and the
        // buffer holds "123".
        const size_t n = std::min<size_t>(value.size(), size_t(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = 0;
    }
    return result;
}
RUVO_EXPORT int setMainState(const char *key, const char *value) { return record("setMainState", {key, value}); }
// The answer comes from "installed", true by default; an entry under "results" is counted as an
// attempt but does not change it.
RUVO_EXPORT bool isInstalled()
{
    record("isInstalled");
    return stub().setting("installed", true).get<bool>();
}
RUVO_EXPORT int runInstall() { return record("runInstall"); }
RUVO_EXPORT int runUninstall() { return record("runUninstall"); }
RUVO_EXPORT int runUpdate(const char *text) { return record("runUpdate", {text}); }
RUVO_EXPORT int runRepair() { return record("runRepair"); }
RUVO_EXPORT int runCmd(int index, const char *command) { return record("runCmd", {index, command}); }
RUVO_EXPORT int clickTool(int index) { return record("clickTool", {index}); }
RUVO_EXPORT int registerAppCallHostDomain(const char *domain) { return record("registerAppCallHostDomain", {domain}); }
RUVO_EXPORT int unregisterAppCallHostDomain(const char *domain)
{
    return record("unregisterAppCallHostDomain", {domain});
}
