#include "bind_mobile_module.h"

#include "bind_mobile_impl.h"
#include "host_config.h"
#include "init_parameters.h"
#include "qlog.h"
#include "tolv_imp.h"

Tolv::ITolvBindMobile *CreateBindMobileModule(Tolv::TolvBindMobileCallback *callback,
                                              const char *log_source)
{
    Tolv::ITolvBindMobile *module = TolvBindMobileImpl::Create();
    CTolvImp &core = CTolvImp::GetInstance();
    const InitParameters init = GetInitParameters();
    const std::string host = HostConfig::GetInstance().GetBindMobileHost();
    const std::string jfGameId = core.GetTextOption(CTolvImp::kJfGameIdKey);
    Tolv::BindMobileInitParams params;
    params.callback = callback;
    params.game_id = init.game_id.c_str();
    params.service_url = host.c_str();
    params.jf_game_id = jfGameId.c_str();
    params.app_mode = init.debug ? 1 : 2;
    params.test_environment = core.GetIntOption("tolv_option_is_jf_test_env");
    if (!module || !module->Init(params))
        qbase::LogPrintHooked(6, log_source, __LINE__, "bind mobile init failed");
    return module;
}
