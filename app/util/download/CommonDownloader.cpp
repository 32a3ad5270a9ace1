#include "CommonDownloader.h"

#include "ChildStarter.h"
#include "FileNames.h"
#include "InstallPaths.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PatcherTable.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "ReplyParsing.h"
#include "RepositoryModel.h"
#include "T559Model.h"
#include "WindowMessageModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <optional>

namespace {

constexpr int kPatcherT559Game = 37;
constexpr int kPatcherP731Game = 49;
// How long the ended patcher processes of a start are waited for, at most.
constexpr unsigned kPatcherEndWaitMs = 5000;

std::atomic<HWND> patcherReportWindow{0};

std::string logText(const QString &value)
{
    return value.toStdString();
}

// The report's content as a JSON object; nothing for any other text.
std::optional<QJsonObject> patcherContent(const QString &content)
{
    const QJsonDocument document = replyparsing::parseDocument(content.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

CommonDownloader::CommonDownloader(QObject *parent)
    : AbstractDownloader(parent)
{
    if (const auto messages = ModelProvider::getModel<WindowMessageModel>())
        connect(messages.get(), &WindowMessageModel::sigDownloadAck, this,
                &CommonDownloader::onDownloadAck);
}

CommonDownloader::~CommonDownloader()
{
    // The guard timer is a child and goes with the engine.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_guard)
        m_guard->stop();
    endPatcher();
}

void CommonDownloader::setMainWindowId(HWND window)
{
    patcherReportWindow = window;
}

HWND CommonDownloader::mainWindowId()
{
    return patcherReportWindow;
}

QString CommonDownloader::patcherPath() const
{
    return PatcherTable::executable(m_path, m_gameId);
}

QStringList CommonDownloader::commandLine() const
{
    QStringList arguments{QStringLiteral("--handle=%1").arg(mainWindowId()),
                          QStringLiteral("--mode=osr")};
    if (m_onlyCheck)
        arguments << QStringLiteral("--only_check");
    else if (m_check)
        arguments << QStringLiteral("--check");
    else if (m_compact)
        arguments << QStringLiteral("--compact");
    if (m_gameId == kPatcherT559Game) {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        arguments << (games ? QString::fromStdString(games->getPatcherParams(m_gameId))
                            : QString());
    }
    return arguments;
}

// --- the patcher process ---------------------------------------------------------------------

bool CommonDownloader::launchPatcher()
{
    const QString path = patcherPath();
    if (path.isEmpty()) {
        SPDLOG_ERROR("[{}]CommonDownloader: no patcher for this game", m_gameId);
        return false;
    }
    QString reason;
    if (QFileInfo::exists(path) && !InstallPaths::addOwnerExecute(path, &reason))
        SPDLOG_WARN("[{}]CommonDownloader: patcher {} not made executable: {}", m_gameId,
                    logText(path), reason.toStdString());
    // Only this user's processes of exactly this patcher, never others of the same file name.
    Util::killProcessesOfExecutable(path, 0, kPatcherEndWaitMs, true, true);

    platform::StartRequest request;
    request.program = path;
    request.arguments = commandLine();
    request.workingDirectory = QFileInfo(path).absolutePath();
    request.nullStdout = true;
    request.jobMember = true;
    int error = 0;
    // Held, never waited for: dropping it hands the patcher to the job's watcher.
    m_patcher = platform::ChildStarter::instance()->start(request, &error);
    if (!m_patcher) {
        SPDLOG_ERROR("[{}]CommonDownloader: start patcher {} failed: {}", m_gameId, logText(path),
                     error);
        return false;
    }
    return true;
}

bool CommonDownloader::patcherRunning() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_patcher && m_patcher->running();
}

qint64 CommonDownloader::patcherPid() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_patcher ? m_patcher->pid() : 0;
}

void CommonDownloader::endPatcher()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_patcher)
        m_patcher->terminate();
    m_patcher.reset();
}

// The guard timer lives on the engine's thread; suspend and resumeFromSuspend may come from
// another, and then reach it by a queued call (the suspended flag already holds off its tick).
void CommonDownloader::setGuardRunning(bool run)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_guard)
        return;
    QTimer *guard = m_guard;
    const auto apply = [guard, run] {
        run ? guard->start() : guard->stop();
    };
    if (QThread::currentThread() == guard->thread())
        apply();
    else
        QMetaObject::invokeMethod(guard, apply, Qt::QueuedConnection);
}

bool CommonDownloader::startPatcher()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (launchPatcher()) {
        if (!m_onlyCheck) {
            m_guard = new QTimer(this);
            m_guard->setInterval(kGuardIntervalMs);
            connect(m_guard, &QTimer::timeout, this, &CommonDownloader::onGuardTimeout);
        }
        lock.unlock();
        if (!m_onlyCheck && !m_check)
            emit started();
        if (m_guard && !m_check)
            m_guard->start();
        return true;
    }
    setGuardRunning(false);
    endPatcher();
    lock.unlock();
    emit sigExit(m_exitCode, QStringList(), m_gameId, m_gameContentId);
    return false;
}

void CommonDownloader::suspend()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SPDLOG_INFO("[CommonDownloader][{}] suspend: stopping guard timer and killing process pid={}",
                m_gameId, patcherPid());
    m_suspended = true;
    setGuardRunning(false);
    endPatcher();
}

void CommonDownloader::resumeFromSuspend()
{
    SPDLOG_INFO("[CommonDownloader][{}] resumeFromSuspend: restarting patcher", m_gameId);
    bool restarted = false;
    qint64 pid = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        restarted = launchPatcher();
        pid = patcherPid();
        m_suspended = false;
        if (restarted)
            setGuardRunning(true);
    }
    if (restarted) {
        SPDLOG_INFO("[CommonDownloader][{}] resumeFromSuspend: patcher restarted pid={}", m_gameId,
                    pid);
        return;
    }
    SPDLOG_ERROR("[CommonDownloader][{}] resumeFromSuspend: failed to restart patcher", m_gameId);
    setGuardRunning(false);
    endPatcher();
    emit sigExit(m_exitCode, QStringList(), m_gameId, m_gameContentId);
}

bool CommonDownloader::isSuspended()
{
    return m_suspended;
}

void CommonDownloader::onGuardTimeout()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_suspended) {
        SPDLOG_INFO("[{}] onGuardTimeout: suspended, skip", m_gameId);
        return;
    }
    if (patcherRunning())
        return;
    m_exitCode = kPatcherGoneExitCode;
    SPDLOG_ERROR("onExit: open handle is {}, exit code is {}", patcherPid(), m_exitCode);
    onExit();
}

// --- messages to the patcher -----------------------------------------------------------------

bool CommonDownloader::sendToPatcher(int type, const QJsonObject &fields, WPARAM wParam)
{
    if (m_patcherWindow == 0)
        return false;
    const auto messages = ModelProvider::getModel<WindowMessageModel>();
    if (!messages)
        return false;
    QJsonObject message = fields;
    message.insert(QStringLiteral("header"), QStringLiteral("message_to_game"));
    message.insert(QStringLiteral("type"), type);
    // Keys in alphabetical order, no spaces: QJsonObject keeps its keys sorted.
    const QString compact
        = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    return messages->sendMessage(m_patcherWindow, int(wParam), compact);
}

WPARAM CommonDownloader::commonWParam() const
{
    return m_gameId == kPatcherP731Game ? WPARAM(kPatcherP731Game) : 0;
}

bool CommonDownloader::pause()
{
    return sendToPatcher(0, {}, commonWParam());
}

bool CommonDownloader::resume()
{
    return sendToPatcher(1, {}, commonWParam());
}

void CommonDownloader::cancel()
{
    sendToPatcher(2, {}, commonWParam());
    endPatcher();
}

void CommonDownloader::sendMessageToGame()
{
    sendToPatcher(5, {}, commonWParam());
}

void CommonDownloader::sendMessageToGame(int action)
{
    sendToPatcher(3, {{QStringLiteral("actionType"), action}}, WPARAM(m_gameId));
}

void CommonDownloader::setSpeedLimit(int kilobytesPerSecond)
{
    limitSpeed(kilobytesPerSecond);
}

void CommonDownloader::limitSpeed(int kilobytesPerSecond)
{
    if (m_gameId != kPatcherT559Game)
        return;
    const int value = kilobytesPerSecond == 0 ? -1 : kilobytesPerSecond;
    const bool sent = sendToPatcher(4, {{QStringLiteral("speedLimit"), value}}, 0);
    SPDLOG_WARN("limit speed: speed -- {}, result -- {}", value, sent);
}

// --- state -----------------------------------------------------------------------------------

bool CommonDownloader::isCheckRun()
{
    return m_onlyCheck || m_check;
}

bool CommonDownloader::isStopped()
{
    return m_state == 3;
}

bool CommonDownloader::isStarted()
{
    return m_state != 0 && !m_onlyCheck;
}

bool CommonDownloader::isPaused()
{
    return m_state == 2;
}

bool CommonDownloader::isError()
{
    return m_state == 4;
}

std::unique_ptr<platform::ProcessHandle> CommonDownloader::processHandle()
{
    return nullptr;
}

QString CommonDownloader::currentPackageName()
{
    if (m_phase == 2 || m_phase == 10 || m_state == 2)
        return m_packageName;
    return {};
}

// --- reports from the patcher ----------------------------------------------------------------

void CommonDownloader::onDownloadAck(int game, int type, QString content)
{
    if (game != m_gameId)
        return;
    switch (type) {
    case 0:
        m_phase = 0;
        onDownloadStart(content);
        break;
    case 1:
        onDownloadPause();
        break;
    case 2:
        onDownloadResume();
        break;
    case 3:
        onDownloadError(content);
        break;
    case 4:
        onDownloadComplete(content);
        break;
    case 5:
        onDownloadProgress(content);
        break;
    case 6:
        m_phase = 1;
        break;
    case 7:
        m_phase = 9;
        emit sigT559Cleanup(m_gameId);
        SPDLOG_INFO("download cleanup: {}", logText(content));
        break;
    case 8:
        setGuardRunning(false);
        emit sigExit(0, QStringList(), m_gameId, m_gameContentId);
        break;
    case 9:
        onCheckComplete(content);
        break;
    case 10:
        m_phase = 8;
        emit sigT559Compact(m_gameId);
        SPDLOG_INFO("download compact: {}", logText(content));
        break;
    case 11:
        m_phase = 10;
        SPDLOG_INFO("[{}] CommonDownloader: required resources complete", m_gameId);
        emit sigRequiredResourcesComplete(m_gameId);
        break;
    case 12:
        onSyncFenbaoState(content);
        break;
    default:
        break;
    }
}

void CommonDownloader::onDownloadStart(const QString &content)
{
    const auto object = patcherContent(content);
    if (!object) {
        SPDLOG_ERROR("[{}]CommonDownloader: Json Document parse error with {}", m_gameId,
                     logText(content));
        return;
    }
    m_patcherWindow = HWND(object->value(QStringLiteral("windowHandle")).toDouble());
    SPDLOG_INFO("[{}]CommonDownloader: start download with handle {}", m_gameId, m_patcherWindow);
    emit started();
    m_state = 1;
    setGuardRunning(true);
}

void CommonDownloader::onDownloadProgress(const QString &content)
{
    const auto object = patcherContent(content);
    if (!object) {
        SPDLOG_ERROR("[CommonDownloader]download progress: Json Document parse error with {}",
                     logText(content));
        return;
    }
    if (!object->contains(QStringLiteral("progress"))
        || !object->contains(QStringLiteral("tips"))) {
        SPDLOG_ERROR("[CommonDownloader]download progress: json content error with {}",
                     logText(content));
        return;
    }
    QString tips = object->value(QStringLiteral("tips")).toString();
    const float progress = float(object->value(QStringLiteral("progress")).toDouble());
    m_speed = object->value(QStringLiteral("speed")).toString();
    const QString time = object->value(QStringLiteral("time")).toString();
    if (!time.isEmpty())
        tips = QStringLiteral("%1|剩余时间 %2").arg(tips, time);
    const QString status = QCoreApplication::translate("KIV", "game-downloading-status");
    emit sigDownloadProgress(m_gameId, progress, tips, m_phase, status);
}

void CommonDownloader::onCheckComplete(const QString &content)
{
    const auto object = patcherContent(content);
    bool hasUpdate = false;
    if (!object)
        SPDLOG_ERROR("[CommonDownloader]Check complete: Json Document parse error with {}",
                     logText(content));
    else
        hasUpdate = object->value(QStringLiteral("hasUpdate")).toBool();
    setGuardRunning(false);
    emit sigCheckComplete(m_gameId, hasUpdate);
    endPatcher();
    SPDLOG_INFO("Check complete: patch state -- {}", hasUpdate);
}

void CommonDownloader::onDownloadComplete(const QString &content)
{
    SPDLOG_ERROR("download finish: {}", logText(content));
    if (m_gameId == kPatcherT559Game) {
        const auto object = patcherContent(content);
        if (!object) {
            SPDLOG_WARN("CommonDownloadr: no update engine.");
        } else if (object->value(QStringLiteral("engineUpdate")).toBool()) {
            const auto repository = ModelProvider::getModel<RepositoryModel>();
            const auto t559 = ModelProvider::getModel<T559Model>();
            if (repository && t559)
                t559->IsGrey(repository->pkgIndex(m_gameId).toStdString(), true);
        }
    }
    m_state = 3;
    emit downloadComplete(m_gameId);
    setGuardRunning(false);
    cancel();
}

void CommonDownloader::onDownloadError(const QString &content)
{
    const auto object = patcherContent(content);
    if (!object) {
        SPDLOG_ERROR("[CommonDownloader]download error: Json Document parse error with {}",
                     logText(content));
        return;
    }
    const auto has = [&object](const char *key) {
        return object->contains(QLatin1String(key));
    };
    if (m_gameId == kPatcherT559Game) {
        if (!has("title") || !has("content") || !has("alertType")) {
            SPDLOG_ERROR("[CommonDownloader]download error: json content error with {}",
                         logText(content));
            return;
        }
        emit sigDownloadAlert(m_gameId, object->value(QStringLiteral("title")).toString(),
                              object->value(QStringLiteral("content")).toString(),
                              object->value(QStringLiteral("alertType")).toInt());
    } else if (m_gameId == kPatcherP731Game) {
        if (!has("errorType") || !has("generalDesc")) {
            SPDLOG_ERROR("[CommonDownloader]download error: json content error with {}",
                         logText(content));
            return;
        }
        int errorCode = object->value(QStringLiteral("errorType")).toInt();
        if (errorCode == 2005)
            errorCode = 9;
        emit sigP731DownloadError(errorCode, QStringList(), m_gameId, m_gameContentId);
        onExit();
    }
}

void CommonDownloader::onSyncFenbaoState(const QString &content)
{
    const auto object = patcherContent(content);
    if (!object) {
        SPDLOG_ERROR("[{}] CommonDownloader: onSyncFenbaoState json parse error: {}", m_gameId,
                     logText(content));
        return;
    }
    const QJsonObject state = object->value(QStringLiteral("fenbao_progress")).toObject();
    if (state.isEmpty()) {
        SPDLOG_ERROR("[{}] CommonDownloader: onSyncFenbaoState missing 'fenbao_progress' key: {}",
                     m_gameId, logText(content));
        return;
    }
    const qint64 totalSize = qint64(state.value(QStringLiteral("total_size")).toDouble());
    const float progress = float(state.value(QStringLiteral("downloaded_progress")).toDouble());
    const int step = state.value(QStringLiteral("fenbao_step_cur")).toInt();
    const int stepCount = state.value(QStringLiteral("fenbao_step_total")).toInt();
    const bool finished = state.value(QStringLiteral("finish")).toBool();
    m_packageName = state.value(QStringLiteral("fenbao_name")).toString();
    SPDLOG_INFO("[{}] CommonDownloader: sync fenbao state name={} pct={} step={}/{} finish={} "
                "speed={}",
                m_gameId, logText(m_packageName), progress, step, stepCount, finished,
                logText(m_speed));
    emit sigSyncFenbaoState(m_gameId, m_packageName, totalSize, progress, step, stepCount, finished,
                            m_speed);
}

// --- endings ---------------------------------------------------------------------------------

void CommonDownloader::onExit()
{
    setGuardRunning(false);
    endPatcher();
    emit sigExit(m_exitCode, QStringList(), m_gameId, m_gameContentId);
}

void CommonDownloader::onT559Exit()
{
    setGuardRunning(false);
    emit sigExit(0, QStringList(), m_gameId, m_gameContentId);
}

void CommonDownloader::onShutdown()
{
    SPDLOG_ERROR("[{}]CommonDownloader Shutdown Success", m_gameId);
    onExit();
}

void CommonDownloader::onShutdownError(int code, const QString &message)
{
    SPDLOG_ERROR("[{}]CommonDownloader Shutdown Failed: {}, - {}", m_gameId, code,
                 logText(message));
    onExit();
}

void CommonDownloader::onDownloadPause()
{
    m_state = 2;
    emit sigPaused(true);
}

void CommonDownloader::onDownloadPauseError()
{
    emit sigPaused(false);
}

void CommonDownloader::onDownloadResume()
{
    m_state = 1;
    if (m_phase != 10)
        m_phase = 2;
    emit sigResume(true);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository && repository->limitDownloadSpeed())
        limitSpeed(repository->limitDownloadSpeedValue());
}

void CommonDownloader::onDownloadResumeError()
{
    emit sigResume(false);
}
