/*
 * Composes each dialog from the building blocks of its text dialog base: a title, one or two
 * buttons and usually the body text. A confirm button leads to acceptance and a cancel button to
 * rejection, whatever its label says, so the opener must go by the dialog's result. Two dialogs
 * also open a web address, which is stored by a setter and read only when the user acts. The
 * remaining dialogs just report the user's choice.
 */
#include "GameConfirmDialogs.h"

#include "ControlStyle.h"
#include "LinkOpener.h"

#include <QPushButton>
#include <QUrl>

namespace {

// "Cancel" (rejects) unless confirm-only, then "Confirm" (accepts).
void addConfirmButtons(TextDialogBase &dialog, bool confirmOnly)
{
    if (!confirmOnly)
        dialog.addCancelButton(0, kivTr("cancel"));
    dialog.addConfirmButton(2, kivTr("confirm"));
}

// An empty address opens nothing, so a dialog whose address was not set can still be closed with
// any button.
void openIfSet(const QString &url)
{
    if (!url.isEmpty())
        Util::openExternalLink(QUrl(url));
}

} // namespace

CommonConfirmDialog::CommonConfirmDialog(const QString &body, QWidget *parent,
                                         const QString &confirmLabel)
    : TextDialogBase(parent)
{
    setTitle(kivTr("dialog_title_tips"));
    addConfirmButton(2, confirmLabel);
    setText(body);
}

CommonConfirmDialog::~CommonConfirmDialog()
{
    qDebug("~CommonConfirmDialog");
}

CommonConfirmCancelDialog::CommonConfirmCancelDialog(const QString &body, QWidget *parent,
                                                     const QString &confirmLabel,
                                                     const QString &cancelLabel)
    : TextDialogBase(parent)
{
    setTitle(kivTr("dialog_title_tips"));
    // The buttons are kept for the accessors, through which the opener can change them after
    // construction.
    m_confirm = addConfirmButton(2, confirmLabel);
    m_cancel = addCancelButton(0, cancelLabel);
    setText(body);
}

CommonConfirmCancelDialog::~CommonConfirmCancelDialog()
{
    qDebug("~CommonConfirmCancelDialog");
}

// Differs from CommonConfirmCancelDialog in that the caller supplies the title and the confirm
// button is added with 1 instead of 2.
CommonLeftConfirmTextDialog::CommonLeftConfirmTextDialog(const QString &title, const QString &body,
                                                         const QString &confirmLabel,
                                                         const QString &cancelLabel,
                                                         QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(title);
    addConfirmButton(1, confirmLabel);
    addCancelButton(0, cancelLabel);
    setText(body);
}

CommonLeftConfirmTextDialog::~CommonLeftConfirmTextDialog()
{
    qDebug("~CommonLeftConfirmTextDialog");
}

CommonRepairConfirmDialog::CommonRepairConfirmDialog(QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(kivTr("dialog_title_tips"));
    addConfirmButton(2, kivTr("Missing_Game_File_Repair_Btn"));
    addCancelButton(0, kivTr("cancel"));
    setText(kivTr("Missing_Game_File_Repair_Text"));
}

CommonRepairConfirmDialog::~CommonRepairConfirmDialog()
{
    qDebug("~CommonRepairConfirmDialog");
}

CommonConfirmDialogWithLink::CommonConfirmDialogWithLink(const QString &body,
                                                         const QString &linkLabel, QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(kivTr("dialog_title_tips"));
    // "confirm" is only the label here. This is a cancel button, so pressing it rejects the
    // dialog, accepted() is not emitted and the link stays closed.
    addCancelButton(0, kivTr("confirm"));
    addConfirmButton(2, linkLabel);
    setText(body);
    // The address is read on acceptance, not at this point, so one given to setLinkUrl after
    // construction is used, and the last one set wins.
    connect(this, &QDialog::accepted, this, [this] { openIfSet(m_linkUrl); });
}

CommonConfirmDialogWithLink::~CommonConfirmDialogWithLink()
{
    qDebug("~CommonConfirmDialogWithLink");
}

void CommonConfirmDialogWithLink::setLinkUrl(const QString &url)
{
    m_linkUrl = url;
}

// The first argument is unnamed and ignored: the title is the fixed tips text, and only `body` is
// shown. ConfirmDialogVersion3 does show its first argument, so the same call gives a different
// title there.
ConfirmDialogVersion2::ConfirmDialogVersion2(const QString &, const QString &body, bool confirmOnly,
                                             QWidget *parent)
    : TextDialogBase(parent)
{
    setTitleWithoutClose(kivTr("dialog_title_tips"));
    addConfirmButtons(*this, confirmOnly);
    setText(body);
}

ConfirmDialogVersion2::~ConfirmDialogVersion2()
{
    qDebug("~ConfirmDialogVersion2");
}

ConfirmDialogVersion3::ConfirmDialogVersion3(const QString &title, const QString &body,
                                             bool confirmOnly, QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(title);
    addConfirmButtons(*this, confirmOnly);
    setText(body);
}

ConfirmDialogVersion3::~ConfirmDialogVersion3()
{
    qDebug("~ConfirmDialogVersion3");
}

GameLifecycleExitDialog::GameLifecycleExitDialog(QWidget *parent)
    : TextDialogBase(parent)
{
    setTitle(kivTr("game_crash_title"));
    // Feedback is built as a cancel button because it must end in a rejection, which leaves
    // acceptance to mean repair.
    QPushButton *feedback = addCancelButton(2, kivTr("game_crash_feedback"));
    // The feedback runs before the rejection closes the dialog.
    disconnect(feedback, &QPushButton::clicked, this, nullptr);
    // Slots in the same thread run in the order they were connected, so this connection must stay
    // ahead of the one to reject. The opener then gets the feedback signal before the dialog's
    // result.
    connect(feedback, &QPushButton::clicked, this, &GameLifecycleExitDialog::onFeedbackClicked);
    connect(feedback, &QPushButton::clicked, this, &QDialog::reject);
    addConfirmButton(0, kivTr("Missing_Game_File_Repair_Btn"));
}

GameLifecycleExitDialog::~GameLifecycleExitDialog()
{
    qDebug("~GameLifecycleExitDialog");
}

void GameLifecycleExitDialog::setFeedbackUrl(const QString &url)
{
    m_feedbackUrl = url;
}

void GameLifecycleExitDialog::onFeedbackClicked()
{
    // Without an address neither the link nor the signal follows, but the click still closes the
    // dialog through its second connection.
    if (m_feedbackUrl.isEmpty())
        return;
    openIfSet(m_feedbackUrl);
    emit sigFeedbackBtnClicked();
}

// The view model receives the dialog while it is still being constructed. That works because its
// constructor only stores the pointer and calls nothing on it.
TestAccountLimitDialog::TestAccountLimitDialog(const std::string &message, QWidget *parent)
    : TextDialogBase(parent)
    , m_viewModel(std::make_shared<TestAccountLimitDialogViewModel>(this))
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
                 kivTr("dialog_title_tips"));
    addConfirmButton(2, kivTr("download-confirm"));
    addCancelButton(0, kivTr("cancel"));
    // fromStdString reads the message as UTF-8, so callers must pass it in that encoding.
    setText(QString::fromStdString(message));
}

TestAccountLimitDialog::~TestAccountLimitDialog()
{
    qDebug("~TestAccountLimitDialog");
}
