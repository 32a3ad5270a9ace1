#include "UserResp.h"

#include "ReplyReading.h"

template struct DataResp<LoginData>;
template struct DataResp<GetUserInfoData>;
template struct DataResp<GetLoginStateData>;
template struct DataResp<GetWsTokenData>;
template struct DataResp<ThirdPartyAccoutData>;
template struct DataResp<ThirdPartyAccounTicketData>;
template struct DataResp<GetUserAgeInfoData>;
template struct DataResp<StudentVerifyData>;
template struct DataResp<FeedbackTokenData>;
template struct DataResp<GetVarskEncryptDataData>;

void QrcodeLoginResp::parseResp(const nlohmann::json &document)
{
    ResponseBase::parseResp(document);
    replyreading::readLogged("QrcodeLoginResp::parseResp", [&] {
        jsonfields::readField(document, "uuid", uuid);
        jsonfields::readField(document, "query_interval", query_interval);
    });
}

void QrcodeCodeResp::parseResp(const nlohmann::json &document)
{
    ResponseBase::parseResp(document);
    replyreading::readLogged("QrcodeCodeResp::parseResp", [&] {
        jsonfields::readField(document, "qrcode", qrcode);
        jsonfields::readField(document, "login_info", login_info);
    });
}
