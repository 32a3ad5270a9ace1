/*
 * Connects the client with the emulator's library in both directions. Outgoing calls enter
 * RuvoCallGate, read a function pointer under m_mutex and call it after releasing the mutex.
 * Incoming callbacks carry a player index, which dispatch() turns into a player handle and then
 * into the handler set on it. load() and unload() swap the function table for this object and its
 * players alike. The mutex is not held while library code runs, because a callback on the same
 * thread takes it again in findPlayer and would deadlock.
 */
#include "RuvoApi.h"

#include "RuvoCallGate.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace {

const char kLibraryName[] = "ruvo-api.dll";
const char kCopyName[] = "oem-api.dll";

std::string text(const char *value)
{
    // Building a std::string from null is undefined, so null becomes empty. The copy also stays
    // valid after the library reuses its buffer.
    return value ? std::string(value) : std::string();
}

std::shared_ptr<RuvoPlayer> player(int index)
{
    // Looks the handle up without making one, so a callback for an index that nobody asked for is
    // dropped.
    auto handle = RuvoApi::instance().findPlayer(index);
    return handle && handle->index() == index ? handle : nullptr;
}

// Runs the handler that `pick` chooses from the player's handlers, when there is one.
template <typename Pick, typename... Args> void dispatch(int index, Pick pick, Args &&...args)
{
    // `handle` keeps the player alive until the handler returns, and `pick` returns by value, so
    // the call runs on a copy of the handler. It runs on the thread the library calls from, with
    // m_mutex released.
    if (auto handle = player(index)) {
        if (auto handler = pick(*handle))
            handler(std::forward<Args>(args)...);
    }
}

extern "C" {

void onLaunchProgress(int index, int progress)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().launchProgress; }, progress);
}
void onLaunchFinished(int index, int code, const char *message)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().launchFinished; }, code,
             text(message));
}
void onShutdown(int index)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().shutdown; });
}
void onCrash(int index)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().crash; });
}
void onHeadlessCrash(int index)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().headlessCrash; });
}
void onCustomAction(int index, const char *action)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().customAction; }, text(action));
}
void onAppLaunch(int index, const char *package)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appHandlers().appLaunch; }, text(package));
}
void onAppClose(int index, const char *package)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appHandlers().appClose; }, text(package));
}
void onInstallProgress(int index, const char *package, int progress)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appHandlers().installProgress; }, text(package),
             progress);
}
void onInstallFinished(int index, const char *package, int code, const char *message)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appHandlers().installFinished; }, text(package),
             code, text(message));
}
void onUninstallFinished(int index, const char *package)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appHandlers().uninstallFinished; },
             text(package));
}
void onAppCrash(int index, const char *package)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appHandlers().appCrash; }, text(package));
}
// These fill table slots for which no handler is offered, so that the library finds a function
// there and not null.
void onUnusedTextText(int, const char *, const char *) {}
void onUnusedBool(int, bool) {}
void onUnusedText(int, const char *) {}
void onStatusChanged(int index, int status)
{
    dispatch(index, [](RuvoPlayer &p) { return p.playerHandlers().statusChanged; }, status);
}
void onInstalledApps(int index, const char *active, const char *apps)
{
    dispatch(index, [](RuvoPlayer &p) { return p.installedAppsHandler(); }, text(active),
             text(apps));
}
// Returns with the writable last argument untouched.
void onUnusedQuery(int, const char *, const char *, const char *, char *) {}
void onAppLaunchError(int index, const char *package, int code, const char *message)
{
    dispatch(index, [](RuvoPlayer &p) { return p.appLaunchErrorHandler(); }, text(package), code,
             text(message));
}
void onRuntimeError(int index, int code, const char *message)
{
    dispatch(index, [](RuvoPlayer &p) { return p.runtimeErrorHandler(); }, code, text(message));
}

} // extern "C"

// Filled by position, so the order must follow the members of RuvoCallbacks. Swapping two entries
// of the same signature, such as onShutdown and onCrash, would still compile and would misroute
// both.
const RuvoCallbacks kDispatch = {
    onLaunchProgress, onLaunchFinished, onShutdown,        onCrash,           onHeadlessCrash,
    onCustomAction,   onAppLaunch,      onAppClose,        onInstallProgress, onInstallFinished,
    onUninstallFinished, onAppCrash,    onUnusedTextText,  onUnusedBool,      onUnusedText,
    onStatusChanged,  onInstalledApps,  onUnusedQuery,     onAppLaunchError,  onRuntimeError,
};

RuvoFunctions resolve(void *library)
{
    RuvoFunctions functions;
// The member name doubles as the exported symbol: `init` is looked up as "init". A symbol the
// library lacks leaves null, which callers have to test for.
#define RUVO_RESOLVE(name, type) functions.name = reinterpret_cast<type>(dlsym(library, #name));
    RUVO_FUNCTIONS(RUVO_RESOLVE)
#undef RUVO_RESOLVE
    return functions;
}


} // namespace

RuvoApi &RuvoApi::instance()
{
    static RuvoApi *api = new RuvoApi; // library threads may call back until the process ends
    return *api;
}

void RuvoApi::setClientFolder(const QString &folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Takes effect at the next load; a copy already loaded stays where it is.
    m_clientFolder = folder;
}

QString RuvoApi::findLibrary(const QString &installFolder) const
{
    const QString name = platform::libraryFileName(QString::fromLatin1(kLibraryName));
    for (const char *sub : {"nx_main", "shell"}) {
        const QFileInfo candidate(installFolder + '/' + QLatin1String(sub) + '/' + name);
        // A relative install folder is refused even if the file exists, so the result does not
        // depend on the current directory.
        if (candidate.isAbsolute() && candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

// The copy keeps an in-place update of the emulator from rewriting the library mapped here.
QString RuvoApi::placeCopy(const QString &found) const
{
    QString folder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        folder = m_clientFolder;
    }
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    const QString copy = folder + '/' + platform::libraryFileName(QString::fromLatin1(kCopyName));
    const QFileInfo info(copy);
    // exists() follows links and is false for a dangling one, hence the second test. The old entry
    // has to go because QFile::copy does not overwrite.
    if (info.exists() || info.isSymLink()) {
        if (!QFile::remove(copy))
            return found;
    }
    return QFile::copy(found, copy) ? copy : found;
}

bool RuvoApi::load(const QString &installFolder, const std::string &logPath,
                   bool registerCallbacks)
{
    // The old library goes first; storing a new handle over it would leave it loaded with nothing
    // to free it by.
    if (isLoaded())
        unload();
    {
        // Stored before the search, so these describe the latest attempt even when it fails.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_installFolder = installFolder;
        m_logPath = logPath;
        m_registerCallbacks = registerCallbacks;
    }
    const QString found = findLibrary(installFolder);
    if (found.isEmpty())
        return false;
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call; RTLD_LOCAL keeps the
    // library's symbols from serving other libraries.
    void *library = dlopen(QFile::encodeName(placeCopy(found)).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const RuvoFunctions functions = resolve(library);
    {
        // Handle and functions change under one lock, so another thread does not see one without
        // the other.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_library = library;
        m_functions = functions;
    }
    if (functions.initLogFile)
        functions.initLogFile(logPath.c_str());
    if (!functions.init) {
        {
            // Cleared before dlclose, so that a call made afterwards finds no pointer into
            // unmapped code.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_library = nullptr;
            m_functions = RuvoFunctions();
        }
        dlclose(library);
        return false;
    }
    functions.init(installFolder.toStdWString().c_str());
    if (registerCallbacks) {
        // The table is a member, so the address handed over stays valid after this method returns.
        m_callbacks = kDispatch;
        if (functions.registerCallback)
            functions.registerCallback(&m_callbacks);
    }
    std::vector<std::shared_ptr<RuvoPlayer>> players;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Players may have been made before this load or have lost their functions in an unload;
        // they get the new ones here. The handles are copied out so that they can be connected
        // without the lock.
        for (const auto &entry : m_players) {
            entry.second->setFunctions(functions);
            players.push_back(entry.second);
        }
    }
    // Outside the lock: the library may call back on this thread.
    for (const auto &handle : players)
        handle->connectPlayer();
    return true;
}

void RuvoApi::unload()
{
    void *library = nullptr;
    RuvoFunctions functions;
    {
        // Taken over at once, so that a second unload finds nothing to free.
        std::lock_guard<std::mutex> lock(m_mutex);
        library = m_library;
        functions = m_functions;
        m_library = nullptr;
    }
    if (!library)
        return;
    // Calls of other threads (a pool task in runInstall, say) end first; none starts after.
    RuvoCallGate &gate = RuvoCallGate::instance();
    gate.close();
    // Undoes load() in reverse: callbacks, then init, then the mapping. It uses the local copies,
    // as the closed gate turns the wrappers away, and holds no lock, so a late callback can still
    // look up its player.
    if (functions.unregisterCallback)
        functions.unregisterCallback();
    if (functions.uninit)
        functions.uninit();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The pointers go from this object and from the players before the code is unmapped. The
        // handles stay in the map, so a later load can connect them again.
        m_functions = RuvoFunctions();
        for (const auto &entry : m_players)
            entry.second->setFunctions(m_functions);
    }
    dlclose(library);
    // Opened last: calls let in from here on find null pointers and not freed code.
    gate.open();
}

bool RuvoApi::isLoaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_library != nullptr;
}

std::shared_ptr<RuvoPlayer> RuvoApi::getPlayer(int index)
{
    std::shared_ptr<RuvoPlayer> made;
    {
        // Search and insertion share one lock, so two threads asking for the same index get the
        // same handle. A handle made before load() receives its functions there.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_players.find(index);
        if (found != m_players.end())
            return found->second;
        made = std::make_shared<RuvoPlayer>(index, m_functions);
        m_players.emplace(index, made);
    }
    made->connectPlayer();
    return made;
}

std::shared_ptr<RuvoPlayer> RuvoApi::findPlayer(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_players.find(index);
    return found == m_players.end() ? nullptr : found->second;
}

// Returns a copy of the pointer, which outlives the lock but not the library. Callers therefore
// hold a gate entry from before this read until their call has returned.
template <typename F> F RuvoApi::function(F RuvoFunctions::*member) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_functions.*member;
}

template <typename F, typename... Args>
int RuvoApi::call(F RuvoFunctions::*member, Args... args) const
{
    // Entered before the pointer is read: once the unload closes the gate, no pointer is taken.
    const RuvoCallGate::Entry entry;
    // `entry` lives until the call has returned, which is what makes an unload wait for it.
    return entry ? callOrFail(function(member), args...) : -1;
}

int RuvoApi::getMainState(const std::string &key, std::string &value)
{
    const RuvoCallGate::Entry entry;
    const auto get = entry ? function(&RuvoFunctions::getMainState) : nullptr;
    if (!get)
        return -1;
    char buffer[260] = {};
    const int result = get(key.c_str(), buffer, sizeof buffer);
    // The bound keeps the read inside the buffer when no zero byte was written: 260 filled bytes
    // give 260 characters. `value` is set whatever the result is, so a failing call that writes
    // nothing leaves it empty.
    value.assign(buffer, strnlen(buffer, sizeof buffer));
    return result;
}

int RuvoApi::launchMain(const std::string &params, bool admin)
{
    return call(&RuvoFunctions::launchMain, params.c_str(), admin);
}

int RuvoApi::closeMain()
{
    return call(&RuvoFunctions::closeMain);
}

int RuvoApi::killMain()
{
    return call(&RuvoFunctions::killMain);
}

bool RuvoApi::isInstalled()
{
    const RuvoCallGate::Entry entry;
    const auto installed = entry ? function(&RuvoFunctions::isInstalled) : nullptr;
    // False also when the function is absent or an unload is under way, so it does not prove that
    // nothing is installed.
    return installed && installed();
}

int RuvoApi::runInstall()
{
    // The gate stays entered while the library function runs, so an unload begun meanwhile waits
    // that long.
    return call(&RuvoFunctions::runInstall);
}

int RuvoApi::runUpdate(const std::string &text)
{
    // The parameter hides the helper text() in this method.
    return call(&RuvoFunctions::runUpdate, text.c_str());
}
