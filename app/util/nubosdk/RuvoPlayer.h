// One emulator player (an index) of the interface library: its copy of the library's functions
// and the handlers that the library's callbacks reach. Handles live for the process.
#pragma once

#include "RuvoTypes.h"

#include <functional>
#include <mutex>
#include <string>

class RuvoPlayer
{
public:
    using IntHandler = std::function<void(int)>;
    using CodeHandler = std::function<void(int, const std::string &)>;
    using VoidHandler = std::function<void()>;
    using TextHandler = std::function<void(const std::string &)>;
    using TextIntHandler = std::function<void(const std::string &, int)>;
    using TextCodeHandler = std::function<void(const std::string &, int, const std::string &)>;
    using TextTextHandler = std::function<void(const std::string &, const std::string &)>;

    struct PlayerHandlers
    {
        IntHandler launchProgress;
        CodeHandler launchFinished;
        VoidHandler shutdown;
        TextHandler customAction;
        VoidHandler crash;
        VoidHandler headlessCrash;
        IntHandler statusChanged;
    };
    struct AppHandlers
    {
        TextHandler appLaunch;
        TextHandler appClose;
        TextHandler appCrash;
        TextIntHandler installProgress;
        TextCodeHandler installFinished;
        TextHandler uninstallFinished;
    };

    RuvoPlayer(int index, const RuvoFunctions &functions);

    int index() const { return m_index; }

    // Each wrapper returns the library's result, or -1 without a call when the library lacks the
    // function or is unloaded.
    int launchPlayer(const std::string &params); // empty: launchPlayer, else launchPlayerWithParams
    int shutdownPlayer();
    int addPlayerCustomAction(const std::string &action);
    int showPlayerWindow();
    int hidePlayerWindow();
    int getPlayerStatus();
    int launchApp(const std::string &packageName);
    int closeApp(const std::string &packageName);
    int installApp(const std::string &packagePath);
    int uninstallApp(const std::string &packageName);
    // Replaces the installed-apps reply handler, then asks; the reply arrives on a library thread.
    int getInstalledApps(TextTextHandler reply);
    int runCmd(const std::string &command);
    int connectPlayer();

    void setPlayerHandlers(PlayerHandlers handlers);
    void setAppHandlers(AppHandlers handlers);
    void setRuntimeErrorHandler(CodeHandler handler);
    void setAppLaunchErrorHandler(TextCodeHandler handler);

    // For the binding: new functions on load, null ones on unload, and the handlers' dispatch.
    void setFunctions(const RuvoFunctions &functions);
    PlayerHandlers playerHandlers() const;
    AppHandlers appHandlers() const;
    CodeHandler runtimeErrorHandler() const;
    TextCodeHandler appLaunchErrorHandler() const;
    TextTextHandler installedAppsHandler() const;

private:
    template <typename F> F function(F RuvoFunctions::*member) const;
    // Calls the function through the call gate, so that an unload waits for it; -1 without
    // the function or while the library is being unloaded.
    template <typename F, typename... Args> int call(F RuvoFunctions::*member, Args... args) const;

    const int m_index;
    mutable std::mutex m_mutex;
    RuvoFunctions m_functions;
    PlayerHandlers m_player;
    AppHandlers m_app;
    CodeHandler m_runtimeError;
    TextCodeHandler m_appLaunchError;
    TextTextHandler m_installedApps;
};
