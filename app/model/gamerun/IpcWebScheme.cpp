// The running-game request model's web scheme commands: a scheme link or a game's start options
// that the start-up launcher forwarded while the client runs, turned into UI actions.
#include "IpcModel.h"

#include "Installed.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StartRequests.h"
#include "TiskelWebCommand.h"
#include "UserSessionModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

constexpr int kForwardDelayMs = 150;

} // namespace

void IpcModel::applyStartParams(int gameId)
{
    QString value;
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!webcmd::TiskelWebCommand::instance()->readString(QStringLiteral("start_params"), value)
        || value.isEmpty() || !repo || repo->versionCode(gameId).isEmpty())
        return;
    const QByteArray params = decodeBase64Param(value);
    Installed<StartRequests>::current()->setStartParams(params);
    SPDLOG_INFO("[us] ipc start params: {}", kivipc::LogPrefix(params.toStdString()));
}

void IpcModel::parseWebScheme(const std::string &productId, const std::string &cmdLine)
{
    SPDLOG_INFO("[us] ipc Got web command: productId={}, cmdLine={}", kivipc::LogPrefix(productId),
                kivipc::LogPrefix(cmdLine));
    webcmd::TiskelWebCommand *parser = webcmd::TiskelWebCommand::instance();
    const auto requests = Installed<StartRequests>::current();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const bool signedIn = session && session->isLogin();
    const QString command = QString::fromStdString(cmdLine);
    int gameId = 1;
    bool keep = true;
    if (!cmdLine.empty()) {
        const QString host = parser->getHostName(command);
        if (parser->onWebCmdProc(command)) {
            SPDLOG_INFO("Succeed to parse ipc web command.");
            if (repo && repo->isChannelReleased()
                && parser->readInt(QStringLiteral("gameId"), gameId)) {
                SPDLOG_INFO("Post web command: jump to game {}", gameId);
                int autoRun = 0;
                if (parser->readInt(QStringLiteral("autoRun"), autoRun) && autoRun != 0
                    && signedIn) {
                    requests->setAutoRunGameId(gameId);
                    SPDLOG_INFO("[us] ipc support auto run");
                }
                applyStartParams(gameId);
                QString channel;
                if (parser->readString(QStringLiteral("launchChannel"), channel)
                    && !channel.isEmpty()) {
                    SPDLOG_INFO("[us] ipc launchChannel detected: {}", kivipc::LogPrefix(channel.toStdString()));
                    repo->setLaunchChannel(gameId, channel);
                    repo->setNeedLaunchChannelCheck(true);
                }
                const bool autoRunFlag = requests->autoRunGameId() != 0;
                int target = 0;
                const bool hasTarget = parser->readInt(QStringLiteral("target_app"), target);
                bool shown = false;
                if (isV63Game(gameId)) {
                    if (hasTarget && target != 0 && isV63Game(target)) {
                        requests->setTargetAppId(target);
                        SPDLOG_INFO("[us] ipc target_app: {}, will set V63 current volume to: {}",
                                    target, target);
                        applyStartParams(target);
                        emit sigSimulateUIFromCommand(1, autoRunFlag, target);
                        shown = true;
                    } else if (hasTarget) {
                        SPDLOG_INFO("[us] ipc target app: {} is not match V63", target);
                    } else {
                        SPDLOG_INFO("[us] ipc no target app, will set V63 for current volume game");
                        emit sigSimulateUIFromCommand(1, autoRunFlag, 1);
                        shown = true;
                    }
                }
                if (!shown) {
                    if (hasTarget && target != 0) {
                        requests->setTargetAppId(target);
                        SPDLOG_INFO("[us] ipc target_app: {}, for game id: {}", target, gameId);
                        applyStartParams(target);
                        emit sigSimulateUIFromCommand(gameId, autoRunFlag, target);
                    } else if (isSchemeGameId(gameId)) {
                        keep = host != QLatin1String("uninstall");
                        emit sigSimulateUIFromCommand(gameId, keep, 0);
                    } else {
                        emit sigSimulateUIFromCommand(gameId, false, 0);
                    }
                }
                if (signedIn && host == QLatin1String("uninstall")) {
                    SPDLOG_INFO("hostname is uninstall");
                    repo->setUninstallFlag(gameId);
                }
            } else {
                QString state;
                QString code;
                if (parser->readString(QStringLiteral("state"), state)
                    && parser->readString(QStringLiteral("code"), code)) {
                    if (session)
                        emit session->sigOuterLoginAck(state, code);
                } else if (host == QLatin1String("store")) {
                    SPDLOG_INFO("[us] ipc Got store navigation request via scheme");
                    emit sigSimulateUIFromCommand(0, false, 0);
                }
                keep = true;
            }
        } else {
            SPDLOG_WARN("Failed to parse ipc web command.");
            if (host == QLatin1String("store")) {
                SPDLOG_INFO("[us] ipc Got store navigation request via scheme (no query)");
                emit sigSimulateUIFromCommand(0, false, 0);
            } else if (parser->parseGameCmd(command)) {
                SPDLOG_INFO("Post game command: jump to game");
                bool ptr = false;
                QString serverType;
                if (parser->parseParams(ptr, serverType))
                    gameId = applyK204Parameters(productId, ptr, serverType);
            }
            keep = true;
        }
    }
    const bool stayBehind
        = isSchemeGameId(gameId) && (signedIn || (session && session->isDowngradedLogin())) && keep;
    if (!hasMainWindow() || stayBehind)
        return;
    QTimer::singleShot(kForwardDelayMs, this, [this] {
        if (hasMainWindow() && m_hooks.bringMainWindowForward)
            m_hooks.bringMainWindowForward();
    });
}

int IpcModel::applyK204Parameters(const std::string &productId, bool ptr, const QString &serverType)
{
    if (serverType == QLatin1String("newptr")) {
        emit sigSimulateUIFromCommand(62, true, 0);
        return 62;
    }
    if (serverType == QLatin1String("newvorm")) {
        bool number = false;
        if (QString::fromStdString(productId).toInt(&number) == 28 && number) {
            emit sigT8Downgrade(28);
            onCloseGame(28);
            return 28;
        }
        emit sigSimulateUIFromCommand(64, true, 0);
        return 64;
    }
    if (!serverType.isEmpty()) {
        emit sigSimulateUIFromCommand(28, true, 0);
        return 28;
    }
    if (ptr) {
        emit sigSimulateUIFromCommand(46, true, 0);
        return 46;
    }
    emit sigT8Init(28);
    onCloseGame(28);
    return 28;
}
