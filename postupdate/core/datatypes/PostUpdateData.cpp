/*
 * Turns the JSON payloads of the two replies into records, one from_json per record and one call
 * per key. The two outer records pull in the rest: GameDownloadInfoData reads a DownloadData under
 * "main_content", and AppInfo reads a GameClientConfig under "extend_data" and a list of
 * AppMenuItem under "menu_items". The calls run from top to bottom and an exception stops them, so
 * their order decides which members are already filled when a later key fails. The functions keep
 * no state beyond the record they are given.
 */
#include "core/datatypes/PostUpdateData.h"

#include "FieldList.h"
#include "ReplyReading.h"

// Explicit instantiation emits the code of DataResp for each payload type in this object file. It
// may stand above the from_json definitions because the header has already declared them.
template struct DataResp<postupdate::GameDownloadInfoData>;
template struct DataResp<postupdate::AppInfo>;

namespace postupdate {

// The signature is the one nlohmann::json finds by argument-dependent lookup, so this function and
// its siblings have to stay in the namespace of their records.
void from_json(const nlohmann::json &json, DownloadData &record)
{
    const jsonfields::Reader v(json);
    v("app_content_id", record.app_content_id);
    v("type", record.type);
    v("version_code", record.version_code);
    v("startup_path", record.startup_path);
    v("working_directory", record.working_directory);
    v("size", record.size);
    // RemoveGamesModel takes the `path` of each of these entries for the list of files it deletes,
    // so a change here reaches the removal of games.
    v("files", record.files);
    v("directories", record.directories);
    v("download_mode", record.download_mode);
    // The member is flat while the key sits one object deeper, so the lambda gets a reader for the
    // inner object. A reply with "download_mode_data": {"is_downloader_compatible": true} sets
    // record.is_downloader_compatible to true; no member holds the object itself.
    v.inner("download_mode_data", [&](const auto &data) {
        data("is_downloader_compatible", record.is_downloader_compatible);
    });
    v("need_unzip", record.need_unzip);
    v("install_script", record.install_script);
    v("is_encrypted", record.is_encrypted);
    v("grayscale_tags", record.grayscale_tags);
}

void from_json(const nlohmann::json &json, GameDownloadInfoData &record)
{
    const jsonfields::Reader v(json);
    v("app_id", record.app_id);
    v("display_name", record.display_name);
    v("icon", record.icon);
    // A whole DownloadData is read at this point. If one of its keys has the wrong type, the
    // exception leaves through this call as well: app_id, display_name and icon have been read,
    // and the members from protection_files_v2 on keep what they held.
    v("main_content", record.main_content);
    v("protection_files_v2", record.protection_files_v2);
    v("agreement", record.agreement);
    v("sub_title", record.sub_title);
    v("protection_files_validate_mode", record.protection_files_validate_mode);
    v("no_verify_md5_file_size_gt", record.no_verify_md5_file_size_gt);
}

// All six members are text, so a number or boolean under one of these keys is a type error, and it
// also ends the reading of the AppInfo that holds the item.
void from_json(const nlohmann::json &json, AppMenuItem &record)
{
    const jsonfields::Reader v(json);
    v("action", record.action);
    v("label", record.label);
    v("label_cor", record.label_cor);
    v("path", record.path);
    v("working_dir", record.working_dir);
    v("params", record.params);
}

// A type error in here also cuts off the surrounding AppInfo, whose later keys, game_owned_paths
// among them, then stay unread.
void from_json(const nlohmann::json &json, GameClientConfig &record)
{
    const jsonfields::Reader v(json);
    v("game_server_open_time", record.game_server_open_time);
    v("screenshot_folder_path", record.screenshot_folder_path);
    v("GRAC_icon", record.GRAC_icon);
    v("GRAC_content_icon", record.GRAC_content_icon);
    v("integrate_sdk", record.integrate_sdk);
    v("game_page_bottom_tips", record.game_page_bottom_tips);
    // The key text must match the reply letter for letter, so "buttom" stays as it is spelled; the
    // member merely repeats it.
    v("game_page_buttom_tips_bgcolor", record.game_page_buttom_tips_bgcolor);
    v("j447_reg_limited", record.j447_reg_limited);
    v("j447_reg_limited_begin_time", record.j447_reg_limited_begin_time);
    v("j447_reg_limited_end_time", record.j447_reg_limited_end_time);
    v("show_third_party_account_login_option", record.show_third_party_account_login_option);
    v("close_third_party_account_login_tips", record.close_third_party_account_login_tips);
    v("third_party_account_login_option_tips", record.third_party_account_login_option_tips);
    v("spec_file_values", record.spec_file_values);
    v("must_en_path", record.must_en_path);
    v("system_requirement_intro_url", record.system_requirement_intro_url);
    v("support_multi_open", record.support_multi_open);
    v("need_admin_permission", record.need_admin_permission);
    v("show_network_probe_option", record.show_network_probe_option);
    v("can_ignore_protection_files_fail", record.can_ignore_protection_files_fail);
    v("msg_popup_display_seconds", record.msg_popup_display_seconds);
    v("show_dx_option", record.show_dx_option);
    v("dx11_startup_params", record.dx11_startup_params);
    v("dx12_startup_params", record.dx12_startup_params);
    v("hide_downloading_tips", record.hide_downloading_tips);
    v("show_installed_game_detect", record.show_installed_game_detect);
    v("patchmd5_file_path", record.patchmd5_file_path);
    v("run_dx_setup", record.run_dx_setup);
    v("hide_patch_phase_install_size", record.hide_patch_phase_install_size);
    v("nubo_game_pkg_name", record.nubo_game_pkg_name);
    v("nubo_first_reserved_disk_space", record.nubo_first_reserved_disk_space);
    v("nubo_non_first_reserved_disk_space", record.nubo_non_first_reserved_disk_space);
    v("pkg_auto_update", record.pkg_auto_update);
    v("nubo_game_startup_admin_required", record.nubo_game_startup_admin_required);
}

void from_json(const nlohmann::json &json, AppInfo &record)
{
    const jsonfields::Reader v(json);
    v("is_hidden", record.is_hidden);
    v("app_id", record.app_id);
    v("app_type", record.app_type);
    v("app_name", record.app_name);
    // An identifier as text, unlike the int app_id: a bare JSON number under "game_id" is a type
    // error.
    v("game_id", record.game_id);
    v("app_content_id", record.app_content_id);
    v("is_free_trial", record.is_free_trial);
    v("free_trial", record.free_trial);
    v("display_name", record.display_name);
    v("logo", record.logo);
    v("icon", record.icon);
    v("main_image", record.main_image);
    v("background_image", record.background_image);
    v("background_video", record.background_video);
    v("version_code", record.version_code);
    v("startup_path", record.startup_path);
    v("startup_params", record.startup_params);
    v("button_color", record.button_color);
    v("button_text_color", record.button_text_color);
    v("button_gradient", record.button_gradient);
    v("dl_prog_bar_color", record.dl_prog_bar_color);
    v("dlc_red_point_num", record.dlc_red_point_num);
    v("is_in_unavailable_region", record.is_in_unavailable_region);
    v("open_netbar_priv", record.open_netbar_priv);
    v("reg_limit_open", record.reg_limit_open);
    v("reg_limit", record.reg_limit);
    v("main_button_limit", record.main_button_limit);
    v("game_library_activity_news_sync", record.game_library_activity_news_sync);
    v("main_activity_display_style", record.main_activity_display_style);
    v("main_activity", record.main_activity);
    v("sub_title", record.sub_title);
    v("activities_and_news_webview", record.activities_and_news_webview);
    v("activities_and_news_webview_display_style",
      record.activities_and_news_webview_display_style);
    v("banners_display_style", record.banners_display_style);
    v("banners", record.banners);
    v("activities_and_news", record.activities_and_news);
    v("activities_and_news_tabs", record.activities_and_news_tabs);
    v("customer_service", record.customer_service);
    v("text_icon_official_accounts", record.text_icon_official_accounts);
    v("official_accounts", record.official_accounts);
    v("quick_access", record.quick_access);
    v("dlcs", record.dlcs);
    v("extend_data", record.extend_data);
    v("install_script", record.install_script);
    v("force_uninstall_condition", record.force_uninstall_condition);
    v("force_uninstall_tips", record.force_uninstall_tips);
    v("game_library_logo", record.game_library_logo);
    v("cadpa_age_level_icon", record.cadpa_age_level_icon);
    v("cadpa_age_level_link", record.cadpa_age_level_link);
    v("game_cost_center_code", record.game_cost_center_code);
    v("multi_pkg_support", record.multi_pkg_support);
    v("multi_pkg_info", record.multi_pkg_info);
    // The same key also exists inside "extend_data". The two are read from different objects into
    // different members, so neither value overrides the other.
    v("pkg_auto_update", record.pkg_auto_update);
    v("game_discussion_open", record.game_discussion_open);
    v("show_platform_after_game_exit", record.show_platform_after_game_exit);
    v("game_discussion_url", record.game_discussion_url);
    v("app_build_pkg_icon", record.app_build_pkg_icon);
    v("developer", record.developer);
    v("show_opt_auto_launch_after_dl", record.show_opt_auto_launch_after_dl);
    v("opt_auto_launch_after_dl_default_val", record.opt_auto_launch_after_dl_default_val);
    v("menu_items", record.menu_items);
    v("uninstall_tips", record.uninstall_tips);
    v("newgame_tips", record.newgame_tips);
    v("install_path_max_length", record.install_path_max_length);
    v("download_fallback_classic", record.download_fallback_classic);
    v("repair_use_classic", record.repair_use_classic);
    v("hide_game_store_free_gain_button", record.hide_game_store_free_gain_button);
    v("game_path_select_tips", record.game_path_select_tips);
    v("optional_startup_param", record.optional_startup_param);
    // RemoveGamesModel writes these paths into its patch list. They are read next to last, so a
    // type error at almost any other key leaves them empty in a fresh record.
    v("game_owned_paths", record.game_owned_paths);
    v("game_appchannel", record.game_appchannel);
}

} // namespace postupdate
