#include "FriendListModel.h"

#include "AppEnvironment.h"
#include "GameStateModel.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SocialResp.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

std::string signedInUserId()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session ? session->getUserId() : std::string();
}

} // namespace

void FriendListModel::clearUserData()
{
    m_friendRequestCount = 0;
}

void FriendListModel::requestFriendRequestCount()
{
    LogicRequest().getFriendRequestCount(
        [weak = weakSelf(this), asker = signedInUserId()](FriendRequestCountResp response) {
            const auto self = weak.lock();
            if (!self || signedInUserId() != asker || respHasError(response, kModelId))
                return;
            self->m_friendRequestCount = response.data.count;
            emit self->sigFriendRequestCountAck(response.data.count);
        });
}

void FriendListModel::requestOnlineStatus(QStringList uids, bool update, int gameId)
{
    nlohmann::json ids = nlohmann::json::array();
    for (const QString &uid : uids)
        ids.push_back(uid.toStdString());
    LogicRequest().getUserOnlineStatus(
        ids.dump(), [weak = weakSelf(this), asker = signedInUserId(), update,
                     gameId](FriendStatusListResp response) {
            const auto self = weak.lock();
            if (!self || signedInUserId() != asker)
                return;
            if (respHasError(response, kModelId)) {
                if (!update) {
                    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
                        emit gameState->sigResetGameStatus(gameId);
                }
                return;
            }
            const auto games = ModelProvider::getModel<MyGamesModel>();
            for (const FriendOnlineStatus &status : response.data) {
                if (games && status.user_id == signedInUserId())
                    games->setOwnPlayingApps(status.playing_apps);
            }
            if (!update && games)
                emit games->sigCheckCrossDeviceLoginAck(gameId);
        });
}

bool FriendListModel::needCrossDeviceLoginCheck(int appId) const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return false;
    const std::string deviceId = AppEnvironment::instance().deviceId();
    for (const PlayingApp &app : games->ownPlayingApps()) {
        if (app.app_id == appId && !app.device_ids.empty()
            && std::find(app.device_ids.begin(), app.device_ids.end(), deviceId)
                   == app.device_ids.end())
            return true;
    }
    return false;
}
