// What the game's main button shows in each state: text image, icon or animation, hover look;
// the Start state's choice of look, the Started state's stop look, the time-left estimate of a
// running transfer, and the machine's queries about its current and last state.
#include "FSM.h"
#include "StartLooks.h"
#include "StateClock.h"

#include "DownloadBehavior.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SizeText.h"

#include <spdlog/spdlog.h>

#include <unordered_set>

namespace fsm {

namespace {

const std::unordered_set<int> kUntrackedStartGames = {136};

std::shared_ptr<MyGamesModel> games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

bool isGroupStyle(int gameId)
{
    const auto model = games();
    return model && model->isGroup132Game(gameId);
}

bool loginUseOtherAccount(int gameId)
{
    const auto repo = repository();
    return repo && repo->loginUseOtherAccount(gameId);
}

int resolvedStartId(int gameId)
{
    const auto model = games();
    return model ? model->resolveStartGameId(gameId) : gameId;
}

// A text image in the normal or the group form.
QString textImageOf(const char *key, int gameId)
{
    return QStringLiteral(":/svg/svg/text/%1%2.svg")
        .arg(QLatin1String(key), isGroupStyle(gameId) ? QStringLiteral("-y38") : QString());
}

// The download and update icons: game 63 first, then the group form.
QString transferIconOf(const char *key, int gameId)
{
    QString form;
    if (gameId == 63)
        form = QStringLiteral("_jt41");
    else if (isGroupStyle(gameId))
        form = QStringLiteral("_y38");
    return QStringLiteral(":/svg/svg/download/ic_%1%2.svg").arg(QLatin1String(key), form);
}

QString downloadIcon(int gameId)
{
    return transferIconOf("download", gameId);
}

QString updateIcon(int gameId)
{
    return transferIconOf("upgrade", gameId);
}

QString pauseIcon(int gameId)
{
    return isGroupStyle(gameId) ? QStringLiteral(":/svg/svg/download/ic_pause_y38.svg")
                                : QStringLiteral(":/svg/svg/download/ic_pause.svg");
}

QString loadingAnimation(int gameId)
{
    return isGroupStyle(gameId) ? QStringLiteral(":/lottie/lottie/loading_y38.json")
                                : QStringLiteral(":/lottie/lottie/loading.json");
}

bool repairsWithClassicEngine(int gameId)
{
    const auto model = games();
    return model && model->getRepairUseClassic(gameId);
}

// The time left of the running transfer, from the rate since the current run began; emitted in
// whole minutes, rounded up by one.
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
    const int minutesLeft = static_cast<int>(secondsLeft / 60 + 1);
    if (const auto model = games())
        emit model->sigGameDownloadTimeLeft(gameId, minutesLeft);
}

} // namespace

bool isUntrackedStart(int gameId)
{
    return kUntrackedStartGames.count(gameId) != 0;
}

// ---- the machine's queries ----

bool FSM::isClickable(int value) const
{
    return m_current->isClickable(value);
}

bool FSM::allowUpdate() const
{
    return m_current->allowUpdate();
}

void FSM::setHoverState(bool hover)
{
    m_current->setHoverState(hover);
}

int FSM::uiStateId() const
{
    return m_current->uiStateId();
}

bool FSM::isStart() const
{
    return m_current == &m_start;
}

bool FSM::isStartOrDownload() const
{
    return m_current == &m_start || m_current == &m_download;
}

bool FSM::isStartOrUpdate() const
{
    return m_current == &m_start || m_current == &m_update;
}

bool FSM::isDownloadOrUpdatePending() const
{
    return m_current == &m_download || m_current == &m_downloadLoading
        || m_current == &m_update || m_current == &m_updateLoading;
}

bool FSM::cameFromResuming() const
{
    return m_last == &m_downloadResuming || m_last == &m_updateResuming;
}

bool FSM::isNotInstalled() const
{
    const auto repo = repository();
    return !repo || repo->versionCode(m_gameId).isEmpty();
}

// ---- download ----

QString DownloadState::textImage() const { return textImageOf("download", gameId); }
QString DownloadState::iconImage() { return downloadIcon(gameId); }

QString DownloadingState::textImage() const { return textImageOf("pause", gameId); }
QString DownloadingState::iconImage() { return pauseIcon(gameId); }
void DownloadingState::setProgress(const QString &currentSize)
{
    estimateTimeLeft(gameId, currentSize);
}

QString DownloadPausingState::iconImage() { return loadingAnimation(gameId); }
QString DownloadResumingState::iconImage() { return loadingAnimation(gameId); }

QString DownloadPauseState::textImage() const { return textImageOf("continue-download", gameId); }
QString DownloadPauseState::iconImage() { return downloadIcon(gameId); }

QString DownloadInstallingState::iconImage() { return pauseIcon(gameId); }

QString DownloadVerifyingState::textImage() const { return textImageOf("verifying", gameId); }
QString DownloadVerifyingState::iconImage() { return loadingAnimation(gameId); }

QString DownloadErrorState::textImage() const { return textImageOf("continue-download", gameId); }
QString DownloadErrorState::iconImage() { return downloadIcon(gameId); }

// ---- update ----

QString UpdateState::textImage() const { return textImageOf("update", gameId); }
QString UpdateState::iconImage() { return updateIcon(gameId); }

QString UpdateLoadingState::textImage() const { return textImageOf("game-loading", gameId); }
QString UpdateLoadingState::iconImage() { return loadingAnimation(gameId); }

QString UpdatingState::textImage() const { return textImageOf("pause", gameId); }
QString UpdatingState::iconImage() { return pauseIcon(gameId); }

QString UpdatePausingState::iconImage() { return loadingAnimation(gameId); }
QString UpdateResumingState::iconImage() { return loadingAnimation(gameId); }

QString UpdatePauseState::textImage() const { return textImageOf("continue-update", gameId); }
QString UpdatePauseState::iconImage() { return updateIcon(gameId); }

QString UpdateInstallingState::iconImage() { return pauseIcon(gameId); }

QString UpdateVerifyingState::textImage() const { return textImageOf("verifying", gameId); }
QString UpdateVerifyingState::iconImage() { return loadingAnimation(gameId); }

QString UpdateErrorState::textImage() const { return textImageOf("continue-update", gameId); }
QString UpdateErrorState::iconImage() { return updateIcon(gameId); }

// ---- start ----

bool StartState::allowThirdPartyLogin() const
{
    if (isUntrackedStart(resolvedStartId(gameId)))
        return false;
    const auto model = games();
    return model && model->getShowThirdPartyAccountLoginOption(gameId);
}

QString StartState::textImage() const
{
    const bool byCode = loginUseOtherAccount(gameId)
        && (isGroupStyle(gameId) || !isUntrackedStart(resolvedStartId(gameId)));
    return textImageOf(byCode ? "start-game-qrcode" : "start-game", gameId);
}

QString StartState::iconImage()
{
    if (isGroupStyle(gameId)) {
        return loginUseOtherAccount(gameId)
            ? QStringLiteral(":/svg/svg/download/ic_qrcode_start_y38.svg")
            : QStringLiteral(":/svg/svg/download/ic_start_y38.svg");
    }
    if (isUntrackedStart(resolvedStartId(gameId)))
        return QStringLiteral(":/svg/svg/download/ic_startgame.svg");
    if (loginUseOtherAccount(gameId))
        return QStringLiteral(":/svg/svg/download/ic_qrcode_start.svg");
    // The first Start look of a game on this machine and account plays the animation; the mark
    // is stored at once, so every later look is the still icon.
    const auto repo = repository();
    const bool seenBefore = !repo || repo->setParticularFlag(gameId);
    if (seenBefore || gameId == 63) {
        return QStringLiteral(":/svg/svg/download/ic_startgame%1.svg")
            .arg(gameId == 63 ? QStringLiteral("_jt41") : QString());
    }
    return QStringLiteral(":/lottie/lottie/lottie_start.json");
}

QString StartingState::textImage() const { return textImageOf("game-loading", gameId); }
QString StartingState::iconImage() { return loadingAnimation(gameId); }

bool StartedState::allowStopGame() const
{
    SPDLOG_INFO("allowStopGame:isHoverIn={},gameId={}", isHoverIn, gameId);
    return isHoverIn;
}

void StartedState::setHoverState(bool hover)
{
    SPDLOG_INFO("setHoverState:{},{}", hover, gameId);
    isHoverIn = hover;
    if (const auto model = games())
        emit model->sigUpdateFSMState(gameId);
}

QString StartedState::textImage() const
{
    return textImageOf(isHoverIn ? "stop" : "started", gameId);
}

QString StartedState::iconImage()
{
    return isHoverIn ? QStringLiteral(":/svg/svg/download/ic_close.svg")
                     : QStringLiteral(":/svg/svg/download/ic_game.svg");
}

// ---- verification and repair ----

QString VerifingState::textImage() const { return textImageOf("verifying", gameId); }
QString VerifingState::iconImage() { return loadingAnimation(gameId); }

QString ValidatingState::textImage() const { return textImageOf("game-loading", gameId); }
QString ValidatingState::iconImage() { return loadingAnimation(gameId); }

QString RepairState::textImage() const { return textImageOf("download", gameId); }
QString RepairState::iconImage() { return downloadIcon(gameId); }

QString RepairingState::textImage() const
{
    return textImageOf(repairsWithClassicEngine(gameId) ? "repairing" : "pause", gameId);
}

QString RepairingState::iconImage()
{
    return repairsWithClassicEngine(gameId) ? loadingAnimation(gameId) : pauseIcon(gameId);
}

void RepairingState::setProgress(const QString &currentSize)
{
    estimateTimeLeft(gameId, currentSize);
}

QString RepairPausingState::iconImage() { return loadingAnimation(gameId); }
QString RepairResumingState::iconImage() { return loadingAnimation(gameId); }

QString RepairPauseState::textImage() const { return textImageOf("continue-repair", gameId); }
QString RepairPauseState::iconImage() { return downloadIcon(gameId); }

QString RepairInstallingState::iconImage() { return pauseIcon(gameId); }

QString RepairVerifyingState::textImage() const { return textImageOf("verifying", gameId); }
QString RepairVerifyingState::iconImage() { return loadingAnimation(gameId); }

QString RepairErrorState::textImage() const { return textImageOf("continue-repair", gameId); }
QString RepairErrorState::iconImage() { return downloadIcon(gameId); }

QString CrashVerifyState::textImage() const { return textImageOf("game-loading", gameId); }
QString CrashVerifyState::iconImage() { return loadingAnimation(gameId); }

// ---- removal ----

QString UninstallingState::textImage() const { return textImageOf("uninstalling", gameId); }
QString UninstallingState::iconImage() { return loadingAnimation(gameId); }

QString OfflineState::textImage() const { return textImageOf("offline", gameId); }
QString OfflineState::iconImage() { return QStringLiteral(":/svg/svg/download/ic_offline.svg"); }
QString OfflineState::hoverTextImage() const { return textImageOf("offline_hover", gameId); }
QString OfflineState::hoverIconImage() const
{
    return QStringLiteral(":/svg/svg/download/ic_offline_hover.svg");
}

QString RemovingState::textImage() const { return textImageOf("removing", gameId); }
QString RemovingState::iconImage() { return loadingAnimation(gameId); }

} // namespace fsm
