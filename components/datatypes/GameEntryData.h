// Records of the game entry: the game library's per-app record (`AppInfo`) with its extended
// data and every record nested in it. The settings store keeps an installed game's entry as the
// writer's JSON under "game/{}/GameInfo", and its quick-access list and tip under
// "game/{}/QuickAccess" and "game/{}/QuickAccessTip".
#pragma once

#include "RecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

struct FreeTrialPeriod
{
    int begin_time = 0;
    int end_time = 0;
};

// The entry's registration limit ("reg_limit"); times in seconds since 1970, -1 when unset.
struct RegLimitStatus
{
    bool is_limited = false;
    std::int64_t reg_open_time = -1;
    std::int64_t reg_close_time = -1;
    std::string download_confirm_tips;
};

// A time window that limits the main button; -1 when unset.
struct LimitWindow
{
    bool is_limited = false;
    std::int64_t begin_time = -1;
    std::int64_t end_time = -1;
};

// The main activity of a game page.
struct ActivityNewsItem
{
    std::string title;
    std::string image;
    std::string image_v2;
    std::string locale;
    int release_time = 0;
    std::string url;
    std::string video;
    std::string video_cover;
};
using MainActivity = ActivityNewsItem;

struct WebviewUrl
{
    std::string url;
};

// A banner: picture, link, tab icon and tab text.
struct TitledLink
{
    std::string image;
    std::string url;
    std::string title_icon;
    std::string title;
};

// One headline of the news.
struct NewsTopItem
{
    int id = 0;
    std::string title;
    std::string url;
    int action_type = 0;
    int release_time = 0;
};
using NewsTop = NewsTopItem;
using NewsItem = NewsTopItem;

struct NewsTops
{
    std::vector<NewsTopItem> tops;
    std::string more_url;
};

struct NewsTab
{
    std::vector<NewsTopItem> tops;
    std::string more_url;
    std::string tab_name;
    std::string tab_title_color;
};

// A text-and-icon account; "url" is read from the entry's "display_data" object.
struct PlatformLink
{
    std::string platform_icon;
    std::string platform_name;
    int display_type = 0;
    std::string url;
};
using TextIconAccount = PlatformLink;

struct NamedLink
{
    std::string url;
    std::string name;
};
using QuickAccessLink = NamedLink;

struct PlatformDisplayData
{
    std::string url;
    // Address of the QR-code picture.
    std::string qrcode;
    std::vector<NamedLink> links;
};

// One official social account of a game.
struct PlatformDisplay
{
    std::string platform_icon;
    std::string platform_name;
    int display_type = 0;
    PlatformDisplayData display_data;
};

// The tip bubble of a quick-access entry.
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

struct QuickAccessEntry
{
    int id = 0;
    std::string name;
    std::string url;
    std::vector<NamedLink> links;
    std::string qrcode;
    bool highlight = false;
    QuickAccessTip bubble;
};
using QuickAccessItem = QuickAccessEntry;

// The stored form of a game's quick-access entries.
struct QuickAccessList
{
    std::vector<QuickAccessEntry> quick_access;
};

struct DlcEntry
{
    int app_id = 0;
    int app_content_id = 0;
    int type = 0;
    std::string display_name;
    std::string thumbnail;
    int is_show_download = 0;
};
using AppDlcEntry = DlcEntry;

// A choice between sets of DLCs.
struct DlcOption
{
    std::string option_id;
    std::string name;
    std::vector<int> app_content_ids;
};

// A custom entry of the game page's menu.
struct GameMenuItem
{
    std::string action;
    std::string label;
    std::string label_cor;
    std::string path;
    std::string working_dir;
    std::string params;
    std::vector<int> app_content_ids;
    std::string dlc_option_id;
};

struct ForceUninstallCondition
{
    std::string version_lt;
};

// One content package of a game that is installed on its own ("multi_pkg_info").
struct MultiPkgInfo
{
    std::string pkg_name;
    std::string pkg_desc;
    std::int64_t pkg_size = 0;
    // The package's name in settings keys ("game/{}/{}/InstallPath").
    std::string pkg_index;
    std::string state;
    std::string patcher_params;
    // The recommended package.
    bool is_rec = false;
    std::string installed_desc;
    std::string grey_startup_path;
    std::string grey_working_directory;
    std::string grey_config_addr;
    std::string disk_space_warning;
    std::string content_index;
};

struct InstallPrevention
{
    int status = 0;
    std::string msg;
    std::string date;
    std::string prevent_install_msg;
};

struct MinorStatus
{
    int status = 0;
    std::string msg;
    std::string date;
    int period = -1;
};

struct TitleValue
{
    std::string title;
    std::string value;
};

// A path that belongs to the game, relative to its install folder.
struct GameOwnedPath
{
    std::string path;
    int type = 0;
};

// A registry value that the install script records: role name, value type and value name.
struct InstallRegistryKey
{
    std::string name;
    std::string type;
    std::string key;
};

struct InstallRegistryEntry
{
    std::string folder;
    std::vector<InstallRegistryKey> keys;
};

// A program of the install script: role name, path relative to the install folder, parameters.
struct InstallProcessEntry
{
    std::string name;
    std::string process;
    std::string command;
};

struct InstallLocalFileEntry
{
    std::string path;
    int type = 0;
    std::string value;
};

// A step after an update or a repair: "path" relative to the install folder, "type" 1 delete,
// 2 run as installer; "scene" 2 after an update.
struct UpdateAction
{
    std::string path;
    int type = 0;
    int scene = 0;
    int admin_required = 0;
};

// A game's install script ("install_script").
struct InstallActions
{
    bool is_required = false;
    std::vector<InstallRegistryEntry> registry;
    std::vector<InstallProcessEntry> run_process;
    std::vector<InstallProcessEntry> run_process_on_uninstall;
    std::vector<InstallLocalFileEntry> write_local_file;
    std::vector<UpdateAction> update_actions;
};

// The size of the game's web windows.
struct WebviewConfig
{
    int width = 0;
    int height = 0;
};

// The entry's extended data ("extend_data").
struct GameClientConfig
{
    // Milliseconds since 1970.
    std::int64_t game_server_open_time = 0;
    std::string screenshot_folder_path;
    std::string GRAC_icon;
    std::string GRAC_content_icon;
    bool integrate_sdk = true;
    std::string game_page_bottom_tips;
    std::string game_page_buttom_tips_bgcolor;
    bool j447_reg_limited = false;
    int j447_reg_limited_begin_time = 0;
    int j447_reg_limited_end_time = 0;
    bool show_third_party_account_login_option = false;
    bool close_third_party_account_login_tips = false;
    std::string third_party_account_login_option_tips;
    std::vector<std::string> spec_file_values;
    bool must_en_path = false;
    std::string system_requirement_intro_url;
    bool support_multi_open = false;
    bool need_admin_permission = true;
    bool show_network_probe_option = false;
    bool can_ignore_protection_files_fail = false;
    int msg_popup_display_seconds = 0;
    bool show_dx_option = false;
    std::string dx11_startup_params;
    std::string dx12_startup_params;
    bool hide_downloading_tips = false;
    bool show_installed_game_detect = false;
    std::string patchmd5_file_path;
    bool run_dx_setup = false;
    bool hide_patch_phase_install_size = false;
    std::string nubo_game_pkg_name;
    std::int64_t nubo_first_reserved_disk_space = 0;
    std::int64_t nubo_non_first_reserved_disk_space = 0;
    bool pkg_auto_update = false;
    bool nubo_game_startup_admin_required = false;
    // A folder relative to the install folder.
    std::string local_ipc_setting_path;
    WebviewConfig webview_config;
};

// The game library's per-app record.
struct AppInfo
{
    int is_hidden = 0;
    // The game's service has shut down.
    int shutdown = 0;
    int app_id = 0;
    // 3 an app that runs in the emulator, 4 a game of web type.
    int app_type = 0;
    std::string app_name;
    std::string game_id;
    int app_content_id = 0;
    int is_free_trial = 0;
    FreeTrialPeriod free_trial;
    std::string display_name;
    std::string logo;
    std::string icon;
    std::string main_image;
    std::string background_image;
    std::string background_video;
    std::string version_code;
    std::string startup_path;
    std::string startup_params;
    std::string button_color;
    std::string button_text_color;
    std::string button_gradient;
    std::string dl_prog_bar_color;
    int dlc_red_point_num = 0;
    std::string dlc_red_point_color;
    bool is_in_unavailable_region = false;
    bool open_netbar_priv = false;
    bool reg_limit_open = false;
    RegLimitStatus reg_limit;
    LimitWindow main_button_limit;
    int game_library_activity_news_sync = 60;
    std::string main_activity_display_style;
    ActivityNewsItem main_activity;
    std::string sub_title;
    WebviewUrl activities_and_news_webview;
    std::string activities_and_news_webview_display_style;
    std::string banners_display_style;
    std::vector<TitledLink> banners;
    NewsTops activities_and_news;
    std::vector<NewsTab> activities_and_news_tabs;
    PlatformLink customer_service;
    std::vector<PlatformLink> text_icon_official_accounts;
    std::vector<PlatformDisplay> official_accounts;
    std::vector<QuickAccessEntry> quick_access;
    std::vector<DlcEntry> dlcs;
    std::vector<DlcOption> dlc_options;
    GameClientConfig extend_data;
    InstallActions install_script;
    ForceUninstallCondition force_uninstall_condition;
    std::string force_uninstall_tips;
    std::string game_library_logo;
    std::string cadpa_age_level_icon;
    std::string cadpa_age_level_link;
    std::string game_cost_center_code;
    bool multi_pkg_support = false;
    std::vector<MultiPkgInfo> multi_pkg_info;
    bool pkg_auto_update = false;
    bool game_discussion_open = false;
    bool show_platform_after_game_exit = false;
    std::string game_discussion_url;
    std::string app_build_pkg_icon;
    std::string developer;
    bool show_opt_auto_launch_after_dl = false;
    bool opt_auto_launch_after_dl_default_val = false;
    std::vector<GameMenuItem> menu_items;
    InstallPrevention uninstall_tips;
    MinorStatus newgame_tips;
    int install_path_max_length = 150;
    bool download_fallback_classic = false;
    bool repair_use_classic = false;
    bool hide_game_store_free_gain_button = false;
    std::string game_path_select_tips;
    TitleValue optional_startup_param;
    std::vector<GameOwnedPath> game_owned_paths;
    std::string game_appchannel;
    // The main app of the game's app group; 0 when the game is in no group.
    int group_main_app_id = 0;
};
using InstalledGameData = AppInfo;
namespace CommonDataType {
using InstalledGame = ::AppInfo;
}

// Readers and writers (RecordJson.h).
ZG_JSON_IO(FreeTrialPeriod);
ZG_JSON_IO(RegLimitStatus);
ZG_JSON_IO(LimitWindow);
ZG_JSON_IO(ActivityNewsItem);
ZG_JSON_IO(WebviewUrl);
ZG_JSON_IO(TitledLink);
ZG_JSON_IO(NewsTopItem);
ZG_JSON_IO(NewsTops);
ZG_JSON_IO(NewsTab);
ZG_JSON_IO(PlatformLink);
ZG_JSON_IO(NamedLink);
ZG_JSON_IO(PlatformDisplayData);
ZG_JSON_IO(PlatformDisplay);
ZG_JSON_IO(QuickAccessTip);
ZG_JSON_IO(QuickAccessEntry);
ZG_JSON_IO(QuickAccessList);
ZG_JSON_IO(DlcEntry);
ZG_JSON_IO(DlcOption);
ZG_JSON_IO(GameMenuItem);
ZG_JSON_IO(ForceUninstallCondition);
ZG_JSON_IO(MultiPkgInfo);
ZG_JSON_IO(InstallPrevention);
ZG_JSON_IO(MinorStatus);
ZG_JSON_IO(TitleValue);
ZG_JSON_IO(GameOwnedPath);
ZG_JSON_IO(InstallRegistryKey);
ZG_JSON_IO(InstallRegistryEntry);
ZG_JSON_IO(InstallProcessEntry);
ZG_JSON_IO(InstallLocalFileEntry);
ZG_JSON_IO(UpdateAction);
ZG_JSON_IO(InstallActions);
ZG_JSON_IO(WebviewConfig);
ZG_JSON_IO(GameClientConfig);
ZG_JSON_IO(AppInfo);
