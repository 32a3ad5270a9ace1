#include "StoreResp.h"

#include "ReplyReading.h"

template struct DataResp<GameOwnershipData>;
template struct DataResp<GameGoodsFreeGainData>;
template struct DataResp<GetExchangeCodeData>;

void OrderResp::parseResp(const nlohmann::json &document)
{
    ResponseBase::parseResp(document);
    const auto found = document.find("data");
    if (found == document.end() || found->is_null())
        return;
    replyreading::readLogged("OrderResp::parseResp",
                             [&] { jsonfields::convert(found->at("order_status"), data); });
}
