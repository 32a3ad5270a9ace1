// Title file fetches: full addresses, no common headers.
#include "LogicRequest.h"

#include "AppEnvironment.h"
#include "MakeRequest.h"
#include "ServiceSettings.h"
#include "TitleFileResp.h"

namespace {

void fetchRaw(const std::string &address, LogicRequest::Callback<ResponseBase> callback)
{
    makeRequest<ResponseBase>(std::move(callback)).getPure(address);
}

} // namespace

void LogicRequest::fetchDriftwingServerList(Callback<ResponseBase> callback)
{
    // The title's update host is a setting; the address is plain HTTP with an empty query.
    const std::string host
        = ServiceSettings::text(QStringLiteral("service/driftwing/host")).toStdString();
    fetchRaw("http://" + host + "/server5.ini?", std::move(callback));
}

void LogicRequest::fetchR418PatchList(Callback<ResponseBase> callback)
{
    fetchRaw(AppEnvironment::instance().r418PatchListUrl(), std::move(callback));
}

void LogicRequest::fetchP731PatchMd5List(Callback<ResponseBase> callback)
{
    fetchRaw(AppEnvironment::instance().p731PatchMd5Url(), std::move(callback));
}

void LogicRequest::fetchP731EngineMd5List(Callback<ResponseBase> callback)
{
    fetchRaw(AppEnvironment::instance().p731PatchListUrl(), std::move(callback));
}

void LogicRequest::fetchT559LauncherConfig(Callback<ResponseBase> callback)
{
    fetchRaw(AppEnvironment::instance().t559LauncherConfigUrl(), std::move(callback));
}

void LogicRequest::fetchK204GpuConfig(std::string url, Callback<GPUConfigResp> callback)
{
    makeRequest<GPUConfigResp>(std::move(callback)).impl()->doRequestT559Ex(url);
}

void LogicRequest::fetchT559GreyControl(std::string url, Callback<GreyControlResp> callback)
{
    makeRequest<GreyControlResp>(std::move(callback)).impl()->doRequestT559Ex(url);
}

void LogicRequest::fetchT559PatchInfo(std::string url, Callback<PatchInfoResp> callback)
{
    makeRequest<PatchInfoResp>(std::move(callback)).impl()->doRequestT559Ex(url);
}
