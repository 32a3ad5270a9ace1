// The typed reply whose "data" member fills one record, and the replies that add nothing.
#pragma once

#include "ResponseBase.h"

// parseResp reads "code" and "msg" (ResponseBase), then "data" when the reply holds it with a
// non-null value, through the record's reader. A reading error is logged alone at error level
// under "<Type>::parseResp" and ends the reading; members read before it keep their values.
template <class Data>
struct DataResp : ResponseBase
{
    Data data{};

    void parseResp(const nlohmann::json &document) override;

protected:
    // "<Type>::parseResp", the function name of the reading error's log line.
    virtual const char *parseRespName() const = 0;
};

// Declares the typed reply `Type` whose "data" fills a `Data`. The reader of every `Data` used
// is instantiated once, in its family's source.
#define ZG_DATA_RESP(Type, Data)                                                               \
    struct Type final : DataResp<Data>                                                         \
    {                                                                                          \
    protected:                                                                                 \
        const char *parseRespName() const override { return #Type "::parseResp"; }             \
    }

// A record without members: a reply whose "data" is read into it keeps nothing of it.
struct EmptyData
{
};
void from_json(const nlohmann::json &json, EmptyData &record);
