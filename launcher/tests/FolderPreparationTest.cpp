#include "LauncherFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

class LauncherFolderPreparation : public LauncherFixture
{
protected:
    static mode_t modeOf(const QString &folder)
    {
        struct stat status;
        return ::lstat(QFile::encodeName(folder).constData(), &status) == 0
                   ? status.st_mode & 07777
                   : mode_t(-1);
    }
};

TEST_F(LauncherFolderPreparation, CreatesOneLevelAndAddsOnlyTheOwnersRights)
{
    const QString created = path(QStringLiteral("new"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(runLauncher({QStringLiteral("--rootPath=") + created}), 1);
    EXPECT_EQ(modeOf(created), (0777 & ~mask) | S_IRWXU);

    const QString existing = path(QStringLiteral("existing"));
    ASSERT_TRUE(QDir().mkpath(existing));
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0500), 0);
    EXPECT_EQ(runLauncher({QStringLiteral("--rootPath=") + existing}), 1);
    EXPECT_EQ(modeOf(existing), mode_t(0700));

    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0055), 0);
    EXPECT_EQ(runLauncher({QStringLiteral("--reRootPath=") + existing}), 1);
    EXPECT_EQ(modeOf(existing), mode_t(0755)) << "group and other bits stay";
    EXPECT_TRUE(launcherLog().contains("set fold privilege ok"));
}

TEST_F(LauncherFolderPreparation, RefusalsChangeNothing)
{
    const QString folder = path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    const QString link = path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder, link));
    const QString file = writeFile(QStringLiteral("file"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0400), 0);

    struct Row
    {
        QString argument;
        QString absent;
    };
    const Row rows[] = {
        {QStringLiteral("--rootPath=") + path(QStringLiteral("missing/new")),
         path(QStringLiteral("missing"))},
        {QStringLiteral("--rootPath=relative"), QStringLiteral("relative")},
        {QStringLiteral("--reRootPath=") + path(QStringLiteral("gone")), path(QStringLiteral("gone"))},
        {QStringLiteral("--rootPath=") + link, {}},
        {QStringLiteral("--reRootPath=") + link, {}},
        {QStringLiteral("--rootPath=") + file, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.argument.toStdString());
        EXPECT_EQ(runLauncher({row.argument}), 255);
        if (!row.absent.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(row.absent));
        }
    }
    EXPECT_EQ(modeOf(folder), mode_t(0500));
    EXPECT_EQ(modeOf(file), mode_t(0400));
    EXPECT_TRUE(launcherLog().contains("Failed to set named security info: "));
}

TEST_F(LauncherFolderPreparation, FolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const QString folder = path(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);

    EXPECT_EQ(runLauncher({QStringLiteral("--reRootPath=") + folder}), 255);
    EXPECT_EQ(modeOf(folder), mode_t(0500));
}

TEST_F(LauncherFolderPreparation, TheWholeRestOfTheLineIsTheFolder)
{
    EXPECT_EQ(runLauncher({QStringLiteral("--rootPath=") + path(QStringLiteral("a")),
                           QStringLiteral("--reRootPath=b")}),
              1);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a --reRootPath=b"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a"))));
}

TEST_F(LauncherFolderPreparation, ALinkNeverPreparesAFolder)
{
    // Not installed either: the download page goes to the recording opener.
    recordInstallLocation({});
    const QString bin = path(QStringLiteral("bin"));
    writeFile(QStringLiteral("bin/xdg-open"), "#!/bin/sh\necho \"$1\" >> \"$0.args\"\n");
    ASSERT_EQ(::chmod(QFile::encodeName(bin + QStringLiteral("/xdg-open")).constData(), 0755), 0);

    EXPECT_EQ(runLauncher({QStringLiteral("zorvagames://store/?--rootPath=")
                           + path(QStringLiteral("x"))},
                          bin),
              0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x"))));
}
