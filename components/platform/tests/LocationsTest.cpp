/*
 * Checks where the platform layer puts its folders and settings and how it turns Windows file
 * names into local ones. The expected paths are built from the same environment variables the code
 * under test reads, so the checks hold wherever the run points them. Those variables belong to the
 * whole process, so a test that changes them must put them back.
 */
#include "Locations.h"
#include "AppIdentity.h"
#include "FileNames.h"

#include "QtPrinters.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    // The mask drops the file type bits, so a 0700 folder gives exactly 0700; a failed stat gives
    // -1, which no mode equals.
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(Locations, EnvironmentOverridesAreHonouredAndCreated)
{
    EXPECT_EQ(platform::machineRoot(), qEnvironmentVariable("ZORVA_MACHINE_ROOT"));
    EXPECT_EQ(platform::runtimeDir(), qEnvironmentVariable("ZORVA_RUNTIME_DIR"));
    EXPECT_EQ(modeOf(platform::runtimeDir()), 0700);
}

TEST(Locations, DefaultsFollowTheXdgFolders)
{
    // Saved before unsetting, because later tests in this process read the same overrides.
    const QByteArray machine = qgetenv("ZORVA_MACHINE_ROOT");
    const QByteArray runtime = qgetenv("ZORVA_RUNTIME_DIR");
    qunsetenv("ZORVA_MACHINE_ROOT");
    qunsetenv("ZORVA_RUNTIME_DIR");

    EXPECT_EQ(platform::machineRoot(),
              qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZorvaGames/machine"));
    EXPECT_EQ(platform::runtimeDir(),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zorvagames"));
    EXPECT_EQ(modeOf(platform::runtimeDir()), 0700);

    qputenv("ZORVA_MACHINE_ROOT", machine);
    qputenv("ZORVA_RUNTIME_DIR", runtime);
}

TEST(AppIdentity, SettingsStoreIsTheIniFileOfTheClient)
{
    platform::setDefaultSettingsFormat();
    platform::setApplicationNames();
    // A default QSettings takes its format and names when it is constructed, so both calls above
    // must come first.
    QSettings settings;
    EXPECT_EQ(settings.fileName(), qEnvironmentVariable("XDG_CONFIG_HOME")
                                       + QStringLiteral("/ZorvaGames/ZorvaGamesInstaller.ini"));
}

TEST(FileNames, WindowsNamesBecomeThisPlatformsNames)
{
    const struct
    {
        const char *name;
        QString program;
        QString library;
    } cases[] = {
        {"ZorvaGamesInstaller.exe", QStringLiteral("ZorvaGamesInstaller"),
         QStringLiteral("libZorvaGamesInstaller.exe.so")},
        {"IpcRelay.dll", QStringLiteral("IpcRelay.dll"), QStringLiteral("libIpcRelay.so")},
        {"fetchrelay.EXE", QStringLiteral("fetchrelay"), QStringLiteral("libfetchrelay.EXE.so")},
        {"tolv", QStringLiteral("tolv"), QStringLiteral("libtolv.so")},
    };
    // Programs lose only ".exe", in upper or lower case; libraries lose only ".dll" and gain "lib"
    // and ".so".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::programFileName(QString::fromLatin1(c.name)), c.program);
        EXPECT_EQ(platform::libraryFileName(QString::fromLatin1(c.name)), c.library);
    }
}

} // namespace
