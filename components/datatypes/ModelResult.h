// The result that asynchronous model operations hand to their callers: whether a reply arrived
// with a good status, its code and its message.
#pragma once

#include <string>

struct ResponseBase;

struct ModelResult
{
    bool ok = false;
    int code = -1;
    std::string msg = "internal error";
};

// The response's ok, code and msg; a caller that wants success tests ok and code 200 itself.
ModelResult makeModelResult(const ResponseBase &response);
