#include "config_model.h"

#include "mobile_login_model.h"
#include "text_convert.h"

void AasConfig::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    type = safeParseInt(root, "type", 0);
    unrealname_guide = safeParseInt(root, "unrealname_guide", 0);
    show_detail = safeParseInt(root, "show_detail", 0);
    show_countdown = safeParseInt(root, "show_countdown", 0);
    oversea_review_url = safeParseString(root, "oversea_review_url");
    const Json::Value *enabled = FindMember(root, "oversea_review_enabled");
    if (enabled && enabled->isBool())
        oversea_review_enabled = enabled->asBool();
    oversea_realname_guide = safeParseInt(root, "oversea_realname_guide", 0);
    realname_service_url = safeParseString(root, "realname_service_url");
}

void GameConfig::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    cv_review_status = safeParseInt(root, "cv_review_status", 0);
    pc_pay_channel_mode = safeParseInt(root, "pc_pay_channel_mode", 0);
    privacy_default = safeParseBool(root, "privacy_default", false);
    only_qrcode_pay = safeParseBool(root, "only_qrcode_pay", false);
    safeParseObject(root, "aas", aas);
    auto_login = safeParseBool(root, "auto_login", false);
    ios_checkstand = safeParseInt(root, "ios_checkstand", 0);
    qrcode_pay_allow_all = safeParseInt(root, "qrcode_pay_allow_all", 0);
    channel_pay_method = safeParseInt(root, "channel_pay_method", 0);
    allow_update_pay_method = safeParseBool(root, "allow_update_pay_method", false);
    hm_checkstand = safeParseInt(root, "hm_checkstand", 0);
    pay_cashier_type = safeParseInt(root, "pay_cashier_type", 0);
    app_mode = safeParseInt(root, "app_mode", 0);

    qrcode_enabled = 0;
    if (const Json::Value *confirm = ObjectMember(root, "pay_confirm")) {
        const Json::Value &enabled = MemberOrNull(*confirm, "qrcode_enabled");
        if (IsInt32(enabled))
            qrcode_enabled = enabled.asInt();
        const Json::Value &url = MemberOrNull(*confirm, "game_url");
        if (url.isString())
            game_url = url.asString();
    }

    age_tips_enable = safeParseInt(root, "age_tips_enable", 0);
    age_tips_intro_url = safeParseString(root, "age_tips_intro_url");
    age_tips_icon_url = safeParseString(root, "age_tips_icon_url");
    game_level = safeParseString(root, "game_level");

    if (const Json::Value *privacy = ObjectMember(root, "privacy")) {
        privacy_title = safeParseString(*privacy, "title");
        privacy_url = safeParseString(*privacy, "url");
    }

    logout_style = 0;
    if (const Json::Value *login = ObjectMember(root, "login")) {
        logout_style = safeParseInt(*login, "logout_style", 0);
        logout_ban = safeParseBool(*login, "logout_ban", false);
        switch_platform_ban = safeParseBool(*login, "switch_platform_ban", false);
    }

    if (const Json::Value *related = ObjectMember(root, "mobile_related_login")) {
        force_related_login = safeParseBool(*related, "force_related_login", false);
        allow_update_rl_status = safeParseBool(*related, "allow_update_rl_status", false);
    }

    web_token_persist = safeParseBool(root, "web_token_persist", false);
    limit_device_send_sms_enabled = safeParseBool(root, "limit_device_send_sms_enabled", false);
    version_id = safeParseInt(root, "version_id", 0);
}

void GameConfigResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        safeParseObject(MemberOrNull(root, "game"), "config", config);
    });
}

void AasRules::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    rules_summary = safeParseString(root, "rules_summary");
    rules_detail = safeParseString(root, "rules_detail");
    rules_deposit = safeParseString(root, "rules_deposit");
    rules_payment = safeParseString(root, "rules_payment");
    invalid_realname_rule_header = safeParseString(root, "invalid_realname_rule_header");
    invalid_realname_timeout = safeParseString(root, "invalid_realname_timeout");
    country_codes = ReadCountryCodeList(MemberOrNull(root, "country_codes"));
}

void ServiceUrl::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    yd_reg_agreement = safeParseString(root, "yd_reg_agreement");
}

void CommonJsonConfigResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        polling_interval = safeParseInt(root, "polling_interval", 0);
        polling_timeout = safeParseInt(root, "polling_timeout", 0);
        safeParseObject(root, "aas", rules);
        safeParseObject(root, "service_url", service_url);
    });
}

void LanguageI18nResponse::parseFromJson(const std::string &text)
{
    readReply(
        text,
        [this](const Json::Value &root) {
            const Json::Value *data = ObjectMember(root, "data");
            if (!data)
                throw ModelParseError();
            hash = safeParseString(*data, "hash");
            url = safeParseString(*data, "url");
        },
        Root::Object);
}
