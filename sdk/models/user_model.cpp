#include "user_model.h"

#include "text_convert.h"

#include <algorithm>

void VipInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    vip_grade = safeParseInt(root, "vip_grade", 0);
    vip_score = safeParseInt(root, "vip_score", 0);
    icon = safeParseString(root, "icon");
}

Json::Value VipInfo::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["vip_grade"] = vip_grade;
    value["vip_score"] = vip_score;
    value["icon"] = icon;
    return value;
}

void CreditInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    credit = safeParseInt(root, "credit", 0);
    gain = safeParseInt(root, "gain", 0);
}

Json::Value CreditInfo::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["credit"] = credit;
    value["gain"] = gain;
    return value;
}

void VerifyStatus::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    need_passwd = safeParseInt(root, "need_passwd", 0);
    need_email = safeParseInt(root, "need_email", 0);
    need_sms = safeParseInt(root, "need_sms", 0);
    need_real_name = safeParseInt(root, "need_real_name", 0);
}

void User::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    id = safeParseString(root, "id");
    token = safeParseString(root, "token");
    login_type = safeParseInt(root, "login_type", 0);
    client_username = safeParseString(root, "client_username");
    display_username = safeParseString(root, "display_username");
    ext_access_token = safeParseString(root, "ext_access_token");
    nickname = safeParseString(root, "nickname");
    avatar = safeParseString(root, "avatar");
    need_mask = safeParseBool(root, "need_mask", false);
    login_channel = safeParseString(root, "login_channel");
    if (const Json::Value *ext = FindMember(root, "pc_ext_info"))
        pc_ext_info = JsonToString(*ext);
    realname_status = safeParseInt(root, "realname_status", 0);
    need_aas = safeParseBool(root, "need_aas", false);
    realname_verify_status = safeParseInt(root, "realname_verify_status", 0);
    mobile_bind_status = safeParseInt(root, "mobile_bind_status", 0);
    related_login_status = safeParseInt(root, "related_login_status", -1);
    mask_related_mobile = safeParseString(root, "mask_related_mobile");
    welcome_extra_msg = safeParseString(root, "welcome_extra_msg");
    from_qrcode = safeParseBool(root, "from_qrcode", false);
    user_typed_username = safeParseString(root, "__user_typed_username");
    user_login_method = safeParseInt(root, "__user_login_method", 0);
    if (user_login_method == 0)
        user_login_method = 1;
    platform_selected = safeParseString(root, "__user_platform_selected");
    platform_selected_second = safeParseString(root, "__user_platform_selected_second");
    platform_selected_third = safeParseString(root, "__user_platform_selected_third");
    is_related_mobile_number_login = safeParseBool(root, "is_related_mobile_number_login", false);
    login_update_last_guide_timestamp = safeParseInt(root, "login_update_last_guide_timestamp", 0);
    login_update_last_guide_switch_timestamp
        = safeParseInt(root, "login_update_last_guide_switch_timestamp", 0);
    safeParseArrayObject(root, "user_center_clicked_entry", user_center_clicked_entry);
}

Json::Value User::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["id"] = id;
    value["token"] = token;
    value["login_type"] = login_type;
    value["client_username"] = client_username;
    value["display_username"] = display_username;
    value["ext_access_token"] = ext_access_token;
    value["nickname"] = nickname;
    value["avatar"] = avatar;
    value["need_mask"] = need_mask;
    value["login_channel"] = login_channel;
    Json::Value ext;
    value["pc_ext_info"] = ParseJson(pc_ext_info, ext) ? ext : Json::Value("");
    value["related_login_status"] = related_login_status;
    value["mask_related_mobile"] = mask_related_mobile;
    value["__user_typed_username"] = user_typed_username;
    value["__user_login_method"] = user_login_method;
    value["__user_platform_selected"] = platform_selected;
    value["__user_platform_selected_second"] = platform_selected_second;
    value["__user_platform_selected_third"] = platform_selected_third;
    value["is_related_mobile_number_login"] = is_related_mobile_number_login;
    value["login_update_last_guide_timestamp"] = login_update_last_guide_timestamp;
    value["login_update_last_guide_switch_timestamp"] = login_update_last_guide_switch_timestamp;
    if (!user_center_clicked_entry.empty()) {
        Json::Value &entries = value["user_center_clicked_entry"] = Json::Value(Json::arrayValue);
        for (const UserCenterEntryUpdates &entry : user_center_clicked_entry)
            entries.append(entry.toJsonValue());
    }
    return value;
}

bool User::GetClientType(const User &user, int &type)
{
    Json::Value ext;
    if (!ParseJson(user.pc_ext_info, ext) || !ext.isObject() || !IsInt32(ext["src_client_type"]))
        return false;
    type = ext["src_client_type"].asInt();
    return true;
}

bool User::SetClientType(User &user, int type)
{
    Json::Value ext;
    if (!ParseJson(user.pc_ext_info, ext) || !ext.isObject() || !IsInt32(ext["src_client_type"]))
        return false;
    ext["src_client_type"] = type;
    user.pc_ext_info = JsonToString(ext);
    return true;
}

std::vector<std::string> User::GetSelectedPlatforms() const
{
    std::vector<std::string> names;
    for (const std::string *name :
         {&platform_selected, &platform_selected_second, &platform_selected_third}) {
        if (!name->empty() && std::find(names.begin(), names.end(), *name) == names.end())
            names.push_back(*name);
    }
    return names;
}

void Device::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    id = safeParseString(root, "id");
    key = safeParseString(root, "key");
}

Json::Value Device::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["id"] = id;
    value["key"] = key;
    return value;
}

void PelvDevice::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    id = safeParseString(root, "id");
    pelv_device_id = safeParseString(root, "pelv_device_id");
    pelv_device_key = safeParseString(root, "pelv_device_key");
}

Json::Value PelvDevice::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["id"] = id;
    value["pelv_device_id"] = pelv_device_id;
    value["pelv_device_key"] = pelv_device_key;
    return value;
}

void InfoUser::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    const Json::Value *realname = FindMember(root, "realname_status");
    const Json::Value *aas = FindMember(root, "need_aas");
    if (!realname || !aas)
        throw ModelParseError();
    realname_status = realname->asInt();
    need_aas = aas->asBool();
    realname_verify_status = safeParseInt(root, "realname_verify_status", 0);
    mobile_bind_status = safeParseInt(root, "mobile_bind_status", 0);
    related_login_status = safeParseInt(root, "related_login_status", 0);
    mask_related_mobile = safeParseString(root, "mask_related_mobile");
}

void CheckTokenUser::parseFromJson(const std::string &text)
{
    ParseRecordText(text);
    this->text = text;
}
