/*
 * Decides when the download menu's list gains or loses an entry, from nothing but game ids and
 * status codes. attach() connects the models, the slots filter and translate the codes, and the
 * delegate carries out the change. No list is kept here, so whether an entry exists for an id is
 * the delegate's matter.
 */
#include "KivMenuDownloadViewModel.h"

#include "AppRegularModel.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"

#include <QDebug>

namespace {

// The launcher's own tools and the emulator download through other paths; the emulator (101)
// still leaves the list when it starts uninstalling.
bool isIgnoredDownload(int gameId)
{
    return gameId == 36 || gameId == 37 || gameId == 49 || gameId == 101;
}

bool isIgnoredState(int gameId)
{
    return gameId == 36 || gameId == 37 || gameId == 49;
}

void logUnknownStatus(int status)
{
    qDebug().noquote() << QStringLiteral("Download Status[download menu]: %1 not recognized.")
                                  .arg(status);
}

} // namespace

KivMenuDownloadViewModel::KivMenuDownloadViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

KivMenuDownloadViewModel::~KivMenuDownloadViewModel()
{
    qDebug() << "~KivMenuDownloadViewModel";
}

void KivMenuDownloadViewModel::attach()
{
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    const auto apps = ModelProvider::getModel<AppRegularModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    connect(regular.get(), &GameRegularModel::sigUpdateStatus, this,
            &KivMenuDownloadViewModel::onDownloadEvent);
    connect(apps.get(), &AppRegularModel::sigUpdateStatus, this,
            &KivMenuDownloadViewModel::onDownloadEvent);
    connect(state.get(), &GameStateModel::sigUpdateStatus, this,
            &KivMenuDownloadViewModel::onGameStateUpdateStatus);
    // The lambda drops the signal's third argument, which onError() does not take.
    connect(state.get(), &GameStateModel::sigError, this,
            [this](int errorCode, int gameId, int) { onError(errorCode, gameId); });
    connect(state.get(), &GameStateModel::sigInstallError, this,
            &KivMenuDownloadViewModel::onError);
}

void KivMenuDownloadViewModel::onDownloadEvent(int gameId, int status)
{
    if (isIgnoredDownload(gameId))
        return;
    switch (status) {
    case 1:
        qDebug().noquote() << QStringLiteral("create download item: %1").arg(gameId);
        m_delegate->prependItem(gameId);
        break;
    case 3:
    // These codes are known but leave the list as it is; naming them keeps them out of the unknown
    // status log below.
    case 4:
    case 6:
    case 7:
    case 9:
        break;
    case 11:
        // A finished entry is given 1000 ms before it goes, a cancelled one (12) goes with no
        // delay.
        m_delegate->removeItem(gameId, 1000);
        break;
    case 12:
        m_delegate->removeItem(gameId, 0);
        qDebug().noquote() << QStringLiteral("cancel download: %1").arg(gameId);
        break;
    default:
        logUnknownStatus(status);
    }
}

void KivMenuDownloadViewModel::onGameStateUpdateStatus(int gameId, int status)
{
    if (isIgnoredState(gameId))
        return;
    // 13 is the one code this signal acts on, and any other is only logged.
    if (status == 13)
        m_delegate->removeItem(gameId, 0);
    else
        logUnknownStatus(status);
}

// Both error signals end here. The code is unused, since the list needs only the id, and the entry
// gets the same 1000 ms as a finished one.
void KivMenuDownloadViewModel::onError(int, int gameId)
{
    m_delegate->removeItem(gameId, 1000);
}
