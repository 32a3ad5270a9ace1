#include "KivPayDialog.h"

#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "FloatFrame.h"
#include "QCefContext.h"
#include "QCefSetting.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

KivPayDialog::KivPayDialog(int gameId, int goodsId, int orderId, QWidget *parent)
    : KivFloatWidget(parent)
    , m_gameId(gameId)
    , m_goodsId(goodsId)
    , m_orderId(orderId)
{
    QWidget *container = buildDimmedFloat(this, contentLayout(),
                                          {"paymentContainer", "#1B1C1F", 757, 548});
    m_containerLayout = new QVBoxLayout(container);
    m_containerLayout->setContentsMargins(0, 0, 0, 0);
    m_containerLayout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 12, 16, 12);
    header->setAlignment(Qt::AlignVCenter);
    auto *title = new QLabel(kivTr("pay-dialog-title"), container);
    title->setObjectName(QStringLiteral("dialogTitleLabel"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addWidget(title, 0, Qt::AlignLeft);
    QPushButton *close = newFloatCloseButton(container);
    header->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &KivPayDialog::reject);
    m_containerLayout->addLayout(header);

    QCefSetting setting;
    setting.setWindowlessFrameRate(60);
    setting.setBackgroundColor(QColor(0x05, 0x09, 0x1F));
    m_webView = new CefViewWidget(QString(), &setting, this);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_containerLayout->addWidget(m_webView, 1);
    QCefContext::deleteWithContext(m_webView);

    m_reloadTimer = new QTimer(this);
    connect(m_reloadTimer, &QTimer::timeout, this, &KivPayDialog::onTimeout);

    m_viewModel = std::make_shared<KivPayDialogViewModel>(this);
    connect(this, &KivFloatWidget::rejected, m_viewModel.get(), &KivPayDialogViewModel::jumpToGame);
    connect(m_webView, &CefViewWidget::sigReturnToGame, this, &KivPayDialog::reject);
    m_viewModel->init({{QStringLiteral("gameId"), QString::number(gameId)},
                       {QStringLiteral("goodsId"), QString::number(goodsId)},
                       {QStringLiteral("orderId"), QString::number(orderId)}});
}

KivPayDialog::~KivPayDialog()
{
    qDebug("~KivPayDialog");
}

void KivPayDialog::openPayPage(const QString &url)
{
    if (!m_viewModel || !m_webView || isVisible())
        return;
    m_url = url;
    m_reloadTimer->start(kReloadIntervalMs);
    m_webView->navigateToUrl(m_url);
    connect(m_webView, &QCefView::loadStart, this, &KivPayDialog::onLoaded, Qt::UniqueConnection);
    open();
}

void KivPayDialog::onTimeout()
{
    if (!m_webView)
        return;
    if (m_webView->browserIsLoading()) {
        qDebug("Payment: Stop.");
        m_reloadTimer->stop();
    } else {
        qDebug("Payment: Load again.");
        m_webView->navigateToUrl(m_url);
    }
}

void KivPayDialog::onLoaded()
{
    m_viewModel->startQuery();
    disconnect(m_webView, &QCefView::loadStart, this, &KivPayDialog::onLoaded);
}
