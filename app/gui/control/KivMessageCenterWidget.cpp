#include "KivMessageCenterWidget.h"

#include "CefViewWidget.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "NotificationsModel.h"
#include "WebViewSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *headerButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setDefault(false);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

KivMessageCenterWidget::KivMessageCenterWidget(QWidget *parent)
    : KivDialog(parent, 0, 0, QMargins(), Qt::AlignLeft)
{
    contentLayout()->setContentsMargins(0, 0, 0, 0);
    applyPanelWebViewSettings(m_setting);
    setFixedSize(740, 650);
    setTopWidget(48, buildHeader());
    closeButton()->hide();

    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        const auto close = [this] {
            accept();
            emit sigDialogClosed();
        };
        connect(notifications.get(), &NotificationsModel::sigCloseDialog, this, close);
        connect(notifications.get(), &NotificationsModel::sigJumpToMessageCenter, this, close);
    }
}

KivMessageCenterWidget::~KivMessageCenterWidget()
{
    qDebug("~KivMessageCenterWidget");
}

QWidget *KivMessageCenterWidget::buildHeader()
{
    auto *header = new QWidget(this);
    header->setGeometry(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(header);
    layout->setSpacing(8);
    layout->setContentsMargins(0, 3, 21, 0);
    layout->addItem(Util::createFixedHSpacer(19, 0));

    m_backup = headerButton(header, QStringLiteral("backupButton"));
    m_backup->setStyleSheet(QStringLiteral(
        "QPushButton#backupButton {width: 28px; height: 28px;border-style: none;image: "
        "url(:/svg/svg/notification/backup_default.svg);}QPushButton#backupButton:hover {width: "
        "28px; height: 28px;image: url(:/svg/svg/notification/backup_hover.svg);}"
        "QPushButton#backupButton:pressed {width: 28px; height: 28px;image: "
        "url(:/svg/svg/notification/backup_press.svg);}"));
    layout->addWidget(m_backup, 0, Qt::AlignLeft);

    m_headerClose = headerButton(header, QStringLiteral("closeButton"));
    layout->addWidget(m_headerClose, 0, Qt::AlignRight);

    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        connect(m_backup, &QPushButton::clicked, notifications.get(),
                &NotificationsModel::sigJumpToMessageCenter);
        connect(m_headerClose, &QPushButton::released, notifications.get(),
                &NotificationsModel::sigCloseDialog);
    }
    return header;
}

void KivMessageCenterWidget::openUrl(const QString &url)
{
    m_webView = new CefViewWidget(url, &m_setting, this);
    m_webView->setFixedSize(640, 550);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    contentLayout()->addWidget(m_webView, 0, Qt::AlignTop);
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        connect(m_webView, &CefViewWidget::loadEnd, notifications.get(),
                &NotificationsModel::sigCloseMessageMenuDialog);
}
