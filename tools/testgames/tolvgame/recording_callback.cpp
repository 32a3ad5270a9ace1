#include "recording_callback.h"

#include "json_line.h"

#include <cstdio>

namespace {

std::string Text(const char *value)
{
    return JsonLine::quoted(value);
}

std::string Number(long long value)
{
    return std::to_string(value);
}

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

template<class... Parts>
std::string Arguments(const std::string &first, const Parts &...rest)
{
    return (first + ... + ("," + rest));
}

} // namespace

RecordingCallback::RecordingCallback()
    : m_gameThread(std::this_thread::get_id())
{}

std::string RecordingCallback::publicKey() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_publicKey;
}

void RecordingCallback::print(const std::string &line)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void RecordingCallback::slot(int number, const std::string &arguments)
{
    print(JsonLine()
              .number("slot", number)
              .raw("args", "[" + arguments + "]")
              .flag("gameThread", std::this_thread::get_id() == m_gameThread)
              .str());
}

void RecordingCallback::onReserved()
{
    slot(0, "");
}

void RecordingCallback::onLoginFinish(int code, const Tolv::LoginFinishInfo *info)
{
    std::string record = "null";
    if (info) {
        record = JsonLine()
                     .text("uid", info->uid)
                     .text("deviceId", info->deviceId)
                     .text("token", info->token)
                     .text("type", info->type)
                     .text("originGuestUid", info->originGuestUid)
                     .text("nickname", info->nickname)
                     .text("avatarUrl", info->avatarUrl)
                     .text("loginChannel", info->loginChannel)
                     .text("extInfo", info->extInfo)
                     .number("isNeedAAS", info->isNeedAAS)
                     .number("realnameStatus", info->realnameStatus)
                     .number("rememberAccount", info->rememberAccount)
                     .number("rememberPassword", info->rememberPassword)
                     .number("mobileBindStatus", info->mobileBindStatus)
                     .number("loginMode", info->loginMode)
                     .number("uiLessLogin", info->uiLessLogin)
                     .text("selected_platform", info->selected_platform)
                     .str();
    }
    slot(1, Arguments(Number(code), record));
}

void RecordingCallback::onLogout(const char *user_id)
{
    slot(2, Text(user_id));
}

void RecordingCallback::onPayFinish(int code, const Tolv::PayFinishInfo *info)
{
    const std::string record
        = info ? JsonLine().text("externalOrderSn", info->externalOrderSn).str() : "null";
    slot(3, Arguments(Number(code), record));
}

void RecordingCallback::onSubscriptionInfo(int status)
{
    slot(4, Number(status));
}

void RecordingCallback::onUserTicket(int code, const char *ticket, const char *message)
{
    slot(5, Arguments(Number(code), Text(ticket), Text(message)));
}

void RecordingCallback::onPelvLoginTicket(int code, const char *ticket, const char *message)
{
    slot(6, Arguments(Number(code), Text(ticket), Text(message)));
}

void RecordingCallback::onRealnameResult(int status)
{
    slot(7, Number(status));
}

void RecordingCallback::onAasNotify()
{
    slot(8, "");
}

void RecordingCallback::onAasForceLogout()
{
    slot(9, "");
}

void RecordingCallback::onAasStatus(bool flag, int value)
{
    slot(10, Arguments(Flag(flag), Number(value)));
}

void RecordingCallback::onUserInfoUpdated()
{
    slot(11, "");
}

void RecordingCallback::onCheckEnterFinish(bool allowed, int code)
{
    slot(12, Arguments(Flag(allowed), Number(code)));
}

void RecordingCallback::onBindMobileFinish(int code, int bind_status)
{
    slot(13, Arguments(Number(code), Number(bind_status)));
}

void RecordingCallback::onRsaKeyGenerated(const char *public_key)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_publicKey = public_key ? public_key : "";
    }
    slot(14, Text(public_key));
}

void RecordingCallback::onUserCenterClose(int code)
{
    slot(15, Number(code));
}

void RecordingCallback::onStorePurchaseResult(bool success, const char *message)
{
    slot(16, Arguments(Flag(success), Text(message)));
}

void RecordingCallback::onStorePurchaseWindowClosed()
{
    slot(17, "");
}

void RecordingCallback::onUILessPelvLoginResult(int code, const char *text)
{
    slot(18, Arguments(Number(code), Text(text)));
}

void RecordingCallback::onUILessMobileLoginResult(int step, int code, const char *text, bool flag)
{
    slot(19, Arguments(Number(step), Number(code), Text(text), Flag(flag)));
}

void RecordingCallback::onUILessQrCodeLoginResult(int step, int code, const char *json)
{
    slot(20, Arguments(Number(step), Number(code), Text(json)));
}

void RecordingCallback::onUILessTokenLoginResult(int code, const char *text)
{
    slot(21, Arguments(Number(code), Text(text)));
}

void RecordingCallback::onTicketLoginResult(int code, const char *text)
{
    slot(22, Arguments(Number(code), Text(text)));
}

void RecordingCallback::onUILessUidLoginResult(int code, const char *text)
{
    slot(23, Arguments(Number(code), Text(text)));
}

void RecordingCallback::onAasRuleDetailsClosed(int shown)
{
    slot(24, Number(shown));
}

void RecordingCallback::onMCountRecord(const char *key, const char *json, bool first, bool second)
{
    slot(25, Arguments(Text(key), Text(json), Flag(first), Flag(second)));
}

void RecordingCallback::onFaceDetectResult(const char *name, const char *id_number)
{
    slot(26, Arguments(Text(name), Text(id_number)));
}

void RecordingCallback::onNotify(int type, const char *text)
{
    slot(27, Arguments(Number(type), Text(text)));
}

void RecordingCallback::onRepairResult(int kind, int code, const char *message)
{
    slot(28, Arguments(Number(kind), Number(code), Text(message)));
}

void RecordingCallback::getGameConfigValue(const char *key, char *buffer, unsigned size)
{
    // The game has no configuration values of its own: every answer is empty.
    if (buffer && size > 0)
        buffer[0] = '\0';
    slot(29, Text(key));
}
