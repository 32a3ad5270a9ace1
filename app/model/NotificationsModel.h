// The player's message box: pages of notifications and reservation messages, the unread counts per
// page view, the push and rule messages that concern each game (for the usage reports), the
// download pop-up texts, and the push rules that the client checks against local facts before it
// shows them. It is also the signal bus of the notification views.
//
// Requests and replies, and every caller, live on the GUI thread; the mutex covers only the two
// stores, which only grow until clearUserData.
#pragma once

#include "MessageData.h"
#include "Model.h"
#include "ModelResult.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class QWidget;
struct NotificationListResp;

// A head record the model leaves at its defaults, and the notifications by id, newest first.
struct NotificationGroup
{
    CommonDataType::Notification head;
    std::map<int, CommonDataType::Notification, std::greater<int>> notifications;
};

namespace MyNotifications {
namespace NotificationList {
using Res = std::vector<CommonDataType::Notification>; // the notifications new to the model
}
namespace NotificationStatus {
using Res = NotificationStausData;
}
namespace MarkNotificationStatusRead {
using Res = NotificationStausData;
}
namespace PushRules {
using Res = std::vector<CommonDataType::PushRule>; // every rule of the reply, in order
}
} // namespace MyNotifications

Q_DECLARE_METATYPE(CommonDataType::PushRule)
Q_DECLARE_METATYPE(std::set<int>)

class NotificationsModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 8;

    template <class Res>
    using Callback = std::function<void(ModelResult, Res)>;
    using ListCallback = Callback<MyNotifications::NotificationList::Res>;
    // "Now" for the push rules, in seconds since 1970; tests replace it.
    using Clock = std::function<std::int64_t()>;

    NotificationsModel();

    void init() override {}
    void uninit() override {}

    // ---- requests (nothing is sent, nor called back, for a page index or size below 1) ----
    void getNotificationList(int pageIndex, int pageSize, ListCallback callback);
    void getReservationList(int pageIndex, int pageSize, ListCallback callback);
    // The page after the stored notifications; each new one is reported as viewed.
    void loadMoreNotifications();
    void getUnreadRequest(Callback<MyNotifications::NotificationStatus::Res> callback);
    void markRead(int msgId, Callback<MyNotifications::MarkNotificationStatusRead::Res> callback);
    void markPopUp(const QList<int> &msgIds, Callback<ResponseBase> callback);

    // ---- push rules ----
    // Fetches the rules; each that applies now is emitted with sigShowNewPushRule. The callback
    // (may be empty) gets every rule of the reply, or none after an error.
    void getPushRules(Callback<MyNotifications::PushRules::Res> callback);
    void setClock(Clock clock);

    // ---- the stores ----
    NotificationGroup getOlderNotifications(int msgId) const;
    NotificationGroup getNewerNotifications(int msgId) const;
    void reportMessagesViewed() const;
    int getUnreadCount(int pageView) const;
    // Never below 0.
    void decreaseUnreadCount(int pageView);
    std::set<int> getReservations() const;
    void setReserved(int gameId, bool reserved);
    void addPushMessage(int gameId, int msgId);
    void addRuleMessage(int gameId, int msgId);
    QList<int> getPushMessages(int gameId) const;
    QList<int> getRuleMessages(int gameId) const;
    void removePushMessages(int gameId);
    void removeRuleMessages(int gameId);
    PushRuleContent getPushContent(int gameId);
    void setPushContent(int gameId, const std::string &abstract, const std::string &sideImage,
                        int displaySeconds);

    // True when the reply failed. Session-ending codes empty the stores and end the session
    // (2003 while the log-in is downgraded: failed, the session kept); no answer with code 6
    // reports the network error.
    bool respHasError(const ResponseBase &response);

public slots:
    // Empties the two stores; counts, reservations, per-game ids and pop-up texts stay.
    void clearUserData();

signals:
    void sigMessageDigest();
    void sigRequestUserLogin();
    void sigPushMessageArrived(int count);
    void sigReservationMessage(int count);
    // The game's reservation notices count as read.
    void sigSetReservationRead(int gameId);
    // The message digest could not be fetched.
    void sigFailedOnDigestMessage();
    // The digest is empty: a page without notifications (false), or the session ended (true).
    void sigEmptyOnDigestMessage(bool clear);
    void sigNotificationDlgVisibleChanged(bool show);
    void sigGotoMessageDetail(int gameId, QString url);
    void sigJumpByDialog(int gameId, QString url, int jumpType);
    void sigCloseMessageMenuDialog();
    void sigCloseMessageMenuDialogByInteractive();
    void sigUpdateNotification();
    void sigCloseDialog();
    void sigJumpToMessageCenter();
    void sigPushRead(QList<int> msgIds);
    void sigPushDetail(int value);
    void sigCheckGameExistence(std::set<int> gameID);
    void sigSwitchReservationStatus(bool reserved);
    // A page asks where the game's reservation tip goes; the games strip answers with
    // sigBuildTips: the point under the game's entry in the asking page's coordinates (every game
    // page covers the same area), or a negative point when the strip has no entry for it.
    void sigGetTipsPosition(QWidget *widget, int gameId);
    void sigBuildTips(QPoint point, int gameId);
    void sigCreatOrCloseReservationTips(int gameId, bool show);
    void sigShowOrHideReservationTips(bool show);
    void sigCorrectPosition();
    void sigShowNewPushRule(CommonDataType::PushRule rule);
    void sigCustomPushClicked(int msgID);

private:
    enum class Store { Notifications, Reservations };

    // The list reply of either store; the result is the notifications new to it.
    MyNotifications::NotificationList::Res onListReply(Store store,
                                                        const NotificationListResp &response);
    MyNotifications::NotificationList::Res keepNew(NotificationGroup &group,
                                                   const std::vector<CommonDataType::Notification> &list);

    void handleRule(const CommonDataType::PushRule &rule);
    void remindToStartGame(const CommonDataType::PushRule &rule);
    void remindSavedAccountGame(const CommonDataType::PushRule &rule);
    void remindToDownloadGame(const CommonDataType::PushRule &rule);
    void remindToContinueDownloadGame(const CommonDataType::PushRule &rule);
    // Emits the rule and tells the server it was shown.
    void showProcessedRule(const CommonDataType::PushRule &rule);
    // Strictly more than `hours` have passed since `since` (seconds since 1970).
    bool waitedLongerThan(std::int64_t since, int hours) const;

    QHash<int, PushRuleContent> m_pushContents;
    NotificationGroup m_notifications;
    NotificationGroup m_reservations;
    NotificationStausData m_unreadStatus;
    mutable std::mutex m_mutex; // the two stores only
    std::set<int> m_reservedGames;
    QHash<int, QList<int>> m_pushMessageIds;
    QHash<int, QList<int>> m_ruleMessageIds;
    Clock m_clock;
};
