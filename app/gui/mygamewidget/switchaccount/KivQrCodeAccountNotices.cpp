/*
 * Builds the account notices from one shared base. The base constructor lays out the header,
 * confirm button and text, and the subclasses pass up untranslated keys, which the base translates
 * while the notice is being constructed. The expired notice alone adds behaviour, turning its
 * acceptance into two signals for whoever opened it.
 */
#include "KivQrCodeAccountNotices.h"

#include "ControlStyle.h"
#include "KivSvgWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <QtDebug>

KivQrCodeNotice::KivQrCodeNotice(QWidget *parent, const char *confirmKey, const char *textKey)
    : FloatTextBase(parent)
{
    buildHeader();
    addConfirmButton(1, kivTr(confirmKey));
    setText(kivTr(textKey));
}

void KivQrCodeNotice::buildHeader()
{
    QHBoxLayout *header = titleLayout();
    header->setSpacing(8);
    header->setContentsMargins(20, 12, 16, 12);
    KivSvgWidget *icon = newSvgWidget(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"));
    icon->setFixedSize(24, 24);
    // Indexes 0 and 1 put the icon and then the title ahead of anything the title row already
    // holds; the close button is appended at the end.
    header->insertWidget(0, icon);
    auto *title = new QLabel(kivTr("exit-confirm-title"), card());
    title->setObjectName(QStringLiteral("dialogTitleLabel"));
    title->setStyleSheet(titleStyleTemplate().arg(16));
    // The title takes the spare width, which keeps the close button at the right edge.
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->insertWidget(1, title);
    auto *close = new QPushButton(card());
    close->setObjectName(QStringLiteral("closeButton"));
    // Inside a QDialog a push button is auto-default, so without this Enter could press the close
    // button.
    close->setAutoDefault(false);
    close->setDefault(false);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &KivFloatWidget::reject);
    header->addWidget(close, 0, Qt::AlignRight);
}

KivQrCodeAccountExpiredDialog::KivQrCodeAccountExpiredDialog(QWidget *parent)
    : KivQrCodeNotice(parent, "dialog_confirm",
                      QT_TRANSLATE_NOOP("KIV", "login-verification-failed, please-try-again-later"))
{
    connect(this, &KivFloatWidget::accepted, this, [this] {
        // The order matters: slots connected directly to sigGotoScan have run before sigGotoClose
        // is emitted.
        emit sigGotoScan();
        emit sigGotoClose();
    });
}

KivQrCodeAccountExpiredDialog::~KivQrCodeAccountExpiredDialog()
{
    qDebug("~KivQrCodeAccountExpiredDialog");
}

KivQrCodeAccountLogoutDialog::KivQrCodeAccountLogoutDialog(QWidget *parent)
    : KivQrCodeNotice(parent, QT_TRANSLATE_NOOP("KIV", "qrcode-current-account-dialog-button"),
                      QT_TRANSLATE_NOOP("KIV", "qrcode-current-account-dialog-logout"))
{}

KivQrCodeAccountLogoutDialog::~KivQrCodeAccountLogoutDialog()
{
    qDebug("~KivQrCodeAccountLogoutDialog");
}

KivQrCodeAccountMainAccountDialog::KivQrCodeAccountMainAccountDialog(QWidget *parent)
    : KivQrCodeNotice(parent, QT_TRANSLATE_NOOP("KIV", "qrcode-current-account-dialog-button"),
                      QT_TRANSLATE_NOOP("KIV", "qrcode-current-account-dialog-mainaccount"))
{}

KivQrCodeAccountMainAccountDialog::~KivQrCodeAccountMainAccountDialog()
{
    qDebug("~KivQrCodeAccountMainAccountDialog");
}
