// Records of the start-up family: the check before a game starts, its tips, the start-up report
// and the ticks of a running game.
#pragma once

#include "RecordJson.h"

#include <string>
#include <vector>

// The start-up report's reply; the tick and the exit send the tick record id back.
struct AppStartupData
{
    std::string startup_path;
    std::string game_id;
    int tick_record_id = 0;
};

struct AppTickData
{
    std::string tick;
};

namespace CommonDataType {

// Why a game may not start: an error code and its tip.
struct StartupLimitInfo
{
    int error_code = 0;
    std::string startup_limit_tips;
};

// How a game's lifecycle is watched: a threshold, a link and a tip.
struct GameLifecycleMonitorConf
{
    int threshold = 0;
    std::string link;
    std::string tips;
};

ZG_JSON_IO(StartupLimitInfo);
ZG_JSON_IO(GameLifecycleMonitorConf);

} // namespace CommonDataType

struct StartupCheckItem
{
    int app_id = 0;
    bool can_startup = false;
    std::vector<CommonDataType::StartupLimitInfo> error_codes;
    CommonDataType::GameLifecycleMonitorConf game_lifecycle_monitor_conf;
};

// The start-up check of several apps: the JSON form is the array itself, read only when the
// value is an array (any other type leaves the list unchanged and raises nothing).
struct StartupCheckData
{
    std::vector<StartupCheckItem> list;
};

struct StartupTipData
{
    std::string startup_tips;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(AppStartupData);
ZG_JSON_IO(AppTickData);
ZG_JSON_IO(StartupCheckItem);
ZG_JSON_IO(StartupCheckData);
ZG_JSON_IO(StartupTipData);
