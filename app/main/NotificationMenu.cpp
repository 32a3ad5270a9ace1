/*
 * Ties a pop-up list to two models: one signal opens it, and each login triggers a status request.
 * The connections are made once, in the constructor, so both models must be registered by then or
 * their part stays silent. The pop-up is placed anew at every opening, from the window's size at
 * that moment.
 */
#include "NotificationMenu.h"

#include "KivNotificationsWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyNotifications.h"
#include "NotificationResources.h"
#include "NotificationsModel.h"
#include "UserSessionModel.h"

#include <QVBoxLayout>

namespace {

constexpr int kTopOffset = 48;
constexpr int kRightMargin = 16;

} // namespace

NotificationMenu::NotificationMenu(MainWindow *main)
    : QObject(main)
    , m_main(main)
    , m_popup(new QWidget(main, Qt::Popup))
{
    initNotificationResources();
    m_popup->setObjectName(QStringLiteral("notificationMenu"));
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new KivNotificationsWidget(m_popup);
    layout->addWidget(m_list);

    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        connect(notifications.get(), &NotificationsModel::sigJumpToMessageCenter, this,
                &NotificationMenu::open);
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
                [](bool, bool) { MyNotifications::requestNotificationStatus({}); });
        // A login that happened before the connection above sends no further signal, so the
        // request is made here.
        if (session->isLogin())
            MyNotifications::requestNotificationStatus({});
    }
}

void NotificationMenu::open()
{
    // The size must be settled before the width is used: a 1299 px window and a 360 px pop-up give
    // x = 1299 - 360 - 16 = 923.
    m_popup->adjustSize();
    const QPoint corner(m_main->width() - m_popup->width() - kRightMargin, kTopOffset);
    m_popup->move(m_main->mapToGlobal(corner));
    m_popup->show();
    m_popup->raise();
}
