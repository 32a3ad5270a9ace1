// The store page's method and query tables: the pages' interface to the client.
#include "CefViewWidgetViewModel.h"

#include "BehaviorModel.h"
#include "BridgeActions.h"
#include "BridgeForm.h"
#include "FeedbackSdkAdapter.h"
#include "GameDiscussionModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "MainWindowQueries.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "QuickUtil.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "StorePageHost.h"
#include "TicketRequests.h"
#include "UserSessionModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

bool has(const std::optional<QJsonObject> &params, const char *name)
{
    return params && params->contains(QLatin1String(name));
}

int intOf(const std::optional<QJsonObject> &params, const char *name)
{
    return params ? bridge::intField(*params, QLatin1String(name)) : 0;
}

QString textOf(const std::optional<QJsonObject> &params, const char *name)
{
    return params ? params->value(QLatin1String(name)).toString() : QString();
}

bool flagOf(const std::optional<QJsonObject> &params, const char *name)
{
    return params && params->value(QLatin1String(name)).toBool();
}

bool channelReleased()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return !repository || repository->isChannelReleased();
}

void releaseChannel()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->releaseChannel();
}

// A hidden game the page turns to comes back into the library first.
void restoreIfHidden(int gameId)
{
    const auto sql = ModelProvider::getModel<SqlModel>();
    if (!sql || !sql->isHiddenGame(QString::number(gameId)))
        return;
    if (const auto quick = ModelProvider::getModel<QuickModel>())
        quick->restoreHiddenGame(gameId);
}

void addGameMessage(int gameId, int msgId)
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        notifications->addPushMessage(gameId, msgId);
}

} // namespace

const std::map<QString, CefViewWidgetViewModel::Method> &CefViewWidgetViewModel::methods()
{
    using VM = CefViewWidgetViewModel;
    static const std::map<QString, Method> table = {
        {QStringLiteral("dispatch"), &VM::dispatch},
        {QStringLiteral("fireWebAutoPlayVideo"), &VM::fireWebAutoPlayVideo},
        {QStringLiteral("fireWebAutoPlayVideoEx"), &VM::fireWebAutoPlayVideoEx},
        {QStringLiteral("jumpToMyGame"), &VM::jumpToMyGame},
        {QStringLiteral("getGameFromMessage"), &VM::jumpToMyGame},
        {QStringLiteral("startGameFromMessage"), &VM::startGameFromMessage},
        {QStringLiteral("updateToken"), &VM::updateToken},
        {QStringLiteral("showToastPleaseDownloadGame"), &VM::showToastPleaseDownloadGame},
        {QStringLiteral("syncGameOrder"), &VM::syncGameOrder},
        {QStringLiteral("postToken"), &VM::postToken},
        {QStringLiteral("downloadToolApp"), &VM::downloadToolApp},
        {QStringLiteral("postBindResult"), &VM::postBindResult},
        {QStringLiteral("jumpByDialog"), &VM::jumpByDialog},
        {QStringLiteral("openPictureByWindow"), &VM::openPictureByWindow},
        {QStringLiteral("openVideoByWindow"), &VM::openVideoByWindow},
        {QStringLiteral("exitMediaWindowFullScreen"), &VM::exitMediaWindowFullScreen},
        {QStringLiteral("postDiscussionSection"), &VM::postDiscussionSection},
        {QStringLiteral("jumpToCommunityDetails"), &VM::jumpToCommunityDetails},
        {QStringLiteral("refreshStoreTabStatus"), &VM::refreshStoreTabStatus},
        {QStringLiteral("postClipboard"), &VM::postClipboard},
        {QStringLiteral("closeMessageCenter"), &VM::closeMessageCenter},
        {QStringLiteral("closeDialog"), &VM::closeDialog},
        {QStringLiteral("jumpToMessageCenter"), &VM::jumpToMessageCenter},
        {QStringLiteral("callDialog"), &VM::callDialog},
        {QStringLiteral("postNetworkOnline"), &VM::postNetworkOnline},
        {QStringLiteral("emitParentPin"), &VM::emitParentPin},
        {QStringLiteral("emitParentVerify"), &VM::emitParentVerify},
        {QStringLiteral("showUpdateTips"), &VM::showUpdateTips},
        {QStringLiteral("MainPageScroll"), &VM::mainPageScroll},
        {QStringLiteral("jsReady"), &VM::jsReadyMethod},
    };
    return table;
}

void CefViewWidgetViewModel::onInvokeMethod(int browserId, qint64 frameId, const QString &method,
                                            const QVariantList &arguments)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    const auto found = methods().find(method);
    if (found == methods().end()) {
        qDebug().noquote() << QStringLiteral("%1: received.").arg(method);
        return;
    }
    (this->*found->second)(bridge::methodParams(arguments), arguments);
}

void CefViewWidgetViewModel::dispatch(const Params &, const QVariantList &arguments)
{
    if (!arguments.isEmpty())
        FeedbackSdkAdapter::instance().dispatchOnWorker(arguments.first().toString().toStdString());
}

void CefViewWidgetViewModel::fireWebAutoPlayVideo(const Params &, const QVariantList &)
{
    m_delegate->vSimulateClick();
}

void CefViewWidgetViewModel::fireWebAutoPlayVideoEx(const Params &params, const QVariantList &)
{
    m_delegate->vSimulateClickAt(intOf(params, "x"), intOf(params, "y"));
}

void CefViewWidgetViewModel::jumpToMyGame(const Params &params, const QVariantList &)
{
    if (!has(params, "gameId")) {
        SPDLOG_WARN("jumpToMyGame received without gameId.");
        return;
    }
    const int gameId = intOf(params, "gameId");
    if (!channelReleased()) {
        releaseChannel();
    } else {
        if (has(params, "msgID"))
            addGameMessage(gameId, intOf(params, "msgID"));
        Installed<StorePageHost>::current()->setCurrentGameId(gameId);
        restoreIfHidden(gameId);
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            games->switchSceneFromElsewhere(gameId);
    }
    if (has(params, "dlc_option_id")) {
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->setDlcOptionId(gameId, textOf(params, "dlc_option_id"));
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigDlcOptionChange(gameId);
    }
}

void CefViewWidgetViewModel::startGameFromMessage(const Params &params, const QVariantList &)
{
    if (!has(params, "gameId") || !has(params, "msgID")) {
        SPDLOG_WARN("startGameFromMessage received without gameId or msgID.");
        return;
    }
    const int gameId = intOf(params, "gameId");
    const int msgId = intOf(params, "msgID");
    if (channelReleased()) {
        restoreIfHidden(gameId);
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            games->gotoStartGameFromElsewhere(gameId);
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->myGameViewFromMsgDetail(gameId, msgId);
        addGameMessage(gameId, msgId);
    } else {
        releaseChannel();
    }
    bridge::closeDialog();
}

void CefViewWidgetViewModel::updateToken(const Params &, const QVariantList &)
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        emit session->sigRequestUserLogin();
}

void CefViewWidgetViewModel::showToastPleaseDownloadGame(const Params &, const QVariantList &)
{
    QuickUtil().toast(1, QCoreApplication::translate("KIV", "please-download-game"));
}

void CefViewWidgetViewModel::syncGameOrder(const Params &params, const QVariantList &)
{
    bridge::syncGameOrder(params);
}

void CefViewWidgetViewModel::postToken(const Params &params, const QVariantList &)
{
    if (!has(params, "token")) {
        SPDLOG_WARN("token received error.");
        return;
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        session->getCurrentUserInfo(textOf(params, "token").toStdString());
}

void CefViewWidgetViewModel::downloadToolApp(const Params &params, const QVariantList &)
{
    SPDLOG_INFO("[td] receive js method downloadToolApp");
    if (!has(params, "appId")) {
        SPDLOG_ERROR("[td] json parse error. no appId field");
        return;
    }
    const auto host = Installed<StorePageHost>::current();
    if (!host->hasMainWindow()) {
        SPDLOG_WARN("[td] mainwindow is null, can not invoke downloadToolApp method");
        return;
    }
    const bool result = host->downloadToolApp(intOf(params, "appId"));
    SPDLOG_INFO("[td] downloadToolApp response to cef {}", result);
}

void CefViewWidgetViewModel::postBindResult(const Params &params, const QVariantList &)
{
    bridge::postBindResult(params);
}

void CefViewWidgetViewModel::jumpByDialog(const Params &params, const QVariantList &)
{
    if (!has(params, "url")) {
        SPDLOG_WARN("jumpByDialog received without full order info.");
        return;
    }
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        emit notifications->sigJumpByDialog(intOf(params, "gameId"), textOf(params, "url"),
                                            intOf(params, "jumpType"));
    }
}

void CefViewWidgetViewModel::openPictureByWindow(const Params &params, const QVariantList &)
{
    if (!has(params, "url")) {
        SPDLOG_WARN("openPictureByWindow received without full order info.");
        return;
    }
    if (const auto discussion = ModelProvider::getModel<GameDiscussionModel>())
        emit discussion->sigOpenPictureByWindowViewer(textOf(params, "url"));
}

void CefViewWidgetViewModel::openVideoByWindow(const Params &params, const QVariantList &)
{
    if (!has(params, "url")) {
        SPDLOG_WARN("openVideoByWindow received without full order info.");
        return;
    }
    if (const auto discussion = ModelProvider::getModel<GameDiscussionModel>())
        emit discussion->sigOpenVideoByWindowViewer(textOf(params, "url"));
}

void CefViewWidgetViewModel::exitMediaWindowFullScreen(const Params &, const QVariantList &)
{
    if (const auto discussion = ModelProvider::getModel<GameDiscussionModel>())
        emit discussion->sigExitMediaWindowFullScreen();
}

void CefViewWidgetViewModel::postDiscussionSection(const Params &params, const QVariantList &)
{
    bridge::postDiscussionSection(params);
}

void CefViewWidgetViewModel::jumpToCommunityDetails(const Params &params, const QVariantList &)
{
    if (!has(params, "appid") || !has(params, "sectionid") || !has(params, "momentid")) {
        SPDLOG_WARN("jumpToCommunityDetails received without full order info.");
        return;
    }
    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    if (!discussion)
        return;
    emit discussion->sigOpenCommunityDetails(textOf(params, "appid"), textOf(params, "momentid"),
                                             textOf(params, "sectionid"));
    discussion->allowStoreReload = false;
    QTimer::singleShot(m_communityDetailsDelayMs, this,
                       [weak = std::weak_ptr<GameDiscussionModel>(discussion)] {
                           if (const auto model = weak.lock())
                               emit model->sigSwitchToCommunityDetails();
                       });
}

void CefViewWidgetViewModel::refreshStoreTabStatus(const Params &params, const QVariantList &)
{
    if (!has(params, "isStore"))
        return;
    const bool isStore = flagOf(params, "isStore");
    if (const auto discussion = ModelProvider::getModel<GameDiscussionModel>()) {
        discussion->isStore = isStore;
        emit discussion->sigRefreshStoreTabStatus(isStore);
    }
}

void CefViewWidgetViewModel::postClipboard(const Params &params, const QVariantList &)
{
    bridge::postClipboard(params);
}

void CefViewWidgetViewModel::closeMessageCenter(const Params &, const QVariantList &)
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigCloseMessageMenuDialogByInteractive();
}

void CefViewWidgetViewModel::closeDialog(const Params &, const QVariantList &)
{
    bridge::closeDialog();
}

void CefViewWidgetViewModel::jumpToMessageCenter(const Params &, const QVariantList &)
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigJumpToMessageCenter();
}

void CefViewWidgetViewModel::callDialog(const Params &params, const QVariantList &)
{
    bridge::callDialog(params);
}

void CefViewWidgetViewModel::postNetworkOnline(const Params &params, const QVariantList &)
{
    if (!has(params, "status")) {
        SPDLOG_WARN("postNetworkOnline received without full order info.");
        return;
    }
    const int status = intOf(params, "status");
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!misc)
        return;
    if (status == 1)
        emit misc->sigNetworkError();
    emit misc->sigWebNetworkOnline(status);
}

void CefViewWidgetViewModel::emitParentPin(const Params &params, const QVariantList &)
{
    if (!params)
        return;
    const QString data = QString::fromUtf8(
        QJsonDocument(params->value(QLatin1String("action_data")).toObject())
            .toJson(QJsonDocument::Indented));
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        emit session->sigUserParentPin({QStringLiteral("action_key"), textOf(params, "action_key")},
                                       {QStringLiteral("action_data"), data});
    }
}

void CefViewWidgetViewModel::emitParentVerify(const Params &, const QVariantList &)
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        emit session->sigUserParentVerify();
}

void CefViewWidgetViewModel::showUpdateTips(const Params &params, const QVariantList &)
{
    if (!has(params, "gameId"))
        return;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigRemindUpdatePlatform(intOf(params, "gameId"), true);
}

void CefViewWidgetViewModel::mainPageScroll(const Params &params, const QVariantList &)
{
    if (!has(params, "scrollToTop"))
        return;
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>())
        emit hub->sigMainPageScroll(!flagOf(params, "scrollToTop"));
}

void CefViewWidgetViewModel::jsReadyMethod(const Params &, const QVariantList &)
{
    syncReadyDocument();
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>())
        emit hub->sigJsReady(true);
}

// ---- queries ----

void CefViewWidgetViewModel::onQCefQueryRequest(int browserId, qint64 frameId,
                                                const QCefQuery &query)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    SPDLOG_INFO("[cef] store query response {}", query.request().toStdString());
    const bridge::QueryRequest request = bridge::parseQuery(query.request());
    if (!request.failure.isEmpty()) {
        QCefQuery reply = query;
        reply.setResponseResult(false, request.failure, 0);
        m_delegate->vResponseQCefQuery(reply);
        return;
    }
    answerQuery(request.api, request.fields, query);
}

void CefViewWidgetViewModel::answerQuery(const QString &api, const QJsonObject &fields,
                                         const QCefQuery &query)
{
    if (api == QLatin1String("getToken"))
        return answer(query, true, bridge::tokenReply());
    if (api == QLatin1String("hasRollingUp")) {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        return answer(query, true, {{QStringLiteral("isUp"), games && games->isRolledUp()}});
    }
    if (api == QLatin1String("getPCInfo"))
        return answer(query, true, bridge::pcInfoReply(true));
    if (api == QLatin1String("clientExtraInfo")) {
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        return answer(
            query, true,
            {{QStringLiteral("Fb-Extra-Info-sdkuid"), repository ? repository->sdkuid() : QString()},
             {QStringLiteral("Fb-Extra-Info-channel"),
              QString::fromStdString(repository ? repository->channel() : std::string())}});
    }
    if (api == QLatin1String("getV63InstallationStatus")) {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        const bool uninstalled = games && games->isChannelGameUninstalled(1);
        return answer(query, true,
                      {{QStringLiteral("installedStatus"),
                        uninstalled ? QStringLiteral("uninstalled") : QStringLiteral("installed")}});
    }
    if (api == QLatin1String("isWebVisible")) {
        if (!fields.contains(QLatin1String("webType")))
            return answer(query, true, {});
        const auto host = Installed<StorePageHost>::current();
        if (!host->hasMainWindow()) {
            SPDLOG_ERROR("mainwindow not created, js invoke for isWebVisible response false");
            return answer(query, false, {});
        }
        const bool visible = Installed<MainWindowQueries>::current()->isWebVisible(
            bridge::intField(fields, QStringLiteral("webType")));
        SPDLOG_INFO("mainwindow created, js invoke for isWebVisible response true, isVisible {}",
                    visible);
        return answer(query, true, {{QStringLiteral("isVisible"), visible}});
    }
    if (api == QLatin1String("isCpsShieldedPackage")) {
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        return answer(query, true,
                      {{QStringLiteral("shielded"),
                        repository && repository->subChannelHideFunction()}});
    }
    if (api == QLatin1String("getTicket")) {
        if (!fields.contains(QLatin1String("gameId")))
            return answer(query, true, {});
        m_tickets->request(bridge::intField(fields, QStringLiteral("gameId")),
                           [this, query](const QByteArray &ticket) {
                               answer(query, true,
                                      {{QStringLiteral("ticket"), QString::fromUtf8(ticket)}});
                           });
        return;
    }
    QCefQuery reply = query;
    reply.setResponseResult(false, bridge::kNoSuchMethod, 0);
    m_delegate->vResponseQCefQuery(reply);
}
