// The steps that several request builders share beside the row routine: the paths that recur,
// the texts of numbers and flags, the encrypted block, the "?un=" tail, the MD5 of a password and
// the page addresses.
#pragma once

#include "request_row.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Json {
class Value;
}

// The requested user fields.
extern const char kSixFields[];
extern const char kFourFields[];

// "games", the game id, "devices", the device id, "users", the user id, then `tail`.
std::vector<std::string> UserPath(std::initializer_list<std::string> tail = {});
// "games", the game id, "orders", the order id, then `tail`.
std::vector<std::string> OrderPath(std::initializer_list<std::string> tail = {});

// The arguments of an order call: "id" = the device id, "token", and the order id of the path.
RequestArgs OrderArgs(const std::string &device_id, const std::string &token,
                      const std::string &order_id);

std::string Decimal(int value);
// "1" when set, else empty (so a "when set" key is left out).
std::string Flag(bool value);
// Standard Base64 with padding.
std::string Base64(const std::string &bytes);
// The MD5 digest as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string &bytes);
// The initialisation's game id and device unique id.
std::string GameId();
std::string DeviceUniqueId();
// The current environment's client version.
std::string ClientVersion();

// Sends the prepared request, or the row with `args`, into `reply`.
void Send(const PreparedRequest &request, BaseResponse &reply);
void Send(const RequestRow &row, const RequestArgs &args, BaseResponse &reply);

// `block` written compactly, encrypted under the device key, as the "params" parameter.
void AddBlock(PreparedRequest &request, const std::string &device_key, const Json::Value &block);
// Appends the Base64 of `name`, unencoded, to the last path segment (which ends in "?un=").
void AddNameTail(PreparedRequest &request, const std::string &name);

// A page's address: the API base URL, the path, "?" and the parameters (the common ones unless
// the row leaves them out) in name order, URL-encoded, with no trailing "&".
std::string PageUrl(const RequestRow &row, const RequestArgs &args);
std::u16string WidePageUrl(const RequestRow &row, const RequestArgs &args);
