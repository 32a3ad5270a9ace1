#include "BridgeActions.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "GameDiscussionModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "utils.h"

#include <QClipboard>
#include <QGuiApplication>

#include <spdlog/spdlog.h>

namespace bridge {

namespace {

bool hasAll(const Params &params, std::initializer_list<const char *> names)
{
    if (!params)
        return false;
    for (const char *name : names) {
        if (!params->contains(QLatin1String(name)))
            return false;
    }
    return true;
}

} // namespace

void syncGameOrder(const Params &params)
{
    if (!hasAll(params, {"gameId", "goodsId", "orderId", "uri"})) {
        SPDLOG_WARN("syncGameOrder received without full order info.");
        return;
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        emit games->sigRequestPay(params->value(QLatin1String("gameId")).toInt(),
                                  params->value(QLatin1String("goodsId")).toInt(),
                                  params->value(QLatin1String("orderId")).toInt(),
                                  params->value(QLatin1String("uri")).toString());
    }
}

void postBindResult(const Params &params)
{
    if (!hasAll(params, {"status"})) {
        SPDLOG_WARN("bind result received with error");
        return;
    }
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    if (params->value(QLatin1String("status")).toBool()) {
        if (behavior)
            behavior->gameInstallerBindSuccessWindowView();
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            games->releaseChannel();
        SPDLOG_INFO("bind action success, about to release channel.");
    } else {
        if (behavior)
            behavior->gameInstallerBindFailureWindowView();
        SPDLOG_WARN("bind action failed.");
    }
}

void postDiscussionSection(const Params &params)
{
    if (!hasAll(params, {"gameId", "sectionid"})) {
        SPDLOG_WARN("postDiscussionSection received without full order info.");
        return;
    }
    if (const auto discussion = ModelProvider::getModel<GameDiscussionModel>()) {
        emit discussion->sigGameDiscussionSectionSwitch(
            params->value(QLatin1String("gameId")).toInt(),
            params->value(QLatin1String("sectionid")).toInt());
    }
}

void postClipboard(const Params &params)
{
    if (!params) {
        SPDLOG_WARN("postClipboard received without content.");
        return;
    }
    if (params->contains(QLatin1String("text")))
        QGuiApplication::clipboard()->setText(params->value(QLatin1String("text")).toString());
}

void closeDialog()
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigCloseDialog();
}

void callDialog(const Params &params)
{
    if (!params)
        return;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigDialogCallFromWeb(QVariant(params->toVariantMap()));
}

QJsonObject tokenReply()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return {{QStringLiteral("token"),
             QString::fromStdString(session ? session->getToken() : std::string())}};
}

QJsonObject pcInfoReply(bool withSubChannel)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    AppEnvironment &environment = AppEnvironment::instance();
    const QString language = repository ? repository->language() : QString();
    QJsonObject reply{
        {QStringLiteral("version"), QString::fromUtf8(Util::clientVersionTag())},
        {QStringLiteral("locale"), language},
        {QStringLiteral("region"), QString::fromStdString(environment.region())},
        {QStringLiteral("deviceid"), QString::fromStdString(environment.deviceId())},
        {QStringLiteral("lang"), language},
        {QStringLiteral("channel"),
         QString::fromStdString(repository ? repository->channel() : std::string())}};
    if (withSubChannel) {
        reply.insert(QStringLiteral("sub_channel"),
                     QString::fromStdString(repository ? repository->subChannel() : std::string()));
    }
    if (repository && !repository->isChannelReleased()) {
        reply.insert(QStringLiteral("terminal"),
                     QJsonObject{{QStringLiteral("appId"),
                                  QString::fromStdString(repository->channelGameId())}});
    }
    return reply;
}

} // namespace bridge
