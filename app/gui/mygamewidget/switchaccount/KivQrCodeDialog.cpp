/*
 * Runs the QR-code sign-in as a stack of pages driven by a view model. The constructor and
 * restart() call onAttached() on the view model; showQrCode() fetches the image for an app id and
 * uuid, and onIconDownloaded() draws it and starts the polling. The other show functions switch to
 * the page for an outcome. Page changes go through showPage(), which also sets the dialog's size,
 * the tip and the back button from the page index and m_hasRememberedAccount, so that flag has to
 * be up to date before the call.
 */
#include "KivQrCodeDialog.h"

#include "QrCodeTimings.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DialogBase.h"
#include "Downloader.h"
#include "svgbutton/KivBasePushButton.h"
#include "KivSvgWidget.h"
#include "ModelProvider.h"
#include "svgbutton/SignInButtons.h"
#include "svgbutton/StyledPushButton.h"
#include "UINotificationModel.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

struct PageSize
{
    int width;
    int height;
};

// Indexed by page number, so the rows follow the order in which the constructor adds the pages.
// The fifth page added, the remembered account, makes the dialog 480 x 356, for example. A new
// page needs a row here at the same position.
constexpr PageSize kPageSizes[] = {{480, 524}, {480, 524}, {480, 524},
                                   {480, 482}, {480, 356}, {480, 524}};

// A label in white at `alpha` percent on a transparent background.
QLabel *textLabel(const QString &text, int pixels, int weight, int alpha, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The last placeholder is followed by a literal percent sign, so an alpha of 70 gives
    // `rgba(255, 255, 255, 70%)`.
    label->setStyleSheet(QStringLiteral("QLabel{background: transparent; font-size: %1px; "
                                        "font-weight: %2; color: rgba(255, 255, 255, %3%);}")
                             .arg(pixels)
                             .arg(weight)
                             .arg(alpha));
    return label;
}

// The sheet of a borderless button whose art follows its state.
QString stateImageSheet(const QString &name, const QString &stem)
{
    // A stem ending in `platform_login` needs three resources: `platform_login_normal.svg`,
    // `platform_login_hover.svg` and `platform_login_press.svg`. The rules select by object name,
    // so the button must carry exactly `name`.
    return QStringLiteral("#%1{border: none; background: transparent; border-image: url(%2_normal.svg);}"
                          "#%1:hover{border-image: url(%2_hover.svg);}"
                          "#%1:pressed{border-image: url(%2_press.svg);}")
        .arg(name, stem);
}

// The button is created without a parent; adding it to a layout already installed on a page makes
// that page its owner.
KivBasePushButton *stateImageButton(const char *name, const QString &stem, int width, int height)
{
    auto *button = new KivBasePushButton;
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    button->setStyleSheet(stateImageSheet(button->objectName(), stem));
    return button;
}

QPixmap svgPixmap(const QString &path, int width, int height)
{
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined content, so without the fill the parts the drawing leaves
    // uncovered could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(path).render(&painter);
    return pixmap;
}

// Takes the event as a pointer to a BehaviorModel method, so one null check serves every caller.
// Without a model the event is dropped silently.
void record(void (BehaviorModel::*event)(int), int gameId)
{
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        (behavior.get()->*event)(gameId);
}

} // namespace

KivQrCodeDialog::KivQrCodeDialog(int gameId, const QString &mobileGameName,
                                 const QString &platformAccountText, int channelIndex,
                                 QWidget *parent)
    : KivQrCodeBaseDialog(parent, 18, 0, QMargins(20, 16, 16, 16), Qt::AlignLeft,
                          kivTr("checkout-platform-login"))
    , m_gameId(gameId)
    , m_platformAccountText(platformAccountText)
    , m_channelIndex(channelIndex)
{
    m_viewModel = std::make_shared<KivQrCodeDialogViewModel>(this);
    // Changing window flags hides a widget that is already shown, so this is done before the first
    // show.
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    // When the dialog is run through exec(), Qt deletes it as exec() returns. It therefore has to
    // live on the heap, and the caller must not touch it after the run.
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come before the first showPage(), which uses the back button created here.
    buildTopBar();

    contentLayout()->setAlignment(Qt::AlignTop);
    m_pages = new QStackedLayout;
    contentLayout()->addLayout(m_pages);
    // The position of each addWidget() call becomes the page's index. The calls must keep the
    // order of the page constants, or showPage() would show one page at the size of another.
    m_pages->addWidget(qrCodePage(mobileGameName));
    // The success page has neither hint nor button; the timer in showAuthorizationSuccess() closes
    // the dialog instead.
    m_pages->addWidget(resultPage(166, QStringLiteral(":/svg/svg/account/ic_success.svg"),
                                  QT_TRANSLATE_NOOP("KIV", "authorization-successful"), nullptr,
                                  nullptr, 0));
    m_pages->addWidget(
        resultPage(125, QStringLiteral(":/svg/svg/account/ic_erro_warning.svg"),
                   QT_TRANSLATE_NOOP("KIV", "login-failed"),
                   QT_TRANSLATE_NOOP("KIV", "the-operation-timed-out, please-try-again."),
                   QT_TRANSLATE_NOOP("KIV", "log-in-again"), 88));
    m_pages->addWidget(platformPage());
    m_pages->addWidget(rememberedPage());
    m_pages->addWidget(resultPage(125, QStringLiteral(":/svg/svg/account/ic_erro_warning.svg"),
                                  QT_TRANSLATE_NOOP("KIV", "login-has-expired"),
                                  QT_TRANSLATE_NOOP("KIV", "please-scan-the-code-again-to-log-in"),
                                  QT_TRANSLATE_NOOP("KIV", "scan-the-code-again-to-log-in"), 116));
    showPage(QrCodePage);

    // QDialog turns close() on a visible dialog into a rejection, so the close() calls after a
    // platform login and after a success end up in onCloseDlg() as well. accept() does not.
    connect(this, &QDialog::rejected, this, &KivQrCodeDialog::onCloseDlg);
    connect(this, &KivDialog::closeButtonClicked, this,
            [this] { m_viewModel->finishWithSavedTicket(); });
    // Comes last because the view model holds a pointer to this dialog, and the pages and buttons
    // it may change have to exist by then.
    m_viewModel->onAttached({{"gameId", std::to_string(m_gameId)}});
}

KivQrCodeDialog::~KivQrCodeDialog()
{
    qDebug("~KivQrCodeDialog");
}

void KivQrCodeDialog::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setSpacing(8);
    layout->setContentsMargins(8, 8, 8, 0);
    m_backButton = new QPushButton(bar);
    m_backButton->setObjectName(QStringLiteral("m_backToRememberButton"));
    m_backButton->setAutoDefault(false);
    m_backButton->setDefault(false);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setStyleSheet(QStringLiteral(
        "#m_backToRememberButton{width: 24px; height: 24px; border: none; "
        "image: url(:/svg/svg/qrcode/back_to_remember_normal.svg);}"
        "#m_backToRememberButton:hover{image: url(:/svg/svg/qrcode/back_to_remember_hover.svg);}"
        "#m_backToRememberButton:pressed{image: url(:/svg/svg/qrcode/back_to_remember_press.svg);}"));
    m_backButton->hide();
    connect(m_backButton, &QPushButton::released, this, [this] {
        // showPage() already hides the button when there is no remembered account; this check
        // keeps the empty page out of reach even if a click still arrives.
        if (!m_hasRememberedAccount)
            return;
        showPage(RememberedPage);
        recordLastQrLogin();
    });
    layout->addWidget(m_backButton, 0, Qt::AlignLeft);
    // Its click rejects, as the title bar's does.
    m_topCloseButton = newCloseButton(bar);
    // Forwards one signal to another, so this button also runs finishWithSavedTicket() through the
    // connection made in the constructor.
    connect(m_topCloseButton, &QPushButton::released, this, &KivDialog::closeButtonClicked);
    layout->addWidget(m_topCloseButton, 0, Qt::AlignRight);
    setTopWidget(28, bar);
}

QWidget *KivQrCodeDialog::qrCodePage(const QString &mobileGameName)
{
    auto *page = new QWidget;
    QVBoxLayout *layout = newVBoxLayout();
    page->setLayout(layout);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->setContentsMargins(0, 48, 4, 0);

    auto *title = new QLabel(kivTr("qrcode-account"), page);
    title->setStyleSheet(QStringLiteral(
        "QLabel{background: transparent; font-size: 18px; font-weight: bold; color: #FFFFFF;}"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    layout->addSpacing(8);
    QLabel *description = textLabel(kivTr("qrcode-desc").arg(mobileGameName), 14, 400, 70, page);
    description->setStyleSheet(description->styleSheet()
                               + QStringLiteral("QLabel{line-height: 22px;}"));
    // The height is two lines of 22 px. A game name that wraps the text onto a third line would
    // not fit.
    description->setFixedSize(300, 44);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    layout->addWidget(description, 0, Qt::AlignHCenter);

    layout->addSpacing(16);
    QHBoxLayout *row = newHBoxLayout();
    row->addStretch();
    auto *frame = new QLabel(page);
    frame->setFixedSize(210, 210);
    frame->setPixmap(svgPixmap(QStringLiteral(":/svg/svg/account/ic_qrcode_background.svg"), 210, 210));
    QHBoxLayout *inside = newHBoxLayout();
    frame->setLayout(inside);
    m_qrLabel = new QLabel(frame);
    // Centred in the 210 px frame, the 172 px code leaves a border of (210 - 172) / 2 = 19 px on
    // each side.
    m_qrLabel->setFixedSize(172, 172);
    inside->addWidget(m_qrLabel, 0, Qt::AlignCenter);
    row->addWidget(frame);
    row->addStretch();
    layout->addLayout(row);

    layout->addSpacing(23);
    KivBasePushButton *platform = stateImageButton(
        "checkoutPlatforBtn", QStringLiteral(":/svg/svg/account/platform_login"), 60, 48);
    // Only the page changes here. The view model is not told, so polling that has already started
    // goes on behind the platform page.
    connect(platform, &QPushButton::clicked, this, [this] {
        showPage(PlatformPage);
        record(&BehaviorModel::qrLoginNormal, m_gameId);
    });
    layout->addWidget(platform, 0, Qt::AlignRight | Qt::AlignBottom);
    return page;
}

// `title`, `hint` and `button` are translation keys, looked up here. A null `hint` or `button`
// leaves out that element together with the space above it, and `buttonWidth` counts only when
// there is a button.
QWidget *KivQrCodeDialog::resultPage(int topSpace, const QString &icon, const char *title,
                                     const char *hint, const char *button, int buttonWidth)
{
    auto *page = new QWidget;
    QVBoxLayout *layout = newVBoxLayout();
    page->setLayout(layout);
    layout->setAlignment(Qt::AlignTop);
    layout->addSpacing(topSpace);
    KivSvgWidget *svg = newSvgWidget(icon);
    svg->setFixedSize(80, 80);
    layout->addWidget(svg, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(textLabel(kivTr(title), 20, 400, 100, page), 0, Qt::AlignHCenter);
    if (hint) {
        layout->addSpacing(8);
        layout->addWidget(textLabel(kivTr(hint), 14, 400, 70, page), 0, Qt::AlignHCenter);
    }
    if (button) {
        layout->addSpacing(20);
        auto *again = new KivSelfDrawPushButton(buttonWidth, kivTr(button), page);
        again->setFixedSize(buttonWidth, 32);
        // The click itself leaves this page up. onIconDownloaded() replaces it once a new image
        // has been decoded, so after a failed download the button is still there for another try.
        connect(again, &QPushButton::clicked, this, &KivQrCodeDialog::restart);
        layout->addWidget(again, 0, Qt::AlignHCenter);
    }
    return page;
}

QWidget *KivQrCodeDialog::platformPage()
{
    auto *page = new QWidget;
    QVBoxLayout *layout = newVBoxLayout();
    page->setLayout(layout);
    layout->setAlignment(Qt::AlignTop);
    layout->setContentsMargins(0, 48, 0, 0);

    auto *logo = new QLabel(page);
    logo->setPixmap(QPixmap(QStringLiteral(":/png/icon/qrcode/ic_orlimar_icon.png")));
    logo->setScaledContents(true);
    logo->setFixedSize(180, 50);
    logo->setStyleSheet(QStringLiteral("QLabel{background: transparent; border: none;}"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    layout->addSpacing(40);
    auto *account = new KivChannelLoginButton(13, m_platformAccountText, false, page);
    // Disabled because it only displays the account; the button below does the login.
    account->setEnabled(false);
    layout->addWidget(account, 0, Qt::AlignHCenter);

    layout->addSpacing(20);
    KivBasePushButton *enter = createStyledPushButton(1, 16, 4);
    enter->setParent(page);
    enter->setFixedSize(316, 44);
    enter->setText(kivTr("login-in-game"));
    connect(enter, &QPushButton::clicked, this, [this] {
        m_viewModel->loginByPlatformAccount();
        record(&BehaviorModel::qrLoginNormalClick, m_gameId);
        // Closing comes last, since it rejects the dialog and leads to its deletion, while the
        // login and the event still need its members.
        close();
    });
    layout->addWidget(enter, 0, Qt::AlignHCenter);

    layout->addSpacing(36);
    KivBasePushButton *back = stateImageButton(
        "checkoutQrCodeBtn", QStringLiteral(":/svg/svg/account/qrcode_login"), 72, 72);
    connect(back, &QPushButton::clicked, this, [this] {
        showPage(QrCodePage);
        record(&BehaviorModel::qrLoginNormalBackQr, m_gameId);
    });
    layout->addWidget(back, 0, Qt::AlignRight | Qt::AlignBottom);
    return page;
}

QWidget *KivQrCodeDialog::rememberedPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    layout->setContentsMargins(0, 48, 0, 0);

    // The title takes the page's width and wraps: the English text is wider than the page.
    QLabel *title = textLabel(kivTr("log_in_using_last_account"), 18, 700, 100, page);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(20);
    // The text is empty until showRememberedAccount() fills in the name and icon, which is why the
    // button is kept in a member.
    m_rememberedButton = new KivChannelLoginButton(m_channelIndex, QString(), true, page);
    connect(m_rememberedButton, &QPushButton::clicked, this,
            &KivQrCodeDialog::onLastRemeberButtonClicked);
    connect(m_rememberedButton, &KivChannelLoginButton::deleteAccountButtonClicked, this,
            &KivQrCodeDialog::onDeleteAccountButtonClicked);
    layout->addWidget(m_rememberedButton, 0, Qt::AlignHCenter);

    layout->addSpacing(20);
    auto *other = new QPushButton(kivTr("checkout_qr_code"), page);
    other->setObjectName(QStringLiteral("checkoutQrCodeButton"));
    other->setFixedHeight(22);
    other->setStyleSheet(QStringLiteral(
        "#checkoutQrCodeButton{background: transparent; border: none; font-size: 14px; "
        "font-weight: 400; line-height: 22px; text-align: left; color: rgba(255, 255, 255, 70%);}"
        "#checkoutQrCodeButton:hover{text-decoration: underline; color: #FFFFFF;}"
        "#checkoutQrCodeButton:pressed{text-decoration: underline; "
        "color: rgba(255, 255, 255, 50%);}"));
    // The account stays remembered, so showPage() brings up the back button on the QR page and the
    // user can return.
    connect(other, &QPushButton::clicked, this, [this] {
        showPage(QrCodePage);
        record(&BehaviorModel::lastQrLoginChangeAccount, m_gameId);
    });
    layout->addWidget(other, 0, Qt::AlignHCenter);
    layout->addSpacing(48);
    return page;
}

int KivQrCodeDialog::currentPage() const
{
    return m_pages->currentIndex();
}

// `index` must be a valid page, as it goes into kPageSizes unchecked. With a remembered account,
// the QR page gets 480 x 524, the tip and the back button; the remembered page gets 480 x 356 and
// neither of them.
void KivQrCodeDialog::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    setFixedSize(kPageSizes[index].width, kPageSizes[index].height);
    adjustSize();
    setTipVisible(index == QrCodePage);
    m_backButton->setVisible(index == QrCodePage && m_hasRememberedAccount);
}

void KivQrCodeDialog::restart()
{
    // Passes the same game id as the constructor, so a retry starts the sign-in over within the
    // same dialog.
    m_viewModel->onAttached({{"gameId", std::to_string(m_gameId)}});
}

void KivQrCodeDialog::recordLastQrLogin()
{
    record(&BehaviorModel::lastQrLogin, m_gameId);
}

QString KivQrCodeDialog::qrImageUrl(const std::string &appId, const std::string &uuid)
{
    // Encoding keeps characters such as `&` or `+` in a value from changing the query: `a+b`
    // becomes `a%2Bb`. The result is plain ASCII, so reading it as Latin-1 loses nothing.
    const auto value = [](const std::string &text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(text)));
    };
    // The three values go into a single arg() call, which replaces all placeholders in one pass.
    // With chained calls, the `%2` inside an encoded `a%2Bb` would be taken for the next
    // placeholder. The base URL is joined outside arg(), so a percent sign in it is left alone.
    return QString::fromStdString(AppEnvironment::instance().accountSecurityUrl())
           + QStringLiteral("/tolv/api/qrcode/image?uuid=%1&game_id=%2&cv=%3")
                 .arg(value(uuid), value(appId), value("c0.0.0"));
}

void KivQrCodeDialog::showQrCode(std::string appId, std::string uuid)
{
    m_uuid = uuid;
    // The old code disappears at once and stays hidden until a new image has been decoded, so
    // nobody scans an outdated one.
    m_qrLabel->hide();
    // Two empty ids just clear the code: no download starts and initFinish is not emitted. If only
    // one is empty, the request still goes out.
    if (uuid.empty() && appId.empty())
        return;
    auto *downloader = new Util::Net::Downloader;
    // With `this` as context the connection ends with the dialog, and the QPointer is checked as
    // well, so a download that finishes after the dialog is gone does nothing.
    connect(downloader, &Util::Net::Downloader::finishSig, this,
            [dialog = QPointer<KivQrCodeDialog>(this)](bool success, std::string url,
                                                       std::string data) {
                if (dialog)
                    dialog->onIconDownloaded(success, url, data);
            });
    downloader->download(qrImageUrl(appId, uuid).toStdString(), false);
}

void KivQrCodeDialog::acceptDialog()
{
    // Ends a modal run with QDialog::Accepted. As `rejected` is not emitted, the view model's
    // closeDialog() is not called on this path.
    accept();
}

void KivQrCodeDialog::showAuthorizationSuccess()
{
    // Success may be reported more than once; each further call would otherwise start another
    // closing timer.
    if (m_successShown)
        return;
    showPage(SuccessPage);
    m_successShown = true;
    // The page stays up for the configured time. Polling is stopped before close(), and the timer
    // is dropped if the dialog is destroyed first.
    QTimer::singleShot(QrCodeTimings::current().successCloseMs, this, [this] {
        m_viewModel->stopPolling();
        close();
    });
}

void KivQrCodeDialog::showLoginFailed()
{
    // A repeated failure leaves the page as it is instead of sizing the dialog again.
    if (m_pages->currentIndex() != FailurePage)
        showPage(FailurePage);
}

void KivQrCodeDialog::showRememberedAccount(std::string accountName, std::string iconUrl)
{
    m_rememberedButton->setText(QString::fromStdString(accountName));
    m_rememberedButton->setIconUrl(QString::fromStdString(iconUrl));
    // Set before any later showPage(QrCodePage), which reads it to decide on the back button.
    m_hasRememberedAccount = true;
    showPage(RememberedPage);
    recordLastQrLogin();
}

void KivQrCodeDialog::showLoginExpired()
{
    showPage(ExpiryPage);
}

void KivQrCodeDialog::onIconDownloaded(bool success, std::string /*url*/, std::string data)
{
    // On either failure below, the code stays hidden, polling is not started and the page does not
    // change. initFinish is still emitted, so it marks the end of the attempt and not its success.
    if (!success) {
        SPDLOG_INFO("qrcode downloaded failed");
        emit initFinish();
        return;
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar *>(data.data()),
                            static_cast<int>(data.size()))) {
        SPDLOG_INFO("load from data failed");
        emit initFinish();
        return;
    }
    // The image is fitted into the label's fixed 172 x 172 without distortion: a square one fills
    // it, and one of 400 x 200 becomes 172 x 86.
    m_qrLabel->setPixmap(QPixmap::fromImage(
        image.scaled(m_qrLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_qrLabel->show();
    // Polling starts here and not in showQrCode(), so it begins only once there is a code ready to
    // scan.
    m_viewModel->startPolling();
    // A new code must not pull the user away from the remembered account, so there it is only made
    // ready behind the page, and the event is recorded again. Any other page gives way to the QR
    // page, which is how a retry leaves the failure or expiry page.
    if (m_pages->currentIndex() == RememberedPage) {
        showPage(RememberedPage);
        recordLastQrLogin();
    } else {
        showPage(QrCodePage);
    }
    emit onReAttached();
    emit initFinish();
}

void KivQrCodeDialog::onCloseDlg()
{
    m_viewModel->closeDialog();
}

void KivQrCodeDialog::onCloseDlgInLoginSuccess()
{
    // Stops the polling only; it neither closes the dialog nor calls the view model's
    // closeDialog().
    m_viewModel->stopPolling();
}

void KivQrCodeDialog::onLastRemeberButtonClicked()
{
    m_viewModel->loginByLastRemeberAccount();
}

void KivQrCodeDialog::onDeleteAccountButtonClicked()
{
    const auto notifications = ModelProvider::getModel<UINotificationModel>();
    QDialog *confirm = notifications ? notifications->showConfirmDialog(
                           kivTr("after-deletion"), 0, kivTr("dialog_title_tips"),
                           kivTr("confirm-delete"), kivTr("cancel"), this, 0)
                                     : nullptr;
    // Without a notification model or a dialog to ask with, nothing is deleted: the account is
    // removed only after a confirmation.
    if (!confirm) {
        SPDLOG_WARN("KivQrCodeDialog: no confirmation dialog to ask about the deletion");
        return;
    }
    // Cancelling changes nothing, as only `accepted` is connected. With `this` as context, an
    // answer given after this dialog is gone has no effect.
    connect(confirm, &QDialog::accepted, this, [this] {
        m_viewModel->deleteSavedAccount();
        // Cleared before showPage(), which would otherwise show a back button leading to the
        // deleted account.
        m_hasRememberedAccount = false;
        showPage(QrCodePage);
    });
}
