#include "QuickAccess.h"

#include "JsonFields.h"

using jsonfields::readField;

void to_json(nlohmann::json &json, const QuickAccessLink &record)
{
    json["url"] = record.url;
    json["name"] = record.name;
}

void from_json(const nlohmann::json &json, QuickAccessLink &record)
{
    readField(json, "url", record.url);
    readField(json, "name", record.name);
}

void to_json(nlohmann::json &json, const QuickAccessTip &record)
{
    json["id"] = record.id;
    json["app_quick_access_id"] = record.app_quick_access_id;
    json["app_id"] = record.app_id;
    json["create_time"] = record.create_time;
    json["update_time"] = record.update_time;
    json["begin_time"] = record.begin_time;
    json["end_time"] = record.end_time;
    json["display_cycle"] = record.display_cycle;
    json["display_count"] = record.display_count;
    json["display_level"] = record.display_level;
    json["message"] = record.message;
    json["last_show_time"] = record.last_show_time;
}

void from_json(const nlohmann::json &json, QuickAccessTip &record)
{
    readField(json, "id", record.id);
    readField(json, "app_quick_access_id", record.app_quick_access_id);
    readField(json, "app_id", record.app_id);
    readField(json, "create_time", record.create_time);
    readField(json, "update_time", record.update_time);
    readField(json, "begin_time", record.begin_time);
    readField(json, "end_time", record.end_time);
    readField(json, "display_cycle", record.display_cycle);
    readField(json, "display_count", record.display_count);
    readField(json, "display_level", record.display_level);
    readField(json, "message", record.message);
    readField(json, "last_show_time", record.last_show_time);
}

void to_json(nlohmann::json &json, const QuickAccessItem &record)
{
    json["id"] = record.id;
    json["name"] = record.name;
    json["url"] = record.url;
    json["links"] = record.links;
    json["qrcode"] = record.qrcode;
    json["highlight"] = record.highlight;
    json["bubble"] = record.bubble;
}

void from_json(const nlohmann::json &json, QuickAccessItem &record)
{
    readField(json, "id", record.id);
    readField(json, "name", record.name);
    readField(json, "url", record.url);
    readField(json, "links", record.links);
    readField(json, "qrcode", record.qrcode);
    readField(json, "highlight", record.highlight);
    readField(json, "bubble", record.bubble);
}

void to_json(nlohmann::json &json, const QuickAccessList &record)
{
    json["quick_access"] = record.quick_access;
}

void from_json(const nlohmann::json &json, QuickAccessList &record)
{
    readField(json, "quick_access", record.quick_access);
}
