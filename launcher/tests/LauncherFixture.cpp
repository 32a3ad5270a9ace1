#include "LauncherFixture.h"

#include "../AppInitialization.h"
#include "DesktopEntry.h"
#include "FileWait.h"
#include "KivIPCMessage.h"
#include "ProcessLayer.h"
#include "../main.h"
#include "RegTool.h"
#include "Registry.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace {
constexpr int kRunDeadlineMs = 60000;
}

void LauncherFixture::SetUp()
{
    // A whole-binary run shares the store, the log and the autostart entry between cases.
    settings::SettingsStore store;
    for (const QString &key : store.allKeys())
        store.remove(key);
    ASSERT_TRUE(store.sync());
    QFile::remove(launcher::logFilePath());
    QFile::remove(platform::autostartFilePath());
    QDir().mkpath(installFolder());
    recordInstallLocation(installFolder());
}

QString LauncherFixture::installFolder() const
{
    return path(QStringLiteral("install/"));
}

void LauncherFixture::recordInstallLocation(const QString &folder) const
{
    platform::RegistryKey key(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey);
    ASSERT_TRUE(key.setString(QStringLiteral("InstallLocation"), folder));
}

QString LauncherFixture::placeStandIn(const QString &relative, const QStringList &steps) const
{
    const QString program = installFolder() + relative;
    QDir().mkpath(QFileInfo(program).absolutePath());
    QFile::remove(program);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
    QFile script(program + QStringLiteral(".script"));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(steps.join(QLatin1Char('\n')).toUtf8() + '\n');
    return program;
}

QList<QJsonObject> LauncherFixture::records(const QString &relative, int count) const
{
    const QString file = installFolder() + relative + QStringLiteral(".record");
    waitForFile(file, [&](const QByteArray &content) { return content.count('\n') >= count; },
                kRunDeadlineMs);
    QFile input(file);
    QList<QJsonObject> lines;
    if (input.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : input.readAll().split('\n')) {
            if (!line.isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        }
    }
    return lines;
}

bool LauncherFixture::recorded(const QString &relative) const
{
    return QFile::exists(installFolder() + relative + QStringLiteral(".record"));
}

QStringList LauncherFixture::arguments(const QJsonObject &record)
{
    QStringList values;
    for (const QJsonValue value : record.value(QStringLiteral("argv")).toArray())
        values.append(value.toString());
    if (!values.isEmpty())
        values.removeFirst();
    return values;
}

int LauncherFixture::runLauncher(const QStringList &arguments, const QString &binFolder) const
{
    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!binFolder.isEmpty())
        environment.insert(QStringLiteral("PATH"),
                           binFolder + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.start(QStringLiteral(ZG_LAUNCHER), arguments);
    if (!launcher.waitForFinished(kRunDeadlineMs) || launcher.exitStatus() != QProcess::NormalExit)
        return -100;
    return launcher.exitCode();
}

int LauncherFixture::runLauncherHere(const QStringList &arguments,
                                     const QList<qint64> &processes) const
{
    const QString proc = path(QStringLiteral("processes/proc/"));
    QDir(proc).removeRecursively();
    QDir().mkpath(proc);
    for (const qint64 pid : processes)
        EXPECT_TRUE(QFile::link(QStringLiteral("/proc/%1").arg(pid), proc + QString::number(pid)));
    platform::ProcessLayer::setInstance(
        std::make_shared<platform::LinuxProcessLayer>(path(QStringLiteral("processes"))));
    const auto previous = spdlog::default_logger();
    std::vector<std::string> argv;
    for (const QString &argument : arguments)
        argv.push_back(argument.toStdString());
    const int code = launcher::run(argv);
    // The program never joins its window's thread; the test process must.
    kivipc::ServerStop();
    spdlog::set_default_logger(previous);
    platform::ProcessLayer::setInstance(nullptr);
    return code;
}

QByteArray LauncherFixture::launcherLog() const
{
    QFile log(launcher::logFilePath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QString LauncherFixture::upgradeValue(const QString &name)
{
    return settings::SettingsStore().value(QStringLiteral("upgrade/") + name).toString();
}

void LauncherFixture::setUpgradeValue(const QString &name, const QString &value)
{
    settings::SettingsStore store;
    store.setValue(QStringLiteral("upgrade/") + name, value);
    ASSERT_TRUE(store.sync());
}
