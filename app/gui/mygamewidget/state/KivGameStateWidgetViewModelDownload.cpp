// The download road from the click to the running download, the server's download check with its
// three dialogs, the DLC download of the menu, and the install phase after the transfer.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "InstalledDlcs.h"
#include "LastBuildRequest.h"
#include "StateClock.h"

#include "AppEnvironment.h"
#include "AppRegularModel.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <nlohmann/json.hpp>

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <exception>

// Carries a game download from the click to the install phase and answers the models' signals on
// the way. A click first records its start and resolves the API host; only a resolved host leads
// to downloadGame, which filters repeats and running downloads, moves the FSM to loading and
// starts the platform update check. The server's verdict later arrives in onAppDownloadCheckAck
// and either goes on to the registration limit or opens one of three dialogs. The models are
// shared, so their signals carry a game id and the handlers drop those of other games. Ways out
// that give the download up bring the FSM back with Restore or Reset, so that the button does not
// stay in a loading state.
void KivGameStateWidgetViewModel::connectDownloadActions()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    connect(gameState.get(), &GameStateModel::sigDownloadVerifyProgress, this,
            &KivGameStateWidgetViewModel::onDownloadVerify);
    connect(gameState.get(), &GameStateModel::sigInstallProgress, this,
            &KivGameStateWidgetViewModel::onInstall);
    connect(gameState.get(), &GameStateModel::sigInstallError, this,
            &KivGameStateWidgetViewModel::onInstallError);
    connect(games.get(), &MyGamesModel::sigFetchAndDownloadGameAck, this,
            &KivGameStateWidgetViewModel::onFetchAndDownloadGameAck);
    connect(games.get(), &MyGamesModel::sigAppDownloadCheckAck, this,
            &KivGameStateWidgetViewModel::onAppDownloadCheckAck);
}

// Does the bookkeeping for the click and then starts an asynchronous host lookup, which serves as
// the network check. The FSM is not touched yet, so a click without network leaves the button as
// it was.
void KivGameStateWidgetViewModel::downloadAction()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    try {
        // An exception from the bookkeeping is only logged; the lookup below still runs, so a
        // failed record never blocks the download.
        repository->setBehaviorDownloadStartForBehavior(m_gameId, fsm::StateClock::nowSeconds());
        // The continue flag is set to 0 only for the game the channel package belongs to, and only
        // if a package index is stored. With channel id "15", m_gameId 15 and index 2 it is
        // written; with m_gameId 20 nothing happens. The empty check comes first because toInt
        // turns an empty string into 0.
        const std::string channelGameId = repository->channelGameId();
        if (!channelGameId.empty() && QString::fromStdString(channelGameId).toInt() == m_gameId
            && repository->downloadPkgIndexForBehavior(m_gameId) != 0)
            repository->setBehaviorDownloadContinueForBehavior(m_gameId, 0);
    } catch (const std::exception &) {
        SPDLOG_ERROR("[rule] op reg setDownloadStartForBehavior or "
                     "setDownloadIsContinueStateForBehavior exception");
    }
    // The host alone: the address may carry a port or a path.
    const QString host = QUrl(QString::fromStdString(AppEnvironment::instance().apiBaseUrl())).host();
    // Passing this as receiver makes Qt deliver the result through the event loop, and drop it if
    // the view model is destroyed before the lookup ends.
    QHostInfo::lookupHost(host, this, &KivGameStateWidgetViewModel::onLookupDownloadHost);
}

// Only the success of the lookup counts; the resolved addresses are not used. On failure the FSM
// has not advanced, so there is nothing to restore.
void KivGameStateWidgetViewModel::onLookupDownloadHost(const QHostInfo &info)
{
    if (info.error() == QHostInfo::NoError) {
        downloadGame();
        return;
    }
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigNetworkError();
    SPDLOG_INFO("Download: check network failed.");
}

// Runs the guards before anything is reported or advanced: a refused click sends no behavior
// report and does not reach DownloadLoading.
void KivGameStateWidgetViewModel::downloadGame()
{
    const qint64 now = fsm::StateClock::nowSeconds();
    // Zero means no click so far. Times are whole seconds: after an accepted click at 100, another
    // at 100 is dropped (100 < 101) and one at 101 passes. A dropped click does not move the
    // stored time, so repeated clicking cannot stretch the pause.
    if (m_lastDownloadClickTime != 0 && now < m_lastDownloadClickTime + 1) {
        SPDLOG_INFO("downloadAction duplicate click");
        return;
    }
    m_lastDownloadClickTime = now;
    const auto toolApps = ModelProvider::getModel<AppRegularModel>();
    if (toolApps && toolApps->isDownloading(m_gameId)) {
        SPDLOG_INFO("downloading,{}", m_gameId);
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Only one such download may run at a time, so a second one gets the queue notice instead of
    // starting.
    if (games->isNuboApp(m_gameId) && NuboManager::getInstance().isGameDownloading()) {
        showMulDownloadTips();
        return;
    }
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (behavior) {
        // Before the channel is released the package download is reported as well; the ordinary
        // click report follows in both cases.
        if (!repository->isChannelReleased())
            behavior->channelPkgGameBeginDownload();
        behavior->reportDownloadGameClick(m_gameId);
    }
    // The loading state is entered before the check starts, so whatever the check leads to finds
    // the FSM already in the download and can restore it from there.
    m_fsm->Advance(CGDownloadCode::DownloadLoading);
    checkPlatformUpdate();
}

// Turns the server's verdict into the next step. Either a set can_download or an error code of 0
// is enough to go on: can_download true with code 1 still passes, while can_download false with
// code 2 opens the dialog with a choice.
void KivGameStateWidgetViewModel::onAppDownloadCheckAck(int gameId,
                                                        CommonDataType::AppDownloadCheckItem item)
{
    if (gameId != m_gameId)
        return;
    if (item.can_download || item.error_code == 0) {
        checkRegLimit();
        return;
    }
    const QString tips = QString::fromStdString(item.download_limit_tips);
    // Code 1 leaves no choice but another folder, code 2 lets the user keep the chosen one, and
    // any other non-zero code counts as an unmet device requirement.
    if (item.error_code == 1)
        showForceDownloadInSSDDialog(tips);
    else if (item.error_code == 2)
        showOptionDownloadInSSDDialog(tips);
    else
        showDeviceRequireDialog(tips, QString::fromStdString(item.system_requirement_intro_url));
}

// Gives up the current attempt: forgets the chosen install path, hides the path selection and
// restores the FSM. The dialog handlers call it before animateClick, so that the new click starts
// from the restored state and without the old folder.
void KivGameStateWidgetViewModel::dismissDownload()
{
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->clearInstallPath(m_gameId);
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        emit gameState->sigHidePathSelectUI(m_gameId);
    m_fsm->Restore();
}

// Both answers do the same, so closing the dialog is no way to keep the refused folder. The dialog
// is created and connected once and then reopened; connecting at each opening would run the
// handlers several times per answer.
void KivGameStateWidgetViewModel::showForceDownloadInSSDDialog(const QString &tips)
{
    if (!m_forceDownloadInSSDDlg) {
        m_forceDownloadInSSDDlg = new CommonConfirmDialog(tips, getMainWindow(), kivTr("confirm"));
        connect(m_forceDownloadInSSDDlg, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("forceDownloadInSSDDlg accepted click");
            dismissDownload();
            m_delegate->animateClick();
        });
        connect(m_forceDownloadInSSDDlg, &QDialog::rejected, this, [this] {
            SPDLOG_INFO("forceDownloadInSSDDlg rejected click");
            dismissDownload();
            m_delegate->animateClick();
        });
    }
    m_forceDownloadInSSDDlg->open();
}

// Accepting drops the folder and clicks again, as in the forced dialog; rejecting is the answer
// that continues the download.
void KivGameStateWidgetViewModel::showOptionDownloadInSSDDialog(const QString &tips)
{
    if (!m_optionDownloadInSSDDlg) {
        m_optionDownloadInSSDDlg = new CommonLeftConfirmTextDialog(
            kivTr("dialog_title_tips"), tips, kivTr("yes"), kivTr("no"), getMainWindow());
        connect(m_optionDownloadInSSDDlg, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("optionDownloadInSSDDlg accepted click");
            dismissDownload();
            m_delegate->animateClick();
        });
        // "No" keeps the chosen folder; the download goes on through the registration limit.
        connect(m_optionDownloadInSSDDlg, &QDialog::rejected, this, [this] {
            SPDLOG_INFO("optionDownloadInSSDDlg rejected click");
            checkRegLimit();
        });
    }
    m_optionDownloadInSSDDlg->open();
}

// Accepting opens the page on the requirements in the system's browser, rejecting only closes.
// Both end the attempt, and neither clicks again, since another folder would not change the
// device.
void KivGameStateWidgetViewModel::showDeviceRequireDialog(const QString &tips, const QString &url)
{
    if (!m_deviceRequireDlg) {
        m_deviceRequireDlg = new CommonLeftConfirmTextDialog(kivTr("dialog_title_tips"), tips,
                                                             kivTr("game-configure-requirement"),
                                                             kivTr("confirm"), getMainWindow());
        connect(m_deviceRequireDlg, &QDialog::accepted, this, [this, url] {
            SPDLOG_INFO("deviceRequireDlg accepted click");
            QDesktopServices::openUrl(QUrl(url));
            dismissDownload();
        });
        connect(m_deviceRequireDlg, &QDialog::rejected, this, [this] {
            SPDLOG_INFO("deviceRequireDlg rejected click");
            dismissDownload();
        });
    }
    m_deviceRequireDlg->open();
}

// Splits the road by kind of game. For a Nubo game a running download is checked first, so the
// queue notice wins over both the version check and the installation of Nubo itself; other games
// go straight to their package information.
void KivGameStateWidgetViewModel::prepareGameDownload()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    if (games->isNuboApp(m_gameId)) {
        if (NuboManager::getInstance().isGameDownloading())
            showMulDownloadTips();
        else if (isNuboInstall())
            checkNuboVersion();
        else
            downloadNuboFirst();
        return;
    }
    gameState->prepareDownloadPackageInfo(m_gameId);
}

// The answer to the fetch decides whether there is something to download. Without data the FSM is
// restored, because no later signal would take the button out of loading.
void KivGameStateWidgetViewModel::onFetchAndDownloadGameAck(int gameId, bool hasData)
{
    if (gameId != m_gameId)
        return;
    if (hasData) {
        requestGameDownload();
        return;
    }
    SPDLOG_INFO("[mb] game id: {} no data was fetched, maybe it is empty, so will to restore ui",
                gameId);
    m_fsm->Restore();
}

// Adds the chosen DLCs to the installed ones, stores the result as the game's target list and
// starts an update once the last build has been requested. An empty choice returns before the FSM
// or the repository is touched.
void KivGameStateWidgetViewModel::downloadDlcAction(std::vector<int> app_content_ids)
{
    if (app_content_ids.empty()) {
        SPDLOG_INFO("app_content_ids size is zero");
        return;
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The target list names the whole wanted set, not just the additions: with 11 and 12 installed
    // and 13 chosen it holds 11, 12 and 13.
    std::vector<int> ids = fsm::installedDlcIds(repository->dlcs(m_gameId));
    ids.insert(ids.end(), app_content_ids.begin(), app_content_ids.end());
    nlohmann::json targets = nlohmann::json::array();
    // Each id becomes an object such as {"app_content_id":13,"version_code":""}; the version stays
    // empty here.
    for (int id : ids)
        targets.push_back({{"app_content_id", id}, {"version_code", ""}});
    const std::string text = targets.dump();

    m_fsm->Advance(CGDownloadCode::UpdateLoading);
    // The targets are stored before the request below is filled, because that request asks the
    // games model for the target DLC ids.
    repository->setTargetDlcs(m_gameId, text);
    const int appId = fsm::lastBuildAppId(m_gameId);
    MyGames::GameBuildInfo::Req request;
    request.appIds = {std::to_string(appId)};
    request.grayScaleTags = repository->grayScaleTags(appId);
    request.dlcs = games->getTargetDlcIds(appId);
    // The reply may come after the view model is gone, hence the weak reference. Its result is not
    // looked at: updateGame runs after a failed request too.
    games->getGameLastBuild(request, [self = weakSelf()](ModelResult, MyGames::GameBuildInfo::Res) {
        if (const auto vm = self.lock())
            vm->updateGame(vm->m_gameId);
    });
}

// The progress arrives as ready text and is shown before the state changes. Only the exact text
// "100%" moves on to DownloadVerify; "99%" or "100.0%" keeps the game in DownloadInstall.
void KivGameStateWidgetViewModel::onInstall(int gameId, const QString &progress)
{
    if (gameId != m_gameId)
        return;
    m_delegate->updateDownloadProgress(gameId, progress, {}, {}, {}, {});
    m_fsm->Advance(progress == QLatin1String("100%") ? CGDownloadCode::DownloadVerify
                                                     : CGDownloadCode::DownloadInstall);
}

// Wipes the version codes and the target DLCs of the failed install, so that they do not carry
// over into the next attempt. The FSM is reset while the download version code is still stored;
// that one is removed last.
void KivGameStateWidgetViewModel::onInstallError(int, int gameId)
{
    if (gameId != m_gameId)
        return;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setVersionCode(gameId, QString());
    repository->removeUpdateVersionCode(gameId);
    repository->removeTargetDlcs(gameId);
    m_fsm->Reset();
    repository->removeDownloadVersionCode(gameId);
}

void KivGameStateWidgetViewModel::onDownloadVerify(int gameId, float progress)
{
    if (gameId == m_gameId)
        m_delegate->setVerifyProgress(progress);
}

// Applies to game 1 alone; every other id answers false. For game 1 the answer is true unless
// every condition is met: installer flag set, expected values present, install folder known, and
// the whitelist file's text equal to one of the values.
bool KivGameStateWidgetViewModel::needReInstall(int gameId)
{
    if (gameId != 1)
        return false;
    bool result = true;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // The values are copied into a local vector, so the loop below does not depend on the lifetime
    // of what getExtendData returns.
    const std::vector<std::string> values = games->getExtendData(gameId).spec_file_values;
    if (repository->hasInstallerFlag(gameId) && !values.empty()) {
        const QString folder = repository->installPathEx(gameId);
        if (!folder.isEmpty()) {
            QFile file(folder + QStringLiteral("/varsk_dll_load_whitelist"));
            // A file that cannot be opened is treated as empty text. The comparison covers the
            // whole content: with the values "a" and "b", a file holding "b" needs no reinstall,
            // while "b" followed by a line break does.
            const std::string content
                = file.open(QIODevice::ReadOnly | QIODevice::Text) ? file.readAll().toStdString()
                                                                   : std::string();
            for (const std::string &value : values) {
                if (content == value) {
                    result = false;
                    break;
                }
            }
        }
    }
    SPDLOG_WARN("[v63]check game status: need to reinstall with {}", result);
    return result;
}
