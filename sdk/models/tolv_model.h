// The account records that the library keeps in its local store: the signed-in user, the device
// that the service registered, the account system's device and the login-method reply. Each is
// a plain value; its JSON form (written compactly) is both the wire and the stored format.
//
// Readers: `parseFromJson` of User and Device throw ModelParseError for a text that is not JSON
// (the record is then unchanged); PelvDevice's leaves the record unchanged and throws nothing.
// A missing member, or one of another type, gives the field's default.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct ModelParseError : std::runtime_error
{
    ModelParseError()
        : std::runtime_error("not JSON")
    {}
};

class User
{
public:
    void parseFromJson(const std::string &text);
    Json::Value toJsonValue() const;

    std::string id;
    std::string token;
    int login_type = 0;
    std::string client_username;
    std::string display_username;
    std::string ext_access_token;
    std::string nickname;
    std::string avatar;
    bool need_mask = false;
    std::string login_channel;
    std::string pc_ext_info; // JSON text
    int related_login_status = -1;
    std::string mask_related_mobile;
    std::string user_typed_username;
    int user_login_method = -1;
    std::string platform_selected;
    std::string platform_selected_second;
    std::string platform_selected_third;
    bool is_related_mobile_number_login = false;
    std::int64_t login_update_last_guide_timestamp = 0;
    std::int64_t login_update_last_guide_switch_timestamp = 0;
    Json::Value user_center_clicked_entry{Json::arrayValue}; // the clicked entries as stored
};

class Device
{
public:
    void parseFromJson(const std::string &text);
    Json::Value toJsonValue() const;

    std::string id;
    std::string key;
};

class PelvDevice
{
public:
    void parseFromJson(const std::string &text);
    Json::Value toJsonValue() const;

    std::string id;
    std::string pelv_device_id;
    std::string pelv_device_key;
};

// The login-method reply as far as the local cache needs it: its entrances and "expire_time".
class LoginMethodsResponse
{
public:
    bool empty() const { return entrances.empty(); }

    std::vector<Json::Value> entrances;
    std::int64_t expire_time = 0; // seconds
};
