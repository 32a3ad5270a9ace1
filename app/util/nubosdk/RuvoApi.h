// The binding to the emulator's interface library: finds it in the emulator's folder, loads a
// copy placed beside the client, resolves its functions, owns the player handles and routes the
// library's callbacks to the handlers set on them. Loaded by absolute path only.
#pragma once

#include "RuvoPlayer.h"
#include "RuvoTypes.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>

class RuvoApi
{
public:
    static RuvoApi &instance();

    // Finds the library under <installFolder>/nx_main, else <installFolder>/shell, places a copy
    // beside the client and loads it (the found file when the copy cannot be placed), resolves
    // the functions, calls initLogFile(logPath) and init(installFolder), registers the callback
    // table when asked, and refreshes and reconnects every player. False when no library is
    // found, it does not load, or it lacks "init".
    bool load(const QString &installFolder, const std::string &logPath, bool registerCallbacks);
    // Unregisters the callbacks, uninitialises and frees the library; every wrapper then gives -1.
    void unload();
    bool isLoaded() const;

    // The handle for the index, made (and connected) on first request.
    std::shared_ptr<RuvoPlayer> getPlayer(int index);
    // The handle for the index, or null; does not make one.
    std::shared_ptr<RuvoPlayer> findPlayer(int index) const;

    // The value read up to the first zero byte; -1 and `value` untouched without the function.
    int getMainState(const std::string &key, std::string &value);
    int launchMain(const std::string &params, bool admin);
    int closeMain();
    int killMain();
    bool isInstalled();
    int runInstall();
    int runUpdate(const std::string &text);

    // The folder that receives the copy; empty (the default): the client program's folder.
    void setClientFolder(const QString &folder);

private:
    RuvoApi() = default;

    QString findLibrary(const QString &installFolder) const;
    QString placeCopy(const QString &found) const;
    template <typename F> F function(F RuvoFunctions::*member) const;
    // Calls the function through the call gate, so that an unload waits for it; -1 without
    // the function or while the library is being unloaded.
    template <typename F, typename... Args> int call(F RuvoFunctions::*member, Args... args) const;

    mutable std::mutex m_mutex;
    std::map<int, std::shared_ptr<RuvoPlayer>> m_players;
    void *m_library = nullptr;
    RuvoFunctions m_functions;
    RuvoCallbacks m_callbacks{};
    QString m_installFolder;
    std::string m_logPath;
    bool m_registerCallbacks = true;
    QString m_clientFolder;
};
