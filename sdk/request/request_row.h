// One endpoint of the service as a data row, and the one routine that turns a row and the
// builder's arguments into a request.
//
// A builder names its row, passes its arguments by the parameter names they fill, and sends:
//
//     static const RequestRow row{{"api/users/info"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
//                                 {"device_id", "token"}};
//     return SendRow<InfoUserResponse>(row, {{"device_id", device_id}, {"token", token}});
//
// A builder with a step of its own (an encrypted block, a "?un=" tail, a header made at run
// time) takes BuildRowRequest's result, changes it and sends it with SendPrepared.
#pragma once

#include "tolv_request.h"

#include <string>
#include <utility>
#include <vector>

enum class BaseUrlKind {
    Api,           // the current environment's API base URL (the dispatcher's default)
    RealnameGuide, // HostConfig::GetRealnameGuideHost
    Translation,   // HostConfig::GetTranslationBaseUrl
};

constexpr bool kGet = true;
constexpr bool kPost = false;

// The arguments of one call: name to value. Path segments and parameters read them by name.
using RequestArgs = std::map<std::string, std::string>;
using NamedValues = std::vector<std::pair<std::string, std::string>>;

struct RequestRow
{
    // Path segments joined with "/". A segment ":name" is the argument `name`; ":game_id" is the
    // game id of the initialisation unless the call passes one.
    std::vector<std::string> path;
    bool use_get = kPost;
    int timeout_ms = kRequestTimeoutMs;
    BaseUrlKind base = BaseUrlKind::Api;
    // Parameters taken from the arguments of the same name (empty text when not passed).
    std::vector<std::string> keys;
    // The same, but only sent when the argument is not empty.
    std::vector<std::string> keys_if_set;
    // Parameters with a fixed value, assigned after the keys.
    NamedValues fixed;
    // Headers beside the form content type. A value ":name" is the argument `name`.
    NamedValues headers;
    // Whether the common parameters go first (only the translation request goes without).
    bool common_params = true;
    // Whether an attempt that may have reached the service is tried again (see Resend).
    Resend resend = Resend::AfterAnyFailure;
};

// A row whose request pays or creates an order: never sent twice once it may have arrived.
RequestRow SentOnce(RequestRow row);

// The dispatcher's inputs for one request.
struct PreparedRequest
{
    RequestHeaders headers;
    std::vector<std::string> path;
    RequestParams params;
    bool use_get = kPost;
    int timeout_ms = kRequestTimeoutMs;
    std::string base_url; // empty: the API base URL
    Resend resend = Resend::AfterAnyFailure;
};

// The form content type, the extra headers, the path, the common parameters (unless the row
// says otherwise), then the keys and the fixed values, in that order of assignment.
PreparedRequest BuildRowRequest(const RequestRow &row, const RequestArgs &args);

// SendServiceRequest with the prepared inputs (first attempt).
void SendPrepared(const PreparedRequest &request, BaseResponse *response);

// Builds, sends and returns the filled record.
template <class Record>
Record SendRow(const RequestRow &row, const RequestArgs &args)
{
    Record record;
    SendPrepared(BuildRowRequest(row, args), &record);
    return record;
}
