// The C interface of the emulator's interface library: the callback table it is given and the
// 58 exported functions the binding resolves by name. Texts are zero-terminated narrow strings;
// every player function and callback takes the player index first.
#pragma once

#include <cstddef>

extern "C" {

typedef void (*RuvoIntCallback)(int index, int value);
typedef void (*RuvoCodeCallback)(int index, int code, const char *message);
typedef void (*RuvoVoidCallback)(int index);
typedef void (*RuvoTextCallback)(int index, const char *text);
typedef void (*RuvoTextIntCallback)(int index, const char *text, int value);
typedef void (*RuvoTextCodeCallback)(int index, const char *text, int code, const char *message);
typedef void (*RuvoTextTextCallback)(int index, const char *first, const char *second);
typedef void (*RuvoBoolCallback)(int index, bool value);
typedef void (*RuvoQueryCallback)(int index, const char *first, const char *second,
                                  const char *third, char *output);

struct RuvoCallbacks
{
    RuvoIntCallback playerLaunchProgress;        // 0
    RuvoCodeCallback playerLaunchFinished;       // 1
    RuvoVoidCallback playerShutdown;             // 2
    RuvoVoidCallback playerCrash;                // 3
    RuvoVoidCallback playerHeadlessCrash;        // 4
    RuvoTextCallback playerCustomAction;         // 5
    RuvoTextCallback appLaunch;                  // 6
    RuvoTextCallback appClose;                   // 7
    RuvoTextIntCallback installAppProgress;      // 8
    RuvoTextCodeCallback installAppFinished;     // 9
    RuvoTextCallback uninstallAppFinished;       // 10
    RuvoTextCallback appCrash;                   // 11
    RuvoTextTextCallback unused12;               // 12
    RuvoBoolCallback unused13;                   // 13
    RuvoTextCallback unused14;                   // 14
    RuvoIntCallback playerStatusChanged;         // 15
    RuvoTextTextCallback installedApps;          // 16
    RuvoQueryCallback unused17;                  // 17
    RuvoTextCodeCallback appLaunchError;         // 18
    RuvoCodeCallback playerRuntimeError;         // 19
};

typedef void (*RuvoUncalled)();

} // extern "C"

// X(name, pointer type) for the 58 exports, in resolution order. The ones the client never calls
// are held as RuvoUncalled.
#define RUVO_FUNCTIONS(X)                                                                          \
    X(init, int (*)(const wchar_t *))                                                              \
    X(initLogFile, int (*)(const char *))                                                          \
    X(uninit, int (*)())                                                                           \
    X(launchPlayer, int (*)(int))                                                                  \
    X(launchPlayerWithParams, int (*)(int, const char *))                                          \
    X(shutdownPlayer, int (*)(int))                                                                \
    X(addPlayerCustomAction, int (*)(int, const char *))                                           \
    X(removePlayerCustomAction, RuvoUncalled)                                                      \
    X(showPlayerWindow, int (*)(int))                                                              \
    X(hidePlayerWindow, int (*)(int))                                                              \
    X(getPlayerStatus, int (*)(int))                                                               \
    X(getPlayerState, RuvoUncalled)                                                                \
    X(launchApp, int (*)(int, const char *))                                                       \
    X(closeApp, int (*)(int, const char *))                                                        \
    X(installApp, int (*)(int, const char *))                                                      \
    X(uninstallApp, int (*)(int, const char *))                                                    \
    X(getAppState, RuvoUncalled)                                                                   \
    X(getCurrentRunningApp, RuvoUncalled)                                                          \
    X(checkVtEnabled, RuvoUncalled)                                                                \
    X(isHyperVEnabled, RuvoUncalled)                                                               \
    X(registerCallback, int (*)(const RuvoCallbacks *))                                            \
    X(unregisterCallback, int (*)())                                                               \
    X(getPlayerLastLaunchError, RuvoUncalled)                                                      \
    X(createPlayer, RuvoUncalled)                                                                  \
    X(copyPlayer, RuvoUncalled)                                                                    \
    X(deletePlayer, RuvoUncalled)                                                                  \
    X(backupPlayer, RuvoUncalled)                                                                  \
    X(importPlayer, RuvoUncalled)                                                                  \
    X(getInstalledApps, int (*)(int))                                                              \
    X(createPlayerShortcut, RuvoUncalled)                                                          \
    X(deletePlayerShortcut, RuvoUncalled)                                                          \
    X(setPlayerWindowPos, RuvoUncalled)                                                            \
    X(getPlayerLocalSetting, RuvoUncalled)                                                         \
    X(setPlayerLocalSetting, RuvoUncalled)                                                         \
    X(getPlayerGlobalSetting, RuvoUncalled)                                                        \
    X(setPlayerGlobalSetting, RuvoUncalled)                                                        \
    X(getPlayerLocalSettingForBatch, RuvoUncalled)                                                 \
    X(setPlayerLocalSettingForBatch, RuvoUncalled)                                                 \
    X(getPlayerGlobalSettingForBatch, RuvoUncalled)                                                \
    X(setPlayerGlobalSettingForBatch, RuvoUncalled)                                                \
    X(connectPlayer, int (*)(int))                                                                 \
    X(disconnectPlayer, RuvoUncalled)                                                              \
    X(getPlayerList, RuvoUncalled)                                                                 \
    X(getVersion, RuvoUncalled)                                                                    \
    X(closeMain, int (*)())                                                                        \
    X(killMain, int (*)())                                                                         \
    X(launchMain, int (*)(const char *, bool))                                                     \
    X(getMainState, int (*)(const char *, char *, int))                                            \
    X(setMainState, RuvoUncalled)                                                                  \
    X(isInstalled, bool (*)())                                                                     \
    X(runInstall, int (*)())                                                                       \
    X(runUninstall, RuvoUncalled)                                                                  \
    X(runUpdate, int (*)(const char *))                                                            \
    X(runRepair, RuvoUncalled)                                                                     \
    X(runCmd, int (*)(int, const char *))                                                          \
    X(clickTool, RuvoUncalled)                                                                     \
    X(registerAppCallHostDomain, RuvoUncalled)                                                     \
    X(unregisterAppCallHostDomain, RuvoUncalled)

// Calls a resolved function, or gives -1 without a call when it is null.
template <typename F, typename... Args> int callOrFail(F f, Args... args)
{
    return f ? f(args...) : -1;
}

template <typename T> using RuvoPointer = T;

// One pointer per export; null when the library lacks the name or is not loaded.
struct RuvoFunctions
{
#define RUVO_FIELD(name, type) RuvoPointer<type> name = nullptr;
    RUVO_FUNCTIONS(RUVO_FIELD)
#undef RUVO_FIELD
};
