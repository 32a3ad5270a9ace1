#include "GameEntryData.h"

#include "FieldList.h"

ZG_RECORD(FreeTrialPeriod)
{
    v("begin_time", r.begin_time);
    v("end_time", r.end_time);
}

ZG_RECORD(RegLimitStatus)
{
    v("is_limited", r.is_limited);
    v("reg_open_time", r.reg_open_time);
    v("reg_close_time", r.reg_close_time);
    v("download_confirm_tips", r.download_confirm_tips);
}

ZG_RECORD(LimitWindow)
{
    v("is_limited", r.is_limited);
    v("begin_time", r.begin_time);
    v("end_time", r.end_time);
}

ZG_RECORD(ActivityNewsItem)
{
    v("title", r.title);
    v("image", r.image);
    v("image_v2", r.image_v2);
    v("locale", r.locale);
    v("release_time", r.release_time);
    v("url", r.url);
    v("video", r.video);
    v("video_cover", r.video_cover);
}

ZG_RECORD(WebviewUrl)
{
    v("url", r.url);
}

ZG_RECORD(TitledLink)
{
    v("image", r.image);
    v("url", r.url);
    v("title_icon", r.title_icon);
    v("title", r.title);
}

ZG_RECORD(NewsTopItem)
{
    v("id", r.id);
    v("title", r.title);
    v("url", r.url);
    v("action_type", r.action_type);
    v("release_time", r.release_time);
}

ZG_RECORD(NewsTops)
{
    v("tops", r.tops);
    v("more_url", r.more_url);
}

ZG_RECORD(NewsTab)
{
    v("tops", r.tops);
    v("more_url", r.more_url);
    v("tab_name", r.tab_name);
    v("tab_title_color", r.tab_title_color);
}

ZG_RECORD(PlatformLink)
{
    v("platform_icon", r.platform_icon);
    v("platform_name", r.platform_name);
    v("display_type", r.display_type);
    v.inner("display_data", [&](const auto &displayData) { displayData("url", r.url); });
}

ZG_RECORD(NamedLink)
{
    v("url", r.url);
    v("name", r.name);
}

ZG_RECORD(PlatformDisplayData)
{
    v("url", r.url);
    v("qrcode", r.qrcode);
    v("links", r.links);
}

ZG_RECORD(PlatformDisplay)
{
    v("platform_icon", r.platform_icon);
    v("platform_name", r.platform_name);
    v("display_type", r.display_type);
    v("display_data", r.display_data);
}

ZG_RECORD(QuickAccessTip)
{
    v("id", r.id);
    v("app_quick_access_id", r.app_quick_access_id);
    v("app_id", r.app_id);
    v("create_time", r.create_time);
    v("update_time", r.update_time);
    v("begin_time", r.begin_time);
    v("end_time", r.end_time);
    v("display_cycle", r.display_cycle);
    v("display_count", r.display_count);
    v("display_level", r.display_level);
    v("message", r.message);
    v("last_show_time", r.last_show_time);
}

ZG_RECORD(QuickAccessEntry)
{
    v("id", r.id);
    v("name", r.name);
    v("url", r.url);
    v("links", r.links);
    v("qrcode", r.qrcode);
    v("highlight", r.highlight);
    v("bubble", r.bubble);
}

ZG_RECORD(QuickAccessList)
{
    v("quick_access", r.quick_access);
}

ZG_RECORD(DlcEntry)
{
    v("app_id", r.app_id);
    v("app_content_id", r.app_content_id);
    v("type", r.type);
    v("display_name", r.display_name);
    v("thumbnail", r.thumbnail);
    v("is_show_download", r.is_show_download);
}

ZG_RECORD(DlcOption)
{
    v("option_id", r.option_id);
    v("name", r.name);
    v("app_content_ids", r.app_content_ids);
}

ZG_RECORD(GameMenuItem)
{
    v("action", r.action);
    v("label", r.label);
    v("label_cor", r.label_cor);
    v("path", r.path);
    v("working_dir", r.working_dir);
    v("params", r.params);
    v("app_content_ids", r.app_content_ids);
    v("dlc_option_id", r.dlc_option_id);
}

ZG_RECORD(ForceUninstallCondition)
{
    v("version_lt", r.version_lt);
}

ZG_RECORD(MultiPkgInfo)
{
    v("pkg_name", r.pkg_name);
    v("pkg_desc", r.pkg_desc);
    v("pkg_size", r.pkg_size);
    v("pkg_index", r.pkg_index);
    v("state", r.state);
    v("patcher_params", r.patcher_params);
    v("is_rec", r.is_rec);
    v("installed_desc", r.installed_desc);
    v("grey_startup_path", r.grey_startup_path);
    v("grey_working_directory", r.grey_working_directory);
    v("grey_config_addr", r.grey_config_addr);
    v("disk_space_warning", r.disk_space_warning);
    v("content_index", r.content_index);
}

ZG_RECORD(InstallPrevention)
{
    v("status", r.status);
    v("msg", r.msg);
    v("date", r.date);
    v("prevent_install_msg", r.prevent_install_msg);
}

ZG_RECORD(MinorStatus)
{
    v("status", r.status);
    v("msg", r.msg);
    v("date", r.date);
    v("period", r.period);
}

ZG_RECORD(TitleValue)
{
    v("title", r.title);
    v("value", r.value);
}

ZG_RECORD(GameOwnedPath)
{
    v("path", r.path);
    v("type", r.type);
}

ZG_RECORD(InstallRegistryKey)
{
    v("name", r.name);
    v("type", r.type);
    v("key", r.key);
}

ZG_RECORD(InstallRegistryEntry)
{
    v("folder", r.folder);
    v("keys", r.keys);
}

ZG_RECORD(InstallProcessEntry)
{
    v("name", r.name);
    v("process", r.process);
    v("command", r.command);
}

ZG_RECORD(InstallLocalFileEntry)
{
    v("path", r.path);
    v("type", r.type);
    v("value", r.value);
}

ZG_RECORD(UpdateAction)
{
    v("path", r.path);
    v("type", r.type);
    v("scene", r.scene);
    v("admin_required", r.admin_required);
}

ZG_RECORD(InstallActions)
{
    v("is_required", r.is_required);
    v("registry", r.registry);
    v("run_process", r.run_process);
    v("run_process_on_uninstall", r.run_process_on_uninstall);
    v("write_local_file", r.write_local_file);
    v("update_actions", r.update_actions);
}

ZG_RECORD(WebviewConfig)
{
    v("width", r.width);
    v("height", r.height);
}

ZG_RECORD(GameClientConfig)
{
    v("game_server_open_time", r.game_server_open_time);
    v("screenshot_folder_path", r.screenshot_folder_path);
    v("GRAC_icon", r.GRAC_icon);
    v("GRAC_content_icon", r.GRAC_content_icon);
    v("integrate_sdk", r.integrate_sdk);
    v("game_page_bottom_tips", r.game_page_bottom_tips);
    v("game_page_buttom_tips_bgcolor", r.game_page_buttom_tips_bgcolor);
    v("j447_reg_limited", r.j447_reg_limited);
    v("j447_reg_limited_begin_time", r.j447_reg_limited_begin_time);
    v("j447_reg_limited_end_time", r.j447_reg_limited_end_time);
    v("show_third_party_account_login_option", r.show_third_party_account_login_option);
    v("close_third_party_account_login_tips", r.close_third_party_account_login_tips);
    v("third_party_account_login_option_tips", r.third_party_account_login_option_tips);
    v("spec_file_values", r.spec_file_values);
    v("must_en_path", r.must_en_path);
    v("system_requirement_intro_url", r.system_requirement_intro_url);
    v("support_multi_open", r.support_multi_open);
    v("need_admin_permission", r.need_admin_permission);
    v("show_network_probe_option", r.show_network_probe_option);
    v("can_ignore_protection_files_fail", r.can_ignore_protection_files_fail);
    v("msg_popup_display_seconds", r.msg_popup_display_seconds);
    v("show_dx_option", r.show_dx_option);
    v("dx11_startup_params", r.dx11_startup_params);
    v("dx12_startup_params", r.dx12_startup_params);
    v("hide_downloading_tips", r.hide_downloading_tips);
    v("show_installed_game_detect", r.show_installed_game_detect);
    v("patchmd5_file_path", r.patchmd5_file_path);
    v("run_dx_setup", r.run_dx_setup);
    v("hide_patch_phase_install_size", r.hide_patch_phase_install_size);
    v("nubo_game_pkg_name", r.nubo_game_pkg_name);
    v("nubo_first_reserved_disk_space", r.nubo_first_reserved_disk_space);
    v("nubo_non_first_reserved_disk_space", r.nubo_non_first_reserved_disk_space);
    v("pkg_auto_update", r.pkg_auto_update);
    v("nubo_game_startup_admin_required", r.nubo_game_startup_admin_required);
    v("local_ipc_setting_path", r.local_ipc_setting_path);
    v("webview_config", r.webview_config);
}

ZG_RECORD(AppInfo)
{
    v("is_hidden", r.is_hidden);
    v("shutdown", r.shutdown);
    v("app_id", r.app_id);
    v("app_type", r.app_type);
    v("app_name", r.app_name);
    v("game_id", r.game_id);
    v("app_content_id", r.app_content_id);
    v("is_free_trial", r.is_free_trial);
    v("free_trial", r.free_trial);
    v("display_name", r.display_name);
    v("logo", r.logo);
    v("icon", r.icon);
    v("main_image", r.main_image);
    v("background_image", r.background_image);
    v("background_video", r.background_video);
    v("version_code", r.version_code);
    v("startup_path", r.startup_path);
    v("startup_params", r.startup_params);
    v("button_color", r.button_color);
    v("button_text_color", r.button_text_color);
    v("button_gradient", r.button_gradient);
    v("dl_prog_bar_color", r.dl_prog_bar_color);
    v("dlc_red_point_num", r.dlc_red_point_num);
    v("dlc_red_point_color", r.dlc_red_point_color);
    v("is_in_unavailable_region", r.is_in_unavailable_region);
    v("open_netbar_priv", r.open_netbar_priv);
    v("reg_limit_open", r.reg_limit_open);
    v("reg_limit", r.reg_limit);
    v("main_button_limit", r.main_button_limit);
    v("game_library_activity_news_sync", r.game_library_activity_news_sync);
    v("main_activity_display_style", r.main_activity_display_style);
    v("main_activity", r.main_activity);
    v("sub_title", r.sub_title);
    v("activities_and_news_webview", r.activities_and_news_webview);
    v("activities_and_news_webview_display_style", r.activities_and_news_webview_display_style);
    v("banners_display_style", r.banners_display_style);
    v("banners", r.banners);
    v("activities_and_news", r.activities_and_news);
    v("activities_and_news_tabs", r.activities_and_news_tabs);
    v("customer_service", r.customer_service);
    v("text_icon_official_accounts", r.text_icon_official_accounts);
    v("official_accounts", r.official_accounts);
    v("quick_access", r.quick_access);
    v("dlcs", r.dlcs);
    v("dlc_options", r.dlc_options);
    v("extend_data", r.extend_data);
    v("install_script", r.install_script);
    v("force_uninstall_condition", r.force_uninstall_condition);
    v("force_uninstall_tips", r.force_uninstall_tips);
    v("game_library_logo", r.game_library_logo);
    v("cadpa_age_level_icon", r.cadpa_age_level_icon);
    v("cadpa_age_level_link", r.cadpa_age_level_link);
    v("game_cost_center_code", r.game_cost_center_code);
    v("multi_pkg_support", r.multi_pkg_support);
    v("multi_pkg_info", r.multi_pkg_info);
    v("pkg_auto_update", r.pkg_auto_update);
    v("game_discussion_open", r.game_discussion_open);
    v("show_platform_after_game_exit", r.show_platform_after_game_exit);
    v("game_discussion_url", r.game_discussion_url);
    v("app_build_pkg_icon", r.app_build_pkg_icon);
    v("developer", r.developer);
    v("show_opt_auto_launch_after_dl", r.show_opt_auto_launch_after_dl);
    v("opt_auto_launch_after_dl_default_val", r.opt_auto_launch_after_dl_default_val);
    v("menu_items", r.menu_items);
    v("uninstall_tips", r.uninstall_tips);
    v("newgame_tips", r.newgame_tips);
    v("install_path_max_length", r.install_path_max_length);
    v("download_fallback_classic", r.download_fallback_classic);
    v("repair_use_classic", r.repair_use_classic);
    v("hide_game_store_free_gain_button", r.hide_game_store_free_gain_button);
    v("game_path_select_tips", r.game_path_select_tips);
    v("optional_startup_param", r.optional_startup_param);
    v("game_owned_paths", r.game_owned_paths);
    v("game_appchannel", r.game_appchannel);
    v("group_main_app_id", r.group_main_app_id);
}

