#include "ChildControlDialog.h"

#include "CefViewLighter.h"
#include "ControlStyle.h"
#include "FloatFrame.h"
#include "KivLottieLabel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "QCefSetting.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr char kErrorTextStyle[]
    = "#loginLoadingErrorText{background: transparent; border: none; color: #99ffffff; "
      "selection-color: #99ffffff; padding: 0px; margin: 0px; "
      "selection-background-color: transparent;}";

} // namespace

ChildControlDialog::ChildControlDialog(const QString &url, QWidget *parent)
    : KivFloatWidget(parent)
    , m_url(url)
{
    QWidget *card
        = buildDimmedFloat(this, contentLayout(), {"loginContainer", "#1B1C1F", 632, 426});
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 4, 8, 0);
    QPushButton *close = newFloatCloseButton(card);
    topRow->addWidget(close, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(close, &QPushButton::clicked, this, &ChildControlDialog::reject);
    cardLayout->addLayout(topRow);

    m_pages = new QStackedLayout;
    m_pages->setContentsMargins(0, 0, 0, 0);
    cardLayout->addLayout(m_pages);

    // The web page: the view, hidden until the page starts loading, under the animation.
    auto *webPage = new QWidget(card);
    auto *webLayout = new QVBoxLayout(webPage);
    m_loading = new KivLottieLabel(QSize(40, 40), webPage);
    m_loading->setFixedSize(40, 40);
    m_loading->setScaledContents(true);
    m_loading->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    m_loading->move(305, 196);
    QCefSetting setting;
    setting.setWindowlessFrameRate(60);
    setting.setBackgroundColor(QColor(0x1B, 0x1C, 0x1F));
    m_webView = new CefViewLighter(m_url, &setting, getMainWindow());
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    webLayout->addWidget(m_webView);
    m_webView->hide();
    connect(m_webView, &QCefView::loadStart, this, &ChildControlDialog::onLoadStart);
    connect(m_webView, &CefViewLighter::sigWebAction, this, &ChildControlDialog::onWebAction);
    connect(m_webView, &CefViewLighter::sigLoadError, this, &ChildControlDialog::onLoadError);
    m_pages->addWidget(webPage);

    // The error page.
    auto *errorPage = new QWidget(card);
    auto *errorLayout = new QVBoxLayout(errorPage);
    errorLayout->setAlignment(Qt::AlignCenter);
    errorLayout->setContentsMargins(0, 0, 0, 48);
    auto *errorBlock = new QWidget(errorPage);
    errorBlock->setFixedSize(400, 148);
    auto *blockLayout = new QVBoxLayout(errorBlock);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(errorBlock);
    icon->setFixedSize(64, 64);
    icon->setPixmap(QPixmap(QStringLiteral(":/svg/common/svg/common/general_page_error.svg"))
                        .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    blockLayout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(kivTr("login-page-obtain-failed"), errorBlock);
    text->setObjectName(QStringLiteral("loginLoadingErrorText"));
    QFont font = text->font();
    font.setPixelSize(14);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QString::fromLatin1(kErrorTextStyle));
    blockLayout->addWidget(text, 0, Qt::AlignHCenter);
    KivBasePushButton *retry = createStyledPushButton(1, 14, 1);
    retry->setText(kivTr("retry-download"));
    connect(retry, &QPushButton::clicked, this, &ChildControlDialog::onRetry);
    blockLayout->addWidget(retry, 0, Qt::AlignHCenter);
    errorLayout->addWidget(errorBlock, 0, Qt::AlignCenter);
    m_pages->addWidget(errorPage);
}

ChildControlDialog::~ChildControlDialog()
{
    qDebug("~ChildControlDialog");
}

void ChildControlDialog::setPageProperty(const QString &name, const QString &value)
{
    m_webView->setProperty(name.toUtf8().constData(), value);
}

void ChildControlDialog::onLoadStart()
{
    m_webView->repaint();
    m_webView->showNormal();
    m_loading->hide();
}

void ChildControlDialog::onRetry()
{
    m_webView->hide();
    m_loading->show();
    m_loading->start();
    m_pages->setCurrentIndex(0);
    m_webView->navigateToUrl(m_url);
}

void ChildControlDialog::onWebAction(int action)
{
    if (action == 0)
        reject();
}

void ChildControlDialog::onLoadError()
{
    m_loading->stop();
    m_pages->setCurrentIndex(1);
}
