// Locating an existing install: the state-file search, the folder checks, the launcher that makes
// a folder writable, and the adoption of the found install from the web API's download data.
#include "Directories.h"
#include "DiskLayer.h"
#include "GameRepositionModel.h"
#include "LibraryTest.h"
#include "MiscModel.h"
#include "RegTool.h"
#include "Registry.h"
#include "SettingsStore.h"
#include "ShellLayer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>

namespace {

// The id is part of the state file's name, "7_app.state", for which the search looks.
constexpr int kGame = 7;
const QByteArray kDownloadAppPath = "/app/v1/file_distribution/download_app";

// Base for the tests here. It answers the question whether a folder is writable itself, with yes
// by default, so that results don't depend on the rights of the machine. That answer and the shell
// layer are set globally and have to be reset in TearDown, or they would carry over into the next
// test.
class RepositionTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // A test that needs another answer sets its own after this, and the last one set counts.
        Util::setDirWritableAnswer([](const QString &) { return true; });
        model = ModelProvider::getModel<GameRepositionModel>();
    }
    void TearDown() override
    {
        Util::setDirWritableAnswer({});
        platform::ShellLayer::setInstance(nullptr);
        LibraryTest::TearDown();
    }

    // A state file of the game at `relative` (below the sandbox).
    QString stateFile(const QString &relative, const QByteArray &content = "{}") const
    {
        return writeFile(relative, content);
    }

    // Code 1 means found and usable, with the state file's path in msg. Code 0 is a failure, with
    // a message key such as "game_file_not_found" in msg.
    struct Finish
    {
        int code = -1;
        QString msg;
    };
    // Runs one search; nothing when it ended without a finish signal.
    std::optional<Finish> search(const QString &folder)
    {
        QSignalSpy started(model.get(), &GameRepositionModel::sigFileNameStart);
        QSignalSpy finished(model.get(), &GameRepositionModel::sigFindFileNameFinish);
        // The spies are read right after this call, so the search has to finish before
        // findFileName returns.
        model->findFileName(kGame, folder);
        EXPECT_EQ(started.count(), 1);
        // A cancelled search sends the start signal but no finish signal, which callers see as an
        // empty optional.
        if (finished.isEmpty())
            return std::nullopt;
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(finished[0][0].toInt(), kGame);
        return Finish{finished[0][1].toInt(), finished[0][2].toString()};
    }

    std::shared_ptr<GameRepositionModel> model;
};

} // namespace

// ---- search ----

TEST_F(RepositionTest, StateFileIsFoundFromTheGameFolderAndAnyAncestor)
{
    // The second file is a decoy: "17_app.state" ends in "7_app.state", so a match on the end of
    // the name alone would accept it for game 7.
    const QString found = stateFile("library/games/Seven/.dlstorage/downloading/7_app.state");
    stateFile("library/games/Other/.dlstorage/downloading/17_app.state");

    struct Case
    {
        const char *name;
        QString folder;
        int code;
    };
    // The search matches the .dlstorage folder as part of the path, so starting inside that folder
    // finds nothing although the file lies below it.
    const Case cases[] = {
        {"game folder", path("library/games/Seven"), 1},
        {"parent", path("library/games"), 1},
        {"ancestor", path("library"), 1},
        {"the .dlstorage folder itself", path("library/games/Seven/.dlstorage"), 0},
        {"missing folder", path("nowhere"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto finish = search(c.folder);
        ASSERT_TRUE(finish);
        EXPECT_EQ(finish->code, c.code);
        EXPECT_EQ(finish->msg, c.code == 1 ? found : QStringLiteral("game_file_not_found"));
    }
}

// The exclusion compares the whole folder name and ignores case.
TEST_F(RepositionTest, TempAndCacheFoldersAreNotEnteredInAnyCase)
{
    for (const char *excluded : {"Temp", "cache", "CACHE", "tEmP"}) {
        SCOPED_TRACE(excluded);
        // Each name gets its own root, so a state file from an earlier round cannot be found in a
        // later one.
        const QString root = QStringLiteral("excluded-%1").arg(excluded);
        stateFile(root + "/" + excluded + "/Seven/.dlstorage/downloading/7_app.state");
        const auto finish = search(path(root));
        ASSERT_TRUE(finish);
        EXPECT_EQ(finish->code, 0);
    }
    // A folder merely containing the word is entered.
    stateFile("near/Temporary/Seven/.dlstorage/downloading/7_app.state");
    EXPECT_EQ(search(path("near"))->code, 1);
}

// The file's path is reported with its real spelling. gameFolderOf then has to cut off the
// state-file part without regard to case, so "variant/X/.DLStorage/Downloading/7_app.state" gives
// "variant/X/", with the slash at the end.
TEST_F(RepositionTest, LetterCaseVariantGivesTheRightGameFolder)
{
    const QString found = stateFile("variant/X/.DLStorage/Downloading/7_app.state");
    const auto finish = search(path("variant"));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->code, 1);
    EXPECT_EQ(finish->msg, found);
    EXPECT_EQ(GameRepositionModel::gameFolderOf(found, kGame), path("variant/X/"));
}

TEST_F(RepositionTest, CancelEndsTheSearchSilentlyAndTheNextSearchRuns)
{
    stateFile("cancel/Seven/.dlstorage/downloading/7_app.state");
    // The player cancels once the search has begun.
    const auto connection = QObject::connect(model.get(), &GameRepositionModel::sigFileNameStart,
                                    model.get(), &GameRepositionModel::onCancel);
    // The cancel arrives inside findFileName, during the start signal, and the search has to end
    // without a finish signal.
    EXPECT_FALSE(search(path("cancel")));
    // Without this the second search would be cancelled at its start as well.
    QObject::disconnect(connection);

    // The same folder is searched again: the earlier cancel must not stick to the model.
    const auto finish = search(path("cancel"));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->code, 1);
}

// ---- folder checks ----

TEST_F(RepositionTest, ValidityRefusesRootsAndProtectedFoldersThemselvesOnly)
{
    // The configured list mixes an entry with a closing slash, an empty one and one without the
    // slash. The empty entry must not match other folders, which the plain folder among the cases
    // would reveal.
    server.script("GET", "/app/v1/config/init",
                  apiReply(200, R"({"protected_install_paths":["/srv/Games/","","/srv/Tools"]})"));
    const auto misc = ModelProvider::getModel<MiscModel>();
    misc->checkForceUpgrade();
    // The configuration arrives asynchronously; asking before it is there would test the built-in
    // folders alone.
    ASSERT_TRUE(waitUntil([&] { return !misc->clientConfig().protected_install_paths.empty(); }));

    // checkValidity takes a folder with the state-file part appended, so each case adds this
    // pattern. With an empty folder only the pattern is left, and that is refused.
    const QString pattern = GameRepositionModel::stateFilePattern(kGame);
    struct Case
    {
        const char *name;
        QString folder;
        bool valid;
    };
    // Protection covers the folder itself and not what lies below: "/opt/" is refused,
    // "/opt/Seven/" is accepted. Letter case and a missing closing slash make no difference, so
    // "/srv/tools/" matches the entry "/srv/Tools".
    const Case cases[] = {
        {"machine root", "/", false},
        {"program files", "/opt/", false},
        {"program files, other case", "/OPT/", false},
        {"local programs", "/usr/local/", false},
        {"system folder", "/usr/", false},
        {"configured folder", "/srv/Games/", false},
        {"configured folder, other case", "/SRV/games/", false},
        {"configured folder written without its slash", "/srv/tools/", false},
        {"below program files", "/opt/Seven/", true},
        {"below the configured folder", "/srv/Games/Seven/", true},
        {"a plain folder", path("games/Seven/"), true},
        {"no pattern", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model->checkValidity(c.folder + pattern, kGame), c.valid);
    }
    // Every drive designation (the home folder, a mount point) is a drive root.
    for (const QString &drive : platform::DiskLayer::instance()->drives()) {
        SCOPED_TRACE(drive.toStdString());
        EXPECT_FALSE(model->checkValidity(drive + pattern, kGame));
    }
}

TEST_F(RepositionTest, InvalidFolderIsReportedAsIllegal)
{
    // The folder is unwritable on purpose. The message expected at the end is still the one for an
    // illegal path, so the validity check has to win over the test for write access.
    Util::setDirWritableAnswer([](const QString &) { return false; });
    const QString found = stateFile("illegal/Seven/.dlstorage/downloading/7_app.state");
    // The sandbox itself is not protected; a configured entry makes the game folder so.
    server.script("GET", "/app/v1/config/init",
                  apiReply(200, "{\"protected_install_paths\":[\"" + path("illegal/Seven/").toUtf8() + "\"]}"));
    const auto misc = ModelProvider::getModel<MiscModel>();
    misc->checkForceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return !misc->clientConfig().protected_install_paths.empty(); }));

    const auto finish = search(path("illegal"));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->code, 0);
    EXPECT_EQ(finish->msg, "game_file_path_illegal");
}

// ---- making the folder writable ----

class LauncherTest : public RepositionTest
{
protected:
    // Prepares a game folder that is not writable until the launcher has run: the answer set at
    // the end depends on the record file the launcher leaves behind.
    void SetUp() override
    {
        // Has to come first, since it sets the answer "writable", which this method replaces
        // below.
        RepositionTest::SetUp();
        found = stateFile("locked/Seven/.dlstorage/downloading/7_app.state");
        gameFolder = path("locked/Seven/");
        // The client is installed in "client/"; its launcher sits there.
        platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
            .setString("InstallLocation", path("client/"));
        // The model has to find the launcher through the InstallLocation value, so this path must
        // agree with the one written to the registry.
        launcher = path("client/ZorvaGamesLauncher");
        QDir().mkpath(path("client"));
        // The copied program takes its steps from the script file beside it and notes its run in
        // the record file.
        ASSERT_TRUE(QFile::copy(ZG_POSTHOOK, launcher));
        // Writable once the launcher has run.
        Util::setDirWritableAnswer(
            [record = launcher + ".record"](const QString &) { return QFile::exists(record); });
    }

    // Writes the steps, one per line, into the file named after the launcher with ".script" added.
    void script(const QByteArray &steps) { writeFile("client/ZorvaGamesLauncher.script", steps); }

    // The arguments of each recorded launcher run.
    QList<QStringList> runs() const
    {
        QList<QStringList> result;
        QFile file(launcher + ".record");
        // No record file means that the launcher has not run, so the list stays empty.
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Splitting at line breaks leaves an empty piece after the last one.
            if (line.trimmed().isEmpty())
                continue;
            QStringList argv;
            for (const QJsonValue &arg : QJsonDocument::fromJson(line).object()["argv"].toArray())
                argv << arg.toString();
            // The first entry of argv is the program itself, so the result starts with the first
            // real argument.
            result << argv.mid(1);
        }
        return result;
    }

    QString found;
    // Ends with a slash and is expected in exactly this form in the launcher's --reRootPath
    // argument.
    QString gameFolder;
    QString launcher;
};

// The record step makes the folder writable and exit code 1 reports success; together they turn
// the locked folder into a normal find. The launcher has to run exactly once, with the game folder
// as its single argument.
TEST_F(LauncherTest, LauncherExitingWithOneMakesTheFolderUsable)
{
    script("record\nexit 1\n");
    const auto finish = search(path("locked"));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->code, 1);
    EXPECT_EQ(finish->msg, found);
    EXPECT_EQ(runs(), (QList<QStringList>{{"--reRootPath=" + gameFolder}}));
}

// The record step runs in each case, so the folder counts as writable afterwards. The search still
// fails, which shows that the exit code is judged as well; an end by signal is a failure too.
TEST_F(LauncherTest, OnlyExitCodeOneCounts)
{
    for (const char *steps : {"record\nexit 0\n", "record\nexit -1\n", "record\nsignal TERM\n"}) {
        SCOPED_TRACE(steps);
        // A record left from the round before would make the folder writable from the start and
        // add to the count of runs.
        QFile::remove(launcher + ".record");
        script(steps);
        const auto finish = search(path("locked"));
        ASSERT_TRUE(finish);
        EXPECT_EQ(finish->code, 0);
        EXPECT_EQ(finish->msg, "game_path_can_not_read");
        EXPECT_EQ(runs().size(), 1) << "the folder became writable all the same";
    }
}

TEST_F(LauncherTest, RefusedOrMissingLauncherLeavesTheFolderUnusable)
{
    // Makes the shell layer answer the launch with the error for a cancelled request, as when the
    // user declines.
    platform::ShellLayer::setInstance(std::make_shared<platform::ScriptedShellLayer>(platform::kErrorCancelled));
    EXPECT_EQ(search(path("locked"))->msg, "game_path_can_not_read");
    // Back to the regular shell layer, so that the next failure comes from the missing launcher
    // alone.
    platform::ShellLayer::setInstance(nullptr);

    QFile::remove(launcher);
    EXPECT_EQ(search(path("locked"))->msg, "game_path_can_not_read");

    // An empty InstallLocation gives no launcher path at all. The method is called directly here,
    // and its own result has to be false.
    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString("InstallLocation", "");
    EXPECT_FALSE(model->runLauncherToModifyPathPrivilege(gameFolder, kGame));
}

// ---- adoption ----

namespace {

// Builds a state file for content id 70. The arguments are raw JSON: "\"1.2.0\"" becomes a string
// and "120" a number, while an empty argument leaves its section out.
QByteArray stateJson(const QByteArray &installed, const QByteArray &staged)
{
    QByteArray json = "{";
    if (!installed.isEmpty())
        json += R"("installed_contents":{"70":{"Version":)" + installed + "}}";
    // The comma is needed only when the installed section stands before this one.
    if (!staged.isEmpty())
        json += QByteArray(installed.isEmpty() ? "" : ",") + R"("staged_contents":{"70":{"Version":)" + staged + "}}";
    return json + "}";
}

// Reads the settings directly, for example "game/7/VersionCode", bypassing the repository. An
// entry that was never written gives an invalid QVariant, not an empty text.
QVariant stored(int gameId, const char *name)
{
    return settings::SettingsStore().value(QStringLiteral("game/%1/%2").arg(gameId).arg(name));
}

} // namespace

// Loads the game's detail and its latest build before a test begins, because the adoption takes
// the display name and the process names from them. The download data is left to each test, so
// that one can serve an error.
class AdoptionTest : public RepositionTest
{
protected:
    void SetUp() override
    {
        RepositionTest::SetUp();
        ASSERT_TRUE(fetchDetail(kGame, R"("app_content_id":70,"display_name":"Seven Seas")"));
        server.script("GET", "/app/v1/file_distribution/latest_build",
                      apiReply(200, R"({"apps":[{"app_id":7,"running_process_name":"seven",)"
                                    R"("running_process_paths":"bin/seven","uninstall_process_name":"unins"}]})"));
        // Waits for the reply: an adoption begun earlier would not yet have the process names.
        ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameLastBuild({{"7"}, "", ""}, done); }));
    }

    void serveDownloadInfo()
    {
        server.script("GET", kDownloadAppPath,
                      apiReply(200, R"({"app_id":7,"main_content":{"app_content_id":70,)"
                                    R"("startup_path":"bin/seven","working_directory":"bin"}})"));
    }

    // Adopts the install whose state file holds `content`; the finish code.
    int adopt(const QString &statePath)
    {
        QSignalSpy started(model.get(), &GameRepositionModel::sigRepositionStart);
        QSignalSpy finished(model.get(), &GameRepositionModel::sigRepositionFinish);
        // The start signal is due during this call; the finish signal follows once the web reply
        // has been handled.
        model->constructGameReg({kGame, statePath});
        EXPECT_EQ(started.count(), 1);
        // -1 stands for no finish signal in time, distinct from the codes 0, 1 and 2 that a
        // finished adoption gives.
        if (!waitUntil([&] { return !finished.isEmpty(); }))
            return -1;
        EXPECT_EQ(finished[0][0].toInt(), kGame);
        return finished[0][1].toInt();
    }
};

// An installed version gives code 1 and a staged one gives 2. With both present, the installed one
// wins and the staged version is not stored. A number in place of a text, another content id or a
// broken file gives 0.
TEST_F(AdoptionTest, VersionOfTheStateFileDecidesInstalledOrDownloading)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        int code;
        const char *version;         // VersionCode
        const char *downloadVersion; // DownloadVersionCode
    };
    const Case cases[] = {
        {"installed", stateJson("\"1.2.0\"", ""), 1, "1.2.0", ""},
        {"staged", stateJson("", "\"1.3.0\""), 2, "", "1.3.0"},
        {"both", stateJson("\"1.2.0\"", "\"1.3.0\""), 1, "1.2.0", ""},
        {"numeric version", stateJson("120", ""), 0, "", ""},
        {"other content id", R"({"installed_contents":{"71":{"Version":"1.2.0"}}})", 0, "", ""},
        {"not JSON", "{installed", 0, "", ""},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("adopt%1/Seven").arg(++round);
        const QString state = stateFile(folder + "/.DLStorage/downloading/7_app.state", c.content);
        // Clears what the previous round stored, so that old values cannot satisfy the checks of
        // this one.
        settings::SettingsStore().remove(QStringLiteral("game/%1").arg(kGame));
        serveDownloadInfo();
        EXPECT_EQ(adopt(state), c.code);

        // The identity and process entries are written before the version is read.
        EXPECT_EQ(stored(kGame, "InstallPath").toString(), path(folder));
        EXPECT_EQ(stored(kGame, "LastInstallPath").toString(), path(folder));
        // Expected in the rows with code 0 as well: an unusable state file does not hold back
        // these entries.
        EXPECT_EQ(stored(kGame, "AppContentId").toInt(), 70);
        EXPECT_EQ(stored(kGame, "DisplayName").toString(), "Seven Seas");
        EXPECT_EQ(repository->runningProcessName(kGame), "seven");
        EXPECT_EQ(repository->runningProcessPaths(kGame), "bin/seven");
        EXPECT_EQ(repository->startupPath(kGame), "bin/seven");
        EXPECT_EQ(stored(kGame, "UninstallProcessName").toString(), "unins");

        // At most one of the two version entries is filled: the first for an installed game, the
        // second for a staged one.
        EXPECT_EQ(stored(kGame, "VersionCode").toString(), c.version);
        EXPECT_EQ(repository->downloadVersionCode(kGame), c.downloadVersion);
        // Unlike the startup path, the working directory is stored only when a version was
        // accepted.
        EXPECT_EQ(repository->workingDirectory(kGame), c.code == 0 ? "" : "bin");
    }
}

// A failed request has to stop the adoption before its first write, whereas a bad state file still
// leaves the identity entries behind.
TEST_F(AdoptionTest, ServerErrorWritesNothing)
{
    const QString state = stateFile("adopt/Seven/.dlstorage/downloading/7_app.state",
                                    stateJson("\"1.2.0\"", ""));
    server.script("GET", kDownloadAppPath, apiReply(500));
    EXPECT_EQ(adopt(state), 0);
    // Checks that the entries are absent; an empty value would be valid and fail here.
    for (const char *key : {"InstallPath", "AppContentId", "DisplayName", "VersionCode",
                            "RunningProcessName"})
        EXPECT_FALSE(stored(kGame, key).isValid()) << key;
}

// Destroys the model while its request is under way and then lets the reply come in; nothing may
// be written for it.
TEST_F(AdoptionTest, ReplyAfterTheModelIsGoneIsDropped)
{
    const QString state = stateFile("adopt/Seven/.dlstorage/downloading/7_app.state",
                                    stateJson("\"1.2.0\"", ""));
    serveDownloadInfo();
    model->constructGameReg({kGame, state});
    // The fixture and the registry both hold the model, so both references have to go before it is
    // destroyed.
    model.reset();
    registry->clear();
    // Shows that the request did go out; without it, the missing entry below would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kDownloadAppPath).size() == 1; }));
    // Work in the thread pool may still post events, so the pool is drained first and the posted
    // events are delivered after it. Only then is the check below meaningful.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(stored(kGame, "InstallPath").isValid());
    // Puts a working registry back for the code that runs after the test body.
    registry = std::make_unique<ModelProvider>(factory);
}
