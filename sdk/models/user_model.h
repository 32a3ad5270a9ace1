// The account-side records: the user as the service returns it and as the local store keeps it
// (its JSON form is both the wire and the stored format), the device records and the records
// that login and account replies carry.
//
// Readers of text that is not JSON: User, VipInfo, CreditInfo, VerifyStatus, Device and
// CheckTokenUser raise ModelParseError with the record unchanged; PelvDevice and InfoUser stay
// unchanged and raise nothing. InfoUser raises ModelParseError without "realname_status" or
// "need_aas". A root of another kind than object or null raises Json::LogicError.
#pragma once

#include "base_model.h"
#include "user_center_model.h"

class VipInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    Json::Value toJsonValue() const override;

    std::int32_t vip_grade = 0;
    std::int32_t vip_score = 0;
    std::string icon;
};

class CreditInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    Json::Value toJsonValue() const override;

    std::int32_t credit = 0;
    std::int32_t gain = 0;
};

// What a login still has to verify.
class VerifyStatus : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t need_passwd = 0;
    std::int32_t need_email = 0;
    std::int32_t need_sms = 0;
    std::int32_t need_real_name = 0;
};

class User : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    // The stored members only: a user written and read back keeps exactly those.
    Json::Value toJsonValue() const override;

    // The integer "src_client_type" of the object held in pc_ext_info; false, `type` untouched,
    // when there is none.
    static bool GetClientType(const User &user, int &type);
    // Sets an existing integer "src_client_type" and rewrites pc_ext_info compactly; false and
    // nothing changed when there is none (the member is never added).
    static bool SetClientType(User &user, int type);
    // The distinct non-empty selected platform names, first to third.
    std::vector<std::string> GetSelectedPlatforms() const;

    std::string id;
    std::string token;
    std::int32_t login_type = 0;
    std::string origin_guest_uid;
    std::string client_username;
    std::string display_username;
    std::string ext_access_token;
    VipInfo vip_info;
    CreditInfo credit_info;
    std::string nickname;
    std::string avatar;
    bool need_mask = false;
    std::string login_channel;
    std::string pc_ext_info; // JSON text
    std::int32_t realname_status = 0;
    bool need_aas = false;
    std::int32_t realname_verify_status = 0;
    std::int32_t mobile_bind_status = 0;
    std::int32_t related_login_status = -1;
    std::string mask_related_mobile;
    std::string welcome_extra_msg;
    bool from_qrcode = false;
    std::string user_typed_username;     // "__user_typed_username"
    std::int32_t user_login_method = -1; // "__user_login_method", a login channel
    std::string platform_selected;
    std::string platform_selected_second;
    std::string platform_selected_third;
    bool is_related_mobile_number_login = false;
    std::int32_t login_update_last_guide_timestamp = 0;
    std::int32_t login_update_last_guide_switch_timestamp = 0;
    std::vector<UserCenterEntryUpdates> user_center_clicked_entry;
};

// The device that the service registered for this game and machine; key is the hexadecimal
// AES key of the login parameters.
class Device : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    Json::Value toJsonValue() const override;

    std::string id;
    std::string key;
};

// The device as the account system knows it.
class PelvDevice : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    Json::Value toJsonValue() const override;

    std::string id;
    std::string pelv_device_id;
    std::string pelv_device_key;
};

// The compliance state of a user.
class InfoUser : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t realname_status = 0;
    bool need_aas = false;
    std::int32_t realname_verify_status = 0;
    std::int32_t mobile_bind_status = 0;
    std::int32_t related_login_status = -1;
    std::string mask_related_mobile;
};

// The raw user text of a token check.
class CheckTokenUser : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string text;
};
