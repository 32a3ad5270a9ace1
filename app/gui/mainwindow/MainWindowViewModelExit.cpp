// The client's exit, its restart and the platform-update reminders.
#include "MainWindowViewModel.h"

#include "SpdLog.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DataMoveThreads.h"
#include "FileNames.h"
#include "FloatConfirmTips.h"
#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "UINotificationModel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <memory>

#include <unistd.h>

namespace {

constexpr int kUpgradeRestart = 774;

// A folder name an upgrade may have stored: a version of digits and dots, never a path.
bool isVersionFolderName(const QString &name)
{
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return version.match(name).hasMatch();
}

} // namespace

MainWindowViewModel::ProcessEnd MainWindowViewModel::defaultProcessEnd()
{
    ProcessEnd end;
    end.exitEventLoop = [](int exitCode) { QCoreApplication::exit(exitCode); };
    end.terminate = [] {
        // A move rolls back or commits before its records could be cut off.
        RunningDataMoves::stopAllAndWait();
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->sync();
        unInitSpdLog();
        _exit(0);
    };
    return end;
}

QDialog *MainWindowViewModel::exitConfirmDialog() const
{
    return m_exitConfirmDialog;
}

bool MainWindowViewModel::isPolling() const
{
    return m_pollTimer && m_pollTimer->isActive();
}

// ---- exit ----

void MainWindowViewModel::onExit()
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    if (!ipc || ipc->hasNoRunningGame()) {
        exitFunc();
        return;
    }
    if (Util::isRunningUnderWine() && m_exitConfirmDialog) {
        SPDLOG_WARN("[exit] sigExit handler: dialog already shown (Wine), raising");
        m_exitConfirmDialog->raise();
        m_exitConfirmDialog->activateWindow();
        return;
    }
    SPDLOG_WARN("[exit] sigExit handler: game running, showing confirm dialog");
    QDialog *dialog = ModelProvider::getModel<UINotificationModel>()->showTextDialog(
        kivTr("exit_kill_game_text"), kivTr("exit-confirm-title"), kivTr("exit-confirm-reject"),
        kivTr("force_exit"), getMainWindow());
    if (!dialog) {
        SPDLOG_ERROR("[exit] no dialog to ask with: the client stays");
        return;
    }
    m_exitConfirmDialog = dialog;
    connect(dialog, &QDialog::accepted, this, [this] {
        SPDLOG_WARN("[exit] user cancelled exit (accepted/stay), dialog dismissed");
        stayAfterExitQuestion();
    });
    // Only the force button exits: Escape, the frame's close button and a passive sign-out also
    // reject the dialog, and the player then stays. The button rejects before its own click
    // reaches us, so a rejection is judged on the next turn.
    const auto forced = std::make_shared<bool>(false);
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == kivTr("force_exit")) {
            connect(button, &QPushButton::clicked, this, [this, forced] {
                *forced = true;
                exitFunc();
            });
        }
    }
    connect(dialog, &QDialog::rejected, this, [this, forced] {
        QTimer::singleShot(0, this, [this, forced] {
            if (*forced)
                return;
            SPDLOG_WARN("[exit] exit question closed without the force button: staying");
            stayAfterExitQuestion();
        });
    });
    QApplication::setQuitOnLastWindowClosed(false);
}

void MainWindowViewModel::stayAfterExitQuestion()
{
    m_exitConfirmDialog = nullptr;
    QApplication::setQuitOnLastWindowClosed(true);
}

void MainWindowViewModel::exitFunc()
{
    SPDLOG_WARN("[exit] exitFunc: killing all processes");
    m_exitConfirmDialog = nullptr;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigBeforeExit();
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        ipc->killAllRunningProcess();
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->closeLauncher();
    if (MainWindow *main = getMainWindow())
        main->close();
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigBeforeExit();
    m_delegate.prepareForExit();
    m_processEnd.terminate();
}

void MainWindowViewModel::onAboutToQuit()
{
    appQuitting = true;
    m_delegate.prepareForExit();
}

// ---- restart ----

void MainWindowViewModel::onRestart(QString startParams, int exitCode)
{
    restartExe(exitCode, startParams);
    m_processEnd.exitEventLoop(exitCode);
}

void MainWindowViewModel::restartExe(int exitCode, QString startParams)
{
    const QStringList args{QStringLiteral("-restart"), startParams,
                           QStringLiteral("--pid=%1").arg(QCoreApplication::applicationPid())};
    if (exitCode == kUpgradeRestart) {
        if (startNewVersionProcess(args))
            return;
        SPDLOG_WARN("[upgrade-restart] new version start failed, falling back to current exe");
    }
    QString error;
    if (!startDetached(m_programPath, args, QString(), nullptr, &error))
        SPDLOG_ERROR("[restart] cannot start {}: {}", m_programPath.toStdString(),
                     error.toStdString());
}

bool MainWindowViewModel::startNewVersionProcess(QStringList args)
{
    const QString currentDir = QFileInfo(m_programPath).absolutePath();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString version = repository ? repository->upgradeInstallerVersion() : QString();
    SPDLOG_INFO("[upgrade-restart] attempting restart, installerVersion={}, currentDir={}",
                version.toStdString(), currentDir.toStdString());
    if (version.isEmpty()) {
        SPDLOG_ERROR("[upgrade-restart] installerVersion is empty, cannot start new version");
        return false;
    }
    QDir dir(currentDir);
    if (!dir.cdUp()) {
        SPDLOG_ERROR("[upgrade-restart] cdUp failed, currentDir={}", currentDir.toStdString());
        return false;
    }
    // The stored value names a folder beside ours, never a path into another one.
    if (!isVersionFolderName(version) || !dir.cd(version)) {
        SPDLOG_ERROR("[upgrade-restart] version dir not found, version={}, parentDir={}",
                     version.toStdString(), dir.path().toStdString());
        return false;
    }
    const QString exePath
        = dir.filePath(platform::programFileName(QStringLiteral("ZorvaGamesInstaller.exe")));
    qint64 pid = 0;
    QString error;
    if (startDetached(exePath, args, dir.path(), &pid, &error) && pid > 0) {
        SPDLOG_INFO("[upgrade-restart] started new version process: path={}, pid={}",
                    exePath.toStdString(), pid);
        return true;
    }
    SPDLOG_ERROR("[upgrade-restart] startDetached failed, exePath={}, lastError={}",
                 exePath.toStdString(), error.toStdString());
    return false;
}

bool MainWindowViewModel::startDetached(const QString &program, const QStringList &args,
                                        const QString &folder, qint64 *pid, QString *error) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(folder);
    const bool started = process.startDetached(pid);
    if (!started)
        *error = process.errorString();
    return started;
}

// ---- platform-update reminders ----

void MainWindowViewModel::onRemindUpdatePlatform(int, bool remind)
{
    MainWindow *main = getMainWindow();
    if (!remind || !main)
        return;
    UpdatePlatformDialog dialog(main);
    if (dialog.exec() != QDialog::Accepted)
        return;
    main->hide();
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        misc->forceUpgrade();
}

void MainWindowViewModel::showUpdateFloat(int gameId, FloatPath path)
{
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    m_floatShowing = true;
    auto *dialog = new UpdatePlatformFloatDialog(gameId, main);
    connect(dialog, &KivFloatWidget::accepted, this, [path] {
        if (path == FloatPath::AutoUpdate)
            SPDLOG_INFO("[PlatformFloat] FloatDialog accepted (auto-update path), triggering "
                        "forceUpgrade");
        else
            SPDLOG_INFO("[PlatformFloat] FloatDialog accepted (switch-game path), triggering "
                        "forceUpgrade");
        if (MainWindow *main = getMainWindow())
            main->hide();
        if (const auto misc = ModelProvider::getModel<MiscModel>())
            misc->forceUpgrade();
    });
    connect(dialog, &KivFloatWidget::finished, this, [this] { m_floatShowing = false; });
    connect(dialog, &KivFloatWidget::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void MainWindowViewModel::onRemindUpdatePlatformForAutoUpdate(int gameId, bool update)
{
    SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformForAutoUpdate: gameId={}, update={}",
                gameId, update);
    if (!update)
        return;
    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    if (ModelProvider::getModel<GlobalSignalModel>()->sceneType == ui::SceneTypeStore) {
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformForAutoUpdate: skipped, in store scene "
                    "-- gameId={}",
                    gameId);
        return;
    }
    if (gameId != lastGameId) {
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformForAutoUpdate: skipped, gameId "
                    "mismatch -- gameId={}, lastGameId={}",
                    gameId, lastGameId);
        return;
    }
    if (m_floatShowing) {
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformForAutoUpdate: skipped, float already "
                    "showing -- gameId={}",
                    gameId);
        return;
    }
    SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformForAutoUpdate: showing FloatDialog -- "
                "gameId={}",
                gameId);
    showUpdateFloat(gameId, FloatPath::AutoUpdate);
}

void MainWindowViewModel::onRemindUpdatePlatformOnSwitchGame(int gameId, bool update)
{
    SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformOnSwitchGame: gameId={}, update={}",
                gameId, update);
    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    if (gameId != lastGameId) {
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformOnSwitchGame: skipped, gameId mismatch "
                    "-- gameId={}, lastGameId={}",
                    gameId, lastGameId);
        return;
    }
    if (ModelProvider::getModel<GlobalSignalModel>()->sceneType == ui::SceneTypeStore) {
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformOnSwitchGame: skipped, in store scene "
                    "-- gameId={}",
                    gameId);
        return;
    }
    if (!update) {
        m_pollGameId = gameId;
        m_pollTimer->start(m_delays.pollIntervalMs);
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformOnSwitchGame: no update needed, "
                    "next check in {:g} minutes -- gameId={}",
                    m_delays.pollIntervalMs / 60000.0, gameId);
        return;
    }
    stopPollTimer();
    if (m_floatShowing) {
        SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformOnSwitchGame: skipped, float already "
                    "showing -- gameId={}",
                    gameId);
        return;
    }
    SPDLOG_INFO("[PlatformFloat] onRemindUpdatePlatformOnSwitchGame: showing FloatDialog -- "
                "gameId={}",
                gameId);
    showUpdateFloat(gameId, FloatPath::SwitchGame);
}

void MainWindowViewModel::onForceUpgradeFailed()
{
    if (MainWindow *main = getMainWindow())
        main->show();
}

void MainWindowViewModel::onPollTimerTimeout()
{
    SPDLOG_INFO("[PlatformFloat] onPollTimerTimeout: pollGameId={}", m_pollGameId);
    if (m_pollGameId <= 0)
        return;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigCheckPlatformUpdateOnSwitchGame(m_pollGameId);
}

void MainWindowViewModel::stopPollTimer()
{
    SPDLOG_INFO("[PlatformFloat] stopPollTimer: pollGameId={}", m_pollGameId);
    if (m_pollTimer)
        m_pollTimer->stop();
    m_pollGameId = 0;
}

void MainWindowViewModel::onWindowShowStateChanged(bool show)
{
    SPDLOG_INFO("[PlatformFloat] onWindowShowStateChanged: show={}", show);
    if (!show) {
        stopPollTimer();
        return;
    }
    if (ModelProvider::getModel<GlobalSignalModel>()->sceneType == ui::SceneTypeStore) {
        SPDLOG_INFO("[PlatformFloat] onWindowShowStateChanged: skipped, in store scene");
        return;
    }
    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    if (lastGameId <= 0) {
        SPDLOG_INFO("[PlatformFloat] onWindowShowStateChanged: skipped, no valid lastGameId");
        return;
    }
    m_pollGameId = lastGameId;
    SPDLOG_INFO("[PlatformFloat] onWindowShowStateChanged: triggering check -- gameId={}",
                lastGameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigCheckPlatformUpdateOnSwitchGame(lastGameId);
}
