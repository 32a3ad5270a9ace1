#include "account_model.h"

void RealnameVerifyResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        realname_type = safeParseString(root, "realname_type");
        need_aas = safeParseBool(root, "need_aas", false);
        invalid_field = safeParseString(root, "invalid_field");
    });
}

void QueryRealnameGuideResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        need_guide = safeParseInt(root, "need_guide", 0);
        realname_guide_msg = safeParseString(root, "realname_guide_msg");
    });
}

void AppealResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { url = safeParseString(root, "url"); });
}

void UserResponse::parseFromJson(const std::string &text)
{
    readReply(text,
              [this](const Json::Value &root) { ReadNested(MemberOrNull(root, "user"), user); });
}

void TicketLoginResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        if (const Json::Value *member = FindMember(root, "user"))
            ReadNested(*member, user);
    });
}

void CorvanetLoginResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { safeParseObject(root, "user", user); });
}

void TokenLoginResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        const Json::Value *member = FindMember(root, "user");
        if (member)
            ReadNested(*member, user);
        realname_status = safeParseInt(member ? *member : Json::Value(), "realname_status", 0);
        if (const Json::Value *verify = FindMember(root, "verify_status"))
            ReadNested(*verify, verify_status);
    });
}

void TokenLoginResponse::parseResponse(const std::string &text)
{
    readEnvelopeAndMore(text, [this](const Json::Value &root) {
        gm_url = safeParseString(root, "gm_url");
        account_help_url = safeParseString(root, "account_help_url");
        confirm_scene = safeParseString(root, "confirm_scene");
    });
}

void CheckTokenResponse::parseFromJson(const std::string &text)
{
    readReply(text,
              [this](const Json::Value &root) { ReadNested(MemberOrNull(root, "user"), user); });
}

void TwoStepVerifyResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this, &text](const Json::Value &) { reply_text = text; });
}

void DeviceResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ReadNested(MemberOrNull(root, "device"), device);
    });
}

void PelvDeviceResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { safeParseObject(root, "device", device); });
}

void QueryUserInfoResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { safeParseObject(root, "user", user); });
}

void PelvLoginTicketResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { ticket = safeParseString(root, "ticket"); });
}

void UserTicketResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { ticket = safeParseString(root, "ticket"); });
}

void UpdateDeviceResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        upload_time = safeParseInt(root, "upload_time", 0);
    });
}

void UploadUserDataResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { result = safeParseString(root, "result"); });
}
