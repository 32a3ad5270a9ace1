// What every web API reply has: whether it arrived with a good status, its code and message.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

struct ResponseBase
{
    // A reply arrived and its HTTP status lay between 200 and 300 inclusive.
    bool ok = false;
    // The reply's "code" (200 is success); after a transport failure the transport error code.
    int code = -1;
    // The reply's "msg"; after a failure the transport or parser error text.
    std::string msg = "Request Error";
    // The reply text as received, where the sender keeps it.
    std::string raw;

    // Reads "code" and "msg" of a reply object; a bad member is logged and ends the reading.
    virtual void parseResp(const nlohmann::json &document);
};
