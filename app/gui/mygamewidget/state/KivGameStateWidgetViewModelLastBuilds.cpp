// The game's last-build request and the emulator's download queue notice.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "LastBuildRequest.h"

#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <spdlog/spdlog.h>

// Requests the game's last build and, on a good answer, lets processGameUpdate go on; it also
// shows the notice for a Nubo download that has to wait its turn.
void KivGameStateWidgetViewModel::requestLastBuilds()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    games->getGameLastBuild(
        fsm::lastBuildRequest(m_gameId),
        [self = weakSelf()](ModelResult result, MyGames::GameBuildInfo::Res) {
            // The reply can outlive the view model, so it is locked first. Both the ok flag and
            // code 200 are required; any other answer is ignored.
            const auto vm = self.lock();
            if (vm && result.ok && result.code == 200)
                vm->processGameUpdate();
        });
}

// May be called with the FSM already in loading, as from prepareGameDownload. Both ways of closing
// therefore restore it, or the button would keep waiting for a download that never started.
void KivGameStateWidgetViewModel::showMulDownloadTips()
{
    if (!m_nuboGameMulDownloadingDialog) {
        m_nuboGameMulDownloadingDialog = new CommonConfirmDialog(
            kivTr("apk_install_queue"), getMainWindow(), kivTr("got-it"));
        connect(m_nuboGameMulDownloadingDialog, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("m_nuboGameMulDownloadingDialog accepted click");
            m_fsm->Restore();
        });
        connect(m_nuboGameMulDownloadingDialog, &QDialog::rejected, this,
                [this] { m_fsm->Restore(); });
    }
    m_nuboGameMulDownloadingDialog->open();
}
