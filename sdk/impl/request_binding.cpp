#include "request_binding.h"

#include "host_config.h"
#include "mcount_impl.h"
#include "tolv_imp.h"

RequestHooks MakeCoreRequestHooks(CTolvImp &core)
{
    // The host table is read on use: it is made from the configuration at its first use.
    const auto hosts = [] { return &HostConfig::GetInstance(); };
    MCountImpl &mcount = MCountImpl::GetInstance();
    RequestHooks hooks;
    hooks.baseUrl = [hosts] { return hosts()->GetBaseUrl(); };
    hooks.realnameGuideHost = [hosts] { return hosts()->GetRealnameGuideHost(); };
    hooks.translationBaseUrl = [hosts] { return hosts()->GetTranslationBaseUrl(); };
    hooks.clientVersion = [hosts] { return hosts()->GetClientVersion(); };
    hooks.updaterVersion = [hosts] { return hosts()->GetUpdaterVersion(); };
    hooks.billingAuth = [hosts] { return hosts()->GetBillingAuth(); };
    hooks.extraVerifyHosts = [hosts] { return hosts()->GetExtraVerifyHosts(); };
    hooks.jfGameId = [&core] { return core.GetTextOption(CTolvImp::kJfGameIdKey); };
    hooks.intOption = [&core](const std::string &key) { return core.GetIntOption(key); };
    hooks.textOption = [&core](const std::string &key) { return core.GetTextOption(key); };
    hooks.appKey = [] { return MCountImpl::GetAppKey(); };
    hooks.nextTransactionId = [&mcount] { return mcount.NextTransactionId(); };
    hooks.vskTransactionId = [&mcount] { return mcount.GetVskTransactionId(); };
    hooks.transId = [&mcount] { return mcount.GetTransId(); };
    hooks.recordServerApi = [&mcount](const qbase::Http &http, bool is_retry) {
        mcount.RecordServerApi(http, is_retry, false);
    };
    hooks.isUiThread = &CTolvImp::IsOnUiThread;
    hooks.postToUiThread = [&core](std::function<void()> task) {
        return core.PostToUiThread(std::move(task));
    };
    return hooks;
}
