/*
 * Keeps the signed-in user's friends, their online state and game accounts in caches and turns web
 * API replies into cache updates and signals. A request copies its cursor or ids under m_mutex and
 * sends without the lock; its completion carries the id of the user who asked and gives up when
 * stillAsked finds the model gone or another user signed in. Signals are emitted with m_mutex
 * free, so a slot may call back into getters such as friendInfo that lock it again. clearUserData
 * returns the caches and cursors to their starting state.
 */
#include "FriendListModel.h"

#include "AppEnvironment.h"
#include "GameStateModel.h"
#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "SocialResp.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

const QString kPinned = QStringLiteral("X");

std::string signedInUserId()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session ? session->getUserId() : std::string();
}

// The model of a completion, when it still exists and `asker` is still the signed-in user.
std::shared_ptr<FriendListModel> stillAsked(const std::weak_ptr<FriendListModel> &weak,
                                            const std::string &asker)
{
    // Asked as user "17" and answered while "23" is signed in, the ids differ and the reply is
    // dropped; otherwise the friends of "17" would land in the caches of "23".
    auto self = weak.lock();
    return self && signedInUserId() == asker ? self : nullptr;
}

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// Gives the ids as JSON text: 17 and 23 become ["17","23"], and an empty list becomes [].
std::string idsText(const QStringList &uids)
{
    nlohmann::json ids = nlohmann::json::array();
    for (const QString &uid : uids)
        ids.push_back(uid.toStdString());
    return ids.dump();
}

nlohmann::json pageQuery(const std::string &cursor, int pageSize)
{
    // nlohmann::json makes an object of a list whose items are all pairs starting with a string;
    // an item of another shape would turn the whole into an array.
    return {{"cursor", cursor}, {"p_size", pageSize}};
}

// The record of a friend page: offline and not playing until a status says otherwise.
QVariantMap friendRecord(const FriendData &user)
{
    return {{"uid", text(user.id)},
            {"name", text(user.name)},
            {"avatar", text(user.avatar)},
            {"remark_name", text(user.remark_name)},
            {"pin_top", kPinned},
            {"online", false},
            {"gaming", false}};
}

QVariantMap statusItem(const FriendOnlineStatus &status)
{
    return {{"uid", text(status.user_id)},
            {"online", status.is_online},
            {"gaming", !status.playing_apps.empty()},
            {"client_device_count", status.client_device_count}};
}

QVariantMap gameAccountItem(const QString &uid, bool visible, const GameAccount &account)
{
    // Only the first role is shown, while role_count counts them all: three roles give 3 and the
    // names of the first. An account without roles uses a default one, so the keys are present
    // anyway.
    const GameRoleData role = account.role_data.empty() ? GameRoleData() : account.role_data.front();
    return {{"uid", uid},
            {"visible", visible},
            {"app_id", account.app_id},
            {"display_name", text(account.display_name)},
            {"icon", text(account.icon)},
            {"main_image", text(account.main_image)},
            {"is_playing", account.is_playing},
            {"role_count", static_cast<int>(account.role_data.size())},
            {"head_icon", text(role.head_icon)},
            {"role_id", text(role.role_id)},
            {"role_name", text(role.role_name)},
            {"server_id", text(role.server_id)},
            {"server_name", text(role.server_name)}};
}

// A list reply's page, and whether it was the list's last (fewer users than its page size).
void storeListPage(PageInfo &page, bool &complete, const FriendListData &data)
{
    // The caller holds m_mutex. The page size is the one in the reply: with p_size 20, 19 users
    // end the list and 20 do not, so a list of exactly 20 is known to be complete only after a
    // further, empty page.
    page = data.page;
    complete = data.page.p_size > static_cast<int>(data.users.size());
}

bool endsSignIn(const ResponseBase &response)
{
    switch (response.code) {
    case RespModel::kSessionExpired:
    case RespModel::kKickedOut:
    case RespModel::kPasswordChanged:
    case RespModel::kAccountDeleted:
        // These codes count only when ok is set; without it toastFailure reports a network error
        // instead of staying silent.
        return response.ok;
    default:
        return false;
    }
}

} // namespace

void FriendListModel::uninit()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

// ---- friend pages, pins and online status ----

void FriendListModel::requestFriendList(int pageSize)
{
    // Continues from the page stored last, or from the start after clearUserData. The lock covers
    // the copy only, and the completion takes it again.
    std::string cursor;
    {
        QMutexLocker lock(&m_mutex);
        cursor = m_friendPage.cursor;
    }
    LogicRequest().getFriendList(
        cursor, pageSize,
        [weak = weakSelf(this), asker = signedInUserId()](FriendListResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self || respHasError(response, kModelId))
                return;
            QVariantList friends;
            {
                QMutexLocker lock(&self->m_mutex);
                storeListPage(self->m_friendPage, self->m_friendListComplete, response.data);
                for (const FriendData &user : response.data.users) {
                    const QVariantMap record = friendRecord(user);
                    friends.append(record);
                    // A friend already cached keeps the known online and gaming state, since the
                    // new record says offline; just the avatar and remark name are taken over. The
                    // signal below carries the new records, so its listeners see everyone offline
                    // until a status arrives.
                    const auto cached = self->m_friendCache.find(user.id);
                    if (cached == self->m_friendCache.end()) {
                        self->m_friendCache.emplace(user.id, record);
                    } else {
                        cached->second["avatar"] = record["avatar"];
                        cached->second["remark_name"] = record["remark_name"];
                    }
                }
            }
            emit self->sigFriendsAck(friends);
        });
}

void FriendListModel::requestPinTopList()
{
    std::string cursor;
    int pageSize = 0;
    {
        QMutexLocker lock(&m_mutex);
        cursor = m_pinTopPage.cursor;
        // The page size is the number of cached records, so that one page can hold every pinned
        // friend among them: 40 records ask for 40, an empty cache for 0.
        pageSize = static_cast<int>(m_friendCache.size());
    }
    LogicRequest().getFriendPinTopList(
        cursor, pageSize,
        [weak = weakSelf(this), asker = signedInUserId()](FriendListResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self || respHasError(response, kModelId))
                return;
            QVariantList uids;
            {
                QMutexLocker lock(&self->m_mutex);
                storeListPage(self->m_pinTopPage, self->m_pinTopListComplete, response.data);
                for (const FriendData &user : response.data.users) {
                    uids.append(text(user.id));
                    self->m_friendCache[user.id]["pin_top"] = kPinned;
                }
            }
            emit self->sigStickersAck(uids);
        });
}

// With update set, the reply ends in sigUpdateOnlinersAck. Without it, sigOnlinersAck is followed
// by the cross-device check for gameId; callers that have no game in mind pass -1.
void FriendListModel::requestOnlineStatus(QStringList uids, bool update, int gameId)
{
    LogicRequest().getUserOnlineStatus(
        idsText(uids), [weak = weakSelf(this), asker = signedInUserId(), update,
                        gameId](FriendStatusListResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            if (respHasError(response, kModelId)) {
                // No cross-device check follows a failed reply, so a request made without update
                // reports its game through sigResetGameStatus instead.
                if (!update) {
                    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
                        emit gameState->sigResetGameStatus(gameId);
                }
                return;
            }
            const auto games = ModelProvider::getModel<MyGamesModel>();
            QVariantList statuses;
            // The set is ordered greatest id first: walked backwards, ids come out ascending.
            for (auto status = response.data.rbegin(); status != response.data.rend(); ++status) {
                statuses.append(statusItem(*status));
                {
                    QMutexLocker lock(&self->m_mutex);
                    // operator[] adds a record for an id not cached yet, which can be the user's
                    // own; the cache may therefore hold more than friends.
                    QVariantMap &record = self->m_friendCache[status->user_id];
                    record["online"] = status->is_online;
                    record["gaming"] = !status->playing_apps.empty();
                    record["client_device_count"] = status->client_device_count;
                }
                // The user's own running apps have to be stored before sigCheckCrossDeviceLoginAck
                // goes out below, because needCrossDeviceLoginCheck reads them from the same
                // model.
                if (games && status->user_id == signedInUserId())
                    games->setOwnPlayingApps(status->playing_apps);
            }
            if (update) {
                emit self->sigUpdateOnlinersAck(statuses);
            } else {
                emit self->sigOnlinersAck(statuses);
                if (games)
                    emit games->sigCheckCrossDeviceLoginAck(gameId);
            }
        });
}

void FriendListModel::requestUserOnlineStatus(std::string uid, bool update)
{
    requestOnlineStatus({text(uid)}, update, -1);
}

void FriendListModel::requestAllOnlineStatus()
{
    QStringList uids;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &entry : m_friendCache)
            uids.append(text(entry.first));
    }
    requestOnlineStatus(uids, false, -1);
}

void FriendListModel::requestFriend(std::string uid, FriendList::Friend::Callback callback)
{
    LogicRequest().getUserEx(uid, [weak = weakSelf(this), asker = signedInUserId(),
                                   callback = std::move(callback)](FriendResp response) {
        const auto self = stillAsked(weak, asker);
        if (!self)
            return;
        FriendList::Friend::Res user;
        if (!respHasError(response, kModelId)) {
            user = response.data;
            const QVariantMap record = friendRecord(user);
            {
                QMutexLocker lock(&self->m_mutex);
                // Replaces the whole record, so a status cached earlier falls back to offline;
                // requestUpdateFriend is the one that keeps it.
                self->m_friendCache[user.id] = record;
            }
            emit self->sigAppendFriendsAck(QVariantList{record});
        }
        // Also called after a failure, then with a default user. It is not called when the model
        // is gone or the user has changed.
        if (callback)
            callback(makeModelResult(response), user);
    });
}

void FriendListModel::requestUpdateFriend(std::string uid, FriendList::Friend::Callback)
{
    LogicRequest().getUserEx(uid, [weak = weakSelf(this),
                                   asker = signedInUserId()](FriendResp response) {
        const auto self = stillAsked(weak, asker);
        if (!self || respHasError(response, kModelId))
            return;
        const FriendData &user = response.data;
        QVariantMap record = friendRecord(user);
        {
            QMutexLocker lock(&self->m_mutex);
            // The cached status is copied into the new record before that record replaces it. An
            // id without a known status gets offline, not playing and one device.
            const QVariantMap &cached = self->m_friendCache[user.id];
            record["online"] = cached.value("online", false);
            record["gaming"] = cached.value("gaming", false);
            record["client_device_count"] = cached.value("client_device_count", 1);
            self->m_friendCache[user.id] = record;
        }
        emit self->sigUpdateFriendAck(record);
    });
    // Sent without waiting for the user's data, and either reply may come first: a status already
    // cached is carried over above, and a later one is written into the new record.
    requestOnlineStatus({text(uid)}, true, -1);
}

void FriendListModel::onOnlineStatusPushed(QVariant list)
{
    const QVariantList items = list.toList();
    // The first item updates the cache, leaving client_device_count as it was; a missing key reads
    // as false. An empty list skips this step but is still passed on by both signals.
    if (!items.isEmpty()) {
        const QVariantMap first = items.first().toMap();
        QMutexLocker lock(&m_mutex);
        QVariantMap &record = m_friendCache[first.value("uid").toString().toStdString()];
        record["online"] = first.value("online").toBool();
        record["gaming"] = first.value("gaming").toBool();
    }
    emit sigOnlinersAck(list);
    emit sigOnlinersAppAck(list);
}

bool FriendListModel::needCrossDeviceLoginCheck(int appId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return false;
    const std::string deviceId = AppEnvironment::instance().deviceId();
    const std::vector<PlayingApp> apps = games->ownPlayingApps();
    {
        QMutexLocker lock(&m_mutex);
        // operator[] makes an empty entry for the signed-in user when there is none, after which
        // findGameAccount reports has_local as true for that id.
        m_gameAccountCache[text(signedInUserId())];
    }
    // True when the app runs on known devices and this one is not among them. App 7 on devices A
    // and B gives true on C and false on A; an app that is not running or has no device ids gives
    // false.
    for (const PlayingApp &app : apps) {
        if (app.app_id == appId && !app.device_ids.empty()
            && std::find(app.device_ids.begin(), app.device_ids.end(), deviceId)
                   == app.device_ids.end())
            return true;
    }
    return false;
}

// ---- requests, search, remark names, pins, removal, game accounts ----

void FriendListModel::toastFailure(const ResponseBase &response)
{
    // A reply that ends the sign-in gets no toast. Otherwise a failed transport shows the network
    // text, a server error its own message, and a server error without one the general text.
    if (endsSignIn(response))
        return;
    QString message;
    if (!response.ok)
        message = QCoreApplication::translate("KIV", "network-error");
    else if (!response.msg.empty())
        message = text(response.msg);
    else
        message = QCoreApplication::translate("KIV", "operation-failed");
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigServerToast(message);
}

void FriendListModel::requestAddFriend(QString uid)
{
    LogicRequest().postFriendRequest(
        uid.toStdString(),
        [weak = weakSelf(this), asker = signedInUserId(), uid](ResponseBase response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            if (respHasError(response, kModelId)) {
                // The failure reaches the user as a toast only; sigAddFriendRequestAck is emitted
                // for a success alone.
                toastFailure(response);
                return;
            }
            emit self->sigAddFriendRequestAck(QVariantMap{{"result", true}, {"userId", uid}});
        });
}

void FriendListModel::requestDelFriend(QString uid)
{
    LogicRequest().postFriendCancel(
        uid.toStdString(),
        [weak = weakSelf(this), asker = signedInUserId(), uid](ResponseBase response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            const bool removed = !respHasError(response, kModelId);
            // The record goes before the signal, so a slot that calls friendInfo finds it gone.
            // After a failure it stays, and the signal carries false.
            if (removed) {
                QMutexLocker lock(&self->m_mutex);
                self->m_friendCache.erase(uid.toStdString());
            }
            emit self->sigDelFriendAck(uid, removed);
        });
}

void FriendListModel::requestStickTop(QString uid, bool pin)
{
    LogicRequest().postFriendPinTop(
        uid.toStdString(), pin,
        [weak = weakSelf(this), asker = signedInUserId(), uid](StickTopResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            const bool done = !respHasError(response, kModelId);
            // A success gives sigOperationAck(true) whichever value pin had; a failure shows in
            // sigStickTopAck alone.
            if (done) {
                if (const auto misc = ModelProvider::getModel<MiscModel>())
                    emit misc->sigOperationAck(true);
            }
            emit self->sigStickTopAck(uid, done);
        });
}

void FriendListModel::requestModifyRemarkName(QString uid, QString name)
{
    LogicRequest().setFriendRemarkName(
        uid.toStdString(), name.toStdString(),
        [weak = weakSelf(this), asker = signedInUserId(), uid,
         name](UserRemarkNameEditResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            QVariantMap result{{"userId", uid}, {"new_remark_name", name}};
            result["result"] = !respHasError(response, kModelId);
            if (result["result"].toBool()) {
                // Goes out before the cache is changed, so a directly connected slot still reads
                // the earlier remark name from friendInfo.
                emit self->sigRemarkNameModifyAck(result);
                QMutexLocker lock(&self->m_mutex);
                self->m_friendCache[uid.toStdString()]["remark_name"] = name;
                return;
            }
            {
                QMutexLocker lock(&self->m_mutex);
                const QVariantMap &cached = self->m_friendCache[uid.toStdString()];
                // The earlier name goes along with a failure only when the cache has one;
                // otherwise the key is absent, not empty.
                if (cached.contains("remark_name"))
                    result["orig_remark_name"] = cached.value("remark_name");
            }
            emit self->sigRemarkNameModifyAck(result);
        });
}

void FriendListModel::requestUserSearch(QString text, bool loadMore)
{
    std::string cursor;
    {
        QMutexLocker lock(&m_mutex);
        // A new search starts from an empty cursor, while loadMore goes on where the last stored
        // reply ended. Both steps share one lock, so the copy matches what was cleared.
        if (!loadMore)
            m_searchPage.cursor.clear();
        cursor = m_searchPage.cursor;
    }
    LogicRequest().getUserSearch(
        text.toStdString(), cursor, kSearchPageSize,
        [weak = weakSelf(this), asker = signedInUserId()](FriendListUserSearchResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            if (respHasError(response, kModelId)) {
                toastFailure(response);
                return;
            }
            QVariantList users;
            // The leading :: is needed because the parameter named text hides the helper of that
            // name. Only the user's name is escaped for HTML; the other texts go out as received.
            for (const UserSearchItem &user : response.data.users) {
                users.append(QVariantMap{{"uid", ::text(user.id)},
                                         {"name", ::text(user.name).toHtmlEscaped()},
                                         {"avatar", ::text(user.avatar)},
                                         {"email", ::text(user.email)},
                                         {"friend_type", user.friend_type},
                                         {"request_id", user.request_id}});
            }
            {
                QMutexLocker lock(&self->m_mutex);
                // Stored on success only, so a failed loadMore can be repeated from the same
                // cursor.
                self->m_searchPage = response.data.page;
            }
            emit self->sigUserSearchAck(users);
        });
}

void FriendListModel::requestFriendRequestCount()
{
    LogicRequest().getFriendRequestCount(
        [weak = weakSelf(this), asker = signedInUserId()](FriendRequestCountResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self || respHasError(response, kModelId))
                return;
            self->m_friendRequestCount = response.data.count;
            emit self->sigFriendRequestCountAck(response.data.count);
        });
}

void FriendListModel::requestFriendRequestList(bool resetCursor)
{
    std::string cursor;
    // A reset sends an empty cursor but leaves the stored page alone until a reply replaces it; if
    // the request fails, a later call without reset still continues from the old place.
    if (!resetCursor) {
        QMutexLocker lock(&m_mutex);
        cursor = m_requestPage.cursor;
    }
    LogicRequest().getFriendRequestList(
        pageQuery(cursor, kRequestPageSize),
        [weak = weakSelf(this), asker = signedInUserId()](FriendRequestListResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self || respHasError(response, kModelId))
                return;
            QVariantList requests;
            for (const ReceivedFriendRequest &request : response.data.requests) {
                requests.append(QVariantMap{{"request_id", request.request_id},
                                            {"user_id", text(request.user_id)},
                                            {"name", text(request.name)},
                                            {"avatar", text(request.avatar)}});
            }
            {
                QMutexLocker lock(&self->m_mutex);
                self->m_requestPage = response.data.page;
            }
            emit self->sigFriendRequestListAck(requests);
        });
}

void FriendListModel::requestApproveFriendRequest(int requestId)
{
    answerFriendRequest(requestId, true);
}

void FriendListModel::requestRejectFriendRequest(int requestId)
{
    answerFriendRequest(requestId, false);
}

void FriendListModel::answerFriendRequest(int requestId, bool approve)
{
    // One completion serves both answers, and approve picks the signal. The request count is
    // lowered only after a success.
    auto completion = [weak = weakSelf(this), asker = signedInUserId(), requestId,
                       approve](ResponseBase response) {
        const auto self = stillAsked(weak, asker);
        if (!self)
            return;
        if (respHasError(response, kModelId)) {
            toastFailure(response);
            return;
        }
        const QVariantMap result{{"result", true}, {"requestId", requestId}};
        if (approve)
            emit self->sigApproveFriendRequestAck(result);
        else
            emit self->sigRejectFriendRequestAck(result);
        // Lowers the count by one without a lock and not below 0. When another thread has changed
        // it, the exchange fails and loads the current value into count: two answers at 3 leave 2
        // and then 1. After the loop count holds the value before the change, so the signal works
        // out the new one again.
        int count = self->m_friendRequestCount;
        while (!self->m_friendRequestCount.compare_exchange_weak(count, std::max(count - 1, 0))) {
        }
        emit self->sigFriendRequestCountAck(std::max(count - 1, 0));
    };
    if (approve)
        LogicRequest().postFriendRequestApprove(requestId, std::move(completion));
    else
        LogicRequest().postFriendRequestReject(requestId, std::move(completion));
}

// Takes no lock itself: the caller must hold m_mutex, since both caches are written.
void FriendListModel::cacheGameAccounts(const QString &uid, const UserGameAccountData &data)
{
    m_gameAccountCache[uid] = data;
    m_friendCache[uid.toStdString()]["gaming"] = data.playing_apps != 0;
    SPDLOG_INFO("Game playing count:{}, uid:{}", data.playing_apps, uid.toStdString());
}

void FriendListModel::getGameAccount(QString uid, int gameId)
{
    LogicRequest().getUserGameAccount(
        uid.toStdString(),
        [weak = weakSelf(this), asker = signedInUserId(), uid, gameId](UserGameAccountResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self)
                return;
            QVariantList accounts;
            bool gaming = false;
            if (!respHasError(response, kModelId)) {
                const UserGameAccountData &data = response.data;
                gaming = data.playing_apps != 0;
                for (const GameAccount &account : data.game_accounts) {
                    gaming = gaming || account.is_playing;
                    accounts.append(gameAccountItem(uid, data.is_visible, account));
                }
                QMutexLocker lock(&self->m_mutex);
                // The order matters, as cacheGameAccounts sets "gaming" from playing_apps alone.
                // With playing_apps 0 and one account marked as playing it writes false, and the
                // next line corrects that to true.
                self->cacheGameAccounts(uid, data);
                self->m_friendCache[uid.toStdString()]["gaming"] = gaming;
            }
            // Any other gameId only refreshes the caches. With -1 a failure is signalled too, as
            // an empty list that is not gaming.
            if (gameId == -1)
                emit self->sigGameAccountsAck(accounts, QVariantMap{{"gaming", gaming}, {"uid", uid}});
        });
}

void FriendListModel::getGameAccountPage(QStringList uids)
{
    LogicRequest().getUserGameAccountList(
        idsText(uids),
        [weak = weakSelf(this), asker = signedInUserId()](UserGameAccountListsResp response) {
            const auto self = stillAsked(weak, asker);
            if (!self || respHasError(response, kModelId))
                return;
            // One lock covers the whole list, as cacheGameAccounts requires. No signal follows;
            // the result is read through findGameAccount.
            QMutexLocker lock(&self->m_mutex);
            for (const UserGameAccountItem &item : response.data.list)
                self->cacheGameAccounts(text(item.user_id),
                                        {item.is_visible, item.playing_apps, item.game_accounts});
        });
}

void FriendListModel::requestGameProfiles()
{
    QStringList uids;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &entry : m_friendCache)
            uids.append(text(entry.first));
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        const QVariantMap info = session->getUserInfoMap();
        // The user's own id may already be among the cached ones, because a status reply adds it;
        // the check keeps it from being asked for twice.
        if (info.contains("uid") && !uids.contains(info.value("uid").toString()))
            uids.append(info.value("uid").toString());
    }
    getGameAccountPage(uids);
}

QVariant FriendListModel::findGameAccount(QString uid) const
{
    QVariantList accounts;
    bool gaming = false;
    bool local = false;
    {
        // Answers from the cache alone and sends no request. has_local tells a user whose accounts
        // were never cached from one without accounts, since both give game_count 0. find is used
        // because a lookup must not add an entry.
        QMutexLocker lock(&m_mutex);
        const auto cached = m_gameAccountCache.find(uid);
        local = cached != m_gameAccountCache.end();
        if (local) {
            for (const GameAccount &account : cached->second.game_accounts) {
                gaming = gaming || account.is_playing;
                accounts.append(gameAccountItem(uid, cached->second.is_visible, account));
            }
        }
    }
    return QVariantMap{{"game_count", accounts.size()},
                       {"gaming", gaming},
                       {"game_accounts", accounts},
                       {"has_local", local}};
}

QVariantMap FriendListModel::friendInfo(QString uid) const
{
    // Returns a copy, which stays valid after the lock is released; an unknown id gives an empty
    // map.
    QMutexLocker lock(&m_mutex);
    const auto cached = m_friendCache.find(uid.toStdString());
    return cached == m_friendCache.end() ? QVariantMap() : cached->second;
}

bool FriendListModel::friendListComplete() const
{
    // False until a reply has come in shorter than its page size, and again after clearUserData.
    QMutexLocker lock(&m_mutex);
    return m_friendListComplete;
}

bool FriendListModel::pinTopListComplete() const
{
    QMutexLocker lock(&m_mutex);
    return m_pinTopListComplete;
}

void FriendListModel::clearUserData()
{
    // One lock covers the whole reset, so a reader sees either the old user's caches or none.
    // Empty pages make the next lists start from the beginning. The store tab flag is kept.
    // Replies still on their way for the earlier user are stopped by stillAsked once another is
    // signed in.
    QMutexLocker lock(&m_mutex);
    m_searchPage = {};
    m_requestPage = {};
    m_pinTopPage = {};
    m_friendPage = {};
    m_friendListComplete = false;
    m_pinTopListComplete = false;
    m_friendCache.clear();
    m_gameAccountCache.clear();
    m_friendRequestCount = 0;
}

bool FriendListModel::resetOnStoreTab() const
{
    QMutexLocker lock(&m_mutex);
    return m_resetOnStoreTab;
}

void FriendListModel::setResetOnStoreTab(bool reset)
{
    QMutexLocker lock(&m_mutex);
    m_resetOnStoreTab = reset;
}
