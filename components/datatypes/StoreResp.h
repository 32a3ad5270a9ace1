// Typed replies of the store calls.
#pragma once

#include "DataResp.h"
#include "StoreData.h"

ZG_DATA_RESP(GameOwnershipResp, GameOwnershipData);
ZG_DATA_RESP(GameGoodsFreeGainResp, GameGoodsFreeGainData);
ZG_DATA_RESP(GetExchangeCodeResp, GetExchangeCodeData);

// The free trial and the free gain by app id answer only "code" and "msg".
struct GameGoodsFreeTrialResp final : ResponseBase
{
};

// The state of a trade order: "data" / "order_status". A "data" without it, or with a value that
// is neither a number nor a boolean, is a logged reading error and leaves 0.
struct OrderResp final : ResponseBase
{
    int data = 0;

    void parseResp(const nlohmann::json &document) override;
};
