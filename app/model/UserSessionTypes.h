// The records that the session model's requests take and hand to their callbacks.
#pragma once

#include "UserData.h"

#include <string>

namespace UserSession {

// A sign-in with the account SDK's SAUTH text.
struct VskLogin
{
    struct Req
    {
        std::string sauth_json;
        std::string state;
    };
    using Res = LoginData;
};

// The outer sign-in, with the code a browser brought back.
struct Login
{
    struct Req
    {
        std::string code;
        std::string state;
        std::string createGuestConfirmCode;
        std::string loginType;
    };
    using Res = LoginData;
};

struct UserState
{
    struct Res
    {
    };
};

struct WebSockToken
{
    using Res = GetWsTokenData;
};

struct Token
{
    struct Res
    {
    };
};

struct Upload
{
    using Res = std::string;
};

struct ExchangeCode
{
    using Res = std::string;
};

struct UserAgeInfo
{
    struct Res
    {
    };
};

// The report of a client-log upload.
struct ClientLogReport
{
    int logType = 0;
    int success = 0;
    std::string failReason;
    std::string url;
};

// An action that the child-control asks the server to record.
struct ChildCtrlAction
{
    std::string actionKey;
    std::string actionData;
};

} // namespace UserSession
