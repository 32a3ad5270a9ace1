// The player's platform session: who is signed in, with which token, and the requests that
// belong to that player (websocket and file-picker tokens, exchange code, age information,
// child-control actions, client-log reports, parent pages).
//
// Sign-in goes through the account SDK's SAUTH text (loginByVsk) or an outer code (login); the
// session-ending reply codes reach the model through RespModel. Requests start and answer on the
// GUI thread; a reply that arrives after the model is gone is dropped. Token and user id may be
// read from any thread.
#pragma once

#include "Model.h"
#include "ModelResult.h"
#include "UserSessionTypes.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class UserSessionModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 2;

    template <class Res>
    using Callback = std::function<void(ModelResult, Res)>;

    void init() override {}
    void uninit() override {}

    // ---- the session ----
    // A copy of the session's access token; empty when nobody is signed in. Any thread.
    std::string getToken() const;
    // A copy of the signed-in user's id; empty when nobody is signed in. Any thread.
    std::string getUserId() const;
    std::string getAccountName() const;
    std::string getAvatar() const;
    std::string loginState() const;
    // Signed in: the session holds a token and a user id.
    bool isLogin() const;
    // Signed in with one of the special account types 11 and 12.
    bool isSpecialAccountLogin() const;
    // True from the completion of a platform log-out until the next successful log-in.
    bool isLoggedOut() const { return m_loggedOut; }
    // True once the session has been reset; never cleared.
    bool hasLoggedOut() const { return m_resetMark; }
    // The platform refused the SAUTH log-in with a downgradable code; a session expiry (2003)
    // is then no error. Cleared by the next successful SAUTH log-in.
    bool isDowngradedLogin() const { return m_downgradedLogin; }
    // Signed in, as the shell's views mean it: isLogin or a downgraded sign-in.
    bool isSignedIn() const { return isLogin() || isDowngradedLogin(); }
    void setDowngradedLogin(bool downgraded) { m_downgradedLogin = downgraded; }
    // "email" (the account name of type-10 accounts), "name", "avatar", "uid", "gaming".
    QVariantMap getUserInfoMap() const;

    // Reads the saved sign-in record ("data/token") into the session and emits
    // sigUserInfoUpdated. A missing or unreadable record gives an empty session.
    void loadSession();
    void loginByVsk(UserSession::VskLogin::Req request,
                    Callback<UserSession::VskLogin::Res> callback = {});
    void login(UserSession::Login::Req request, Callback<UserSession::Login::Res> callback = {});
    // Fetches the log-in state, then opens the account SDK's account page.
    void getUserState();
    void getLoginState(std::string url, Callback<UserSession::UserState::Res> callback = {});
    // Refreshes the signed-in user's record.
    void getUserInfo();
    // Takes a token handed in by a web page and fetches the user it belongs to.
    void getCurrentUserInfo(std::string token);
    void logout(std::function<void(ModelResult)> callback = {});
    // Ends the session: token, ids and age information emptied (avatar and name kept), stored
    // record removed, hidden-games list unloaded; then sigUserDidLogout.
    void resetUserInfo();

    // ---- the player's requests ----
    void requestWsToken(Callback<UserSession::WebSockToken::Res> callback = {});
    GetWsTokenData getWsToken() const;
    void getFilePickerToken(const std::string &unused, Callback<UserSession::Token::Res> callback);
    std::string filePickerToken() const;
    void uploadFPLog(QByteArray bytes, Callback<UserSession::Upload::Res> callback);
    void getExchangeCode(Callback<UserSession::ExchangeCode::Res> callback);
    void childCtrlAction(UserSession::ChildCtrlAction action,
                         std::function<void(ModelResult)> callback = {});
    void getAgeInfo(Callback<UserSession::UserAgeInfo::Res> callback = {});
    void uploadClientLog(UserSession::ClientLogReport report,
                         std::function<void(ModelResult)> callback = {});
    // The parent pages' addresses; every query value is percent-encoded.
    QString openParentPinPage() const;
    QString openParentVerifyPage() const;

    // Set by the account SDK sign-in when its result was posted to the platform.
    std::atomic<bool> vskLoginPosted{true};
    // The sign-in dialog's mark.
    std::atomic<bool> loginMark{false};
    // A sign-in without a game start is pending; cleared whenever sigUserDidLogin is emitted.
    std::atomic<bool> pureLoginPending{false};

signals:
    void sigUserDidLogin(bool init, bool autologin);
    void sigUserDidLogin(bool init);
    void sigUserDidLogin();
    void sigUserDidLogout();
    void sigUserInfoUpdated();
    void sigDidGetLoginToken();
    void sigRequestUserLogin();
    void sigRequestUserLoginEx(bool flag);
    void sigRequestUserOpenAccountInformation();
    void sigUserSessionExpired();
    void sigUserUpdatePassword();
    void sigUserDeleteAccount();
    void sigUserKickedLogin();
    void sigPassiveLogout();
    void sigLoginFailed(QString message);
    void sigUserParentPin(QPair<QString, QString> actionKey, QPair<QString, QString> actionData);
    void sigUserParentVerify();
    void sigRequestPureLogin();
    void sigLogoutConfirm();
    void sigOuterLoginReq();
    void sigOuterLoginAck(QString state, QString code);
    void sigWsTokenUpdated();
    void sigBlockBehaviorOnLogin(bool flag);
    void sigLogZip(bool success, QString message, int logType, int code);
    void sigLog2GameZip(QMap<QString, int> games, bool silent);
    void sigLog2GameZip(QMap<QString, int> games);
    void sigAvatarChange(QString avatar);

private:
    void applyLogin(const LoginData &data);
    void saveSession(const UserInfo &user);
    UserInfo sessionRecord() const;
    void announceLogin(bool autologin);
    QString parentPage(const char *path) const;

    mutable std::mutex m_mutex;
    std::string m_loginState;
    UserInfo m_user;
    GetWsTokenData m_wsToken;
    std::string m_filePickerToken;
    std::atomic<bool> m_loggedOut{false};
    std::atomic<bool> m_downgradedLogin{false};
    std::atomic<bool> m_resetMark{false};
};
