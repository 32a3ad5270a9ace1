// The real updater against the local platform server: real aria2c, a package signed with the
// test's own key among the CDN role's plain files, and the installer stand-in as the package.
#include "AppIdentity.h"
#include "DevServer.h"
#include "File.h"
#include "QtPrinters.h"
#include "RegTool.h"
#include "Registry.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"
#include "security/PackageSignature.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sodium.h>

namespace {

const QString kPackage = QStringLiteral("ZorvaGamesSetup-1.2.3");

class UpdaterEndToEndTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        ASSERT_GE(sodium_init(), 0);
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        crypto_sign_keypair(m_public, m_secret);
        const QByteArray key(reinterpret_cast<const char *>(m_public), sizeof m_public);
        ServiceSettings::setValue(PackageSignature::publicKeyFileSetting(),
                                  writeFile(QStringLiteral("update-key.pub"), key.toBase64()));
        QFile installer(QStringLiteral(ZG_POSTHOOK));
        ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
        package = installer.readAll();
        QDir().mkpath(path(QStringLiteral("install")));
    }

    QByteArray sign(const QByteArray &bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr,
                             reinterpret_cast<const unsigned char *>(bytes.constData()),
                             size_t(bytes.size()), m_secret);
        return QByteArray(reinterpret_cast<const char *>(signature), sizeof signature);
    }

    // Serves the package (and its signature over `signed`, the package itself by default); the
    // package's address.
    QString publish(const QByteArray &signedBytes = {})
    {
        writeFile(QStringLiteral("cdn/") + kPackage, package);
        writeFile(QStringLiteral("cdn/") + kPackage + QStringLiteral(".sig"),
                  sign(signedBytes.isNull() ? package : signedBytes));
        return server.servePlainFiles(path(QStringLiteral("cdn"))).httpsBase + QLatin1Char('/')
               + kPackage;
    }

    struct Run
    {
        int exitCode = -1;
        QString log;
    };
    // The updater `program` with the five arguments, in the install folder; waits for its end.
    QStringList arguments(const QString &url, const QString &fileName) const
    {
        return {
            QStringLiteral("1.2.3"),
            QString::fromLatin1(QStringLiteral("新版本").toUtf8().toBase64()),
            QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Md5).toHex()),
            url, fileName};
    }
    Run runUpdater(const QString &url, const QString &fileName,
                   const QString &program = QStringLiteral(ZG_UPDATER))
    {
        return runWith(arguments(url, fileName), program);
    }
    Run runWith(const QStringList &arguments, const QString &program = QStringLiteral(ZG_UPDATER))
    {
        QProcess updater;
        updater.setProgram(program);
        updater.setWorkingDirectory(path(QStringLiteral("install")));
        updater.setArguments(arguments);
        updater.setProcessChannelMode(QProcess::MergedChannels);
        updater.start();
        EXPECT_TRUE(updater.waitForStarted());
        EXPECT_TRUE(updater.waitForFinished(180000)) << "the updater did not end";
        return {updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1,
                QString::fromUtf8(updater.readAll())};
    }

    QString downloads() const { return QDir::homePath() + QStringLiteral("/Downloads"); }
    bool installerRan() const
    {
        return QFile::exists(downloads() + QLatin1Char('/') + kPackage
                             + QStringLiteral(".installed"));
    }

    DevServer server;
    QByteArray package;

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

TEST_F(UpdaterEndToEndTest, FourArgumentsEndWithOne)
{
    const Run run = runWith({QStringLiteral("1.2.3"), QString(), QStringLiteral("00"),
                             QStringLiteral("https://cdn.example/p")});
    EXPECT_EQ(run.exitCode, 1);
    QFile log(
        QDir::homePath()
        + QStringLiteral("/.local/share/ZorvaGames/ZorvaGamesUpdate/logs/ZorvaGamesUpdateLog.txt"));
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        log.setFileName(
            qEnvironmentVariable("XDG_DATA_HOME")
            + QStringLiteral("/ZorvaGames/ZorvaGamesUpdate/logs/ZorvaGamesUpdateLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral("参数不够，无法更新。参数个数是:5")));
}

TEST_F(UpdaterEndToEndTest, AGoodPackageIsDownloadedCheckedAndRunInTheUpdatersFolder)
{
    // A sixth argument is ignored.
    const Run run = runWith(arguments(publish(), kPackage) << QStringLiteral("ignored"));
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    QFile downloaded(downloads() + QLatin1Char('/') + kPackage);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), package);
    ASSERT_TRUE(installerRan()) << run.log.toStdString();
    // The stand-in's own record in its working folder: the folder, then its arguments.
    QFile record(path(QStringLiteral("install/posthook-record.txt")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{path(QStringLiteral("install")), QStringLiteral("/verysilent")}));
    EXPECT_TRUE(run.log.contains(QStringLiteral("[upgrade] installer exited, code=0")));
}

TEST_F(UpdaterEndToEndTest, RefusedPackagesAreNeverRun)
{
    struct Case
    {
        const char *name;
        std::function<QString()> arrange; // the file name to pass
        QString line;
    };
    const QString base = QStringLiteral("[upgrade] package check failed: ");
    const Case cases[] = {
        {"signature over other bytes",
         [this] {
             publish(package + "x");
             return kPackage;
         },
         base + QStringLiteral("the signature does not match the package")},
        {"no signature",
         [this] {
             publish();
             server.failObject(QStringLiteral("files/") + kPackage + QStringLiteral(".sig"), 404,
                               -1);
             return kPackage;
         },
         base + QStringLiteral("the signature is answered with status 404")},
        {"no key file",
         [this] {
             publish();
             ServiceSettings::setValue(PackageSignature::publicKeyFileSetting(),
                                       path(QStringLiteral("missing.pub")));
             return kPackage;
         },
         base
             + QStringLiteral("public key file %1 cannot be read")
                   .arg(path(QStringLiteral("missing.pub")))},
        {"a name with a folder",
         [this] {
             publish();
             return QStringLiteral("..%2Fx");
         },
         base + QStringLiteral("the file name \"../x\" is not the last part of the address")},
        {"a name other than the address's",
         [this] {
             publish();
             return QStringLiteral("other");
         },
         base + QStringLiteral("the file name \"other\" is not the last part of the address")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(downloads()).removeRecursively();
        server.resetCdn();
        const QString fileName = c.arrange();
        const Run run = runUpdater(server.servePlainFiles(path(QStringLiteral("cdn"))).httpsBase
                                       + QLatin1Char('/') + kPackage,
                                   fileName);
        EXPECT_EQ(run.exitCode, 3) << run.log.toStdString();
        EXPECT_TRUE(run.log.contains(c.line)) << run.log.toStdString();
        EXPECT_FALSE(installerRan());
    }
}

TEST_F(UpdaterEndToEndTest, AFailingInstallerEndsTheUpdaterWithFive)
{
    const QString url = publish();
    // The stand-in's script beside the downloaded package.
    QDir().mkpath(downloads());
    QFile script(downloads() + QLatin1Char('/') + kPackage + QStringLiteral(".script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("exit 7\n");
    script.close();
    const Run run = runUpdater(url, kPackage);
    EXPECT_EQ(run.exitCode, 5) << run.log.toStdString();
    EXPECT_TRUE(installerRan());
    EXPECT_TRUE(run.log.contains(QStringLiteral("[upgrade] installer exited, code=7")));
}

TEST_F(UpdaterEndToEndTest, ASignedPackageThatIsNoProgramEndsTheUpdaterWithFour)
{
    // Signed and whole, but neither a program nor a script: the start itself fails.
    package = QByteArrayLiteral("just data, no program\n");
    const Run run = runUpdater(publish(), kPackage);
    EXPECT_EQ(run.exitCode, 4) << run.log.toStdString();
    EXPECT_FALSE(installerRan());
    EXPECT_TRUE(run.log.contains(QStringLiteral("[upgrade] ShellExecuteExW failed")))
        << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("[upgrade] installer started")));
}

TEST_F(UpdaterEndToEndTest, AlteredBytesAreDownloadedAgain)
{
    const QString url = publish();
    server.corruptObject(QStringLiteral("files/") + kPackage, 1, 100);
    const Run run = runUpdater(url, kPackage);
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_EQ(server.cdnCounter(QStringLiteral("files/") + kPackage).requests, 2);
    EXPECT_TRUE(installerRan());
}

TEST_F(UpdaterEndToEndTest, AFatalDownloadErrorEndsTheUpdaterWithTwo)
{
    const QString url = publish();
    // The download folder cannot be made: a regular file stands where it goes.
    QFile blocker(downloads());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Run run = runUpdater(url, kPackage);
    EXPECT_EQ(run.exitCode, 2) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("[upgrade] download stopped, aria2 code=")))
        << run.log.toStdString();
    EXPECT_FALSE(installerRan());
}

TEST_F(UpdaterEndToEndTest, WithoutAria2TheUpdaterEndsWithTwoAfterTheVersionQueries)
{
    const QString url = publish();
    const QString alone = path(QStringLiteral("alone/ZorvaGamesUpdate"));
    QDir().mkpath(path(QStringLiteral("alone")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_UPDATER), alone));
    const Run run = runUpdater(url, kPackage, alone);
    EXPECT_EQ(run.exitCode, 2) << run.log.toStdString();
    EXPECT_EQ(run.log.count(QStringLiteral("aria2c version query failed")), 10);
    EXPECT_FALSE(installerRan());
}

TEST_F(UpdaterEndToEndTest, Aria2EndsWhenTheUpdaterIsKilledDuringADownload)
{
    const QString url = publish();
    server.holdObject(QStringLiteral("files/") + kPackage, QStringLiteral("stall"));
    QProcess updater;
    updater.setProgram(QStringLiteral(ZG_UPDATER));
    updater.setWorkingDirectory(path(QStringLiteral("install")));
    updater.setArguments(arguments(url, kPackage));
    updater.start();
    ASSERT_TRUE(updater.waitForStarted());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("stall")));
    // The aria2 that this updater started: its --stop-with-process names the updater.
    const QString mark = QStringLiteral("--stop-with-process=%1").arg(updater.processId());
    qint64 aria = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)
            && cmdline.readAll().split('\0').contains(mark.toUtf8()))
            aria = entry.toLongLong();
    }
    ASSERT_GT(aria, 0);
    updater.kill();
    ASSERT_TRUE(updater.waitForFinished());
    server.release(QStringLiteral("stall"));
    // aria2 checks its watched process every second and ends on its own.
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(aria));
        ended = !status.open(QIODevice::ReadOnly) || status.readAll().contains(") Z ");
        if (!ended)
            QThread::msleep(50);
    }
    EXPECT_TRUE(ended);
}

// The whole hand-over: the real client gets the server's forced update (--offer-update: the
// installer stand-in, signed with the server's key), copies its updater from the installation
// and ends; the updater's copy downloads, checks and runs the package.
class UpdaterHandOverTest : public SandboxHomeTest
{
protected:
    // The case takes the client's names, which its folders follow; later cases get the
    // process's names back.
    void TearDown() override
    {
        QCoreApplication::setApplicationName(m_applicationName);
        QCoreApplication::setOrganizationDomain(m_organizationDomain);
        QCoreApplication::setOrganizationName(m_organizationName);
        SandboxHomeTest::TearDown();
    }

private:
    const QString m_applicationName = QCoreApplication::applicationName();
    const QString m_organizationDomain = QCoreApplication::organizationDomain();
    const QString m_organizationName = QCoreApplication::organizationName();
};

TEST_F(UpdaterHandOverTest, TheClientHandsOverToItsUpdaterWhichRunsTheSignedPackage)
{
    platform::setApplicationNames();
    DevServer server;
    ASSERT_TRUE(server.start({QStringLiteral("--offer-update")}))
        << server.errorString().toStdString();
    server.writeServiceSettings();
    const QString install = path(QStringLiteral("install"));
    QDir().mkpath(install);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZG_UPDATER), install + QStringLiteral("/ZorvaGamesUpdate")));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/usr/bin/aria2c"), install + QStringLiteral("/aria2c")));
    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), install + QLatin1Char('/'));

    QProcess client;
    client.setProgram(QStringLiteral(ZG_CLIENT_PROGRAM));
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start();
    ASSERT_TRUE(client.waitForFinished(120000)) << "the client did not hand over";
    EXPECT_EQ(client.exitCode(), 0) << client.readAll().right(3000).toStdString();

    const QString update = Util::File::writeLocation(Util::File::kUpdate);
    for (const char *name : {"ZorvaGamesUpdate", "aria2c", "environments.json"})
        EXPECT_TRUE(QFile::exists(update + QLatin1Char('/') + QLatin1String(name))) << name;
    // The updater's copy runs detached: wait for its end, seen in /proc.
    const QByteArray updater = QFile::encodeName(update + QStringLiteral("/ZorvaGamesUpdate"));
    const auto running = [&updater] {
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().startsWith(updater + '\0'))
                return true;
        }
        return false;
    };
    for (int i = 0; i < 2400 && running(); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(running());
    const QString marker
        = QDir::homePath() + QStringLiteral("/Downloads/ZorvaGamesSetup-1.18.41.0.installed");
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "the stand-in never ran";
    EXPECT_EQ(ran.readAll().trimmed(), QFile::encodeName(install));
    QFile record(install + QStringLiteral("/posthook-record.txt"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{install, QStringLiteral("/verysilent")}));
}

} // namespace
