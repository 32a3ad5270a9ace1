#include "login_methods_model.h"

#include <string>

void LoginMethodsEntrance::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    type = safeParseInt(root, "type", 0);
    name = safeParseString(root, "name");
    hot = safeParseBool(root, "hot", false);
    login_url = safeParseString(root, "login_url");
    icon_url = safeParseString(root, "icon_url");
}

Json::Value LoginMethodsEntrance::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["type"] = type;
    value["name"] = name;
    value["hot"] = hot;
    value["login_url"] = login_url;
    value["icon_url"] = icon_url;
    return value;
}

void LoginMethodsConfig::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    user_icon_url = safeParseString(root, "user_icon_url");
    welcome_icon_url = safeParseString(root, "welcome_icon_url");
    remind_from = safeParseInt(root, "remind_from", 0);
    remind_interval = safeParseInt(root, "remind_interval", 0);
    remind_if_pay = safeParseBool(root, "remind_if_pay", false);
    guest_bind_tips = safeParseString(root, "guest_bind_tips");
    bind_guest = safeParseBool(root, "bind_guest", false);
    global = safeParseBool(root, "global", false);
    register_ = safeParseBool(root, "register", false);
    select_platforms.clear();
    const Json::Value &platforms = MemberOrNull(root, "select_platforms");
    if (platforms.isArray()) {
        for (const Json::Value &platform : platforms)
            select_platforms.push_back(platform.asInt());
    }
    if (const Json::Value *info = ObjectMember(root, "url_info")) {
        reg_agreement = safeParseString(*info, "reg_agreement");
        privacy_agreement = safeParseString(*info, "privacy_agreement");
    }
    mobile_related_login = safeParseBool(root, "mobile_related_login", false);
    safeParseObject(root, "country_codes", country_codes);
}

Json::Value LoginMethodsConfig::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["user_icon_url"] = user_icon_url;
    value["welcome_icon_url"] = welcome_icon_url;
    value["remind_from"] = remind_from;
    value["remind_interval"] = remind_interval;
    value["remind_if_pay"] = remind_if_pay;
    value["guest_bind_tips"] = guest_bind_tips;
    value["bind_guest"] = bind_guest;
    value["global"] = global;
    value["register"] = register_;
    Json::Value &platforms = value["select_platforms"] = Json::Value(Json::arrayValue);
    for (std::int32_t platform : select_platforms)
        platforms.append(platform);
    if (!country_codes.hash.empty() && !country_codes.list.empty())
        value["country_codes"] = country_codes.toJsonValue();
    return value;
}

void LoginMethodsResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        expire_time = safeParseInt(root, "expire_time", 0);
        select_platform = safeParseBool(root, "select_platform", false);
        qrcode_select_platform = safeParseBool(root, "qrcode_select_platform", false);
        scheme = safeParseInt(root, "scheme", 0);
        list_scheme = safeParseInt(root, "list_scheme", 0);
        entrances.clear();
        configs.clear();

        const Json::Value &groups = MemberOrNull(root, "entrance");
        if (!groups.isArray())
            throw ModelParseError();
        for (const Json::Value &group : groups) {
            if (!group.isArray())
                throw ModelParseError();
            for (const Json::Value &element : group) {
                LoginMethodsEntrance entrance;
                ReadNested(element, entrance);
                entrances.push_back(std::move(entrance));
            }
        }

        const Json::Value &config = MemberOrNull(root, "config");
        if (!config.isObject())
            throw ModelParseError();
        for (auto it = config.begin(); it != config.end(); ++it) {
            if (!it->isObject())
                continue;
            LoginMethodsConfig settings;
            ReadNested(*it, settings);
            configs[it.name()] = std::move(settings);
        }
    });
}

Json::Value LoginMethodsResponse::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["expire_time"] = expire_time;
    Json::Value group(Json::arrayValue);
    for (const LoginMethodsEntrance &entrance : entrances)
        group.append(entrance.toJsonValue());
    Json::Value &groups = value["entrance"] = Json::Value(Json::arrayValue);
    groups.append(entrances.empty() ? Json::Value() : group);
    Json::Value &config = value["config"];
    for (const auto &[key, settings] : configs)
        config[key] = settings.toJsonValue();
    return value;
}

bool LoginMethodsResponse::IsMobileRelatedLogin(int type) const
{
    const auto found = configs.find(std::to_string(type));
    return found != configs.end() && found->second.mobile_related_login;
}

void ExitPopupInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    game_url = safeParseString(root, "game_url");
    pic_url = safeParseString(root, "pic_url");
    expire_time = safeParseInt(root, "expire_time", 0);
}

Json::Value ExitPopupInfo::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["game_url"] = game_url;
    value["pic_url"] = pic_url;
    value["expire_time"] = expire_time;
    return value;
}

void PcExtInfo::parseFromJson(const std::string &text)
{
    src_client_type = safeParseInt(ParseRecordText(text), "src_client_type", 0);
}
