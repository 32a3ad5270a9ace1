/*
 * Turns model signals into calls on the window's Delegate. setupConnection() wires MyGamesModel
 * and FriendListModel: simple requests go straight from a lambda to the delegate, while those that
 * need an extra step, such as a delayed restore or a readiness report, pass through a slot first.
 * The view model keeps no scene or page state itself; it holds only the delegate pointer, which it
 * does not own.
 */
#include "KivMainWindowViewModel.h"

#include "AppEnvironment.h"
#include "FriendListModel.h"
#include "GlobalSignalModel.h"
#include "HideAck.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QTimer>
#include <QUrl>

#include <QtDebug>

KivMainWindowViewModel::KivMainWindowViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

KivMainWindowViewModel::~KivMainWindowViewModel()
{
    qDebug() << "~KivMainWindowViewModel";
}

QString KivMainWindowViewModel::personPageUrl(const QString &userId)
{
    // Percent-encoding keeps an id from breaking the query: "a&b" goes in as "a%26b". A further
    // arg() on the result would take that %26 for a place marker.
    const QString pattern = QString::fromStdString(AppEnvironment::instance().personPageUrl());
    return pattern.arg(QString::fromLatin1(QUrl::toPercentEncoding(userId)));
}

void KivMainWindowViewModel::setupConnection()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    MyGamesModel *g = games.get();
    // The lambdas below hold this raw pointer. Their context object is the view model, so the
    // connections end with it, and the delegate has to stay alive until then.
    Delegate *d = m_delegate;
    connect(g, &MyGamesModel::sigSwitchSceneFromAction, this,
            &KivMainWindowViewModel::onSwitchScene);
    connect(g, &MyGamesModel::sigSwitchScene, this, &KivMainWindowViewModel::onSwitchScene);
    connect(g, &MyGamesModel::sigSwitchGameFromPush, this,
            &KivMainWindowViewModel::onRestoreFromPush);
    connect(g, &MyGamesModel::sigReleaseChannel, this, [d] { d->reloadHomePage(); });
    connect(g, &MyGamesModel::sigTouristGame, this, [d] { d->selectScene(ui::SceneTypeGame); });
    const auto friends = ModelProvider::getModel<FriendListModel>();
    connect(friends.get(), &FriendListModel::sigOpenPlayerMainPage, this,
            [d](const QString &userId, int) { d->openUrl(personPageUrl(userId), false); });
    connect(friends.get(), &FriendListModel::sigOpenGameDetailPage, this,
            [d](int appId) { d->openGameDetailFromFriend(appId); });
    connect(g, &MyGamesModel::sigOpenStoreSearchPage, this,
            [d](const QString &keyword) { d->openStoreSearch(keyword); });
    connect(g, &MyGamesModel::sigOpenGameDetailPageFromSearch, this,
            [d](int appId) { d->openGameDetailFromSearch(appId); });
    connect(g, &MyGamesModel::sigDialoCallbackToWeb, this,
            [d](const QString &text) { d->callStorePage(text); });
    connect(g, &MyGamesModel::sigClearPopper, this, [d] { d->clearPopper(); });
    connect(g, &MyGamesModel::sigChieldCtrlAction, this, &KivMainWindowViewModel::onReloadWebView);
    connect(g, &MyGamesModel::sigRetoreFromMin, this, &KivMainWindowViewModel::onReloadGameStore);
    connect(g, &MyGamesModel::sigJumpToGameDetailPage, this,
            [d](int appId) { d->openGameDetail(appId); });
    connect(g, &MyGamesModel::sigJumpToDlcDetailPage, this,
            [d](int appId, int contentId) { d->openDlcDetail(appId, contentId); });
    connect(g, &MyGamesModel::sigJumpToHomePage, this, [d] { d->openHomePage(); });
    connect(g, &MyGamesModel::sigJumpToGameDiscussionPage, this,
            [d](const QString &url) { d->openUrl(url, true); });
}

void KivMainWindowViewModel::onSwitchScene(ui::SceneType scene)
{
    m_delegate->selectScene(scene);
}

void KivMainWindowViewModel::onRestoreFromPush()
{
    // The scene changes at once, the window follows 300 ms later. The main window is looked up
    // when the timer fires, as it may be gone by then, and the shot is dropped if the view model
    // dies first. raise() runs whether or not the window was minimised.
    m_delegate->selectScene(ui::SceneTypeGame);
    QTimer::singleShot(300, this, [] {
        MainWindow *main = getMainWindow();
        if (!main)
            return;
        if (main->isMinimized())
            main->restoreAndActivate();
        main->raise();
    });
}

void KivMainWindowViewModel::reportJsNotReady()
{
    // sigJsReady(false) goes out only while the hub counts the page as not ready; otherwise
    // nothing is emitted.
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    if (!hub->isJsReady())
        emit hub->sigJsReady(false);
}

void KivMainWindowViewModel::onReloadWebView(const QString &)
{
    // Reported first, so the readiness read is the one from before the reload.
    reportJsNotReady();
    m_delegate->reloadWebView();
}

void KivMainWindowViewModel::onReloadGameStore()
{
    reportJsNotReady();
    m_delegate->reloadStoreIfCurrent();
}

void KivMainWindowViewModel::onHideAck(bool success, int gameId, int action)
{
    applyHideAck(success, gameId, action);
}
