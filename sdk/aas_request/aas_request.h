// The seven requests of the anti-addiction service. Each blocks the calling thread (the
// manager's worker) until its reply record is filled: one HTTPS exchange of at most 5 s, one
// resend when HTTP DNS knows the service host after a failure. Every request carries
// "X-Client-Sign", the HMAC-SHA256 of method, path and query, and body, keyed with the game's
// signing key; the key and the headers are never logged.
#pragma once

#include "aas_model.h"

#include <cstdint>
#include <map>
#include <string>

namespace Tolv {
namespace AAS {

class AASEvent;

// Replace the main base URL and the rules URL of the context.
void SetAasMainUrl(const std::string &url);
void SetAasRuleUrl(const std::string &url);

// The header value over ("GET" or "POST", URL, body): 64 lower-case hexadecimal digits; empty
// when the URL has no "/" after its "//".
std::string MakeClientSign(const std::string &method, const std::string &url,
                           const std::string &body, const std::string &key);
// The form encoding of a value: letters, digits and "-_.~" stay, a space becomes "+", every
// other byte "%XX".
std::string FormEncode(const std::string &value);
// The POST body: text and integer members in key order, compact, followed by "\n".
std::string BuildPostBody(const AASTextParams &texts, const AASIntParams &ints);

void RequestCheckEnter(const std::string &clientLoginSn, const std::string &uid, std::int32_t aid,
                       const std::string &loginChannel, AASCheckEnterResponse &reply);
void RequestClientEnter(const AASEvent &event, AASEnterTimingResponse &reply);
void RequestClientTiming(const AASEvent &event, AASEnterTimingResponse &reply);
void RequestClientQuit(const AASEvent &event, AASQuitResponse &reply);
void RequestClientQueryAas(const std::string &uid, AASQueryResponse &reply);
void RequestIsNeedRealname(const std::string &uid, AASRealnameResponse &reply);
void RequestGetAasRule(AASRuleResponse &reply);

} // namespace AAS
} // namespace Tolv
