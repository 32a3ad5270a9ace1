// The game page's method and query tables and the flows they start: the game ticket, the
// multi-open host start and the selected server of the Hollin title, the inner browser.
#include "CefGameWidgetViewModel.h"

#include "BehaviorModel.h"
#include "BridgeActions.h"
#include "BridgeForm.h"
#include "FeedbackTokenModel.h"
#include "GameDiscussionModel.h"
#include "GameStateModel.h"
#include "HighSchoolVerifyModel.h"
#include "HollinModel.h"
#include "Installed.h"
#include "MainWindowQueries.h"
#include "ModelProvider.h"
#include "QuickUtil.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonObject>
#include <QProcess>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

constexpr int kHollinGameId = 45;
constexpr int kHollinClassicGameId = 58;
constexpr int kBrindleGameId = 131;
constexpr int kBrindleOtherGameId = 136;
constexpr int kDisplayFeedback = 4;
constexpr int kDisplayStudentVerify = 5;
constexpr int kToastKind = 1;

bool isHollin(int gameId)
{
    return gameId == kHollinGameId || gameId == kHollinClassicGameId;
}

} // namespace

void CefGameWidgetViewModel::onWebQuery(int, qlonglong, const QString &method,
                                        const QVariantList &arguments)
{
    if (method == QLatin1String("fireWebAutoPlayVideo"))
        m_delegate->vSimulateClick();
    else if (method == QLatin1String("reloadWebview"))
        m_delegate->vBrowserReload();

    const auto params = bridge::methodParams(arguments);
    if (!params) {
        qDebug() << "error: jsonDoc isNull";
        return;
    }
    dispatchMethod(method, *params);
}

void CefGameWidgetViewModel::dispatchMethod(const QString &method, const QJsonObject &params)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto has = [&params](std::initializer_list<const char *> keys) {
        for (const char *key : keys) {
            if (!params.contains(QLatin1String(key)))
                return false;
        }
        return true;
    };
    const auto gameIdRequired = [&has] {
        if (has({"gameId"}))
            return true;
        qDebug() << "error: no gameId param";
        return false;
    };
    const int gameId = params.value("gameId").toInt();

    if (method == QLatin1String("fireWebAutoPlayVideo")) {
        m_delegate->vSimulateClick();
    } else if (method == QLatin1String("writeSelectServer")) {
        if (!gameIdRequired() || !isHollin(gameId))
            return;
        // The file is written off the GUI thread; the model serialises its file access.
        const auto hollin = ModelProvider::getModel<HollinModel>();
        try {
            std::thread([hollin, server = params.value("selectServer").toString()] {
                hollin->setSelectServer(server);
            }).detach();
        } catch (const std::system_error &error) {
            SPDLOG_WARN("[cef][game] writeSelectServer: no thread for the write: {}",
                        error.what());
        }
    } else if (method == QLatin1String("openInnerBrowser")) {
        if (gameIdRequired())
            openInnerBrowser(gameId, params.value("displayType").toInt(),
                             params.value("url").toString());
    } else if (method == QLatin1String("multiOpenGame")) {
        if (!gameIdRequired())
            return;
        const int count = params.value("count").toInt();
        std::weak_ptr<CefGameWidgetViewModel> weak = weak_from_this();
        games->downloadHollinFile(gameId, [weak, gameId, count] {
            if (const auto self = weak.lock())
                self->startMultiOpenHost(gameId, count);
        });
    } else if (method == QLatin1String("webNotifySwitchGameMulti")) {
        if (!gameIdRequired())
            return;
        if (isHollin(gameId))
            games->switchBrindleGameId(kHollinGameId, gameId);
        else if (gameId == kBrindleGameId || gameId == kBrindleOtherGameId)
            games->switchBrindleGameId(kBrindleGameId, gameId);
    } else if (method == QLatin1String("showToastPleaseDownloadGame")) {
        // The client's toast, through the handler the controls library installs.
        QuickUtil().toast(kToastKind, QCoreApplication::translate("KIV", "please-download-game"));
    } else if (method == QLatin1String("jumpByDialog")) {
        if (!has({"url"})) {
            SPDLOG_WARN("jumpByDialog received without full order info.");
            return;
        }
        emit ModelProvider::getModel<NotificationsModel>()->sigJumpByDialog(
            gameId, params.value("url").toString(), params.value("jumpType").toInt());
    } else if (method == QLatin1String("startGame")) {
        if (!has({"type", "game_id", "url"})) {
            SPDLOG_WARN("[hs] startGame received without full order info.");
            return;
        }
        const int type = params.value("type").toInt();
        const int startId = params.value("game_id").toInt();
        const QString url = params.value("url").toString();
        const QString argument = params.value("argument").toString();
        SPDLOG_INFO("[hs] receive web invoke: startGame type: {}, gameId: {}, url: {}, params: {}",
                    type, startId, url.toStdString(), argument.toStdString());
        emit games->sigStartGameFromWeb(type, startId, url, argument);
    } else if (method == QLatin1String("postDiscussionSection")) {
        bridge::postDiscussionSection(params);
    } else if (method == QLatin1String("jumpToCommunityDetails")) {
        if (!has({"appid", "sectionid", "momentid"})) {
            SPDLOG_WARN("jumpToCommunityDetails received without full order info.");
            return;
        }
        const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
        emit discussion->sigOpenCommunityDetails(params.value("appid").toString(),
                                                 params.value("momentid").toString(),
                                                 params.value("sectionid").toString());
        discussion->allowStoreReload = false;
        QTimer::singleShot(m_intervals.communityDetails, this, [discussion] {
            emit discussion->sigSwitchToCommunityDetails();
        });
    } else if (method == QLatin1String("refreshStoreTabStatus")) {
        if (!has({"isStore"}))
            return;
        const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
        discussion->isStore = params.value("isStore").toBool();
        emit discussion->sigRefreshStoreTabStatus(discussion->isStore);
    } else if (method == QLatin1String("closeDialog")) {
        bridge::closeDialog();
    } else if (method == QLatin1String("callDialog")) {
        bridge::callDialog(params);
    } else if (method == QLatin1String("showUpdateTips")) {
        if (has({"gameId"}))
            emit games->sigRemindUpdatePlatform(gameId, true);
    } else if (method == QLatin1String("getGameLoginTicket")) {
        if (!has({"gameId"}))
            return;
        // Each request is answered once, by the ticket of its own game.
        m_tickets.request(gameId, [this, gameId](const QByteArray &ticket) {
            onPassTicketToWeb(gameId, ticket);
        });
    } else if (method == QLatin1String("selectGameBranch")) {
        if (!has({"gameId", "appGroupId"})) {
            SPDLOG_WARN("[mb] selectGameBranch received without full order info.");
            return;
        }
        emit games->sigSelectGameBranch(params.value("appGroupId").toInt(), gameId);
    } else {
        qDebug() << QString("error: not find the method: %1").arg(method);
    }
}

void CefGameWidgetViewModel::openInnerBrowser(int gameId, int displayType, const QString &url)
{
    SPDLOG_INFO("open inner browser, gameId: {}, displayType: {}, url: {}", gameId, displayType,
                url.toStdString());
    if (displayType == kDisplayFeedback) {
        SPDLOG_INFO("will to feedback");
        QString address = url;
        if (address.isEmpty()) {
            const auto accounts =
                ModelProvider::getModel<MyGamesModel>()->getTextIconOfficialAccounts(gameId);
            const auto feedback =
                std::find_if(accounts.begin(), accounts.end(), [](const TextIconAccount &entry) {
                    return entry.display_type == kDisplayFeedback;
                });
            if (feedback != accounts.end())
                address = QString::fromStdString(feedback->url);
        }
        emit ModelProvider::getModel<FeedbackTokenModel>()->sigShowFeedBackWindow(gameId, address);
        ModelProvider::getModel<BehaviorModel>()->customerServiceClick();
    } else if (displayType == kDisplayStudentVerify) {
        SPDLOG_INFO("will to high school verify");
        const auto session = ModelProvider::getModel<UserSessionModel>();
        if (session->isLogin())
            ModelProvider::getModel<HighSchoolVerifyModel>()->studentVerify(0);
        else
            emit session->sigRequestUserLogin();
    } else {
        SPDLOG_WARN("don't know how to reponse");
    }
}

void CefGameWidgetViewModel::startMultiOpenHost(int gameId, int count)
{
    QString program;
    QStringList arguments;
    if (gameId == kHollinGameId) {
        program = platform::programFileName("HollinHostWin.exe");
        arguments = QStringList{"-tiskelp_launch", "0", "-o", "0", "-wincount",
                                QString::number(count)};
    } else if (gameId == kHollinClassicGameId) {
        program = platform::programFileName("quorlane.exe");
        arguments = QStringList{QString("--wincount=%1").arg(count),
                                "--forward-cmdline=-tiskelp_launch 0 -o 1"};
    } else {
        SPDLOG_WARN("[cef][game] no multi-open host for game {}", gameId);
        return;
    }
    const QString folder =
        ModelProvider::getModel<GameStateModel>()->getGameInstallDir(kHollinGameId);
    // Without an install folder the program would resolve against the client's own folder.
    if (folder.isEmpty()) {
        SPDLOG_WARN("[cef][game] multi-open of game {}: game {} is not installed, nothing started",
                    gameId, kHollinGameId);
        return;
    }
    const QString path = QDir(folder).absoluteFilePath(program);
    const bool started = QProcess::startDetached(path, arguments, folder);
    SPDLOG_INFO("[cef][game] multi-open host {} started: {}", path.toStdString(), started);
}

void CefGameWidgetViewModel::onWebQueryWithReturn(int, qlonglong, QCefQuery query)
{
    SPDLOG_INFO("[cef] game query response {}", query.request().toStdString());
    const bridge::QueryRequest request = bridge::parseQuery(query.request());
    if (!request.failure.isEmpty()) {
        query.setResponseResult(false, request.failure, 0);
    } else {
        bool found = false;
        const QJsonObject reply = answerQuery(request.api, request.fields, found);
        if (found)
            query.setResponseResult(true, bridge::replyText(reply), 0);
        else
            query.setResponseResult(false, bridge::kNoSuchMethod, 0);
    }
    m_delegate->vResponseQCefQuery(query);
}

QJsonObject CefGameWidgetViewModel::answerQuery(const QString &api, const QJsonObject &request,
                                                bool &found)
{
    found = true;
    const int gameId = request.value("gameId").toInt();
    const bool hasGameId = request.contains("gameId");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto installedStatus = [&games](int id) {
        return games->isChannelGameUninstalled(id) ? "uninstalled" : "installed";
    };

    if (api == QLatin1String("getPCInfo"))
        return bridge::pcInfoReply(true);
    if (api == QLatin1String("hasRollingUp"))
        return {{"isUp", games->isRolledUp()}};
    if (api == QLatin1String("readSelectServer")) {
        return {{"selectServer", isHollin(gameId)
                                     ? ModelProvider::getModel<HollinModel>()->getSelectServer()
                                     : QString()}};
    }
    if (api == QLatin1String("hasGameDownload"))
        return {{"hasDownload", games->hasGameDownload(gameId)}};
    if (api == QLatin1String("isCpsShieldedPackage"))
        return {{"shielded", repository->subChannelHideFunction()}};
    if (api == QLatin1String("getV63InstallationStatus"))
        return {{"installedStatus", installedStatus(1)}};
    if (api == QLatin1String("getGameInstallationStatus")) {
        if (!hasGameId)
            return {};
        return {{"installedStatus", installedStatus(gameId)}};
    }
    if (api == QLatin1String("isWebVisible")) {
        if (!request.contains("webType"))
            return {};
        const int webType = request.value("webType").toInt();
        const bool visible = Installed<MainWindowQueries>::current()->isWebVisible(webType);
        SPDLOG_INFO("isWebVisible return {} for type {}", visible, webType);
        return {{"isVisible", visible}};
    }
    if (api == QLatin1String("canPlayBackgroundVideo")) {
        if (!hasGameId)
            return {};
        const bool canPlay = Installed<MainWindowQueries>::current()->canPlayBackgroundVideo(gameId);
        SPDLOG_INFO("[cp] canPlayBackgroundVideo return {} for gameId {}", canPlay, gameId);
        return {{"canPlay", canPlay}};
    }
    found = false;
    return {};
}
