/*
 * Fills three dialogs entirely from their constructors: title, buttons, size and text go to the
 * text dialog base, and nothing here shows a dialog or acts on its answer. The two tips number
 * their buttons alike, 1 for confirm and 0 for cancel. The system warning has a confirm button
 * numbered 2 and no cancel button.
 */
#include "T8TipDialogs.h"

#include "ControlStyle.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

// The size is that of the dialog's content, handed to the base as two separate values. The system
// warning does not call this.
void fixPanelSize(DialogBase &dialog, const QSize &size)
{
    dialog.setContentWidth(size.width());
    dialog.setContentHeight(size.height());
}

} // namespace

T8DownloadTipsDialog::T8DownloadTipsDialog(QWidget *parent)
    : TextDialogBase(parent, true)
{
    const QString body = kivTr("When-upgrading-the-old-version-will-be-uninstalled-and-the-new-version-will-be-installed-Is-it-an-upgrade-The-new-version-features-upgraded-graphics-and-richer-content-so-we-recommend-upgrading");
    setTitle(kivTr("download-tips"));
    addConfirmButton(1, kivTr("ok"));
    addCancelButton(0, kivTr("cancel"));
    fixPanelSize(*this, kSize);
    setText(body);
}

T8DownloadTipsDialog::~T8DownloadTipsDialog()
{
    SPDLOG_INFO("~T8DownloadTipsDialog");
}

// The base class is complete before the members are initialised, so panel() can already serve as
// the box's parent here.
T8UpgradeTipsDialog::T8UpgradeTipsDialog(QWidget *parent)
    : TextDialogBase(parent, true)
    , m_noMoreTips(new QCheckBox(kivTr("no-tips-again"), panel()))
{
    setTitle(kivTr("upgrade-tips"));
    addConfirmButton(1, kivTr("ok"));
    addCancelButton(0, kivTr("cancel"));
    fixPanelSize(*this, kSize);
    setText(kivTr("The-new-version-features-upgraded-graphics-and-richer-content-Should-we-switch-to-Tarn-Fell-After-downloading-the-new-version-you-can-switch-back-to-the-old-version-within-the-game"));
    m_noMoreTips->setCursor(Qt::PointingHandCursor);
    m_noMoreTips->setStyleSheet(QStringLiteral(
        "QCheckBox{font-family: \"Microsoft YaHei\", \"Microsoft YaHei UI\", \"PingFang SC\", "
        "\"Hiragino Sans GB\", \"Source Han Sans CN\", sans-serif; font-size: 14px; "
        "color: rgba(255,255,255,90%);}"));
    bodyLayout()->addSpacing(16);
    bodyLayout()->addWidget(m_noMoreTips);
    // Signal to signal: a tick or untick goes straight out as checked(). Nothing is stored here,
    // so keeping the choice is left to whoever connects.
    connect(m_noMoreTips, &QCheckBox::toggled, this, &T8UpgradeTipsDialog::checked);
}

T8UpgradeTipsDialog::~T8UpgradeTipsDialog()
{
    SPDLOG_INFO("~T8UpgradeTipsDialog");
}

SystemWaringDialog::SystemWaringDialog(QWidget *parent)
    : TextDialogBase(parent, true)
{
    setTitle(kivTr("dialog_title_tips"));
    addConfirmButton(2, kivTr("dialog_confirm"));
    setText(kivTr("system-version-waring-tips"));
}
