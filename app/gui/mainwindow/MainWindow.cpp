#include "MainWindow.h"

#include "AppEnvironment.h"
#include "FeedbackTokenModel.h"
#include "FriendListModel.h"
#include "GameDiscussionModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "MainWindowGeometry.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefContext.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "WebWindowOpener.h"
#include "WebviewWrapper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

MainWindow::LogoPanelFactory &logoPanelFactory()
{
    static MainWindow::LogoPanelFactory factory;
    return factory;
}

} // namespace

void MainWindow::setLogoPanelFactory(LogoPanelFactory factory)
{
    logoPanelFactory() = std::move(factory);
}

MainWindow::MainWindow(QWidget *parent)
    : KivBaseWindow(parent)
{
    if (const LogoPanelFactory &factory = logoPanelFactory())
        m_logoPanel = factory(this);
    setWindowTitle(QStringLiteral("ZorvaGames"));
    // Until the main window's view model exists, the window quits on the library's exit request
    // and marks the application as quitting.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigExit, this, [] { QCoreApplication::quit(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { appQuitting = true; });
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigSwitchScene, this,
                [this](ui::SceneType scene) { m_scene = scene; });
    }
    if (const auto friends = ModelProvider::getModel<FriendListModel>()) {
        connect(friends.get(), &FriendListModel::sigGameState, this,
                [this](int state) { m_gameRunning = state != 0; });
    }
    connectWebWindowRequests();
    if (QCefContext *runtime = QCefContext::instance()) {
        createStorePage();
        // A web page must go before the engine's profile, which the application releases as it
        // ends, while a main window nobody deleted would go later still.
        connect(runtime, &QObject::destroyed, this, [this] {
            delete m_storePage;
            m_storePage = nullptr;
        });
    }
}

void MainWindow::createStorePage()
{
    const QString url = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
    m_storePage = new WebviewWrapper(url, this);
    setCentralPage(m_storePage);
    m_storePage->setWebVisible();
    WebviewWrapper *page = m_storePage;
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>()) {
        connect(hub.get(), &GlobalSignalModel::sigJsReady, page, [page](bool ready) {
            if (ready)
                page->onJsReady();
        });
        connect(hub.get(), &GlobalSignalModel::sigSwitchToStore, page,
                &WebviewWrapper::exposeStore);
        connect(hub.get(), &GlobalSignalModel::sigIsWindowShow, page,
                &WebviewWrapper::windowIsShow);
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigDialoCallbackToWeb, page,
                &WebviewWrapper::callPageFunction);
    }
}

void MainWindow::setCentralPage(QWidget *page)
{
    setCentralWidget(page);
    // The logo panel and the float panels are children of the window as well, made before the
    // page or after it: the page lies under every one of them.
    page->lower();
}

void MainWindow::connectWebWindowRequests()
{
    const auto opener = [] {
        return Installed<WebWindowOpener>::current();
    };
    if (const auto feedback = ModelProvider::getModel<FeedbackTokenModel>()) {
        connect(feedback.get(), &FeedbackTokenModel::sigShowFeedBackWindow, this,
                [opener](int gameId, const QString &url) {
                    opener()->showFeedbackWindow(gameId, url);
                });
    }
    if (const auto discussion = ModelProvider::getModel<GameDiscussionModel>()) {
        connect(discussion.get(), &GameDiscussionModel::sigOpenPictureByWindowViewer, this,
                [opener](const QString &url) { opener()->openPictureViewer(url); });
        connect(discussion.get(), &GameDiscussionModel::sigOpenVideoByWindowViewer, this,
                [opener](const QString &url) { opener()->openVideoViewer(url); });
        connect(discussion.get(), &GameDiscussionModel::sigExitMediaWindowFullScreen, this,
                [opener] { opener()->toggleViewerFullScreen(); });
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(
            games.get(), &MyGamesModel::sigDialogCallFromWeb, this,
            [this, opener](const QVariant &params) { opener()->showDialogFromWeb(params, this); });
    }
}

bool MainWindow::isWebVisible(int webType) const
{
    if (isMinimized())
        return false;
    if (webType == 0)
        return m_scene == ui::SceneTypeStore;
    if (webType != 1 || m_scene != ui::SceneTypeGame)
        return false;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games && games->getGamePageStage() == 4;
}

bool MainWindow::canPlayBackgroundVideo(int gameId) const
{
    return gameId != 0 && m_scene == ui::SceneTypeGame && !isMinimized() && !m_gameRunning;
}

bool MainWindow::downloadToolApp(int appId)
{
    SPDLOG_INFO("[td] will download tool app, tool app id: {}", appId);
    return false;
}

void MainWindow::changeEvent(QEvent *event)
{
    KivBaseWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>())
        emit hub->sigWindowState(int(windowState()));
}

void MainWindow::restoreAndActivate()
{
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
    activateWindow();
    raise();
    MainWindowGeometry::clampToCurrentScreen(screen());
}

void MainWindow::resizeWindowByDefault()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const QSize size = repository->windowDefaultSize();
    // A maximised window stays maximised (resizing would restore it).
    if (!isMaximized())
        resize(size);
    SPDLOG_INFO("resizeWindowByDefault {}x{}", size.width(), size.height());
}

void MainWindow::flashTopmost()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    QTimer::singleShot(0, this, [this] {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    });
}

// Until the shell brings its pages, the whole window is the page area.
QRect MainWindow::contentGeometry() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QRect MainWindow::floatWidgetGeometry() const
{
    return rect();
}

QWidget *MainWindow::logoPanel() const
{
    return m_logoPanel;
}

bool MainWindow::isLogoPanelShown() const
{
    return m_logoPanel && !m_logoPanel->isHidden();
}
