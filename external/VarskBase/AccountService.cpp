#include "AccountService.h"

#include "http.h"

#include <nlohmann/json.hpp>

namespace varskstub {
namespace {

using json = nlohmann::json;

std::string text(const json &object, const char *key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

AccountService::AccountService(std::string baseUrl, std::string appId)
    : m_baseUrl(std::move(baseUrl)), m_appId(std::move(appId))
{
}

ServiceAnswer AccountService::call(const char *name, const std::string &body) const
{
    ServiceAnswer answer;
    HTTP http(1024 * 1024);
    std::string reply;
    if (!http.post(m_baseUrl + name, {"Content-Type: application/json"}, body, reply, false)
        || http.getResponseCode() != 200)
        return answer;
    const json document = json::parse(reply, nullptr, false);
    auto code = document.is_object() ? document.find("code") : document.end();
    if (code == document.end() || !code->is_number_integer())
        return answer;
    if (code->get<int>() != 0) {
        answer.outcome = ServiceAnswer::Refused;
        answer.message = text(document, "msg");
        return answer;
    }
    const json data = document.value("data", json::object());
    if (!data.is_object())
        return answer;
    answer.outcome = ServiceAnswer::Done;
    answer.sdkuid = text(data, "sdkuid");
    answer.accountId = text(data, "account_id");
    answer.accountName = text(data, "account_name");
    answer.token = text(data, "token");
    answer.ticket = text(data, "ticket");
    return answer;
}

ServiceAnswer AccountService::login(const std::string &account, const std::string &password) const
{
    return call("login", json{{"app_id", m_appId}, {"account", account}, {"password", password}}.dump());
}

ServiceAnswer AccountService::loginWithToken(const std::string &token) const
{
    return call("login", json{{"app_id", m_appId}, {"token", token}}.dump());
}

ServiceAnswer AccountService::ticket(const std::string &token) const
{
    return call("ticket", json{{"app_id", m_appId}, {"token", token}}.dump());
}

ServiceAnswer AccountService::logout(const std::string &token) const
{
    return call("logout", json{{"token", token}}.dump());
}

} // namespace varskstub
