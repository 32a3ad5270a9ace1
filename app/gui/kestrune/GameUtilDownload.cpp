// The download road (request guard, edition questions, host look-up, limit, action, preparation,
// disk and system check) and the download notices with the folder repair.
#include "GameUtil.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DiskUtil.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "KivDialogDownloadError.h"
#include "KivMainViewManager.h"
#include "KivUpgradeError.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "RootPathLauncher.h"
#include "StateClock.h"
#include "T559Model.h"

#include <QHostInfo>
#include <QUrl>

#include <spdlog/spdlog.h>

namespace {

// A notice that is made once and opened again on each report.
void openNotice(QPointer<CommonConfirmDialog> &notice, const QString &text)
{
    if (!notice)
        notice = new CommonConfirmDialog(text, getMainWindow(), kivTr("confirm"));
    notice->open();
}

} // namespace

// ---- the request ----

void GameUtil::onDownloadGameReq(int gameId, bool half)
{
    if (gameId != m_gameId)
        return;
    ModelProvider::getModel<BehaviorModel>()->t559InstallGame();
    const qint64 now = fsm::StateClock::steadyMilliseconds();
    if (m_lastDownloadReqMs != 0 && now - m_lastDownloadReqMs < kDownloadRequestGuardMs) {
        SPDLOG_WARN("onDownloadGameReq: two frequency, about to return.");
        return;
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto title = ModelProvider::getModel<T559Model>();
    const QString chosen = repository->pkgIndex(kTitleGameId);
    const QStringList packages
        = ModelProvider::getModel<MyGamesModel>()->getMultiPkgIds(kTitleGameId);
    const int recommended = title->GetRecommendLevel(false);
    const bool otherInstalled
        = std::any_of(packages.begin(), packages.end(), [&](const QString &id) {
              return id != chosen
                     && !repository->versionCode(kTitleGameId, id.toStdString()).isEmpty();
          });
    const std::weak_ptr<GameUtil> self = weakSelf();

    if (half) {
        SPDLOG_WARN("Game Util: on continue download.");
    } else if (otherInstalled) {
        const bool goOn
            = ask(chosen.contains(QLatin1String("low")) ? kivTr("k6_medium_game_installed")
                                                        : kivTr("k6_fast_game_installed"),
                  kivTr("no"), kivTr("yes"));
        if (!goOn || self.expired())
            return;
    } else if (recommended >= 0 && recommended < packages.size()
               && packages.at(recommended) != chosen) {
        const auto offerSwitch = [&](const QString &text, const QString &other) {
            const bool accepted = ask(text, kivTr("no"), kivTr("yes"));
            if (accepted && !self.expired())
                emit title->sigSwitchPkg(m_gameId, other);
            return accepted;
        };
        if (chosen == packages.first()) {
            if (packages.size() > 1 && offerSwitch(kivTr("k6_go_to_install_mid"), packages.at(1)))
                return;
        } else if (packages.size() >= 2 && chosen == packages.at(1)) {
            if (offerSwitch(kivTr("k6_go_to_install_low"), packages.first()))
                return;
        }
        if (self.expired())
            return;
    }
    m_lastDownloadReqMs = fsm::StateClock::steadyMilliseconds();
    m_continueDownload = half;
    lookupDownloadHost();
}

void GameUtil::lookupDownloadHost()
{
    // The base address may carry a port: only its host is looked up.
    const QString host
        = QUrl(QString::fromStdString(AppEnvironment::instance().apiBaseUrl())).host();
    KivUpgradeError::environment().lookupHost(host, [self = weakSelf()](const QHostInfo &info) {
        if (const auto util = self.lock())
            util->onLookupDownloadHost(info);
    });
}

void GameUtil::onLookupDownloadHost(const QHostInfo &info)
{
    if (info.error() != QHostInfo::NoError) {
        emit ModelProvider::getModel<MiscModel>()->sigNetworkError();
        SPDLOG_INFO("Download: check network failed.");
        return;
    }
    ModelProvider::getModel<MyGamesModel>()->checkDownloadLimit(m_gameId);
}

void GameUtil::onDownloadLimit(int gameId, bool isLimit)
{
    if (gameId != m_gameId)
        return;
    if (isLimit)
        openNotice(m_downloadLimitDlg,
                   QStringLiteral("该游戏暂未开放下载，请持续关注游戏官网后续的通知。"));
    else
        downloadGame();
}

void GameUtil::downloadGame()
{
    const qint64 now = fsm::StateClock::nowSeconds();
    if (m_lastDownloadClickSecs != 0 && now < m_lastDownloadClickSecs + 1) {
        SPDLOG_INFO("downloadAction duplicate click");
        return;
    }
    m_lastDownloadClickSecs = now;
    if (ModelProvider::getModel<GameRegularModel>()->isDownloading(m_gameId))
        return;
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    if (!ModelProvider::getModel<RepositoryModel>()->isChannelReleased())
        behavior->channelPkgGameBeginDownload();
    behavior->reportDownloadGameClick(m_gameId);
    emit ModelProvider::getModel<MyGamesModel>()->sigFetchAndDownloadGameVersion2(m_gameId);
}

void GameUtil::onFetchAndDownloadGameAckVersion2(int gameId)
{
    if (gameId != m_gameId)
        return;
    if (m_continueDownload) {
        beginDownload();
        return;
    }
    ModelProvider::getModel<MyGamesModel>()->requestDownload(m_gameId, [self = weakSelf()] {
        const auto util = self.lock();
        if (!util)
            return;
        if (util->m_gameId == kTitleGameId && !util->checkInstallDisk())
            return;
        util->beginDownload();
    });
}

bool GameUtil::checkInstallDisk()
{
    const QString requirement = QString::fromStdString(
        ModelProvider::getModel<MyGamesModel>()->getSystemRequirementIntroUrl(kTitleGameId));
    const QString folder = ModelProvider::getModel<RepositoryModel>()->installPath(m_gameId);
    const std::weak_ptr<GameUtil> self = weakSelf();
    if (!Util::isSSD(folder)) {
        SSDMessageDialog question(kivTr("game-install-restriction-on-ssd-disk-kr0")
                                      + QLatin1Char('\n')
                                      + kivTr("game-install-restriction-on-ssd-disk-kr1"),
                                  getMainWindow());
        if (question.exec() != QDialog::Accepted || self.expired())
            return false;
    }
    if (!Util::isWindows10OrGreater()) {
        if (!m_systemVersionDlg)
            m_systemVersionDlg = new CommonConfirmDialogWithLink(
                kivTr("game-install-restriction-on-system-version"),
                kivTr("game-configure-requirement"), getMainWindow());
        m_systemVersionDlg->setLinkUrl(requirement);
        m_systemVersionDlg->open();
        return false;
    }
    return true;
}

void GameUtil::beginDownload()
{
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    behavior->krStartDownloadFirstGame();
    if (ModelProvider::getModel<RepositoryModel>()->firstPurchaseMarker(m_gameId))
        behavior->orvelK6StartDownloadFirstGame();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    emit games->sigDownloadCheckStatus(m_gameId, true);
    emit games->sigRequestDownload(m_gameId, false, true);
}

void GameUtil::onContinueDownload()
{
    m_continueDownload = true;
    lookupDownloadHost();
}

// ---- notices ----

void GameUtil::onDiskSpaceNotEnough(int gameId)
{
    if (m_diskSpaceDlg)
        m_diskSpaceDlg->deleteLater();
    m_diskSpaceDlg = new CommonConfirmDialog(
        QString::fromStdString(ModelProvider::getModel<MyGamesModel>()->getDiskSpaceTips(gameId)),
        getMainWindow(), kivTr("confirm"));
    m_diskSpaceDlg->open();
}

void GameUtil::showNoPermissionNotice()
{
    openNotice(m_noPermissionDlg,
               kivTr("quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you"));
}

void GameUtil::onPathLengthExceed(int)
{
    openNotice(m_pathLengthDlg, kivTr("k6_long_path"));
}

void GameUtil::onDiskPermissionNotEnough(int gameId)
{
    if (RootPathLauncher::launcherPath().isEmpty()) {
        showNoPermissionNotice();
        return;
    }
    const QString folder = ModelProvider::getModel<RepositoryModel>()->installPath(gameId);
    RootPathLauncher::start(
        {folder},
        [self = weakSelf(), gameId](RootPathLauncher::Outcome outcome) {
            const auto util = self.lock();
            if (!util)
                return;
            switch (outcome) {
            case RootPathLauncher::Outcome::Created:
                emit ModelProvider::getModel<MyGamesModel>()->sigDownloadGameReq(
                    gameId,
                    ModelProvider::getModel<RepositoryModel>()->hasHalfDownloadFlag(gameId));
                break;
            case RootPathLauncher::Outcome::Failed:
                util->showNoPermissionNotice();
                break;
            case RootPathLauncher::Outcome::NotStarted:
                break;
            }
        },
        this);
}

void GameUtil::onDownloadAlert(int gameId, const QString &title, const QString &content, int type)
{
    if (gameId != m_gameId)
        return;
    ConfirmDialogVersion2 alert(title, content, false, getMainWindow());
    alert.setProperty("type", type);
    const int result = alert.exec();
    ModelProvider::getModel<GameStateModel>()->alertGame(m_gameId, result);
}

void GameUtil::onDownloadError(int errorCode, int gameId, int)
{
    if (gameId != m_gameId)
        return;
    if (m_downloadErrorDlg)
        m_downloadErrorDlg->deleteLater();
    m_downloadErrorDlg = new KivDialogDownloadError(errorCode, gameId, getMainWindow());
    connect(m_downloadErrorDlg, &KivFloatWidget::accepted, this, &GameUtil::onContinueDownload);
    connect(m_downloadErrorDlg, &KivFloatWidget::rejected, this, &GameUtil::onFeedbackError);
    m_downloadErrorDlg->open();
}

void GameUtil::onFeedbackError()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigFeedback();
}
