/*
 * Turns signals from the friend list, push and session models into calls on the friend list model,
 * and polls online status with a timer. init creates the timer and then connects; uninit takes
 * down the timer and the friend list connections. Stage signals lead to onQmlStage, whose steps
 * ask for friend pages until the model calls its list complete. Slots that need the model look it
 * up at call time and do nothing when there is none.
 */
#include "IMManager.h"

#include "FriendListModel.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "UserSessionModel.h"
#include "WsBizModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

std::shared_ptr<FriendListModel> friendList()
{
    return ModelProvider::getModel<FriendListModel>();
}

bool signedIn()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session && session->isLogin();
}

} // namespace

IMManager::IMManager() = default;

IMManager::~IMManager() = default;

int &IMManager::stage1Count()
{
    static int count = 0;
    return count;
}

int &IMManager::stage2Count()
{
    static int count = 0;
    return count;
}

// The timer is made here and not in the constructor, so that it belongs to the thread that runs
// init; a timer must share its parent's thread. An interval set before this call is picked up from
// m_onlineInterval.
void IMManager::init()
{
    m_onlineTimer = new QTimer(this);
    m_onlineTimer->setInterval(m_onlineInterval);
    connect(m_onlineTimer, &QTimer::timeout, this, &IMManager::onOnlineTimeout);
    m_onlineTimer->start();
    connectSignals();
}

void IMManager::setOnlineInterval(int milliseconds)
{
    // Before init only the value is stored. With a running timer, QTimer::setInterval also begins
    // the wait anew with the new length.
    m_onlineInterval = milliseconds;
    if (m_onlineTimer)
        m_onlineTimer->setInterval(milliseconds);
}

// This object is the receiver throughout, so Qt queues signals raised on another thread. A
// connection does not keep its sender alive. Apart from the one marked Qt::UniqueConnection, a
// second call would add second connections and run the slots twice per signal.
void IMManager::connectSignals()
{
    if (const auto model = friendList()) {
        const FriendListModel *m = model.get();
        connect(m, &FriendListModel::sigStage, this, &IMManager::onQmlStage);
        connect(m, &FriendListModel::sigTopStatus, this, &IMManager::onTopStatus);
        connect(m, &FriendListModel::sigGetFriend, this, &IMManager::onRequestFriend);
        connect(m, &FriendListModel::sigUpdateFriend, this, &IMManager::onRequestUpdateFriend);
        connect(m, &FriendListModel::sigGetFriends, this, &IMManager::onRequestFriendList);
        connect(m, &FriendListModel::sigDelFriendReq, this, &IMManager::onDelFriendReq);
        connect(m, &FriendListModel::sigStickTopReq, this, &IMManager::onStickTopReq);
        connect(m, &FriendListModel::sigSomeOnlineReq, this, &IMManager::onSomeOnlineReq);
        connect(m, &FriendListModel::sigRemarkNameModifyReq, this,
                &IMManager::onModifyRemarkNameReq, Qt::UniqueConnection);
        connect(m, &FriendListModel::sigGameAccountReq, this, &IMManager::onGetGameAccountReq);
        connect(m, &FriendListModel::sigUserSearchReq, this, &IMManager::onUserSearchReq);
        connect(m, &FriendListModel::sigAddFriendRequestReq, this,
                &IMManager::onAddFriendRequestReq);
        connect(m, &FriendListModel::sigFriendRequestListReq, this,
                &IMManager::onFriendRequestListReq);
        connect(m, &FriendListModel::sigApproveFriendRequestReq, this,
                &IMManager::onFriendRequestApproveReq);
        connect(m, &FriendListModel::sigRejectFriendRequestReq, this,
                &IMManager::onFriendRequestRejectReq);
        connect(m, &FriendListModel::sigFriendRequestCountReq, this,
                &IMManager::onFriendRequestCountReq);
        connect(m, &FriendListModel::sigGameProfilesReq, this, &IMManager::onGameProfilesReq);
    }
    if (const auto push = ModelProvider::getModel<WsBizModel>())
        connect(push.get(), &WsBizModel::sigUpdateOnlineStatus, this, &IMManager::onSomeOnlineReq);
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
                &IMManager::onLogin);
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, &IMManager::onLogout);
    }
}

// Must run on the timer's thread, since a QTimer may only be stopped there. Nulling the pointer
// afterwards lets setOnlineInterval and onLogin skip the deleted timer.
void IMManager::uninit()
{
    if (const auto model = friendList())
        disconnect(model.get(), nullptr, this, nullptr);
    if (m_onlineTimer) {
        m_onlineTimer->stop();
        m_onlineTimer->disconnect();
        delete m_onlineTimer;
        m_onlineTimer = nullptr;
    }
}

void IMManager::onQmlStage(int stage)
{
    switch (stage) {
    case 0:
        if (signedIn()) {
            // A new fetch starts with a full allowance. The request below is not counted, so stage
            // 0 plus stage 1 can send 101 requests with page size 10 before giving up.
            stage1Count() = 0;
            if (const auto model = friendList())
                model->requestFriendList(kFriendPageSize);
        }
        break;
    case 1:
        stage1();
        break;
    case 2:
        stage2();
        break;
    default:
        break;
    }
}

void IMManager::stage1()
{
    const auto model = friendList();
    if (!model)
        return;
    // Completeness is tested before counting, so a finished list moves on to the pinned list
    // whatever the count is.
    if (model->friendListComplete()) {
        model->requestPinTopList();
        SPDLOG_INFO("Reuqest friend list 100 times, now need to get stickers");
        return;
    }
    // Counts 1 to 100 still ask; the call that makes it 101 only logs, which ends the loop against
    // a server that never completes the list.
    if (++stage1Count() > kStageLimit) {
        SPDLOG_INFO("Reuqest friend list 100 times, must be some error on server");
        return;
    }
    model->requestFriendList(kFriendPageSize);
    SPDLOG_INFO("Reuqest friend list until 100 times");
}

void IMManager::stage2()
{
    const auto model = friendList();
    if (!model)
        return;
    if (model->pinTopListComplete()) {
        model->requestAllOnlineStatus();
        return;
    }
    if (++stage2Count() > kStageLimit) {
        SPDLOG_INFO("Reuqest sticker list 100 times, must be some error on server");
        return;
    }
    model->requestAllOnlineStatus();
    SPDLOG_INFO("Reuqest sticker list twice, current friends is not full");
}

void IMManager::onTopStatus(QString, bool) {}

// The answer may come after this object is gone, so the callback holds a weak pointer and drops
// the answer if locking fails. That needs the object to be owned by a std::shared_ptr; otherwise
// weak_from_this is empty and the status request never follows.
void IMManager::onRequestFriend(QString uid)
{
    if (const auto model = friendList())
        model->requestFriend(uid.toStdString(),
                             [weak = weak_from_this(), uid](ModelResult result, FriendList::Friend::Res) {
                                 if (const auto self = weak.lock())
                                     self->processFriendStatus(result, uid);
                             });
}

void IMManager::processFriendStatus(const ModelResult &result, const QString &uid)
{
    if (!result.ok || result.code != 200)
        return;
    SPDLOG_INFO("getID: {}", uid.toStdString());
    if (const auto model = friendList())
        model->requestUserOnlineStatus(uid.toStdString(), false);
}

void IMManager::onRequestUpdateFriend(QString uid)
{
    if (const auto model = friendList())
        model->requestUpdateFriend(uid.toStdString(), {});
}

// Takes the page size from the signal and leaves stage1Count alone, so these requests do not use
// up the staged fetch's limit.
void IMManager::onRequestFriendList(int pageSize)
{
    if (const auto model = friendList())
        model->requestFriendList(pageSize);
}

void IMManager::onDelFriendReq(QString uid)
{
    if (const auto model = friendList())
        model->requestDelFriend(uid);
}

void IMManager::onStickTopReq(QString uid, bool pin)
{
    if (const auto model = friendList())
        model->requestStickTop(uid, pin);
}

void IMManager::onSomeOnlineReq(QStringList uids)
{
    if (const auto model = friendList())
        model->requestOnlineStatus(uids, false, -1);
}

void IMManager::onModifyRemarkNameReq(QString userID, QString new_remark_name)
{
    if (const auto model = friendList())
        model->requestModifyRemarkName(userID, new_remark_name);
}

void IMManager::onGetGameAccountReq(QString userID, int gameId)
{
    if (const auto model = friendList())
        model->getGameAccount(userID, gameId);
}

void IMManager::onUserSearchReq(QString text, bool loadMore)
{
    if (const auto model = friendList())
        model->requestUserSearch(text, loadMore);
}

void IMManager::onAddFriendRequestReq(QString uid)
{
    if (const auto model = friendList())
        model->requestAddFriend(uid);
}

void IMManager::onFriendRequestListReq(bool resetCursor)
{
    if (const auto model = friendList())
        model->requestFriendRequestList(resetCursor);
}

void IMManager::onFriendRequestApproveReq(int requestId)
{
    if (const auto model = friendList())
        model->requestApproveFriendRequest(requestId);
}

void IMManager::onFriendRequestRejectReq(int requestId)
{
    if (const auto model = friendList())
        model->requestRejectFriendRequest(requestId);
}

void IMManager::onFriendRequestCountReq()
{
    if (!signedIn())
        return;
    if (const auto model = friendList())
        model->requestFriendRequestCount();
}

void IMManager::onGameProfilesReq()
{
    if (const auto model = friendList())
        model->requestGameProfiles();
}

// Starting a running QTimer restarts its wait: with the ten-minute interval, a login nine minutes
// into a period puts the next poll at minute 19, not 10.
void IMManager::onLogin()
{
    if (m_onlineTimer)
        m_onlineTimer->start();
}

// The timer goes on ticking after a logout; the sign-in check in onOnlineTimeout makes those ticks
// do nothing.
void IMManager::onLogout() {}

void IMManager::onOnlineTimeout()
{
    if (!signedIn())
        return;
    if (const auto model = friendList())
        model->requestAllOnlineStatus();
}
