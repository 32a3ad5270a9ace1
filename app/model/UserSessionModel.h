// The player's session: who is signed in, with which token.
#pragma once

#include "Model.h"
#include "UserData.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <string>

class UserSessionModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 2;

    void init() override {}
    void uninit() override {}

    // Reads the saved sign-in record ("data/token") into the session and emits
    // sigUserInfoUpdated. A missing or unreadable record gives an empty session.
    void loadSession();

    // A copy of the session's access token; empty when nobody is signed in. Any thread.
    std::string getToken() const;
    // A copy of the signed-in user's id; empty when nobody is signed in. Any thread.
    std::string getUserId() const;
    // Signed in: the session holds a token and a user id.
    bool isLogin() const;
    // Signed in with one of the special account types 11 and 12.
    bool isSpecialAccountLogin() const;

    // Clears the session's user.
    void resetUserInfo();
    // A log-in through the account SDK accepted in degraded form; a session expiry is then
    // ignored.
    bool isDowngradedLogin() const { return m_downgradedLogin; }
    void setDowngradedLogin(bool downgraded) { m_downgradedLogin = downgraded; }

signals:
    void sigUserInfoUpdated();
    void sigUserSessionExpired();
    void sigUserKickedLogin();
    void sigUserUpdatePassword();
    void sigUserDeleteAccount();
    void sigRequestUserLogin();

private:
    mutable std::mutex m_mutex;
    UserInfo m_user;
    std::atomic<bool> m_downgradedLogin{false};
};
