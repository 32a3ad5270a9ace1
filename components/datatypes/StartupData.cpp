#include "StartupData.h"

#include "FieldList.h"

ZG_RECORD(AppStartupData)
{
    v("startup_path", r.startup_path);
    v("game_id", r.game_id);
    v("tick_record_id", r.tick_record_id);
}

ZG_RECORD(AppTickData)
{
    v("tick", r.tick);
}

namespace CommonDataType {

ZG_RECORD(StartupLimitInfo)
{
    v("error_code", r.error_code);
    v("startup_limit_tips", r.startup_limit_tips);
}

ZG_RECORD(GameLifecycleMonitorConf)
{
    v("threshold", r.threshold);
    v("link", r.link);
    v("tips", r.tips);
}

} // namespace CommonDataType

ZG_RECORD(StartupCheckItem)
{
    v("app_id", r.app_id);
    v("can_startup", r.can_startup);
    v("error_codes", r.error_codes);
    v("game_lifecycle_monitor_conf", r.game_lifecycle_monitor_conf);
}

ZG_LENIENT_LIST_RECORD(StartupCheckData)

ZG_RECORD(StartupTipData)
{
    v("startup_tips", r.startup_tips);
}
