/*
 * Maps a failure code and the player's choice to the next step of one edition's pipeline, mostly
 * by entering a state on its LauncherMgr. Some codes also change flags in LauncherConfig or emit a
 * signal of the K204Model. The model may be absent, so it is checked before each signal, and the
 * state changes do not depend on it.
 */
#include "K204ErrorHandler.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "TitleUtils.h"
#include "state/StateBase.h"

#include <spdlog/spdlog.h>

K204ErrorHandler::K204ErrorHandler(int edition, QObject *parent)
    : QObject(parent)
    , m_edition(edition)
{}

void K204ErrorHandler::handle(bool cancel, int code)
{
    SPDLOG_INFO("[k204] failure answer: code {} cancel {}", code, cancel);
    LauncherMgr *manager = LauncherMgr::instanceOf(m_edition);
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    const auto model = K204Model::modelForEdition(m_edition);
    switch (code) {
    case 0:
        if (cancel)
            manager->enter(StateId::Idle);
        else
            manager->enter(config->isExtendDownloadDone() ? StateId::Patch
                                                          : StateId::ExtendDownload);
        break;
    case 1:
    case 2:
        // Codes 1 and 2 start over from Init whether the player retried or cancelled.
        manager->enter(StateId::Init);
        break;
    case 3:
        if (cancel) {
            manager->enter(StateId::Idle);
            if (model)
                emit model->sigCancelDownloadAck();
        } else {
            manager->enter(StateId::DLPrepare);
        }
        break;
    case 4:
        // A retry requests the forced patch before the signal goes out; a cancel emits the same
        // signal without that request.
        if (!cancel)
            config->requestForcePatch(true);
        if (model)
            emit model->sigRepairFromCrash();
        break;
    case 6:
    case 9:
        // The choice is not read here; the current state decides. During ExtendDownload the
        // title's process is ended before Init is entered.
        if (manager->currentStateId() == StateId::ExtendDownload) {
            killGameProcess(manager->gameClientPath());
            manager->enter(StateId::Init);
        } else {
            manager->enter(StateId::Idle);
        }
        break;
    case 8:
    case 11:
        if (cancel)
            manager->enter(StateId::Idle);
        else
            manager->sendGameCommand(4);
        break;
    case 10:
        if (cancel)
            manager->enter(StateId::Init);
        else
            manager->setPatchOnlyOfPatchState();
        break;
    case 12:
        // For codes 12 to 14 a cancel does nothing, so the pipeline stays in its current state.
        if (!cancel)
            manager->enter(StateId::InstallSync);
        break;
    case 13:
        if (!cancel)
            manager->enter(StateId::DLPrepare);
        break;
    case 14:
        if (!cancel) {
            // Both flags are cleared before the download starts, so it does not begin with the
            // edition still marked as finished or installed.
            config->setAllFinish(false);
            config->setInstalled(false);
            manager->onStartDownloadSlot();
        }
        break;
    default:
        break;
    }
}
