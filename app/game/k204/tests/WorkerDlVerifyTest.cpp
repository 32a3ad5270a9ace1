// The two verifiers over the generated title's packages: whole files after the download, and
// block by block while it goes on; missing, unreadable, altered, longer and shorter files.
#include "worker/WorkerDlVerify.h"
#include "PipelineFixture.h"
#include "worker/WorkerDlVerifySync.h"

#include <QDir>

namespace {

class WorkerDlVerifyTest : public PipelineFixture
{
protected:
    // Every package of the list, as the server has it, under its complete name.
    void layPackages()
    {
        QDir(downloads.path()).removeRecursively();
        for (int piece = 0; piece < edition->getCheckMd5List().size(); ++piece)
            writeFile(packagePath(piece, true), package(piece));
    }

    QString name(int piece) const { return PackageFiles::name(version, piece, true); }

    void alter(int piece, qint64 at)
    {
        QFile file(packagePath(piece, true));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        const char byte = file.read(1).at(0);
        ASSERT_TRUE(file.seek(at));
        file.write(QByteArray(1, char(byte ^ 0x5a)));
    }

    void makeUnreadable(int piece)
    {
        QFile::remove(packagePath(piece, true));
        QDir().mkpath(packagePath(piece, true)); // a folder where the package must be
    }

    void resize(int piece, qint64 size)
    {
        ASSERT_TRUE(QFile::resize(packagePath(piece, true), size));
    }
};

TEST_F(WorkerDlVerifyTest, WholeFilesAgainstTheList)
{
    const int files = edition->getCheckMd5List().size();
    ASSERT_EQ(files, 4);
    struct Row
    {
        const char *name;
        std::function<void()> lay;
        std::vector<int> codes;
        QString param; // of the 11 or 13
    };
    const std::vector<Row> rows{
        {"all match", [] {}, {107, 107, 107, 107, 0, 117}, {}},
        {"one missing: nothing hashed",
         [this] { QFile::remove(packagePath(2, true)); },
         {11, 117},
         name(2)},
        {"two altered",
         [this] {
             alter(1, kBlock + 5);
             alter(3, 0);
         },
         {107, 107, 107, 107, 13, 117},
         name(1) + QLatin1Char(',') + name(3)},
        // It yields no digest at all, which must not pass for a match.
        {"unreadable", [this] { makeUnreadable(1); }, {107, 107, 10, 107, 107, 13, 117}, name(1)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        layPackages();
        row.lay();
        WorkerDlVerify worker(0);
        worker.start();
        const auto messages = messagesUntilCode(worker, WorkerCode::ThreadEnded);
        EXPECT_EQ(codes(messages), row.codes);
        for (const WorkerMessage &m : messages) {
            if (m.code == WorkerCode::InstallFileMissing) {
                EXPECT_EQ(m.msg, QStringLiteral("file: (%1) not exit").arg(row.param));
            }
            if (m.code == WorkerCode::FileVerifyFailed) {
                EXPECT_EQ(m.msg, QStringLiteral("file: (%1) md5 error").arg(row.param));
            }
            if (m.code == WorkerCode::InstallFileMissing || m.code == WorkerCode::FileVerifyFailed) {
                EXPECT_EQ(m.param, row.param);
            }
        }
        if (row.codes.front() == WorkerCode::InstallFileMissing) {
            EXPECT_EQ(worker.progress(), 0);
        }
    }
}

// While the download goes on: each complete package is checked whole and per block; a failure
// records the package and its bad blocks for the next preparation.
TEST_F(WorkerDlVerifyTest, BlockByBlockWhileDownloading)
{
    ASSERT_EQ(edition->getPackageCount(), 3);
    struct Row
    {
        const char *name;
        std::function<void()> lay;
        int failed;            // the package that fails, or -1
        QStringList errorSubs; // its bad blocks
        bool openError;
    };
    const std::vector<Row> rows{
        {"all match", [] {}, -1, {}, false},
        {"longer file is cut",
         [this] {
             QFile file(packagePath(2, true));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("trailing bytes");
         },
         -1,
         {},
         false},
        {"bad second block", [this] { alter(1, kBlock + 7); }, 1, {QStringLiteral("1")}, false},
        {"shorter file is extended with zeros",
         [this] { resize(1, kBlock / 2); },
         1,
         {QStringLiteral("0"), QStringLiteral("1")},
         false},
        {"unreadable", [this] { makeUnreadable(1); }, 1, {}, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        edition->settings().clear(EditionSettings::Download);
        layPackages();
        row.lay();
        for (int piece = 0; piece < 3; ++piece)
            setRecord(PackageFiles::key(piece, "complete"), 1);
        WorkerDlVerifySync worker(0);
        worker.start();
        // A package that fails stays unverified; the worker goes on with the others and ends
        // once it has handled every package of the edition (the first package set has fewer
        // than the list's digests), so that the state can hand the failure over.
        const auto messages = messagesUntilCode(worker, WorkerCode::ThreadEnded);
        EXPECT_EQ(has(messages, WorkerCode::FileOpenError), row.openError);
        EXPECT_TRUE(has(messages, WorkerCode::Success));
        EXPECT_EQ(worker.allVerified(), row.failed < 0);
        for (int piece = 0; piece < 3; ++piece)
            EXPECT_EQ(record(PackageFiles::key(piece, "verify_complete")).toBool(),
                      piece != row.failed)
                << piece;
        if (row.failed < 0) {
            EXPECT_FALSE(record(QStringLiteral("download/verify_fails")).isValid());
            EXPECT_EQ(QFileInfo(packagePath(2, true)).size(), size(2));
            continue;
        }
        EXPECT_EQ(record(QStringLiteral("download/verify_fails")).toStringList(),
                  QStringList{QString::number(row.failed)});
        EXPECT_EQ(record(PackageFiles::key(row.failed, "error_subs")).toStringList(),
                  row.errorSubs);
        const auto failure
            = std::find_if(messages.begin(), messages.end(), [](const WorkerMessage &m) {
                  return m.code == WorkerCode::FileVerifyFailed;
              });
        EXPECT_EQ(failure->param, name(row.failed));
        EXPECT_EQ(failure->reason, QStringLiteral("CompareError"));
        EXPECT_TRUE(failure->msg.endsWith(QStringLiteral(" compare fail")));
    }
}

TEST_F(WorkerDlVerifyTest, ARestartAfterEveryPackageIsVerifiedHashesNothing)
{
    for (int piece = 0; piece < 3; ++piece)
        setRecord(PackageFiles::key(piece, "verify_complete"), 1);
    WorkerDlVerifySync worker(0);
    worker.start();
    const auto messages = messagesUntilCode(worker, WorkerCode::ThreadEnded);
    EXPECT_EQ(codes(messages), (std::vector<int>{107, 0, 117}));
    EXPECT_EQ(messages.front().param, QStringLiteral("3"));
    EXPECT_EQ(messages[1].value, 100);
    EXPECT_EQ(worker.progress(), int(float(edition->getFirstPackageSize()) * 100.0f
                                     / float(edition->getTotalSize()) * 100.0f));
}

TEST_F(WorkerDlVerifyTest, TheSyncVerifierWaitsForACompletePackage)
{
    layPackages();
    WorkerDlVerifySync worker(0);
    worker.start();
    EXPECT_EQ(messagesUntilCode(worker, WorkerCode::VerifyFileNumber).back().param,
              QStringLiteral("0"));
    setRecord(PackageFiles::key(0, "complete"), 1);
    const auto messages = messagesUntilCode(worker, WorkerCode::VerifyFileNumber);
    EXPECT_EQ(codes(messages), std::vector<int>{107}) << "posted while nothing was complete";
    EXPECT_EQ(messages.back().param, QStringLiteral("1"));
    worker.stop();
    const auto rest = messagesUntilCode(worker, WorkerCode::ThreadEnded);
    EXPECT_FALSE(has(rest, WorkerCode::Success));
}

} // namespace
