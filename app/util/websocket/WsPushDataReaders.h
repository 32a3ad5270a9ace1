// Readers of the push records from JSON. Each copies a key only when the value is an object
// that has it with a non-null value; a present value of the wrong JSON type raises the JSON
// library's type error ("type must be number, but is string"). Booleans and floating-point
// numbers are accepted for integers (truncated toward zero).
#pragma once

#include "WsPushDataType.h"

#include <nlohmann/json_fwd.hpp>

namespace WsPushDataType {

void from_json(const nlohmann::json &j, WsBasicMsg &value);
void from_json(const nlohmann::json &j, WsDataKind &value);
void from_json(const nlohmann::json &j, WsUserLogin &value);
void from_json(const nlohmann::json &j, WsUserLogout &value);
void from_json(const nlohmann::json &j, WsImAddFriendReplyMsg &value);
void from_json(const nlohmann::json &j, WsFriendRequestMsg &value);
void from_json(const nlohmann::json &j, WsFriendCancelMsg &value);
void from_json(const nlohmann::json &j, WsStartupApp &value);
void from_json(const nlohmann::json &j, WsFriendStatusMsg &value);

} // namespace WsPushDataType

namespace ws {

// Null, an empty object or an empty array: a message or payload that carries nothing.
bool isEmptyJson(const nlohmann::json &value);

} // namespace ws
