#include "KivGameWidgetWrapper.h"

#include "H5GamesWidget.h"
#include "KivGameDetailedWidgetWrapper.h"
#include "KivGamesWidget.h"
#include "PageGround.h"
#include "SceneTimings.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <unordered_set>

namespace {

constexpr int kSecondVolume = 81;

} // namespace

KivGameWidgetWrapper::KivGameWidgetWrapper(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivGameWidgetWrapperViewModel>(this))
{
    m_webPage = new H5GamesWidget(this);
    m_nativePages = setupPageGround(this);
    // Made last, the strip lies over both pages.
    m_strip = new KivGamesWidget(this, {});
    m_strip->setGeometry(0, kStripTop, width(), kStripHeight);

    m_viewModel->onAttached();
}

KivGameWidgetWrapper::~KivGameWidgetWrapper() = default;

bool KivGameWidgetWrapper::isWebGame(int gameId)
{
    return ModelProvider::getModel<MyGamesModel>()->isWebGame(gameId);
}

KivGameDetailedWidgetWrapper *KivGameWidgetWrapper::page(int gameId) const
{
    const auto it = m_pages.find(gameId);
    return it == m_pages.end() ? nullptr : it->second;
}

bool KivGameWidgetWrapper::hasGame(int gameId)
{
    return m_pages.count(gameId) != 0;
}

void KivGameWidgetWrapper::addGame(int gameId, int index)
{
    if (hasGame(gameId))
        return;
    if (isWebGame(gameId)) {
        m_pages.emplace(gameId, nullptr);
        return;
    }
    // The second volume is shown on the first one's page.
    if (gameId == kSecondVolume)
        return;
    auto *page = new KivGameDetailedWidgetWrapper(gameId);
    m_nativePages->insertWidget(index, page);
    m_pages.emplace(gameId, page);
}

void KivGameWidgetWrapper::updateGames(std::vector<int> gameIds)
{
    SPDLOG_INFO("KivGameWidgetWrapper updateGames");
    std::unordered_set<int> keep(gameIds.begin(), gameIds.end());
    keep.erase(kSecondVolume);
    m_currentPage = nullptr;
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        if (KivGameDetailedWidgetWrapper *dropped = it->second) {
            m_nativePages->removeWidget(dropped);
            dropped->deleteLater();
        }
        it = m_pages.erase(it);
    }
    // The native pages in the list's order, at the front.
    for (auto id = gameIds.rbegin(); id != gameIds.rend(); ++id) {
        if (KivGameDetailedWidgetWrapper *listed = page(*id)) {
            m_nativePages->removeWidget(listed);
            m_nativePages->insertWidget(0, listed);
        }
    }
    if (gameIds.empty())
        return;

    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    SPDLOG_INFO("KivGameWidgetWrapper lastgameId={}", lastGameId);
    const int current = hasGame(lastGameId) ? lastGameId : gameIds.front();
    m_webPage->switchGame(current, 0);
    switchGame(current, current);
    emit ModelProvider::getModel<MyGamesModel>()->sigFetchGameDetailDelay(current);
}

void KivGameWidgetWrapper::switchGame(int gameId, int lastGameId)
{
    if (isWebGame(gameId)) {
        m_currentGameId = gameId;
        QTimer::singleShot(scene::SceneTimings::current().webPageFrontMs, this,
                           [this, gameId, lastGameId] { frontWebPage(gameId, lastGameId); });
        return;
    }
    KivGameDetailedWidgetWrapper *target = nullptr;
    for (int i = 0; i < m_nativePages->count() && !target; ++i) {
        auto *candidate = qobject_cast<KivGameDetailedWidgetWrapper *>(m_nativePages->widget(i));
        if (candidate && candidate->gameId() == gameId)
            target = candidate;
    }
    // Another game's page is never shown under this id: the front page stays.
    if (!target) {
        SPDLOG_WARN("KivGameWidgetWrapper switchGame: no page for game {}", gameId);
        return;
    }
    m_currentGameId = gameId;
    m_nativePages->setCurrentWidget(target);
    m_nativePages->show();
    m_currentPage = target;
    // Hidden as well as lowered: its web view would otherwise still be drawn over the native page.
    m_webPage->lower();
    m_webPage->hide();
    if (!m_shown)
        return;
    m_currentPage->whenShow();
    if (gameId != lastGameId)
        m_currentPage->switchVolume(lastGameId);
    m_webPage->whenHide();
}

void KivGameWidgetWrapper::frontWebPage(int gameId, int lastGameId)
{
    m_webPage->show();
    m_nativePages->stackUnder(m_webPage);
    // Hidden too: the web page leaves its background to the web view, so a native page under it
    // would show through wherever the view has not drawn.
    m_nativePages->hide();
    if (!m_shown)
        return;
    m_webPage->whenShow();
    if (isV63Game(gameId) && gameId != lastGameId)
        m_webPage->switchVolume(gameId, lastGameId);
    if (m_currentPage)
        m_currentPage->whenHide();
}

void KivGameWidgetWrapper::clearGames()
{
    m_currentPage = nullptr;
    for (const auto &[gameId, native] : m_pages) {
        if (native) {
            m_nativePages->removeWidget(native);
            delete native;
        } else {
            m_webPage->removeStackedButton(gameId);
        }
    }
    m_pages.clear();
    m_strip->clearGames();
}

void KivGameWidgetWrapper::onGameClosed(int gameId)
{
    const bool bothVolumes = isV63Game(gameId) && isV63Game(m_currentGameId);
    const bool currentWebGame
            = (gameId == m_currentGameId || bothVolumes) && isWebGame(m_currentGameId);
    const bool groupShown
            = ModelProvider::getModel<MyGamesModel>()->getAppGroupMainAppId(gameId)
              == m_currentGameId;
    if (currentWebGame || groupShown)
        m_webPage->reloadPage();
}

void KivGameWidgetWrapper::whenShow()
{
    if (m_shown)
        return;
    m_shown = true;
    if (isWebGame(m_currentGameId))
        m_webPage->whenShow();
    else if (m_currentPage)
        m_currentPage->whenShow();
}

void KivGameWidgetWrapper::whenHide()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (isWebGame(m_currentGameId))
        m_webPage->whenHide();
    else if (m_currentPage)
        m_currentPage->whenHide();
}

void KivGameWidgetWrapper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    m_strip->setStripWidth(width());
    m_webPage->resize(size());
}
