// The replies of the real-name, login, token, account-information and upload endpoints.
#pragma once

#include "base_model.h"
#include "user_model.h"

class RealnameVerifyResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string realname_type;
    bool need_aas = false;
    std::string invalid_field;
};

class QueryRealnameGuideResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t need_guide = 0;
    std::string realname_guide_msg;
};

class AppealResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string url;
};

// "user", null when absent, read by User.
class UserResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    User user;
};

// "user" read only when present.
class TicketLoginResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    User user;
};

// "user" through safeParseObject.
class CorvanetLoginResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    User user;
};

// A refused token login also fills gm_url, account_help_url and confirm_scene.
class TokenLoginResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
    void parseResponse(const std::string &text) override;

    std::int32_t realname_status = 0; // "realname_status" of the "user" object
    User user;
    VerifyStatus verify_status;
    std::string gm_url;
    std::string account_help_url;
    std::string confirm_scene;
};

class CheckTokenResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    CheckTokenUser user;
};

class UserLogoutResponse : public PlainResponse
{
};

// The result of a two-step verification: the whole reply text.
class TwoStepVerifyResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string reply_text;
};

class DeviceResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    Device device;
};

class PelvDeviceResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    PelvDevice device;
};

class QueryUserInfoResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    InfoUser user;
};

class PelvLoginTicketResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string ticket;
};

class UserTicketResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string ticket;
};

class UpdateDeviceResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t upload_time = 0;
};

class UploadUserDataResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string result;
};
