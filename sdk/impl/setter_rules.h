// The checks behind the game's setters: the client type a platform name stands for, the role
// information a role synchronisation needs, and the device record in the game's device text.
#pragma once

#include "user_model.h"

#include <json/value.h>

#include <optional>
#include <string>

// "ios" 2, "ad" 1, "pc" 5 (exact texts); nothing for any other text.
std::optional<int> ClientTypeOfPlatform(const std::string &platform);

// Why `text` cannot be synchronised as the role of `uid`: "set role failed, empty uid or user
// info!", "set role failed, invalid role info!" (not a JSON object) or "incomplete role info, <key>
// is necessary!" for the first of "role_id", "nickname", "grade", "host_id" and "host_name" that is
// missing or not a string. Empty when it can; `role` then holds the object, other members kept.
std::string RoleInfoRefusal(const std::string &uid, const std::string &text, Json::Value &role);

// The object member "device" of the game's device text, read as a device record. False, `device`
// untouched, when the text is not a JSON object, the member is no object or it names no id.
bool ReadGameDevice(const std::string &text, Device &device);
