// The tool-app model against the local platform server: the catalogue's tool app 208 downloaded
// with the real aria2c into the test's Downloads folder and its installer stand-in started.
#include "InstallAriaSupport.h"

#include "AppRegularModel.h"
#include "File.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <set>
#include <thread>

namespace {

// The one id here whose download information comes from the catalogue as it is. Ids 301 to 304 get
// a scripted reply through fetchToolApp, and 305 is handed to the model without any information.
constexpr int kToolApp = 208;

// The usual course of a test is fetchToolApp, then a spy on sigUpdateStatus, then a call on the
// model, then a wait until hasStatus finds 11. Signals that arrive later need the test thread's
// event loop, so results are polled with waitUntil and not read straight after the call.
class InstallAppsTest : public AriaServerTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it links aria2c into the program folder and installs the downloader
        // factory, which the engines started by the model depend on.
        AriaServerTest::SetUp();
        model = ModelProvider::getModel<AppRegularModel>();
        ASSERT_TRUE(model);
        downloads = Util::File::writeLocation(Util::File::kSystemDownload);
    }

    // The tool app's download information, as the main window fetches it before the start: the
    // catalogue's, or a scripted "main_content" with these members.
    bool fetchToolApp(int appId, const QByteArray &mainContent = {})
    {
        // The argument is the inside of the object, without its braces. For appId 303 and
        // "files":[] the reply is
        // {"app_id":303,"display_name":"Tool","main_content":{"files":[]}}. The reply has to be
        // scripted before the fetch below asks for it.
        if (!mainContent.isEmpty())
            server.script("GET", "/app/v1/file_distribution/download_tool_app",
                          apiReply(200, "{\"app_id\":" + QByteArray::number(appId)
                                            + ",\"display_name\":\"Tool\",\"main_content\":{"
                                            + mainContent + "}}"));
        return awaitCallback([&](auto done) { games->fetchDownloadToolApp(appId, done); });
    }

    // A served plain file as a download-data file entry.
    QByteArray servedEntry(const QString &name, const QByteArray &content)
    {
        // The file goes below served/, the folder that plain.base stands for, and size and md5 are
        // worked out from the same bytes, so the entry agrees with what the server sends.
        writeFile(QStringLiteral("served/") + name, content);
        // The name is put into the JSON and the URL as it stands, so it must be one that needs no
        // escaping in either.
        return "{\"path\":\"" + name.toUtf8() + "\",\"size\":" + QByteArray::number(content.size())
               + ",\"md5\":\"" + md5Hex(content) + "\",\"xxh\":\"\",\"url\":\""
               + plain.base.toUtf8() + "/" + name.toUtf8() + "\",\"op\":0}";
    }

    static bool hasStatus(const QSignalSpy &statuses, int status)
    {
        // Argument 1 of the signal is the status. The whole list is searched, not just its end, so
        // a poll still succeeds when another status has followed the wanted one.
        const std::vector<int> reported = intsAt(statuses, 1);
        return std::find(reported.cbegin(), reported.cend(), status) != reported.cend();
    }

    std::shared_ptr<AppRegularModel> model;
    QString downloads;
};

} // namespace

TEST_F(InstallAppsTest,
       ToolAppIsDownloadedIntoDownloadsAndItsCheckedInstallerStartedWithoutArguments)
{
    ASSERT_TRUE(fetchToolApp(kToolApp));
    // Both spies are made before the start; a spy records nothing from before its own creation,
    // and the first status, 1, would be lost.
    QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);
    QSignalSpy gameCompletions(ModelProvider::getModel<GameRegularModel>().get(),
                               &GameRegularModel::sigDownloadComplete);
    LogCapture log;

    model->startDownloader(kToolApp);
    ASSERT_TRUE(waitUntil([&] { return hasStatus(statuses, 11); })) << log.text();
    const QString installer = downloads + QStringLiteral("/bin/toolbox");
    const QString record = installer + QStringLiteral(".record");
    // The record is written by the started installer in its own process, so it may still be absent
    // when status 11 arrives. The closing newline shows that a whole line has been written.
    ASSERT_TRUE(waitUntil([&] { return readAll(record).endsWith('\n'); })) << log.text();

    const std::vector<int> reported = intsAt(statuses, 1);
    // The statuses begin with 1 and end with 11, and 11 comes a single time: a repeated completion
    // would start the installer again.
    EXPECT_EQ(reported.front(), 1);
    EXPECT_EQ(reported.back(), 11);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), 11), 1);
    EXPECT_EQ(readAll(installer), readAll(QStringLiteral(ZG_POSTHOOK)));
    // The execute bit does not come with the downloaded bytes; the model has to set it before the
    // start.
    EXPECT_TRUE(QFileInfo(installer).permissions() & QFileDevice::ExeOwner);
    // Trimming takes off the last newline, which would otherwise give an empty extra element and
    // make one start look like two.
    const QList<QByteArray> lines = readAll(record).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << "started once";
    const QJsonObject started = QJsonDocument::fromJson(lines.front()).object();
    // argv counts the program itself, so a size of 1 means that nothing was passed to it.
    EXPECT_EQ(started.value("argv").toArray().size(), 1) << "no arguments";
    // The installer lies in bin/ below Downloads, yet it is started with Downloads itself as its
    // working folder.
    EXPECT_EQ(started.value("cwd").toString(), downloads);
    EXPECT_TRUE(log.contains("[td] will install package " + installer.toStdString())) << log.text();
    EXPECT_FALSE(model->isDownloading(kToolApp));
    EXPECT_EQ(gameCompletions.count(), 1) << "the game model's completion hears the tool app";
    // value() gives a default for a missing entry, so a failed count above is reported without an
    // access out of range here.
    EXPECT_EQ(gameCompletions.value(0).value(0).toInt(), kToolApp);
}

TEST_F(InstallAppsTest, AStartFromTheWorkerThreadRunsTheEngineOnTheModelsThread)
{
    ASSERT_TRUE(fetchToolApp(kToolApp));
    QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);

    // An engine made on a thread without an event loop would never report back.
    std::thread worker([this] { model->startDownloader(kToolApp); });
    // After the join the worker thread no longer exists, so the statuses awaited below cannot
    // depend on it; they have to come by way of a thread that still runs.
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return hasStatus(statuses, 11); }));
    EXPECT_EQ(intsAt(statuses, 1).front(), 1);
}

TEST_F(InstallAppsTest, APlantedInstallerWithOtherBytesNeverRuns)
{
    ASSERT_TRUE(fetchToolApp(kToolApp));
    const QString installer = downloads + QStringLiteral("/bin/toolbox");
    // Opening a QFile for writing does not make missing folders, so bin/ has to be there first.
    ASSERT_TRUE(QDir().mkpath(downloads + QStringLiteral("/bin")));
    QFile planted(installer);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    // If this script ran, it would leave the file planted-ran in the sandbox, which the last check
    // looks for.
    planted.write("#!/bin/sh\ntouch \"" + path(QStringLiteral("planted-ran")).toUtf8() + "\"\n");
    planted.close();
    // The planted file can be executed, so a refusal has to come from its content and not from a
    // missing permission.
    planted.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                           | QFileDevice::ExeOwner);
    QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);
    LogCapture log;

    // The download data as the start reads it, then the completion without a download.
    model->getDownloadData(kToolApp);
    model->downloadComplete(kToolApp);
    ASSERT_TRUE(waitUntil([&] { return hasStatus(statuses, 11); }));

    // An installer with the wrong bytes is logged in the same words as one that is not there, and
    // the app still reaches status 11. The two log checks matter most: a script just started might
    // not have made its marker yet.
    EXPECT_TRUE(log.contains("[td] file path is not exist " + installer.toStdString()))
        << log.text();
    EXPECT_FALSE(log.contains("[td] will install package")) << log.text();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("planted-ran"))));
}

TEST_F(InstallAppsTest, TwoToolAppsDownloadAtOnceOnTwoPortsFromFiftyThousand)
{
    // download_mode 2 would choose the downloader program for a game; a tool app has aria2 only.
    for (const int appId : {301, 302}) {
        const QString name = QStringLiteral("app%1.bin").arg(appId);
        // char(appId) keeps the low eight bits: 301 is 256 + 45 and gives '-', 302 gives '.'. The
        // two files thus differ in content, and a mix-up of the downloads would show in the
        // comparison at the end.
        ASSERT_TRUE(fetchToolApp(appId, "\"app_content_id\":1,\"download_mode\":2,\"files\":["
                                            + servedEntry(name, QByteArray(200000, char(appId)))
                                            + "]"));
        // The gate is set before the start and keeps the file back until release(), so neither
        // download can finish while the two are being compared.
        server.holdObject(QStringLiteral("files/") + name, name);
    }
    QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);
    LogCapture log;

    model->startDownloader(301);
    model->startDownloader(302);
    // Once started, each aria2 fetches on its own; the gates then see both requests.
    ASSERT_TRUE(waitUntil([&] {
        // The count goes over both apps together: each reports status 1 once at its start, so 2
        // means that both have begun.
        const std::vector<int> reported = intsAt(statuses, 1);
        return std::count(reported.begin(), reported.end(), 1) == 2;
    })) << log.text();
    // With both requests held at the server, both engines are surely at work when isDownloading
    // and the ports are checked.
    ASSERT_TRUE(server.waitHeld(QStringLiteral("app301.bin")));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("app302.bin")));
    EXPECT_TRUE(model->isDownloading(301));
    EXPECT_TRUE(model->isDownloading(302));
    std::set<int> ports;
    for (const LogCapture::Line &line : log.lines()) {
        const std::string prefix = "[td] Game Port Available: ";
        // rfind with position 0 can match only at the start of the line, so this asks whether the
        // text begins with the prefix. From "[td] Game Port Available: 50000" the rest, "50000",
        // becomes the number 50000.
        if (line.text.rfind(prefix, 0) == 0)
            ports.insert(std::stoi(line.text.substr(prefix.size())));
    }
    // The set drops repeated numbers, so a size of 2 proves that the engines got different ports.
    ASSERT_EQ(ports.size(), 2u) << log.text();
    for (const int port : ports) {
        // The accepted range is 50000 up to and including 54999.
        EXPECT_GE(port, 50000);
        EXPECT_LT(port, 55000);
    }
    server.release(QStringLiteral("app301.bin"));
    server.release(QStringLiteral("app302.bin"));
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<int> reported = intsAt(statuses, 1);
        return std::count(reported.begin(), reported.end(), 11) == 2;
    }));
    EXPECT_EQ(readAll(downloads + QStringLiteral("/app301.bin")), QByteArray(200000, char(301)));
    EXPECT_EQ(readAll(downloads + QStringLiteral("/app302.bin")), QByteArray(200000, char(302)));
}

TEST_F(InstallAppsTest, AnAppWithNothingToFetchCompletesWithoutAnEngineAndRunsNothing)
{
    // The list's one entry has op 3, a dropped file, so there is nothing to download and no path
    // to an installer.
    ASSERT_TRUE(fetchToolApp(303, "\"app_content_id\":1,\"files\":[{\"path\":\"gone.bin\","
                                  "\"md5\":\"0123\",\"url\":\"u\",\"op\":3}]"));
    QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);
    LogCapture log;
    // A tool app has no install folder: its dropped file names nothing in the working folder.
    const QString kept = writeFile(QStringLiteral("work/gone.bin"), "unrelated");
    const QString previous = QDir::currentPath();
    // The working folder now holds a file with the entry's own name. Taken as a relative path,
    // gone.bin would lead straight to it.
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("work"))));

    model->startDownloader(303);
    // The result is kept and asserted only after the working folder is restored, because a failing
    // ASSERT leaves the test at once and later tests would run in the wrong folder.
    const bool completed = waitUntil([&] { return hasStatus(statuses, 11); });
    QDir::setCurrent(previous);
    ASSERT_TRUE(completed);
    EXPECT_EQ(intsAt(statuses, 1), (std::vector<int>{1, 11}));
    EXPECT_FALSE(log.contains("[td] Game Port Available")) << log.text();
    EXPECT_TRUE(log.contains("[td] file path empty")) << log.text();
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(InstallAppsTest, DirectoriesAreMadeOnlyBelowTheAppsInstallPath)
{
    // With op 1 a folder is made, with op 3 it is removed if it is empty. The entry ../x would
    // land beside the install folder and has to be passed over.
    const QByteArray directories = "\"directories\":[{\"path\":\"made\",\"op\":1},"
                                   "{\"path\":\"empty\",\"op\":3},{\"path\":\"full\",\"op\":3},"
                                   "{\"path\":\"../x\",\"op\":1}]";
    ASSERT_TRUE(fetchToolApp(304, "\"app_content_id\":1," + directories));
    // The folder list is taken from the download data, so this read comes before
    // checkCreateNewDirectories.
    model->getDownloadData(304);
    QDir().mkpath(path(QStringLiteral("work")));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("work"))));

    // Without an install path, "made" would resolve to work/made; the folder staying empty shows
    // that relative paths are not tried.
    model->checkCreateNewDirectories(304);
    EXPECT_TRUE(QDir(path(QStringLiteral("work"))).isEmpty()) << "no install path: nothing made";

    // The same call on the same data now acts, so the install path alone makes the difference.
    // From app/, the entry ../x would be x in the sandbox, which is checked below.
    repository->setInstallPath(304, path(QStringLiteral("app")));
    QDir().mkpath(path(QStringLiteral("app/empty")));
    writeFile(QStringLiteral("app/full/keep.txt"), "x");
    model->checkCreateNewDirectories(304);
    QDir::setCurrent(previous);

    EXPECT_TRUE(QFileInfo(path(QStringLiteral("app/made"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("app/empty"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("app/full/keep.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x"))));
    EXPECT_TRUE(QDir(path(QStringLiteral("work"))).isEmpty());
}

TEST_F(InstallAppsTest, EngineReportsBecomeStatusesLogLinesAndErrorFileRemoval)
{
    // report makes the call an engine would make, status is the single status it must lead to, and
    // logged is text that the log must contain.
    struct Case
    {
        const char *name;
        std::function<void(AppRegularModel &)> report;
        int status;
        const char *logged;
    };
    // The logged texts are compared literally: the one for a resume error has no colon before the
    // id, unlike the other three that name it.
    const Case cases[] = {
        {"pause", [](AppRegularModel &m) { m.downloadPause(305, true); }, 4,
         "[td] pause, tool app id: 305"},
        {"pause-error", [](AppRegularModel &m) { m.downloadPause(305, false); }, 6,
         "[td] pause error, tool app id: 305"},
        {"resume", [](AppRegularModel &m) { m.downloadResume(305, true); }, 7,
         "[td] resume, tool app id: 305"},
        {"resume-error", [](AppRegularModel &m) { m.downloadResume(305, false); }, 9,
         "[td] resume error, tool app id 305"},
        {"verify", [](AppRegularModel &m) { m.downloadVerify(305); }, 15, "[td] downloadVerify"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Spy and log are new for each case, so a status or line left by the case before cannot
        // satisfy this one.
        QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);
        LogCapture log;
        c.report(*model);
        EXPECT_EQ(intsAt(statuses, 1), std::vector<int>{c.status});
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }

    QSignalSpy statuses(model.get(), &AppRegularModel::sigUpdateStatus);
    LogCapture pauseLog;
    model->pauseGame(305, true);
    EXPECT_TRUE(statuses.isEmpty()) << "no engine: nothing to pause";
    EXPECT_TRUE(pauseLog.contains("[td] to pause: true, game id: 305?")) << pauseLog.text();

    const QStringList errorFiles{writeFile(QStringLiteral("err/a.part"), "a"),
                                 writeFile(QStringLiteral("err/b.part"), "b")};
    QSignalSpy errors(model.get(), &AppRegularModel::sigError);
    // The exit code 7 is not sent as the status: the status is 10, while sigError carries the code
    // with the two ids.
    model->onExit(7, errorFiles, 305, 30501);
    EXPECT_EQ(intsAt(statuses, 1), std::vector<int>{10});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first(), (QList<QVariant>{7, 305, 30501}));
    EXPECT_TRUE(QFile::exists(errorFiles.front())) << "removed only after the slot";
    // The wait is for the second file of the list; the first must be gone by then as well.
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(errorFiles.back()); }));
    EXPECT_FALSE(QFile::exists(errorFiles.front()));
}
