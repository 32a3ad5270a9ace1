#include "LastBuildRequest.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

namespace fsm {

int lastBuildAppId(int gameId)
{
    switch (gameId) {
    case 37:
        return 69;
    case 49:
        return 51;
    default:
        return gameId;
    }
}

MyGames::GameBuildInfo::Req lastBuildRequest(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const int appId = lastBuildAppId(gameId);
    MyGames::GameBuildInfo::Req request;
    const int mainAppId = games->getAppGroupMainAppId(appId);
    const std::vector<int> members
        = mainAppId != 0 ? games->getAppGroupMembers(mainAppId) : std::vector<int>();
    if (members.empty()) {
        request.appIds = {std::to_string(appId)};
        request.grayScaleTags = repository->grayScaleTags(appId);
    } else {
        for (int member : members)
            request.appIds.push_back(std::to_string(member));
        request.grayScaleTags = repository->grayScaleTags(mainAppId);
    }
    request.dlcs = repository->targetDlcs(appId).empty() ? games->getDownloadDlcIds(appId)
                                                         : games->getTargetDlcIds(appId);
    return request;
}

} // namespace fsm
