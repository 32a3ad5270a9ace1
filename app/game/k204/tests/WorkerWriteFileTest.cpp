// The package writer over the generated title's real bytes: blocks in any order, blocks delivered
// twice, packages whose blocks were all on disk before the run, congestion, and write failures on
// a device that is always full.
#include "worker/WorkerWriteFile.h"
#include "PipelineFixture.h"
#include "worker/DownloadBlock.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {

class WorkerWriteFileTest : public PipelineFixture
{
protected:
    ~WorkerWriteFileTest() override
    {
        writer.reset(); // waits for its thread
        qDeleteAll(blocks);
    }

    void startWriter()
    {
        writer = std::make_unique<WorkerWriteFile>(0);
        writer->setBlockList(&blocks, &lock);
        writer->start();
    }

    DownloadBlock *block(int piece, int index)
    {
        auto *made = new DownloadBlock;
        made->piece = piece;
        made->block = index;
        made->offset = index * kBlock;
        made->data = package(piece).mid(int(made->offset), int(kBlock));
        return made;
    }

    // Hands the blocks over in one step, as one batch.
    void deliver(const std::vector<std::pair<int, int>> &pieceBlocks)
    {
        QList<DownloadBlock *> made;
        for (const auto &pair : pieceBlocks)
            made.append(block(pair.first, pair.second));
        QMutexLocker locked(&lock);
        blocks.append(made);
    }

    // Every block of the pieces, the last block first.
    std::vector<std::pair<int, int>> backwards(std::initializer_list<int> pieces) const
    {
        std::vector<std::pair<int, int>> result;
        for (int piece : pieces) {
            for (qint64 index = DlTaskList::blockCount(size(piece)) - 1; index >= 0; --index)
                result.emplace_back(piece, int(index));
        }
        return result;
    }

    void expectWhole(int piece)
    {
        QFile file(packagePath(piece, true));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << piece;
        EXPECT_TRUE(file.readAll() == package(piece)) << "package " << piece << " differs";
        EXPECT_TRUE(record(PackageFiles::key(piece, "complete")).toBool());
    }

    static int count(const std::vector<WorkerMessage> &messages, int code,
                     const QString &param = {})
    {
        return int(std::count_if(messages.begin(), messages.end(), [&](const WorkerMessage &m) {
            return m.code == code && (param.isEmpty() || m.param == param);
        }));
    }

    QList<DownloadBlock *> blocks;
    QMutex lock;
    std::unique_ptr<WorkerWriteFile> writer;
};

class WorkerWriteFileFullPackTest : public WorkerWriteFileTest
{
protected:
    WorkerWriteFileFullPackTest() { fullPack = true; }
};

TEST_F(WorkerWriteFileTest, BlocksInAnyOrderGiveTheServersBytes)
{
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    startWriter();
    deliver(backwards({2, 1, 0}));
    const auto messages = messagesUntilCode(*writer, WorkerCode::ThreadEnded);
    EXPECT_EQ(count(messages, WorkerCode::StartInstallSync), 3);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].code, WorkerCode::Success);
    EXPECT_EQ(messages.back().value, 999);
    for (int piece = 0; piece < 3; ++piece)
        expectWhole(piece);
    EXPECT_EQ(writer->writtenBytes(), edition->getFirstPackageSize());
    EXPECT_EQ(record(QStringLiteral("main/receive_size")).toLongLong(),
              edition->getFirstPackageSize());
    EXPECT_EQ(record(PackageFiles::key(1, "finish_subs")).toStringList(),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
}

// The download state deletes its writer as soon as it takes the success; the run still saves the
// progress and closes the files after it, and must be over before the writer's members go.
TEST_F(WorkerWriteFileTest, AWriterDeletedAtItsSuccessEndsItsRunFirst)
{
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    // The first run writes every block; the later ones find the packages complete and succeed
    // at once.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        startWriter();
        if (round == 0)
            deliver(backwards({0, 1, 2}));
        ASSERT_EQ(messagesUntilCode(*writer, WorkerCode::Success).back().code, WorkerCode::Success);
        writer.reset();
        for (int piece = 0; piece < 3; ++piece)
            expectWhole(piece);
    }
}

// A retry fetches again the blocks written since the last save: they count once, so no package is
// renamed with a hole and the download still ends, every package of the full pack included.
TEST_F(WorkerWriteFileFullPackTest, ARepeatedBlockCountsOnce)
{
    ASSERT_EQ(edition->getPackageCount(), 4);
    ASSERT_EQ(DlTaskList::blockCount(size(3)), 3);
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    startWriter();
    deliver({{3, 0}, {3, 0}, {3, 1}, {2, 0}});
    const auto first = messagesUntilCode(*writer, WorkerCode::StartInstallSync);
    EXPECT_EQ(first.back().param, packagePath(2, true));
    EXPECT_FALSE(QFileInfo::exists(packagePath(3, true))) << "renamed with a hole";

    deliver({{3, 2}, {1, 0}, {1, 1}, {1, 0}, {0, 0}});
    auto messages = messagesUntilCode(*writer, WorkerCode::ThreadEnded);
    messages.insert(messages.begin(), first.begin(), first.end());
    EXPECT_EQ(count(messages, WorkerCode::StartInstallSync), 4);
    EXPECT_EQ(count(messages, WorkerCode::Success), 1);
    EXPECT_EQ(count(messages, WorkerCode::DownloadBadData), 0);
    qint64 all = 0;
    for (int piece = 0; piece < 4; ++piece) {
        expectWhole(piece);
        all += size(piece);
    }
    EXPECT_EQ(writer->writtenBytes(), all);
    EXPECT_EQ(writer->progressFirstPackage(),
              int(float(all) * 100.0f / float(edition->getFirstPackageSize()) * 100.0f));
}

// The client ended after the save that recorded a package's last block, before the rename.
TEST_F(WorkerWriteFileTest, APackageWrittenWholeBeforeTheRunIsCompletedAtStart)
{
    writeFile(packagePath(1, false), package(1));
    setRecord(PackageFiles::key(1, "finish_subs"),
              QStringList{QStringLiteral("0"), QStringLiteral("1")});
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    ASSERT_EQ(record(QStringLiteral("main/receive_size")).toLongLong(), size(1));
    startWriter();
    const auto messages = messagesUntilCode(*writer, WorkerCode::StartInstallSync);
    EXPECT_EQ(messages.back().param, packagePath(1, true));
    expectWhole(1);

    deliver(backwards({0, 2}));
    const auto rest = messagesUntilCode(*writer, WorkerCode::ThreadEnded);
    EXPECT_EQ(count(rest, WorkerCode::Success), 1);
    expectWhole(0);
    expectWhole(2);
}

// What the records and the folder hold before the run decides which package files the writer
// opens; blocks of a package without a file are dropped.
TEST_F(WorkerWriteFileTest, ThePackagesOnDiskDecideWhichFilesOpen)
{
    struct Row
    {
        const char *name;
        std::function<void()> lay;
        bool written; // package 1 ends as the server's bytes
    };
    const std::vector<Row> rows{
        {"installed", [this] { setRecord(PackageFiles::key(1, "install_complete"), 1); }, false},
        {"complete with its 7z",
         [this] {
             writeFile(packagePath(1, true), "kept");
             setRecord(PackageFiles::key(1, "complete"), 1);
         },
         false},
        {"complete whose 7z is gone", [this] { setRecord(PackageFiles::key(1, "complete"), 1); },
         true},
        {"a stale 7z is replaced", [this] { writeFile(packagePath(1, true), "stale"); }, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        edition->settings().clear(EditionSettings::Download);
        QDir(downloads.path()).removeRecursively();
        QDir().mkpath(downloads.path());
        ASSERT_EQ(prepare().back().code, WorkerCode::Success);
        row.lay();
        startWriter();
        auto order = backwards({1});
        order.emplace_back(2, 0);
        deliver(order);
        // Package 2 comes last: once it is complete, every block of package 1 was handled.
        const auto messages = messagesUntil(*writer, [this](const WorkerMessage &m) {
            return m.code == WorkerCode::StartInstallSync && m.param == packagePath(2, true);
        });
        EXPECT_EQ(count(messages, WorkerCode::StartInstallSync, packagePath(1, true)),
                  row.written ? 1 : 0);
        if (row.written) {
            expectWhole(1);
        } else {
            EXPECT_FALSE(QFileInfo::exists(packagePath(1, false)));
            EXPECT_LT(QFileInfo(packagePath(1, true)).size(), 10) << "a dropped block was written";
        }
        writer->stop();
        messagesUntilCode(*writer, WorkerCode::ThreadEnded);
        writer.reset();
    }
}

TEST_F(WorkerWriteFileTest, CongestionAndRecoveryFollowTheWaitingBlocks)
{
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    startWriter();
    // Blocks of a package this download does not have: taken, counted and discarded.
    const auto batch = [this](int size) {
        QList<DownloadBlock *> made;
        for (int i = 0; i < size; ++i)
            made.append(new DownloadBlock{QByteArray(1, 'x'), 99, i, i});
        {
            QMutexLocker locked(&lock);
            blocks.append(made);
        }
        // The writer judges a batch when it takes it, so its message is posted once it is gone.
        for (;;) {
            QMutexLocker locked(&lock);
            if (blocks.isEmpty())
                break;
            locked.unlock();
            QThread::yieldCurrentThread();
        }
        std::vector<float> samples;
        WorkerMessage message;
        while (writer->takeMessage(message)) {
            if (message.code == WorkerCode::WriteSpeedSample)
                samples.push_back(message.value);
        }
        return samples;
    };
    EXPECT_EQ(batch(50), std::vector<float>{});
    EXPECT_EQ(batch(51), std::vector<float>{-1});
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(batch(29), std::vector<float>{}) << "batch " << i;
    EXPECT_EQ(batch(29), std::vector<float>{1});
    EXPECT_EQ(batch(1), std::vector<float>{1});
    EXPECT_EQ(batch(30), std::vector<float>{});
    writer->stop();
    EXPECT_EQ(messagesUntilCode(*writer, WorkerCode::ThreadEnded).back().code,
              WorkerCode::ThreadEnded);
}

// Paths of the files that the process holds open.
QStringList openFiles()
{
    QStringList open;
    for (const QFileInfo &entry :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        open.append(entry.symLinkTarget());
    return open;
}

// A package file on a device that is always full: three attempts, then 6 when the drive lacks the
// block plus 512 MiB, else 5; the run ends with 117 and its files closed.
TEST_F(WorkerWriteFileTest, AFailedWriteEndsWithTheFilesClosed)
{
    struct Row
    {
        qint64 free;
        int code;
    };
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), packagePath(2, false)));
    for (const Row &row : {Row{size(2) + 536870911, WorkerCode::DiskSpaceError},
                           Row{size(2) + 536870912, WorkerCode::WriteError}}) {
        SCOPED_TRACE(row.code);
        setFreeSpace(row.free);
        startWriter();
        deliver({{2, 0}});
        const auto messages = messagesUntilCode(*writer, WorkerCode::ThreadEnded);
        ASSERT_GE(messages.size(), 2u);
        const WorkerMessage &failure = messages[messages.size() - 2];
        EXPECT_EQ(failure.code, row.code);
        EXPECT_EQ(failure.param, QStringLiteral("WriteFileError"));
        EXPECT_TRUE(failure.msg.endsWith(QStringLiteral(" file:") + packagePath(2, false)))
            << failure.msg.toStdString();
        EXPECT_FALSE(openFiles().contains(QStringLiteral("/dev/full")));
        for (int piece = 0; piece < 3; ++piece)
            EXPECT_FALSE(openFiles().contains(packagePath(piece, false)));
        EXPECT_FALSE(record(PackageFiles::key(2, "complete")).toBool());
    }
}

TEST_F(WorkerWriteFileTest, APackageFileThatCannotBeOpenedEndsWithOpenError)
{
    ASSERT_EQ(prepare().back().code, WorkerCode::Success);
    QDir().mkpath(packagePath(1, false)); // a folder where the package file must go
    startWriter();
    const auto messages = messagesUntilCode(*writer, WorkerCode::ThreadEnded);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].code, WorkerCode::FileOpenError);
    EXPECT_EQ(messages[messages.size() - 2].param, packagePath(1, false));
    EXPECT_FALSE(openFiles().contains(packagePath(0, false)));
}

} // namespace
