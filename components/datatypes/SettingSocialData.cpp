#include "SettingSocialData.h"

#include "JsonFields.h"

using jsonfields::readField;

void to_json(nlohmann::json &json, const SettingSocialData &record)
{
    json["social"] = {
        {"is_invisible", record.is_invisible},
        {"invisible_to", record.invisible_to},
        {"searchable", record.searchable},
        {"is_game_profile_visible", record.is_game_profile_visible},
        {"game_profile_visible_to", record.game_profile_visible_to},
    };
}

void from_json(const nlohmann::json &json, SettingSocialData &record)
{
    if (!json.is_object())
        return;
    const auto social = json.find("social");
    if (social == json.end() || social->is_null())
        return;
    readField(*social, "is_invisible", record.is_invisible);
    readField(*social, "invisible_to", record.invisible_to);
    readField(*social, "searchable", record.searchable);
    readField(*social, "is_game_profile_visible", record.is_game_profile_visible);
    readField(*social, "game_profile_visible_to", record.game_profile_visible_to);
}
