// Download preparation over the generated title: the task list of the blocks still to fetch, the
// packages recovered from disk, another version's leftovers, the free-space check and the list
// that cannot be written.
#include "EditionLists.h"
#include "LauncherTools.h"
#include "PipelineFixture.h"
#include "utils/HttpsFetch.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace {

class WorkDlPrepareTest : public PipelineFixture
{
protected:
    QStringList taskLines() const
    {
        QFile file(DlTaskList::path(*edition));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(file.readAll());
        EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

TEST_F(WorkDlPrepareTest, LinesCoverEveryBlockStillToFetch)
{
    ASSERT_EQ(edition->getPackageCount(), 3);
    const auto messages = prepare();
    EXPECT_EQ(messages.back().code, WorkerCode::Success);
    EXPECT_EQ(messages.back().msg, QStringLiteral("初始化下载完成%1"));

    const QStringList lines = taskLines();
    QStringList expected;
    for (int piece = 0; piece < 3; ++piece) {
        const QJsonArray md5s = edition->getCheckDataMd5s(piece).toArray();
        for (qint64 block = 0; block < DlTaskList::blockCount(size(piece)); ++block) {
            const qint64 first = block * kBlock;
            expected.append(QStringLiteral("%1,%2,%3,-1,%4,%5|%6|%2")
                                .arg(DlTaskList::pieceUrl(*edition, piece))
                                .arg(first)
                                .arg(std::min(size(piece), first + kBlock))
                                .arg(md5s.at(int(block)).toString())
                                .arg(piece)
                                .arg(block));
        }
    }
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("/vorm_%1_0_zorvan.7z,0,").arg(version)));
    EXPECT_EQ(record(QStringLiteral("total_piece")).toLongLong(), expected.size());
    EXPECT_EQ(record(PackageFiles::key(1, "piece_count")).toInt(), 2);
    EXPECT_EQ(record(QStringLiteral("main/version")).toString(), version);
    EXPECT_EQ(record(QStringLiteral("main/dl_count")).toInt(), 3);
}

// What is already on disk: finished blocks of a present ".tmp", complete and installed packages.
TEST_F(WorkDlPrepareTest, PackagesOnDiskAreNotFetchedAgain)
{
    struct Row
    {
        const char *name;
        std::function<void()> lay;
        int lines;       // of the four blocks of packages 0 to 2
        qint64 received; // bytes counted as received
        int recovered;   // 104 messages
        std::function<void()> check;
    };
    const std::vector<Row> rows{
        {"finished block of a present tmp",
         [this] {
             writeFile(packagePath(1, false));
             setRecord(PackageFiles::key(1, "finish_subs"), QStringList{QStringLiteral("0")});
         },
         3,
         kBlock,
         0,
         {}},
        {"finished block whose tmp is gone",
         [this] {
             setRecord(PackageFiles::key(1, "finish_subs"), QStringList{QStringLiteral("0")});
         },
         4, 0, 0,
         [this] {
             EXPECT_FALSE(record(PackageFiles::key(1, "finish_subs")).isValid());
         }},
        {"complete with its 7z",
         [this] {
             writeFile(packagePath(1, true));
             setRecord(PackageFiles::key(1, "complete"), 1);
         },
         2,
         -1,
         1,
         {}},
        {"complete, still named tmp",
         [this] {
             writeFile(packagePath(1, false), "bytes");
             setRecord(PackageFiles::key(1, "complete"), 1);
         },
         2, -1, 0,
         [this] {
             EXPECT_TRUE(QFileInfo::exists(packagePath(1, true)));
         }},
        {"complete with no file left",
         [this] {
             setRecord(PackageFiles::key(1, "complete"), 1);
             setRecord(PackageFiles::key(1, "verify_complete"), 1);
         },
         4, 0, 0,
         [this] {
             EXPECT_FALSE(record(PackageFiles::key(1, "complete")).toBool());
             EXPECT_FALSE(record(PackageFiles::key(1, "verify_complete")).toBool());
         }},
        {"installed",
         [this] { setRecord(PackageFiles::key(1, "install_complete"), 1); },
         2,
         -1,
         0,
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        edition->settings().clear(EditionSettings::Download);
        QDir(downloads.path()).removeRecursively();
        QDir().mkpath(downloads.path());
        row.lay();
        const auto messages = prepare();
        EXPECT_EQ(messages.back().code, WorkerCode::Success);
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const WorkerMessage &m) {
                                    return m.code == WorkerCode::StartInstallSync;
                                }),
                  row.recovered);
        EXPECT_EQ(taskLines().size(), row.lines);
        EXPECT_EQ(record(QStringLiteral("main/receive_size")).toLongLong(),
                  row.received < 0 ? size(1) : row.received);
        if (row.check)
            row.check();
    }
}

// A client that ended between the last block and the rename, or a download that is whole: the
// previous list must not be fetched again.
TEST_F(WorkDlPrepareTest, NothingLeftToFetchWritesAnEmptyList)
{
    writeFile(DlTaskList::path(*edition), "an old line,0,10,-1,,0|0|0");
    setRecord(QStringLiteral("total_piece"), 7);
    qint64 all = 0;
    for (int piece = 0; piece < 3; ++piece) {
        writeFile(packagePath(piece, false));
        QStringList blocks;
        for (qint64 block = 0; block < DlTaskList::blockCount(size(piece)); ++block)
            blocks.append(QString::number(block));
        setRecord(PackageFiles::key(piece, "finish_subs"), blocks);
        all += size(piece);
    }
    const auto messages = prepare();
    EXPECT_EQ(messages.back().code, WorkerCode::Success);
    EXPECT_TRUE(taskLines().isEmpty());
    EXPECT_EQ(record(QStringLiteral("total_piece")).toLongLong(), 0);
    EXPECT_EQ(record(QStringLiteral("main/receive_size")).toLongLong(), all);
}

TEST_F(WorkDlPrepareTest, AnotherVersionsLeftoversAreRemoved)
{
    struct Row
    {
        const char *name;
        QString stored;
        bool removed;
    };
    for (const Row &row :
         {Row{"same version", version, false}, Row{"none stored", QString(), false},
          Row{"other version", QStringLiteral("100011000"), true}}) {
        SCOPED_TRACE(row.name);
        edition->settings().clear(EditionSettings::Download);
        const QString old = row.stored.isEmpty() ? version : row.stored;
        const QStringList files{PackageFiles::path(downloads.path(), old, 0, true),
                                PackageFiles::path(downloads.path(), old, 1, false),
                                downloads.filePath(QStringLiteral("Client/x.pak")),
                                downloads.filePath(QStringLiteral("Engine/y.dll"))};
        for (const QString &file : files)
            writeFile(file);
        setRecord(QStringLiteral("main/version"), row.stored);
        setRecord(QStringLiteral("main/dl_count"), 2);
        setRecord(PackageFiles::key(0, "complete"), 1);
        setRecord(PackageFiles::key(1, "finish_subs"), QStringList{QStringLiteral("1")});
        setRecord(QStringLiteral("download/file_9/complete"), 1);
        prepare();
        for (const QString &file : files)
            EXPECT_EQ(QFileInfo::exists(file), !row.removed) << file.toStdString();
        EXPECT_EQ(record(QStringLiteral("download/file_9/complete")).isValid(), !row.removed);
        QDir(downloads.path()).removeRecursively();
        QDir().mkpath(downloads.path());
    }
}

TEST_F(WorkDlPrepareTest, FreeSpaceNeedsAGibibyteOfMargin)
{
    const qint64 needed = edition->getTotalSize() + 1073741824;
    for (const qint64 free : {needed, needed - 1}) {
        SCOPED_TRACE(free);
        setFreeSpace(free);
        const auto messages = prepare();
        if (free == needed) {
            EXPECT_EQ(messages.back().code, WorkerCode::Success);
            continue;
        }
        EXPECT_EQ(messages.back().code, WorkerCode::DiskSpaceError);
        EXPECT_EQ(messages.back().reason, QStringLiteral("NoSpaceError"));
        EXPECT_EQ(messages.back().msg,
                  QStringLiteral("[WorkerDlPrepare] worker dl prepare no space") + QChar(0xFF0C)
                      + QStringLiteral("free:%1 need:%2").arg(free).arg(needed));
        // The bookkeeping is written before the check.
        EXPECT_EQ(record(QStringLiteral("main/version")).toString(), version);
    }
}

TEST_F(WorkDlPrepareTest, APackageWhoseBlockDigestsAreNullOrNoListEndsWithUnknownError)
{
    fastPeriods.reset(); // the fetches have their designed time
    const QString url = edition->launcherListUrl();
    const QByteArray body = HttpsFetch::get(url).body;
    const int hash = body.indexOf('#');
    const QJsonObject served = QJsonDocument::fromJson(hash < 0 ? body : body.left(hash)).object();
    ASSERT_FALSE(served.isEmpty());
    const struct
    {
        const char *name;
        QJsonValue entry; // package 1's block digests
        const char *error; // empty: the package is prepared
    } cases[] = {
        {"null", QJsonValue::Null, "[WorkerDlPrepare] dataMd5s is null"},
        {"no list", QStringLiteral("d41d8cd9"), "[WorkerDlPrepare] dataMd5s is undefined"},
        {"empty list", QJsonArray(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject list = served;
        QJsonArray md5s = list.value(QStringLiteral("checkDataMd5s")).toArray();
        md5s.replace(1, c.entry);
        list.insert(QStringLiteral("checkDataMd5s"), md5s);
        DevServer::Reply reply;
        reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact);
        server.script("GET", QUrl(url).path().toUtf8(), reply);
        ASSERT_TRUE(loadEditionLists(*edition));
        QFile::remove(DlTaskList::path(*edition));
        edition->settings().clear(EditionSettings::Download);

        WorkDlPrepare worker(0);
        worker.start();
        const auto messages = messagesUntil(worker, [](const WorkerMessage &m) {
            return m.code != WorkerCode::PrepareProgress && m.code != WorkerCode::ReportRequest
                   && m.code != WorkerCode::StartInstallSync;
        });
        if (*c.error == 0) {
            EXPECT_EQ(messages.back().code, WorkerCode::Success);
            EXPECT_FALSE(has(messages, WorkerCode::ReportRequest));
            continue;
        }
        const auto report = std::find_if(messages.begin(), messages.end(), [](const WorkerMessage &m) {
            return m.code == WorkerCode::ReportRequest;
        });
        ASSERT_NE(report, messages.end());
        EXPECT_EQ(report->msg, QLatin1String(c.error));
        EXPECT_EQ(report->reason, QStringLiteral("Md5DataError"));
        EXPECT_EQ(messages.back().code, WorkerCode::UnknownError);
        EXPECT_EQ(messages.back().msg, QStringLiteral("unkown error"));
        // Nothing of the preparation's bookkeeping, no task list.
        EXPECT_FALSE(QFileInfo::exists(DlTaskList::path(*edition)));
        EXPECT_FALSE(record(QStringLiteral("main/version")).isValid());
    }
}

TEST_F(WorkDlPrepareTest, ATaskListThatCannotBeWrittenEndsWithOpenError)
{
    QFile::remove(DlTaskList::path(*edition)); // an earlier case's list
    ASSERT_TRUE(QDir().mkpath(DlTaskList::path(*edition))); // a folder where the list must go
    const auto messages = prepare();
    EXPECT_EQ(messages.back().code, WorkerCode::FileOpenError);
    EXPECT_EQ(messages.back().param, DlTaskList::path(*edition));
    EXPECT_EQ(messages.back().reason, QStringLiteral("OpenFileError"));
    EXPECT_FALSE(record(QStringLiteral("main/version")).isValid());
    // The edition's folder is the process's: the next case writes its list there.
    QDir(DlTaskList::path(*edition)).removeRecursively();
}

} // namespace
