// Records of the game library family: the brief list, hidden apps, app groups, activity news,
// the download, platform, download-limit and registration-limit checks, ownership, the pre-check
// before a start, trial games and the app search.
#pragma once

#include "GameEntryData.h"

// One entry of the player's library in the brief list.
struct AppBrief
{
    int is_hidden = 0;
    int shutdown = 0;
    int is_free_trial = 0;
    int app_id = 0;
    int app_type = 0;
    std::string app_name;
    std::string game_id;
    std::string display_name;
    std::string game_library_logo;
    std::string icon;
    std::string main_image;
    FreeTrialPeriod free_trial;
    // 0 when the game is in no group.
    int group_main_app_id = 0;
};

namespace CommonDataType {

using InstalledGameBrief = ::AppBrief;

struct HiddenGame
{
    int app_id = 0;
};

// Whether one app can be downloaded, with the tip of a download limit.
struct AppDownloadCheckItem
{
    int app_id = 0;
    bool can_download = false;
    std::string download_limit_tips;
    int error_code = 0;
    std::string system_requirement_intro_url;
};

ZG_JSON_IO(HiddenGame);
ZG_JSON_IO(AppDownloadCheckItem);

} // namespace CommonDataType

struct AppGroupChild
{
    int app_id = 0;
    std::string name;
};

struct AppGroup
{
    std::string name;
    std::vector<AppGroupChild> children;
};

struct AppGroupData
{
    std::vector<AppGroup> app_group;
    int group_main_app_id = 0;
    std::vector<int> flatten_app_ids;
};

struct AppActivityNewsData
{
    std::string main_activity_display_style;
    ActivityNewsItem main_activity;
    std::string banners_display_style;
    std::vector<TitledLink> banners;
    NewsTops activities_and_news;
    std::vector<NewsTab> activities_and_news_tabs;
};

// The download check of several apps: the JSON form is the array itself, read only when the
// value is an array (any other type leaves the list unchanged and raises nothing).
struct AppDownloadCheckData
{
    std::vector<CommonDataType::AppDownloadCheckItem> list;
};

struct AppPlatformCheckItem
{
    int app_id = 0;
    bool platform_update_required = false;
    std::vector<int> platform_update_mode;
};

// The platform check of several apps, read like AppDownloadCheckData.
struct AppPlatformCheckData
{
    std::vector<AppPlatformCheckItem> list;
};

struct DownloadLimitData
{
    bool is_limited = false;
};

// The registration-limit state of an app ("/app/v1/game_library/app/reg_limit/status").
struct RegLimitStatusData
{
    bool is_limited = false;
    bool download_confirm = false;
    std::string download_confirm_tips;
};

struct GameOwnershipExData
{
    bool is_owned = false;
};

// The pre-check before a start: a result number, a message and a link.
struct GameRelateCheckData
{
    int result = 0;
    std::string msg;
    std::string link;
};

struct SpecificGameData
{
    int app_id = 0;
    int is_free_trial = 0;
    FreeTrialPeriod free_trial;
    bool download_fallback_classic = false;
    bool repair_use_classic = false;
};

// One match of the app search.
struct SearchTopNItem
{
    int app_id = 0;
    int app_type = 0;
    std::string display_name;
    int app_content_goods_id = 0;
    std::string goods_unique_name;
    std::string icon;
    std::string highlight_text;
    bool is_owned = false;
    bool is_hidden = false;
};

struct SearchTopNData
{
    std::vector<SearchTopNItem> list;
    int total = 0;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(AppBrief);
ZG_JSON_IO(AppGroupChild);
ZG_JSON_IO(AppGroup);
ZG_JSON_IO(AppGroupData);
ZG_JSON_IO(AppActivityNewsData);
ZG_JSON_IO(AppDownloadCheckData);
ZG_JSON_IO(AppPlatformCheckItem);
ZG_JSON_IO(AppPlatformCheckData);
ZG_JSON_IO(DownloadLimitData);
ZG_JSON_IO(RegLimitStatusData);
ZG_JSON_IO(GameOwnershipExData);
ZG_JSON_IO(GameRelateCheckData);
ZG_JSON_IO(SpecificGameData);
ZG_JSON_IO(SearchTopNItem);
ZG_JSON_IO(SearchTopNData);
