// The account service's calls (JSON bodies under the SDK's "VARSK_JF_GAS3_URL"), blocking, for
// the stand-in's worker thread. Bodies and answers:
//   login   {"app_id", "account", "password"} or {"app_id", "token"}
//           -> {"sdkuid", "account_id", "account_name", "token"}
//   ticket  {"app_id", "token"} -> {"ticket"}
//   logout  {"token"} -> {}
// every answer wrapped as {"code", "msg", "data"}, code 0 for success.
#pragma once

#include <string>

namespace varskstub {

struct ServiceAnswer
{
    enum Outcome { Done, Refused, Unreachable };
    Outcome outcome = Unreachable;
    std::string message;       // the service's "msg" when refused
    std::string sdkuid;        // login
    std::string accountId;     // login
    std::string accountName;   // login
    std::string token;         // login
    std::string ticket;        // ticket
};

class AccountService
{
public:
    AccountService(std::string baseUrl, std::string appId);

    ServiceAnswer login(const std::string &account, const std::string &password) const;
    ServiceAnswer loginWithToken(const std::string &token) const;
    ServiceAnswer ticket(const std::string &token) const;
    ServiceAnswer logout(const std::string &token) const;

private:
    ServiceAnswer call(const char *name, const std::string &body) const;

    std::string m_baseUrl;
    std::string m_appId;
};

} // namespace varskstub
