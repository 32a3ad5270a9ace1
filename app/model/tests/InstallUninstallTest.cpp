// Uninstalling a regular game: by its own uninstaller, from the version's file lists, or as a
// whole folder, with the game library filled through the web API.
#include "GameRegularModel.h"
#include "ChildStarter.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "EnvironmentOverride.h"
#include "InstallTestSupport.h"
#include "ClientUninstallProtection.h"

#include "File.h"
#include "Locations.h"
#include "ProcessUtil.h"
#include "ShellLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

class InstallUninstallTest : public InstallTest
{
protected:
    void TearDown() override
    {
        for (auto &process : processes) {
            process->kill();
            process->waitForFinished();
        }
        InstallTest::TearDown();
    }

    QString installFolder(int gameId, const QString &relative = {})
    {
        const QString folder
            = path(relative.isEmpty() ? QStringLiteral("games/%1").arg(gameId) : relative);
        QDir().mkpath(folder);
        repository->setInstallPath(gameId, folder);
        return folder;
    }

    // A file below the sandbox, by its absolute path.
    QString put(const QString &absolute, const QByteArray &content = "x")
    {
        return writeFile(QDir(path()).relativeFilePath(absolute), content);
    }

    // The version's file list in the game's list folder.
    QString writeList(int gameId, const QString &name, const QByteArray &lines)
    {
        return put(Util::File::writeLocation(Util::File::kGame) + QStringLiteral("/%1/").arg(gameId)
                       + name,
                   lines);
    }

    // Desktop and programs entries recorded as the game's shortcut.
    void giveShortcuts(int gameId)
    {
        shortcut = put(path(QStringLiteral("desktop/%1.desktop").arg(gameId)));
        startMenu = put(path(QStringLiteral("programs/%1.desktop").arg(gameId)));
        repository->setShortcutPath(gameId, shortcut);
        repository->setStartMenuPath(gameId, startMenu);
    }

    QString dropFile(int gameId) const
    {
        return Util::File::serviceGamesFolder() + QString::number(gameId)
               + QStringLiteral("/uninstall");
    }

    // A copy of a program that runs until it is ended, started from `executable`.
    QProcess &startStandIn(const QString &executable)
    {
        QDir().mkpath(QFileInfo(executable).absolutePath());
        EXPECT_TRUE(
            QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), executable));
        processes.push_back(std::make_unique<QProcess>());
        QProcess &process = *processes.back();
        process.start(executable, {QStringLiteral("1000")});
        EXPECT_TRUE(process.waitForStarted());
        return process;
    }

    QString shortcut;
    QString startMenu;
    std::vector<std::unique_ptr<QProcess>> processes;
};

// ---- the game's own uninstaller ----

class InstallUninstallerTest : public InstallUninstallTest
{
protected:
    void TearDown() override
    {
        platform::ShellLayer::setInstance(nullptr);
        InstallUninstallTest::TearDown();
    }

    // The installer stand-in placed at `program` with `script`, recorded as the game's
    // uninstaller with its parameters.
    void recordUninstaller(int gameId, const QString &program, const QByteArray &script)
    {
        QDir().mkpath(QFileInfo(program).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
        put(program + ".script", script);
        repository->setInstallerFlag(gameId);
        repository->setUninstallPath(gameId, program);
        repository->setUninstParams(gameId, QStringLiteral("/S --dir \"a b\""));
    }

    // The argument lists the stand-in recorded, one per run.
    static std::vector<QStringList> runs(const QString &program)
    {
        std::vector<QStringList> argvs;
        QFile record(program + ".record");
        if (!record.open(QIODevice::ReadOnly))
            return argvs;
        for (const QByteArray &line : record.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList argv;
            for (const QJsonValue &argument : QJsonDocument::fromJson(line)["argv"].toArray())
                argv << argument.toString();
            argvs.push_back(argv.mid(1));
        }
        return argvs;
    }
};

TEST_F(InstallUninstallerTest, UninstallerOutcomes)
{
    struct Case
    {
        const char *name;
        QByteArray script;
        int shellAnswer; // -1: the real elevated start
        bool result;
        int runs;
    };
    const Case cases[] = {
        {"exit 0", "record\nexit 0\n", -1, true, 1},
        {"exit 3", "record\nexit 3\n", -1, false, 1},
        {"refused", "record\n", platform::kErrorCancelled, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = installFolder(12);
        const QString uninstaller = folder + "/tools/uninstall";
        QDir(folder).removeRecursively();
        recordUninstaller(12, uninstaller, c.script);
        put(folder + "/game.bin");
        giveShortcuts(12);
        QFile::remove(dropFile(12));
        if (c.shellAnswer >= 0)
            platform::ShellLayer::setInstance(
                std::make_shared<platform::ScriptedShellLayer>(c.shellAnswer));

        EXPECT_EQ(model->uninstallGame(12), c.result);

        platform::ShellLayer::setInstance(nullptr);
        const std::vector<QStringList> seen = runs(uninstaller);
        ASSERT_EQ(int(seen.size()), c.runs);
        if (c.runs) {
            EXPECT_EQ(seen.front(), (QStringList{"/S", "--dir", "a b"}));
        }
        EXPECT_EQ(exists(shortcut), !c.result);
        EXPECT_EQ(exists(startMenu), !c.result);
        EXPECT_EQ(exists(uninstaller), !c.result);
        EXPECT_TRUE(exists(folder + "/game.bin")) << "the client removes nothing itself";
        EXPECT_EQ(QFile(dropFile(12)).size(), 1);
    }
}

TEST_F(InstallUninstallerTest, UninstallerOutsideTheInstallFolderNeverRuns)
{
    installFolder(12);
    const QString elsewhere = path("elsewhere/uninstall");
    recordUninstaller(12, elsewhere, "record\nexit 0\n");
    giveShortcuts(12);

    EXPECT_FALSE(model->uninstallGame(12));

    EXPECT_TRUE(runs(elsewhere).empty());
    EXPECT_TRUE(exists(shortcut));
    EXPECT_TRUE(exists(dropFile(12)));
}

TEST_F(InstallUninstallerTest, InstallerFlagWithoutUninstallerLeavesTheRemovalToTheClient)
{
    const QString folder = installFolder(36);
    put(folder + "/game.bin");
    repository->setInstallerFlag(36);

    EXPECT_TRUE(model->uninstallGame(36));

    EXPECT_FALSE(exists(folder));
}

// ---- listed mode ----

TEST_F(InstallUninstallTest, ListedModeRemovesTheListedFilesWhateverTheirCase)
{
    const QString folder = installFolder(12);
    put(folder + "/Data/Level1.PAK");
    put(folder + "/bin/Game.bin");
    const QString unlisted = put(folder + "/saves/slot1.sav");
    put(folder + "/.dlstorage/Downloading/12_app.state");
    repository->setVersionCode(12, QStringLiteral("1.0"));
    const QString list = writeList(12, "1.0", "data/level1.pak\r\nBIN/GAME.BIN\n\n   \n");
    giveShortcuts(12);

    EXPECT_TRUE(model->uninstallGame(12));

    EXPECT_FALSE(exists(folder + "/Data"));
    EXPECT_FALSE(exists(folder + "/bin"));
    EXPECT_FALSE(exists(folder + "/.dlstorage"));
    EXPECT_TRUE(exists(unlisted));
    EXPECT_FALSE(exists(list));
    EXPECT_FALSE(exists(shortcut));
    EXPECT_FALSE(exists(startMenu));
    EXPECT_EQ(QFile(dropFile(12)).size(), 1);
}

TEST_F(InstallUninstallTest, ListedModeRemovesTheEmptiedInstallFolder)
{
    const QString folder = installFolder(12);
    put(folder + "/a/one.bin");
    put(folder + "/b/two.bin");
    put(folder + "/.dlstorage/manifest");
    repository->setVersionCode(12, QStringLiteral("1.0"));
    writeList(12, "1.0", "a/one.bin\nb\\two.bin\n");

    EXPECT_TRUE(model->uninstallGame(12));

    EXPECT_FALSE(exists(folder));
}

TEST_F(InstallUninstallTest, PatchListIsReadUpToItsFirstEmptyLineAndStaysInsideTheFolder)
{
    LogCapture log;
    const QString folder = installFolder(12);
    const QString outside = put(path("games/outside.bin"));
    put(folder + "/patch/added/file.bin");
    const QString afterGap = put(folder + "/later.bin");
    const QString kept = put(folder + "/keep.bin");
    repository->setVersionCode(12, QStringLiteral("2.0"));
    const QString list = writeList(12, "2.0_patch", "../outside.bin\npatch/added\n\nlater.bin\n");

    model->removePatchFiles(12, QStringLiteral("2.0"));

    EXPECT_TRUE(exists(outside));
    EXPECT_FALSE(exists(folder + "/patch/added"));
    EXPECT_TRUE(exists(afterGap));
    EXPECT_TRUE(exists(kept));
    EXPECT_FALSE(exists(list));
    EXPECT_EQ(log.count("patch list entry ../outside.bin of game 12 skipped"), 1) << log.text();
}

TEST_F(InstallUninstallTest, FileListLineOutsideTheFolderIsSkipped)
{
    const QString folder = installFolder(12);
    const QString outside = put(path("games/outside.bin"));
    const QString listed = put(folder + "/in.bin");
    repository->setVersionCode(12, QStringLiteral("1.0"));
    writeList(12, "1.0", "../outside.bin\nin.bin\n");

    EXPECT_TRUE(model->uninstallGame(12));

    EXPECT_TRUE(exists(outside));
    EXPECT_FALSE(exists(listed));
}

TEST_F(InstallUninstallTest, VersionTextNamingAFileOutsideTheListFolderIsRefused)
{
    const QString folder = installFolder(12);
    const QString listed = put(folder + "/in.bin");
    const QString victim = put(path("victim.txt"), "in.bin\n");
    const QString escaping
        = QDir(Util::File::writeLocation(Util::File::kGame) + "/12").relativeFilePath(victim);
    repository->setVersionCode(12, escaping);

    EXPECT_TRUE(model->uninstallGame(12));

    EXPECT_TRUE(exists(victim));
    EXPECT_TRUE(exists(listed));
}

// ---- whole-folder mode ----

TEST_F(InstallUninstallTest, WholeFolderModeRemovesTheInstallFolder)
{
    const QString folder = installFolder(36);
    put(folder + "/bin/game.bin");
    put(folder + "/.dlstorage/state");
    giveShortcuts(36);

    EXPECT_TRUE(model->uninstallGame(36));

    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(exists(shortcut));
    EXPECT_TRUE(exists(dropFile(36)));
}

TEST_F(InstallUninstallTest, WholeFolderModeRefusesFoldersThatAreNoGameFolder)
{
    // Home and the machine root lie in the sandbox, so a guard that fails removes nothing else.
    const EnvironmentOverride home("HOME", path("home/player"));
    const EnvironmentOverride machine("ZORVA_MACHINE_ROOT", path("machine"));
    repository->setDefaultGamePath(path("library"));
    struct Case
    {
        const char *name;
        QString folder;
    };
    const Case cases[] = {
        {"home folder", path("home/player")},
        {"ancestor of home", path("home")},
        {"machine root", path("machine")},
        {"default game path", path("library")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        QDir().mkpath(c.folder);
        repository->setInstallPath(36, c.folder);
        const QString sentinel = put(c.folder + "/sentinel.bin");
        giveShortcuts(36);
        QFile::remove(dropFile(36));

        EXPECT_FALSE(model->uninstallGame(36));

        EXPECT_TRUE(exists(sentinel));
        EXPECT_TRUE(exists(shortcut));
        EXPECT_TRUE(exists(dropFile(36)));
        EXPECT_EQ(log.count("uninstall of game 36 refused"), 1) << log.text();
    }
}

TEST_F(InstallUninstallTest, GuardRefusesRootsSystemAndProgramFolders)
{
    // Folders no test may risk removing are checked through the guard alone.
    struct Case
    {
        const char *name;
        QString folder;
        bool allowed;
    };
    const Case cases[] = {
        {"root", "/", false},
        {"root with a trailing separator", "//", false},
        {"/usr", "/usr", false},
        {"/usr/local in another case", "/USR/Local/", false},
        {"/opt", "/opt", false},
        {"/etc", "/etc", false},
        {"/var with a trailing separator", "/var/", false},
        {"/home", "/home", false},
        {"/srv", "/srv", false},
        {"/tmp", "/tmp", false},
        {"a top-level folder in other words", "/usr/../boot", false},
        {"a link to a top-level folder", path("etc-link"), false},
        {"below /opt", "/opt/games/quest", true},
        {"program folder", QCoreApplication::applicationDirPath(), false},
        {"ancestor of the program folder",
         QFileInfo(QCoreApplication::applicationDirPath()).absolutePath(), false},
        {"a game folder", path("games/12"), true},
        {"empty", "", false},
    };
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), path("etc-link")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_EQ(UninstallFolderGuard::mayRemove(c.folder, clientUninstallProtection(), &reason), c.allowed)
            << reason.toStdString();
    }
}

// ---- shortcuts ----

TEST_F(InstallUninstallTest, SharedShortcutsStay)
{
    struct Case
    {
        const char *name;
        int gameId;
    };
    const Case cases[] = {{"V63 volume with both installed", 81}, {"Y38 main app", 132}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int volume : {1, 81}) {
            put(installFolder(volume) + "/game.bin");
            repository->setVersionCode(volume, QStringLiteral("1.0"));
        }
        installFolder(c.gameId);
        giveShortcuts(c.gameId);

        model->removeShortcuts(c.gameId);

        EXPECT_TRUE(exists(shortcut));
        EXPECT_TRUE(exists(startMenu));
    }
}

TEST_F(InstallUninstallTest, MultiPackageT559GameKeepsItsShortcutsWhileTwoPackagesRemain)
{
    ASSERT_TRUE(fetchDetail(37, "\"multi_pkg_support\":true,\"multi_pkg_info\":["
                                "{\"pkg_index\":\"a\"},{\"pkg_index\":\"b\"}]"));
    for (const char *package : {"a", "b"}) {
        const QString folder = path(QStringLiteral("games/37/%1").arg(package));
        put(folder + "/game.bin");
        repository->setInstallPath(37, folder, QString::fromLatin1(package));
        repository->setPkgIndex(37, QString::fromLatin1(package));
        repository->setVersionCode(37, QStringLiteral("1.0"));
    }
    ASSERT_TRUE(repository->isT559Game(37));
    giveShortcuts(37);

    model->removeShortcuts(37);

    EXPECT_TRUE(exists(shortcut));
}

// ---- the game's processes ----

TEST_F(InstallUninstallTest, GameProcessesAreClosedButNotSameNamedOnesElsewhere)
{
    const QString folder = installFolder(12);
    repository->setStartupPath(12, QStringLiteral("bin/Game"));
    QProcess &game = startStandIn(folder + "/bin/Game");
    QProcess &other = startStandIn(path("elsewhere/bin/Game"));

    EXPECT_TRUE(model->uninstallGame(12));

    EXPECT_TRUE(game.waitForFinished());
    EXPECT_TRUE(Util::isProcessAlive(quint32(other.processId())));
}

TEST_F(InstallUninstallTest, K204EditionsCloseTheirTitleOnlyWhileNoPipelineUsesItAndDropTheirData)
{
    const QString data = Util::File::writeLocation(Util::File::standardLocationOf(2));
    const QString otherData = put(Util::File::writeLocation(Util::File::standardLocationOf(3))
                                  + QStringLiteral("/config.ini"));
    LauncherMgr *main = LauncherMgr::instanceOf(0);
    const struct
    {
        const char *name;
        bool installed;
        bool dataFolder;
        int mainState; // edition 0's pipeline
        bool titleClosed;
    } cases[] = {
        {"a patch runs through the title", true, true, 8, false},
        {"an extend download runs through the title", true, true, 11, false},
        {"no pipeline uses the title", true, true, 0, true},
        {"no install folder", false, true, 0, false},
        {"no data folder", true, false, 0, true},
    };
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++run;
        if (c.mainState == 11) {
            // Edition 0's title already runs its extend download: the state watches it.
            platform::StartRequest request;
            request.program = QStandardPaths::findExecutable(QStringLiteral("sleep"));
            request.arguments = QStringList{QStringLiteral("1000")};
            int error = 0;
            std::shared_ptr<platform::StartedChild> running
                = platform::ChildStarter::instance()->start(request, &error);
            ASSERT_TRUE(running) << error;
            LauncherConfig::instanceOf(0)->setGameProcess(running);
        }
        main->enter(c.mainState);
        QProcess *title = nullptr;
        if (c.installed) {
            const QString folder = installFolder(62, QStringLiteral("oct/%1").arg(run));
            repository->setStartupPath(62, QStringLiteral("Client/Binaries/Win64/tarnfell.exe"));
            title = &startStandIn(folder + QStringLiteral("/Client/Binaries/Win64/tarnfell.exe"));
        } else {
            repository->setInstallPath(62, path(QStringLiteral("gone")));
        }
        if (c.dataFolder)
            put(data + QStringLiteral("/config.ini"));

        EXPECT_TRUE(model->uninstallGame(62));

        if (title && c.titleClosed) {
            EXPECT_TRUE(title->waitForFinished());
        }
        if (title && !c.titleClosed) {
            EXPECT_TRUE(Util::isProcessAlive(quint32(title->processId())));
        }
        EXPECT_FALSE(QFileInfo::exists(data));
        EXPECT_TRUE(QFileInfo::exists(otherData)) << "another edition's data stays";
        LauncherConfig::instanceOf(0)->stopGameProcess(); // the extend download's title
    }
    main->enter(0);
}
