// The edition configuration against the local platform server: launcher and patch list
// addresses, failures and their reports, server texts that would leave the install folder, the
// forced reinstall, and the reports with their device block.
#include "DevServer.h"
#include "EditionLists.h"
#include "LauncherConfig.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "LauncherReport.h"
#include "ServiceSettings.h"
#include "utils/PipelineTiming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Fields = QList<QPair<QString, QString>>;

class LauncherListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts a server of its own, so the requests, scripted replies and reports it
        // holds belong to that test alone.
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("k204")}))
            << server.errorString().toStdString();
        // The service addresses below are HTTPS, so the client needs the local server's authority
        // file to accept its certificate.
        ServiceSettings::setValue(QStringLiteral("service/caFile"), server.caFile());
        // The inner list and patch addresses get a path of their own, so the recorded requests
        // show which of the two sets was used.
        const QMap<QString, QString> bases{
            {QStringLiteral("updateBaseUrl"), QStringLiteral("/k204")},
            {QStringLiteral("innerListBaseUrl"), QStringLiteral("/k204inner")},
            {QStringLiteral("innerPatchBaseUrl"), QStringLiteral("/k204inner")},
            {QStringLiteral("packageBaseUrl"), QStringLiteral("/k204/packages")},
            {QStringLiteral("reportEndpoint"), QStringLiteral("/k204/report")}};
        for (auto it = bases.begin(); it != bases.end(); ++it)
            ServiceSettings::setValue(QStringLiteral("service/k204/") + it.key(),
                                      server.httpsUrl(it.value()));
        // The server builds its lists and packages here. Its answer is kept, because the expected
        // values are read from the generated lists through listed().
        generated = server.command({{QStringLiteral("cmd"), QStringLiteral("k204.generate")},
                                    {QStringLiteral("cache"), QStringLiteral(ZG_K204_CACHE)},
                                    {QStringLiteral("program"), QStringLiteral(ZG_BUSPEER_PATH)}});
        ASSERT_TRUE(generated.value(QStringLiteral("ok")).toBool());
    }

    // Writes a new config.ini in the edition's folder, so a second call for the same edition
    // discards the settings stored there. To imitate a restart, construct LauncherConfig on the
    // folder directly.
    std::unique_ptr<LauncherConfig> config(int edition, const QStringList &configLines = {})
    {
        const QString folder = data.filePath(QStringLiteral("edition%1").arg(edition));
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/config.ini"),
                  QStringLiteral("[General]\n%1\n").arg(configLines.join('\n')).toUtf8());
        return std::make_unique<LauncherConfig>(edition, folder, program.path());
    }

    QJsonObject listed(int version) const
    {
        return generated.value(QStringLiteral("versions"))
            .toArray()
            .at(version)
            .toObject()
            .value(QStringLiteral("launcher_list"))
            .toObject();
    }

    void serve(int version, int forceReinstall)
    {
        server.command({{QStringLiteral("cmd"), QStringLiteral("k204.set")},
                        {QStringLiteral("version"), version},
                        {QStringLiteral("force_reinstall"), forceReinstall}});
    }

    // The default tag is that of edition 0, which most of the failure cases use.
    void scriptList(const DevServer::Reply &reply, const QByteArray &tag = "_release_v2")
    {
        server.script("GET", "/k204/launcher_list" + tag, reply);
    }

    // The reports that arrived, once `count` did.
    QList<Fields> reports(int count)
    {
        server.command({{QStringLiteral("cmd"), QStringLiteral("k204.wait_reports")},
                        {QStringLiteral("count"), count}});
        QList<Fields> result;
        const QJsonArray all = server.command({{QStringLiteral("cmd"), QStringLiteral("k204.reports")}})
                                   .value(QStringLiteral("reports"))
                                   .toArray();
        for (const QJsonValue &report : all) {
            Fields fields;
            for (const QJsonValue &pair : report.toObject().value(QStringLiteral("fields")).toArray())
                fields.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
            result.append(fields);
        }
        return result;
    }

    static QString field(const Fields &fields, const QString &name)
    {
        for (const auto &pair : fields) {
            if (pair.first == name)
                return pair.second;
        }
        // A marker instead of an empty text, so that a missing field does not pass for one that
        // was sent empty, as error_reason is after a status 500.
        return QStringLiteral("<absent>");
    }

    DevServer server;
    QJsonObject generated;
    QTemporaryDir data;
    QTemporaryDir program;
};

// Run alone, as CTest runs it, no edition has loaded a list yet; in a process where earlier cases
// loaded some, only the editions without a list are asked.
TEST_F(LauncherListTest, AReportBeforeTheEditionsFirstListHasAnEmptyBody)
{
    int posted = 0;
    for (int edition = 0; edition <= 3; ++edition) {
        // An edition that already has a format would send a filled body, so it is left out, and
        // `posted` counts only the reports that can be expected.
        if (!reportFormat(edition).isEmpty())
            continue;
        postLauncherReport(edition, QStringLiteral("LAUNCHER_STATE"), QStringLiteral("before"));
        ++posted;
    }
    const QList<Fields> arrived = reports(posted);
    ASSERT_EQ(arrived.size(), posted);
    for (const Fields &fields : arrived)
        EXPECT_TRUE(fields.isEmpty());
}

TEST_F(LauncherListTest, EachEditionAndSwitchFetchesItsListAddresses)
{
    struct Case
    {
        const char *name;
        int edition;
        QStringList configLines;
        QByteArray overrideFile; // the program folder's file named by the game id
        QByteArray launcherPath;
        QByteArray patchPath;
    };
    const Case cases[] = {
        {"main", 0, {}, {}, "/k204/launcher_list_release_v2", "/k204/patchlst_win_release_v2"},
        {"PTR", 1, {}, {}, "/k204/launcher_list_cbtptr_1017", "/k204/patchlst_win_cbtptr_1017"},
        {"Oct", 2, {}, {}, "/k204/launcher_list_cbtptr_pay", "/k204/patchlst_win_cbtptr_pay"},
        {"Two", 3, {}, {}, "/k204/launcher_list_cbtptr_0213", "/k204/patchlst_win_cbtptr_0213"},
        {"inner main", 0, {"is_inner=true"}, {},
         "/k204inner/patch_list/k204/launcher_list_release_v2",
         "/k204inner/patch/patchlst_win_release_v2"},
        {"tag replaces editions 0 to 2", 2, {"tag=_release_v1"}, {},
         "/k204/launcher_list_release_v1", "/k204/patchlst_win_release_v1"},
        {"tag leaves edition 3", 3, {"tag=_release_v1"}, {},
         "/k204/launcher_list_cbtptr_0213", "/k204/patchlst_win_cbtptr_0213"},
        {"override with an empty first line", 0, {}, "\n@patch@\n",
         "/k204/launcher_list_release_v2", "/k204/patchlst_win_cbtptr_pay"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the requests of the row before; otherwise the count of 1 for an address used
        // twice would be wrong.
        server.clear();
        const QString overridePath =
            program.filePath(QString::number(LauncherConfig::gameIdForEdition(c.edition)));
        // The file is named by the game id, which several rows share, so one left by an earlier
        // row would override the addresses of a later one.
        QFile::remove(overridePath);
        // The override's first line is for the launcher list and the second for the patch list; an
        // empty line keeps the default address. @patch@ is filled in here because the server's
        // address is known only at run time.
        if (!c.overrideFile.isEmpty())
            writeFile(overridePath, QByteArray(c.overrideFile)
                                        .replace("@patch@", server.httpsUrl(QStringLiteral(
                                                     "/k204/patchlst_win_cbtptr_pay")).toUtf8()));
        auto edition = config(c.edition, c.configLines);
        ASSERT_TRUE(loadEditionLists(*edition));
        EXPECT_EQ(server.requestsTo(c.launcherPath).size(), 1);
        EXPECT_EQ(server.requestsTo(c.patchPath).size(), 1);
        const QJsonObject list = listed(0);
        EXPECT_EQ(edition->getGameVersion(), list.value(QStringLiteral("gameVersion")).toString());
        EXPECT_EQ(edition->getGameVersion(true), QStringLiteral("1012345"));
        EXPECT_EQ(edition->getPackageUrl(),
                  server.httpsUrl(QStringLiteral("/k204/packages/vorm_1012345.7z")));
        EXPECT_EQ(edition->getPackageCount(), 3);
        // Channel "zorvan" is position 0: entry 0 of each array becomes that channel's.
        EXPECT_EQ(edition->getCheckMd5List().at(0),
                  list.value(QStringLiteral("checkMD5")).toArray().at(0).toArray().at(0));
        EXPECT_EQ(edition->getCheckDataMd5s(0),
                  list.value(QStringLiteral("checkDataMd5s")).toArray().at(0).toArray().at(0).toArray());
        // An index below the first or beyond the last entry gives an empty array, not a null
        // value.
        EXPECT_EQ(edition->getCheckDataMd5s(-1), QJsonValue(QJsonArray()));
        EXPECT_EQ(edition->getCheckDataMd5s(4), QJsonValue(QJsonArray()));
        // The first package's size is the channel's own entry from the array at position 0 plus
        // the size that the list states separately.
        const qint64 first =
            static_cast<qint64>(list.value(QStringLiteral("gameSize")).toArray().at(0).toArray().at(0).toDouble())
            + static_cast<qint64>(list.value(QStringLiteral("firstPackageSize")).toDouble());
        EXPECT_EQ(edition->getFirstPackageSize(), first);
        // The sum goes past the range of a 32-bit number, so the literals and the getters have to
        // stay 64 bits wide.
        EXPECT_EQ(edition->getTotalSize(), first + 3000000000LL + 5000000000LL);
        EXPECT_EQ(edition->getClientVersion(), QStringLiteral("1.0.0.345"));
    }
}

TEST_F(LauncherListTest, ThePatchListsNumberedSizesReplaceTheNamedOnes)
{
    serve(1, 0);
    auto edition = config(0);
    ASSERT_TRUE(loadEditionLists(*edition));
    EXPECT_EQ(edition->getMustExtSize(), 3200000000LL); // "10"
    EXPECT_EQ(edition->getOtherExtSize(), 1500000000LL); // "11" + "12"
    EXPECT_EQ(edition->getClientVersion(), QStringLiteral("1.0.0.400"));
}

TEST_F(LauncherListTest, FailedLoadsReportTheirReason)
{
    struct Case
    {
        const char *name;
        DevServer::Reply reply;
        QString message; // the logContent's beginning
        QString reason;
    };
    // The server keeps this reply back until it is released by name, which lets the fetch run into
    // its time limit.
    DevServer::Reply held;
    held.hold = QStringLiteral("list");
    DevServer::Reply serverError;
    serverError.status = 500;
    DevServer::Reply empty;
    DevServer::Reply notJson;
    // Only the text in front of the # is read as JSON, and "<html>" is none, so the reason is the
    // same as for an empty body.
    notJson.body = "<html>#";
    const Case cases[] = {
        {"held reply", held, QStringLiteral("[StateInit] get version fail , timeout"),
         QStringLiteral("TimeOutError")},
        {"status 500", serverError, QStringLiteral("[StateInit] get version fail code:"), QString()},
        {"empty body", empty, QStringLiteral("[StateInit] get version fail , "),
         QStringLiteral("JsonEmptyError")},
        {"no JSON before the #", notJson, QStringLiteral("[StateInit] get version fail , "),
         QStringLiteral("JsonEmptyError")},
    };
    auto edition = config(0);
    ASSERT_TRUE(loadEditionLists(*edition)); // the format that the failure reports carry
    // Counts the failure reports so far: one is expected from each case, and reports() returns
    // them together.
    int count = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scriptList(c.reply);
        if (c.reply.hold.isEmpty()) {
            EXPECT_FALSE(loadEditionLists(*edition));
        } else {
            // The held reply outlasts the fetch period, scaled down so that the test need not
            // wait the designed 5 s.
            ScopedPipelinePeriodScale fastFetch(0.02);
            EXPECT_FALSE(loadEditionLists(*edition));
            // Frees the server from the held request before the next case fetches.
            server.release(c.reply.hold);
        }
        const QList<Fields> arrived = reports(++count);
        ASSERT_EQ(arrived.size(), count);
        const Fields last = arrived.last();
        EXPECT_EQ(field(last, QStringLiteral("sub_type")), QStringLiteral("LAUNCHER_ERROR"));
        // Only the beginning is compared, because the rest of the message depends on the failure's
        // details.
        EXPECT_TRUE(field(last, QStringLiteral("logContent")).startsWith(c.message))
            << field(last, QStringLiteral("logContent")).toStdString();
        EXPECT_EQ(field(last, QStringLiteral("state")), QStringLiteral("StateInit"));
        EXPECT_EQ(field(last, QStringLiteral("index")), QStringLiteral("10"));
        EXPECT_EQ(field(last, QStringLiteral("error_reason")), c.reason);
        EXPECT_EQ(edition->getGameVersion(), QStringLiteral("1.0.12.345")) << "the list stays";
    }
}

TEST_F(LauncherListTest, ServerTextsThatWouldLeaveTheFoldersAreRefused)
{
    struct Case
    {
        const char *name;
        QJsonValue paks;
        QString version;
    };
    const QString safe = QStringLiteral("1.0.1.2");
    // Each row changes one thing in a list that is otherwise good, either the paks or the version,
    // so the refusal can be traced to it.
    const Case cases[] = {
        {"parent in pak", QJsonArray{QStringLiteral("Client/../../x.pak")}, safe},
        {"parent in pak, back slashes", QJsonArray{QStringLiteral("..\\x.pak")}, safe},
        {"absolute pak", QJsonArray{QStringLiteral("/etc/x.pak")}, safe},
        {"drive letter pak", QJsonArray{QStringLiteral("C:\\x.pak")}, safe},
        {"empty pak", QJsonArray{QString()}, safe},
        {"version with a path", QJsonArray{}, QStringLiteral("1.0/../../x")},
        {"version with letters", QJsonArray{}, QStringLiteral("1.0.a.2")},
        {"no version", QJsonArray{}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the generated list, so the other fields stay valid and cannot be the cause
        // of the refusal.
        QJsonObject list = listed(0);
        list.insert(QStringLiteral("paks"), c.paks);
        list.insert(QStringLiteral("gameVersion"), c.version);
        DevServer::Reply reply;
        reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact) + "#tail";
        scriptList(reply);
        // A new configuration for each row has no earlier list to fall back on, so a package count
        // of 0 shows that the refused list left nothing behind.
        auto edition = config(0);
        EXPECT_FALSE(loadEditionLists(*edition));
        EXPECT_EQ(edition->getPackageCount(), 0) << "nothing of the list is kept";
    }
}

TEST_F(LauncherListTest, AForcedReinstallCleansOnlyAnInstallFolderThatIsSet)
{
    const QString install = data.filePath(QStringLiteral("game"));
    const QString stored = QStringLiteral("install_game_path=") + install;
    struct Case
    {
        const char *name;
        QStringList configLines;
        int listValue;
        bool reinstall;
    };
    // An equal stored value means that the forced reinstall has been done: 3 against 3 does
    // nothing, 4 against 3 forces it. The third row has no stored value and no install folder, so
    // it resets the settings but has no files to clean.
    const Case cases[] = {
        {"stored 3, list 3", {stored, "force_reinstall=3"}, 3, false},
        {"stored 3, list 4", {stored, "force_reinstall=3"}, 4, true},
        {"fresh edition, list 1", {}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install).removeRecursively();
        for (const char *file : {"Engine/e.dat", "Client/Binaries/Win64/tarnfell.exe",
                                 "Client/Content/Paks/a.pak", "Client/Documents/x.txt"})
            writeFile(install + QLatin1Char('/') + QLatin1String(file));
        serve(0, c.listValue);
        auto edition = config(0, c.configLines);
        // A download setting from before the load; whether it is still there afterwards tells if
        // the reinstall also reset the download state.
        edition->settings().setValue(EditionSettings::Download, QStringLiteral("main/version"), 1);
        ASSERT_TRUE(loadEditionLists(*edition));
        const bool cleaned = !QFileInfo::exists(install + QStringLiteral("/Engine"));
        // Only the first two rows set an install folder, and they are the ones with config lines,
        // so the lines stand for "folder is set" here.
        EXPECT_EQ(cleaned, c.reinstall && !c.configLines.isEmpty());
        // The paks survive a forced reinstall, so that their data need not be fetched again.
        EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("/Client/Content/Paks/a.pak")));
        // The setup file must appear exactly when the folder was cleaned, and not after an
        // ordinary load.
        EXPECT_EQ(QFileInfo::exists(install + QStringLiteral("/Client/Documents/Patch/Misc/setup")),
                  cleaned);
        EXPECT_EQ(edition->getInstallPath().isEmpty(), c.reinstall);
        EXPECT_EQ(edition->settings().contains(EditionSettings::Download, QStringLiteral("main/version")),
                  !c.reinstall);
        // With an empty install path, joining the paths would give a file below the root
        // directory; nothing may be written there.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Client/Documents/Patch/Misc/setup")));
    }
}

TEST_F(LauncherListTest, AForcedReinstallBeforeAnyInstallRunsOnceSoADownloadSurvivesRestarts)
{
    serve(0, 1);
    auto edition = config(0); // nothing installed yet
    const QString downloads = data.filePath(QStringLiteral("downloads"));
    ASSERT_TRUE(loadEditionLists(*edition)); // the forced reinstall of list value 1
    // The download is set up after the forced reinstall has run. If the restarts ran it again for
    // the same list value, the folder and the received size would be lost.
    edition->setDownLoadPath(downloads);
    edition->settings().setValue(EditionSettings::Download, QStringLiteral("main/receive_size"), 4096);
    for (int restart = 1; restart <= 2; ++restart) {
        SCOPED_TRACE(restart);
        // The old object goes first, so that the new one reads the folder as a restarted program
        // would find it.
        edition.reset();
        // Built without config(), which would write a new config.ini and lose the stored list
        // value that this test depends on.
        edition = std::make_unique<LauncherConfig>(0, data.filePath(QStringLiteral("edition0")),
                                                   program.path());
        ASSERT_TRUE(loadEditionLists(*edition));
        EXPECT_EQ(edition->getDownloadPath(), downloads);
        EXPECT_EQ(edition->settings()
                      .value(EditionSettings::Download, QStringLiteral("main/receive_size"))
                      .toLongLong(),
                  4096);
        EXPECT_FALSE(edition->isInstalled());
    }
    // A later value forces it again.
    serve(0, 2);
    ASSERT_TRUE(loadEditionLists(*edition));
    EXPECT_TRUE(edition->getDownloadPath().isEmpty());
}

TEST_F(LauncherListTest, RequiredSpaceComesFromTheLargestPackageAfterThePaks)
{
    // 64 bits wide, because 7 * GiB and 80 * GiB would overflow an int.
    constexpr qint64 GiB = 1073741824;
    struct Case
    {
        const char *name;
        int paks;
        QJsonArray sizes; // entries 1 and later; entry 0 is the channels' array
        qint64 extra;     // expected beyond the total size, or -1 for the fixed 80 GiB
    };
    // In the first row the 3 paks cover entries 0 to 2, which leaves 7 GiB and 2 GiB; the larger
    // one plus 5 GiB is the extra. A last size of 0, or 5 paks that leave no entry over, gives the
    // fixed 80 GiB.
    const Case cases[] = {
        {"3 paks, 5 files", 3, {1, 1, 7 * GiB, 2 * GiB}, 7 * GiB + 5 * GiB},
        {"last size 0", 3, {1, 1, 7 * GiB, 0}, -1},
        {"5 paks, 5 files", 5, {1, 1, 7 * GiB, 2 * GiB}, -1},
    };
    auto edition = config(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject list = listed(0);
        QJsonArray paks;
        for (int i = 0; i < c.paks; ++i)
            paks.append(QStringLiteral("Client/Content/Paks/p%1.pak").arg(i));
        // Entry 0 is an array with one value for each channel, the later entries are plain values.
        // Both lists grow together below, so each size has its checksum.
        QJsonArray sizes{QJsonArray{100, 200}};
        QJsonArray md5s{QJsonArray{QStringLiteral("a"), QStringLiteral("b")}};
        for (const QJsonValue &size : c.sizes) {
            sizes.append(size);
            md5s.append(QStringLiteral("c"));
        }
        list.insert(QStringLiteral("paks"), paks);
        list.insert(QStringLiteral("gameSize"), sizes);
        list.insert(QStringLiteral("checkMD5"), md5s);
        DevServer::Reply reply;
        reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact);
        scriptList(reply);
        ASSERT_TRUE(loadEditionLists(*edition));
        // The fixed 80 GiB stands alone, while the computed extra is added to the total size.
        EXPECT_EQ(edition->getRequiredSpace(),
                  c.extra < 0 ? 80 * GiB : c.extra + edition->getTotalSize());
    }
}

TEST_F(LauncherListTest, APatchListWithoutItsFrameIsAFailedRead)
{
    auto edition = config(0);
    ASSERT_TRUE(loadEditionLists(*edition));
    const qint64 total = edition->getTotalSize();
    DevServer::Reply unframed;
    unframed.body = R"({"client_version":"9.9.9.9","ext_size_info":{"must_ext_size":1}})";
    // The reply is scripted for two requests: the load below takes the first, and the first
    // getServerPatchVersion() the second. After that the server gives its normal list again.
    server.script("GET", "/k204/patchlst_win_release_v2", unframed, 2);
    // The launcher list itself is good, so the load succeeds although the patch list could not be
    // read.
    ASSERT_TRUE(loadEditionLists(*edition));
    EXPECT_EQ(edition->getTotalSize(), total) << "the sizes keep their values";
    // Each call asks the server anew. The failed read gives an empty text, and the next call is
    // the one that sees the framed list.
    EXPECT_EQ(edition->getServerPatchVersion(), QString());
    EXPECT_EQ(edition->getServerPatchVersion(), QStringLiteral("1.0.0.345")) << "framed again";
}

TEST_F(LauncherListTest, DeletingTheDownloadKeepsTheFirstPackagesPaksAndNeverTouchesTheRoot)
{
    const QString install = data.filePath(QStringLiteral("game"));
    const QString downloads = data.filePath(QStringLiteral("downloads"));
    struct Case
    {
        const char *name;
        bool foldersSet;
        bool installed;
        bool verified;
        QStringList left;  // below the install folder
        QStringList gone;
    };
    // An installed game keeps chunks 0 and 1 and loses chunk 9, but only directly in Paks; the
    // copy in `sub` stays. A cancelled install removes the Client and Engine folders only when a
    // package had been verified, since before that the files there are not the download's.
    const Case cases[] = {
        {"installed", true, true, false,
         {"Client/Content/Paks/pakchunk0-Linux.pak", "Client/Content/Paks/pakchunk1-Linux.pak",
          "Client/Content/Paks/sub/pakchunk9-Linux.pak", "Engine/e.dat"},
         {"Client/Content/Paks/pakchunk9-Linux.pak"}},
        {"cancelled after a verified package", true, false, true, {}, {"Client", "Engine"}},
        {"cancelled before any verified package", true, false, false,
         {"Client/Content/Paks/pakchunk9-Linux.pak", "Engine/e.dat"}, {}},
        {"no folders set", false, false, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are rebuilt for each row, because the deletion in the row before has
        // emptied parts of them.
        QDir(install).removeRecursively();
        QDir(downloads).removeRecursively();
        for (const char *file : {"Client/Content/Paks/pakchunk0-Linux.pak",
                                 "Client/Content/Paks/pakchunk1-Linux.pak",
                                 "Client/Content/Paks/pakchunk9-Linux.pak",
                                 "Client/Content/Paks/sub/pakchunk9-Linux.pak", "Engine/e.dat"})
            writeFile(install + QLatin1Char('/') + QLatin1String(file));
        // The list has 3 packages, so numbers 0 and 1 belong to the download, finished or still
        // .tmp, and number 7 does not.
        for (const char *file : {"vorm_1012345_0.7z", "vorm_1012345_1.tmp", "vorm_1012345_7.7z"})
            writeFile(downloads + QLatin1Char('/') + QLatin1String(file));
        QStringList lines;
        if (c.foldersSet)
            lines << QStringLiteral("install_game_path=") + install
                  << QStringLiteral("download_path=") + downloads;
        auto edition = config(0, lines);
        ASSERT_TRUE(loadEditionLists(*edition));
        writeFile(edition->editionFolder() + QStringLiteral("/dlfile.txt"));
        edition->settings().setValue(EditionSettings::Download,
                                     QStringLiteral("download/file_1/verify_complete"), c.verified);
        // Puts the flag on disk before the deletion runs, so it is not merely pending in memory.
        edition->settings().sync(EditionSettings::Download);

        edition->deleteDownload(c.installed);
        for (const QString &file : c.left)
            EXPECT_TRUE(QFileInfo::exists(install + QLatin1Char('/') + file)) << file.toStdString();
        for (const QString &file : c.gone)
            EXPECT_FALSE(QFileInfo::exists(install + QLatin1Char('/') + file)) << file.toStdString();
        // The package files go whether the game is installed or not. They stay only in the row
        // whose configuration names no download folder.
        EXPECT_EQ(QFileInfo::exists(downloads + QStringLiteral("/vorm_1012345_0.7z")), !c.foldersSet);
        EXPECT_EQ(QFileInfo::exists(downloads + QStringLiteral("/vorm_1012345_1.tmp")), !c.foldersSet);
        EXPECT_TRUE(QFileInfo::exists(downloads + QStringLiteral("/vorm_1012345_7.7z")))
            << "beyond the package count";
        // The records in the edition's own folder go in each row, also when no install or download
        // folder is set.
        EXPECT_FALSE(QFileInfo::exists(edition->editionFolder() + QStringLiteral("/dlfile.txt")));
        EXPECT_FALSE(QFileInfo::exists(edition->editionFolder() + QStringLiteral("/download.dconfig")));
    }
}

TEST_F(LauncherListTest, AReportAfterTheListCarriesTheFieldsInOrderWithTheDeviceBlock)
{
    auto edition = config(3);
    ASSERT_TRUE(loadEditionLists(*edition));
    const QString address = firstAdapterAddress(systemAdapters());
    // The expected hash is computed from the address text that the report's mac_addr field carries
    // as well, which ties the two fields together.
    EXPECT_EQ(getMacAddressText(), md5Text(address.toStdString()))
        << "the device hash becomes the first adapter's";

    // The texts hold the characters that would do damage: & and = would split a field if they were
    // not escaped, + and a space could be exchanged, and %1%2 would be filled in by later arg()
    // calls if the values were inserted one after another.
    postLauncherReport(3, QStringLiteral("LAUNCHER_STATE"), QStringLiteral("a&b=c d+e"),
                       QStringLiteral("State=1&x"), 7, QStringLiteral("%1%2"));
    const QList<Fields> arrived = reports(1);
    ASSERT_EQ(arrived.size(), 1);
    const Fields fields = arrived.at(0);
    QStringList names;
    for (const auto &pair : fields)
        names << pair.first;
    // The order is part of the check: the device block from "system" to "Disk" sits between the
    // caller's fields and the version fields.
    EXPECT_EQ(names, (QStringList{"type", "sub_type", "source", "project", "logContent", "state",
                                  "index", "error_reason", "system", "udid", "HostName",
                                  "mac_addr", "device_mode", "Disk", "app_ver", "branch_tag"}));
    EXPECT_EQ(field(fields, "type"), QStringLiteral("Install"));
    EXPECT_EQ(field(fields, "sub_type"), QStringLiteral("LAUNCHER_STATE"));
    EXPECT_EQ(field(fields, "source"), QStringLiteral("orlimar_k204"));
    EXPECT_EQ(field(fields, "logContent"), QStringLiteral("a&b=c d+e"));
    EXPECT_EQ(field(fields, "state"), QStringLiteral("State=1&x"));
    EXPECT_EQ(field(fields, "index"), QStringLiteral("7"));
    EXPECT_EQ(field(fields, "error_reason"), QStringLiteral("%1%2"));
    EXPECT_EQ(field(fields, "udid"), QString::fromStdString(getMacAddressText()));
    EXPECT_EQ(field(fields, "HostName"), QSysInfo::machineHostName());
    EXPECT_EQ(field(fields, "mac_addr"), address);
    EXPECT_TRUE(field(fields, "Disk").startsWith(QStringLiteral("DriverSSD-")));
    EXPECT_EQ(field(fields, "app_ver"), QStringLiteral("1.0.12.345"));
    EXPECT_EQ(field(fields, "branch_tag"), QStringLiteral("2.0cbtpay"));
}

TEST_F(LauncherListTest, ReportsWaitingForASlowServiceAreCappedOldestFirstAndLoggedOnce)
{
    auto edition = config(0);
    ASSERT_TRUE(loadEditionLists(*edition));
    // Reads what has arrived without waiting for a count, because the number of reports that
    // survive the cap is part of the question.
    const auto arrived = [this] {
        QStringList texts;
        const QJsonArray all = server.command({{QStringLiteral("cmd"), QStringLiteral("k204.reports")}})
                                   .value(QStringLiteral("reports"))
                                   .toArray();
        for (const QJsonValue &report : all) {
            for (const QJsonValue &pair : report.toObject().value(QStringLiteral("fields")).toArray()) {
                if (pair.toArray().at(0).toString() == QLatin1String("logContent"))
                    texts << pair.toArray().at(1).toString();
            }
        }
        return texts;
    };
    // Whatever earlier cases of the process left to send has gone once this arrives.
    postLauncherReport(0, QStringLiteral("LAUNCHER_STATE"), QStringLiteral("drained"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived().contains(QStringLiteral("drained")); }, 60000));
    // The texts before this position belong to the draining and are cut off from the later
    // comparison.
    const int before = arrived().size();
    DevServer::Reply held;
    held.hold = QStringLiteral("slow service");
    server.script("POST", "/k204/report", held);
    LogCapture log;
    postLauncherReport(0, QStringLiteral("LAUNCHER_STATE"), QStringLiteral("in flight"));
    // Only when the server holds the first report is the sender busy, so that the following ones
    // must queue up.
    ASSERT_TRUE(server.waitHeld(held.hold));
    // Two more than the queue can hold: "waiting 0" and "waiting 1" have to go, and "waiting 2" is
    // the oldest that stays.
    const int waiting = int(kReportQueueLimit) + 2;
    for (int i = 0; i < waiting; ++i)
        postLauncherReport(0, QStringLiteral("LAUNCHER_STATE"), QStringLiteral("waiting %1").arg(i));
    const std::string dropped = "reports wait for the service: the oldest are dropped";
    // The reply is released only after the drop has been logged; released earlier, the queue could
    // drain and never reach its limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(dropped); }, 30000));
    server.release(held.hold);

    QStringList texts;
    // The reports leave in order, so once the newest has arrived, the older ones that survived
    // have arrived too.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        texts = arrived().mid(before);
        return !texts.isEmpty() && texts.last() == QStringLiteral("waiting %1").arg(waiting - 1);
    }, 60000));
    EXPECT_FALSE(texts.contains(QStringLiteral("waiting 0"))) << "the oldest goes first";
    EXPECT_TRUE(texts.contains(QStringLiteral("waiting 2")));
    // The full queue plus the one report that was in flight and did not count as waiting.
    EXPECT_LE(texts.size(), int(kReportQueueLimit) + 1);
    // Two reports are dropped, but the message appears once for the whole backlog.
    EXPECT_EQ(log.count(dropped), 1);
}

TEST_F(LauncherListTest, ReportsPostedFromWorkerThreadsArrive)
{
    auto edition = config(0);
    ASSERT_TRUE(loadEditionLists(*edition));
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads are
        // running.
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                postLauncherReport(0, QStringLiteral("LAUNCHER_WORKER"),
                                   QStringLiteral("worker %1 report %2").arg(t).arg(i));
        });
    }
    // The threads have to be joined before the vector is destroyed, and after that all 20 reports
    // have been posted.
    for (std::thread &thread : threads)
        thread.join();
    QStringList texts;
    for (const Fields &fields : reports(kThreads * kPerThread))
        texts << field(fields, QStringLiteral("logContent"));
    // Only the presence of each report is checked, because the order between the threads is not
    // fixed.
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_TRUE(texts.contains(QStringLiteral("worker %1 report %2").arg(t).arg(i)));
    }
}

} // namespace
