#include "age_tips_helper.h"

#include "tolv_imp.h"

bool AgeTipsHelper::IsEnabled()
{
    GameConfig config;
    std::string error;
    return CTolvImp::GetInstance().GetGameConfig(config, error, false) && config.age_tips_enable == 1;
}
