#include "AppDumpModel.h"

#include "AppEnvironment.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"
#include "UserSessionModel.h"
#include "utils.h"

#include <Faultwren/MyCrashHandler.h>

#include <QDebug>

namespace {

void setCrashParam(const char *key, const std::string &value)
{
    MyCrashHandler::getInstance()->setParam(key, value.c_str());
}

void onCrash()
{
    qDebug() << "[CrashCallback] A Crash has happend";
}

void onUploadResult(const char *text, int code)
{
    if (code == 200)
        qDebug() << text;
    else
        qDebug() << code;
}

} // namespace

void AppDumpModel::init()
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigUserInfoUpdated, this,
                &AppDumpModel::onUserInfoUpdated);

    const std::string version = Util::clientVersionTag().toStdString();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    setCrashParam("os_type", "windesktop");
    setCrashParam("project", "b27");
    setCrashParam("engine_version", version);
    setCrashParam("res_version", version);
    setCrashParam("error_type", "WINDOWS_NATIVE_ERROR");
    // The key the crash-report service assigned; a secret, never logged.
    setCrashParam("appkey", ServiceSettings::text(QStringLiteral("crashreport/appKey")).toStdString());
    setCrashParam("channel", repository ? repository->channel() : std::string());

    MyCrashHandler *handler = MyCrashHandler::getInstance();
    handler->setProductName("ZorvaGames");
    handler->setCrashCallback(&onCrash);
    handler->setUploadCallback(&onUploadResult);
    handler->start();
}

void AppDumpModel::onUserInfoUpdated()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const UserInfo user = repository->tokenInfo();
    setCrashParam("pelv", user.name);
    setCrashParam("server_name", AppEnvironment::instance().apiBaseUrl());
    setCrashParam("uid", user.userId);
    setCrashParam("username", user.name);
}
