/*
 * Carries one edition's K204Model reports to the progress line through the delegate, and carries
 * the user's cancel answer back as a signal on that same model. onAttached has to come first: it
 * stores the edition by which confirmCancel and both answer slots look the model up, and until
 * then that edition is 0. The delegate is held as a plain pointer without ownership.
 */
#include "T8ProgressInfoViewModel.h"

#include "T8GeneralDialog.h"

#include "ControlStyle.h"
#include "K204Model.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"

#include <spdlog/spdlog.h>

T8ProgressInfoViewModel::T8ProgressInfoViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void T8ProgressInfoViewModel::onAttached(int edition)
{
    m_edition = edition;
    const auto title = K204Model::modelForEdition(edition);
    K204Model *t = title.get();
    connect(t, &K204Model::sigProgressDescUpdate, this,
            [this](const QString &text) { m_delegate->setStatusText(text); });
    connect(t, &K204Model::sigSpeedDesc, this,
            [this](const QString &text) { m_delegate->setSpeedText(text); });
    // Pause is offered once the extend download has started and hidden while it is still
    // initialising; cancel is hidden in both phases.
    connect(t, &K204Model::sigExtendDownloadStart, this, [this] {
        m_delegate->setPauseHidden(false);
        m_delegate->setCancelHidden(true);
    });
    connect(t, &K204Model::sigExtendDownloadInit, this, [this] {
        m_delegate->setPauseHidden(true);
        m_delegate->setCancelHidden(true);
    });
    for (auto done : {&K204Model::sigPatchComplete, &K204Model::sigExtendDownloadComplete})
        connect(t, done, this, [this] { m_delegate->clearTexts(); });
    // weak_from_this needs a shared_ptr that already owns this object. If onAttached ran earlier,
    // the weak pointer would be empty and the handler would return at once.
    connect(t, &K204Model::sigT8SwitchVersion, this,
            [self = weak_from_this()](bool show) {
                const auto vm = self.lock();
                if (!vm || !vm->m_delegate)
                    return;
                SPDLOG_INFO("t8: visiable value: {} for cancel button on slot signal "
                            "sigT8SwitchVersion ",
                            show);
                vm->m_delegate->setCancelHidden(false);
            });
}

void T8ProgressInfoViewModel::confirmCancel()
{
    // Read once, because the same answer picks both the text and the slot below; the dialog then
    // can't announce one kind of cancel and carry out the other.
    const bool downgrade = K204Model::modelForEdition(m_edition)->isPatchFromGame();
    const QString content
        = downgrade ? kivTr("If-you-cancel-you-will-need-to-click-to-switch-again-in-the-game-Do-you-want-to-cancel-the-download")
                    : QStringLiteral("是否取消下载？（会删除已下载文件）");
    auto *dialog = new T8GeneralDialog(m_edition, QStringLiteral("警告"), content,
                                       QStringLiteral("取消"), QStringLiteral("确定"),
                                       getMainWindow());
    // Only acceptance is connected, so rejecting the dialog leaves the download running.
    connect(dialog, &QDialog::accepted, this,
            downgrade ? &T8ProgressInfoViewModel::onConfirmCancelInDowngradeMode
                      : &T8ProgressInfoViewModel::onConfirmCanel);
    dialog->setProperty("type", -1);
    dialog->open();
}

void T8ProgressInfoViewModel::onConfirmCanel()
{
    emit K204Model::modelForEdition(m_edition)->sigCancelDownload(false);
}

void T8ProgressInfoViewModel::onConfirmCancelInDowngradeMode()
{
    emit K204Model::modelForEdition(m_edition)->sigCancelDownload(true);
}
