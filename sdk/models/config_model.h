// The game configuration, the common configuration and the translation-file reply.
//
// GameConfig, AasConfig, AasRules and ServiceUrl leave themselves unchanged on a text that is
// not JSON (no raise, no log).
#pragma once

#include "base_model.h"

#include <utility>

// The anti-addiction switches under "aas".
class AasConfig : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t type = 0;
    std::int32_t unrealname_guide = 0;
    std::int32_t show_detail = 0;
    std::int32_t show_countdown = 0;
    bool oversea_review_enabled = true; // read only when present and a boolean, silently
    std::string oversea_review_url;
    std::int32_t oversea_realname_guide = 0;
    std::string realname_service_url;
};

class GameConfig : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t cv_review_status = 0;
    std::int32_t pc_pay_channel_mode = 0;
    bool privacy_default = false;
    bool only_qrcode_pay = false;
    AasConfig aas;
    std::int32_t qrcode_enabled = 0; // "pay_confirm"."qrcode_enabled"
    std::string game_url;            // "pay_confirm"."game_url"
    bool auto_login = false;
    std::int32_t ios_checkstand = 0;
    std::int32_t hm_checkstand = 0;
    std::int32_t qrcode_pay_allow_all = 0;
    std::int32_t age_tips_enable = 0;
    std::string age_tips_intro_url;
    std::string age_tips_icon_url;
    std::string game_level;
    std::string privacy_url;   // "privacy"."url"
    std::string privacy_title; // "privacy"."title"
    bool web_token_persist = false;
    std::int32_t logout_style = 0;    // "login"."logout_style"
    bool logout_ban = false;          // "login"."logout_ban"
    bool switch_platform_ban = false; // "login"."switch_platform_ban"
    std::int32_t channel_pay_method = 0;
    bool allow_update_pay_method = false;
    std::int32_t pay_cashier_type = 0;
    bool force_related_login = false;    // "mobile_related_login"."force_related_login"
    bool allow_update_rl_status = false; // "mobile_related_login"."allow_update_rl_status"
    std::int32_t app_mode = 0;
    bool limit_device_send_sms_enabled = false;
    std::int32_t version_id = 0;
};

// "game"."config" of the reply; a missing one leaves the defaults.
class GameConfigResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    GameConfig config;
};

// The rule texts under "aas" of the common configuration.
class AasRules : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string rules_summary;
    std::string rules_detail;
    std::string rules_deposit;
    std::string rules_payment;
    std::string invalid_realname_rule_header;
    std::string invalid_realname_timeout;
    std::vector<std::pair<std::int32_t, std::string>> country_codes;
};

class ServiceUrl : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string yd_reg_agreement;
};

class CommonJsonConfigResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t polling_interval = 0; // may be 0
    std::int32_t polling_timeout = 0;
    AasRules rules;         // "aas"
    ServiceUrl service_url; // "service_url"
};

// "data"."hash" and "data"."url"; a reply without a "data" object is -2.
class LanguageI18nResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string hash;
    std::string url;
};
