#include "aas_model.h"

#include "base_model.h"
#include "qlog.h"
#include "text_convert.h"

#include <tuple>

namespace Tolv {
namespace AAS {

const char kEventSeparator[] = "\n(AASSEP)\n";

namespace {

constexpr const char kAasModelSource[] = "aas_model\\aas_model";

// The member under `key` when `root` is an object that has it; else null.
const Json::Value *Member(const Json::Value &root, const std::string &key)
{
    if (!root.isObject())
        return nullptr;
    return root.find(key.data(), key.data() + key.size());
}

} // namespace

std::int32_t safeParseInt(const Json::Value &root, const std::string &key)
{
    const Json::Value *member = Member(root, key);
    if (member && IsInt32(*member))
        return member->asInt();
    LogLostMember("safeParseInt", key.c_str());
    return 0;
}

std::string safeParseString(const Json::Value &root, const std::string &key)
{
    const Json::Value *member = Member(root, key);
    if (member && member->isString())
        return member->asString();
    LogLostMember("safeParseString", key.c_str());
    return {};
}

bool safeParseBool(const Json::Value &root, const std::string &key)
{
    const Json::Value *member = Member(root, key);
    if (member && member->isBool())
        return member->asBool();
    LogLostMember("safeParseBool", key.c_str());
    return false;
}

Json::Value safeParseObject(const Json::Value &root, const std::string &key)
{
    const Json::Value *member = Member(root, key);
    if (member && member->isObject())
        return *member;
    LogLostMember("safeParseObject", key.c_str());
    return Json::Value();
}

std::vector<std::string> SplitBySeparator(const std::string &text, const std::string &separator)
{
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = separator.empty() ? std::string::npos : text.find(separator, begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            pieces.push_back(text.substr(begin, end - begin));
        begin = end + (separator.empty() ? 1 : separator.size());
    }
    return pieces;
}

void AASBaseResponse::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root)) {
        result = -2;
        resultMsg = kReasonParseError;
        return;
    }
    code = safeParseInt(root, "code");
    subcode = safeParseInt(root, "subcode");
    status = safeParseString(root, "status");
    readMembers(root);
    result = 0;
    resultMsg = kReasonSuccess;
}

void AASBaseResponse::setNetworkError()
{
    result = -1;
    resultMsg = kReasonNetwork;
}

void AASCheckEnterResponse::readMembers(const Json::Value &root)
{
    msg = safeParseString(root, "msg");
    rm = safeParseString(root, "rm");
}

void AASEnterTimingResponse::readMembers(const Json::Value &root)
{
    role_enter_sn = safeParseString(root, "role_enter_sn");
    msg = safeParseString(root, "msg");
    msg_tip = safeParseString(root, "msg_tip");
    online_time_limit = safeParseInt(root, "online_time_limit");
    online_time_sum = safeParseInt(root, "online_time_sum");
    online_time_left = safeParseInt(root, "online_time_left");
    time_left_flag = safeParseInt(root, "time_left_flag");
    date_type = safeParseInt(root, "date_type");
    next_timing_time = safeParseInt(root, "next_timing_time");
    server_now = safeParseInt(root, "server_now");
    curfew_start_time = safeParseString(root, "curfew_start_time");
    curfew_end_time = safeParseString(root, "curfew_end_time");
    rm = safeParseString(root, "rm");
}

void AASQuitResponse::readMembers(const Json::Value &root)
{
    server_now = safeParseInt(root, "server_now");
}

void AASQueryResponse::readMembers(const Json::Value &root)
{
    aas_guide = safeParseInt(root, "aas_guide");
    age_range = safeParseInt(root, "age_range");
}

void AASRealnameResponse::readMembers(const Json::Value &root)
{
    force_realname = safeParseBool(root, "force_realname");
    msg = safeParseString(root, "msg");
}

void AASRuleResponse::readMembers(const Json::Value &root)
{
    rule = safeParseString(safeParseObject(root, "data"), "1");
}

void AASEvent::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root)) {
        qbase::LogPrint(15, kAasModelSource, __LINE__, "[%s]parse AASEvent error", "AASEvent::parseFromJson");
        return;
    }
    event_type = safeParseInt(root, "event_type");
    client_login_sn = safeParseString(root, "client_login_sn");
    udid = safeParseString(root, "udid");
    aid = safeParseInt(root, "aid");
    sdk_uid = safeParseString(root, "sdk_uid");
    login_channel = safeParseString(root, "login_channel");
    host_id = safeParseInt(root, "host_id");
    role_id = safeParseString(root, "role_id");
    role_enter_sn = safeParseString(root, "role_enter_sn");
    online_time = safeParseInt(root, "online_time");
    timing_reason = safeParseInt(root, "timing_reason");
    quit_reason = safeParseInt(root, "quit_reason");
    platform = safeParseString(root, "platform");
}

Json::Value AASEvent::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["event_type"] = event_type;
    value["client_login_sn"] = client_login_sn;
    value["udid"] = udid;
    value["aid"] = aid;
    value["sdk_uid"] = sdk_uid;
    value["login_channel"] = login_channel;
    value["host_id"] = host_id;
    value["role_id"] = role_id;
    value["role_enter_sn"] = role_enter_sn;
    value["online_time"] = online_time;
    value["timing_reason"] = timing_reason;
    value["quit_reason"] = quit_reason;
    value["platform"] = platform;
    return value;
}

bool AASEvent::operator==(const AASEvent &other) const
{
    const auto members = [](const AASEvent &e) {
        return std::tie(e.event_type, e.client_login_sn, e.udid, e.aid, e.sdk_uid, e.login_channel,
                        e.host_id, e.role_id, e.role_enter_sn, e.online_time, e.timing_reason,
                        e.quit_reason, e.platform);
    };
    return members(*this) == members(other);
}

} // namespace AAS
} // namespace Tolv
