/*
 * Holds the page of one game in a stack behind a loading page and a network error page. The game
 * page is created at most once, either early from stored data by createLocalPage or by createPage,
 * which picks the widget class from the game id and display style. showStackIndex chooses what is
 * visible and stays on the game page once it is in front. Show and hide events reach the game page
 * through whenShow and whenHide, with m_shown preventing repeats.
 */
#include "KivGameDetailedWidgetWrapper.h"

#include "K6GameWidget.h"
#include "KivGameWidget.h"
#include "KivGameWidgetWithH5Layer.h"
#include "PageGround.h"
#include "T8GameWidget.h"

#include "KivMainViewManager.h"
#include "LoadingGameWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "RepositoryModel.h"

#include <QMutexLocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kK6GameId = 37;

// The T8 title's variant of a game, or -1 for a game of another title.
int t8Variant(int gameId)
{
    switch (gameId) {
    case 28: return 0;
    case 46: return 1;
    case 62: return 2;
    case 64: return 3;
    default: return -1;
    }
}

bool inGameScene()
{
    const MainWindow *main = getMainWindow();
    return main && main->isGameScene();
}

} // namespace

KivGameDetailedWidgetWrapper::KivGameDetailedWidgetWrapper(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
    , m_viewModel(std::make_shared<KivGameDetailedWidgetWrapperViewModel>(this))
{
    m_stack = setupPageGround(this);

    // The order of insertion matters: showStackIndex takes index 0 for the loading page and 2 for
    // the game page, so the error page has to come second and addPage last.
    m_loadingPage = new LoadingGameWidget(nullptr, {});
    m_loadingPage->setAnimationStopped(true);
    m_stack->addWidget(m_loadingPage);

    m_errorPage = new NetworkErrorPage();
    connect(m_errorPage, &NetworkErrorPage::sigReconnect, this, [this] {
        emit ModelProvider::getModel<MyGamesModel>()->sigFetchGameDetail(m_gameId);
    });
    m_stack->addWidget(m_errorPage);

    // Comes last because calls back from the view model may need the stack and both pages.
    m_viewModel->setGameId(gameId);
}

KivGameDetailedWidgetWrapper::~KivGameDetailedWidgetWrapper() = default;

void KivGameDetailedWidgetWrapper::addPage(GameWidgetBase *page)
{
    m_page = page;
    m_stack->addWidget(page);
}

void KivGameDetailedWidgetWrapper::createPage(int gameId)
{
    // The lock covers both the test of m_page and its assignment, so two calls cannot each add a
    // page.
    QMutexLocker lock(&m_pageMutex);
    const int variant = t8Variant(gameId);
    if (variant >= 0) {
        // A title page starts its work from its own show event.
        if (!m_page)
            addPage(new T8GameWidget(variant, gameId));
        return;
    }
    const bool webLayerStyle =
        ModelProvider::getModel<MyGamesModel>()->getActivitiesAndNewsWebviewDisplayStyle(gameId)
        == "v1";
    if (m_page)
        return;
    // Game 37 gets its own page only with the v1 style. With any other style it uses the plain
    // page like other games.
    if (webLayerStyle && gameId == kK6GameId)
        addPage(new K6GameWidget(gameId));
    else if (webLayerStyle)
        addPage(new KivGameWidgetWithH5Layer(gameId));
    else
        addPage(new KivGameWidget(gameId));
    // If the wrapper was shown before the page existed, its whenShow had nothing to notify, so the
    // page is told now.
    if (m_shown)
        m_page->whenShow();
}

void KivGameDetailedWidgetWrapper::createLocalPage(int gameId)
{
    QMutexLocker lock(&m_pageMutex);
    if (gameId != m_gameId || m_page)
        return;
    if (t8Variant(gameId) >= 0 || gameId == 1 || gameId == 36 || gameId == 38)
        return;
    const bool stored = ModelProvider::getModel<RepositoryModel>()->hasGameInfo(gameId);
    if (!stored)
        return;
    if (gameId == kK6GameId) {
        if (!ModelProvider::getModel<MyGamesModel>()->supportMultiPkg(gameId))
            return;
        addPage(new K6GameWidget(gameId));
    } else {
        addPage(new KivGameWidget(gameId));
    }
    // From here on showStackIndex goes to the game page whatever index it is given. A later
    // createPage finds m_page set and keeps this page.
    m_earlyPage = true;
}

void KivGameDetailedWidgetWrapper::showStackIndex(int index)
{
    m_loadingPage->setAnimationStopped(index != 0);
    // Once the game page is in front, later requests for the loading or error page no longer
    // replace it.
    if (m_stack->currentIndex() == 2)
        return;
    // Before the game page exists the stack holds two pages, so a request for 2 is limited to 1
    // and shows the error page.
    m_stack->setCurrentIndex(std::clamp(index, 0, m_stack->count() - 1));
    if (m_earlyPage) {
        m_loadingPage->setAnimationStopped(true);
        m_stack->setCurrentIndex(2);
    }
}

void KivGameDetailedWidgetWrapper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Outside the game scene a show event does not start the page. Hiding has no such condition,
    // so a started page is stopped in any scene.
    if (inGameScene())
        whenShow();
}

void KivGameDetailedWidgetWrapper::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    whenHide();
}

void KivGameDetailedWidgetWrapper::whenShow()
{
    if (m_shown)
        return;
    m_shown = true;
    if (m_page)
        m_page->whenShow();
}

void KivGameDetailedWidgetWrapper::whenHide()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (m_page)
        m_page->whenHide();
}

void KivGameDetailedWidgetWrapper::switchVolume(int gameId)
{
    if (!isV63Game(gameId))
        return;
    // The cast gives null if there is no page yet or it is of another class, and the call then has
    // no effect.
    if (auto *native = qobject_cast<KivGameWidget *>(m_page))
        native->switchVolume(gameId);
}
