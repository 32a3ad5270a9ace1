/*
 * Builds the client around one QApplication and leads it from the version check to the main
 * window. The constructor wires hooks and factories, initialize() opens the log, the HTTP layer
 * and the signal connections, and startup() shows the loading page. An answer to the check leads
 * either to the updater or to afterCheckVersion(), which reads the start command, sets up the web
 * engine, starts the worker thread and opens the window; a time-out leads to an error page with a
 * retry. The start fields, such as requestedGameId and startParams, are shared: parseCommand()
 * fills them and web commands reach them through StartRequests. The destructor ends the worker and
 * the pool first, then the models, then the web engine.
 */
#include "KivApplication.h"

#include "AppEnvironment.h"
#include "SpdLog.h"
#include "B27Downloader.h"
#include "Backdrop.h"
#include "QuickBackdrops.h"
#include "Catalogue.h"
#include "ClientDownloaderFactory.h"
#include "ClientModels.h"
#include "ControlStyle.h"
#include "DataMoveJournal.h"
#include "DataMoveExitWait.h"
#include "DialogResources.h"
#include "BackButtonWebViewWindow.h"
#include "FaqWindow.h"
#include "Directories.h"
#include "FeedbackTokenModel.h"
#include "File.h"
#include "FileNames.h"
#include "GameStateModel.h"
#include "GameStateResources.h"
#include "Installed.h"
#include "IpcModel.h"
#include "GlobalSignalModel.h"
#include "HighSchoolVerifyModel.h"
#include "InstallPathQuestion.h"
#include "KivClientIp.h"
#include "KivIPCMessage.h"
#include "KivMainViewManager.h"
#include "KivMultiLoginWarningDialog.h"
#include "KivUpgradeError.h"
#include "LauncherAppHost.h"
#include "LinkOpener.h"
#include "LoadingPage.h"
#include "MainWindow.h"
#include "MainWindowGeometry.h"
#include "MainWindowQueries.h"
#include "ShellParts.h"
#include "ContextMenu.h"
#include "MessageHandler.h"
#include "MetaTypes.h"
#include "MiscModel.h"
#include "ModelSessionReactions.h"
#include "MyGameDialogResources.h"
#include "MyGamesModel.h"
#include "NotificationResources.h"
#include "NativeEventFilter.h"
#include "OnlineState.h"
#include "OptionManager.h"
#include "PanelsResources.h"
#include "ProcessUtil.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "StorePageHost.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "SqlModel.h"
#include "StartUpgradeManager.h"
#include "SceneResources.h"
#include "SwitchAccountResources.h"
#include "SystemInfo.h"
#include "TextDialog.h"
#include "KivToast.h"
#include "WebViewWindowHandle.h"
#include "QuickResources.h"
#include "QuickUtil.h"
#include "ThreadEntry.h"
#include "StartRequests.h"
#include "TiskelWebCommand.h"
#include "UINotificationModel.h"
#include "VarskModel.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "WidgetWindows.h"
#include "WsBizModel.h"
#include "http.h"
#include "httpdns.h"
#include "utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <stdexcept>

#include <unistd.h>

// Set by parseCommand() as soon as a game id or web command option is present, even one that names
// no usable game; afterCheckVersion() then rolls the library up.
bool startedWithTarget = false;
// 0 stands for no game. An uninstall command does not set it.
int startupGameId = 0;

namespace {

// The product identifiers a start command may give instead of a game id.
const QMap<QString, int> kProductGameIds = {
    {QStringLiteral("zorva.product.v63"), 1},
    {QStringLiteral("zorva.product.p731"), 8},
    {QStringLiteral("zorva.product.r418"), 21},
    {QStringLiteral("zorva.product.n807"), 24},
};

const QString kVersionFolder = QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$");

// True when the dotted version `a` is lower than `b`; both have four decimal numbers.
bool versionLower(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char('.'));
    const QStringList y = b.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        const qulonglong u = x[i].toULongLong();
        const qulonglong v = y[i].toULongLong();
        if (u != v)
            return u < v;
    }
    // Equal versions are not lower, so a folder that has exactly the limit's version stays.
    return false;
}

// A free function rather than a member, so the hooks below can call it without capturing the
// application.
template<class T>
std::shared_ptr<T> model()
{
    return ModelProvider::getModel<T>();
}

// The start requests a web command writes are the application's own fields.
class ApplicationStartRequests : public StartRequests
{
public:
    // Keeps a plain reference to the application, whose destructor takes this object out of
    // Installed again.
    explicit ApplicationStartRequests(KivApplication &app) : m_app(app) {}
    int autoRunGameId() const override { return m_app.autoRunGameId; }
    void setAutoRunGameId(int gameId) override { m_app.autoRunGameId = gameId; }
    int targetAppId() const override { return m_app.targetAppId; }
    void setTargetAppId(int gameId) override { m_app.targetAppId = gameId; }
    void setStartParams(const QByteArray &params) override { m_app.startParams = params; }
    void setRequestedGameId(int gameId) override { m_app.requestedGameId = gameId; }
    // The `::` is needed: inside this class the bare name means the method, not the global.
    int startupGameId() const override { return ::startupGameId; }
    void setStartupGameId(int gameId) override { ::startupGameId = gameId; }
    void resetStartupGameId() override { ::startupGameId = 0; }
    int currentGameId() const override { return m_app.currentGameId; }

private:
    KivApplication &m_app;
};

// The web views' questions to the main window and the application.
class ApplicationWebHost : public MainWindowQueries, public StorePageHost
{
public:
    explicit ApplicationWebHost(KivApplication &app) : m_app(app) {}
    bool isWebVisible(int webType) override
    {
        // Asked anew on each call, because this host is installed in the constructor, long before
        // afterCheckVersion() makes the window. Until then the answer is false.
        const MainWindow *main = getMainWindow();
        return main && main->isWebVisible(webType);
    }
    bool canPlayBackgroundVideo(int gameId) override
    {
        const MainWindow *main = getMainWindow();
        return main && main->canPlayBackgroundVideo(gameId);
    }
    bool hasMainWindow() const override { return getMainWindow() != nullptr; }
    bool downloadToolApp(int appId) override
    {
        MainWindow *main = getMainWindow();
        return main && main->downloadToolApp(appId);
    }
    // Writes the field that ApplicationStartRequests::currentGameId() reads back, so both
    // interfaces speak of one game.
    void setCurrentGameId(int gameId) override { m_app.currentGameId = gameId; }

private:
    KivApplication &m_app;
};

// The K204 pipeline's windows hang under the main window; its managers live on the worker thread.
class ApplicationLauncherHost : public LauncherAppHost
{
public:
    explicit ApplicationLauncherHost(KivApplication &app) : m_app(app) {}
    HWND mainWindow() override
    {
        // 0 while there is no main window; windows opened then have no parent to hang under.
        MainWindow *main = getMainWindow();
        return main ? platform::WidgetWindows::nativeWindowId(main) : 0;
    }
    QThread *workerThread() override
    {
        // The entry was moved to the worker thread, so its QObject thread is that one. Null while
        // there is no entry.
        const ThreadEntry *entry = m_app.threadEntry();
        return entry ? entry->thread() : nullptr;
    }

private:
    KivApplication &m_app;
};

} // namespace

// The hooks set here look the main window up when they are called, not now, so they may be
// installed before it exists. The log is not open yet either. argc comes by reference because
// QApplication refers to it for its whole lifetime.
KivApplication::KivApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_registry(createClientModel)
{
    initControlResources();
    initDialogResources();
    initNotificationResources();
    initMyGameDialogResources();
    initSwitchAccountResources();
    initPanelsResources();
    initGameStateResources();
    initSceneResources();
    initQuickResources();
    initCatalogueResources();
    // Registered ahead of initFonts(), which loads from a ":/font" path.
    Q_INIT_RESOURCE(font);
    productGameIds = kProductGameIds;
    // The session handlers act on the client's models.
    RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
    m_registry.getModel(0);

    // The dialog framework gives the notification model its dialogs and the main window its
    // title logo, the download library the models their engines; widget windows join the bus;
    // the geometry knows the main window and its sizes.
    UINotificationModel::setTextDialogFactory(&createTextDialog);
    MyGamesModel::setInstallPathQuestion(&askInstallPath);
    KivUpgradeError::Environment &upgradeError = KivUpgradeError::environment();
    // The error page can need the web engine before afterCheckVersion() has set it up. Both test
    // m_cefContext first, so whichever comes second keeps the runtime already made. The arguments
    // used here are stored by startup(), which has to run before this hook is called.
    upgradeError.setUpWebRuntime = [this] {
        if (!m_cefContext)
            initCefConfig(m_argc, m_argv);
    };
    upgradeError.createFaqWindow = [](const QString &url, QWidget *parent) -> QWidget * {
        return newFaqWindow(url, parent);
    };
    Installed<MainWindowParts>::set(std::make_shared<ShellParts>());
    Installed<GameMenuButtons>::set(std::make_shared<ContextMenuButtons>());
    DownloaderFactory::install(std::make_unique<ClientDownloaderFactory>());
    QuickUtil::setToastHandler(
        [](int kind, const QString &text) { KivToast::instance()->showToast(kind, text); });
    HighSchoolVerifyModel::setHooks(
        {[](const QString &url) -> IWebViewWindow * { return new WebViewWindowHandle(url); },
         [](int kind, const QString &text) { KivToast::instance()->showToast(kind, text); }});
    platform::WidgetWindows::install();
    platform::WidgetWindows::setMainWindowLocator([]() -> QWidget * { return getMainWindow(); });
    VarskModel::setMainWindowRestorer([] {
        if (MainWindow *main = getMainWindow()) {
            main->restoreAndActivate();
            main->flashTopmost();
        }
    });
    // The game process model brings the main window back after a game and warns of a game
    // closed for a start on another device.
    if (const auto gameState = model<GameStateModel>()) {
        // The window hooks cope with a missing main window: the question answers false and the
        // actions do nothing. The multi-login warning is shown without one.
        GameStateModel::WindowHooks hooks;
        hooks.isMainWindowMinimised = [] {
            const MainWindow *main = getMainWindow();
            return main && main->isMinimized();
        };
        hooks.minimiseMainWindow = [] {
            if (MainWindow *main = getMainWindow())
                main->showMinimized();
        };
        hooks.showMainWindowNormal = [] {
            if (MainWindow *main = getMainWindow())
                main->showNormal();
        };
        hooks.raiseAndActivateMainWindow = [] {
            if (MainWindow *main = getMainWindow()) {
                main->raise();
                main->activateWindow();
            }
        };
        hooks.showMultiLoginWarning = [] { (new KivMultiLoginWarningDialog)->showDialog(); };
        gameState->setWindowHooks(std::move(hooks));
    }
    Installed<StartRequests>::set(std::make_shared<ApplicationStartRequests>(*this));
    // One object serves two interfaces, so the destructor has to empty both entries to let go of
    // it.
    const auto webHost = std::make_shared<ApplicationWebHost>(*this);
    Installed<MainWindowQueries>::set(webHost);
    Installed<StorePageHost>::set(webHost);
    Installed<LauncherAppHost>::set(std::make_shared<ApplicationLauncherHost>(*this));
    // The running-game request model pauses the client's own update downloads while games run,
    // and brings the main window forward for the launcher's requests.
    if (const auto ipc = model<IpcModel>()) {
        IpcModel::ClientHooks hooks;
        hooks.pauseUpdateDownloads = [] {
            if (const auto upgrade = model<UpgradeModel>())
                emit upgrade->sigPauseAll();
        };
        hooks.resumeUpdateDownloads = [] {
            if (const auto upgrade = model<UpgradeModel>())
                emit upgrade->sigResumeAll();
        };
        hooks.hasMainWindow = [] { return getMainWindow() != nullptr; };
        hooks.bringMainWindowForward = [] {
            if (MainWindow *main = getMainWindow())
                main->comeForward();
        };
        hooks.minimiseMainWindow = [] {
            if (MainWindow *main = getMainWindow())
                main->showMinimized();
        };
        ipc->setClientHooks(std::move(hooks));
    }
    MainWindowGeometry::setInputSource([] {
        // Gathered on each request, so a later window or changed sizes are seen. The two size
        // getters have near-twin names and must not be swapped: windowDefaultSize() feeds
        // `preferred`, defaultWindowSize() feeds `floor`.
        MainWindowGeometry::Inputs inputs;
        inputs.window = getMainWindow();
        if (const auto repository = model<RepositoryModel>()) {
            inputs.preferred = repository->windowDefaultSize();
            inputs.floor = repository->defaultWindowSize();
        }
        return inputs;
    });

    initFonts();
    QFile styleSheet(QStringLiteral(":/qss/qss/app.qss"));
    // A style sheet that cannot be opened is passed over, and the client runs with the plain
    // style.
    if (styleSheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    loadTranslations();
}

KivApplication::~KivApplication()
{
    // Qt's messages go back to Qt's own handler before the log is closed further down.
    qInstallMessageHandler(nullptr);
    // No new pool tasks and no late web API replies from here on.
    appQuitting = true;
    // wait() has to return before the delete, since destroying a QThread that still runs aborts
    // the program. The `finished` signal has also queued a deleteLater() for this object; Qt drops
    // the pending events of an object that is deleted, so it is not destroyed twice.
    if (m_workerThread && m_workerThread->isRunning()) {
        m_workerThread->quit();
        m_workerThread->wait();
        delete m_workerThread;
        m_workerThread = nullptr;
    }
    // A data move writes the models' records when it completes; none may outlive them.
    DataMoveExitWait::run();
    // The push pop-up has no parent; it goes before the models it listens to.
    if (MainWindow *main = getMainWindow())
        delete main->pushDialog();
    // Pool tasks reach the models through the registry and the installed interfaces: every one
    // ends before a model is uninitialised. Long tasks end early on the quitting flag; the
    // upgrade jobs, which may wait paused, are ended by their model's uninit, which does
    // nothing else (the registry's second call returns at once).
    if (const auto upgrade
        = std::dynamic_pointer_cast<UpgradeModel>(m_registry.getModel(UpgradeModel::kModelId)))
        upgrade->uninit();
    QThreadPool::globalInstance()->waitForDone();
    // The models go while the installed interfaces are still set, so a model may ask them during
    // its own teardown. The interfaces refer to this application and are emptied right after.
    m_registry.clear();
    Installed<StartRequests>::set(nullptr);
    Installed<MainWindowQueries>::set(nullptr);
    Installed<StorePageHost>::set(nullptr);
    Installed<MainWindowParts>::set(nullptr);
    Installed<LauncherAppHost>::set(nullptr);
    RespModel::setSessionReactions(nullptr);
    if (m_initialized) // a secondary instance ends without logging
        unInitSpdLog();
    // Unhooked by hand here, because the filter object itself goes with the members after this
    // body, and an installed filter must not outlive its object.
    if (m_nativeEventFilter)
        removeNativeEventFilter(m_nativeEventFilter.get());
    kivipc::ServerStop();
    kivgamerepair::ServerStop();
    // The view manager goes while the web engine still exists, and the context before the
    // configuration, to which it was given a plain pointer.
    m_viewManager.reset();
    m_cefContext.reset();
    m_cefConfig.reset();
}

KivApplication *KivApplication::instance()
{
    // Null when there is no application object or when it is of another class, such as a plain
    // QApplication.
    return qobject_cast<KivApplication *>(QCoreApplication::instance());
}

std::shared_ptr<Model> KivApplication::getModel(int id)
{
    return m_registry.getModel(id);
}

void KivApplication::initFonts()
{
    // Read before the bundled font is added, so that font does not count as one of the system's.
    const QStringList systemFamilies = QFontDatabase().families();
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/font/fz_kaishu.ttf"));
    QString family = QStringLiteral("Microsoft YaHei");
    // The first listed family that the system has wins, whatever the case of its letters. When
    // none is found, the name set above stays and Qt picks a substitute if that is absent as well.
    for (const QString &name : fontFamilies()) {
        if (systemFamilies.contains(name, Qt::CaseInsensitive)) {
            family = name;
            break;
        }
    }
    QFont font(family);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    setFont(font);
}

void KivApplication::loadTranslations()
{
    m_translator = new QTranslator(this);
    const auto repository = model<RepositoryModel>();
    const QString language = repository ? repository->language() : QString();
    // A language without a .qm file, or no repository at all, leaves the translator out, and the
    // texts appear as they stand in the source.
    if (m_translator->load(QStringLiteral(":/translate/%1.qm").arg(language)))
        installTranslator(m_translator);
}

// Called after the single-instance question is settled, so a second instance that merely wakes the
// first never opens the log. It throws when the HTTP layer does not start, which clientMain()
// turns into exit code 1.
void KivApplication::initialize()
{
    initSpdLog();
    // Tells the destructor that there is a log to close. Set right away, so the log is closed as
    // well when the HTTP layer fails below.
    m_initialized = true;
    // Queued signals between threads can carry a custom type only once it is registered, so this
    // precedes the connections.
    registerMetaTypes();
    if (!HTTP::globalInit())
        throw std::runtime_error("the HTTP layer cannot be initialised");
    qInstallMessageHandler(Util::qtMessageHandler);
    Util::initWebLanguageMap();
    for (const int id : {RepositoryModel::kModelId, 24, 14, SqlModel::kModelId})
        m_registry.getModel(id);
    httpdns::Manager::Init(false);

    const auto misc = model<MiscModel>();
    // The check travels by signals: sigCheckForceUpgrade asks, sigResponseForceUpgrade answers and
    // sigLoadingTimeout says that no answer came. With `this` as receiver the slots run on the
    // application's thread, even when a pool task emits.
    connect(misc.get(), &MiscModel::sigCheckForceUpgrade, this,
            &KivApplication::onCheckForceVersion);
    connect(misc.get(), &MiscModel::sigResponseForceUpgrade, this, &KivApplication::onCheckUpgrade);
    connect(misc.get(), &MiscModel::sigLoadingTimeout, this, &KivApplication::onNetworkTimeout);
    connect(misc.get(), &MiscModel::sigResponseCheckClientNetWork, this,
            &KivApplication::onCheckClientNetwork);
    const auto feedback = model<FeedbackTokenModel>();
    connect(feedback.get(), &FeedbackTokenModel::sigGetFeedbackToken, this,
            &KivApplication::getFeedbackTokenFinished);
    connect(model<HighSchoolVerifyModel>().get(), &HighSchoolVerifyModel::sigClearCookies, this,
            &KivApplication::onClearCookies);
    connect(feedback.get(), &FeedbackTokenModel::sigGotoFeedbackList, this,
            &KivApplication::gotoFeedbackList);
    connect(feedback.get(), &FeedbackTokenModel::sigGotoFeedDownloadError, this,
            &KivApplication::gotoFeedDownloadError);

    // The last moment at which listeners can act on a full set of models, which go in the
    // destructor.
    connect(this, &QCoreApplication::aboutToQuit, this, [] {
        SPDLOG_INFO("&QCoreApplication::aboutToQuit");
        if (const auto games = model<MyGamesModel>())
            emit games->sigBeforeExit();
    });
    m_nativeEventFilter = std::make_unique<NativeEventFilter>();
    installNativeEventFilter(m_nativeEventFilter.get());
    // A filter on the application object sees the events of the objects in the GUI thread, and the
    // one installed last is asked first, so QuickBackdrops comes before TranslucentBackdrops.
    installEventFilter(
        new platform::TranslucentBackdrops(&platform::translucencyNeedsBackdrop, this));
    installEventFilter(new QuickBackdrops(&platform::translucencyNeedsBackdrop, this));
    // Slots run in the order of their connection, so listeners that sigBeforeExit calls directly
    // still have the client's message handler.
    connect(this, &QCoreApplication::aboutToQuit, this, [] { qInstallMessageHandler(nullptr); });

    B27Downloader::killFetchrelayProcessByPath();
    const QString web = applicationDirPath() + QLatin1Char('/')
                        + platform::programFileName(QStringLiteral("ZorvaGamesWeb.exe"));
    for (const quint32 pid : Util::getPidsOfExecutable(web, true))
        Util::waitProcessExit(pid, 0, 0);
}

void KivApplication::startup(int argc, char **argv)
{
    // Kept for the web engine, which is set up later, by afterCheckVersion() or by the error
    // page's hook.
    m_argc = argc;
    m_argv = argv;
    showLoadingPage();
    // Deleting whole folders can take long, so it runs in the pool while the loading page stays
    // responsive. Capturing `this` holds because the destructor waits for the pool.
    Runner::runInThreadPool([this] { handleLgpl(); });
}

void KivApplication::setCheckTimeout(int timeoutMs)
{
    // Reaches the next loading page; one already open keeps the time it was made with.
    m_checkTimeoutMs = timeoutMs;
}

void KivApplication::showLoadingPage()
{
    // A retry comes through here again, so a page left from the earlier try is closed first.
    closeLoadingPage();
    m_loadingPage = new LoadingPage(nullptr, &OnlineState::system, m_checkTimeoutMs);
    // Closing the page also deletes it, which is why closeLoadingPage() has no delete.
    m_loadingPage->setAttribute(Qt::WA_DeleteOnClose);
    m_loadingPage->show();
    m_loadingPage->activateWindow();
}

void KivApplication::handleLgpl()
{
    removeOldVersionFolders(QDir(applicationDirPath() + QStringLiteral("/..")).absolutePath());
}

void KivApplication::removeOldVersionFolders(const QString &root)
{
    const QRegularExpression versionName(kVersionFolder);
    const QString program = platform::programFileName(QStringLiteral("ZorvaGamesInstaller.exe"));
    for (const QFileInfo &folder :
         QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!versionName.match(folder.fileName()).hasMatch()
            || !versionLower(folder.fileName(), QStringLiteral("1.18.12.10"))
            || !QFileInfo::exists(folder.absoluteFilePath() + QLatin1Char('/') + program))
            continue;
        SPDLOG_INFO("[lgpl] Removing old directory: {}", folder.absoluteFilePath().toStdString());
        if (Util::removeTree(folder.absoluteFilePath()))
            SPDLOG_INFO("[lgpl] Directory removed successfully");
        else
            SPDLOG_ERROR("[lgpl] Failed to remove directory {}",
                         folder.absoluteFilePath().toStdString());
    }
}

std::shared_ptr<KivMainViewManager> KivApplication::viewManager()
{
    // Made at the first request; later ones get the same manager.
    if (!m_viewManager)
        m_viewManager = std::make_shared<KivMainViewManager>();
    return m_viewManager;
}

void KivApplication::moveToWorkerThread(QObject *object)
{
    // Qt moves an object only from the thread it lives in, and only when it has no parent, so
    // callers have to see to both. Without a thread entry the object stays where it is.
    if (object && m_threadEntry)
        object->moveToThread(m_threadEntry->thread());
}

void KivApplication::onCheckForceVersion()
{
    if (const auto misc = model<MiscModel>())
        misc->checkForceUpgrade();
}

void KivApplication::onCheckUpgrade()
{
    // The first answer counts. A retry after a time-out can bring a second one, which must not run
    // the upgrade decision again.
    if (m_upgradeCheckHandled)
        return;
    m_upgradeCheckHandled = true;
    // An answer is here, so the page's timer must not bring up the error page while the next steps
    // are still running.
    if (m_loadingPage && !m_loadingPage->isHidden())
        m_loadingPage->stopTimeout();
    const QString clientIp = getKivClientIp();
    // With a client address the decision is put off. The start then stays open until
    // sigResponseCheckClientNetWork arrives and onCheckClientNetwork() takes the same last step as
    // the end of this method.
    if (!clientIp.isEmpty()) {
        SPDLOG_INFO("getKivClientIp is not empty,{}", clientIp.toStdString());
        if (const auto misc = model<MiscModel>())
            misc->checkIsE93Device();
        return;
    }
    // True means that the updater takes over, and then no main window may open.
    if (!startUpgradeIfNeeded())
        afterCheckVersion();
}

void KivApplication::onCheckClientNetwork()
{
    SPDLOG_INFO("onCheckClientNetwork");
    if (!startUpgradeIfNeeded())
        afterCheckVersion();
}

// Forced when the client is older than the required version, the required one is not above the
// latest, and there is an address to load from. With required 1.20 and latest 1.21, a client at
// 1.19 is forced, while one at 1.20 is not, because the first comparison finds no newer side.
bool KivApplication::isForcedUpgrade(const CommonDataType::UpgradeItemInfo &windows,
                                     const QByteArray &versionTag)
{
    const QByteArray required = QByteArray::fromStdString(windows.upgrade_required_if_le);
    // The second comparison drops a configuration that asks for more than the latest release
    // offers: with required 1.22 and latest 1.21 the update could not satisfy the rule, and it
    // would apply again at the next start.
    return Util::compareVersion(required, versionTag) == Util::kFirstNewer
           && Util::compareVersion(required, QByteArray::fromStdString(windows.latest))
                  != Util::kFirstNewer
           && !windows.upgrade_url.empty();
}

bool KivApplication::startUpgradeIfNeeded()
{
    const auto misc = model<MiscModel>();
    if (!misc)
        return false;
    // A copy, which keeps the reference `windows` valid through the calls below.
    const ClientConfigRecord config = misc->clientConfig();
    const CommonDataType::UpgradeItemInfo &windows = config.windows;
    if (!isForcedUpgrade(windows, Util::clientVersionTag()))
        return false;
    closeLoadingPage();
    if (StartUpgradeManager::prepareUpgrade(windows.upgrade_url)
        && StartUpgradeManager::startUpgradeApp(windows.latest, windows.upgrade_tip,
                                                windows.package_md5, windows.upgrade_url,
                                                windows.file_name))
        return true; // the process ends with the updater's start
    // Without its updater the client would stay without any window: it starts as it is.
    SPDLOG_ERROR("forced upgrade to {} could not start; starting this version", windows.latest);
    // Both callers answer false with afterCheckVersion(), so a failed updater start leads on to
    // the normal window.
    return false;
}

void KivApplication::onNetworkTimeout()
{
    SPDLOG_WARN("start-up check: no answer in time, the network error page is shown");
    if (m_loadingPage)
        m_loadingPage->stopTimeout();
    closeLoadingPage();
    // Made once and shown again on later time-outs. Connecting on every time-out would stack the
    // slots, and one click would then start several retries.
    if (!m_upgradeErrorPage) {
        m_upgradeErrorPage = new KivUpgradeError(nullptr);
        connect(m_upgradeErrorPage, &KivUpgradeError::sigCloseUpgradeDialog, this,
                &KivApplication::onRetryCheck);
        // The page's close button is the player's way out before any window exists: the client
        // ends rather than run on unseen, holding the single-instance guard. The page also
        // closes when a late reply starts the client; that must not end it.
        connect(m_upgradeErrorPage->closeButton(), &QPushButton::clicked, this, [] {
            SPDLOG_INFO("[exit] the network error page was closed");
            QCoreApplication::quit();
        });
    }
    m_upgradeErrorPage->showDialog();
    m_upgradeErrorPage->activateWindow();
}

void KivApplication::onRetryCheck()
{
    // The loading page asks for the check and brings the time-out that shows the error page
    // again when no answer comes.
    showLoadingPage();
}

void KivApplication::closeLoadingPage()
{
    if (m_loadingPage)
        m_loadingPage->close();
}

// The order of the steps matters. The start command is parsed before the worker thread starts,
// because ThreadEntry is given requestedGameId, and before the rolled-up state is worked out,
// because that depends on startedWithTarget.
void KivApplication::afterCheckVersion()
{
    // Two slots lead here, and a second run would start another worker thread and create the
    // window again.
    if (m_afterCheckVersionDone)
        return;
    m_afterCheckVersionDone = true;
    // A reply after the time-out: nothing is left to retry.
    if (m_upgradeErrorPage && m_upgradeErrorPage->isVisible())
        m_upgradeErrorPage->close();

    const auto repository = model<RepositoryModel>();
    const auto games = model<MyGamesModel>();
    // Cleared ahead of parseCommand(), which may set the flag anew for an uninstall command; the
    // other way round that flag would be lost.
    repository->clearUninstallFlags();
    parseCommand();
    if (const auto session = model<UserSessionModel>())
        session->loadSession();
    // The error page may have set the engine up already.
    if (!m_cefContext)
        initCefConfig(m_argc, m_argv);
    startWorkerThread();

    const std::string channelGameId = repository->channelGameId();
    const bool channelPending = !channelGameId.empty() && !repository->isChannelReleased();
    bool rolledUp = false;
    // The first rule that applies decides: a start target or the sub-channel's hide function rolls
    // the library up, and a channel game does so until it is released. Without a target or that
    // function, channel "21" gives true before the release and false after it; no channel at all
    // gives false.
    if (startedWithTarget)
        rolledUp = true;
    else if (repository->subChannelHideFunction())
        rolledUp = true;
    else if (!channelGameId.empty())
        rolledUp = !repository->isChannelReleased();
    SPDLOG_INFO("rollingStatus:{}", rolledUp);
    games->setRolledUp(rolledUp);
    // Has to be set before the window is created: GameSceneHost, made after the main window, reads
    // it in its constructor to choose the first scene.
    games->setHideMoreGames(rolledUp);
    if (channelPending) {
        if (const auto hub = model<GlobalSignalModel>())
            hub->singleGameChannelPending = true;
    }

    // The loading page closes after this call, so it can cover the time that creating the window
    // takes.
    viewManager()->createWindow(0, {}, nullptr, false);
    closeLoadingPage();
    MainWindow *main = getMainWindow();
    // A start by the system stays out of the player's way: minimised, and hidden as well when
    // autoRun() is set. A start by hand brings the window to the front.
    if (main && OptionManager().isSetAutoOption()) {
        SPDLOG_INFO("auto Start");
        MainWindowGeometry::applyInitialGeometry();
        main->showMinimized();
        if (repository->autoRun())
            main->hide();
    } else if (main) {
        SPDLOG_INFO("not auto Start");
        main->restoreAndActivate();
        MainWindowGeometry::applyInitialGeometry();
        main->flashTopmost();
    }
    // Runs once control is back in the event loop, so this work does not hold up the window's
    // first events.
    QTimer::singleShot(0, this, &KivApplication::afterCheckVersionDeferred);
}

void KivApplication::fetchChannelTouristGames()
{
    const auto repository = model<RepositoryModel>();
    const std::string channel = repository->channelGameId();
    bool ok = false;
    const int gameId = QString::fromStdString(channel).toInt(&ok);
    // Just a channel that is a number and not released yet goes on; empty text or text such as
    // "abc" ends here.
    if (repository->isChannelReleased() || channel.empty() || !ok)
        return;
    const auto games = model<MyGamesModel>();
    const auto sql = model<SqlModel>();
    // Game 1 takes 81 along: channel "1" handles 1 and 81, channel "8" handles 8 alone.
    for (const int id : gameId == 1 ? QList<int>{1, 81} : QList<int>{gameId}) {
        emit games->sigFetchTouristGame(id);
        sql->setTouristGameId(id);
    }
}

void KivApplication::afterCheckVersionDeferred()
{
    fetchChannelTouristGames();
    if (const auto misc = model<MiscModel>())
        emit misc->sigCheckSilentUpgrade();
    const auto repository = model<RepositoryModel>();
    const std::string channel = repository->channelGameId();
    if (channel.empty())
        return;
    // std::stoi throws on text that does not begin with a number and on one out of range. The
    // catch keeps the exception inside this slot, as Qt does not support exceptions passing
    // through its event loop.
    try {
        const int gameId = std::stoi(channel);
        // A half-done download that also has a progress text is marked as continued, with the
        // current time in seconds. If either is missing, a mark from an earlier run is removed.
        if (repository->hasHalfDownloadFlag(gameId)
            && !repository->lastDownloadProgressDesc(gameId).isEmpty())
            repository->setBehaviorDownloadContinueForBehavior(gameId,
                                                               QDateTime::currentSecsSinceEpoch());
        else
            repository->removeBehaviorDownloadContinueForBehavior(gameId);
    } catch (...) {
        SPDLOG_ERROR("[rule] setDownloadIsContinueStateForBehavior exception");
    }
}

void KivApplication::startWorkerThread()
{
    // The managers ask for these models; made here first, they live on the GUI thread. The push
    // hub must exist before the websocket manager connects, or the first pushes find no receiver.
    model<UserSessionModel>();
    model<MyGamesModel>();
    model<GameStateModel>();
    model<UpgradeModel>();
    model<MiscModel>();
    model<WsBizModel>();
    // A data move that the last run did not finish leaves no partial copy behind; it reads the
    // records through the models made above.
    Runner::runInThreadPool([] { DataMoveJournal::recoverAll(); });
    m_workerThread = new QThread(this);
    m_threadEntry = new ThreadEntry(requestedGameId);
    // Possible because the entry was made without a parent. From here on its slots run on the
    // worker thread once that has started.
    m_threadEntry->moveToThread(m_workerThread);
    connect(m_workerThread, &QThread::finished, m_workerThread, &QObject::deleteLater);
    // deleteLater() only schedules the deletion, so onfinished(), connected after it, still runs
    // on a live entry. Qt carries out the deferred deletions of a thread's objects as the thread
    // ends.
    connect(m_workerThread, &QThread::finished, m_threadEntry, &QObject::deleteLater);
    connect(m_workerThread, &QThread::finished, m_threadEntry, &ThreadEntry::onfinished);
    // `started` is emitted from the new thread, so onStart() does its work there and not on the
    // GUI thread. The connections are made before start(), or the signal could be missed.
    connect(m_workerThread, &QThread::started, m_threadEntry, &ThreadEntry::onStart);
    m_workerThread->start(QThread::InheritPriority);
}

// Turns a client language name into the form browsers send: "zh_Hant" becomes "zh-Hant" and then
// "zh-TW", "zh_CN" becomes "zh-CN", and "en" stays as it is.
QString KivApplication::acceptLanguageOf(const QString &language)
{
    QString list = language;
    return list.replace(QLatin1Char('_'), QLatin1Char('-'))
        .replace(QLatin1String("Hant"), QLatin1String("TW"));
}

void KivApplication::initCefConfig(int argc, char **argv)
{
    const auto repository = model<RepositoryModel>();
    // An existing context goes first, because the assignment below destroys the configuration it
    // was given by plain pointer.
    m_cefContext.reset();
    m_cefConfig = createCefConfig(repository ? repository->language() : QString(), ::geteuid());
    m_cefContext = std::make_unique<QCefContext>(this, argc, argv, m_cefConfig.get());
}

// Only builds the settings; the engine starts with the QCefContext made from them. The effective
// user is an argument, so the root case can be produced under any account.
std::unique_ptr<QCefConfig> KivApplication::createCefConfig(const QString &language,
                                                            uid_t effectiveUser)
{
    auto config = std::make_unique<QCefConfig>();
    // Cookies without an expiry date end with the run instead of being written to disk.
    config->setPersistSessionCookies(false);
    config->setUserAgent(QStringLiteral("ZorvaGamePlatform"));
    config->setLogLevel(QCefConfig::LogLevel::Info);
    // Page scripts find the client's bridge object under this exact name, so changing it cuts off
    // the pages that call it.
    config->setBridgeObjectName(QStringLiteral("CallBridge"));
    config->setBackgroundColor(QColor(Qt::lightGray));
    config->setAcceptLanguageList(acceptLanguageOf(language));
    config->setWindowlessRenderingEnabled(true);
    // Chromium passes over a switch it does not know, so a misspelled name here shows no error.
    for (const char *name :
         {"enable-media-stream", "use-mock-keychain", "allow-file-access-from-files",
          "disable-spell-checking", "disable-site-isolation-trials",
          "enable-aggressive-domstorage-flushing", "disable-accelerated-video-decode"})
        config->addCommandLineSwitch(QString::fromLatin1(name));
    // One renderer process for the pages. This goes together with site isolation being turned off
    // above and below, since isolation calls for separate processes for separate sites.
    config->addCommandLineSwitchWithValue(QStringLiteral("renderer-process-limit"),
                                          QStringLiteral("1"));
    // A single comma-separated list: a second switch of the same name would replace this one, so
    // further features belong in this string.
    config->addCommandLineSwitchWithValue(
        QStringLiteral("disable-features"),
        QStringLiteral("BlinkGenPropertyTrees,TranslateUI,site-per-process"));
    // Lets a page's video start, with sound too, before the player has clicked anything.
    config->addCommandLineSwitchWithValue(QStringLiteral("autoplay-policy"),
                                          QStringLiteral("no-user-gesture-required"));
    // The engine refuses to start as root with its sandbox on.
    if (effectiveUser == 0) {
        SPDLOG_WARN("[cef] running as root: the web engine runs without its sandbox");
        config->addCommandLineSwitch(QStringLiteral("no-sandbox"));
    }
    config->setCachePath(Util::File::writeLocation(Util::File::kCache)
                         + QStringLiteral("/CefCache"));
    // The platform's own pages, the only ones that reach the client through the bridge.
    AppEnvironment &environment = AppEnvironment::instance();
    for (const std::string &page : {environment.webBaseUrl(), environment.feedbackMainUrl(),
                                    environment.passportUrl(), environment.partnerShopUrl()})
        config->addTrustedOrigin(QUrl(QString::fromStdString(page)));
    return config;
}

// Turns the command line into start state, with later parts overruling earlier ones: the game id
// option, then the web command, then the game of an unreleased channel. With option 8 and
// unreleased channel "21", requestedGameId, currentGameId and the last game all end up as 21.
void KivApplication::parseCommand()
{
    using namespace webcmd;
    const auto repository = model<RepositoryModel>();
    const auto games = model<MyGamesModel>();
    TiskelWebCommand *web = TiskelWebCommand::instance();
    // Kept to tell, further down, whether the command has changed the last game.
    const int lastAtStart = repository->lastGameId();
    const OptionManager options;

    if (options.isSetGameIdOption()) {
        startedWithTarget = true;
        const QString value = options.gameIdOptionValue();
        // The fallback for a value that names no game. "zorva.product.r418" gives 21 and "8" gives
        // 8, while "abc" keeps the last game and leaves requestedGameId untouched.
        int gameId = lastAtStart;
        bool ok = false;
        if (productGameIds.contains(value)) {
            gameId = productGameIds.value(value);
            requestedGameId = currentGameId = gameId;
        } else if (const int number = value.toInt(&ok); ok) {
            gameId = number;
            requestedGameId = currentGameId = gameId;
        }
        // 0 is no game. The value "0" does parse and reaches requestedGameId, but it must not
        // overwrite the stored last game.
        if (gameId != 0) {
            if (isSchemeGameId(gameId))
                startupGameId = gameId;
            repository->setLastGameId(gameId);
        }
    }

    if (options.isSetWebCmdOption()) {
        startedWithTarget = true;
        const QString command = options.webCmdOptionValue();
        int gameId = lastAtStart;
        if (!command.isEmpty()) {
            SPDLOG_INFO("[us] startupWebCommand: {}", command.toStdString());
        }
        // onWebCmdProc() has to come first, because the reads that follow take their values from
        // the command it processed. A command without a game id is passed over as a whole,
        // uninstall included.
        if (!command.isEmpty() && web->onWebCmdProc(command) && web->readInt(kKeyGameId, gameId)) {
            requestedGameId = currentGameId = gameId;
            if (gameId != 0) {
                // An uninstall command still makes its game the last one, but does not name it as
                // the game to start up with.
                if (!command.contains(QLatin1String("uninstall")) && isSchemeGameId(gameId))
                    startupGameId = gameId;
                repository->setLastGameId(gameId);
                int autoRun = 0;
                if (web->readInt(kKeyAutoRun, autoRun) && autoRun != 0) {
                    autoRunGameId = gameId;
                    SPDLOG_INFO("[us] support auto run");
                }
                // Tried again below for an accepted target. The parameters are therefore taken
                // when either the game or its target has a version code.
                readStartParams(gameId);
                QString channel;
                if (web->readString(kKeyLaunchChannel, channel) && !channel.isEmpty()) {
                    SPDLOG_INFO("[us] launchChannel detected: {}", channel.toStdString());
                    repository->setLaunchChannel(gameId, channel);
                    repository->setNeedLaunchChannelCheck(true);
                    const auto session = model<UserSessionModel>();
                    const auto hub = model<GlobalSignalModel>();
                    // With a login in place the check is asked for now; otherwise just the flag
                    // set above remains.
                    if (session && session->isLogin() && hub)
                        emit hub->sigProcessDelayedLaunchChannelCheck();
                }
                int target = 0;
                const bool hasTarget = web->readInt(kKeyTargetApp, target);
                // For game 1 the target picks the current volume. A target that isV63Game()
                // accepts is stored, no target or 0 falls back to volume 1, and another number is
                // logged and leaves the volume as it was.
                if (gameId == 1) {
                    if (hasTarget && isV63Game(target)) {
                        targetAppId = target;
                        SPDLOG_INFO("[us] target_app: {}, will set v63 current volume to: {}",
                                    target, target);
                        repository->setV63CurrentVolume(target);
                        readStartParams(target);
                    } else if (hasTarget && target != 0) {
                        SPDLOG_INFO("[us] no target app: {} is not match v63", target);
                    } else {
                        SPDLOG_INFO("[us] no target app param set, will set current volume to v63");
                        repository->setV63CurrentVolume(1);
                    }
                } else if (hasTarget && target != 0) {
                    targetAppId = target;
                    SPDLOG_INFO("[mb] target_app: {}, will set it as last game id for group id {}",
                                target, gameId);
                    readStartParams(target);
                } else {
                    SPDLOG_INFO("[mb] no target app game id set");
                }
            }
            // The command's host decides here, not a word somewhere in its text, and a stored
            // token is needed as well.
            if (repository->hasToken() && web->getHostName(command) == kHostUninstall) {
                SPDLOG_INFO("hostname is uninstall");
                repository->setUninstallFlag(gameId);
            }
        }
    }

    if (options.isSetShowLoginOption()) {
        // Put off to the event loop, because this method runs before the main window is created
        // and a request sent now would come too early for it.
        QTimer::singleShot(0, this, [] {
            if (const auto session = model<UserSessionModel>())
                emit session->sigRequestUserLogin();
        });
    }

    const int lastNow = repository->lastGameId();
    // Only when the options above changed the game. lastNow is captured by value, since the
    // channel part below may change the last game before the timer fires.
    if (lastNow != lastAtStart && repository->hasToken()) {
        QTimer::singleShot(0, this, [lastNow] {
            if (const auto library = model<MyGamesModel>()) {
                // Set before the signal, because directly connected receivers run during the emit
                // and have to find it in place.
                library->skipQuickModelOnNextHide = true;
                emit library->sigRequestHideGame(lastNow, false);
            }
        });
    }

    // Comes last on purpose: until its release, the channel's game wins over whatever the options
    // chose. A channel that is not a number changes nothing.
    if (!repository->isChannelReleased() && !repository->channelGameId().empty()) {
        bool ok = false;
        const int channelGame = QString::fromStdString(repository->channelGameId()).toInt(&ok);
        if (ok) {
            requestedGameId = currentGameId = channelGame;
            repository->setLastGameId(channelGame);
        }
    }
    // Stands after the channel part, so the group fetched belongs to the final last game.
    emit games->sigFetchAppGroup(repository->lastGameId());
}

// Leaves startParams as it was when the command has no such value, when the value is empty, or
// when the repository has no version code for the game. readString() stands first in the test
// because it fills `value`, which is checked after it.
void KivApplication::readStartParams(int gameId)
{
    QString value;
    const auto repository = model<RepositoryModel>();
    if (!webcmd::TiskelWebCommand::instance()->readString(webcmd::kKeyStartParams, value)
        || repository->versionCode(gameId).isEmpty() || value.isEmpty())
        return;
    startParams = decodeBase64Param(value);
    SPDLOG_INFO("[us] start params: {}", startParams.toStdString());
}

// The result is already percent-encoded, so feedbackUrl() appends it as it is. A "{" becomes %7B
// here; encoding again would make it %257B, and the page would not get its JSON back.
QByteArray KivApplication::clientExtraInfo()
{
    QJsonArray gpus;
    for (const Util::GpuAdapterInfo &gpu : Util::getGpuNames())
        gpus.append(gpu.name);
    const QJsonObject info{
        {QStringLiteral("cpu_type"), Util::getCpuArch().brand},
        {QStringLiteral("gpu_types"), gpus},
        {QStringLiteral("sys_memory_total"), Util::getMemoryStatus().totalMB},
        {QStringLiteral("os_ver"), QString::fromUtf8(Util::getOsVersion())},
    };
    return QUrl::toPercentEncoding(
        QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
}

// Opens the query with "?" itself, so the base must come without a query of its own.
QByteArray KivApplication::feedbackUrl(const QByteArray &base, const QByteArray &token)
{
    const auto repository = model<RepositoryModel>();
    const std::string language = repository ? repository->language().toStdString() : std::string();
    QString screenSize;
    // Without a primary screen the parameter is sent with an empty value. The size is in
    // device-independent pixels: 3840x2160 at a scale factor of 2 gives "1920x1080".
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screenSize
            = QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height());
    // Values are encoded one by one and the separators left alone. A token "a+b&c" becomes
    // "a%2Bb%26c"; unencoded, its "&" would start a new parameter.
    const auto encoded = [](const QByteArray &value) {
        return QUrl::toPercentEncoding(QString::fromUtf8(value));
    };
    return base + "?token=" + encoded(token)
           + "&lang=" + encoded(QByteArray::fromStdString(Util::webLanguage(language)))
           + "&app_version=" + encoded(Util::clientVersionTag()) + "&System-Type=pc"
           + "&System-Version=" + encoded(QSysInfo::kernelVersion().toUtf8())
           + "&Screen-Size=" + encoded(screenSize.toUtf8()) + "&js_env=zorva"
           + "&clientExtraInfo=" + clientExtraInfo();
}

void KivApplication::getFeedbackTokenFinished(QByteArray token)
{
    const auto base = QByteArray::fromStdString(AppEnvironment::instance().feedbackMainUrl());
    // fromEncoded() because the address is already percent-encoded text.
    Util::openExternalLink(QUrl::fromEncoded(feedbackUrl(base, token)));
}

void KivApplication::gotoFeedbackList(QByteArray token)
{
    const auto base = QByteArray::fromStdString(AppEnvironment::instance().feedbackListUrl());
    Util::openExternalLink(QUrl::fromEncoded(feedbackUrl(base, token)));
}

void KivApplication::gotoFeedDownloadError(QByteArray token, int code)
{
    // The error code picks the page and does not appear in the query that feedbackUrl() adds.
    const auto base
        = QByteArray::fromStdString(AppEnvironment::instance().feedbackQaDetailUrl(code));
    Util::openExternalLink(QUrl::fromEncoded(feedbackUrl(base, token)));
}

void KivApplication::onClearCookies()
{
    // A request that comes before the web engine is set up is dropped, not kept for later.
    if (m_cefContext)
        m_cefContext->deleteAllCookies();
}
