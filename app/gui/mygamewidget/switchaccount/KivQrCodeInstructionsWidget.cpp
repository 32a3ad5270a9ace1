#include "KivQrCodeInstructionsWidget.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "svgbutton/KivBasePushButton.h"
#include "QCefSetting.h"
#include "svgbutton/StyledPushButton.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

KivQrCodeInstructionsWidget::KivQrCodeInstructionsWidget(QWidget *parent)
    : KivDialog(parent, 0, 0, QMargins(0, 0, 0, 0), Qt::AlignLeft)
{
    contentLayout()->setContentsMargins(0, 0, 0, 0);
    contentLayout()->setSpacing(0);
    contentLayout()->setAlignment(Qt::AlignTop);

    QCefSetting setting;
    setting.setWindowlessFrameRate(60);
    QColor background(0x1F, 0x1F, 0x21);
    background.setAlpha(0);
    setting.setBackgroundColor(background);

    setFixedSize(876, 642);
    closeButton()->hide();
    createTopWidget(40, 0, 16, 16, 0, false);

    contentLayout()->addSpacing(20);
    m_webView = new CefViewWidget(QString::fromStdString(AppEnvironment::instance().partnerPageUrl()),
                                  &setting, this);
    m_webView->setFixedSize(770, 430);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    contentLayout()->addWidget(m_webView, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(m_webView, &QCefView::loadEnd, this,
            [this](int, qint64, bool, int httpStatusCode) {
                if (httpStatusCode == 200)
                    m_needsReload = false;
            });

    auto *bar = new QWidget(this);
    bar->setFixedHeight(96);
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addSpacing(24);
    KivBasePushButton *gotIt = createStyledPushButton(1, 16, 0);
    gotIt->setParent(bar);
    gotIt->setFixedWidth(200);
    gotIt->setText(kivTr("got-it"));
    connect(gotIt, &QPushButton::clicked, this, &QWidget::hide);
    barLayout->addWidget(gotIt, 0, Qt::AlignHCenter);
    contentLayout()->addWidget(bar, 0, Qt::AlignTop);
}

KivQrCodeInstructionsWidget::~KivQrCodeInstructionsWidget()
{
    qDebug("~KivQrCodeInstructionsWidget");
}

void KivQrCodeInstructionsWidget::showWindow()
{
    if (m_needsReload)
        m_webView->browserReload();
    show();
}

void KivQrCodeInstructionsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
