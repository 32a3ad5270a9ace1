// The main window's web side: its window states reach the signal hub, it answers the web views'
// visibility questions, and with the web-view runtime up it shows the store page and routes the
// store's signals to it (against the local server's web site); the pages' requests for web windows
// and dialogs go to the installed opener.
#include "MainWindow.h"

#include "AppEnvironment.h"
#include "AppModels.h"
#include "CefViewWidget.h"
#include "FeedbackTokenModel.h"
#include "FriendListModel.h"
#include "GameDiscussionModel.h"
#include "GlobalSignalModel.h"
#include "HeterotypeDialog.h"
#include "Installed.h"
#include "KivMainViewManager.h"
#include "ModelProvider.h"
#include "MultiMediaDialogFromWeb.h"
#include "MyGamesModel.h"
#include "QCefContext.h"
#include "WebDialogs.h"
#include "WebWindowOpener.h"
#include "WebWindows.h"
#include "WebviewWrapper.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWait = 30000;

class MainWindowWebTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
        registry = std::make_unique<ModelProvider>(createAppModel);
    }

    void TearDown() override
    {
        Installed<WebWindowOpener>::set(nullptr);
        window.reset();
        context.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        registry->clear();
    }

    // Starts the local server's web site and the web-view runtime, then shows a main window whose
    // store page has loaded and reported "jsReady".
    WebviewWrapper *showStore(const QStringList &roles = {QStringLiteral("web")})
    {
        server = std::make_unique<DevServer>();
        if (!server->startWithSettings(roles)) {
            ADD_FAILURE() << server->errorString().toStdString();
            return nullptr;
        }
        const QString storeUrl = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(storeUrl));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);

        LogCapture log;
        // Made as the client makes it, so that its panels find it (getMainWindow).
        views.createWindow(0, {}, nullptr, false);
        window.reset(getMainWindow());
        window->resize(900, 600);
        window->showNormal();
        WebviewWrapper *store = window->storePage();
        if (!store) {
            ADD_FAILURE() << "no store page";
            return nullptr;
        }
        if (!QTest::qWaitFor([&] { return store->currentIndex() == WebviewWrapper::kViewIndex; },
                             kWait)
            || !QTest::qWaitFor([&] { return log.contains("[ws] receive js ready signal"); },
                                kWait)) {
            ADD_FAILURE() << "the store page did not come up:\n" << log.text();
            return nullptr;
        }
        EXPECT_FALSE(log.contains("jsReady not received"));
        return store;
    }

    // Runs `code` as a function body in the store page and returns its value as text (the store's
    // own scripts report under other contexts).
    static QString evaluate(WebviewWrapper *store, const QString &code)
    {
        static int probes = 0;
        const QString context = QStringLiteral("probe %1").arg(++probes);
        QSignalSpy results(store->view(), &QCefView::reportJavascriptResult);
        store->executeJavascriptWithResult(0, code, QString(), context);
        QString value;
        const bool answered = QTest::qWaitFor(
            [&] {
                while (!results.isEmpty()) {
                    const QList<QVariant> result = results.takeFirst();
                    if (result[2].toString() == context) {
                        value = result[3].toString();
                        return true;
                    }
                }
                return false;
            },
            kWait);
        EXPECT_TRUE(answered) << "no answer to: " << code.toStdString();
        return value;
    }

    // Waits until the page's element `id` reads `text`.
    static bool pageShows(WebviewWrapper *store, const QString &id, const QString &text)
    {
        const QString code
            = QStringLiteral("return document.getElementById('%1').textContent;").arg(id);
        return QTest::qWaitFor([&] { return evaluate(store, code) == text; }, kWait);
    }

    std::unique_ptr<ModelProvider> registry;
    std::unique_ptr<DevServer> server;
    KivMainViewManager views;
    std::unique_ptr<MainWindow> window;
    QCefConfig config; // the runtime reads it while it lives
    std::unique_ptr<QCefContext> context;
};

// Records what the main window asks of the web-window opener.
class RecordingOpener : public WebWindowOpener
{
public:
    void showFeedbackWindow(int gameId, const QString &url) override
    {
        calls << QStringLiteral("feedback %1 %2").arg(gameId).arg(url);
    }
    void openPictureViewer(const QString &url) override { calls << "picture " + url; }
    void openVideoViewer(const QString &url) override { calls << "video " + url; }
    void toggleViewerFullScreen() override { calls << QStringLiteral("toggle"); }
    void showDialogFromWeb(const QVariant &params, QWidget *parent) override
    {
        calls << "dialog " + params.toMap().value(QStringLiteral("title")).toString();
        parents << parent;
    }

    QStringList calls;
    QList<QWidget *> parents;
};

} // namespace

TEST_F(MainWindowWebTest, WindowStateChangesReachTheSignalHub)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    QSignalSpy states(hub.get(), &GlobalSignalModel::sigWindowState);
    window = std::make_unique<MainWindow>();
    EXPECT_EQ(window->storePage(), nullptr) << "no web-view runtime, no store page";
    window->showNormal();
    window->showMinimized();
    window->showNormal();
    ASSERT_GE(states.count(), 2);
    EXPECT_TRUE(states[states.count() - 2][0].toInt() & Qt::WindowMinimized);
    EXPECT_FALSE(states.last()[0].toInt() & Qt::WindowMinimized);
}

TEST_F(MainWindowWebTest, WebVisibilityAndBackgroundVideoFollowSceneStageAndWindow)
{
    window = std::make_unique<MainWindow>();
    window->showNormal();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    struct Case
    {
        const char *name;
        ui::SceneType scene;
        int stage;
        bool minimized;
        bool gameRunning;
        bool storeVisible;
        bool gameWebVisible;
        bool videoForGame;
    };
    const Case cases[] = {
        {"store", ui::SceneTypeStore, 4, false, false, true, false, false},
        {"store, minimised", ui::SceneTypeStore, 4, true, false, false, false, false},
        {"web game page", ui::SceneTypeGame, 4, false, false, false, true, true},
        {"native game page", ui::SceneTypeGame, 3, false, false, false, false, true},
        {"game page, minimised", ui::SceneTypeGame, 4, true, false, false, false, false},
        {"game page while a game runs", ui::SceneTypeGame, 3, false, true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        emit games->sigSwitchScene(c.scene);
        games->setGamePageStage(c.stage);
        emit friends->sigGameState(c.gameRunning ? 1 : 0);
        if (c.minimized)
            window->showMinimized();
        else
            window->showNormal();
        EXPECT_EQ(window->isWebVisible(0), c.storeVisible);
        EXPECT_EQ(window->isWebVisible(1), c.gameWebVisible);
        EXPECT_EQ(window->canPlayBackgroundVideo(12), c.videoForGame);
        EXPECT_FALSE(window->canPlayBackgroundVideo(0));
    }
    LogCapture log;
    EXPECT_FALSE(window->downloadToolApp(77));
    EXPECT_TRUE(log.contains("[td] will download tool app, tool app id: 77"));
}

TEST_F(MainWindowWebTest, PagesRequestsForWebWindowsReachTheInstalledOpener)
{
    window = std::make_unique<MainWindow>();
    const auto feedback = ModelProvider::getModel<FeedbackTokenModel>();
    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto raiseAll = [&] {
        emit feedback->sigShowFeedBackWindow(12, QStringLiteral("https://help.test/12"));
        emit discussion->sigOpenPictureByWindowViewer(QStringLiteral("https://media.test/p"));
        emit discussion->sigOpenVideoByWindowViewer(QStringLiteral("https://media.test/v"));
        emit discussion->sigExitMediaWindowFullScreen();
        emit games->sigDialogCallFromWeb(QVariantMap{{"title", "Sure?"}});
    };

    raiseAll(); // nothing installed: the base opener opens nothing, and nothing breaks

    const auto opener = std::make_shared<RecordingOpener>();
    Installed<WebWindowOpener>::set(opener);
    raiseAll();
    EXPECT_EQ(opener->calls,
              (QStringList{"feedback 12 https://help.test/12", "picture https://media.test/p",
                           "video https://media.test/v", "toggle", "dialog Sure?"}));
    EXPECT_EQ(opener->parents, QList<QWidget *>{window.get()})
        << "a web dialog is a panel of the main window";
}

TEST_F(MainWindowWebTest, TheStorePageIsTheCentralPageAndHearsTheStoresSignals)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(window->centralWidget(), store);
    EXPECT_EQ(QRect(store->mapToGlobal(QPoint()), store->size()), window->contentGeometry())
        << "the page fills the window's content area";
    window->resize(1100, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->size() == QSize(1100, 700); }, kWait))
        << "and follows the window's size";

    // The start-up events went out before the page had loaded; the loaded page has them.
    EXPECT_TRUE(pageShows(store, QStringLiteral("lang"), QStringLiteral("zh_Hans")));
    EXPECT_TRUE(pageShows(store, QStringLiteral("visible"), QStringLiteral("yes")));
    EXPECT_TRUE(pageShows(store, QStringLiteral("token"), QStringLiteral("no")));

    // A dialog's answer runs the page function it names.
    emit ModelProvider::getModel<MyGamesModel>()->sigDialoCallbackToWeb(
        QStringLiteral("onDialogConfirm"));
    EXPECT_TRUE(pageShows(store, QStringLiteral("answer"), QStringLiteral("confirmed")));
}

TEST_F(MainWindowWebTest, StorePagesDialogAnswersThePageThroughTheClientsOpener)
{
    Installed<WebWindowOpener>::set(std::make_shared<WebWindows>());
    MainWindow::setLogoPanelFactory(
        [](MainWindow *main) -> QWidget * { return HeterotypeDialog::newLogoPanel(main); });
    WebviewWrapper *store = showStore();
    MainWindow::setLogoPanelFactory({});
    ASSERT_NE(store, nullptr);
    ASSERT_NE(window->logoPanel(), nullptr);

    evaluate(store, QStringLiteral("document.getElementById('callDialog').click(); return 0;"));
    ConfirmDialogFromWeb *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = window->findChild<ConfirmDialogFromWeb *>()) != nullptr; }, kWait))
        << "the page's dialog opens as a confirmation panel of the main window";
    EXPECT_EQ(
        evaluate(store, QStringLiteral("return document.getElementById('answer').textContent;")),
        QString())
        << "nothing answered before the click";

    QPushButton *confirm = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Yes"))
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(confirm->isVisible());
    // What lies under a point of the window, as a click there finds it.
    const auto under = [&](QWidget *widget, QPoint point) -> QWidget * {
        return window->childAt(widget->mapTo(window.get(), point));
    };
    QWidget *hit = under(confirm, confirm->rect().center());
    EXPECT_TRUE(hit == confirm || confirm->isAncestorOf(hit))
        << "the panel lies over the page, so the player's click reaches its button, not "
        << (hit ? hit->metaObject()->className() : "nothing");
    hit = under(dialog, QPoint(2, 2));
    EXPECT_TRUE(hit == dialog || dialog->isAncestorOf(hit))
        << "its dimmed layer covers the page too, not "
        << (hit ? hit->metaObject()->className() : "nothing");
    confirm->click();
    EXPECT_TRUE(pageShows(store, QStringLiteral("answer"), QStringLiteral("confirmed")))
        << "the confirm button's function name reaches the page through syncGlobalFunction";
}

// The store's "Pictures" and "Video" buttons open the viewer on the site's media page, which shows
// the picture and plays the video in the engine (the viewer's error page is no window of them).
TEST_F(MainWindowWebTest, TheStoresMediaButtonsShowThePictureAndPlayTheVideoInTheViewer)
{
    const auto opener = std::make_shared<WebWindows>();
    Installed<WebWindowOpener>::set(opener);
    // The pictures are the web API's sample files.
    WebviewWrapper *store = showStore({QStringLiteral("web"), QStringLiteral("webapi")});
    ASSERT_NE(store, nullptr);
    struct Case
    {
        const char *button;
        QString shown; // true once the media page shows the thing
    };
    const Case cases[] = {
        {"openPictureByWindow",
         QStringLiteral("var p = document.getElementById('picture');"
                        "return String(!!p && p.complete && p.naturalWidth > 0);")},
        {"openVideoByWindow",
         QStringLiteral("var v = document.getElementById('video');"
                        "return String(!!v && !v.error && v.readyState >= 2 && v.currentTime > 0);")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        LogCapture log;
        evaluate(store, QStringLiteral("document.getElementById('%1').click(); return 0;")
                            .arg(QLatin1String(c.button)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return opener->viewer() && opener->viewer()->pageHost(); }, kWait));
        WebviewWrapper *page = opener->viewer()->pageHost();
        EXPECT_TRUE(opener->viewer()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page->currentIndex() == WebviewWrapper::kViewIndex; }, kWait))
            << log.text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(page, c.shown) == "true"; }, kWait))
            << log.text();
        EXPECT_FALSE(log.contains("received without full order info.")) << log.text();
    }
    delete opener->viewer(); // a window of its own, which goes before the web-view runtime
}
