// The DLC model against the local platform server: lists from the web API, downloads with the
// real aria2c into the DLC's folder, uninstall on real folder trees.
#include "InstallAriaSupport.h"

#include "DlcModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>

#include <algorithm>

namespace {

// The openDlcFolder test spells this id out in the log text it expects, "dlc(12, 1300) ...", so a
// new number here needs the same change there.
constexpr int kDlcGame = 12;

// Records the folders the model asks the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Kept in call order and never cleared by the recorder itself; a test that loops over cases
    // empties it between them.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to stay a slot
    // that takes one QUrl. Renaming it means changing the string given to setUrlHandler as well.
    void open(const QUrl &url) { urls.append(url); }
};

// One "files" element of a DLC list.
QByteArray fileJson(const QString &path, qint64 size, const QByteArray &md5, const QString &url)
{
    // Nothing is escaped, so no argument may hold a quote or a backslash. fileJson("a.pak", 10,
    // "", "u") gives {"path":"a.pak","size":10,"md5":"","url":"u"}.
    return "{\"path\":\"" + path.toUtf8() + "\",\"size\":" + QByteArray::number(size)
           + ",\"md5\":\"" + md5 + "\",\"url\":\"" + url.toUtf8() + "\"}";
}

// `files` is the inside of the JSON array: fileJson results joined by commas, without the
// brackets. The id also goes into the name, so 1300 is shown as "Extra 1300".
QByteArray dlcJson(int contentId, const QByteArray &files, const QByteArray &version = "3.1")
{
    return "{\"display_name\":\"Extra " + QByteArray::number(contentId) + "\",\"app_content_id\":"
           + QByteArray::number(contentId) + ",\"type\":2,\"version_code\":\"" + version
           + "\",\"thumbnail\":\"\",\"files\":[" + files + "]}";
}

// The tests share one order of steps: load a list with fetchDlcs, store the install folder in the
// repository, attach the signal spies, then call the model. The folder reaches the model only
// through the repository, and a spy sees only what is emitted after it was attached.
class InstallDlcTest : public AriaServerTest
{
protected:
    // The base fixture is set up before the model is looked up. A fatal failure in SetUp makes
    // gtest skip the test body, so the tests use `dlcs` without checking it for null.
    void SetUp() override
    {
        AriaServerTest::SetUp();
        dlcs = ModelProvider::getModel<DlcModel>();
        ASSERT_TRUE(dlcs);
    }

    // The game's DLC list from the server: the catalogue's, or the scripted one when given.
    bool fetchDlcs(const QByteArray &scripted = {})
    {
        // The reply has to be scripted before the request below goes out. `scripted` is placed
        // inside the "dlcs" array, so it is one dlcJson result or several joined by commas.
        if (!scripted.isEmpty())
            server.script("GET", "/app/v1/file_distribution/download_dlcs",
                          apiReply(200, "{\"dlcs\":[" + scripted + "]}"));
        return awaitCallback([&](auto done) { dlcs->fetchAppDlcs(kDlcGame, done); });
    }

    // A served plain file with its list entry.
    QByteArray servedFile(const QString &path, const QByteArray &content)
    {
        // Size and MD5 are taken from the same bytes that are written, so the list entry agrees
        // with the file behind its URL.
        writeFile(QStringLiteral("served/") + path, content);
        return fileJson(path, content.size(), md5Hex(content),
                        plain.base + QLatin1Char('/') + path);
    }

    // Passes once `status` was reported; a failure names the statuses that were.
    ::testing::AssertionResult waitStatus(QSignalSpy &statuses, int status)
    {
        // Argument 2 of sigUpdateStatus is the status. The whole record is searched, not just its
        // last entry, so a status that a later one has already replaced still counts. For the same
        // reason, waiting for a status that was reported earlier returns at once.
        const bool seen = waitUntil([&] {
            const std::vector<int> reported = intsAt(statuses, 2);
            return std::find(reported.begin(), reported.end(), status) != reported.end();
        });
        if (seen)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "status " << status << " not reported; reported: "
               << ::testing::PrintToString(intsAt(statuses, 2));
    }

    std::shared_ptr<DlcModel> dlcs;
};

} // namespace

TEST_F(InstallDlcTest, ADownloadRelaysUpToNinetyNineThenReportsTheEndAndRecordsTheVersion)
{
    ASSERT_TRUE(fetchDlcs());
    ASSERT_EQ(dlcs->getDlcName(kDlcGame, 1202), QStringLiteral("Soundtrack"));
    // The folder must be stored before the start: with an empty one the download ends in status 3
    // instead.
    repository->setDlcInstallPath(kDlcGame, 1202, path(QStringLiteral("dlc")));
    QSignalSpy statuses(dlcs.get(), &DlcModel::sigUpdateStatus);
    QSignalSpy progress(dlcs.get(), &DlcModel::sigDownloadProgress);
    QSignalSpy reports(dlcs.get(), &DlcModel::sigReport);
    // This spy listens to a different model: a finished DLC download is expected to be announced
    // by the game model too, with the game's id.
    QSignalSpy gameCompletions(ModelProvider::getModel<GameRegularModel>().get(),
                               &GameRegularModel::sigDownloadComplete);

    dlcs->startDownloader(kDlcGame, 1202);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); })) << intsAt(statuses, 2).size();

    // A successful run reports status 1 and no other; its end is told through sigReport.
    EXPECT_EQ(intsAt(statuses, 2), std::vector<int>{1});
    ASSERT_FALSE(progress.isEmpty());
    for (const QList<QVariant> &args : qAsConst(progress))
        EXPECT_LE(args.at(2).toString().toInt(), 99) << args.at(2).toString().toStdString();
    // Progress stops at "99" with both size texts empty. The "100" arrives only in sigReport, so a
    // listener can't take the last progress step for the end.
    EXPECT_EQ(progress.last(), (QList<QVariant>{kDlcGame, 1202, "99", QString(), QString()}));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.first(),
              (QList<QVariant>{kDlcGame, 1202, "100", QString(), QString(), QString()}));
    EXPECT_EQ(repository->dlcVersionCode(kDlcGame, 1202), QStringLiteral("1.0.1"));
    // The first "dlc" is the install folder set above, the second belongs to the file's own
    // relative path, dlc/soundtrack.pak.
    QFile pak(path(QStringLiteral("dlc/dlc/soundtrack.pak")));
    ASSERT_TRUE(pak.open(QIODevice::ReadOnly));
    EXPECT_EQ(pak.size(), 40000);
    EXPECT_EQ(gameCompletions.count(), 1) << "the game model's completion hears the DLC's game";
    // value() yields a default for a missing entry, so when no completion came this line fails as
    // a comparison instead of indexing an empty list; the EXPECT above doesn't stop the test.
    EXPECT_EQ(gameCompletions.value(0).value(0).toInt(), kDlcGame);
}

TEST_F(InstallDlcTest, ASecondStartWhileRunningIsIgnored)
{
    ASSERT_TRUE(
        fetchDlcs(dlcJson(1300, servedFile(QStringLiteral("held.pak"), QByteArray(300000, 'h')))));
    // The hold is placed before the start. It keeps the first download unfinished for as long as
    // the test needs, whatever the speed of the machine.
    server.holdObject(QStringLiteral("files/held.pak"), QStringLiteral("held"));
    repository->setDlcInstallPath(kDlcGame, 1300, path(QStringLiteral("dlc")));
    QSignalSpy statuses(dlcs.get(), &DlcModel::sigUpdateStatus);
    QSignalSpy reports(dlcs.get(), &DlcModel::sigReport);

    dlcs->startDownloader(kDlcGame, 1300);
    // Both waits are needed: status 1 shows that the model has begun, waitHeld that the request
    // has reached the server and is stuck there.
    ASSERT_TRUE(waitStatus(statuses, 1));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("held")));
    // Created after the first start, so the text searched below belongs to the second one.
    LogCapture log;
    dlcs->startDownloader(kDlcGame, 1300);
    EXPECT_TRUE(log.contains("start ignored")) << log.text();
    server.release(QStringLiteral("held"));

    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    // Checked after the download has ended: the ignored start added neither a second status nor a
    // second report.
    EXPECT_EQ(intsAt(statuses, 2), std::vector<int>{1});
    EXPECT_EQ(reports.count(), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dlc/held.pak"))));
}

TEST_F(InstallDlcTest, PauseAndResumeActOnlyOnARunningDownload)
{
    ASSERT_TRUE(
        fetchDlcs(dlcJson(1300, servedFile(QStringLiteral("held.pak"), QByteArray(300000, 'p')))));
    server.holdObject(QStringLiteral("files/held.pak"), QStringLiteral("held"));
    repository->setDlcInstallPath(kDlcGame, 1300, path(QStringLiteral("dlc")));
    QSignalSpy statuses(dlcs.get(), &DlcModel::sigUpdateStatus);

    dlcs->setDlcDownloadPaused(kDlcGame, 1300, true);
    dlcs->setDlcDownloadPaused(kDlcGame, 1300, false);
    // Events already queued are delivered before the check, so a status sent through the event
    // queue would be noticed too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(statuses.isEmpty()) << "nothing is downloading";

    dlcs->startDownloader(kDlcGame, 1300);
    ASSERT_TRUE(waitStatus(statuses, 1));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("held")));
    // Pausing is awaited as status 4 and resuming as 7, each before the next step. The held file
    // keeps the download from finishing in between.
    dlcs->setDlcDownloadPaused(kDlcGame, 1300, true);
    ASSERT_TRUE(waitStatus(statuses, 4));
    dlcs->setDlcDownloadPaused(kDlcGame, 1300, false);
    ASSERT_TRUE(waitStatus(statuses, 7));
    server.release(QStringLiteral("held"));
    QSignalSpy reports(dlcs.get(), &DlcModel::sigReport);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
}

TEST_F(InstallDlcTest, SizesCountOnlyTheFilesADownloadFetches)
{
    // Only a.pak has both an MD5 and a URL. The 500 and 300 bytes of the other two are left out,
    // so the size is 1000 and not 1800.
    ASSERT_TRUE(
        fetchDlcs(dlcJson(1300, fileJson("a.pak", 1000, "0123", "https://cdn.invalid/a") + ","
                                    + fileJson("no-md5.pak", 500, "", "https://cdn.invalid/b") + ","
                                    + fileJson("no-url.pak", 300, "4567", ""))));
    QSignalSpy progress(dlcs.get(), &DlcModel::sigDownloadProgress);

    EXPECT_EQ(dlcs->getDlcDownloadSize(kDlcGame, 1300), 1000);
    EXPECT_EQ(dlcs->getDlcDownloadSize(kDlcGame, 1399), 0) << "not in the list";
    EXPECT_EQ(dlcs->getDlcName(kDlcGame, 1399), QString());
    EXPECT_EQ(dlcs->getDlcRemainingSize(kDlcGame, 1300), 1000) << "before any progress";
    EXPECT_EQ(dlcs->getDlcCurrentSizeText(kDlcGame, 1300), QString());

    // Progress is fed in by hand, with no download running. 37 percent of 1000 is 370, which
    // leaves 630, and the size text is handed back as it was given.
    dlcs->downloadProgress(kDlcGame, 1300, 37, QStringLiteral("370 B"), QStringLiteral("1000 B"));
    EXPECT_EQ(dlcs->getDlcRemainingSize(kDlcGame, 1300), 630);
    EXPECT_EQ(dlcs->getDlcCurrentSizeText(kDlcGame, 1300), QStringLiteral("370 B"));
    // A full 100 is passed on as "99", the same limit a real download keeps.
    dlcs->downloadProgress(kDlcGame, 1300, 100, QStringLiteral("1000 B"), QStringLiteral("1000 B"));
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.at(0).at(2).toString(), QStringLiteral("37"));
    EXPECT_EQ(progress.at(1).at(2).toString(), QStringLiteral("99"));

    // The game's needed size: the DLC's for a DLC id, the latest build's for -1.
    EXPECT_EQ(games->getNeededDownloadSize(kDlcGame, 1300), 1000);
    // The latest build is fetched first so that its size is known when -1 asks for it.
    ASSERT_TRUE(awaitCallback([&](auto done) {
        games->getGameLastBuild({{std::to_string(kDlcGame)}, {}, {}}, done);
    }));
    // Without this check, two sizes of 0 would make the comparison below pass.
    ASSERT_GT(games->getK204NeededSpace(kDlcGame), 0);
    EXPECT_EQ(games->getNeededDownloadSize(kDlcGame, -1), games->getK204NeededSpace(kDlcGame));
}

TEST_F(InstallDlcTest, AStartWithoutFilesFolderOrEngineEndsAsAStartError)
{
    struct Case
    {
        const char *name;
        QByteArray files;
        bool withFolder;
        const char *logged;
    };
    const Case cases[] = {
        {"no-downloadable-file", fileJson("a.pak", 10, "", "https://cdn.invalid/a"), true,
         "no file need to download, quiting."},
        {"no-install-folder", fileJson("a.pak", 10, "0123", "https://cdn.invalid/a"), false,
         "install path is empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fetchDlcs(dlcJson(1300, c.files)));
        // Written in both cases: the empty string replaces the folder stored by the case before,
        // which used the same DLC id.
        repository->setDlcInstallPath(kDlcGame, 1300,
                                      c.withFolder ? path(QStringLiteral("dlc")) : QString());
        QSignalSpy statuses(dlcs.get(), &DlcModel::sigUpdateStatus);
        LogCapture log;
        dlcs->startDownloader(kDlcGame, 1300);
        // Nothing is waited for here, so the error has to be signalled before startDownloader
        // returns.
        EXPECT_EQ(intsAt(statuses, 2), std::vector<int>{3});
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST_F(InstallDlcTest, ADotDotPathIsNeitherWrittenNorRemoved)
{
    writeFile(QStringLiteral("outside.pak"), "keep");
    // Seen from dlc/, "../outside.pak" is the file written above. Its entry announces the MD5 of
    // "new", so an overwrite would show as content other than "keep".
    ASSERT_TRUE(fetchDlcs(dlcJson(
        1300, servedFile(QStringLiteral("in.pak"), "inside") + ","
                  + fileJson("../outside.pak", 3, md5Hex("new"), plain.base + "/other.pak"))));
    repository->setDlcInstallPath(kDlcGame, 1300, path(QStringLiteral("dlc")));
    QSignalSpy statuses(dlcs.get(), &DlcModel::sigUpdateStatus);

    dlcs->startDownloader(kDlcGame, 1300);
    // One climbing path is enough for the download to report status 10, although in.pak beside it
    // is an ordinary entry.
    ASSERT_TRUE(waitStatus(statuses, 10));
    QFile outside(path(QStringLiteral("outside.pak")));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), QByteArray("keep"));
    // Windows refuses to delete a file that is open this way, which would let the check after the
    // uninstall pass for the wrong reason.
    outside.close();

    // Written by hand so that the uninstall has a file of its own to remove, whatever the download
    // left. With in.pak gone the folder is empty and goes too.
    writeFile(QStringLiteral("dlc/in.pak"), "inside");
    QSignalSpy uninstalled(games.get(), &MyGamesModel::sigUninstalled);
    dlcs->uninstallDlc(kDlcGame, 1300);
    ASSERT_TRUE(waitUntil([&] { return !uninstalled.isEmpty(); }));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside.pak"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dlc"))));
}

TEST_F(InstallDlcTest, UninstallRemovesTheFilesAndTheFoldersTheyLeaveEmpty)
{
    struct Case
    {
        const char *name;
        QStringList present; // below the sandbox; the DLC's folder is "R"
        QString dlcFile;     // the list's path, below R
        QStringList kept;
        QStringList gone;
    };
    // In the first case removing c.pak empties b, then a, and the climb ends at R because keep.txt
    // is there. A neighbour at any level stops it sooner, and a hidden file counts as one. R
    // itself goes when nothing is left in it. The climbing path removes nothing, so its `gone` is
    // empty.
    const Case cases[] = {
        {"chain-up-to-a", {"R/a/b/c.pak", "R/keep.txt"}, "a/b/c.pak", {"R/keep.txt"}, {"R/a"}},
        {"a-holds-another", {"R/a/b/c.pak", "R/a/x"}, "a/b/c.pak", {"R/a/x"}, {"R/a/b"}},
        {"b-holds-another",
         {"R/a/b/c.pak", "R/a/b/d.pak"},
         "a/b/c.pak",
         {"R/a/b/d.pak"},
         {"R/a/b/c.pak"}},
        {"root-emptied", {"R/c.pak", "other.txt"}, "c.pak", {"other.txt"}, {"R"}},
        {"hidden-entry-counts",
         {"R/a/b/c.pak", "R/a/.hidden"},
         "a/b/c.pak",
         {"R/a/.hidden"},
         {"R/a/b"}},
        {"climbing-path",
         {"R/keep.txt", "outside.pak"},
         "../outside.pak",
         {"outside.pak", "R/keep.txt"},
         {}},
    };
    int contentId = 1400;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case gets 1401 and works in 1401/R. An id and a folder of its own keep each
        // case clear of the files and records of the one before.
        ++contentId;
        const QString root = path(QStringLiteral("%1/R").arg(contentId));
        for (const QString &file : c.present)
            writeFile(QStringLiteral("%1/%2").arg(contentId).arg(file), "x");
        // The files hold "x", which doesn't have the MD5 "0123", yet they must be removed: an
        // uninstall goes by the path, not by the content.
        ASSERT_TRUE(fetchDlcs(dlcJson(contentId, fileJson(c.dlcFile, 1, "0123", "u"))));
        repository->setDlcInstallPath(kDlcGame, contentId, root);
        repository->setDlcVersionCode(kDlcGame, contentId, QStringLiteral("3.1"));
        // The signal comes from the games model, with the game id and the DLC id as arguments. A
        // new spy for each case makes the count of 1 below belong to that case.
        QSignalSpy uninstalled(games.get(), &MyGamesModel::sigUninstalled);

        dlcs->uninstallDlc(kDlcGame, contentId);
        ASSERT_TRUE(waitUntil([&] { return !uninstalled.isEmpty(); }));
        EXPECT_EQ(uninstalled.count(), 1);
        EXPECT_EQ(uninstalled.first(), (QList<QVariant>{kDlcGame, contentId}));
        for (const QString &file : c.kept)
            EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("%1/%2").arg(contentId).arg(file))))
                << file.toStdString();
        for (const QString &file : c.gone)
            EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("%1/%2").arg(contentId).arg(file))))
                << file.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path(QString::number(contentId))))
            << "nothing above the DLC's folder";
        // Both records must read as empty afterwards, the folder as well as the version.
        EXPECT_EQ(repository->dlcInstallPath(kDlcGame, contentId), QString());
        EXPECT_EQ(repository->dlcVersionCode(kDlcGame, contentId), QString());
    }
}

TEST_F(InstallDlcTest, UninstallWithoutItsFolderStillClearsTheDlcAndSignals)
{
    ASSERT_TRUE(fetchDlcs(dlcJson(1300, fileJson("a.pak", 1, "0123", "u"))));
    // The two roots are a DLC with no stored folder and one whose stored folder doesn't exist on
    // disk. Neither may keep the uninstall from finishing.
    for (const QString &root : {QString(), path(QStringLiteral("missing"))}) {
        SCOPED_TRACE(root.toStdString());
        repository->setDlcInstallPath(kDlcGame, 1300, root);
        repository->setDlcVersionCode(kDlcGame, 1300, QStringLiteral("3.1"));
        QSignalSpy uninstalled(games.get(), &MyGamesModel::sigUninstalled);

        dlcs->uninstallDlc(kDlcGame, 1300);
        ASSERT_TRUE(waitUntil([&] { return !uninstalled.isEmpty(); }));
        EXPECT_EQ(uninstalled.first(), (QList<QVariant>{kDlcGame, 1300}));
        EXPECT_EQ(repository->dlcVersionCode(kDlcGame, 1300), QString());
        // The uninstall must not create the folder it was looking for.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
    }
}

TEST_F(InstallDlcTest, OpenFolderShowsTheFolderOrTheFilesFolderAndOnlyLogsWithoutOne)
{
    OpenedUrls opened;
    // File URLs now go to the recorder, so no file manager opens while the test runs.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    writeFile(QStringLiteral("dlc/file.pak"), "x");
    struct Case
    {
        const char *name;
        QString installPath;
        QString shown; // empty: nothing opened
    };
    // An install path may name a file; the folder that holds it is shown then, so dlc/file.pak
    // opens dlc.
    const Case cases[] = {
        {"folder", path(QStringLiteral("dlc")), path(QStringLiteral("dlc"))},
        {"file", path(QStringLiteral("dlc/file.pak")), path(QStringLiteral("dlc"))},
        {"empty", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opened.urls.clear();
        repository->setDlcInstallPath(kDlcGame, 1300, c.installPath);
        LogCapture log;
        dlcs->openDlcFolder(kDlcGame, 1300);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(opened.urls.isEmpty());
            EXPECT_TRUE(log.contains("dlc(12, 1300) install path is empty")) << log.text();
        } else {
            // Comparing whole lists also requires that exactly one URL was opened.
            EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(c.shown)});
        }
    }
    // The handler is registered for the whole process while `opened` lives only in this test, so
    // it is removed before the recorder is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "InstallDlcTest.moc"
