#include "subscription_model.h"

#include "text_convert.h"

void SignPayMethod::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    sign_method = safeParseInt(root, "sign_method", 0);
    sign_method_name = safeParseString(root, "sign_method_name");
    icon_url = safeParseString(root, "icon_url");
    hot = safeParseBool(root, "hot", false);
    sign_type = safeParseInt(root, "sign_type", 0);
    sign_type_name = safeParseString(root, "sign_type_name");
    description = safeParseString(root, "description");
    response_type = safeParseString(root, "response_type");
    required_package = safeParseString(root, "required_package");
}

void UserSignedPayType::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    sign_type = safeParseInt(root, "sign_type", 0);
    sign_type_name = safeParseString(root, "sign_type_name");
    icon_url = safeParseString(root, "icon_url");
    support_realtime = safeParseBool(root, "support_realtime", false);
}

void SignPayMethodsResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        safeParseArrayObject(root, "sign_methods", sign_methods);
    });
}

void QueryUserSignedPayTypesResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        safeParseArrayObject(root, "user_sign_types", user_sign_types);
    });
}

void ApplySignPayQrcodeResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        qrcode_url = safeParseString(root, "qrcode_url");
        qrcode_uid = safeParseString(root, "qrcode_uid");
    });
}

void SubscribePayQrcodeStatusResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        qrcode_status = safeParseInt(root, "qrcode_status", 0);
        sign_status = safeParseInt(root, "sign_status", 0);
    });
}

void SignPayStatusResponse::parseFromJson(const std::string &text)
{
    readReply(text,
              [this](const Json::Value &root) { is_sign = safeParseInt(root, "is_sign", 0); });
}

void SignPayResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { safeParseObject(root, "order", order); });
}
