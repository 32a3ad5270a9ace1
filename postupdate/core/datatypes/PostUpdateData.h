// The post-update program's own records of its two web API replies: the download information
// of an installed version (GameDownloadInfoData) and the installed-game record (AppInfo), with
// exactly the keys the program reads, in reading order. They are read by the rule of every
// server record (RecordJson.h): a wrong JSON type raises type_error 302 at the failing key, and
// what was read before it stays. Only readers: the program never writes these records back.
#pragma once

#include "DataResp.h"
#include "DistributionData.h"
#include "GameEntryData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace postupdate {

// For the removal of games the part that counts is `files`, which supplies the paths of the
// version list. The initialisers give numbers and flags a defined value, so a record that was
// never read, as after a failed transfer, can still be copied and inspected.
struct DownloadData
{
    int app_content_id = 0;
    int type = 0;
    std::string version_code;
    std::string startup_path;
    std::string working_directory;
    // 64 bits wide because sizes can pass the range of int: 5,000,000,000 would not fit below
    // 2,147,483,647.
    std::int64_t size = 0;
    std::vector<DownloadFileEntry> files;
    std::vector<DownloadDirectoryEntry> directories;
    int download_mode = 0;
    // Of "download_mode_data", only this key is read.
    bool is_downloader_compatible = false;
    int need_unzip = 0;
    InstallActions install_script;
    bool is_encrypted = false;
    std::vector<ContentTag> grayscale_tags;
};

// The payload of GameDownloadInfoResp. Besides main_content it holds a second, separate file list,
// protection_files_v2, which the removal of games does not read.
struct GameDownloadInfoData
{
    int app_id = 0;
    std::string display_name;
    std::string icon;
    DownloadData main_content;
    std::vector<DownloadFileEntry> protection_files_v2;
    CommonDataType::GameAgreement agreement;
    std::string sub_title;
    // Starts at 1 rather than 0, so a record that has not been read already names a mode.
    int protection_files_validate_mode = 1;
    // Signed, with -1 as the start value: no size is negative, so an unread record can be told
    // from one that was sent 0.
    std::int64_t no_verify_md5_file_size_gt = -1;
};

struct AppMenuItem
{
    std::string action;
    std::string label;
    std::string label_cor;
    std::string path;
    std::string working_dir;
    std::string params;
};

// Read from the key "extend_data" of AppInfo. Two flags, integrate_sdk and need_admin_permission,
// start as true while the other flags start as false, so a default record is not all zero.
struct GameClientConfig
{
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
};

// The payload of InstalledGameResp. RemoveGamesModel uses game_owned_paths alone, yet the record
// is read as a whole, so a wrong type at a member it does not look at still stops the reading.
struct AppInfo
{
    int is_hidden = 0;
    int app_id = 0;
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
    bool is_in_unavailable_region = false;
    bool open_netbar_priv = false;
    bool reg_limit_open = false;
    RegLimitStatus reg_limit;
    LimitWindow main_button_limit;
    // Starts at 60, as install_path_max_length starts at 150: finding either number in a record
    // does not prove that the server sent it.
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
    // Separate from extend_data.pkg_auto_update; the two can differ.
    bool pkg_auto_update = false;
    bool game_discussion_open = false;
    bool show_platform_after_game_exit = false;
    std::string game_discussion_url;
    std::string app_build_pkg_icon;
    std::string developer;
    bool show_opt_auto_launch_after_dl = false;
    bool opt_auto_launch_after_dl_default_val = false;
    std::vector<AppMenuItem> menu_items;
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
};

// Declared in the records' own namespace so that nlohmann::json finds them for nested members and
// vectors too. A new nested record needs its declaration here, ahead of any code that converts the
// record around it.
void from_json(const nlohmann::json &json, DownloadData &record);
void from_json(const nlohmann::json &json, GameDownloadInfoData &record);
void from_json(const nlohmann::json &json, AppMenuItem &record);
void from_json(const nlohmann::json &json, GameClientConfig &record);
void from_json(const nlohmann::json &json, AppInfo &record);

// The reply types handed to the callbacks of LogicRequest: the payload is in `data`, and each can
// be passed as a ResponseBase, whose ok and code are to be checked before `data` is used. The
// payload types match the two instantiations in PostUpdateData.cpp, so the two places change
// together.
ZG_DATA_RESP(GameDownloadInfoResp, GameDownloadInfoData);
ZG_DATA_RESP(InstalledGameResp, AppInfo);

} // namespace postupdate
