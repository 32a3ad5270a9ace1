#include "AppInitialization.h"
#include "Diagnosis.h"

#include "LogCapture.h"
#include "Registry.h"
#include "Sandbox.h"
#include "SettingsStore.h"
#include "ShellLayer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {
const QString kRuntimeKey = QStringLiteral("SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64");
}

class DiagnosisRun : public SandboxTest
{
protected:
    void SetUp() override
    {
        // A whole-binary run shares the registry and the log between cases.
        platform::RegistryKey::removeKey(platform::RegistryHive::LocalMachine, kRuntimeKey);
        QFile::remove(diagnosis::diagnosisLogPath());
        settings::SettingsStore store;
        store.setValue(QStringLiteral("install/systemFolder"), path(QStringLiteral("system")));
        ASSERT_TRUE(store.sync());
        QDir().mkpath(path(QStringLiteral("system")));
    }
    static void registerRuntime(quint32 major, quint32 minor, quint32 build)
    {
        platform::RegistryKey key(platform::RegistryHive::LocalMachine, kRuntimeKey);
        ASSERT_TRUE(key.setDword(QStringLiteral("Major"), major));
        ASSERT_TRUE(key.setDword(QStringLiteral("Minor"), minor));
        ASSERT_TRUE(key.setDword(QStringLiteral("Bld"), build));
        ASSERT_TRUE(key.setDword(QStringLiteral("Rbld"), 0));
    }
    // lib<name>.so -> lib<name>.so.<version>, a loadable library, in `folder`.
    void placeLibrary(const QString &folder, const QString &name, const QString &version) const
    {
        const QString real = path(folder) + QStringLiteral("/lib%1.so.%2").arg(name, version);
        QDir().mkpath(path(folder));
        QFile::remove(real);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_RUNTIME_PAIR), real));
        QFile::remove(path(folder) + QStringLiteral("/lib%1.so").arg(name));
        ASSERT_TRUE(QFile::link(real, path(folder) + QStringLiteral("/lib%1.so").arg(name)));
    }
    QString placeInstaller(const QString &relative, const QStringList &steps) const
    {
        const QString program = path(QStringLiteral("program/diagnosis/")) + relative;
        QDir().mkpath(QFileInfo(program).absolutePath());
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
        writeFile(QStringLiteral("program/diagnosis/") + relative + QStringLiteral(".script"),
                  steps.join(QLatin1Char('\n')).toUtf8() + '\n');
        return program;
    }
    QJsonObject record(const QString &relative) const
    {
        QFile file(path(QStringLiteral("program/diagnosis/")) + relative + QStringLiteral(".record"));
        return file.open(QIODevice::ReadOnly)
                   ? QJsonDocument::fromJson(file.readAll().split('\n').first()).object()
                   : QJsonObject();
    }
    // The real program copied into <sandbox>/program/; its log.
    QByteArray runProgram() const
    {
        const QString program = path(QStringLiteral("program/ZorvaGamesDiagnosis"));
        QDir().mkpath(path(QStringLiteral("program")));
        QFile::remove(program);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_DIAGNOSIS), program));
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.setStandardOutputFile(QProcess::nullDevice());
        run.start(program, QStringList());
        EXPECT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0);
        QFile log(diagnosis::diagnosisLogPath());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
};

TEST_F(DiagnosisRun, RuntimeCheckFollowsTheRegistrationAndTheSystemFolder)
{
    struct Row
    {
        quint32 major, minor, build;
        const char *msvcp; // version in the system folder
        bool passes;
    };
    const Row rows[] = {
        {14, 38, 33135, "14.38.33135", true},
        {14, 38, 33134, "14.38.33135", false},
        {14, 40, 0, "14.36.0", false},
        {15, 0, 0, "14.38.33135", true},
    };
    const diagnosis::Diagnosis check(path(QStringLiteral("program/")));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.msvcp);
        registerRuntime(row.major, row.minor, row.build);
        QDir(path(QStringLiteral("system"))).removeRecursively();
        placeLibrary(QStringLiteral("system"), QStringLiteral("msvcp140_2"), QString::fromLatin1(row.msvcp));
        placeLibrary(QStringLiteral("system"), QStringLiteral("vcruntime140_1"), QStringLiteral("14.38.33135"));
        LogCapture log;
        EXPECT_EQ(check.isInstallVCRedist(), row.passes);
        EXPECT_TRUE(log.contains(QStringLiteral("already installed vc version: %1.%2.%3.0")
                                     .arg(row.major).arg(row.minor).arg(row.build)
                                     .toStdString()));
    }
}

TEST_F(DiagnosisRun, MissingRegistrationNeedsTheRuntime)
{
    LogCapture log;
    EXPECT_FALSE(diagnosis::Diagnosis(path()).isInstallVCRedist());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("needed vc version: 14.38.33135.0"));
}

TEST_F(DiagnosisRun, WithoutInstallersBothAreSkipped)
{
    const QByteArray log = runProgram();
    EXPECT_TRUE(log.contains("will install vc runtime, but file not exist"));
    EXPECT_TRUE(log.contains("will install dx, but file not exist"));
    EXPECT_TRUE(log.endsWith("last line\r\n"));
}

TEST_F(DiagnosisRun, InstallersRunTogetherGetTheirArgumentsAndTheirCodesAreLogged)
{
    // Each waits for the other's file: one run after the other would end the first with 2.
    placeInstaller(QStringLiteral("VC_redist.x64"),
                   {QStringLiteral("record"), QStringLiteral("touch vc.started"),
                    QStringLiteral("await dx/dx.started 30000"), QStringLiteral("exit 7")});
    placeInstaller(QStringLiteral("dx/DXSETUP"),
                   {QStringLiteral("record"), QStringLiteral("touch dx.started"),
                    QStringLiteral("await ../vc.started 30000")});
    const QByteArray log = runProgram();
    EXPECT_TRUE(log.contains("vc Installed with Exit Code7")) << log.toStdString();
    EXPECT_TRUE(log.contains("dx Installed with Exit Code0"));
    EXPECT_EQ(record(QStringLiteral("VC_redist.x64")).value(QStringLiteral("argv")).toArray().size(), 4);
    EXPECT_EQ(record(QStringLiteral("VC_redist.x64")).value(QStringLiteral("argv")).toArray().last(),
              QStringLiteral("/norestart"));
    EXPECT_EQ(record(QStringLiteral("dx/DXSETUP")).value(QStringLiteral("argv")).toArray().last(),
              QStringLiteral("/silent"));
}

TEST_F(DiagnosisRun, RefusalAndTheBoundAreLogged)
{
    const QString vc = placeInstaller(QStringLiteral("VC_redist.x64"),
                                      {QStringLiteral("record"), QStringLiteral("wait-usr1")});
    {
        platform::ShellLayer::setInstance(std::make_shared<platform::ScriptedShellLayer>(1223));
        LogCapture log;
        diagnosis::Diagnosis(path(QStringLiteral("program/"))).execVc(vc);
        diagnosis::Diagnosis(path(QStringLiteral("program/"))).execDx(vc);
        platform::ShellLayer::setInstance(nullptr);
        EXPECT_TRUE(log.contains("vc runtime elevation of privilege dennied."));
        EXPECT_TRUE(log.contains("dx install elevation of privilege dennied."));
    }
    LogCapture log;
    diagnosis::Diagnosis(path(QStringLiteral("program/")), 3000).execVc(vc);
    EXPECT_TRUE(log.contains("vc Installed with Exit Code259")) << log.text();
    const QJsonObject started = record(QStringLiteral("VC_redist.x64"));
    const pid_t pid = pid_t(started.value(QStringLiteral("pid")).toInt());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the installer past the bound still runs";
    ::kill(pid, SIGKILL);
}
