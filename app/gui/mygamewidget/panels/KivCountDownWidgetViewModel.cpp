/*
 * Turns the game's opening time and the server's present time into a countdown and drives a
 * Delegate with it. setGameId wires the timers and model signals; requestServerTime fetches the
 * time, update splits the difference into hours, minutes and seconds, and onTimerOut counts these
 * down locally between replies. Model signals only switch the panel's visibility or start the
 * refresh timer, and counting() gates them, so they lose effect once the countdown has run out.
 */
#include "KivCountDownWidgetViewModel.h"

#include "GameStateModel.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "PanelTimings.h"

#include <QDebug>
#include <QTimer>

namespace {

// The status of GameStateModel::sigUpdateStatus for a completed download.
constexpr int kDownloadComplete = 11;

} // namespace

KivCountDownWidgetViewModel::KivCountDownWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivCountDownWidgetViewModel::setGameId(int gameId)
{
    m_gameId = gameId;
    const auto &timings = panels::PanelTimings::current();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("countdownRefresh"));
    m_refreshTimer->setInterval(timings.countdownRefreshMs);
    m_refreshTimer->setTimerType(Qt::CoarseTimer);
    m_tickTimer = new QTimer(this);
    m_tickTimer->setObjectName(QStringLiteral("countdownTick"));
    m_tickTimer->setInterval(timings.countdownTickMs);
    m_tickTimer->setTimerType(Qt::PreciseTimer);

    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        // The refresh timer starts only here; another switch to the game while it runs begins its
        // interval anew.
        connect(games.get(), &MyGamesModel::sigSwitchGame, this, [this](int id) {
            if (counting(id))
                m_refreshTimer->start();
        });
        connect(games.get(), &MyGamesModel::sigGameDownloadStart, this, [this](int id, bool) {
            if (counting(id))
                setPanelVisible(false);
        });
        connect(games.get(), &MyGamesModel::sigGameDownloadComplete, this, [this](int id) {
            if (counting(id))
                setPanelVisible(true);
        });
        connect(games.get(), &MyGamesModel::sigUninstalled, this, [this](int id, int) {
            if (counting(id))
                setPanelVisible(true);
        });
    }
    if (const auto gameState = ModelProvider::getModel<GameStateModel>()) {
        connect(gameState.get(),
                qOverload<int, QString, QString, QString, QString, QString>(
                    &GameStateModel::sigDownloadProgress),
                this, [this](int id, QString, QString, QString, QString, QString) {
                    if (counting(id))
                        setPanelVisible(false);
                });
        connect(gameState.get(), &GameStateModel::sigUpdateStatus, this,
                [this](int id, int status) {
                    if (counting(id))
                        setPanelVisible(status == kDownloadComplete);
                });
    }
    // Periodic requests pass false: their replies correct the digits but don't bring back a panel
    // that a download has hidden.
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { requestServerTime(false); });
    connect(m_tickTimer, &QTimer::timeout, this, &KivCountDownWidgetViewModel::onTimerOut);

    if (hasOpenTime())
        QTimer::singleShot(0, this, [this] { requestServerTime(true); });
}

void KivCountDownWidgetViewModel::requestServerTime(bool show)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    // The reply may come after the owner has released this object; the weak pointer then fails to
    // lock and the reply is dropped.
    std::weak_ptr<KivCountDownWidgetViewModel> weak = weak_from_this();
    games->getServerInformation([weak, show](ModelResult result, ServerInfoData info) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (!result.ok) {
            qDebug() << "can't get server time.";
            return;
        }
        if (info.timestamp > 0)
            self->update(info.timestamp, show);
    });
}

void KivCountDownWidgetViewModel::update(qint64 timestamp, bool show)
{
    if (!m_delegate)
        return;
    m_tickTimer->stop();
    const qint64 remaining
        = ModelProvider::getModel<MyGamesModel>()->getGameServerOpenTime(m_gameId) - timestamp;
    const qint64 totalSeconds = remaining / 1000;
    // Less than a full second left counts as open. The zeroed fields make counting() false, so
    // later model signals can't show the panel again.
    if (totalSeconds < 1) {
        m_totalSeconds = m_hours = m_minutes = m_seconds = 0;
        m_delegate->setVisible(false);
        m_refreshTimer->stop();
        return;
    }
    m_totalSeconds = int(totalSeconds);
    // Milliseconds in, whole units out: 3725400 gives 3725 total seconds, 1 hour, (3725 - 3600) /
    // 60 = 2 minutes and 3725 - 62 * 60 = 5 seconds.
    m_hours = int(remaining / 3600000);
    m_minutes = int((totalSeconds - qint64(m_hours) * 3600) / 60);
    m_seconds = int(totalSeconds - (remaining / 60000) * 60);
    m_tickTimer->start();
    m_delegate->showTime(m_hours, m_minutes, m_seconds);
    if (hasOpenTime() && !m_finished && show)
        m_delegate->setVisible(true);
}

// Takes off one second with borrowing, so 1:00:00 becomes 0:59:59.
void KivCountDownWidgetViewModel::onTimerOut()
{
    if (m_seconds > 0) {
        --m_seconds;
    } else if (m_minutes > 0) {
        --m_minutes;
        m_seconds = 59;
    } else if (m_hours > 0) {
        --m_hours;
        m_minutes = 59;
        m_seconds = 59;
    } else {
        // Nothing clears this flag: from here on update() no longer shows the panel and counting()
        // stays false.
        m_finished = true;
        m_tickTimer->stop();
        m_refreshTimer->stop();
        setPanelVisible(false);
        emit sigCountDownFinished();
        return;
    }
    if (m_delegate)
        m_delegate->showTime(m_hours, m_minutes, m_seconds);
}

void KivCountDownWidgetViewModel::onHideCountDown()
{
    // Both timers are null until setGameId has run.
    if (m_tickTimer)
        m_tickTimer->stop();
    if (m_refreshTimer)
        m_refreshTimer->stop();
    setPanelVisible(false);
}

bool KivCountDownWidgetViewModel::hasOpenTime() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games && games->getGameServerOpenTime(m_gameId) != 0;
}

// m_totalSeconds keeps the value of the last server reply, as ticks change only the three parts;
// those parts tell when the local count has reached zero.
bool KivCountDownWidgetViewModel::counting(int gameId) const
{
    return gameId == m_gameId && hasOpenTime() && !m_finished && m_totalSeconds != 0
        && (m_hours != 0 || m_minutes != 0 || m_seconds != 0);
}

void KivCountDownWidgetViewModel::setPanelVisible(bool visible)
{
    if (m_delegate)
        m_delegate->setVisible(visible);
}
