#include "base_model.h"

#include "model_log.h"
#include "qlog.h"
#include "text_convert.h"

const char *const kReasonSuccess = "请求成功";
const char *const kReasonNetwork = "网络错误";
const char *const kReasonParseError = "数据解析失败";

namespace {

const Json::Value kNull;

} // namespace

void LogLostMember(const char *reader, const char *key)
{
    qbase::LogPrint(17, kModelLogSource, __LINE__, "[%s]lost [%s]", reader, key);
}

bool IsInt32(const Json::Value &value)
{
    // jsoncpp's test: a signed or unsigned integer in range, or a real number with no fraction
    // in range.
    return value.isInt();
}

const Json::Value *FindMember(const Json::Value &root, const char *key)
{
    // find() raises Json::LogicError on a root that is neither an object nor null.
    return root.find(key, key + std::char_traits<char>::length(key));
}

const Json::Value *ObjectMember(const Json::Value &root, const char *key)
{
    const Json::Value *member = FindMember(root, key);
    return member && member->isObject() ? member : nullptr;
}

const Json::Value &MemberOrNull(const Json::Value &root, const char *key)
{
    const Json::Value *member = FindMember(root, key);
    return member ? *member : kNull;
}

Json::Value ParseRecordText(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        throw ModelParseError();
    return root;
}

Json::Value ParseObjectText(const std::string &text)
{
    Json::Value root = ParseRecordText(text);
    if (!root.isObject() && !root.isNull())
        throw ModelParseError();
    return root;
}

void ReadNested(const Json::Value &value, BaseModel &record)
{
    record.parseFromJson(JsonToString(value));
}

bool safeParseBool(const Json::Value &root, const char *key, bool fallback)
{
    const Json::Value &member = MemberOrNull(root, key);
    if (member.isBool())
        return member.asBool();
    LogLostMember("safeParseBool", key);
    return fallback;
}

std::int32_t safeParseInt(const Json::Value &root, const char *key, std::int32_t fallback)
{
    const Json::Value &member = MemberOrNull(root, key);
    if (IsInt32(member))
        return member.asInt();
    LogLostMember("safeParseInt", key);
    return fallback;
}

std::string safeParseString(const Json::Value &root, const char *key)
{
    const Json::Value &member = MemberOrNull(root, key);
    if (member.isString())
        return member.asString();
    LogLostMember("safeParseString", key);
    return {};
}

bool safeParseObject(const Json::Value &root, const char *key, BaseModel &record)
{
    const Json::Value &member = MemberOrNull(root, key);
    if (!member.isObject()) {
        LogLostMember("safeParseObject", key);
        return false;
    }
    ReadNested(member, record);
    return true;
}

std::vector<std::string> safeParseStringArray(const Json::Value &root, const char *key)
{
    std::vector<std::string> strings;
    const Json::Value &member = MemberOrNull(root, key);
    if (!member.isArray())
        return strings;
    for (const Json::Value &element : member) {
        if (element.isString())
            strings.push_back(element.asString());
    }
    return strings;
}

Json::Value BaseModel::toJsonValue() const
{
    return Json::Value();
}

void ReplySms::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    number = safeParseString(root, "number");
    content = safeParseString(root, "content");
    need_code = safeParseBool(root, "need_code", true);
    upsms_ticket = safeParseString(root, "upsms_ticket");
    tips = safeParseString(root, "tips");
}

void BaseResponse::setSuccess()
{
    code = 0;
    reason = kReasonSuccess;
}

void BaseResponse::setParseError()
{
    code = -2;
    reason = kReasonParseError;
}

bool BaseResponse::parseRoot(const std::string &text, Json::Value &value, Root root)
{
    if (!ParseJson(text, value))
        return false;
    return value.isObject() || (root == Root::ObjectOrNull && value.isNull());
}

void BaseResponse::parseResponse(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root) || !root.isObject() || !IsInt32(root["code"])
        || !root["reason"].isString()) {
        setParseError();
        return;
    }
    code = root["code"].asInt();
    reason = root["reason"].asString();
    if (code == 1373) {
        try {
            ReadNested(root["reply_sms"], reply_sms);
        } catch (const std::exception &) {
            setParseError();
        }
    } else if (code == 1351) {
        verify_url = safeParseString(root, "verify_url");
        two_step_verify_ticket = safeParseString(root, "two_step_verify_ticket");
        if (verify_url.empty())
            setParseError();
    }
}

void EmptyResponse::parseFromJson(const std::string &)
{
    code = 0;
}

void PlainResponse::parseFromJson(const std::string &text)
{
    readReply(text, [](const Json::Value &) {});
}
