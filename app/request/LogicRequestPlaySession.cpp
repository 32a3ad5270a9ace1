// Game start-up and play-session calls.
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"
#include "StartupResp.h"

using namespace logicrequest;

void LogicRequest::getGameLibraryAppStartupCheck(Texts appIds, Texts installedOnSsd,
                                                 Callback<StartupCheckResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/game_library/app/startup_check",
              {{"app_ids", bracketed(appIds)}, {"installed_on_ssd", bracketed(installedOnSsd)}},
              std::move(callback));
}

void LogicRequest::getGameLibraryAppStartupTips(int appId, Callback<StartupTipResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/game_library/app/startup_tips",
              {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppStartupTipsAction(int appId, Callback<ResponseBase> callback)
{
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/game_library/app/startup_tips/action",
             {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppStartup(int appId, Callback<AppStartupResp> callback)
{
    if (appId > 0)
        sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/app/startup",
                 {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppTick(int appId, int tickRecordId,
                                          Callback<AppTickResp> callback)
{
    if (appId > 0)
        sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/app/tick",
                 {{"app_id", decimal(appId)}, {"tick_record_id", decimal(tickRecordId)}},
                 std::move(callback));
}

void LogicRequest::postGameLibraryAppExit(int appId, int tickRecordId,
                                          Callback<ResponseBase> callback)
{
    if (appId > 0)
        sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/app/exit",
                 {{"app_id", decimal(appId)}, {"tick_record_id", decimal(tickRecordId)}},
                 std::move(callback));
}
