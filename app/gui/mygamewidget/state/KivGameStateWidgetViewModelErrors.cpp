// A failed download, update or emulator step: which page answers, the dialogs with their retry,
// and the clean-up after the third failure of a first download.
#include "KivGameStateWidgetViewModel.h"
#include "SpecialGames.h"

#include "FSM.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "FirstDownloadCleanup.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivDialogDownloadError.h"
#include "KivDialogSpaceError.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

using fsm::kNuboGameId;

namespace {

// These codes get an answer of their own in onError or retryDownload; any other code ends in the
// general download error dialog.
constexpr int kMissingFilesCode = 2006;
constexpr int kToolsMissingCode = -9999;
constexpr int kDiskFullCode = 9;
// This code is shown in the general dialog too; only its retry differs, leading to a help article
// instead of a new download.
constexpr int kFolderAccessCode = 208;
// The feedback page's kind for one article of the questions and answers.
constexpr int kFaqArticlePage = 4;

} // namespace

// The signal's third argument is not needed here and is dropped by the lambda.
void KivGameStateWidgetViewModel::connectDownloadErrors()
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    connect(gameState.get(), &GameStateModel::sigError, this,
            [this](int errorCode, int gameId, int) { onError(errorCode, gameId); });
}

// Decides whether the error concerns this game, clears the Nubo download mark and then picks one
// answer: repair prompt, missing-tools notice, clean-up after repeated failures, or the error
// dialog with retry. The first two return before the failure counter and so never bring the
// clean-up closer.
void KivGameStateWidgetViewModel::onError(int errorCode, int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    NuboManager &nubo = NuboManager::getInstance();
    bool nuboMark = false;
    if (gameId == m_gameId && gameId != kNuboGameId) {
        nuboMark = games->isNuboApp(m_gameId);
    } else if (gameId == kNuboGameId) {
        // An error of Nubo itself belongs to the game that was waiting for it. If the marked game
        // is 15, only the view model of game 15 goes on; a mark of 0 means that no game is
        // waiting, and all of them return.
        const int markedGameId = nubo.getDownloadingGameId();
        if (markedGameId == 0 || markedGameId != m_gameId) {
            SPDLOG_INFO("download nubo, not current downloadingGameId, "
                        "currentDownloadGameId={0},m_gameId={1}",
                        markedGameId, m_gameId);
            return;
        }
        nuboMark = true;
    } else {
        return;
    }
    // The mark is cleared before any of the branches below can return, so none of them leaves a
    // failed download marked as running.
    if (nuboMark)
        nubo.setGameDownloading(gameId, false);

    if (errorCode == kMissingFilesCode) {
        m_fsm->Advance(CGDownloadCode::DownloadError);
        if (!m_repairConfirmDialog) {
            m_repairConfirmDialog = new CommonRepairConfirmDialog(getMainWindow());
            connect(m_repairConfirmDialog, &QDialog::accepted, this,
                    &KivGameStateWidgetViewModel::requestBuildInfoForRepair);
        }
        m_repairConfirmDialog->open();
        return;
    }
    if (errorCode == kToolsMissingCode) {
        m_fsm->Advance(CGDownloadCode::DownloadError);
        // This notice is built for each error and deletes itself on closing, so no member has to
        // track it.
        auto *dialog = new CommonConfirmDialog(kivTr("download-tools-miss"), getMainWindow(),
                                               kivTr("confirm"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return;
    }
    // The counter goes from 0 to 1 to 2 with the first two failures; the third finds 2 and lands
    // here. If the game is installed, the counter only starts over and the usual dialog follows,
    // so the files of a working game are not removed.
    if (m_downloadErrorCount >= 2 && !games->isNuboApp(m_gameId)) {
        m_downloadErrorCount = 0;
        if (m_fsm->isNotInstalled()) {
            const auto repository = ModelProvider::getModel<RepositoryModel>();
            // The files must go before clearInstallPath, which forgets the folder they are looked
            // up in. The half-finished flags go as well, so that the next start does not count as
            // a continuation.
            removeFirstDownloadFiles(repository->installPath(m_gameId));
            repository->clearInstallPath(m_gameId);
            repository->removeHalfDownloadFlags(m_gameId);
            repository->removeHalfRepairFlag(m_gameId);
            m_fsm->Advance(CGDownloadCode::DownloadError);
            // The click comes after DownloadError is set, so it acts on the error state and starts
            // over without showing a dialog.
            m_delegate->animateClick();
            return;
        }
    }
    ++m_downloadErrorCount;
    m_fsm->Advance(CGDownloadCode::DownloadError);
    // Only the latest error dialog is kept. deleteLater lets an old one finish a signal handler it
    // may still be in.
    if (m_downloadErrorDialog)
        m_downloadErrorDialog->deleteLater();
    const int updateFlag = games->isBuildUpdateAvailable(m_gameId) ? 1 : 0;
    FloatMessageBase *dialog;
    if (errorCode == kDiskFullCode)
        dialog = new KivDialogSpaceError(gameId, updateFlag, KivDialogSpaceError::kGameItself,
                                         getMainWindow());
    else
        dialog = new KivDialogDownloadError(errorCode, gameId, updateFlag, getMainWindow());
    m_downloadErrorDialog = dialog;
    // The error code travels with the dialog, because what accepting means depends on it.
    connect(dialog, &KivFloatWidget::accepted, this,
            [this, errorCode] { retryDownload(errorCode); });
    connect(dialog, &KivFloatWidget::rejected, this, [] {
        if (const auto model = ModelProvider::getModel<MyGamesModel>())
            emit model->sigFeedback();
    });
    dialog->open();
}

// Goes through the cases in order: folder access opens the tutorial, a failed update only closes,
// a failed uninstall is started again, and what remains repeats the click. The uninstall check
// keeps a retry from turning a wanted removal into a download.
void KivGameStateWidgetViewModel::retryDownload(int errorCode)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (errorCode == kFolderAccessCode) {
        // The tutorial on folder permissions: the article named by the address's last segment.
        const QString address
            = QString::fromStdString(AppEnvironment::instance().feedbackQaDetailUrl(errorCode));
        // An address ending in "/qa/208" gives "208". Without any slash lastIndexOf returns -1, so
        // mid(0) takes the whole text.
        const QString articleId = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
        emit games->sigFeedbackNavigate(kFaqArticlePage, {{QStringLiteral("id"), articleId}});
        return;
    }
    // After a failed update accepting only closes; the next click retries.
    if (games->isBuildUpdateAvailable(m_gameId))
        return;
    if (NuboManager::getInstance().getUninstallGameId() == m_gameId) {
        SPDLOG_INFO("retry uninstall nubo game, gameId={}", m_gameId);
        onUninstallAction();
        return;
    }
    m_delegate->animateClick();
}

// Collects the file paths listed in the game's version information and hands them to the install
// helper, so the removal works from that list and not from a scan of the folder.
void KivGameStateWidgetViewModel::removeFirstDownloadFiles(const QString &installPath)
{
    QStringList files;
    for (const DownloadFileEntry &file :
         ModelProvider::getModel<MyGamesModel>()->getGameVersionInfo(m_gameId).main_content.files)
        files << QString::fromStdString(file.path);
    install::removeFirstDownloadFiles(installPath, files, m_gameId);
}
