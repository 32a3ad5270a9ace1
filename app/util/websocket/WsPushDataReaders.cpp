#include "WsPushDataReaders.h"

#include "JsonFields.h"

#include <nlohmann/json.hpp>

namespace WsPushDataType {
namespace {

using json = nlohmann::json;

const json *present(const json &j, const char *key)
{
    if (!j.is_object())
        return nullptr;
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// A floating number is truncated, and refused (out_of_range 406) outside the integer's range.
void read(const json &j, const char *key, int &out)
{
    if (const json *value = present(j, key))
        jsonfields::convert(*value, out);
}

void read(const json &j, const char *key, bool &out)
{
    if (const json *value = present(j, key))
        out = value->get<bool>();
}

void read(const json &j, const char *key, QString &out)
{
    if (const json *value = present(j, key))
        out = QString::fromStdString(value->get<std::string>());
}

template <class Record>
void read(const json &j, const char *key, Record &out)
{
    if (const json *value = present(j, key))
        from_json(*value, out);
}

template <class Record>
void readUser(const json &j, Record &value)
{
    read(j, "type", value.type);
    read(j, "user_id", value.user_id);
}

} // namespace

void from_json(const json &j, WsBasicMsg &value)
{
    read(j, "code", value.code);
    read(j, "event_type", value.event_type);
    read(j, "msg", value.msg);
    read(j, "message_id", value.message_id);
}

void from_json(const json &j, WsDataKind &value)
{
    read(j, "type", value.type);
}

void from_json(const json &j, WsUserLogin &value)
{
    readUser(j, value);
}

void from_json(const json &j, WsUserLogout &value)
{
    readUser(j, value);
}

void from_json(const json &j, WsImAddFriendReplyMsg &value)
{
    readUser(j, value);
}

void from_json(const json &j, WsFriendRequestMsg &value)
{
    read(j, "type", value.type);
    read(j, "total_friend_request_count", value.total_friend_request_count);
    read(j, "user_id", value.user_id);
    read(j, "reason", value.reason);
}

void from_json(const json &j, WsFriendCancelMsg &value)
{
    read(j, "type", value.type);
    read(j, "canceled_friend_id", value.canceled_friend_id);
}

void from_json(const json &j, WsStartupApp &value)
{
    read(j, "app_id", value.app_id);
    read(j, "device_id", value.device_id);
}

void from_json(const json &j, WsFriendStatusMsg &value)
{
    readUser(j, value);
    read(j, "is_online", value.is_online);
    if (const json *apps = present(j, "playing_apps")) {
        value.playing_apps.clear();
        if (!apps->is_array())
            throw json::type_error::create(302, std::string("type must be array, but is ")
                                                    + apps->type_name(), apps);
        for (const json &app : *apps) {
            int appId = 0;
            read(app, "app_id", appId);
            value.playing_apps.append(appId);
        }
    }
    read(j, "new_startup_app", value.new_startup_app);
    read(j, "client_device_count", value.client_device_count);
}

} // namespace WsPushDataType

namespace ws {

bool isEmptyJson(const nlohmann::json &value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

} // namespace ws
