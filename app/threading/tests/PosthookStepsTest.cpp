// The scripted steps of the program stand-in that installer, script, uninstaller, launcher and
// game tests place in game folders: records, exit codes, signals, a child that outlives it, a
// program it starts, the channel steps.
#include "FileWait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test runs its own copy of the program in a temporary folder. The copy finds its script, and
// leaves its output, under its own path plus a suffix, so tests and several copies within one test
// stay apart.
class PosthookStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The program's folder and the working folder differ, so a test can tell which of the two
        // a path or a record refers to.
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("redist"))));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("work"))));
        program = folder.filePath(QStringLiteral("redist/setup"));
        // QFile::copy takes the permissions along, and with them the execute bit that execv needs.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
    }

    void writeScript(const QByteArray &text) const
    {
        // Opening for writing truncates the file, so a test can replace the script between runs.
        QFile script(program + QStringLiteral(".script"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(text);
    }

    // Starts the copy in the "work" folder, leading a new process group as the elevated start
    // does; only async-signal-safe calls between fork and exec.
    pid_t start(const std::vector<std::string> &arguments) const
    {
        // All strings and the argument array are built before the fork, since the child must not
        // allocate memory. The array just points into path and arguments, which outlive the execv
        // call. The full path is argv[0], as the record tests expect.
        const std::string path = program.toStdString();
        const std::string cwd = folder.filePath(QStringLiteral("work")).toStdString();
        std::vector<char *> argv{const_cast<char *>(path.c_str())};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            if (chdir(cwd.c_str()) == 0)
                execv(path.c_str(), argv.data());
            // Reached when chdir or execv failed. The child must end here, or a second copy of the
            // test program would carry on with the tests; _exit also skips the exit handlers and
            // buffers inherited from the parent.
            _exit(127);
        }
        return pid;
    }

    // The exit code, or 128 + the signal that ended the process.
    static int finish(pid_t pid)
    {
        // waitpid reaps the process, so this works once per pid, and just for children of the test
        // process, adopted ones included. Death by SIGTERM (15) gives 143, and a pid that cannot
        // be waited for gives -1.
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    // The lines of the file written so far; waits until there are at least `count` (30 s at
    // most).
    static QList<QByteArray> lines(const QString &path, int count)
    {
        QList<QByteArray> found;
        waitForFile(
            path,
            [&](const QByteArray &content) {
                // The check can run again with the whole content, so lines of an earlier read are
                // dropped first. After a timeout the caller gets the lines found so far and has to
                // check their number. The empty piece after the last newline is skipped.
                found.clear();
                for (const QByteArray &line : content.split('\n')) {
                    if (!line.isEmpty())
                        found.append(line);
                }
                return found.size() >= count;
            },
            30000);
        return found;
    }

    // The record lines written so far; waits until there are at least `count`.
    QList<QJsonObject> records(int count = 0) const
    {
        QList<QJsonObject> objects;
        for (const QByteArray &line : lines(program + QStringLiteral(".record"), count))
            objects.append(QJsonDocument::fromJson(line).object());
        return objects;
    }

    QTemporaryDir folder;
    QString program;
};

TEST_F(PosthookStepsTest, EndsWithTheScriptedCodeOrSignal)
{
    struct Row
    {
        const char *name;
        QByteArray script;
        // Malformed or unknown steps expect 2. An exit status keeps its low eight bits, so -1
        // arrives as 255, and "signal 2" gives 128 + 2 = 130.
        int expected;
    };
    const std::vector<Row> rows = {
        {"empty script", "", 0},
        {"comments and blank lines", "# nothing\n\n", 0},
        {"exit 0", "exit 0\n", 0},
        {"exit 1", "exit 1\n", 1},
        {"launcher's -1", "exit -1\n", 255},
        {"first exit wins", "exit 3\nexit 4\n", 3},
        {"signal by name", "signal TERM\n", 128 + SIGTERM},
        {"signal with prefix", "signal SIGKILL\n", 128 + SIGKILL},
        {"signal by number", "signal 2\n", 128 + SIGINT},
        {"unknown step", "sleep 1\n", 2},
        {"exit without code", "exit\n", 2},
        {"exit with a word", "exit one\n", 2},
        {"unknown signal", "signal NOPE\n", 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeScript(row.script);
        EXPECT_EQ(finish(start({})), row.expected);
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("work/posthook-record.txt"))));
}

TEST_F(PosthookStepsTest, RecordsArgumentsFolderAndProcessIds)
{
    writeScript("record\nexit 1\n");
    // The space, quotes and tab check that each argument stays whole: execv passes them without a
    // shell, and the record has to escape them to remain valid JSON.
    const QString reRoot = QStringLiteral("--reRootPath=") + folder.filePath(QStringLiteral("my games"));
    const pid_t pid = start({reRoot.toStdString(), "/install", "a \"quoted\"\tword"});
    ASSERT_EQ(finish(pid), 1);

    // The process has ended, so its record is complete and no count to wait for is needed.
    const QList<QJsonObject> lines = records();
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject line = lines.first();
    EXPECT_EQ(line.value(QStringLiteral("role")).toString(), QStringLiteral("main"));
    EXPECT_EQ(line.value(QStringLiteral("argv")).toArray(),
              (QJsonArray{program, reRoot, QStringLiteral("/install"),
                          QStringLiteral("a \"quoted\"\tword")}));
    // The temporary folder may be reached through a symbolic link, so the expected path is
    // resolved first.
    EXPECT_EQ(line.value(QStringLiteral("cwd")).toString(),
              QDir(folder.filePath(QStringLiteral("work"))).canonicalPath());
    // exec keeps the pid that fork returned, and setpgid(0, 0) made that pid the group's id as
    // well.
    EXPECT_EQ(line.value(QStringLiteral("pid")).toInt(), pid);
    EXPECT_EQ(line.value(QStringLiteral("ppid")).toInt(), getpid());
    EXPECT_EQ(line.value(QStringLiteral("pgid")).toInt(), pid);
}

TEST_F(PosthookStepsTest, WaitsForUsr1)
{
    writeScript("record\nwait-usr1\nrecord\nexit 4\n");
    const pid_t pid = start({});
    // Waiting for the first record makes sure that the script is running before the signal goes
    // out. Code 4 and the second record then show that the steps after the wait were carried out.
    ASSERT_EQ(records(1).size(), 1);
    EXPECT_EQ(records().size(), 1) << "went on before the signal";
    ASSERT_EQ(kill(pid, SIGUSR1), 0);
    EXPECT_EQ(finish(pid), 4);
    EXPECT_EQ(records().size(), 2);
}

// As the client collects a script's children: it is their subreaper, they keep the script's
// process group, and their own code comes after the script's.
TEST_F(PosthookStepsTest, ChildOutlivesTheScriptWithItsOwnCode)
{
    // As subreaper, the test process adopts the child once the script has ended. Without this the
    // child would go to another ancestor, and finish() could not wait for it and would return -1.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    writeScript("record\nchild record wait-usr1 exit 7\nexit 1\n");
    const pid_t script = start({QStringLiteral("--quiet").toStdString()});
    ASSERT_EQ(finish(script), 1);

    // The child runs independently of the script, so its line may come after the script's end and
    // has to be waited for.
    const QList<QJsonObject> lines = records(2);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject child = lines.at(1);
    EXPECT_EQ(child.value(QStringLiteral("role")).toString(), QStringLiteral("child"));
    EXPECT_EQ(child.value(QStringLiteral("argv")).toArray(), lines.at(0).value(QStringLiteral("argv")).toArray());
    EXPECT_EQ(child.value(QStringLiteral("pgid")).toInt(), script);
    EXPECT_EQ(child.value(QStringLiteral("ppid")).toInt(), getpid());
    // start() returns the script's pid alone; the child's is known just from its record. Its
    // wait-usr1 step keeps it alive, and the pid valid, until the signal below.
    const pid_t pid = child.value(QStringLiteral("pid")).toInt();
    EXPECT_NE(pid, script);

    ASSERT_EQ(kill(pid, SIGUSR1), 0);
    EXPECT_EQ(finish(pid), 7);
    // The setting belongs to the whole process, so it is taken back for the tests that follow.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST_F(PosthookStepsTest, ChildEndsWithZeroAfterItsSteps)
{
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The child has no exit step and has to end with 0 by itself. The script dies by SIGKILL, so
    // the two results cannot be confused.
    writeScript("child record\nsignal KILL\n");
    const pid_t script = start({});
    ASSERT_EQ(finish(script), 128 + SIGKILL);
    const QList<QJsonObject> lines = records(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(finish(lines.first().value(QStringLiteral("pid")).toInt()), 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST_F(PosthookStepsTest, StartsAProgramBesideItThatJoinsTheChannelsAndSendsItsRequest)
{
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The script's "bin/game" is relative to the launcher's own folder, redist, and not to the
    // working folder, which has no bin.
    const QString game = folder.filePath(QStringLiteral("redist/bin/game"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("redist/bin"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), game));
    {
        QFile script(game + QStringLiteral(".script"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The final wait keeps the program running until the test has read its output and sends
        // SIGUSR1.
        script.write("record\nchannel jf_steps answer 1\nrepair 77\nrequest pong\nwait-usr1\n");
    }
    writeScript("start bin/game\nexit 4\n");
    const pid_t launcher = start({});
    ASSERT_EQ(finish(launcher), 4);

    // The started program runs on from its own path, outliving the launcher.
    const QList<QByteArray> recorded = lines(game + QStringLiteral(".record"), 1);
    ASSERT_EQ(recorded.size(), 1);
    const QJsonObject record = QJsonDocument::fromJson(recorded.first()).object();
    EXPECT_EQ(record.value(QStringLiteral("argv")).toArray(), QJsonArray{game});
    // The started program stays in the launcher's process group, although the launcher is gone.
    EXPECT_EQ(record.value(QStringLiteral("pgid")).toInt(), launcher);
    const pid_t pid = record.value(QStringLiteral("pid")).toInt();

    // The lowest free index, the repair window, and a request that finds no client server.
    const QList<QByteArray> channel = lines(game + QStringLiteral(".channel"), 3);
    // The channel, repair and request steps leave one line each, in script order. Waiting for all
    // three means that the program has only its wait step left when the signal is sent.
    EXPECT_EQ(channel, (QList<QByteArray>{"main=0:0", "repair=0", "sent pong 1"}));
    ASSERT_EQ(kill(pid, SIGUSR1), 0);
    // The game's script has no exit step either, so it ends with 0.
    EXPECT_EQ(finish(pid), 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
