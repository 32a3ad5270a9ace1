#include "ReservationTips.h"

#include "ArrowTip.h"
#include "ControlStyle.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"

#include <QWidget>

namespace {

constexpr QSize kTipSize(137, 32);

std::shared_ptr<NotificationsModel> notifications()
{
    return ModelProvider::getModel<NotificationsModel>();
}

} // namespace

bool ReservationTips::whileUnrolled()
{
    return !ModelProvider::getModel<MyGamesModel>()->isRolledUp();
}

bool ReservationTips::whileMainWindowFree()
{
    const MainWindow *main = getMainWindow();
    return main && !main->shownFlag();
}

ReservationTips::ReservationTips(QWidget *page, VisibleRule visible)
    : QObject(page)
    , m_page(page)
    , m_visible(std::move(visible))
{
    connect(notifications().get(), &NotificationsModel::sigBuildTips, this, &ReservationTips::place);
}

ReservationTips::~ReservationTips() = default;

ArrowTip *ReservationTips::tip(int gameId) const
{
    const auto found = m_tips.find(gameId);
    return found == m_tips.end() ? nullptr : found->second.data();
}

void ReservationTips::createOrClose(int gameId, bool show)
{
    if (ArrowTip *existing = tip(gameId)) {
        if (show) {
            existing->show();
            return;
        }
        m_tips.erase(gameId);
        m_requested.erase(gameId);
        existing->close();
        existing->deleteLater();
        return;
    }
    if (!show)
        return;
    m_requested.insert(gameId);
    requestPosition(gameId);
}

void ReservationTips::showOrHide(bool show)
{
    if (show) {
        if (!m_tips.empty())
            revise();
        return;
    }
    for (const auto &entry : m_tips)
        if (entry.second)
            entry.second->hide();
}

void ReservationTips::revise()
{
    for (int gameId : notifications()->getReservations())
        requestPosition(gameId);
    m_revisionPending = false;
}

void ReservationTips::followNotifications()
{
    NotificationsModel *notifications = ModelProvider::getModel<NotificationsModel>().get();
    connect(notifications, &NotificationsModel::sigCreatOrCloseReservationTips, this,
            &ReservationTips::createOrClose);
    connect(notifications, &NotificationsModel::sigShowOrHideReservationTips, this,
            &ReservationTips::showOrHide);
    connect(notifications, &NotificationsModel::sigCorrectPosition, this, &ReservationTips::revise);
}

void ReservationTips::createForReservations()
{
    for (int gameId : notifications()->getReservations())
        createOrClose(gameId, true);
}

void ReservationTips::requestPosition(int gameId)
{
    emit notifications()->sigGetTipsPosition(m_page, gameId);
}

void ReservationTips::place(const QPoint &point, int gameId)
{
    if (point.x() < 0 || point.y() < 0 || !m_requested.count(gameId))
        return;
    ArrowTip *placed = tip(gameId);
    if (!placed) {
        placed = newArrowTipKind2(kivTr("reserved-has-launched"), m_page);
        placed->setFixedSize(kTipSize);
        m_tips[gameId] = placed;
    }
    placed->move(point);
    placed->setVisible(m_visible());
}
