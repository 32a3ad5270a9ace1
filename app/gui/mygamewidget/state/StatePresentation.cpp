// What the button shows in each state: text images, icons and animations by game style, Start's
// start looks, Started's stop look, and the time-left estimate of a running transfer.
#include "States.h"
#include "UntrackedStart.h"

#include "DownloadBehavior.h"
#include "StateClock.h"

#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SizeText.h"

#include <spdlog/spdlog.h>

#include <unordered_set>

namespace fsm {
namespace {

constexpr int kJt41GameId = 63;

const std::unordered_set<int> kUntrackedStartGames = {136};

bool groupStyle(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games && games->isGroup132Game(gameId);
}

bool loginUseOtherAccount(int gameId)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return repository && repository->loginUseOtherAccount(gameId);
}

int resolvedStartId(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games ? games->resolveStartGameId(gameId) : gameId;
}

// ":/svg/svg/text/<key>.svg", in group style "<key>-y38".
QString text(int gameId, const char *key)
{
    return QStringLiteral(":/svg/svg/text/%1%2.svg")
        .arg(QLatin1String(key), groupStyle(gameId) ? QStringLiteral("-y38") : QString());
}

// The download, update and start icons: "_jt41" for game 63, else "_y38" in group style.
QString styledIcon(int gameId, const char *base)
{
    const QString suffix = gameId == kJt41GameId ? QStringLiteral("_jt41")
                           : groupStyle(gameId)  ? QStringLiteral("_y38")
                                                 : QString();
    return QStringLiteral(":/svg/svg/download/%1%2.svg").arg(QLatin1String(base), suffix);
}

QString downloadIcon(int gameId)
{
    return styledIcon(gameId, "ic_download");
}
QString updateIcon(int gameId)
{
    return styledIcon(gameId, "ic_upgrade");
}

QString pauseIcon(int gameId)
{
    return groupStyle(gameId) ? QStringLiteral(":/svg/svg/download/ic_pause_y38.svg")
                              : QStringLiteral(":/svg/svg/download/ic_pause.svg");
}

QString loadingAnimation(int gameId)
{
    return groupStyle(gameId) ? QStringLiteral(":/lottie/lottie/loading_y38.json")
                              : QStringLiteral(":/lottie/lottie/loading.json");
}

bool repairsWithClassicEngine(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games && games->getRepairUseClassic(gameId);
}

// The rate is that of the current run of the transfer: the pause and resume handlers move the
// window's start.
void estimateTimeLeft(int gameId, const QString &currentSize)
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const qint64 needed = gameState ? gameState->getK204RequiredSpace(gameId) : 0;
    const qint64 done = Util::parseSizeText(currentSize);
    DownloadBehavior &behavior = behaviorFor(gameId);
    behavior.downloadedBytes = done;

    const qint64 elapsed = StateClock::nowSeconds() - behavior.rateStartTime;
    if (elapsed <= 2)
        return;
    const qint64 gained = done - behavior.rateStartBytes;
    if (gained <= 0)
        return;
    const qint64 rate = gained / elapsed;
    if (rate <= 0)
        return;
    const qint64 secondsLeft = (needed - done) / rate;
    const int minutesLeft = int(secondsLeft / 60 + 1);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigGameDownloadTimeLeft(gameId, minutesLeft);
}

} // namespace

bool isUntrackedStartGame(int startGameId)
{
    return kUntrackedStartGames.count(startGameId) > 0;
}

QString DownloadState::textImage() const
{
    return text(gameId, "download");
}
QString DownloadState::iconImage()
{
    return downloadIcon(gameId);
}

QString DownloadingState::textImage() const
{
    return text(gameId, "pause");
}
QString DownloadingState::iconImage()
{
    return pauseIcon(gameId);
}
void DownloadingState::setProgress(const QString &currentSize)
{
    estimateTimeLeft(gameId, currentSize);
}

QString DownloadPausingState::iconImage()
{
    return loadingAnimation(gameId);
}
QString DownloadResumingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString DownloadPauseState::textImage() const
{
    return text(gameId, "continue-download");
}
QString DownloadPauseState::iconImage()
{
    return downloadIcon(gameId);
}

QString DownloadInstallingState::iconImage()
{
    return pauseIcon(gameId);
}

QString DownloadVerifyingState::textImage() const
{
    return text(gameId, "verifying");
}
QString DownloadVerifyingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString DownloadErrorState::textImage() const
{
    return text(gameId, "continue-download");
}
QString DownloadErrorState::iconImage()
{
    return downloadIcon(gameId);
}

QString UpdateState::textImage() const
{
    return text(gameId, "update");
}
QString UpdateState::iconImage()
{
    return updateIcon(gameId);
}

QString UpdateLoadingState::textImage() const
{
    return text(gameId, "game-loading");
}
QString UpdateLoadingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString UpdatingState::textImage() const
{
    return text(gameId, "pause");
}
QString UpdatingState::iconImage()
{
    return pauseIcon(gameId);
}

QString UpdatePausingState::iconImage()
{
    return loadingAnimation(gameId);
}
QString UpdateResumingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString UpdatePauseState::textImage() const
{
    return text(gameId, "continue-update");
}
QString UpdatePauseState::iconImage()
{
    return updateIcon(gameId);
}

QString UpdateInstallingState::iconImage()
{
    return pauseIcon(gameId);
}

QString UpdateVerifyingState::textImage() const
{
    return text(gameId, "verifying");
}
QString UpdateVerifyingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString UpdateErrorState::textImage() const
{
    return text(gameId, "continue-update");
}
QString UpdateErrorState::iconImage()
{
    return updateIcon(gameId);
}

QString StartState::textImage() const
{
    const bool byCode = loginUseOtherAccount(gameId)
                        && (groupStyle(gameId) || !isUntrackedStartGame(resolvedStartId(gameId)));
    return text(gameId, byCode ? "start-game-qrcode" : "start-game");
}

QString StartState::iconImage()
{
    if (groupStyle(gameId)) {
        return loginUseOtherAccount(gameId)
                   ? QStringLiteral(":/svg/svg/download/ic_qrcode_start_y38.svg")
                   : QStringLiteral(":/svg/svg/download/ic_start_y38.svg");
    }
    if (isUntrackedStartGame(resolvedStartId(gameId)))
        return QStringLiteral(":/svg/svg/download/ic_startgame.svg");
    if (loginUseOtherAccount(gameId))
        return QStringLiteral(":/svg/svg/download/ic_qrcode_start.svg");
    // The start animation plays once per game; the mark stays in the settings store.
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const bool shownBefore = repository && repository->setParticularFlag(gameId);
    if (shownBefore || gameId == kJt41GameId) {
        return gameId == kJt41GameId ? QStringLiteral(":/svg/svg/download/ic_startgame_jt41.svg")
                                     : QStringLiteral(":/svg/svg/download/ic_startgame.svg");
    }
    return QStringLiteral(":/lottie/lottie/lottie_start.json");
}

bool StartState::allowThirdPartyLogin() const
{
    if (isUntrackedStartGame(resolvedStartId(gameId)))
        return false;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games && games->getShowThirdPartyAccountLoginOption(gameId);
}

QString StartingState::textImage() const
{
    return text(gameId, "game-loading");
}
QString StartingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString StartedState::textImage() const
{
    return text(gameId, isHoverIn ? "stop" : "started");
}

QString StartedState::iconImage()
{
    return isHoverIn ? QStringLiteral(":/svg/svg/download/ic_close.svg")
                     : QStringLiteral(":/svg/svg/download/ic_game.svg");
}

bool StartedState::allowStopGame() const
{
    SPDLOG_INFO("allowStopGame:isHoverIn={},gameId={}", isHoverIn, gameId);
    return isHoverIn;
}

void StartedState::setHoverState(bool hover)
{
    SPDLOG_INFO("setHoverState:{},{}", hover, gameId);
    isHoverIn = hover;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigUpdateFSMState(gameId);
}

QString VerifingState::textImage() const
{
    return text(gameId, "verifying");
}
QString VerifingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString ValidatingState::textImage() const
{
    return text(gameId, "game-loading");
}
QString ValidatingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString RepairState::textImage() const
{
    return text(gameId, "download");
}
QString RepairState::iconImage()
{
    return downloadIcon(gameId);
}

QString RepairingState::textImage() const
{
    return text(gameId, repairsWithClassicEngine(gameId) ? "repairing" : "pause");
}

QString RepairingState::iconImage()
{
    return repairsWithClassicEngine(gameId) ? loadingAnimation(gameId) : pauseIcon(gameId);
}

void RepairingState::setProgress(const QString &currentSize)
{
    estimateTimeLeft(gameId, currentSize);
}

QString RepairPausingState::iconImage()
{
    return loadingAnimation(gameId);
}
QString RepairResumingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString RepairPauseState::textImage() const
{
    return text(gameId, "continue-repair");
}
QString RepairPauseState::iconImage()
{
    return downloadIcon(gameId);
}

QString RepairInstallingState::iconImage()
{
    return pauseIcon(gameId);
}

QString RepairVerifyingState::textImage() const
{
    return text(gameId, "verifying");
}
QString RepairVerifyingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString RepairErrorState::textImage() const
{
    return text(gameId, "continue-repair");
}
QString RepairErrorState::iconImage()
{
    return downloadIcon(gameId);
}

QString CrashVerifyState::textImage() const
{
    return text(gameId, "game-loading");
}
QString CrashVerifyState::iconImage()
{
    return loadingAnimation(gameId);
}

QString UninstallingState::textImage() const
{
    return text(gameId, "uninstalling");
}
QString UninstallingState::iconImage()
{
    return loadingAnimation(gameId);
}

QString OfflineState::textImage() const
{
    return text(gameId, "offline");
}
QString OfflineState::iconImage()
{
    return QStringLiteral(":/svg/svg/download/ic_offline.svg");
}
QString OfflineState::hoverTextImage() const
{
    return text(gameId, "offline_hover");
}
QString OfflineState::hoverIconImage() const
{
    return QStringLiteral(":/svg/svg/download/ic_offline_hover.svg");
}

QString RemovingState::textImage() const
{
    return text(gameId, "removing");
}
QString RemovingState::iconImage()
{
    return loadingAnimation(gameId);
}

} // namespace fsm
