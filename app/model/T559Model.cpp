/*
 * Picks the title's download id by looking up the repository's channel in a fixed table, and
 * reports one constant quality level whatever its argument.
 */
#include "T559Model.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

#include <map>
#include <string>

int T559Model::GetGameDownloadGameId()
{
    static const std::map<std::string, int> idsByChannel = {
        {"mkt-t559-neice", 69},
        {"mkt-t559-hzcs", 70},
        {"mkt-t559-special", 71},
    };
    // Stays in force when there is no repository or its channel is not listed.
    int gameId = 69;
    if (const auto repository = ModelProvider::getModel<RepositoryModel>()) {
        const auto it = idsByChannel.find(repository->channel());
        if (it != idsByChannel.end())
            gameId = it->second;
    }
    SPDLOG_WARN("GetGameDownloadGameId: current game id is {}", gameId);
    return gameId;
}

int T559Model::GetRecommendLevel(bool)
{
    return 1;
}
