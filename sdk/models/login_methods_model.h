// The login-method configuration: the offered entrances and the settings per login method, which
// the core keeps for the run and the store keeps as the JSON that toJsonValue writes.
#pragma once

#include "base_model.h"
#include "mobile_login_model.h"

#include <map>

// Raises ModelParseError on a text that is not JSON.
class LoginMethodsEntrance : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    Json::Value toJsonValue() const override;

    std::int32_t type = 0;
    std::string name;
    bool hot = false;
    std::string login_url;
    std::string icon_url;
};

// Raises ModelParseError on a text that is not JSON; a "select_platforms" element that the JSON
// library cannot convert to an integer (a string, array or object) raises Json::LogicError.
class LoginMethodsConfig : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    // Writes neither the agreement pages nor mobile_related_login; "country_codes" (as null) only
    // when the list has a hash and entries.
    Json::Value toJsonValue() const override;

    std::string user_icon_url;
    std::string welcome_icon_url;
    std::int32_t remind_from = 0;
    std::int32_t remind_interval = 0;
    bool remind_if_pay = false;
    std::string guest_bind_tips;
    bool bind_guest = false;
    bool global = false;
    bool register_ = false; // "register"
    std::vector<std::int32_t> select_platforms;
    MobileLoginCountryCodes country_codes;
    std::string reg_agreement;     // "url_info"."reg_agreement"
    std::string privacy_agreement; // "url_info"."privacy_agreement"
    bool mobile_related_login = false;
};

// "entrance" is a list of groups, flattened into entrances; "config" is an object of settings
// keyed by the method's number as decimal text. A missing or ill-shaped "entrance" or "config"
// is -2.
class LoginMethodsResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
    // "expire_time", "entrance" (one group; [null] when empty) and "config" (null when empty).
    Json::Value toJsonValue() const override;

    // The mobile_related_login of the settings of this login type; false without settings.
    bool IsMobileRelatedLogin(int type) const;

    std::int32_t expire_time = 0; // seconds
    std::vector<LoginMethodsEntrance> entrances;
    std::map<std::string, LoginMethodsConfig> configs;
    bool select_platform = false;
    bool qrcode_select_platform = false;
    std::int32_t scheme = 0;
    std::int32_t list_scheme = 0;
};

// Raises ModelParseError on a text that is not JSON.
class ExitPopupInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    Json::Value toJsonValue() const override;

    std::string game_url;
    std::string pic_url;
    std::int32_t expire_time = 0;
};

// The "pc_ext_info" text of a user. Raises ModelParseError on a text that is not JSON.
class PcExtInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t src_client_type = 0;
};
