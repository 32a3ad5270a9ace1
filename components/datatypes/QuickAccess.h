// A game page's quick-access entries and their tip bubbles, as the game library delivers them
// and as the settings store keeps them ("game/{}/QuickAccess", "game/{}/QuickAccessTip").
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct QuickAccessLink
{
    std::string url;
    std::string name;
};

struct QuickAccessTip
{
    int id = 0;
    int app_quick_access_id = 0;
    int app_id = 0;
    int create_time = 0;
    int update_time = 0;
    int begin_time = 0;
    int end_time = 0;
    // 0 no limit, 1 per day, 2 per week, 3 per month.
    int display_cycle = 0;
    int display_count = 0;
    int display_level = 0;
    std::string message;
    int last_show_time = 0;
};

struct QuickAccessItem
{
    int id = 0;
    std::string name;
    std::string url;
    std::vector<QuickAccessLink> links;
    std::string qrcode;
    bool highlight = false;
    QuickAccessTip bubble;
};

struct QuickAccessList
{
    std::vector<QuickAccessItem> quick_access;
};

// Writers set every member; readers fill the members present.
void to_json(nlohmann::json &json, const QuickAccessLink &record);
void from_json(const nlohmann::json &json, QuickAccessLink &record);
void to_json(nlohmann::json &json, const QuickAccessTip &record);
void from_json(const nlohmann::json &json, QuickAccessTip &record);
void to_json(nlohmann::json &json, const QuickAccessItem &record);
void from_json(const nlohmann::json &json, QuickAccessItem &record);
void to_json(nlohmann::json &json, const QuickAccessList &record);
void from_json(const nlohmann::json &json, QuickAccessList &record);
