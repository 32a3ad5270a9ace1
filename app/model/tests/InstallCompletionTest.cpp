// Install completion and after-update actions of the game model: the prerequisite installers, the
// install script with its children, the final bookkeeping, the folders of the directories list,
// the after-update installers and deletions, and the removal of dropped files. The programs are
// copies of the posthook stand-in in a game folder of the sandbox, run for real.
#include "InstallTestSupport.h"

#include "ChildStarter.h"
#include "Directories.h"
#include "DownloadStatus.h"
#include "EmptiedFolders.h"
#include "GameRegularModel.h"
#include "JobLayer.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "Runner.h"
#include "RuntimeCheck.h"
#include "ShellLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/prctl.h>

namespace {

// The game used for the DXSETUP and VC_redist prerequisites and for the comparison with the system
// folder.
constexpr int kDxGame = 84;
// The game of the install script tests. The registry key in prepareScript and scriptKey ends in
// the same number, written out as text there, so the three have to be changed together.
constexpr int kScriptGame = 209;

// The process's current folder moved to `folder` for one test.
class WorkingFolder
{
public:
    // The initialiser notes the old folder before the body moves away from it. The new folder is
    // made first because setCurrent fails for one that does not exist.
    explicit WorkingFolder(const QString &folder) : m_previous(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    // Runs when the test's scope ends, also after a failed ASSERT has returned early. The current
    // folder belongs to the whole process, so a later test would otherwise resolve its relative
    // paths here.
    ~WorkingFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

class InstallCompletionTest : public InstallTest
{
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        // The client is a child subreaper; the scripts' children come back to it.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        folder = path(QStringLiteral("games/G"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // By default the runtime counts as present, so VC_redist is wanted only in tests that
        // change this answer to false.
        Util::setVcRuntimeAnswer([] { return true; });
        // The spy needs the model made by the base, so it comes after InstallTest::SetUp.
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
    }

    void TearDown() override
    {
        settle();
        for (const qint64 pid : m_waiting)
            ::kill(pid_t(pid), SIGUSR1);
        platform::ShellLayer::setInstance(nullptr);
        Util::setVcRuntimeAnswer({});
        settle();
        InstallTest::TearDown();
    }

    // Lets every pool task finish and every result it posted arrive.
    static void settle()
    {
        // A result handled by processEvents may start a further pool task, whose own result then
        // needs another pass. Three rounds cover such short chains, so a check for "exactly once"
        // afterwards also sees a late second signal.
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    // A copy of the stand-in at `relative` in the game folder, 0644 as a download writes it,
    // following `script`.
    QString placeProgram(const QString &relative, const QByteArray &script) const
    {
        const QString program = folder + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(program).path());
        // QFile::copy does not overwrite, so a copy from an earlier case has to go first. An
        // earlier .record file is left alone; tests that reuse a program in a loop remove it or
        // clear the whole folder.
        QFile::remove(program);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
        // Without an execute bit the copy cannot be started as it is. Tests can therefore tell
        // from the bit whether the model got as far as preparing the program for its start.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile file(program + QStringLiteral(".script"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        return program;
    }

    // The records a program wrote so far.
    static QList<QJsonObject> records(const QString &program)
    {
        QList<QJsonObject> lines;
        QFile file(program + QStringLiteral(".record"));
        // A record file that does not exist yet gives an empty list and no error, so this can be
        // polled while the program is still starting.
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    lines.append(QJsonDocument::fromJson(line).object());
        return lines;
    }

    static QStringList arguments(const QJsonObject &record)
    {
        QStringList list;
        for (const QJsonValue &value : record.value(QStringLiteral("argv")).toArray())
            list.append(value.toString());
        // The first element of argv is the program itself and is left out.
        return list.mid(1);
    }

    // The game's download data, from a first install's download information.
    void prepare(int gameId, const QByteArray &mainContent)
    {
        // mainContent holds the members of the object without its braces. Two tests clear the
        // install path again after this call, to show that the later steps look it up afresh and
        // do nothing without it.
        repository->setInstallPath(gameId, folder);
        ASSERT_TRUE(fetchDownloadInfo(gameId, mainContent));
        model->getDownloadData(gameId);
    }

    bool fetchUpdateInfo(int gameId, const QByteArray &mainContent)
    {
        // The reply must be scripted before getGameUpdateInfo asks for it. afterUpdate takes its
        // installers from this information.
        server.script("GET", "/app/v1/file_distribution/main_content_difference",
                      apiReply(200, "{\"main_content\":{" + mainContent + "}}"));
        return awaitCallback([&](auto done) {
            games->getGameUpdateInfo({std::to_string(gameId), "1", "2", "", "", ""}, done);
        });
    }

    // Status values the model sent for `gameId`.
    QList<int> statuses(int gameId) const
    {
        // The list is built anew from m_status at each call. A test that puts a new spy there
        // starts with no statuses, even if the model sent 11 in the case before.
        QList<int> list;
        for (const QList<QVariant> &signal : *m_status)
            if (signal.at(0).toInt() == gameId)
                list.append(signal.at(1).toInt());
        return list;
    }

    bool completed(int gameId) const { return statuses(gameId).contains(11); }
    bool waitForStatus(int gameId, int status)
    {
        // Finds the status anywhere in the list, so it also returns at once when the status came
        // before the call.
        return waitUntil([&] { return statuses(gameId).contains(status); });
    }
    // Remembers a stand-in that waits for SIGUSR1, so that it is released at the end.
    void releaseLater(qint64 pid) { m_waiting.append(pid); }
    // Releases a remembered stand-in now; the end then leaves its pid alone, since once the
    // runner has reaped it the number may belong to another process.
    bool release(qint64 pid)
    {
        m_waiting.removeOne(pid);
        // kill gives 0 when the signal could be sent; for a process that no longer exists the
        // answer is false.
        return ::kill(pid_t(pid), SIGUSR1) == 0;
    }

    QString folder;
    // Replaced by a new spy in tests with several cases, so that one case's completion is not
    // taken for the next one's.
    std::unique_ptr<QSignalSpy> m_status;

private:
    QList<qint64> m_waiting;
};

// ---- prerequisites ----

TEST_F(InstallCompletionTest, DxAndRuntimeOfAFirstInstallRunOnceEachThenTheCompletionOnce)
{
    // With the runtime reported as missing, VC_redist has to run beside DXSETUP.
    Util::setVcRuntimeAnswer([] { return false; });
    const QString dx = placeProgram(QStringLiteral("zorva/dx/DXSETUP"), "record\nexit 0\n");
    // The runtime installer ends with 3, not 0; the completion must come all the same.
    const QString vc = placeProgram(QStringLiteral("zorva/VC_redist.x64"), "record\nexit 3\n");
    prepare(kDxGame, "\"version_code\":\"7\"");
    int recordsAtCompletion = -1;
    // Takes the number of records at the moment 11 is sent. Counting after the wait could not tell
    // whether the completion had really waited for both installers; -1 would mean that it never
    // came.
    QObject::connect(model.get(), &GameRegularModel::sigUpdateStatus, [&](int, int status) {
        if (status == 11)
            recordsAtCompletion = records(dx).size() + records(vc).size();
    });

    // With this channel the DirectX setup runs; a later test shows the channel "plat" leaving it
    // out.
    model->installDxAndVc(kDxGame, QStringLiteral("mkt-u26-official"));
    ASSERT_TRUE(waitForStatus(kDxGame, 11));
    // Gives a second completion or a second start the time to show before the counts below.
    settle();

    ASSERT_EQ(records(dx).size(), 1);
    ASSERT_EQ(records(vc).size(), 1);
    EXPECT_EQ(arguments(records(dx).front()), QStringList{"/silent"});
    EXPECT_EQ(arguments(records(vc).front()), QStringList({"/install", "/quiet", "/norestart"}));
    EXPECT_TRUE(QFileInfo(dx).permissions() & QFileDevice::ExeOwner);
    EXPECT_EQ(recordsAtCompletion, 2);
    EXPECT_EQ(statuses(kDxGame).count(11), 1);
}

TEST_F(InstallCompletionTest, InstallerOutcomesBecomeFinishCodesAndTheCompletionStillRunsOnce)
{
    struct Case
    {
        const char *name;
        int shellAnswer; // -1: the real start
        QByteArray script;
        bool placed;
        quint32 dxCode;
        quint32 vcCode;
    };
    // The two installers have codes of their own for a refused start, 10000 and 10002, and for a
    // missing program, 10001 and 10003. One that outlasts the wait gives 259 for both. One ended
    // by a signal gives 128 plus its number, so SIGTERM, 15, becomes 143.
    const Case cases[] = {
        {"refused", platform::kErrorCancelled, "exit 0\n", true, 10000, 10002},
        {"missing", -1, {}, false, 10001, 10003},
        {"hung", -1, "record\nwait-usr1\n", true, 259, 259},
        {"killed", -1, "signal TERM\n", true, 128 + SIGTERM, 128 + SIGTERM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        // Removes the programs, scripts and records of the case before, so the "missing" case
        // really has nothing to start.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // An earlier case's completion can have stored a version code; emptying it lets each case
        // begin as a first install.
        repository->setVersionCode(kDxGame, QString());
        Util::setVcRuntimeAnswer([] { return false; });
        // With a scripted layer the start is answered with the given code and no program runs;
        // nullptr goes back to the real start.
        platform::ShellLayer::setInstance(
            c.shellAnswer < 0 ? nullptr
                              : std::make_shared<platform::ScriptedShellLayer>(c.shellAnswer));
        QString dx, vc;
        if (c.placed) {
            dx = placeProgram(QStringLiteral("zorva/dx/DXSETUP"), c.script);
            // The runtime installer lies below quaylight/ here and below zorva/ in the test
            // before; it is found in both places.
            vc = placeProgram(QStringLiteral("quaylight/VC_redist.x64"), c.script);
        }
        prepare(kDxGame, "\"version_code\":\"7\"");
        // The hung pair gets 200 ms, so the time limit is reached quickly. The others get a
        // minute, which a slow machine will not use up by accident.
        model->setInstallerWaitMs(c.dxCode == 259 ? 200 : 60000);
        QSignalSpy dxFinish(model.get(), &GameRegularModel::sigDxInstallFinish);
        QSignalSpy vcFinish(model.get(), &GameRegularModel::sigVCRuntimeDllInstallFinish);

        model->installDxAndVc(kDxGame, QStringLiteral("mkt-"));
        if (!c.placed) {
            // Nothing to start: both finish at once.
            EXPECT_EQ(dxFinish.size(), 1);
            EXPECT_EQ(vcFinish.size(), 1);
        }
        ASSERT_TRUE(waitForStatus(kDxGame, 11));
        settle();
        ASSERT_EQ(dxFinish.size(), 1);
        ASSERT_EQ(vcFinish.size(), 1);
        EXPECT_EQ(dxFinish.front().at(1).toUInt(), c.dxCode);
        EXPECT_EQ(vcFinish.front().at(1).toUInt(), c.vcCode);
        EXPECT_EQ(statuses(kDxGame).count(11), 1);
        // The hung programs outlive the wait. With so short a limit their records may come only
        // now, so each is awaited for its pid, and TearDown then lets the program go.
        if (c.dxCode == 259) {
            for (const QString &program : {dx, vc}) {
                ASSERT_TRUE(waitUntil([&] { return records(program).size() == 1; }));
                releaseLater(records(program).front().value("pid").toVariant().toLongLong());
            }
        }
    }
}

TEST_F(InstallCompletionTest, InstallDxOnAnUpdateOrAMatchingChannelRunsNoSetup)
{
    const QString dx = placeProgram(QStringLiteral("zorva/dx/DXSETUP"), "record\n");
    prepare(kDxGame, "\"version_code\":\"7\"");

    // With the update flag set, installDx goes on to afterUpdate and not to the setup.
    repository->setUpdateFlag(kDxGame, true);
    model->installDx(kDxGame, QStringLiteral("mkt-"));
    ASSERT_TRUE(waitForStatus(kDxGame, 11)) << "afterUpdate without actions completes at once";

    repository->setUpdateFlag(kDxGame, false);
    // A fresh spy, because the first half has already sent an 11 that would end the next wait at
    // once.
    m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
    model->installDx(kDxGame, QStringLiteral("plat"));
    ASSERT_TRUE(waitForStatus(kDxGame, 11));
    settle();
    // The script's one step is to record, so an empty list shows that neither half started the
    // setup.
    EXPECT_TRUE(records(dx).isEmpty());
    EXPECT_EQ(statuses(kDxGame).count(11), 1);
}

TEST_F(InstallCompletionTest, MeetDirectXComparesTheTablesDllsWithTheSystemFolder)
{
    struct Case
    {
        const char *name;
        QStringList cabinets; // empty list and no folder: see `dxFolder`
        bool dxFolder;
        QStringList systemDlls;
        bool systemFolder;
        bool expected;
    };
    // The cabinet named Jun2010_XAudio_x64 stands for two DLLs, and both must be in the system
    // folder under exactly that spelling: xaudio2_7.dll does not count. A cabinet that is not in
    // the table asks for nothing, and neither does a game without cabinets. A system folder that
    // is missing while DLLs are wanted gives false.
    const Case cases[] = {
        {"both-dlls", {"Jun2010_XAudio_x64.cab"}, true, {"XAudio2_7.dll", "XAPOFX1_5.dll"}, true,
         true},
        {"one-missing", {"Jun2010_XAudio_x64.cab"}, true, {"XAudio2_7.dll"}, true, false},
        {"other-case", {"Jun2010_XAudio_x64.cab"}, true, {"xaudio2_7.dll", "XAPOFX1_5.dll"}, true,
         false},
        {"unlisted-cabinet", {"Feb2099_Unknown_x64.cab"}, true, {}, true, true},
        {"no-cabinets", {}, true, {}, true, true},
        {"no-dx-folder", {}, false, {}, true, true},
        {"no-system-folder", {"Jun2010_XAudio_x64.cab"}, true, {}, false, false},
    };
    repository->setInstallPath(kDxGame, folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        // Each case has a system folder named after it, so DLLs written for one case cannot
        // satisfy another.
        const QString system = path(QStringLiteral("system-%1").arg(c.name));
        setting(QStringLiteral("install/systemFolder"), system);
        if (c.systemFolder)
            QDir().mkpath(system);
        for (const QString &dll : c.systemDlls)
            writeFile(QStringLiteral("system-%1/%2").arg(c.name, dll), "dll");
        if (c.dxFolder)
            QDir().mkpath(folder + QStringLiteral("/zorva/dx"));
        // games/G in the sandbox is the same place as folder, so the cabinet lands in the dx
        // folder made above.
        for (const QString &cabinet : c.cabinets)
            writeFile(QStringLiteral("games/G/zorva/dx/") + cabinet, "cab");
        EXPECT_EQ(model->meetDirectX(kDxGame), c.expected);
    }
}

TEST_F(InstallCompletionTest, TheDefaultSystemFolderIsMadeEmptyOnFirstUse)
{
    repository->setInstallPath(kDxGame, folder);
    QDir().mkpath(folder + QStringLiteral("/zorva/dx"));
    writeFile(QStringLiteral("games/G/zorva/dx/Jun2010_D3DCompiler_43_x64.cab"), "cab");
    // No system folder is configured here. The question itself makes the default one, and since it
    // is empty the cabinet's DLLs are missing and the answer is false.
    EXPECT_FALSE(model->meetDirectX(kDxGame));
    EXPECT_TRUE(QFileInfo(repository->systemFolder()).isDir());
    EXPECT_TRUE(QDir(repository->systemFolder()).isEmpty());
}

// ---- install script ----

class InstallScriptTest : public InstallCompletionTest
{
protected:
    // Game 209's install script: the "install" program at `process`, registry key
    // HKCU\Software\ZorvaTest\209 with the value name "InstallLocation".
    void prepareScript(const QByteArray &process, const QByteArray &extraFiles = {},
                       const QByteArray &registryFolder =
                           "HKEY_CURRENT_USER\\\\Software\\\\ZorvaTest\\\\209")
    {
        // Two layers of escaping meet here: four backslashes in the source are two in the JSON and
        // one in the registry path. In the same way the command arrives as -mode "silent all",
        // which the program receives as the two arguments -mode and silent all.
        prepare(kScriptGame,
                "\"version_code\":\"3\",\"startup_path\":\"bin/game\","
                "\"files\":["
                    + extraFiles
                    + "],"
                      "\"install_script\":{\"is_required\":true,"
                      "\"registry\":[{\"folder\":\""
                    + registryFolder
                    + "\","
                      "\"keys\":[{\"name\":\"install\",\"type\":\"string\",\"key\":\"InstallLocation\"}]}],"
                      "\"run_process\":[{\"name\":\"install\",\"process\":\""
                    + process
                    + "\",\"command\":\"-mode \\\"silent all\\\"\"}],"
                      "\"run_process_on_uninstall\":[{\"name\":\"uninstall\",\"process\":\"bin/uninst\","
                      "\"command\":\"/S\"}]}");
    }

    static platform::RegistryKey scriptKey()
    {
        // The default key of prepareScript, escaped once only, since this text does not go through
        // JSON.
        return platform::RegistryKey(platform::RegistryHive::CurrentUser,
                                     QStringLiteral("Software\\ZorvaTest\\209"));
    }

    // Once the script's child has recorded itself (after the script ended) and the runner has
    // claimed it to wait for it, lets it go on past its "wait-usr1".
    bool releaseChild(const QString &program)
    {
        // The child is recognised by the role it records, because the script's own line in the
        // same file also carries a pid.
        qint64 child = 0;
        if (!waitUntil([&] {
                for (const QJsonObject &line : records(program))
                    if (line.value("role").toString() == QLatin1String("child"))
                        child = line.value("pid").toVariant().toLongLong();
                return child != 0;
            }))
            return false;
        // Remembered before the next wait: if the claim does not come, TearDown still lets the
        // child go.
        releaseLater(child);
        if (!waitUntil([&] { return platform::Job::instance().isClaimed(child); }))
            return false;
        // Comes after the claim on purpose. A child let go earlier could end before the runner
        // waits for it, and its exit code would then be missing from the outcome.
        return release(child);
    }

    // Runs the script and waits for its outcome: true for success (11), false for failure (10).
    // `program`: a script whose child waits to be released.
    bool runScript(const QString &program = {})
    {
        // Made before the start, so that a failure reported during the call itself is recorded
        // too.
        QSignalSpy errors(model.get(), &GameRegularModel::sigInstallError);
        model->processScriptInstall(kScriptGame);
        if (!program.isEmpty()) {
            EXPECT_TRUE(releaseChild(program));
        }
        // Either outcome ends the wait, so a script that fails when it should succeed is reported
        // without running into the time limit.
        EXPECT_TRUE(waitUntil([&] { return completed(kScriptGame) || !errors.isEmpty(); }));
        settle();
        // A failure is one sigInstallError with -1 and, as the game's single status, 10. A success
        // is exactly one 11 with no error.
        if (!errors.isEmpty()) {
            EXPECT_EQ(errors.front().at(0).toInt(), -1);
            EXPECT_EQ(statuses(kScriptGame), QList<int>{10});
            return false;
        }
        EXPECT_EQ(statuses(kScriptGame).count(11), 1);
        return true;
    }
};

TEST_F(InstallScriptTest, TheScriptOrOneOfItsChildrenMustSucceed)
{
    struct Case
    {
        const char *name;
        QByteArray script;
        int shellAnswer; // -1: the real start
        bool succeeds;
    };
    // Failures first: nothing of the install is recorded until a success.
    const Case cases[] = {
        {"script-1-alone", "record\nexit 1\n", -1, false},
        {"script-killed", "record\nsignal KILL\n", -1, false},
        {"refused", "record\nexit 0\n", platform::kErrorCancelled, false},
        {"script-1-child-0", "record\nchild record wait-usr1 exit 0\nexit 1\n", -1, true},
        {"script-0-child-1", "record\nchild record wait-usr1 exit 1\nexit 0\n", -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        platform::ShellLayer::setInstance(
            c.shellAnswer < 0 ? nullptr
                              : std::make_shared<platform::ScriptedShellLayer>(c.shellAnswer));
        const QString program = placeProgram(QStringLiteral("setup/install"), c.script);
        prepareScript("setup/install");

        const bool hasChild = c.script.contains("child");
        EXPECT_EQ(runScript(hasChild ? program : QString()), c.succeeds);
        // The installer flag and the stored install path follow the outcome: both are there after
        // a success and neither after a failure.
        EXPECT_EQ(repository->hasInstallerFlag(kScriptGame), c.succeeds);
        EXPECT_EQ(repository->installPathEx(kScriptGame).isEmpty(), !c.succeeds);
        const QList<QJsonObject> lines = records(program);
        // A refused start ran nothing, so there is neither a record to look into nor one to
        // remove.
        if (c.shellAnswer >= 0) {
            EXPECT_TRUE(lines.isEmpty());
            continue;
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(arguments(lines.front()), QStringList({"-mode", "silent all"}));
        if (lines.size() == 2) {
            // The child was waited for: it had recorded itself as the client's own.
            EXPECT_EQ(lines.at(1).value("role").toString(), "child");
            // When its parent ends, the child is handed to the nearest subreaper, which SetUp made
            // this process. Its process group is still the script's, and that is how the two can
            // be ended together.
            EXPECT_EQ(lines.at(1).value("ppid").toVariant().toLongLong(), QCoreApplication::applicationPid());
            EXPECT_EQ(lines.at(1).value("pgid").toVariant().toLongLong(), lines.front().value("pid").toVariant().toLongLong());
        }
        QFile::remove(program + QStringLiteral(".record"));
    }
}

TEST_F(InstallScriptTest, AChildThatOutlivesTheScriptIsWaitedForAndItsCodeCounts)
{
    // The script has no "record" step of its own, so the first line of the file is the child's.
    const QString program =
        placeProgram(QStringLiteral("setup/install"), "child record wait-usr1 exit 0\nexit 1\n");
    prepareScript("setup/install");
    QSignalSpy errors(model.get(), &GameRegularModel::sigInstallError);

    model->processScriptInstall(kScriptGame);
    // The child records itself once the script has ended; the runner then waits for it.
    ASSERT_TRUE(waitUntil([&] { return records(program).size() == 1; }));
    const qint64 child = records(program).front().value("pid").toVariant().toLongLong();
    releaseLater(child);
    ASSERT_TRUE(waitUntil([&] { return platform::Job::instance().isClaimed(child); }));
    // Delivers a completion that was sent too early, if there is one, so that the empty list below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(statuses(kScriptGame).isEmpty()) << "the completion waits for the child";
    EXPECT_TRUE(errors.isEmpty());

    ASSERT_TRUE(release(child));
    // The script ended with 1 and the child with 0, so this success can come from the child's code
    // alone.
    ASSERT_TRUE(waitForStatus(kScriptGame, 11));
    EXPECT_TRUE(errors.isEmpty());
}

// A script that runs on keeps no thread of the shared pool, even a pool of one thread as on a
// two-core machine; a cancel, and the client's exit, end it with its children and record nothing.
TEST_F(InstallScriptTest, AScriptThatRunsOnHoldsNoPoolThreadAndACancelOrTheExitEndsIt)
{
    QThreadPool *pool = Runner::threadPool();
    const int threads = pool->maxThreadCount();
    // With one thread, a script that held it would keep the probe task below from starting.
    pool->setMaxThreadCount(1);
    struct Case
    {
        const char *name;
        bool exit; // the client's exit instead of the player's cancel; last, it ends every run
    };
    for (const Case c : {Case{"cancel", false}, Case{"exit", true}}) {
        SCOPED_TRACE(c.name);
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        QSignalSpy errors(model.get(), &GameRegularModel::sigInstallError);
        // Script and child both wait for a signal that is not sent in the good case, so they can
        // end only through the cancel or the exit.
        const QString program = placeProgram(QStringLiteral("setup/install"),
                                             "record\nchild wait-usr1 exit 0\nwait-usr1\nexit 0\n");
        prepareScript("setup/install");

        model->processScriptInstall(kScriptGame);
        // The script's first step is to record, so from here on it is known to be running and its
        // pid is known.
        ASSERT_TRUE(waitUntil([&] { return records(program).size() == 1; }));
        const qint64 script = records(program).front().value("pid").toVariant().toLongLong();
        std::atomic<bool> ran{false};
        // A probe: it can run only if the pool's single thread is free while the script is still
        // waiting.
        pool->start([&ran] { ran = true; });
        if (!waitUntil([&] { return ran.load(); })) {
            // FAIL leaves the test at once, so the script is let go and the thread count restored
            // before it.
            release(script);
            pool->setMaxThreadCount(threads);
            FAIL() << "the script holds the pool's only thread";
        }

        if (c.exit) {
            emit games->sigBeforeExit();
            // The exit returns once the script's thread has ended.
            EXPECT_EQ(::kill(-pid_t(script), 0), -1);
        } else {
            // The cancel reports its status within the call, while the processes may take a little
            // longer to end; hence the wait below.
            model->cancelDownload(kScriptGame);
            EXPECT_EQ(statuses(kScriptGame), QList<int>{CGDownloadCode::DownloadCancel});
            EXPECT_TRUE(waitUntil([&] { return ::kill(-pid_t(script), 0) == -1; }))
                << "the script's process group still runs";
        }
        // A result of -1 alone is not enough: ESRCH says that the group has no process left, while
        // a lack of permission would mean that it still exists.
        EXPECT_EQ(errno, ESRCH);
        settle();
        EXPECT_TRUE(errors.isEmpty());
        // The exit sends no status at all, and the cancel sends just the one checked above.
        EXPECT_EQ(statuses(kScriptGame).count(), c.exit ? 0 : 1);
        EXPECT_FALSE(repository->hasInstallerFlag(kScriptGame));
        EXPECT_TRUE(repository->installPathEx(kScriptGame).isEmpty());
        QFile::remove(program + QStringLiteral(".record"));
    }
    pool->setMaxThreadCount(threads);
}

TEST_F(InstallScriptTest, TheRegistryValueIsKeptWhenPresentAndBecomesInstallPathEx)
{
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "present" : "absent");
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        // The round without a value writes one itself. Removing the key first keeps the rounds
        // independent of their order.
        platform::RegistryKey::removeKey(platform::RegistryHive::CurrentUser,
                                         QStringLiteral("Software\\ZorvaTest\\209"));
        const QString earlier = path(QStringLiteral("elsewhere"));
        if (present) {
            ASSERT_TRUE(scriptKey().setString(QStringLiteral("InstallLocation"), earlier));
        }
        placeProgram(QStringLiteral("setup/install"), "exit 0\n");
        prepareScript("setup/install");

        ASSERT_TRUE(runScript());
        // A value that is already there wins: the path "elsewhere" stays in the registry and
        // becomes the stored install path. Otherwise the game folder is written and used. The
        // uninstaller is built on the same path, for example elsewhere/bin/uninst.
        const QString recorded = present ? earlier : folder;
        EXPECT_EQ(scriptKey().string(QStringLiteral("InstallLocation")), recorded);
        EXPECT_EQ(repository->installPathEx(kScriptGame), recorded);
        EXPECT_EQ(repository->startupPathEx(kScriptGame), "bin/game");
        EXPECT_EQ(repository->uninstallPath(kScriptGame), recorded + QStringLiteral("/bin/uninst"));
        EXPECT_EQ(repository->uninstParams(kScriptGame), "/S");
    }
}

TEST_F(InstallScriptTest, ARegistryFolderOutsideTheTwoHivesIsSkipped)
{
    // Every file of both hives, with its content.
    const auto hives = [] {
        // A picture of the whole registry, file by file, so that a write to an unexpected place in
        // either hive also shows.
        QMap<QString, QByteArray> files;
        for (const auto hive :
             {platform::RegistryHive::CurrentUser, platform::RegistryHive::LocalMachine}) {
            QDirIterator it(platform::registryRoot(hive), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                // A file that cannot be opened still gets an entry, so its appearing or vanishing
                // counts as a change.
                files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
            }
        }
        return files;
    };
    // Three texts that must not lead to a key: a hive other than the two, a hive name with nothing
    // below it, and a path that tries to climb out of its hive.
    for (const QByteArray &folderText :
         {QByteArray("HKEY_CLASSES_ROOT\\\\Software\\\\ZorvaTest"), QByteArray("HKCU"),
          QByteArray("HKCU\\\\..\\\\..\\\\outside")}) {
        SCOPED_TRACE(folderText.toStdString());
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        const QString program = placeProgram(QStringLiteral("setup/install"), "record\nexit 0\n");
        prepareScript("setup/install", {}, folderText);
        // Taken directly before the run, so the comparison at the end covers what the script's
        // handling writes.
        const QMap<QString, QByteArray> before = hives();
        LogCapture log;
        // The bad folder costs only the registry part. The script still runs and the install
        // completes, but without a registry value there is no stored install path and no
        // uninstaller path.
        ASSERT_TRUE(runScript());
        EXPECT_EQ(records(program).size(), 1);
        EXPECT_TRUE(log.contains("install script registry folder"));
        EXPECT_TRUE(repository->installPathEx(kScriptGame).isEmpty());
        EXPECT_TRUE(repository->uninstallPath(kScriptGame).isEmpty());
        EXPECT_EQ(hives(), before);
        QFile::remove(program + QStringLiteral(".record"));
    }
}

TEST_F(InstallScriptTest, AScriptOutsideTheFolderOrWithAnotherChecksumIsNotRun)
{
    // A working program with a script that would record itself, so an empty record shows that it
    // was held back and not that it was unable to run.
    const QString outside = path(QStringLiteral("outside/install"));
    QDir().mkpath(QFileInfo(outside).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), outside));
    QFile script(outside + QStringLiteral(".script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("record\nexit 0\n");
    script.close();

    struct Case
    {
        const char *name;
        QByteArray process;
        QByteArray files;
    };
    // From games/G, the path ../../outside/install leads to the same outside program that the
    // first case names in full. In the third case the path is fine, but the listed md5 belongs to
    // the 11 bytes "other bytes" and not to the program.
    const Case cases[] = {
        {"absolute", outside.toUtf8(), {}},
        {"parent", "../../outside/install", {}},
        {"checksum", "setup/install",
         "{\"path\":\"setup/install\",\"md5\":\"" + md5Hex("other bytes")
             + "\",\"url\":\"u\",\"size\":11}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        // Placed in each case, so that falling back from a refused path to the one inside the
        // folder would be noticed too.
        const QString program = placeProgram(QStringLiteral("setup/install"), "record\nexit 0\n");
        prepareScript(c.process, c.files);
        EXPECT_FALSE(runScript());
        EXPECT_TRUE(records(program).isEmpty());
        EXPECT_TRUE(records(outside).isEmpty());
        // The refusal comes before the program is made executable.
        EXPECT_FALSE(QFileInfo(program).permissions() & QFileDevice::ExeOwner);
        EXPECT_TRUE(repository->installPathEx(kScriptGame).isEmpty());
    }
}

TEST_F(InstallScriptTest, AListedScriptWithItsChecksumRuns)
{
    const QString program = placeProgram(QStringLiteral("setup/install"), "record\nexit 0\n");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The list writes the path as setup\install and the script as setup/install; the two must
    // still be matched for the checksum to count. The size of 1 is not the file's real one and
    // does not stop the run.
    prepareScript("setup/install", "{\"path\":\"setup\\\\install\",\"md5\":\""
                                       + md5Hex(file.readAll()) + "\",\"url\":\"u\",\"size\":1}");
    EXPECT_TRUE(runScript());
    EXPECT_EQ(records(program).size(), 1);
}

// ---- final bookkeeping ----

TEST_F(InstallCompletionTest, InstallSuccessWritesAndRemovesTheGamesKeys)
{
    // The flags say what must be present after the completion, and each is compared in both
    // directions, so a value that should not be written is caught as well.
    struct Case
    {
        int gameId;
        bool localFile;
        bool downloadTime;
        bool version; // with the DLC list of the last build
    };
    // The games differ in what the completion leaves: 36 and 49 get neither local.txt nor a
    // download time, 37 gets the file but no time, and 101 keeps no version code.
    const Case cases[] = {{12, true, true, true},   {36, false, false, true},
                          {37, true, false, true},  {49, false, false, true},
                          {101, true, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gameId);
        writeFile(QStringLiteral("games/G/game.bin"), "x");
        // The folder is shared by the cases. A local.txt left by game 12 would make the check for
        // game 36 fail.
        QFile::remove(folder + QStringLiteral("/local.txt"));
        ASSERT_TRUE(fetchDetail(c.gameId, "\"game_appchannel\":\"gac\",\"install_script\":{"
                                          "\"write_local_file\":[{\"path\":\"local.txt\",\"type\":1}]}"));
        ASSERT_TRUE(fetchLastBuild(c.gameId, "\"version_code\":\"5\",\"v2_dlcs\":["
                                             "{\"app_content_id\":7,\"version_code\":\"1\"}]"));
        prepare(c.gameId, "\"version_code\":\"5\",\"startup_path\":\"bin/run\","
                          "\"working_directory\":\"bin\"");
        // Marks of an unfinished download, set beforehand so that their removal by the completion
        // can be seen; they must be gone for each of the games.
        repository->setHalfDownloadFlag(c.gameId, 1);
        repository->setDownloadVersionCode(c.gameId, QStringLiteral("5"));
        repository->setUpdateVersionCode(c.gameId, QStringLiteral("5"));

        model->installDx(c.gameId, QStringLiteral("platform"));
        ASSERT_TRUE(waitForStatus(c.gameId, 11));

        EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("/local.txt")), c.localFile);
        EXPECT_EQ(repository->downloadTime(c.gameId) > 0, c.downloadTime);
        EXPECT_EQ(repository->versionCode(c.gameId) == "5", c.version);
        // The version code and the DLC list of the last build are stored together or not at all.
        EXPECT_EQ(QString::fromStdString(repository->dlcs(c.gameId)).contains("\"version_code\""),
                  c.version);
        EXPECT_TRUE(repository->downloadVersionCode(c.gameId).isEmpty());
        EXPECT_TRUE(repository->updateVersionCode(c.gameId).isEmpty());
        EXPECT_FALSE(repository->hasHalfDownloadFlag(c.gameId));
        EXPECT_EQ(repository->startupPath(c.gameId), "bin/run");
        EXPECT_EQ(repository->workingDirectory(c.gameId), "bin");
    }
}

TEST_F(InstallCompletionTest, AGroup132UpdateRemovesBootConfig)
{
    const QString bootConfig = writeFile(QStringLiteral("games/G/boot.config"), "x");
    prepare(95, "\"version_code\":\"5\"");
    // The flag sends installDx down the update path, where boot.config is removed before the
    // completion is reported.
    repository->setUpdateFlag(95, true);
    model->installDx(95, QStringLiteral("platform"));
    ASSERT_TRUE(waitForStatus(95, 11));
    EXPECT_FALSE(QFileInfo::exists(bootConfig));
}

// ---- folders of the directories list ----

TEST_F(InstallCompletionTest, DirectoriesAreMadeOrRemovedWhenEmptyOnlyInsideTheFolder)
{
    writeFile(QStringLiteral("games/G/full/keep.txt"), "x");
    QDir().mkpath(folder + QStringLiteral("/empty"));
    // This folder exists and is empty, so an op 3 entry that reached it through ../outside would
    // manage to remove it.
    QDir().mkpath(path(QStringLiteral("games/outside")));
    // The first three entries act inside the folder: made/deep is created with its parent, empty
    // is removed, and full stays because of its file. The other three point outside and are
    // skipped: ../made would show up as games/made, and /tmp is absolute.
    prepare(12, "\"directories\":[{\"path\":\"made/deep\",\"op\":1},{\"path\":\"empty\",\"op\":3},"
                "{\"path\":\"full\",\"op\":3},{\"path\":\"../outside\",\"op\":3},"
                "{\"path\":\"../made\",\"op\":1},{\"path\":\"/tmp\",\"op\":3}]");

    model->checkCreateNewDirectoies(12);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/made/deep")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/empty")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/full/keep.txt")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("games/outside"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("games/made"))));
}

TEST_F(InstallCompletionTest, DirectoriesWithoutAnInstallPathTouchNothing)
{
    prepare(12, "\"directories\":[{\"path\":\"made\",\"op\":1},{\"path\":\"empty\",\"op\":3}]");
    // Cleared after the data was read, so the list is there but the folder it refers to is not.
    repository->setInstallPath(12, QString());
    const WorkingFolder work(path(QStringLiteral("work")));
    // The working folder mirrors the list: "made" is missing and "empty" exists, so resolving
    // either entry against it would leave a trace.
    QDir().mkpath(path(QStringLiteral("work/empty")));
    model->checkCreateNewDirectoies(12);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/made"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("work/empty"))).isDir());
}

TEST_F(InstallCompletionTest, OnlyGame38LosesItsTempFolder)
{
    // Game 12 keeps the folder and 38 loses it. The file inside shows that it goes with its
    // content, unlike the op 3 folders above.
    for (const int gameId : {12, 38}) {
        SCOPED_TRACE(gameId);
        const QString file = writeFile(QStringLiteral("games/G/temp/cache.bin"), "x");
        repository->setInstallPath(gameId, folder);
        model->deleteTempDir(gameId);
        EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("/temp")), gameId != 38);
    }
}

// ---- after-update actions ----

TEST_F(InstallCompletionTest, AfterUpdateRunsTheUpdatesInstallersThenCompletesOnce)
{
    struct Case
    {
        const char *name;
        QByteArray actions;
        bool warning;
        QStringList placed; // installers that exist
    };
    // An action with type 2 is an installer and one with type 1 a deletion. In the last case the
    // first installer does not exist, the second does, and the third has admin_required 0 and is
    // passed over; a missing one must not stop those after it.
    const Case cases[] = {
        {"empty", "", false, {}},
        {"deletions-only", "{\"path\":\"/old\",\"type\":1,\"scene\":2,\"admin_required\":1}", true,
         {}},
        {"missing-then-existing",
         "{\"path\":\"/redist/missing\",\"type\":2,\"scene\":2,\"admin_required\":1},"
         "{\"path\":\"/redist/setup\",\"type\":2,\"scene\":2,\"admin_required\":1},"
         "{\"path\":\"/redist/plain\",\"type\":2,\"scene\":2,\"admin_required\":0}",
         false,
         {"redist/setup", "redist/plain"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_status = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        QStringList programs;
        for (const QString &relative : c.placed)
            programs.append(placeProgram(relative, "record\nexit 0\n"));
        prepare(12, "\"version_code\":\"5\"");
        ASSERT_TRUE(fetchUpdateInfo(12, "\"install_script\":{\"update_actions\":[" + c.actions
                                            + "]}"));
        QSignalSpy finishes(model.get(), &GameRegularModel::sigAfterUpdateActionFinish);
        int finishesAtCompletion = -1;
        QObject::connect(model.get(), &GameRegularModel::sigUpdateStatus, [&](int, int status) {
            // Keeps the number of the first completion only; a later one would otherwise hide that
            // the first came too early.
            if (status == 11 && finishesAtCompletion < 0)
                finishesAtCompletion = finishes.size();
        });
        LogCapture log;

        model->afterUpdate(12);
        ASSERT_TRUE(waitForStatus(12, 11));
        settle();
        EXPECT_EQ(statuses(12).count(11), 1);
        EXPECT_EQ(log.contains("no dx installed, will invoke onInstallSuccess"), c.warning);
        if (!programs.isEmpty()) {
            // Two reports for three listed installers: 10005 for the missing one and then 0, the
            // exit code of redist/setup. redist/plain gives no report.
            EXPECT_EQ(finishesAtCompletion, 2);
            EXPECT_EQ(finishes.front().at(1).toUInt(), 10005u);
            EXPECT_EQ(finishes.at(1).at(1).toUInt(), 0u);
            EXPECT_EQ(records(programs.at(0)).size(), 1);
            EXPECT_TRUE(records(programs.at(1)).isEmpty()) << "admin_required 0 is not run";
        }
    }
}

TEST_F(InstallCompletionTest, AfterUpdateDeletionsStayInsideTheInstallFolder)
{
    writeFile(QStringLiteral("games/G/Binaries/old/a.dll"), "x");
    writeFile(QStringLiteral("games/G/Binaries/scene1.dll"), "x");
    writeFile(QStringLiteral("games/G/Binaries/gone.txt"), "x");
    const QString outside = writeFile(QStringLiteral("games/x"), "x");
    repository->setInstallPath(12, folder);
    // The leading slash or backslash means the install folder and not the disk's root, so
    // /Binaries/old is games/G/Binaries/old. The scene 1 entry is not for this step. ../x would
    // reach games/x, and both the empty path and "." would mean the install folder itself, so
    // these three delete nothing.
    ASSERT_TRUE(fetchLastBuild(12, "\"version_code\":\"5\",\"update_actions\":["
                                   "{\"path\":\"/Binaries/old\",\"type\":1,\"scene\":2},"
                                   "{\"path\":\"\\\\Binaries\\\\gone.txt\",\"type\":1,\"scene\":2},"
                                   "{\"path\":\"/Binaries/scene1.dll\",\"type\":1,\"scene\":1},"
                                   "{\"path\":\"../x\",\"type\":1,\"scene\":2},"
                                   "{\"path\":\"\",\"type\":1,\"scene\":2},"
                                   "{\"path\":\".\",\"type\":1,\"scene\":2}]"));

    model->checkAfterUpdateActions(12);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Binaries/old")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Binaries/gone.txt")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Binaries/scene1.dll")));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// ---- dropped files ----

TEST_F(InstallCompletionTest, DroppedFilesGoWithTheFoldersTheyLeaveEmpty)
{
    // gone and kept are relative to the install folder; the empty string in gone stands for that
    // folder itself.
    struct Case
    {
        const char *name;
        QStringList others; // further files of the install folder
        QStringList gone;
        QStringList kept;
    };
    // In the first case x.dat goes, which empties a/b and then a, and the climb ends at the
    // install folder because of c.txt. In the second nothing else is there, so the install folder
    // goes as well. In the other two, one remaining file stops the climb at its own folder.
    const Case cases[] = {
        {"a-and-b-emptied", {"c.txt"}, {"a"}, {"c.txt"}},
        {"install-folder-emptied", {}, {""}, {}},
        {"b-keeps-a-file", {"a/b/y.dat"}, {"a/b/x.dat"}, {"a/b/y.dat"}},
        {"a-keeps-a-file", {"a/z.dat"}, {"a/b"}, {"a/z.dat"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        writeFile(QStringLiteral("games/G/a/b/x.dat"), "x");
        for (const QString &other : c.others)
            writeFile(QStringLiteral("games/G/") + other, "o");
        const QString outside = writeFile(QStringLiteral("games/x"), "x");
        // Only op 3 means dropped: c.txt is listed with op 1 and stays. ../x names a real file
        // beside the install folder, so a removal that got out would be seen.
        prepare(12, "\"files\":[{\"path\":\"a\\\\b\\\\x.dat\",\"op\":3},"
                    "{\"path\":\"../x\",\"op\":3},{\"path\":\"c.txt\",\"op\":1}]");

        bool done = false;
        // The end is reported through the callback, so the files are looked at only after it has
        // been called.
        model->removeDeletedFiles(12, [&done] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        for (const QString &gone : c.gone)
            EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + gone)) << gone.toStdString();
        for (const QString &kept : c.kept)
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + kept)) << kept.toStdString();
        EXPECT_TRUE(QFileInfo::exists(outside));
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("games"))).isDir());
    }
}

TEST_F(InstallCompletionTest, DroppedFilesWithoutAnInstallFolderDeleteNothing)
{
    // The file has the very name of the dropped entry and lies in the working folder, where a path
    // without an install folder in front would find it.
    const QString bystander = writeFile(QStringLiteral("work/dropped-bystander.dat"), "x");
    const WorkingFolder work(path(QStringLiteral("work")));
    prepare(12, "\"files\":[{\"path\":\"dropped-bystander.dat\",\"op\":3}]");
    repository->setInstallPath(12, QString());
    bool done = false;
    model->removeDeletedFiles(12, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(QFileInfo::exists(bystander));
}

TEST_F(InstallCompletionTest, RemovalClimbStaysInsideItsRoot)
{
    struct Case
    {
        const char *name;
        QString root;  // below the sandbox; "-" for none
        QString file;  // below the sandbox
        QStringList gone;
        QStringList kept;
    };
    // The climb removes the file, then each folder it leaves empty, up to and including the root.
    // With root games/G/a/b that folder goes, while games/G/a above it is left. A file outside the
    // root, or one reached through a link that leads out, is not touched. A link whose target is
    // missing counts as an entry of its own folder and is removed.
    const Case cases[] = {
        {"no-root", "-", "games/G/a/x.dat", {}, {"games/G/a/x.dat"}},
        {"file-outside-the-root", "games/G/a", "games/G/b/x.dat", {}, {"games/G/b/x.dat"}},
        {"climb-stops-at-a-shared-folder", "games/G", "games/G/a/b/x.dat", {"games/G/a/b"},
         {"games/G/a/x.dat"}},
        {"emptied-root-goes-but-not-above", "games/G/a/b", "games/G/a/b/x.dat", {"games/G/a/b"},
         {"games/G/a/x.dat"}},
        {"link-leading-out", "games/G", "games/G/out/x.dat", {}, {"outside/x.dat", "games/G/out"}},
        {"dangling-link-goes", "games/G", "games/G/d/dead", {"games/G/d"}, {"games/G/keep.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole tree is built again for each case, since each removes a different part of it.
        QDir(folder).removeRecursively();
        QDir(path(QStringLiteral("outside"))).removeRecursively();
        writeFile(QStringLiteral("games/G/keep.txt"), "k");
        writeFile(QStringLiteral("games/G/a/x.dat"), "x");
        writeFile(QStringLiteral("games/G/a/b/x.dat"), "x");
        writeFile(QStringLiteral("games/G/b/x.dat"), "x");
        writeFile(QStringLiteral("outside/x.dat"), "x");
        ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), folder + QStringLiteral("/out")));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/d")));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), folder + QStringLiteral("/d/dead")));

        install::removeFileAndEmptyFolders(c.root == "-" ? QString() : path(c.root), path(c.file));
        // exists() follows links, so it is false for a dangling link that is still there;
        // isSymLink() is asked as well to catch that.
        for (const QString &gone : c.gone)
            EXPECT_FALSE(QFileInfo(path(gone)).exists() || QFileInfo(path(gone)).isSymLink())
                << gone.toStdString();
        for (const QString &kept : c.kept)
            EXPECT_TRUE(QFileInfo::exists(path(kept))) << kept.toStdString();
    }
}

// ---- the runner ----

TEST_F(InstallCompletionTest, TheRunnerReportsStartAndExitCodes)
{
    const QString exits = placeProgram(QStringLiteral("bin/exits"), "exit 7\n");
    const QString plain = writeFile(QStringLiteral("games/G/bin/plain"), "not a program");
    struct Case
    {
        const char *name;
        QString program;
        int start;
        quint32 code;
    };
    // The runner is used directly here, without the model that prepares a program, so the execute
    // bit has to be set by hand.
    QFile::setPermissions(exits, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The start result and the exit code are separate answers. The first program starts and gives
    // its own 7, the missing one gives 2, and the file without an execute bit is refused and gives
    // the runner's code for an unreadable result.
    const Case cases[] = {
        {"exits", exits, platform::kStartedElevated, 7},
        {"missing", folder + QStringLiteral("/bin/none"), platform::kErrorFileNotFound, 2},
        {"not-executable", plain, platform::kErrorAccessDenied, ProgramRunner::kUnreadableCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set to -1 beforehand, so the comparison fails if run() does not fill it in.
        int started = -1;
        ProgramRunner runner(c.program, {});
        EXPECT_EQ(runner.run({1, 2}, 60000, &started), c.code);
        EXPECT_EQ(started, c.start);
    }
}

} // namespace
