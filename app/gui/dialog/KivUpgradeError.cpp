/*
 * Offers a retry when the platform could not be reached. A click on retry resolves the web host
 * asynchronously; success emits the closing signal and hides the page, failure swaps the button
 * for a countdown that the one-second timer drives until the button returns. The FAQ link opens a
 * single separate window. Look-up, web runtime, FAQ window and program folder are reached through
 * the replaceable hooks of environment(), which must be installed before they are needed.
 */
#include "KivUpgradeError.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "svgbutton/KivBasePushButton.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ShowCentered.h"
#include "svgbutton/StyledPushButton.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kTextWidth = 286;

// A read-only text edit serves as the title because a fixed line height needs a text block format.
// That format is merged into existing blocks, so the text has to be set first.
QTextEdit *newTitle(QWidget *parent)
{
    auto *title = new QTextEdit(parent);
    title->setReadOnly(true);
    title->setTextInteractionFlags(Qt::NoTextInteraction);
    title->setFrameShape(QFrame::NoFrame);
    title->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    title->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    title->document()->setDocumentMargin(0);
    title->document()->setTextWidth(kTextWidth);
    title->setFixedWidth(kTextWidth);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    title->setPlainText(kivTr("network-error-title"));
    QTextCursor cursor(title->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(26, QTextBlockFormat::FixedHeight);
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
    title->setStyleSheet(
        QStringLiteral("color:#f5f5f5; border:none; background: transparent"));
    title->viewport()->setCursor(Qt::ArrowCursor);
    // Measured last, since text, width, font and line height all affect it. Without a document
    // margin, a title that wraps to two lines is 2 x 26 = 52 px high.
    title->setFixedHeight(int(title->document()->size().height()));
    return title;
}

void defaultLookup(const QString &host, std::function<void(const QHostInfo &)> done)
{
    // The application object is the context, so the answer arrives on its thread and does not
    // depend on the page still existing.
    QHostInfo::lookupHost(host, QCoreApplication::instance(),
                          [done = std::move(done)](const QHostInfo &info) { done(info); });
}

} // namespace

KivUpgradeError::Environment &KivUpgradeError::environment()
{
    // One set of hooks for the whole process, returned by reference so that callers can replace
    // them. The two empty ones, web runtime and FAQ window, must be tested before a call: calling
    // an empty std::function throws.
    static Environment environment{
        &defaultLookup, {}, {}, [] { return QCoreApplication::applicationDirPath(); }};
    return environment;
}

KivUpgradeError::KivUpgradeError(QWidget *parent, OnlineSource onlineSource)
    : DialogBase(parent, 16, 28, QMargins(0, 0, 8, 0), Qt::AlignLeft, nullptr, false)
    , m_viewModel(std::make_shared<KivUpgradeErrorViewModel>(this))
    , m_layout(new QVBoxLayout)
{
    setFixedSize(380, 422);
    m_layout->setContentsMargins(32, 0, 32, 0);
    m_layout->setSpacing(12);
    m_layout->setAlignment(Qt::AlignHCenter);
    contentLayout()->addLayout(m_layout);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("networkErrorLogo"));
    logo->setFixedSize(90, 90);
    logo->setContentsMargins(9, 9, 9, 9);
    logo->setScaledContents(true);
    logo->setPixmap(QIcon(QStringLiteral(":/svg/logo/svg/logo/networkerror_logo.svg"))
                        .pixmap(QSize(72, 72)));
    m_layout->addWidget(logo, 0, Qt::AlignHCenter);
    m_layout->addWidget(newTitle(this), 0, Qt::AlignHCenter);

    m_tipsLabel = new QLabel(this);
    m_tipsLabel->setFixedWidth(kTextWidth);
    m_tipsLabel->setWordWrap(true);
    m_tipsLabel->setTextFormat(Qt::RichText);
    m_tipsLabel->setOpenExternalLinks(false);
    m_tipsLabel->setAlignment(Qt::AlignHCenter);
    QFont tipsFont = m_tipsLabel->font();
    tipsFont.setPixelSize(14);
    tipsFont.setWeight(QFont::Normal);
    m_tipsLabel->setFont(tipsFont);
    m_tipsLabel->setStyleSheet(
        QStringLiteral("background: transparent; border: none; color: #f5f5f5"));
    m_tipsLabel->setText(kivTr("start_app_fail_network_tips"));
    m_layout->addWidget(m_tipsLabel, 0, Qt::AlignHCenter);

    // The order of adding counts: index 0 is the retry button and index 1 the countdown, and the
    // slots below switch by these numbers.
    m_stack = new QStackedWidget(this);
    m_stack->setContentsMargins(0, 20, 0, 0);
    m_retryButton = createStyledPushButton(2, 16, 0);
    m_retryButton->setText(kivTr("retry-connect"));
    m_stack->addWidget(m_retryButton);
    m_countdownLabel = new QLabel(countdownText(kCountdownSeconds), this);
    QFont countdownFont = m_countdownLabel->font();
    countdownFont.setPixelSize(16);
    m_countdownLabel->setFont(countdownFont);
    m_countdownLabel->setFixedHeight(40);
    m_countdownLabel->setAlignment(Qt::AlignCenter);
    // It stands in for the retry button while that cannot be pressed: an inactive control.
    m_countdownLabel->setEnabled(false);
    // Qt reads eight digits as alpha first: 14 is 20 of 255, about 8 % white, and 4d is 77, about
    // 30 %.
    m_countdownLabel->setStyleSheet(
        QStringLiteral("background:#14ffffff; border-radius: 4px; border:1px solid #14ffffff; "
                       "color:#4dffffff"));
    m_stack->addWidget(m_countdownLabel);
    m_layout->addWidget(m_stack);

    m_feedbackButton = createStyledPushButton(0, 16, 0);
    m_feedbackButton->setText(kivTr("start_app_fail_feedback"));
    m_layout->addWidget(m_feedbackButton);
    m_layout->addSpacerItem(new QSpacerItem(0, 25, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_timer.setInterval(1000);
    connect(m_retryButton, &QPushButton::clicked, this, &KivUpgradeError::onRetryAction);
    connect(m_feedbackButton, &QPushButton::clicked, this, &KivUpgradeError::onFeedbackAction);
    connect(m_tipsLabel, &QLabel::linkActivated, this, &KivUpgradeError::onFaqLinkClicked);
    connect(&m_timer, &QTimer::timeout, this, &KivUpgradeError::onTimout);
    m_onlineState = onlineSource();
    // The state is read once here because the signal reports only later changes.
    m_online = m_onlineState->isOnline();
    connect(m_onlineState.get(), &OnlineState::onlineStateChanged, this,
            &KivUpgradeError::onOnlineStatus);
}

KivUpgradeError::~KivUpgradeError()
{
    SPDLOG_DEBUG("~KivUpgradeError");
}

QString KivUpgradeError::countdownText(int seconds)
{
    return kivTr("retry-connect") + QStringLiteral(" (%1s)").arg(seconds);
}

void KivUpgradeError::onRetryAction()
{
    // The environment file may give the host with a port or another scheme: only the host is
    // looked up.
    const QString host = QUrl(QString::fromStdString(AppEnvironment::instance().webBaseUrl())).host();
    // The look-up can outlast the page, so the callback holds it weakly and drops the answer when
    // it is gone.
    environment().lookupHost(host, [page = QPointer<KivUpgradeError>(this)](const QHostInfo &info) {
        if (page)
            page->onLookupHost(info);
    });
}

void KivUpgradeError::onLookupHost(const QHostInfo &info)
{
    if (info.error() != QHostInfo::NoError) {
        SPDLOG_INFO("Retry: offline");
        // With the button out of sight, no further retry can be clicked until the countdown ends.
        m_stack->setCurrentIndex(1);
        m_timer.start();
        return;
    }
    SPDLOG_INFO("Retry: online now");
    // Receivers connected directly run while the page is still visible.
    emit sigCloseUpgradeDialog();
    hide();
}

// The first tick sets m_count to 1 and shows 9 s. The tenth reaches kCountdownSeconds, brings the
// button back and resets count and text for the next failure. No retry starts by itself.
void KivUpgradeError::onTimout()
{
    ++m_count;
    m_countdownLabel->setText(countdownText(kCountdownSeconds - m_count));
    if (m_count < kCountdownSeconds)
        return;
    m_stack->setCurrentIndex(0);
    m_count = 0;
    m_countdownLabel->setText(countdownText(kCountdownSeconds));
    m_timer.stop();
}

void KivUpgradeError::onOnlineStatus(bool online)
{
    m_online = online;
}

void KivUpgradeError::onFeedbackAction()
{
    // The request is sent as the games model's own signal; without that model the click does
    // nothing.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigFeedback();
}

QString KivUpgradeError::getFaqIndexUrl() const
{
    const QString path = environment().applicationDir() + QStringLiteral("/faq/index.html");
    if (!QFileInfo::exists(path)) {
        SPDLOG_WARN("FAQ index not found: {}", path.toStdString());
        return {};
    }
    // fromLocalFile builds a proper file address from a plain path, including one that starts with
    // a drive letter.
    return QUrl::fromLocalFile(path).toString();
}

void KivUpgradeError::onFaqLinkClicked(const QString &link)
{
    if (link != QLatin1String(kFaqLink))
        return;
    // The weak pointer becomes null when the window is deleted, so a second click raises an open
    // FAQ window and a click after closing makes a new one.
    if (m_faqWindow) {
        showCenteredOnCursorScreen(m_faqWindow);
        return;
    }
    const QString url = getFaqIndexUrl();
    if (url.isEmpty()) {
        SPDLOG_WARN("Failed to locate FAQ page");
        return;
    }
    const Environment &hooks = environment();
    // The runtime has to be set up before the window is created.
    if (hooks.setUpWebRuntime)
        hooks.setUpWebRuntime();
    if (!hooks.createFaqWindow) {
        SPDLOG_WARN("no FAQ window in this program");
        return;
    }
    // The window gets the page's parent, not the page, so deleting the page does not take the FAQ
    // with it. The hook may return null.
    m_faqWindow = hooks.createFaqWindow(url, parentWidget());
    if (m_faqWindow)
        showCenteredOnCursorScreen(m_faqWindow);
}
