#include "tolv_model.h"

#include "text_convert.h"

namespace {

// The object to read members from; a null document reads as an empty object. Another kind
// of value cannot hold members.
const Json::Value &Members(const Json::Value &root)
{
    static const Json::Value kEmpty(Json::objectValue);
    if (root.isNull())
        return kEmpty;
    if (!root.isObject())
        throw ModelParseError();
    return root;
}

std::int64_t Integer(const Json::Value &object, const char *key, std::int64_t fallback)
{
    const Json::Value &value = object[key];
    return value.isInt64() ? value.asInt64() : fallback;
}

bool Flag(const Json::Value &object, const char *key)
{
    const Json::Value &value = object[key];
    return value.isBool() && value.asBool();
}

const Json::Value &Document(const std::string &text, Json::Value &root)
{
    if (!ParseJson(text, root))
        throw ModelParseError();
    return Members(root);
}

} // namespace

void User::parseFromJson(const std::string &text)
{
    Json::Value root;
    const Json::Value &o = Document(text, root);
    User read = *this;
    read.id = JsonGetString(o, "id");
    read.token = JsonGetString(o, "token");
    read.login_type = int(Integer(o, "login_type", 0));
    read.client_username = JsonGetString(o, "client_username");
    read.display_username = JsonGetString(o, "display_username");
    read.ext_access_token = JsonGetString(o, "ext_access_token");
    read.nickname = JsonGetString(o, "nickname");
    read.avatar = JsonGetString(o, "avatar");
    read.need_mask = Flag(o, "need_mask");
    read.login_channel = JsonGetString(o, "login_channel");
    if (o.isMember("pc_ext_info"))
        read.pc_ext_info = JsonToString(o["pc_ext_info"]);
    read.related_login_status = int(Integer(o, "related_login_status", -1));
    read.mask_related_mobile = JsonGetString(o, "mask_related_mobile");
    read.user_typed_username = JsonGetString(o, "__user_typed_username");
    read.user_login_method = int(Integer(o, "__user_login_method", 0));
    if (read.user_login_method == 0)
        read.user_login_method = 1;
    read.platform_selected = JsonGetString(o, "__user_platform_selected");
    read.platform_selected_second = JsonGetString(o, "__user_platform_selected_second");
    read.platform_selected_third = JsonGetString(o, "__user_platform_selected_third");
    read.is_related_mobile_number_login = Flag(o, "is_related_mobile_number_login");
    read.login_update_last_guide_timestamp = Integer(o, "login_update_last_guide_timestamp", 0);
    read.login_update_last_guide_switch_timestamp =
        Integer(o, "login_update_last_guide_switch_timestamp", 0);
    if (o["user_center_clicked_entry"].isArray())
        read.user_center_clicked_entry = o["user_center_clicked_entry"];
    *this = std::move(read);
}

Json::Value User::toJsonValue() const
{
    Json::Value o(Json::objectValue);
    o["ext_access_token"] = ext_access_token;
    o["client_username"] = client_username;
    o["display_username"] = display_username;
    o["token"] = token;
    o["avatar"] = avatar;
    o["need_mask"] = need_mask;
    o["login_type"] = login_type;
    o["nickname"] = nickname;
    o["id"] = id;
    o["login_channel"] = login_channel;
    o["__user_typed_username"] = user_typed_username;
    Json::Value ext;
    o["pc_ext_info"] = ParseJson(pc_ext_info, ext) ? ext : Json::Value("");
    o["__user_login_method"] = user_login_method;
    o["__user_platform_selected"] = platform_selected;
    o["__user_platform_selected_second"] = platform_selected_second;
    o["__user_platform_selected_third"] = platform_selected_third;
    o["related_login_status"] = related_login_status;
    o["mask_related_mobile"] = mask_related_mobile;
    o["is_related_mobile_number_login"] = is_related_mobile_number_login;
    o["login_update_last_guide_timestamp"] = Json::Int64(login_update_last_guide_timestamp);
    o["login_update_last_guide_switch_timestamp"] =
        Json::Int64(login_update_last_guide_switch_timestamp);
    if (!user_center_clicked_entry.empty())
        o["user_center_clicked_entry"] = user_center_clicked_entry;
    return o;
}

void Device::parseFromJson(const std::string &text)
{
    Json::Value root;
    const Json::Value &o = Document(text, root);
    id = JsonGetString(o, "id");
    key = JsonGetString(o, "key");
}

Json::Value Device::toJsonValue() const
{
    Json::Value o(Json::objectValue);
    o["id"] = id;
    o["key"] = key;
    return o;
}

void PelvDevice::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    const Json::Value &o = Members(root);
    id = JsonGetString(o, "id");
    pelv_device_id = JsonGetString(o, "pelv_device_id");
    pelv_device_key = JsonGetString(o, "pelv_device_key");
}

Json::Value PelvDevice::toJsonValue() const
{
    Json::Value o(Json::objectValue);
    o["id"] = id;
    o["pelv_device_id"] = pelv_device_id;
    o["pelv_device_key"] = pelv_device_key;
    return o;
}
