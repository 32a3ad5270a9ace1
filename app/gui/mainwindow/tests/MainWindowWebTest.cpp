// The main window's web side: its window states reach the signal hub, it answers the web views'
// visibility questions, and with the web-view runtime up it shows the store page and routes the
// store's signals to it (against the local server's web site).
#include "MainWindow.h"

#include "AppEnvironment.h"
#include "AppModels.h"
#include "CefViewWidget.h"
#include "FriendListModel.h"
#include "GlobalSignalModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefContext.h"
#include "WebviewWrapper.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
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
        window.reset();
        context.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        registry->clear();
    }

    std::unique_ptr<ModelProvider> registry;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QCefContext> context;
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

TEST_F(MainWindowWebTest, TheStorePageIsTheCentralPageAndHearsTheStoresSignals)
{
    DevServer server;
    ASSERT_TRUE(server.startWithSettings({QStringLiteral("web")}))
        << server.errorString().toStdString();
    const QString storeUrl = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
    QCefConfig config;
    config.setBridgeObjectName(QStringLiteral("CallBridge"));
    config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
    config.addTrustedOrigin(QUrl(storeUrl));
    context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);

    LogCapture log;
    window = std::make_unique<MainWindow>();
    window->resize(900, 600);
    window->showNormal();
    WebviewWrapper *store = window->storePage();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store->currentIndex() == WebviewWrapper::kViewIndex; }, kWait))
        << log.text();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("[ws] receive js ready signal"); },
                                kWait));
    EXPECT_FALSE(log.contains("jsReady not received"));

    // A dialog's answer runs the page function it names.
    emit ModelProvider::getModel<MyGamesModel>()->sigDialoCallbackToWeb(
        QStringLiteral("onDialogConfirm"));
    QSignalSpy results(store->view(), &QCefView::reportJavascriptResult);
    const auto answer = [&] {
        store->executeJavascriptWithResult(
            0, QStringLiteral("return document.getElementById('answer').textContent;"), QString(),
            QStringLiteral("answer"));
        return QTest::qWaitFor([&] { return !results.isEmpty(); }, kWait)
                   ? results.takeFirst()[3].toString()
                   : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer() == QStringLiteral("confirmed"); }, kWait));
}
