#include "mobile_login_model.h"

#include "text_convert.h"

std::vector<std::pair<std::int32_t, std::string>> ReadCountryCodeList(const Json::Value &list)
{
    std::vector<std::pair<std::int32_t, std::string>> pairs;
    if (!list.isArray())
        return pairs;
    for (const Json::Value &element : list) {
        if (element.isArray() && element.size() > 1 && IsInt32(element[0]) && element[1].isString())
            pairs.emplace_back(element[0].asInt(), element[1].asString());
    }
    return pairs;
}

void MobileLoginCountryCodes::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    hash = safeParseString(root, "hash");
    list = ReadCountryCodeList(MemberOrNull(root, "list"));
}

void RelatedEmail::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    email = safeParseString(root, "email");
    relation_id = safeParseString(root, "relation_id");
}

void RelatedAccount::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    username = safeParseString(root, "username");
    relation_id = safeParseInt(root, "relation_id", 0);
    login_type = safeParseInt(root, "login_type", 0);
}

void MobileLoginGetSmsResponse::parseFromJson(const std::string &)
{
    setSuccess();
}

namespace {

// Each element of an array member, read by a fresh record; an element whose reader raises is
// skipped. No log line for an absent or non-array member.
template<class Record>
void ReadListSkippingFailures(const Json::Value &root, const char *key, std::vector<Record> &out)
{
    const Json::Value &member = MemberOrNull(root, key);
    if (!member.isArray())
        return;
    for (const Json::Value &element : member) {
        Record record;
        try {
            ReadNested(element, record);
        } catch (const std::exception &) {
            continue;
        }
        out.push_back(std::move(record));
    }
}

void ReadUserAndVerifyStatus(const Json::Value &root, User &user, VerifyStatus &verify_status)
{
    ReadNested(MemberOrNull(root, "user"), user);
    if (const Json::Value *verify = FindMember(root, "verify_status"))
        ReadNested(*verify, verify_status);
}

} // namespace

void MobileLoginVerifySmsResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ticket = safeParseString(root, "ticket");
        guide_text = safeParseString(root, "guide_text");
        ReadListSkippingFailures(root, "related_emails", related_emails);
        ReadListSkippingFailures(root, "related_accounts", related_accounts);
    });
}

void MobileLoginFinishResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        force_pwd = safeParseBool(root, "force_pwd", false);
        ReadUserAndVerifyStatus(root, user, verify_status);
    });
}

void MobileLoginFinishResponse::parseResponse(const std::string &text)
{
    readEnvelopeAndMore(text, [this](const Json::Value &root) {
        rl_verify_ticket = safeParseString(root, "rl_verify_ticket");
        gm_url = safeParseString(root, "gm_url");
    });
}

void MobileLoginVerifyPwdResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ReadUserAndVerifyStatus(root, user, verify_status);
    });
}

void MobileLoginVerifyPwdResponse::parseResponse(const std::string &text)
{
    readEnvelopeAndMore(text, [this](const Json::Value &root) {
        gm_url = safeParseString(root, "gm_url");
        account_help_url = safeParseString(root, "account_help_url");
    });
}

void MobileLoginVerifySms2Response::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        force_pwd = safeParseBool(root, "force_pwd", false);
        ReadUserAndVerifyStatus(root, user, verify_status);
    });
}

void MobileUserInfoResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        registered = safeParseBool(root, "registered", false);
        yd_logined = safeParseBool(root, "yd_logined", false);
        force_sms = safeParseBool(root, "force_sms", false);
        pre_active = safeParseInt(root, "pre_active", 0);
    });
}

void MobileReleaseRiskResponse::parseFromJson(const std::string &text)
{
    readReply(text,
              [this](const Json::Value &root) { success = safeParseBool(root, "success", false); });
}

void MobileUpdateRelatedStatusResponse::parseFromJson(const std::string &text)
{
    readReply(text,
              [this](const Json::Value &root) { rl_status = safeParseInt(root, "rl_status", 0); });
}

void MobileGuideResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        id = safeParseString(root, "id");
        login_type = safeParseInt(root, "login_type", 0);
        guide_type = safeParseInt(root, "guide_type", 0);
        skip_time = safeParseInt(root, "skip_time", 0);
        guide_switch_text = safeParseString(root, "guide_switch_text");
        guide_timestamp = safeParseInt(root, "guide_timestamp", 0);
        guide_text = safeParseString(root, "guide_text");
    });
}
