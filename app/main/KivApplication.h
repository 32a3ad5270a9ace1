// The client's application object: the widget application with the model registry, the web-view
// runtime, the worker thread, the view manager and the start-up values of the command line.
//
// The start-up is a chain of events: initialize() sets up logging, HTTP, the early models and the
// connections; startup() shows the loading page, which asks the miscellaneous model for the client
// configuration; on its answer the client either hands over to the self-updater or finishes the
// start in afterCheckVersion(): command line, web-view runtime, worker thread, main window.
#pragma once

#include "ModelProvider.h"
#include "ModelSources.h"

#include <QApplication>
#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

#include <sys/types.h>

class KivMainViewManager;
class KivUpgradeError;
class LoadingPage;
class NativeEventFilter;
class QCefConfig;
class QCefContext;
class QThread;
class QTranslator;
class ThreadEntry;
struct ClientConfigRecord;

namespace CommonDataType {
struct UpgradeItemInfo;
}

// Set when the command line carries a game id or a web command.
extern bool startedWithTarget;
// The game the command line asked to open when it is one of the scheme games (52, 79, 82).
extern int startupGameId;

class KivApplication : public QApplication
{
    Q_OBJECT

public:
    // Fonts, style sheet and translations are set here; the crash-dump model is created.
    KivApplication(int &argc, char **argv);
    ~KivApplication() override;

    static KivApplication *instance();

    std::shared_ptr<Model> getModel(int id);

    // Logging, meta types, HTTP, the toolkit's message handler, the early models, the
    // connections and the native event filter. Exceptions pass to the caller.
    void initialize();
    // Shows the loading page, which drives the configuration check; cleans old version folders
    // on the thread pool.
    void startup(int argc, char **argv);
    // How long a loading page waits for the check's answer before the network error page shows
    // (20000 ms); for the loading pages shown from then on.
    void setCheckTimeout(int timeoutMs);

    std::shared_ptr<KivMainViewManager> viewManager();
    ThreadEntry *threadEntry() const { return m_threadEntry; }
    // Moves `object` to the worker thread (nothing when either is missing).
    void moveToWorkerThread(QObject *object);

    void startWorkerThread();
    void initCefConfig(int argc, char **argv);
    // The web-view runtime's configuration for the interface language and the effective user:
    // as root the engine runs without its sandbox (logged as a warning).
    static std::unique_ptr<QCefConfig> createCefConfig(const QString &language,
                                                       uid_t effectiveUser);
    QCefConfig *cefConfig() const { return m_cefConfig.get(); }
    QCefContext *cefContext() const { return m_cefContext.get(); }

    // The forced self-update: starts the updater (the process then ends) and returns true when
    // the configuration demands it; false otherwise.
    bool startUpgradeIfNeeded();
    void afterCheckVersion();
    // The command line: which game to open or start, a web command, a sign-in request.
    void parseCommand();
    void readStartParams(int gameId);

    // Removes the version folders below 1.18.12.10 that hold the client, beside this one.
    void handleLgpl();
    static void removeOldVersionFolders(const QString &root);

    // Whether the configuration demands the self-update of the client of `versionTag`: its
    // "upgrade_required_if_le" is above the client's version and not above "latest", and it
    // names a package address.
    static bool isForcedUpgrade(const CommonDataType::UpgradeItemInfo &windows,
                                const QByteArray &versionTag);
    // The accept-language list of an interface language ("zh_Hant" gives "zh-TW").
    static QString acceptLanguageOf(const QString &language);
    // Processor, graphics cards, memory and system as compact JSON, percent-encoded.
    static QByteArray clientExtraInfo();
    // A feedback page's address: `base` with the token, language, version, system, screen and
    // extra information appended, each value percent-encoded once.
    static QByteArray feedbackUrl(const QByteArray &base, const QByteArray &token);

    // The start-up values.
    QMap<QString, int> productGameIds;
    int requestedGameId = 0;
    int autoRunGameId = 0;
    int currentGameId = 0;
    QByteArray startParams;
    int targetAppId = 0;

public slots:
    void onCheckForceVersion();
    void onCheckUpgrade();
    void onNetworkTimeout();
    // The network error page's retry: a fresh check under a new loading page.
    void onRetryCheck();
    void onCheckClientNetwork();
    void getFeedbackTokenFinished(QByteArray token);
    void gotoFeedbackList(QByteArray token);
    void gotoFeedDownloadError(QByteArray token, int code);
    void onClearCookies();

private:
    void initFonts();
    void loadTranslations();
    void fetchChannelTouristGames();
    void afterCheckVersionDeferred();
    void showLoadingPage();
    void closeLoadingPage();

    // The environment table and the web API exchange read the models while the registry lives.
    ModelSources m_modelSources;
    ModelProvider m_registry;
    std::unique_ptr<QCefConfig> m_cefConfig;
    std::unique_ptr<QCefContext> m_cefContext;
    std::shared_ptr<KivMainViewManager> m_viewManager;
    QPointer<LoadingPage> m_loadingPage;
    QPointer<KivUpgradeError> m_upgradeErrorPage;
    QThread *m_workerThread = nullptr;
    ThreadEntry *m_threadEntry = nullptr;
    int m_argc = 0;
    char **m_argv = nullptr;
    int m_checkTimeoutMs = 20000;
    bool m_upgradeCheckHandled = false;
    bool m_initialized = false;
    bool m_afterCheckVersionDone = false;
    std::unique_ptr<NativeEventFilter> m_nativeEventFilter;
    QTranslator *m_translator = nullptr;
};
