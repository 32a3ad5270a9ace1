// Typed replies of the configuration and reporting calls.
#pragma once

#include "ConfigData.h"
#include "DataResp.h"

ZG_DATA_RESP(GetAppInitConfgisResp, ClientConfigRecord);
ZG_DATA_RESP(ServerInfoResp, ServerInfoData);
ZG_DATA_RESP(NetworkProbConfigResp, NetworkProbConfigData);
ZG_DATA_RESP(GetDiscussionSectionsResp, GetDiscussionSectionsData);
ZG_DATA_RESP(DNSFromNSToolResp, DNSFromNSToolData);

// The analytics service's project configuration. "data" must hold the five texts: a missing
// key or a value that is not a text is a logged reading error that keeps the texts read before.
struct BehaviorConfigResp final : ResponseBase
{
    std::string project_name;
    std::string project_secret;
    std::string telvane_auth_token;
    std::string telvane_auth_user;
    std::string telvane_url;

    void parseResp(const nlohmann::json &document) override;
};

// A behaviour event and the log upload report answer only "code" and "msg".
struct PostBehaviorResp final : ResponseBase
{
};
struct SyncFilePicker2ServerResp final : ResponseBase
{
};

// The file upload's record {"body", "filetype", "sign", "time"} as compact JSON text; the log
// upload report sends it as "url".
struct PostFilePickerResp final : ResponseBase
{
    std::string data;

    void parseResp(const nlohmann::json &document) override;
};
