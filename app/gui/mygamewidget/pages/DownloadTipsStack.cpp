/*
 * Switches one stack between two tips and keeps it hidden when neither is due. The downloading
 * tip's hidden flag is the shared state: it decides whether the updating tip may appear. Closing a
 * tip hides it and then tells the owner by signal, while sign-in requests go out through the
 * session model.
 */
#include "DownloadTipsStack.h"

#include "DownloadingTipText.h"
#include "PageTimings.h"

#include "ArrowTip.h"
#include "ControlStyle.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QBoxLayout>
#include <QTimer>

DownloadTipsStack::DownloadTipsStack(QBoxLayout *updatingLayout, Qt::Alignment updatingAlignment,
                                     QWidget *parent)
    : QStackedWidget(parent)
    , m_downloadingTip(new RightArrowTip(downloadingTipText(QStringLiteral("--"))))
    , m_updatingTip(new RightArrowTip(kivTr("game-is-updating-tip")))
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(m_downloadingTip);
    connect(m_downloadingTip, &RightArrowTip::sigLogin, this,
            [] { emit ModelProvider::getModel<UserSessionModel>()->sigRequestUserLogin(); });
    connect(m_downloadingTip, &RightArrowTip::sigClose, this, [this] {
        showDownloading(false);
        emit sigDownloadingClosed();
        ModelProvider::getModel<RepositoryModel>()->setChannelTips();
    });

    m_updatingTip->setFixedHeight(m_updatingTip->sizeHint().height());
    connect(m_updatingTip, &RightArrowTip::sigClose, this, [this] {
        m_updatingTip->hide();
        emit sigUpdatingClosed();
    });
    auto *updatingPage = new QWidget;
    // Added last, so it follows whatever the caller already put in the layout.
    updatingLayout->addWidget(m_updatingTip, 0, updatingAlignment);
    updatingPage->setLayout(updatingLayout);
    addWidget(updatingPage);

    m_downloadingTip->hide();
    m_updatingTip->hide();
    setCurrentIndex(0);
    hide();
}

void DownloadTipsStack::showDownloading(bool visible)
{
    setVisible(visible);
    setCurrentIndex(0);
    m_downloadingTip->setVisible(visible);
}

void DownloadTipsStack::showUpdating()
{
    // isHidden() reports the tip's own flag, so this also holds while the surrounding page is not
    // visible.
    if (!m_downloadingTip->isHidden())
        return;
    setCurrentIndex(1);
    show();
    m_updatingTip->show();
    QTimer::singleShot(pages::PageTimings::current().updatingTipMs, this, [this] {
        // Changing the index makes the stack show the downloading tip, so hiding comes after it;
        // otherwise the next showUpdating() would be refused.
        setCurrentIndex(0);
        m_updatingTip->hide();
        m_downloadingTip->hide();
        hide();
    });
}

void DownloadTipsStack::setTimeLeft(int timeLeft)
{
    setLinkText(m_downloadingTip, downloadingTipText(QString::number(timeLeft)));
}
