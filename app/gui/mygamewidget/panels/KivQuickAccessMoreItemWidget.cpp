/*
 * Holds the overflow items and opens a dialog on them, placed relative to the button at each
 * click. The dialog is parented to the main window, not to the button.
 */
#include "KivQuickAccessMoreItemWidget.h"

#include "KivMainViewManager.h"
#include "KivQuickAccessDialog.h"
#include "MainWindow.h"

#include <QDebug>
#include <QHBoxLayout>

KivQuickAccessMoreItemWidget::KivQuickAccessMoreItemWidget(std::vector<QuickAccessItem> items,
                                                           QWidget *parent, ViewParams params)
    : KivBasePushButton(parent, params)
    , m_items(std::move(items))
{
    setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("quickAccessMoreItemWidget"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(this, &KivQuickAccessMoreItemWidget::clicked, this,
            &KivQuickAccessMoreItemWidget::showMoreDialog);
}

KivQuickAccessMoreItemWidget::~KivQuickAccessMoreItemWidget()
{
    qDebug() << "~KivQuickAccessMoreItemWidget";
}

void KivQuickAccessMoreItemWidget::showMoreDialog()
{
    // The guarded pointer reads null again once the dialog is destroyed, so the next click builds
    // a new one.
    if (!m_dialog)
        m_dialog = new KivQuickAccessDialog(m_items, getMainWindow());
    const QPoint corner = mapToGlobal(QPoint(width(), rect().top()));
    // A top-right corner at (1000, 700) and a 300 x 200 dialog give (750, 554).
    m_dialog->move(corner.x() + 50 - m_dialog->width(), corner.y() + 54 - m_dialog->height());
    m_dialog->show();
    m_dialog->raise();
}
