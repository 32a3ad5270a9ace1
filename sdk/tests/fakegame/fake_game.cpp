#include "fake_game.h"

#include <chrono>

namespace {

std::string Text(const char *text)
{
    return text ? text : "<null>";
}

std::string Flag(bool flag)
{
    return flag ? "true" : "false";
}

std::mutex g_linesLock;
std::vector<std::string> g_lines;

} // namespace

void FakeGame::record(int slot, std::vector<std::string> arguments)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.push_back({slot, std::move(arguments), std::this_thread::get_id()});
}

std::vector<SlotCall> FakeGame::calls() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls;
}

std::vector<SlotCall> FakeGame::callsOf(int slot) const
{
    std::vector<SlotCall> found;
    for (const SlotCall &call : calls()) {
        if (call.slot == slot)
            found.push_back(call);
    }
    return found;
}

using std::to_string;

void FakeGame::onReserved() { record(0, {}); }
void FakeGame::onLoginFinish(int code, const Tolv::LoginFinishInfo *info)
{
    if (!info) {
        record(1, {to_string(code)});
        return;
    }
    record(1, {to_string(code), Text(info->uid), Text(info->token), to_string(info->loginMode),
               Text(info->selected_platform), Text(info->nickname), Text(info->loginChannel)});
}
void FakeGame::onLogout(const char *user_id) { record(2, {Text(user_id)}); }
void FakeGame::onPayFinish(int code, const Tolv::PayFinishInfo *info)
{
    if (!info) {
        record(3, {to_string(code)});
        return;
    }
    record(3, {to_string(code), Text(info->externalOrderSn)});
}
void FakeGame::onSubscriptionInfo(int status) { record(4, {to_string(status)}); }
void FakeGame::onUserTicket(int code, const char *ticket, const char *message)
{
    record(5, {to_string(code), Text(ticket), Text(message)});
}
void FakeGame::onPelvLoginTicket(int code, const char *ticket, const char *message)
{
    record(6, {to_string(code), Text(ticket), Text(message)});
}
void FakeGame::onRealnameResult(int status) { record(7, {to_string(status)}); }
void FakeGame::onAasNotify() { record(8, {}); }
void FakeGame::onAasForceLogout() { record(9, {}); }
void FakeGame::onAasStatus(bool flag, int value) { record(10, {Flag(flag), to_string(value)}); }
void FakeGame::onUserInfoUpdated() { record(11, {}); }
void FakeGame::onCheckEnterFinish(bool allowed, int code) { record(12, {Flag(allowed), to_string(code)}); }
void FakeGame::onBindMobileFinish(int code, int status) { record(13, {to_string(code), to_string(status)}); }
void FakeGame::onRsaKeyGenerated(const char *key) { record(14, {Text(key)}); }
void FakeGame::onUserCenterClose(int code) { record(15, {to_string(code)}); }
void FakeGame::onStorePurchaseResult(bool success, const char *message)
{
    record(16, {Flag(success), Text(message)});
}
void FakeGame::onStorePurchaseWindowClosed() { record(17, {}); }
void FakeGame::onUILessPelvLoginResult(int code, const char *text) { record(18, {to_string(code), Text(text)}); }
void FakeGame::onUILessMobileLoginResult(int step, int code, const char *text, bool flag)
{
    record(19, {to_string(step), to_string(code), Text(text), Flag(flag)});
}
void FakeGame::onUILessQrCodeLoginResult(int step, int code, const char *json)
{
    record(20, {to_string(step), to_string(code), Text(json)});
}
void FakeGame::onUILessTokenLoginResult(int code, const char *text) { record(21, {to_string(code), Text(text)}); }
void FakeGame::onTicketLoginResult(int code, const char *text) { record(22, {to_string(code), Text(text)}); }
void FakeGame::onUILessUidLoginResult(int code, const char *text) { record(23, {to_string(code), Text(text)}); }
void FakeGame::onAasRuleDetailsClosed(int shown) { record(24, {to_string(shown)}); }
void FakeGame::onMCountRecord(const char *key, const char *json, bool first, bool second)
{
    record(25, {Text(key), Text(json), Flag(first), Flag(second)});
}
void FakeGame::onFaceDetectResult(const char *name, const char *id) { record(26, {Text(name), Text(id)}); }
void FakeGame::onNotify(int type, const char *text) { record(27, {to_string(type), Text(text)}); }
void FakeGame::onRepairResult(int kind, int code, const char *message)
{
    record(28, {to_string(kind), to_string(code), Text(message)});
}
void FakeGame::getGameConfigValue(const char *key, char *, unsigned size)
{
    record(29, {Text(key), to_string(size)});
}

void recordLogLine(const char *line)
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    g_lines.emplace_back(line ? line : "");
}

std::vector<std::string> loggedLines()
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    return g_lines;
}

void clearLoggedLines()
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    g_lines.clear();
}

bool pumpUntil(const std::function<void(int)> &pump, const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pump(100);
    }
    return true;
}
