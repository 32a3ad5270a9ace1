/*
 * Collects what the models and the behavior record know about a game's last download and sends it
 * as one analytics event, with a second event for game 61. It only reads state, so it must run
 * while the download record, error state and start time still describe the finished attempt.
 */
#include "InstallResultReport.h"

#include "DownloadBehavior.h"
#include "StateClock.h"

#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <nlohmann/json.hpp>

namespace fsm {
namespace {

constexpr int kQb806GameId = 61;
constexpr int kUpdateScene = 2;

} // namespace

void reportInstallResult(int gameId, bool success)
{
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    const auto installs = ModelProvider::getModel<GameRegularModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Without any one of the four models nothing is sent, not even a partial report.
    if (!behavior || !installs || !games || !repository)
        return;

    const int downloadType = installs->getDownloadType(gameId);
    const int downloadScene = installs->getDownloadScene(gameId);
    // The first time means that the repository's update-once flag is not yet set.
    const bool firstTime = !repository->updateOnceFlag(gameId);
    const DownloadData record = games->getDownloadData(gameId);
    const nlohmann::json patchInfo
        = {{"patch_id", record.version_code}, {"patch_size", record.size}};
    const std::string channel = installs->getGameChannel(gameId).toStdString();

    if (success) {
        // A record that was never stamped has no start: its use time is unknown, not "since 1970".
        const qint64 startTime = behaviorFor(gameId).startTime;
        // A start of 1000 and a present time of 1600 report 600 seconds.
        const qint64 useTime = startTime == 0 ? 0 : StateClock::nowSeconds() - startTime;
        behavior->installGameResult(gameId, downloadType, true, downloadScene, firstTime, 0, {},
                                    int(useTime), patchInfo, channel);
    } else {
        const int errorState = games->getDownloadErrorState(gameId);
        // Returning here also skips the separate event of game 61 below.
        if (downloadType == 2 && errorState == 9)
            return;
        behavior->installGameResult(gameId, downloadType, false, downloadScene, firstTime,
                                    errorState, {}, 0, patchInfo, channel);
    }

    if (gameId != kQb806GameId)
        return;
    // The scene separates update from install; any scene other than 2 counts as an install.
    if (success && downloadScene == kUpdateScene)
        behavior->qb806LauncherUpdateGameSuccess();
    else if (success)
        behavior->qb806LauncherInstallGameSuccess();
    else if (downloadScene == kUpdateScene)
        behavior->qb806LauncherUpdateGameFail();
    else
        behavior->qb806LauncherInstallGameFail();
}

} // namespace fsm
