/*
 * Builds a window from a custom title bar above a web page host, and keeps the bar in step with
 * the page's history and the window's state. Signals of the page host are passed on as the
 * window's own, so users connect to the window alone. Changes in the loading state and clicks on
 * the back button both show or hide that button and then recompute the gap before the title. Calls
 * that reach the page first check that the host still exists.
 */
#include "BackButtonWebViewWindow.h"

#include "CefViewWidget.h"
#include "KivSvgWidget.h"
#include "WebviewWrapper.h"
#include "WebWindowFrame.h"
#include "svgbutton/KivButtons.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kTitleIconSize = 20;
constexpr int kTitleIconSpacing = 8;

} // namespace

BackButtonWebViewWindow::BackButtonWebViewWindow(const QString &url, QWidget *parent)
    : KivIndependentWindow(parent)
    , m_url(url)
{
    m_content = setUpWebWindow(
        this, QCoreApplication::translate("KIV", "feedback_customer_service_text"));
    m_titleBar = newWebTitleBar(centralWidget());
    auto *row = new QHBoxLayout(m_titleBar);
    row->setSpacing(0);
    row->setContentsMargins(14, 4, 8, 0);
    m_backButton = new KivGoBackButton(m_titleBar);
    // The button stays hidden until the page reports that there is a history to go back to.
    m_backButton->hide();
    connect(m_backButton, &QPushButton::clicked, this,
            &BackButtonWebViewWindow::onBackButtonClicked);
    row->addWidget(m_backButton, 0, Qt::AlignLeft);
    // Starts with no width, as the back button is hidden; adjustTitleSpacing widens it when the
    // button appears.
    m_titleSpacer = new QSpacerItem(0, 5, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(m_titleSpacer);
    m_titleLabel = new QLabel(m_titleBar);
    // Markup in a title is shown as typed, not rendered.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setStyleSheet(
        QStringLiteral("font-size: 15px; font-weight: 400; line-height:22px; color: #F5F5F5"));
    m_titleLabel->hide();
    row->addWidget(m_titleLabel, 0, Qt::AlignLeft);
    row->addStretch();
    const CaptionButtons buttons = newCaptionButtons(this, m_titleBar);
    row->addWidget(buttons.minimize, 0, Qt::AlignRight);
    // The gaps around the maximise button are items of their own, with the row's spacing at 0, so
    // that they can collapse when the button is hidden.
    m_minSpacer = new QSpacerItem(kButtonSpacing, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(m_minSpacer);
    m_maxButton = buttons.maximize;
    row->addWidget(m_maxButton, 0, Qt::AlignRight);
    m_maxSpacer = new QSpacerItem(kButtonSpacing, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(m_maxSpacer);
    row->addWidget(buttons.close, 0, Qt::AlignRight);
    setTitleBar(m_titleBar);
    m_content->addWidget(m_titleBar);

    m_pageHost = new WebviewWrapper(url, this);
    connect(m_pageHost, &WebviewWrapper::loadStart, this, &BackButtonWebViewWindow::loadStart);
    connect(m_pageHost, &WebviewWrapper::loadEnd, this, &BackButtonWebViewWindow::loadEnd);
    connect(m_pageHost, &WebviewWrapper::sigJSResult, this, &BackButtonWebViewWindow::sigJSResult);
    connect(m_pageHost, &WebviewWrapper::sigInvokeMethod, this,
            &BackButtonWebViewWindow::sigInvokeMethod);
    // Covers history changes that the back button did not cause, such as a link followed in the
    // page.
    connect(m_pageHost, &WebviewWrapper::loadingStateChanged, this, [this] {
        m_backButton->setVisible(m_pageHost->canGoBack());
        adjustTitleSpacing();
    });
    connect(m_pageHost, &WebviewWrapper::sigCloseWindow, this, &QWidget::close);
    m_content->addWidget(m_pageHost);
    adjustSize();
}

BackButtonWebViewWindow::~BackButtonWebViewWindow()
{
    qDebug() << "~BackButtonWebViewWindow";
}

void BackButtonWebViewWindow::setUrl(const QString &url)
{
    // The address is stored even when the page host is gone, so url() returns the last one asked
    // for.
    m_url = url;
    if (m_pageHost)
        m_pageHost->navigateToUrl(url);
}

void BackButtonWebViewWindow::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void BackButtonWebViewWindow::setTitleText(const QString &text)
{
    m_titleLabel->setText(text);
    m_titleLabel->setVisible(!text.isEmpty());
    adjustTitleSpacing();
}

void BackButtonWebViewWindow::setTitleIcon(const QString &svgPath, const QString &text)
{
    auto *row = qobject_cast<QHBoxLayout *>(m_titleBar->layout());
    if (!row)
        return;
    // The icon and its gap go in once, at positions 0 and 1, ahead of the back button. Later calls
    // just load another picture; inserting again would add a second gap.
    if (!m_titleIcon) {
        m_titleIcon = new KivSvgWidget(m_titleBar);
        m_titleIcon->setFixedSize(kTitleIconSize, kTitleIconSize);
        row->insertWidget(0, m_titleIcon, 0, Qt::AlignLeft | Qt::AlignVCenter);
        row->insertSpacing(1, kTitleIconSpacing);
    }
    m_titleIcon->load(svgPath);
    setTitleText(text);
    setWindowTitle(text);
}

void BackButtonWebViewWindow::setViewFlag(bool inBrowser)
{
    if (m_pageHost)
        m_pageHost->setViewFlag(inBrowser);
}

void BackButtonWebViewWindow::setWrapperFlag(bool showErrorPage)
{
    if (m_pageHost)
        m_pageHost->setWrapperFlag(showErrorPage);
}

void BackButtonWebViewWindow::setExactSize(int width, int height)
{
    // A fixed size also stops the user from resizing the window.
    setFixedSize(width, height);
}

void BackButtonWebViewWindow::setMaximizeButtonVisible(bool visible)
{
    m_maxButton->setVisible(visible);
    // Both gaps follow the button: shown, buttonSpacing() is 20 + 20 = 40; hidden, it is 0.
    const int width = visible ? kButtonSpacing : 0;
    m_minSpacer->changeSize(width, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_maxSpacer->changeSize(width, 1, QSizePolicy::Fixed, QSizePolicy::Minimum);
    setCaptionMaximizeFlag(visible);
    // A layout does not notice changeSize() on a spacer, so it has to be told to compute its
    // positions again.
    m_titleBar->layout()->invalidate();
}

void BackButtonWebViewWindow::addTrustedOrigin(const QUrl &url)
{
    if (m_pageHost && m_pageHost->view())
        m_pageHost->view()->addTrustedOrigin(url);
}

bool BackButtonWebViewWindow::executeJavascriptWithResult(qint64 frameId, const QString &code,
                                                          const QString &url,
                                                          const QString &context)
{
    // The result is false when the page host is gone, and otherwise what the host answers.
    return m_pageHost && m_pageHost->executeJavascriptWithResult(frameId, code, url, context);
}

int BackButtonWebViewWindow::titleSpacing() const
{
    return m_titleSpacer->sizeHint().width();
}

int BackButtonWebViewWindow::buttonSpacing() const
{
    return m_minSpacer->sizeHint().width() + m_maxSpacer->sizeHint().width();
}

void BackButtonWebViewWindow::onBackButtonClicked()
{
    if (!m_pageHost)
        return;
    m_pageHost->goBack();
    // Updates the button right away; a later loading state change sets it again from the same
    // question.
    m_backButton->setVisible(m_pageHost->canGoBack());
    adjustTitleSpacing();
}

void BackButtonWebViewWindow::onCloseWindow()
{
    close();
}

void BackButtonWebViewWindow::adjustTitleSpacing()
{
    // isVisibleTo() ignores whether the window itself is shown, so the gap is right before the
    // first show too. With the back button it is 16 pixels, without it 0.
    const int width = m_backButton->isVisibleTo(this) ? kBackTitleSpacing : 0;
    m_titleSpacer->changeSize(width, 5, QSizePolicy::Fixed, QSizePolicy::Minimum);
    SPDLOG_INFO("[bs] with{}", width);
    m_titleBar->layout()->invalidate();
}

void BackButtonWebViewWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before the base class handles the event, so receivers connected directly still find
    // the whole window.
    emit closed();
    KivIndependentWindow::closeEvent(event);
}

void BackButtonWebViewWindow::changeEvent(QEvent *event)
{
    // The base class handles the change first; the maximise button is then matched to the new
    // state, however that state came about.
    KivIndependentWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        followWindowState(this, m_maxButton);
}
