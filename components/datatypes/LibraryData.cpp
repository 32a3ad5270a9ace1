#include "LibraryData.h"

#include "FieldList.h"

ZG_RECORD(AppBrief)
{
    v("is_hidden", r.is_hidden);
    v("shutdown", r.shutdown);
    v("is_free_trial", r.is_free_trial);
    v("app_id", r.app_id);
    v("app_type", r.app_type);
    v("app_name", r.app_name);
    v("game_id", r.game_id);
    v("display_name", r.display_name);
    v("game_library_logo", r.game_library_logo);
    v("icon", r.icon);
    v("main_image", r.main_image);
    v("free_trial", r.free_trial);
    v("group_main_app_id", r.group_main_app_id);
}

namespace CommonDataType {

ZG_RECORD(HiddenGame)
{
    v("app_id", r.app_id);
}

ZG_RECORD(AppDownloadCheckItem)
{
    v("app_id", r.app_id);
    v("can_download", r.can_download);
    v("download_limit_tips", r.download_limit_tips);
    v("error_code", r.error_code);
    v("system_requirement_intro_url", r.system_requirement_intro_url);
}

} // namespace CommonDataType

ZG_RECORD(AppGroupChild)
{
    v("app_id", r.app_id);
    v("name", r.name);
}

ZG_RECORD(AppGroup)
{
    v("name", r.name);
    v("children", r.children);
}

ZG_RECORD(AppGroupData)
{
    v("app_group", r.app_group);
    v("group_main_app_id", r.group_main_app_id);
    v("flatten_app_ids", r.flatten_app_ids);
}

ZG_RECORD(AppActivityNewsData)
{
    v("main_activity_display_style", r.main_activity_display_style);
    v("main_activity", r.main_activity);
    v("banners_display_style", r.banners_display_style);
    v("banners", r.banners);
    v("activities_and_news", r.activities_and_news);
    v("activities_and_news_tabs", r.activities_and_news_tabs);
}

ZG_LENIENT_LIST_RECORD(AppDownloadCheckData)

ZG_RECORD(AppPlatformCheckItem)
{
    v("app_id", r.app_id);
    v("platform_update_required", r.platform_update_required);
    v("platform_update_mode", r.platform_update_mode);
}

ZG_LENIENT_LIST_RECORD(AppPlatformCheckData)

ZG_RECORD(DownloadLimitData)
{
    v("is_limited", r.is_limited);
}

ZG_RECORD(RegLimitStatusData)
{
    v("is_limited", r.is_limited);
    v("download_confirm", r.download_confirm);
    v("download_confirm_tips", r.download_confirm_tips);
}

ZG_RECORD(GameOwnershipExData)
{
    v("is_owned", r.is_owned);
}

ZG_RECORD(GameRelateCheckData)
{
    v("result", r.result);
    v("msg", r.msg);
    v("link", r.link);
}

ZG_RECORD(SpecificGameData)
{
    v("app_id", r.app_id);
    v("is_free_trial", r.is_free_trial);
    v("free_trial", r.free_trial);
    v("download_fallback_classic", r.download_fallback_classic);
    v("repair_use_classic", r.repair_use_classic);
}

ZG_RECORD(SearchTopNItem)
{
    v("app_id", r.app_id);
    v("app_type", r.app_type);
    v("display_name", r.display_name);
    v("app_content_goods_id", r.app_content_goods_id);
    v("goods_unique_name", r.goods_unique_name);
    v("icon", r.icon);
    v("highlight_text", r.highlight_text);
    v("is_owned", r.is_owned);
    v("is_hidden", r.is_hidden);
}

ZG_RECORD(SearchTopNData)
{
    v("list", r.list);
    v("total", r.total);
}
