// The sign-ins through the maker's account system: account and password (with an optional
// one-time code), single sign-on, a sign-in ticket, sign-out and the release of a mobile number
// locked for risk. Each operation runs one request as a task through the executor the owner
// supplies and hands the result record to a callback on that executor's thread.
#pragma once

#include "account_model.h"
#include "mobile_login_model.h"
#include "user_model.h"

#include <functional>
#include <string>

namespace Tolv::Login::Pelv {

class Model
{
public:
    using Task = std::function<void()>;
    // Runs a task on the owner's worker thread.
    using Executor = std::function<void(Task)>;

    // Every record starts with code -1 and an empty message until a reply is read.
    struct TPelvLoginRes
    {
        int code = -1;
        std::string message;
        UserResponse reply;
        User user;
    };
    struct TCorvanetLoginRes
    {
        int code = -1;
        std::string message;
        CorvanetLoginResponse reply;
        User user;
    };
    struct TTicketLoginRes
    {
        int code = -1;
        std::string message;
        TicketLoginResponse reply;
        User user;
    };
    struct TPelvLogoutRes
    {
        int code = -1;
        std::string message;
        UserLogoutResponse reply;
    };
    struct TMobileReleaseRiskRes
    {
        int code = -1;
        std::string message;
        MobileReleaseRiskResponse reply;
        bool success = false;
    };

    template<typename Record>
    using Callback = std::function<void(Record)>;

    // The inputs of the next request; written on the owner's thread between operations only.
    void SetAccount(std::string account) { m_account = std::move(account); }
    void SetPassword(std::string password) { m_password = std::move(password); }
    void SetOtpCode(std::string code) { m_otpCode = std::move(code); }
    void SetTicket(std::string ticket) { m_ticket = std::move(ticket); }
    void SetSsoToken(std::string token) { m_ssoToken = std::move(token); }
    void SetRememberAccount(int remember) { m_rememberAccount = remember; }
    // An empty executor makes every operation do nothing.
    void SetExecutor(Executor executor) { m_executor = std::move(executor); }

    const std::string &Account() const { return m_account; }

    // Trims the account at both ends (spaces and control characters) and stores it back; false
    // with "请输入邮箱" when nothing is left.
    bool CheckAccount(std::string &message);
    // False with "请输入密码" for an empty password.
    bool CheckPassword(std::string &message) const;
    // Whether the core's login methods could be had and offer the account system (method 1).
    static bool CheckLoginAllowed();

    // Each does nothing without an executor or a callback; the callback runs on the worker.
    void Login(Callback<TPelvLoginRes> callback);
    void CorvanetLogin(Callback<TCorvanetLoginRes> callback);
    void TicketLogin(Callback<TTicketLoginRes> callback);
    void Logout(const std::string &userId, const std::string &token,
                Callback<TPelvLogoutRes> callback);
    void ReleaseRisk(const std::string &token, const std::string &releaseTicket,
                     Callback<TMobileReleaseRiskRes> callback);

private:
    Executor m_executor;
    std::string m_account;
    std::string m_password;
    std::string m_otpCode;
    std::string m_ticket;
    std::string m_ssoToken;
    int m_rememberAccount = 0;
};

} // namespace Tolv::Login::Pelv
