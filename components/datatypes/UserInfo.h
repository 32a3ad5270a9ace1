// The signed-in user's record, kept by the settings store under "data/token".
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// An action that the parent's PIN allowed.
struct PinAuthorizedAction
{
    std::string action_key;
    std::string action_data;
};

// The user's age information ("age_info" of the user and of the log-in reply).
struct GetUserAgeInfoData
{
    int minor_status = 0;
    int birthday = 0;
    std::string iso_code;
    std::string sign;
    std::vector<PinAuthorizedAction> pin_authorized_actions;
};

struct UserInfo
{
    std::string token;
    std::string avatar;
    std::string userId;
    std::string name;
    std::string account_id;
    std::string account_name;
    int gender = 0;
    bool newUser = false;
    // The account type; 11 and 12 are the special accounts that nobody can find by search.
    int type = 0;
    GetUserAgeInfoData age_info;
};

// Writers set every member (replacing one already present); readers fill the members present.
void to_json(nlohmann::json &json, const PinAuthorizedAction &record);
void from_json(const nlohmann::json &json, PinAuthorizedAction &record);
void to_json(nlohmann::json &json, const GetUserAgeInfoData &record);
void from_json(const nlohmann::json &json, GetUserAgeInfoData &record);
void to_json(nlohmann::json &json, const UserInfo &record);
void from_json(const nlohmann::json &json, UserInfo &record);
