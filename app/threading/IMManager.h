// The friends' request dispatcher on the worker thread. It hears the friend list model's request
// signals (queued from the GUI thread), calls the model operation that makes the web exchange,
// drives the staged first fetch (friend pages, then the pinned list, then the online status),
// asks every cached friend's online status every ten minutes while signed in, and asks one
// user's status after that user's record arrived. It keeps no friend data of its own.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;
struct ModelResult;

class IMManager : public QObject, public std::enable_shared_from_this<IMManager>
{
    Q_OBJECT

public:
    // The page size of the staged fetch, and how often in a row stages 1 and 2 may ask.
    static constexpr int kFriendPageSize = 10;
    static constexpr int kStageLimit = 100;

    IMManager();
    ~IMManager() override;

    // Creates and starts the online-status timer, then makes the connections. Worker thread.
    void init();
    void connectSignals();
    void uninit();

    // The status poll's interval (ten minutes); tests shorten it. Worker thread.
    void setOnlineInterval(int milliseconds);

    // The process-wide counters of stages 1 and 2, for tests.
    static int &stage1Count();
    static int &stage2Count();

private slots:
    void onQmlStage(int stage);
    void onTopStatus(QString uid, bool top);
    void onRequestFriend(QString uid);
    void onRequestUpdateFriend(QString uid);
    void onRequestFriendList(int pageSize);
    void onDelFriendReq(QString uid);
    void onStickTopReq(QString uid, bool pin);
    void onSomeOnlineReq(QStringList uids);
    void onModifyRemarkNameReq(QString userID, QString new_remark_name);
    void onGetGameAccountReq(QString userID, int gameId);
    void onUserSearchReq(QString text, bool loadMore);
    void onAddFriendRequestReq(QString uid);
    void onFriendRequestListReq(bool resetCursor);
    void onFriendRequestApproveReq(int requestId);
    void onFriendRequestRejectReq(int requestId);
    void onFriendRequestCountReq();
    void onGameProfilesReq();
    void onLogin();
    void onLogout();
    void onOnlineTimeout();

private:
    void stage1();
    void stage2();
    void processFriendStatus(const ModelResult &result, const QString &uid);

    int m_onlineInterval = 600000;
    QTimer *m_onlineTimer = nullptr;
};
