// The real post-update program: its options, the uninstaller-file replacement in real folders,
// and the removal of installed games against the local platform server.
#include "DevServer.h"
#include "SandboxHome.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// What one run of the program left behind. The exit code is -1 for a crash, so a crash can't pass
// for one of the expected codes 0 and 1.
struct Outcome
{
    int exitCode = -1;
    QString log;
};

class PostUpdateProgramTest : public SandboxHomeTest
{
protected:
    // Runs the program to its end in its own folder. Both output streams go into one log, so a
    // check finds a line whichever stream it was written to. A program still running after two
    // minutes fails the test here.
    Outcome run(const QStringList &arguments,
                const QString &program = QStringLiteral(ZG_POSTUPDATE))
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(QFileInfo(program).absolutePath());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(process.waitForFinished(120000)) << "the program did not end";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    // A missing file and an empty one both give an empty array, so a comparison with non-empty
    // text also proves that the file exists.
    static QByteArray content(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The replacement cases end with 1, the code for missing "qlib" sources, and the removal cases
// with 0, since no game is installed in them. With both options the replacement wins. The number
// after "unknown args" is one more than the arguments passed: 1 for none, 2 for "-h". An unknown
// option is reported but does not stop the mode that a known option chooses.
TEST_F(PostUpdateProgramTest, TheOptionsChooseTheMode)
{
    struct Case
    {
        QStringList arguments;
        const char *line;
        int exitCode;
    };
    const char *replace = "[rp] enter replace qlib files mode";
    const char *remove = "[rp] no need to remove games";
    const std::vector<Case> cases = {
        {{"-replace"}, replace, 1},
        {{"--replace"}, replace, 1},
        {{"-r"}, replace, 1},
        {{"-uninstallGame"}, remove, 0},
        {{"--uninstallGame"}, remove, 0},
        {{"-u"}, remove, 0},
        {{"-u", "-r"}, replace, 1},
        {{}, "[rp] unknown args:1", 1},
        {{"-h"}, "[rp] unknown args:2", 1},
        {{"--bogus", "-u"}, "argument error Unknown option 'bogus'.", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.log.toStdString();
        EXPECT_TRUE(result.log.contains(QLatin1String(c.line))) << result.log.toStdString();
    }
    // The table checks one line for a case. These two runs check the other half: "--bogus -u"
    // still reaches the removal, and "-u -r" does not enter it at all.
    EXPECT_TRUE(run({"--bogus", "-u"}).log.contains(QLatin1String(remove)));
    EXPECT_FALSE(run({"-u", "-r"}).log.contains(QLatin1String("[rp] enter remove games mode")));
}

// The program in a folder of a new client version below the installation root.
class ReplaceQlibTest : public PostUpdateProgramTest
{
protected:
    void SetUp() override
    {
        PostUpdateProgramTest::SetUp();
        // The replacement writes to the parent of the program's own folder, so the tests run a
        // copy whose parent is the sandbox's "root" and not the one the build made.
        program = path(QStringLiteral("root/1.18.41.0/ZorvaGamesPostUpdate"));
        QDir().mkpath(QFileInfo(program).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTUPDATE), program));
        // The copy must be executable to be started, so it gets the permissions of the built
        // program.
        QFile(program).setPermissions(QFile(QStringLiteral(ZG_POSTUPDATE)).permissions());
    }

    // The text "new <name>" lets a test tell a moved file from one that was already in the root.
    void placeSources(const QStringList &names)
    {
        for (const QString &name : names)
            writeFile(QStringLiteral("root/1.18.41.0/") + name, "new " + name.toUtf8());
    }

    QString root(const QString &name) const { return path(QStringLiteral("root/") + name); }

    QString program;
    // The first name has no ".exe": the program passes "qlib.exe" through
    // platform::programFileName, and "qlib" is the name expected here.
    const QStringList files{QStringLiteral("qlib"), QStringLiteral("qlib.msg"),
                            QStringLiteral("qlib.dat")};
};

// With an empty root there is nothing to back up: the files arrive, the sources are gone and no
// ".bak" appears.
TEST_F(ReplaceQlibTest, AFirstInstallationMovesTheFiles)
{
    placeSources(files);
    const Outcome result = run({"-r"}, program);
    EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
    // A missing target is only a warning, written once for each of the three files, and the exit
    // code stays 0.
    EXPECT_EQ(result.log.count(QLatin1String("not exist, maybe some strange")), 3);
    for (const QString &name : files) {
        EXPECT_EQ(content(root(name)), "new " + name.toUtf8()) << name.toStdString();
        EXPECT_FALSE(QFile::exists(root(QStringLiteral("1.18.41.0/") + name)));
        EXPECT_FALSE(QFile::exists(root(name + QStringLiteral(".bak"))));
    }
}

// Both cases start with "old" targets; the second also has "older" backups, as a previous update
// leaves them. A rename never overwrites, so the second case passes only when the older backup is
// removed first.
TEST_F(ReplaceQlibTest, EveryUpdateKeepsTheReplacedFilesAsFreshBackups)
{
    struct Case
    {
        const char *name;
        bool backups;
    };
    for (const Case &c : {Case{"targets, no backups", false},
                          Case{"targets and backups (the second update)", true}}) {
        SCOPED_TRACE(c.name);
        for (const QString &name : files) {
            writeFile(QStringLiteral("root/") + name, "old " + name.toUtf8());
            if (c.backups)
                writeFile(QStringLiteral("root/") + name + QStringLiteral(".bak"), "older");
            else
                QFile::remove(root(name + QStringLiteral(".bak")));
        }
        // The run before moved the sources away, so they are placed again for each case.
        placeSources(files);
        const Outcome result = run({"-r"}, program);
        EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
        for (const QString &name : files) {
            EXPECT_EQ(content(root(name)), "new " + name.toUtf8()) << name.toStdString();
            // "old", not "older": the backup is the file this run replaced.
            EXPECT_EQ(content(root(name + QStringLiteral(".bak"))), "old " + name.toUtf8());
        }
    }
}

TEST_F(ReplaceQlibTest, TheExitCodeFollowsTheProgramAndItsMessages)
{
    struct Case
    {
        const char *name;
        QStringList sources;
        int exitCode;
        QStringList moved;
    };
    // Without "qlib.dat" the other two move and the code is 0. Without "qlib.msg" the check before
    // the loop ends the process, so "qlib" stays where it is although its own source exists.
    // Without sources the same check gives 1.
    const std::vector<Case> cases = {
        {"qlib.dat missing", {"qlib", "qlib.msg"}, 0, {"qlib", "qlib.msg"}},
        {"qlib.msg missing", {"qlib", "qlib.dat"}, 1, {}},
        {"a second run without sources", {}, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves moved files in the root. They must go, or the existence check
        // below would count them for the next case.
        for (const QString &name : files) {
            QFile::remove(root(name));
            QFile::remove(root(QStringLiteral("1.18.41.0/") + name));
        }
        placeSources(c.sources);
        const Outcome result = run({"-r"}, program);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.log.toStdString();
        for (const QString &name : files)
            EXPECT_EQ(QFile::exists(root(name)), c.moved.contains(name)) << name.toStdString();
    }
}

// Installed games in the client's store, their folders and the server that answers for them.
class RemoveGamesTest : public PostUpdateProgramTest
{
protected:
    // The server is started first and its service settings are written after that, both before a
    // test runs the program.
    void SetUp() override
    {
        PostUpdateProgramTest::SetUp();
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
    }

    // Records a game as installed. VersionCode alone is enough, because the program takes the
    // first non-empty of its three version texts.
    void install(int gameId, const QString &version, const QString &folder)
    {
        settings::SettingsStore store;
        store.setValue(QStringLiteral("game/%1/VersionCode").arg(gameId), version);
        store.setValue(QStringLiteral("game/%1/InstallPath").arg(gameId), folder);
        // The program is another process, so the values have to be written out before it starts.
        store.sync();
    }

    // Game 12's version 2.0.0 on disk (one name in other letter case), with an unlisted file
    // when `unlisted`, an owned "saves" folder and the downloader's state.
    QString installSampleQuest(bool unlisted)
    {
        const QString folder = path(QStringLiteral("games/SampleQuest"));
        for (const char *file : {"bin/SampleQuest", "Data/World.PAK", "data/music.pak",
                                 "old/legacy.pak", "saves/slot1", ".dlstorage/state"})
            writeFile(QStringLiteral("games/SampleQuest/") + QLatin1String(file), "x");
        if (unlisted)
            writeFile(QStringLiteral("games/SampleQuest/extra/notes.txt"), "mine");
        install(12, QStringLiteral("2.0.0"), folder);
        return folder;
    }

    // The folder that holds a game's two list files, named by the version: for game 12 at 2.0.0
    // these are "2.0.0" and "2.0.0_patch".
    static QString listFolder(int gameId)
    {
        return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))
               + QStringLiteral("/ZorvaGames/ZorvaGamesInstaller/game/") + QString::number(gameId);
    }

    DevServer server;
};

TEST_F(RemoveGamesTest, KeptTitlesAndEmulatorGamesSendNothing)
{
    struct Case
    {
        const char *name;
        QList<int> games;
        bool nubo;
    };
    // The first two cases store the emulator flag as false, so the id alone keeps these titles.
    // Game 12 is removed in the other tests, so here the flag alone keeps it.
    for (const Case &c : {Case{"37, 92 and 101", {37, 92, 101}, false}, Case{"69", {69}, false},
                          Case{"an emulator game", {12}, true}}) {
        SCOPED_TRACE(c.name);
        // The games of the case before are forgotten, or they would be looked at again in this
        // run.
        settings::SettingsStore().remove(QStringLiteral("game"));
        for (const int id : c.games) {
            install(id, QStringLiteral("1.0"), path(QStringLiteral("games/%1").arg(id)));
            writeFile(QStringLiteral("games/%1/file").arg(id), "x");
            settings::SettingsStore().setValue(QStringLiteral("game/%1/isNuboGame").arg(id),
                                               c.nubo);
        }
        const Outcome result = run({"-u"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.log.contains(QLatin1String("[rp] no need to remove games")))
            << result.log.toStdString();
        for (const int id : c.games)
            EXPECT_TRUE(QFile::exists(path(QStringLiteral("games/%1/file").arg(id))));
    }
    // Looked at once after all the cases: not one of these runs asked for a file list.
    EXPECT_TRUE(server.requestsTo("/app/v1/file_distribution/download_app").isEmpty());
}

// Game 36 is removed as a whole folder, so a wrong install path would take everything below it.
// The home folder and the root are refused. A refused game has still ended, so the run reports
// that all games are removed and exits with 0.
TEST_F(RemoveGamesTest, AWholeFolderTitleGoesButNeverAHomeOrTheRoot)
{
    struct Case
    {
        const char *name;
        QString folder;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"its own folder", path(QStringLiteral("games/R418")), true},
        {"the home folder", QDir::homePath(), false},
        {"the root", QStringLiteral("/"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("games/R418/r418.bin"), "x");
        // The same id is installed again for each case, which overwrites the path; one game is
        // installed at a time.
        install(36, QStringLiteral("1.0"), c.folder);
        const Outcome result = run({"-u"});
        EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
        EXPECT_TRUE(result.log.contains(QLatin1String("all games removed")));
        EXPECT_EQ(!QFileInfo::exists(c.folder), c.removed);
        // The refusal must be logged in the refused cases and must not appear for the game's own
        // folder.
        EXPECT_EQ(result.log.contains(QLatin1String("[rp] remove game 36 refused")), !c.removed);
        EXPECT_TRUE(QDir::home().exists());
    }
}

// The sample has one file that no list names, so the game's folder has to survive with just that
// file in it, while the listed files, the owned "saves" folder and the downloader's state go.
TEST_F(RemoveGamesTest, AListedGameLosesExactlyItsListedFiles)
{
    const QString folder = installSampleQuest(true);
    // A patch list left by an interrupted run is used again: it ends at its first empty line.
    QDir().mkpath(listFolder(12));
    {
        QFile left(listFolder(12) + QStringLiteral("/2.0.0_patch"));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        // "extra" stands after the empty line and so is not read as an entry; that is why
        // extra/notes.txt is still there at the end.
        left.write("saves\n\nextra\n");
    }
    const Outcome result = run({"-u"});
    EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
    EXPECT_TRUE(result.log.contains(QLatin1String("[rp] remove game 12 succ with file by file")));
    for (const char *gone : {"bin/SampleQuest", "Data/World.PAK", "data/music.pak",
                             "old/legacy.pak", "saves", ".dlstorage"})
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(gone))) << gone;
    EXPECT_EQ(content(folder + QStringLiteral("/extra/notes.txt")), "mine");
    // Both list files are deleted once the removal has used them, the one left by the earlier run
    // included.
    EXPECT_FALSE(QFileInfo::exists(listFolder(12) + QStringLiteral("/2.0.0")));
    EXPECT_FALSE(QFileInfo::exists(listFolder(12) + QStringLiteral("/2.0.0_patch")));
    // The installed-game record is still requested, once, although a patch list was already there.
    EXPECT_EQ(server.requestsTo("/app/v1/game_library/app").size(), 1);
}

// With no unlisted file left the game's folder itself goes too, but the removal stops there: the
// parent "games" stays.
TEST_F(RemoveGamesTest, AFullyListedGameLeavesNoFolder)
{
    const QString folder = installSampleQuest(false);
    const Outcome result = run({"-u"});
    EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QDir(path(QStringLiteral("games"))).exists());
}

TEST_F(RemoveGamesTest, OwnedPathsNeverReachOutsideTheGame)
{
    const QString folder = installSampleQuest(false);
    writeFile(QStringLiteral("outside/x"), "keep");
    writeFile(QStringLiteral("abs/y"), "keep");
    // Both links lead to the same outside folder. "link" is listed itself, while "via" is only a
    // step on the way to a listed file.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), folder + QStringLiteral("/link")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), folder + QStringLiteral("/via")));
    DevServer::Reply reply;
    // Four owned paths: one that climbs out with "..", an absolute one, a link, and a file reached
    // through a link.
    reply.body = QStringLiteral(R"({"code":200,"msg":"ok","data":{"game_owned_paths":[
        {"path":"../outside"},{"path":"%1"},{"path":"link"},{"path":"via/x"}]}})")
                     .arg(path(QStringLiteral("abs")))
                     .toUtf8();
    server.script("GET", "/app/v1/game_library/app", reply);
    const Outcome result = run({"-u"});
    EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
    EXPECT_EQ(content(path(QStringLiteral("outside/x"))), "keep");
    EXPECT_EQ(content(path(QStringLiteral("abs/y"))), "keep");
    // isSymLink looks at the link itself. The link is removed as an entry of the game's folder,
    // and what it points to keeps its content.
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/link")).isSymLink());
    // The three skipped paths are "../outside", the absolute one and "via/x"; "link" is not among
    // them.
    EXPECT_EQ(result.log.count(QLatin1String("skipped")), 3) << result.log.toStdString();
}

TEST_F(RemoveGamesTest, AVersionThatIsNoPlainNameFailsAloneAndTheRunWaitsForBoth)
{
    // Both games are answered with one file, "keep". Game 12's stored version "../v" would name
    // the file "v" beside the list folders, here another file that names "keep" too.
    DevServer::Reply reply;
    reply.body = R"({"code":200,"msg":"ok","data":{"main_content":{"files":[{"path":"keep"}]}}})";
    server.script("GET", "/app/v1/file_distribution/download_app", reply, 2);
    writeFile(QStringLiteral("games/12/keep"), "x");
    install(12, QStringLiteral("../v"), path(QStringLiteral("games/12")));
    writeFile(QStringLiteral("games/201/keep"), "x");
    install(201, QStringLiteral("1.0.0"), path(QStringLiteral("games/201")));
    // The place "../v" leads to from game 12's list folder: "game/12/../v" is "game/v".
    const QString beside = QFileInfo(listFolder(12)).absolutePath() + QStringLiteral("/v");
    QDir().mkpath(QFileInfo(beside).absolutePath());
    {
        QFile other(beside);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("keep\n");
    }

    const Outcome result = run({"-u"});
    EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
    // Both ends are in the log, so the failure of game 12 did not end the process before game 201
    // was done.
    EXPECT_TRUE(result.log.contains(QLatin1String("remove game 12 end")));
    EXPECT_TRUE(result.log.contains(QLatin1String("remove game 201 end")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("games/201"))));
    // Had the file "v" been taken as game 12's list, its entry "keep" would have deleted this one.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("games/12/keep"))));
    EXPECT_EQ(content(beside), "keep\n");
    EXPECT_FALSE(QFileInfo::exists(listFolder(12)));
    // The one request belongs to game 201. Game 12 fails before anything is sent and leaves no
    // list folder.
    EXPECT_EQ(server.requestsTo("/app/v1/file_distribution/download_app").size(), 1);
}

// A failed file list, or a body that is not JSON despite status 200, leaves the game's files
// alone. A failed installed-game record costs only the owned paths: the listed files still go, but
// "saves", which that record would name, stays. The run ends with 0 in all three cases.
TEST_F(RemoveGamesTest, AFailedReplyDeletesNothingItDidNotList)
{
    struct Case
    {
        const char *name;
        const char *path;
        int status;
        QByteArray body;
        bool filesGone;
    };
    const std::vector<Case> cases = {
        {"download information answered with an error", "/app/v1/file_distribution/download_app",
         500, R"({"code":500,"msg":"down"})", false},
        {"a reply body ok", "/app/v1/file_distribution/download_app", 200, "ok", false},
        {"installed-game record answered with an error", "/app/v1/game_library/app", 500,
         R"({"code":500,"msg":"down"})", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = installSampleQuest(false);
        DevServer::Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        server.script("GET", c.path, reply);
        const Outcome result = run({"-u"});
        EXPECT_EQ(result.exitCode, 0) << result.log.toStdString();
        EXPECT_TRUE(result.log.contains(QLatin1String("all games removed")));
        EXPECT_EQ(!QFileInfo::exists(folder + QStringLiteral("/bin/SampleQuest")), c.filesGone);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/saves/slot1")));
        // No patch list remains in any of the cases; the version list is checked only where the
        // file list itself failed.
        EXPECT_FALSE(QFileInfo::exists(listFolder(12) + QStringLiteral("/2.0.0_patch")));
        if (!c.filesGone)
            EXPECT_FALSE(QFileInfo::exists(listFolder(12) + QStringLiteral("/2.0.0")));
        // Clears what this case left on disk, so the next one starts from freshly written files.
        QDir(path(QStringLiteral("games"))).removeRecursively();
    }
}

} // namespace
