/*
 * Asks whether running games may be quit and reports a yes as a signal. A click on the force-quit
 * button goes to the view model, which calls its delegate, here the dialog itself, and the dialog
 * emits sigGamesKilledFinished. Nothing in this code quits a game.
 */
#include "KivGameRunningTipDialog.h"

#include "ControlStyle.h"
#include "FloatTitleRow.h"

#include <QLabel>
#include <QPushButton>

KivGameRunningTipDialogViewModel::KivGameRunningTipDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivGameRunningTipDialogViewModel::forwardGamesKilledFinished()
{
    if (m_delegate)
        m_delegate->onGamesKilledFinished();
}

KivGameRunningTipDialog::KivGameRunningTipDialog(int logoutFlag, QWidget *parent)
    : FloatTextBase(parent)
    , m_viewModel(std::make_shared<KivGameRunningTipDialogViewModel>(this))
    , m_logoutFlag(logoutFlag)
{
    const FloatTitleRow title = addFloatTitleRow(
        titleLayout(), card(), QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
        kivTr("dialog_title_tips"));
    title.title->setStyleSheet(titleStyleTemplate().arg(16));
    connect(title.close, &QPushButton::clicked, this, &QWidget::hide);

    // The roles are turned round: "Cancel" is the confirm button and force quit the cancel button.
    // Acceptance therefore means that the games keep running, and a caller must wait for the
    // signal before quitting them.
    addConfirmButton(1, kivTr("cancel"));
    QPushButton *forceQuit = addCancelButton(0, kivTr("force_exit"));
    // Any non-zero flag selects the sign-out text.
    setText(kivTr(m_logoutFlag ? QT_TRANSLATE_NOOP("KIV", "logout_exit_game_text")
                               : QT_TRANSLATE_NOOP("KIV", "switch_account_exit_game_text")));
    // Only the player's own choice quits the games: a passive logout rejects the panel too.
    connect(forceQuit, &QPushButton::clicked, m_viewModel.get(),
            &KivGameRunningTipDialogViewModel::forwardGamesKilledFinished);
}

KivGameRunningTipDialog::~KivGameRunningTipDialog()
{
    qDebug("~KivGameRunningTipDialog");
}

void KivGameRunningTipDialog::onGamesKilledFinished()
{
    emit sigGamesKilledFinished();
}
