/*
 * Fills a float panel edge to edge with a single web view and ends the panel on the notifications'
 * close signal. The settings filled in by the constructor serve the views that openUrlInContainer
 * creates later.
 */
#include "KivWebFloatWidget.h"

#include "CefViewWidget.h"
#include "GlobalSignalModel.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "NotificationsModel.h"
#include "WebViewSettings.h"

#include <QVBoxLayout>

KivWebFloatWidget::KivWebFloatWidget(QWidget *parent)
    : KivFloatWidget(parent)
{
    contentLayout()->setContentsMargins(0, 0, 0, 0);
    applyPanelWebViewSettings(m_setting);
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        connect(notifications.get(), &NotificationsModel::sigCloseDialog, this, [this] {
            // Accepting first means sigDialogClosed arrives with the panel already hidden.
            accept();
            emit sigDialogClosed();
        });
}

KivWebFloatWidget::~KivWebFloatWidget()
{
    qDebug("~KivWebFloatWidget");
}

void KivWebFloatWidget::openUrlInContainer(const QString &url)
{
    Util::clearLayout(contentLayout());
    // The view receives a pointer to the member, so the constructor fills the settings in first.
    m_webView = new CefViewWidget(url, &m_setting, this);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>())
        connect(m_webView, &CefViewWidget::fullscreenModeChanged, hub.get(),
                &GlobalSignalModel::fullscreenModeChanged);
    contentLayout()->addWidget(m_webView);
}
