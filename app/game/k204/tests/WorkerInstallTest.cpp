// The install worker over the generated title's packages: paks and archives (one behind a
// self-extractor's bytes) installed byte for byte, an entry that climbs out of the install folder,
// a write that fails (a full disk among them), a file that cannot be put in place, a stop in the
// middle of an archive, a pak that cannot be moved, no package at all, and a missing archive.
#include "EditionLists.h"
#include "worker/WorkerInstall.h"
#include "ArchiveReader.h"
#include "LauncherTools.h"
#include "LogCapture.h"
#include "PipelineFixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QUrl>

#include <cerrno>

namespace {

// Every file below `folder` with the SHA-256 of its bytes.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[QDir(folder).relativeFilePath(file.fileName())]
            = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return files;
}

void sevenZip(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("7zz"), arguments);
    ASSERT_TRUE(process.waitForFinished(300000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

class WorkerInstallTest : public PipelineFixture
{
protected:
    WorkerInstallTest() { fullPack = true; }

    void SetUp() override
    {
        PipelineFixture::SetUp();
        ASSERT_TRUE(work.isValid());
        install = work.filePath(QStringLiteral("install"));
        edition->setInstallPath(install);
    }

    // Every package of the list under its complete name; package 0 is the channel's archive.
    void layPackages(const QByteArray &first)
    {
        writeFile(packagePath(0, true), first);
        for (int piece = 1; piece < edition->getPackageCount(); ++piece)
            writeFile(packagePath(piece, true), package(piece));
    }

    QByteArray channelArchive(const char *channel) const
    {
        QFile file(content + QStringLiteral("/vorm_%1_0_%2.7z").arg(version, channel));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // What the install folder must hold: package 0 and the last one unpacked by 7-Zip, the paks
    // at their places.
    QMap<QString, QByteArray> expectedTree(const QByteArray &first)
    {
        const QString reference = work.filePath(QStringLiteral("reference"));
        QDir(reference).removeRecursively();
        QBuffer buffer;
        buffer.setData(first);
        buffer.open(QIODevice::ReadOnly);
        qint64 position = 0;
        EXPECT_TRUE(LauncherTools::instance()->findSignature(buffer, position));
        writeFile(work.filePath(QStringLiteral("first.7z")), first.mid(int(position)));
        sevenZip({"x", "-bd", "-y", "-o" + reference, work.filePath(QStringLiteral("first.7z"))},
                 work.path());
        sevenZip({"x", "-bd", "-y", "-o" + reference, packagePath(3, true)}, work.path());
        const QJsonArray paks = edition->getPaks();
        for (int i = 0; i < paks.size(); ++i)
            writeFile(reference + QLatin1Char('/') + paks.at(i).toString(), package(i + 1));
        return tree(reference);
    }

    std::vector<WorkerMessage> run(WorkerInstall &worker)
    {
        worker.start();
        return messagesUntilCode(worker, WorkerCode::ThreadEnded);
    }

    QTemporaryDir work;
    QString install;
};

TEST_F(WorkerInstallTest, PaksAndArchivesInstallByteForByteToFullProgress)
{
    ASSERT_EQ(edition->getPackageCount(), 4);
    struct Row
    {
        const char *name;
        const char *channel;
    };
    // The second channel's archive stands behind a self-extractor's program.
    for (const Row &row : {Row{"plain archive", "zorvan"}, Row{"behind a prefix", "tivbay"}}) {
        SCOPED_TRACE(row.name);
        QDir(install).removeRecursively();
        const QByteArray first = channelArchive(row.channel);
        layPackages(first);
        const auto expected = expectedTree(first);
        WorkerInstall worker(0);
        const auto messages = run(worker);
        EXPECT_EQ(codes(messages), (std::vector<int>{108, 108, 108, 108, 0, 117}));
        EXPECT_EQ(messages[3].param, QStringLiteral("4"));
        EXPECT_EQ(worker.progress(), 10000);
        EXPECT_EQ(tree(install), expected);
        // Paks are moved, archives stay.
        EXPECT_FALSE(QFileInfo::exists(packagePath(1, true)));
        EXPECT_TRUE(QFileInfo::exists(packagePath(3, true)));
    }
}

TEST_F(WorkerInstallTest, EntryClimbingOutOfTheInstallFolderIsRefused)
{
    layPackages(channelArchive("zorvan"));
    // The last package holds "../x", which would land beside the install folder.
    const QString staging = work.filePath(QStringLiteral("staging/inner"));
    writeFile(work.filePath(QStringLiteral("staging/x")), "outside");
    QDir().mkpath(staging);
    QFile::remove(packagePath(3, true));
    sevenZip({"a", "-bd", "-spf", packagePath(3, true), "../x"}, staging);
    WorkerInstall worker(0);
    const auto messages = run(worker);
    EXPECT_EQ(codes(messages), (std::vector<int>{108, 108, 108, 108, 16, 117}));
    EXPECT_EQ(messages[4].param, packagePath(3, true));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("x"))));
    EXPECT_LT(worker.progress(), 10000);
}

TEST_F(WorkerInstallTest, FileThatCannotBePutInPlaceEndsTheRunWithTheExtractionsReason)
{
    struct Row
    {
        const char *name;
        std::function<void()> obstruct;
        const char *message;
    };
    const Row rows[] = {
        // The extension archive holds the ninth pak chunk.
        {"a folder that is not empty holds the file's place",
         [this] {
             QDir().mkpath(install
                           + QStringLiteral("/Client/Content/Paks/pakchunk9-Linux.pak/inner"));
         },
         "Can not delete output file"},
        {"a name that the file system cannot hold",
         [this] {
             QFile::remove(packagePath(3, true));
             QProcess process;
             process.setStandardInputFile(packagePath(1, true));
             process.start(QStringLiteral("7zz"), {"a", "-bd", "-si" + QString(300, 'a'),
                                                   packagePath(3, true)});
             ASSERT_TRUE(process.waitForFinished(60000));
             ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
         },
         "Can not open output file"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(install).removeRecursively();
        layPackages(channelArchive("zorvan"));
        row.obstruct();
        LogCapture log;
        WorkerInstall worker(0);
        const auto messages = run(worker);
        EXPECT_EQ(codes(messages), (std::vector<int>{108, 108, 108, 108, 16, 117}));
        EXPECT_EQ(messages[4].param, packagePath(3, true));
        EXPECT_TRUE(log.contains(std::string("(") + row.message + ")")) << log.text();
    }
}

// Every block the archive layer writes fails with `error` while the object lives.
class FailingWrites
{
public:
    explicit FailingWrites(int error) { ArchiveReader::setWriteErrorForTests(error); }
    ~FailingWrites() { ArchiveReader::setWriteErrorForTests(0); }
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;
};

TEST_F(WorkerInstallTest, FailedWriteEndsTheRunAndOnlyAFullDiskGivesTheSpaceCode)
{
    struct Row
    {
        const char *name;
        int error;
        int code;
        const char *msg;
    };
    const Row rows[] = {
        {"full disk", ENOSPC, WorkerCode::DiskSpaceError, "extract file fail no spaces"},
        {"other write failure", EIO, WorkerCode::ExtractError, "extract file fail error"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(install).removeRecursively();
        layPackages(channelArchive("zorvan"));
        WorkerInstall worker(0);
        std::vector<WorkerMessage> messages;
        {
            FailingWrites failing(row.error);
            messages = run(worker);
        }
        // Package 0, the channel's archive, fails: the paks after it stay where they were.
        EXPECT_EQ(codes(messages), (std::vector<int>{108, row.code, 117}));
        EXPECT_EQ(messages[1].msg, QString::fromUtf8(row.msg));
        EXPECT_TRUE(messages[1].reason.isEmpty());
        EXPECT_LT(worker.progress(), 10000);
        EXPECT_TRUE(QFileInfo::exists(packagePath(1, true)));
    }
}

// Stops itself when the first file of an archive is named, as the state's stop would come.
class StoppedInstall : public WorkerInstall
{
public:
    using WorkerInstall::WorkerInstall;
    void onFile(const QString &path) override
    {
        WorkerInstall::onFile(path);
        stop();
    }
};

TEST_F(WorkerInstallTest, StopInsideAnArchiveEndsWithoutAFailure)
{
    layPackages(channelArchive("zorvan"));
    StoppedInstall worker(0);
    const auto messages = run(worker);
    // The stop aborts package 1's extraction: no failure, and the end still comes.
    EXPECT_EQ(codes(messages), (std::vector<int>{108, 117}));
}

TEST_F(WorkerInstallTest, PakThatCannotMoveIsReportedAndTheRestInstalls)
{
    layPackages(channelArchive("zorvan"));
    // A folder that is not empty stands where the first pak must go.
    QDir().mkpath(install + QStringLiteral("/Client/Content/Paks/pakchunk0-Linux.pak/inner"));
    WorkerInstall worker(0);
    const auto messages = run(worker);
    EXPECT_EQ(codes(messages), (std::vector<int>{108, 108, 21, 108, 108, 0, 117}));
    EXPECT_EQ(messages[2].param, PackageFiles::name(version, 1, true));
    EXPECT_EQ(messages[2].reason, QStringLiteral("RenameError"));
    EXPECT_TRUE(
        QFileInfo::exists(install + QStringLiteral("/Client/Content/Paks/pakchunk1-Linux.pak")));
}

TEST_F(WorkerInstallTest, NoPackageAtAllFinishesAtOnce)
{
    DevServer::Reply reply;
    reply.body = R"({"gameVersion":"1.0.0","paks":[],"checkDataMd5s":[],"gameSize":[]})";
    server.script("GET", QUrl(edition->launcherListUrl()).path().toUtf8(), reply);
    fastPeriods.reset(); // the list's fetch has its designed time to answer
    ASSERT_TRUE(loadEditionLists(*edition));
    ASSERT_EQ(edition->getPackageCount(), 0);
    WorkerInstall worker(0);
    const auto messages = run(worker);
    EXPECT_EQ(codes(messages), (std::vector<int>{0, 117}));
}

TEST_F(WorkerInstallTest, MissingArchiveEndsTheRunWithASizeFailure)
{
    layPackages(channelArchive("zorvan"));
    QFile::remove(packagePath(3, true));
    WorkerInstall worker(0);
    const auto messages = run(worker);
    EXPECT_EQ(codes(messages), (std::vector<int>{15, 117}));
    EXPECT_EQ(messages[0].msg, QStringLiteral("get 7z size error!"));
}

} // namespace
