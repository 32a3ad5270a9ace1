// The records of sign-in by mobile number, and the country-code list of the mobile login.
#pragma once

#include "base_model.h"
#include "user_model.h"

#include <utility>

// A text that is not JSON leaves it unchanged. The list keeps the elements that are arrays of a
// 32-bit integer code and a string name (further entries ignored).
class MobileLoginCountryCodes : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string hash;
    std::vector<std::pair<std::int32_t, std::string>> list;
};

// Raises ModelParseError on a text that is not JSON.
class RelatedEmail : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string email;
    std::string relation_id;
};

// A text that is not JSON leaves it unchanged.
class RelatedAccount : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string username;
    std::int32_t relation_id = 0;
    std::int32_t login_type = 0;
};

// Replies whose body the client does not read: any text gives code 0 and "请求成功".
class MobileLoginGetSmsResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
};

class MobileLoginGetSms2Response : public MobileLoginGetSmsResponse
{
};

class MobileLoginSetPwdResponse : public MobileLoginGetSmsResponse
{
};

class MobileLoginVerifySmsResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string ticket;
    std::string guide_text;
    std::vector<RelatedEmail> related_emails; // elements whose reader raises are skipped
    std::vector<RelatedAccount> related_accounts;
};

// rl_verify_ticket and gm_url come only with a refused sign-in.
class MobileLoginFinishResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
    void parseResponse(const std::string &text) override;

    User user;
    bool force_pwd = false;
    VerifyStatus verify_status;
    std::string rl_verify_ticket;
    std::string gm_url;
};

// gm_url and account_help_url come only with a refused sign-in.
class MobileLoginVerifyPwdResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
    void parseResponse(const std::string &text) override;

    User user;
    VerifyStatus verify_status;
    std::string gm_url;
    std::string account_help_url;
};

class MobileLoginVerifySms2Response : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    User user;
    bool force_pwd = false;
    VerifyStatus verify_status;
};

class MobileUserInfoResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    bool registered = false;
    bool yd_logined = false;
    bool force_sms = false;
    std::int32_t pre_active = 0;
};

class MobileReleaseRiskResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    bool success = false;
};

class MobileUpdateRelatedStatusResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t rl_status = -1; // 0 when a read reply lacks it
};

class MobileGuideResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string id;
    std::int32_t login_type = 0;
    std::int32_t guide_type = 0;
    std::int32_t skip_time = 15; // 0 when a read reply lacks it
    std::string guide_switch_text;
    std::string guide_text;
    std::int32_t guide_timestamp = 0;
};

// The code-and-name pairs of an array: elements that are arrays of more than one element whose
// first is a 32-bit integer and second a string; others skipped silently.
std::vector<std::pair<std::int32_t, std::string>> ReadCountryCodeList(const Json::Value &list);
