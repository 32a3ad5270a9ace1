// Typed replies of the sign-in and account calls.
#pragma once

#include "DataResp.h"
#include "UserData.h"

ZG_DATA_RESP(LoginResp, LoginData);
ZG_DATA_RESP(GetUserInfoResp, GetUserInfoData);
ZG_DATA_RESP(GetLoginStateResp, GetLoginStateData);
ZG_DATA_RESP(GetWsTokenResp, GetWsTokenData);
ZG_DATA_RESP(ThirdPartyAccoutResp, ThirdPartyAccoutData);
ZG_DATA_RESP(ThirdPartyAccounTicketResp, ThirdPartyAccounTicketData);
ZG_DATA_RESP(GetUserAgeInfoResp, GetUserAgeInfoData);
ZG_DATA_RESP(StudentVerifyResp, StudentVerifyData);
ZG_DATA_RESP(TokenResp, FeedbackTokenData);
ZG_DATA_RESP(FeedbackTokenResp, FeedbackTokenData);
ZG_DATA_RESP(GetVarskEncryptData, GetVarskEncryptDataData);

// The QR-code creation of the account SDK service; its keys stand at the reply's top level.
struct QrcodeLoginResp final : ResponseBase
{
    std::string uuid;
    int query_interval = 0;

    void parseResp(const nlohmann::json &document) override;
};

// The QR-code query of the account SDK service; its keys stand at the reply's top level.
struct QrcodeCodeResp final : ResponseBase
{
    QrcodeCodeData qrcode;
    QrcodeCodeItem login_info;

    void parseResp(const nlohmann::json &document) override;
};
