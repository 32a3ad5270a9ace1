#include "UserInfo.h"

#include "JsonFields.h"

using jsonfields::readField;

void to_json(nlohmann::json &json, const PinAuthorizedAction &record)
{
    json["action_key"] = record.action_key;
    json["action_data"] = record.action_data;
}

void from_json(const nlohmann::json &json, PinAuthorizedAction &record)
{
    readField(json, "action_key", record.action_key);
    readField(json, "action_data", record.action_data);
}

void to_json(nlohmann::json &json, const GetUserAgeInfoData &record)
{
    json["minor_status"] = record.minor_status;
    json["birthday"] = record.birthday;
    json["iso_code"] = record.iso_code;
    json["sign"] = record.sign;
    json["pin_authorized_actions"] = record.pin_authorized_actions;
}

void from_json(const nlohmann::json &json, GetUserAgeInfoData &record)
{
    readField(json, "minor_status", record.minor_status);
    readField(json, "birthday", record.birthday);
    readField(json, "iso_code", record.iso_code);
    readField(json, "sign", record.sign);
    readField(json, "pin_authorized_actions", record.pin_authorized_actions);
}

void to_json(nlohmann::json &json, const UserInfo &record)
{
    json["token"] = record.token;
    json["avatar"] = record.avatar;
    json["userId"] = record.userId;
    json["name"] = record.name;
    json["account_id"] = record.account_id;
    json["account_name"] = record.account_name;
    json["gender"] = record.gender;
    json["newUser"] = record.newUser;
    json["type"] = record.type;
    json["age_info"] = record.age_info;
}

void from_json(const nlohmann::json &json, UserInfo &record)
{
    readField(json, "token", record.token);
    readField(json, "avatar", record.avatar);
    readField(json, "userId", record.userId);
    readField(json, "name", record.name);
    readField(json, "account_id", record.account_id);
    readField(json, "account_name", record.account_name);
    readField(json, "gender", record.gender);
    readField(json, "newUser", record.newUser);
    readField(json, "type", record.type);
    readField(json, "age_info", record.age_info);
}
