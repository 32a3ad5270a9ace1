/*
 * Each block ties the JSON keys of one configuration record to its members, one line per field.
 * The strings are the names used in the JSON, so a member can be renamed freely while a changed
 * string no longer matches the data. Records that contain other records name them as a single
 * field, and the inner record's keys come from its own block.
 */
#include "ConfigData.h"

#include "FieldList.h"

ZG_RECORD(FreeMemoryConf)
{
    v("open", r.open);
    v("polling_check_interval", r.polling_check_interval);
    v("mem_threshold", r.mem_threshold);
    v("active_wait_time", r.active_wait_time);
    v("freeze_time", r.freeze_time);
}

ZG_RECORD(ClientConfigRecord)
{
    // The JSON nests these two values, but the record keeps them flat: {"frequency":
    // {"game_library_activity_news_sync": 900}} corresponds to 900 directly in the record.
    v.inner("version", [&](const auto &version) { version("windows", r.windows); });
    v.inner("frequency", [&](const auto &frequency) {
        frequency("game_library_activity_news_sync", r.game_library_activity_news_sync);
    });
    v("hide_more_games", r.hide_more_games);
    v("is_platform_channel", r.is_platform_channel);
    v("can_downgrade_if_login_fail", r.can_downgrade_if_login_fail);
    v("use_httpdns", r.use_httpdns);
    v("gray_conf_v5744", r.gray_conf_v5744);
    v("channel_cost_center_code", r.channel_cost_center_code);
    v("open_homepage_on_game_exit", r.open_homepage_on_game_exit);
    v("protected_install_paths", r.protected_install_paths);
    v("free_memory_conf", r.free_memory_conf);
    v("sub_channel_hide_function", r.sub_channel_hide_function);
}

ZG_RECORD(ServerInfoData)
{
    v("timestamp", r.timestamp);
}

ZG_RECORD(NetworkProbGuide)
{
    v("title", r.title);
    v("url", r.url);
}

ZG_RECORD(NetworkProbSubStep)
{
    v("step_key", r.step_key);
    v("step_data", r.step_data);
    v("init_tip", r.init_tip);
    v("checking_tip", r.checking_tip);
    v("success_tip", r.success_tip);
    v("fail_tip", r.fail_tip);
    v("guide", r.guide);
}

// Shares its keys with the sub-step and adds the title, the multi-step flag and the list of
// sub-steps. A sub-step has no such list, so nesting ends after one level.
ZG_RECORD(NetworkProbStep)
{
    v("step_key", r.step_key);
    v("step_title", r.step_title);
    v("step_data", r.step_data);
    v("init_tip", r.init_tip);
    v("checking_tip", r.checking_tip);
    v("success_tip", r.success_tip);
    v("fail_tip", r.fail_tip);
    v("guide", r.guide);
    v("is_multi_steps", r.is_multi_steps);
    v("sub_steps", r.sub_steps);
}

ZG_RECORD(NetworkProbConfigData)
{
    v("config", r.config);
    v("cdn_probe_url", r.cdn_probe_url);
}

ZG_RECORD(DiscussionSection)
{
    v("id", r.id);
    v("name", r.name);
}

ZG_RECORD(GetDiscussionSectionsData)
{
    v("sections", r.sections);
}

// Two parallel groups, one for the address and one for the resolver. All members are strings, so a
// key paired with the wrong member would still compile.
ZG_RECORD(DNSFromNSToolData)
{
    v("ip", r.ip);
    v("dns", r.dns);
    v("ip_continent", r.ip_continent);
    v("ip_country", r.ip_country);
    v("ip_province", r.ip_province);
    v("ip_city", r.ip_city);
    v("ip_isp", r.ip_isp);
    v("dns_continent", r.dns_continent);
    v("dns_country", r.dns_country);
    v("dns_province", r.dns_province);
    v("dns_city", r.dns_city);
    v("dns_isp", r.dns_isp);
    v("res", r.res);
    v("msg", r.msg);
}
