#include "NotificationsModel.h"

#include "BehaviorModel.h"
#include "InstallTime.h"
#include "LogicRequest.h"
#include "MessageResp.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ServerErrorMessage.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"

#include <QDateTime>
#include <QDebug>

#include <optional>

#include <spdlog/spdlog.h>

namespace {

// Passed to the common response check so that it runs only the steps every model shares; this
// model's own steps (its stores) run here.
constexpr int kCommonStepsOnly = 0;

constexpr int kPushPageView = 1;
constexpr int kReservationPageView = 4;
constexpr int kReservationStatus = 1;
constexpr int kPreRegisterStageTwo = 2;

enum RuleType {
    kRemindToStartGame = 1,
    kRemindSavedAccountGame = 2,
    kRemindToDownloadGame = 4,
    kRemindToContinueDownloadGame = 5,
};
constexpr int kTriggerAtTimestamp = 2;

bool isSessionEndCode(int code)
{
    return code == RespModel::kSessionExpired || code == RespModel::kKickedOut
           || code == RespModel::kPasswordChanged || code == RespModel::kAccountDeleted;
}

bool isDowngradedLogin()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session && session->isDowngradedLogin();
}

void logServerMessage(const ResponseBase &response)
{
    qDebug() << QString::fromStdString(getServerErrorMessage(response.code));
}

// The channel package's game id; none for the platform's own package or a text that is not a
// decimal number (which names no game of ours).
std::optional<int> channelGameId(const RepositoryModel &repository, const char *logName,
                                 const char *errorText)
{
    const QString text = QString::fromStdString(repository.channelGameId());
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int gameId = text.toInt(&ok);
    if (!ok) {
        SPDLOG_ERROR("{}: {}", logName, errorText);
        return std::nullopt;
    }
    return gameId;
}

} // namespace

NotificationsModel::NotificationsModel()
    : m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    qRegisterMetaType<CommonDataType::PushRule>("CommonDataType::PushRule");
    qRegisterMetaType<std::set<int>>("std::set<int>");
}

// ---- list requests ----

void NotificationsModel::getNotificationList(int pageIndex, int pageSize, ListCallback callback)
{
    LogicRequest().getMessageBoxMessages(
        pageIndex, pageSize, [weak = weakSelf(this), callback](NotificationListResp response) {
            const auto self = weak.lock();
            MyNotifications::NotificationList::Res kept;
            if (self)
                kept = self->onListReply(Store::Notifications, response);
            if (callback)
                callback(makeModelResult(response), kept);
        });
}

void NotificationsModel::getReservationList(int pageIndex, int pageSize, ListCallback callback)
{
    LogicRequest().getMessageBoxMessagesFiltered(
        pageIndex, pageSize, kReservationPageView, kReservationStatus,
        [weak = weakSelf(this), callback](NotificationListResp response) {
            const auto self = weak.lock();
            MyNotifications::NotificationList::Res kept;
            if (self)
                kept = self->onListReply(Store::Reservations, response);
            if (callback)
                callback(makeModelResult(response), kept);
        });
}

MyNotifications::NotificationList::Res
NotificationsModel::onListReply(Store store, const NotificationListResp &response)
{
    MyNotifications::NotificationList::Res kept;
    if (!response.ok) {
        if (response.code == kTransportCannotResolve) {
            SPDLOG_INFO("Http request error.");
            RespModel::onRequestFailed(kModelId);
        }
        return kept;
    }
    logServerMessage(response);
    switch (response.code) {
    case 200:
        break;
    case kSessionExpired:
        RespModel::onSessionExpired(kModelId);
        return kept;
    case kKickedOut:
        RespModel::onKickedOut(kModelId);
        return kept;
    case kPasswordChanged:
        RespModel::onPasswordChanged(kModelId);
        return kept;
    case kAccountDeleted:
        RespModel::onAccountDeleted(kModelId);
        return kept;
    default:
        emit sigFailedOnDigestMessage();
        return kept;
    }

    const auto &list = response.data.msg_list;
    if (store == Store::Notifications) {
        kept = keepNew(m_notifications, list);
        if (list.empty())
            emit sigEmptyOnDigestMessage(false);
        else
            emit sigMessageDigest();
        return kept;
    }
    kept = keepNew(m_reservations, list);
    std::set<int> games;
    for (const auto &notification : kept) {
        if (notification.extra_data.game_pre_register_stage != kPreRegisterStageTwo)
            games.insert(notification.extra_data.view_game_app_id);
    }
    if (!games.empty())
        emit sigCheckGameExistence(games);
    return kept;
}

MyNotifications::NotificationList::Res
NotificationsModel::keepNew(NotificationGroup &group,
                            const std::vector<CommonDataType::Notification> &list)
{
    MyNotifications::NotificationList::Res kept;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &notification : list) {
        if (group.notifications.emplace(notification.id, notification).second)
            kept.push_back(notification);
    }
    return kept;
}

void NotificationsModel::loadMoreNotifications()
{
    std::size_t stored = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stored = m_notifications.notifications.size();
    }
    int pageSize = 10;
    if (stored % 10 >= 5) {
        if (stored % 20 < 10)
            pageSize = 20;
        else if (stored % 30 < 20)
            pageSize = 30;
    }
    const int pageIndex = static_cast<int>(stored / pageSize) + 1;
    getNotificationList(pageIndex, pageSize,
                        [](ModelResult result, MyNotifications::NotificationList::Res kept) {
                            if (!result.ok) {
                                qDebug() << "can't get notifications list";
                                return;
                            }
                            if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
                                for (const auto &notification : kept)
                                    behavior->myMsgView(notification.origin_msg_id);
                            }
                        });
}

// ---- unread counts and marks ----

void NotificationsModel::getUnreadRequest(Callback<MyNotifications::NotificationStatus::Res> callback)
{
    LogicRequest().getMessageBoxUnread([weak = weakSelf(this), callback](NotificationStausResp response) {
        MyNotifications::NotificationStatus::Res status;
        const auto self = weak.lock();
        if (self && !self->respHasError(response)) {
            status = response.data;
            self->m_unreadStatus = status;
            for (const UnreadCountItem &item : status.unread_cnt) {
                if (item.count <= 0)
                    continue;
                if (item.page_view == kPushPageView)
                    emit self->sigPushMessageArrived(item.count);
                else if (item.page_view == kReservationPageView)
                    emit self->sigReservationMessage(item.count);
            }
        }
        if (callback)
            callback(makeModelResult(response), status);
    });
}

void NotificationsModel::markRead(int msgId,
                                  Callback<MyNotifications::MarkNotificationStatusRead::Res> callback)
{
    LogicRequest().postMessageBoxMessageMarkRead(
        msgId, [weak = weakSelf(this), callback](NotificationMarkReadResp response) {
            MyNotifications::MarkNotificationStatusRead::Res status;
            const auto self = weak.lock();
            if (self && !self->respHasError(response))
                status = response.data.unread_data;
            if (callback)
                callback(makeModelResult(response), status);
        });
}

void NotificationsModel::markPopUp(const QList<int> &msgIds, Callback<ResponseBase> callback)
{
    LogicRequest().postMessageBoxMessageMarkPopUp(
        std::vector<int>(msgIds.begin(), msgIds.end()),
        [weak = weakSelf(this), callback](ResponseBase response) {
            if (const auto self = weak.lock())
                self->respHasError(response);
            if (callback)
                callback(makeModelResult(response), ResponseBase());
        });
}

int NotificationsModel::getUnreadCount(int pageView) const
{
    for (const UnreadCountItem &item : m_unreadStatus.unread_cnt) {
        if (item.page_view == pageView)
            return item.count;
    }
    return 0;
}

void NotificationsModel::decreaseUnreadCount(int pageView)
{
    for (UnreadCountItem &item : m_unreadStatus.unread_cnt) {
        if (item.page_view == pageView) {
            if (item.count > 0)
                --item.count;
            return;
        }
    }
}

bool NotificationsModel::respHasError(const ResponseBase &response)
{
    if (response.ok && response.code != 200)
        logServerMessage(response);
    if (response.ok && isSessionEndCode(response.code)
        && !(response.code == kSessionExpired && isDowngradedLogin()))
        clearUserData();
    return RespModel::respHasError(response, kCommonStepsOnly);
}

// ---- local stores ----

NotificationGroup NotificationsModel::getOlderNotifications(int msgId) const
{
    NotificationGroup group;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto &all = m_notifications.notifications;
    group.notifications.insert(all.upper_bound(msgId), all.end());
    return group;
}

NotificationGroup NotificationsModel::getNewerNotifications(int msgId) const
{
    NotificationGroup group;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto &all = m_notifications.notifications;
    group.notifications.insert(all.begin(), all.lower_bound(msgId));
    return group;
}

void NotificationsModel::reportMessagesViewed() const
{
    std::vector<int> originIds;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_notifications.notifications)
            originIds.push_back(entry.second.origin_msg_id);
    }
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
        for (int originId : originIds)
            behavior->myMsgView(originId);
    }
}

std::set<int> NotificationsModel::getReservations() const
{
    return m_reservedGames;
}

void NotificationsModel::setReserved(int gameId, bool reserved)
{
    if (reserved)
        m_reservedGames.insert(gameId);
    else
        m_reservedGames.erase(gameId);
}

namespace {

void addMessageId(QHash<int, QList<int>> &lists, int gameId, int msgId)
{
    QList<int> &ids = lists[gameId];
    if (!ids.contains(msgId))
        ids.append(msgId);
}

} // namespace

void NotificationsModel::addPushMessage(int gameId, int msgId)
{
    addMessageId(m_pushMessageIds, gameId, msgId);
}

void NotificationsModel::addRuleMessage(int gameId, int msgId)
{
    addMessageId(m_ruleMessageIds, gameId, msgId);
}

QList<int> NotificationsModel::getPushMessages(int gameId) const
{
    return m_pushMessageIds.value(gameId);
}

QList<int> NotificationsModel::getRuleMessages(int gameId) const
{
    return m_ruleMessageIds.value(gameId);
}

void NotificationsModel::removePushMessages(int gameId)
{
    m_pushMessageIds.remove(gameId);
}

void NotificationsModel::removeRuleMessages(int gameId)
{
    m_ruleMessageIds.remove(gameId);
}

PushRuleContent NotificationsModel::getPushContent(int gameId)
{
    return m_pushContents[gameId];
}

void NotificationsModel::setPushContent(int gameId, const std::string &abstract,
                                        const std::string &sideImage, int displaySeconds)
{
    PushRuleContent &content = m_pushContents[gameId];
    content.msg_abstract = abstract;
    content.msg_side_img = sideImage;
    content.popup_display_seconds = displaySeconds;
}

void NotificationsModel::clearUserData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notifications.notifications.clear();
    m_reservations.notifications.clear();
}

// ---- push rules ----

void NotificationsModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void NotificationsModel::getPushRules(Callback<MyNotifications::PushRules::Res> callback)
{
    LogicRequest().getClientPushRules([weak = weakSelf(this), callback](PushRules response) {
        const auto self = weak.lock();
        if (!self)
            return;
        MyNotifications::PushRules::Res rules;
        if (!self->respHasError(response)) {
            for (const auto &rule : response.data.rules) {
                rules.push_back(rule);
                self->handleRule(rule);
            }
        }
        if (callback)
            callback(makeModelResult(response), rules);
    });
}

void NotificationsModel::handleRule(const CommonDataType::PushRule &rule)
{
    switch (rule.rule_type) {
    case kRemindToStartGame:
        remindToStartGame(rule);
        break;
    case kRemindSavedAccountGame:
        remindSavedAccountGame(rule);
        break;
    case kRemindToDownloadGame:
        remindToDownloadGame(rule);
        break;
    case kRemindToContinueDownloadGame:
        remindToContinueDownloadGame(rule);
        break;
    default: // listed only
        break;
    }
}

bool NotificationsModel::waitedLongerThan(std::int64_t since, int hours) const
{
    return m_clock() - since > static_cast<std::int64_t>(hours) * 3600;
}

void NotificationsModel::showProcessedRule(const CommonDataType::PushRule &rule)
{
    emit sigShowNewPushRule(rule);
    LogicRequest().postClientPushRuleMarkProcessed(rule.id, [](RuleMarkProcessedResp) {});
}

void NotificationsModel::remindToStartGame(const CommonDataType::PushRule &rule)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const int gameId = rule.match_condition.app_id;
    const qint64 downloadTime = repository->downloadTime(gameId);
    if (repository->firstStart(gameId) || downloadTime <= 0)
        return;
    const QStringList shown =
        repository->implementedRules(gameId).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &part : shown) {
        bool ok = false;
        if (part.toInt(&ok) == rule.id && ok)
            return;
    }
    if (waitedLongerThan(downloadTime, rule.match_condition.hours)) {
        emit sigShowNewPushRule(rule);
        repository->setImplementedRules(rule.id, gameId);
    }
}

void NotificationsModel::remindSavedAccountGame(const CommonDataType::PushRule &rule)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!session || !games || !session->isLogin()
        || !games->hasSavedAccount(rule.match_condition.app_id))
        return;
    if (rule.trigger_mode == kTriggerAtTimestamp && m_clock() < rule.trigger_condition.timestamp)
        return;
    showProcessedRule(rule);
}

void NotificationsModel::remindToDownloadGame(const CommonDataType::PushRule &rule)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const int gameId = rule.match_condition.app_id;
    const auto channelGame = channelGameId(*repository, "NotificationsModel::remindToDownloadGame",
                                             "[rule] get channel app id unexception");
    if (!channelGame || *channelGame != gameId)
        return;
    if (waitedLongerThan(Util::installTime().toSecsSinceEpoch(), rule.match_condition.hours)
        && !repository->hasBehaviorDownloadStartForBehavior(gameId)) {
        showProcessedRule(rule);
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->remindDownloadGame(gameId, rule.id);
    }
}

void NotificationsModel::remindToContinueDownloadGame(const CommonDataType::PushRule &rule)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const int gameId = rule.match_condition.app_id;
    const auto channelGame =
        channelGameId(*repository, "NotificationsModel::remindToContinueDownloadGame",
                      "[rule] get channel app id exception");
    if (!channelGame || *channelGame != gameId)
        return;
    qint64 waitingSince = 0;
    if (!repository->behaviorDownloadContinueForBehavior(gameId, waitingSince))
        return;
    if (waitedLongerThan(waitingSince, rule.match_condition.hours)) {
        showProcessedRule(rule);
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->remindContinueDownloadGame(gameId, rule.id);
    }
}
