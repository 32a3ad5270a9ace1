// Records of the user family: the signed-in user, sign-in and session replies, the QR-code
// sign-in, third party accounts, age information and the small token replies.
#pragma once

#include "RecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

// An action that the parent's PIN allowed.
struct PinAuthorizedAction
{
    std::string action_key;
    std::string action_data;
};

// The user's age information ("age_info" of the user record and of the sign-in reply).
struct GetUserAgeInfoData
{
    int minor_status = 0;
    int birthday = 0;
    std::string iso_code;
    std::string sign;
    std::vector<PinAuthorizedAction> pin_authorized_actions;
};

// The signed-in user, kept by the settings store under "data/token".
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

// The signed-in user as the sign-in replies deliver it.
struct LoginData
{
    std::string sid;
    std::string id;
    std::string name;
    std::string account_id;
    std::string account_name;
    std::string avatar;
    int gender = 0;
    bool new_user = false;
    std::string personalized_signature;
    int birthyear = 0;
    int status = 0;
    std::int64_t reg_time = 0;
    std::string redirect_url;
    int account_type = 0;
    GetUserAgeInfoData age_info;
};

// One user's record ("/app/v1/user").
struct GetUserInfoData
{
    std::string id;
    std::string name;
    std::string avatar;
    std::string account_id;
    std::string account_name;
    std::string region;
    GetUserAgeInfoData age_info;
};

struct GetLoginStateData
{
    std::string state;
};

struct GetWsTokenData
{
    std::int64_t expire_time = 0;
    std::string ws_token;
    bool is_login = false;
};

// The "qrcode" member of the QR-code query reply.
struct QrcodeCodeData
{
    std::string uuid;
    // 0 waiting for the scan, 1 scanned, 2 confirmed.
    int status = 0;
};

// The "login_info" member of the QR-code query reply.
struct QrcodeCodeItem
{
    std::string code;
    int src_client_type = 0;
    std::string login_channel;
};

// The third party account remembered for a game.
struct ThirdPartyAccoutData
{
    std::string account_id;
    std::string account_name;
    std::string login_channel;
    int login_type = -1;
    std::string login_type_icon;
};

struct ThirdPartyAccounTicketData
{
    std::string ticket;
    std::string login_channel;
};

struct StudentVerifyData
{
    int verify_status = 0;
    std::string verify_page_url;
    std::string js_patch_url;
    std::string js_patch_content;
};

// The token of the feedback service and of the file upload service.
struct FeedbackTokenData
{
    std::string token;
};

struct GetVarskEncryptDataData
{
    bool is_on_e93_device = false;
    std::string varsk_encrypt_data;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(PinAuthorizedAction);
ZG_JSON_IO(GetUserAgeInfoData);
ZG_JSON_IO(UserInfo);
ZG_JSON_IO(LoginData);
ZG_JSON_IO(GetUserInfoData);
ZG_JSON_IO(GetLoginStateData);
ZG_JSON_IO(GetWsTokenData);
ZG_JSON_IO(QrcodeCodeData);
ZG_JSON_IO(QrcodeCodeItem);
ZG_JSON_IO(ThirdPartyAccoutData);
ZG_JSON_IO(ThirdPartyAccounTicketData);
ZG_JSON_IO(StudentVerifyData);
ZG_JSON_IO(FeedbackTokenData);
ZG_JSON_IO(GetVarskEncryptDataData);
