// The player's social and privacy settings: the "social" object of the user-settings resource,
// kept by the settings store under "data/settingSocial".
#pragma once

#include <nlohmann/json.hpp>

struct SettingSocialData
{
    bool is_invisible = false;
    // To whom the player is invisible: a 1-based choice (1, 2, 3).
    int invisible_to = 1;
    bool searchable = true;
    bool is_game_profile_visible = false;
    // To whom the game profile is visible: a 1-based choice (1, 2, 3).
    int game_profile_visible_to = 1;
};

// {"social": {the five members}}.
void to_json(nlohmann::json &json, const SettingSocialData &record);
// Reads "social" when present and, inside it, each member that is present and not null.
void from_json(const nlohmann::json &json, SettingSocialData &record);
