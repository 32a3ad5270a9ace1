#include "MessageTipDialogs.h"

#include "ControlStyle.h"
#include "LinkOpener.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

CPUWarningDialog::CPUWarningDialog(QString text, QString url, QWidget *parent)
    : TextDialogBase(parent, true)
    , m_text(std::move(text))
    , m_url(std::move(url))
{
    setTitle(kivTr("dialog_title_tips"));
    setText(m_text);

    bodyLayout()->addSpacerItem(new QSpacerItem(1, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *doNotShow = new QCheckBox(kivTr("do-not-show-again"), panel());
    doNotShow->setObjectName(QStringLiteral("doNotShowAgain"));
    QFont font = doNotShow->font();
    font.setFamilies(fontFamilies());
    font.setPixelSize(14);
    doNotShow->setFont(font);
    doNotShow->setCursor(Qt::PointingHandCursor);
    bodyLayout()->addWidget(doNotShow);
    connect(doNotShow, &QCheckBox::toggled, this, &CPUWarningDialog::checked);

    // The redirect button rejects through its role; the address opens first.
    QPushButton *redirect = addCancelButton(2, kivTr("click-to-redirect"));
    disconnect(redirect, &QPushButton::clicked, this, &QDialog::reject);
    connect(redirect, &QPushButton::clicked, this, [this] {
        Util::openExternalLink(QUrl(m_url));
        reject();
    });
    addConfirmButton(0, kivTr("go-on"));
    connect(this, &QDialog::finished, this, &CPUWarningDialog::onFinish);
}

CPUWarningDialog::~CPUWarningDialog() = default;

void CPUWarningDialog::onFinish(int) {}

GeneralDialog::GeneralDialog(QString title, QString text, QString cancelText, QString confirmText,
                             QWidget *parent)
    : TextDialogBase(parent, true)
    , m_title(std::move(title))
    , m_text(std::move(text))
    , m_cancelText(std::move(cancelText))
    , m_confirmText(std::move(confirmText))
{
    setTitle(m_title);
    setText(m_text);
    addConfirmButton(2, m_confirmText);
    if (!m_cancelText.isEmpty())
        addCancelButton(0, m_cancelText);
    connect(this, &QDialog::finished, this, &GeneralDialog::onFinish);
}

GeneralDialog::~GeneralDialog() = default;

void GeneralDialog::onFinish(int)
{
    if (m_deleteWhenFinished)
        deleteLater();
}

SystemTipsDialog::SystemTipsDialog(QWidget *parent)
    : TextDialogBase(parent, true)
{
    setTitle(kivTr("dialog_title_tips"));
    setText(kivTr("check_system_limit_tip"));
    addCancelButton(1, kivTr("cancel"));
    addConfirmButton(0, kivTr("continue-download"));
}

SystemTipsDialog::~SystemTipsDialog() = default;

UpdatePlatformDialog::UpdatePlatformDialog(QWidget *parent)
    : TextDialogBase(parent, true)
{
    setTitle(kivTr("zorvan-update-tips"));
    setText(kivTr("game-must-check-update"));
    addConfirmButton(1, kivTr("go-to-update"));
}

UpdatePlatformDialog::~UpdatePlatformDialog() = default;

KivUpgradeDownloadingTip::KivUpgradeDownloadingTip(QWidget *parent)
    : TextDialogBase(parent, true)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setTitle(kivTr("dialog_title_downloading_tips"));
    setText(kivTr("upgrade_downloading_tips"));
    addConfirmButton(1, kivTr("ok"));
}

KivUpgradeDownloadingTip::~KivUpgradeDownloadingTip() = default;

KivUpgradeNoSpaceTip::KivUpgradeNoSpaceTip(QString requiredText, QWidget *parent)
    : TextDialogBase(parent, true)
    , m_requiredText(std::move(requiredText))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setTitle(kivTr("dialog_title_nospace_tips"));
    setText(kivTr("upgrade_nospace_tips"));
    addConfirmButton(1, kivTr("ok"));
}

KivUpgradeNoSpaceTip::~KivUpgradeNoSpaceTip() = default;

KivUninstallDialog::KivUninstallDialog(QWidget *parent)
    : TextDialogBase(parent)
    , m_viewModel(std::make_unique<KivUninstallDialogViewModel>(this))
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
                 kivTr("sure-to-uninstall-{}"));
    setText(kivTr("will-delete-this-game-from-you-system"));
    addConfirmButton(2, kivTr("uninstall"));
    addCancelButton(0, kivTr("cancel"));
}

KivUninstallDialog::~KivUninstallDialog() = default;

SSDMessageDialog::SSDMessageDialog(QString text, QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(kivTr("dialog_title_tips"));
    setText(text);
    addCancelButton(2, kivTr("yes"));
    addConfirmButton(0, kivTr("no"));
}

SSDMessageDialog::~SSDMessageDialog() = default;
