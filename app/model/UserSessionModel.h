// The player's session: who is signed in, with which token.
#pragma once

#include "Model.h"
#include "UserData.h"

#include <QObject>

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
    // Signed in: the session holds a token and a user id.
    bool isLogin() const;
    // Signed in with one of the special account types 11 and 12.
    bool isSpecialAccountLogin() const;

signals:
    void sigUserInfoUpdated();

private:
    mutable std::mutex m_mutex;
    UserInfo m_user;
};
