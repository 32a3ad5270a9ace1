#include "PurchaseDialog.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "FloatFrame.h"
#include "KivMainViewManager.h"
#include "KivSvgWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefSetting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PurchaseDialog::PurchaseDialog(QWidget *parent, int loggedIn)
    : KivFloatWidget(parent)
    , m_loggedIn(loggedIn)
{
    QWidget *container
        = buildDimmedFloat(this, contentLayout(), {"loginContainer", "#202124", 560, 320});
    auto *containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 8);
    containerLayout->setSpacing(0);

    m_headerLayout = new QHBoxLayout;
    m_headerLayout->setSpacing(8);
    m_headerLayout->setContentsMargins(20, 12, 16, 12);
    if (m_loggedIn) {
        KivSvgWidget *icon
            = newSvgWidget(QStringLiteral(":/svg/common/svg/common/ic_check_circle_fill.svg"));
        icon->setFixedSize(24, 24);
        m_headerLayout->addWidget(icon);
    }
    auto *title = new QLabel(kivTr(m_loggedIn ? QT_TRANSLATE_NOOP("KIV", "login-success")
                                              : QT_TRANSLATE_NOOP("KIV", "buy-game")),
                             container);
    title->setObjectName(QStringLiteral("purchaseTitle"));
    title->setStyleSheet(QStringLiteral(
        "#purchaseTitle{font-size:16px; font-weight:bold; color:white;background:transparent}"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_headerLayout->addWidget(title);
    QPushButton *close = newFloatCloseButton(container);
    m_headerLayout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &PurchaseDialog::reject);
    containerLayout->addLayout(m_headerLayout);
    m_headerLayout->setAlignment(Qt::AlignVCenter);

    auto *content = new QWidget(container);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(content, 1);

    QCefSetting setting;
    setting.setWindowlessFrameRate(60);
    setting.setBackgroundColor(QColor(0x05, 0x09, 0x1F));
    m_webView = new CefViewWidget(
        QString::fromStdString(AppEnvironment::instance().purchasePageUrl()), &setting,
        getMainWindow());
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_contentLayout->addWidget(m_webView);

    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigReleaseChannel, this, &PurchaseDialog::accept);
}

PurchaseDialog::~PurchaseDialog() = default;

void PurchaseDialog::showIfHidden()
{
    if (!isVisible())
        open();
}
