// The pipeline's shared helpers: the timing table, the path join, MD5 and the file helper.
#include "utils/MD5.h"
#include "utils/PPGFileHelper.h"
#include "utils/PathJoin.h"
#include "utils/PipelineTiming.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QByteArray md5Hex(const QByteArray &input, int pieceSize)
{
    MD5 md5;
    md5.init();
    for (int at = 0; at < input.size(); at += pieceSize)
        md5.update(input.constData() + at, std::min(pieceSize, int(input.size()) - at));
    std::uint8_t digest[MD5::kDigestSize];
    md5.final(digest);
    return QByteArray(reinterpret_cast<const char *>(digest), MD5::kDigestSize).toHex();
}

TEST(Md5, PassesTheRfc1321VectorsFedWholeAndInPieces)
{
    const struct
    {
        const char *input;
        const char *digest;
    } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &v : vectors) {
        SCOPED_TRACE(v.input);
        for (int pieceSize : {1, 7, 64, 1000})
            EXPECT_EQ(md5Hex(v.input, pieceSize), QByteArray(v.digest));
    }
}

TEST(Md5, InitStartsANewDigestAfterFinal)
{
    MD5 md5;
    std::uint8_t first[MD5::kDigestSize];
    md5.update("abc", 3);
    md5.final(first);
    md5.init();
    md5.update("a", 1);
    std::uint8_t second[MD5::kDigestSize];
    md5.final(second);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(second), 16).toHex(),
              QByteArray("0cc175b9c0f1b6a831c399e269772661"));
}

TEST(PipelineTiming, TheTableScalesAndComesBack)
{
    EXPECT_EQ(pipelinePeriodMs(PipelinePeriod::Tick), 100);
    EXPECT_EQ(pipelinePeriodMs(PipelinePeriod::Retry), 10000);
    {
        ScopedPipelinePeriodScale fast(0.01);
        EXPECT_EQ(pipelinePeriodMs(PipelinePeriod::Tick), 1);
        EXPECT_EQ(pipelinePeriodMs(PipelinePeriod::Retry), 100);
        EXPECT_EQ(pipelinePeriodMs(PipelinePeriod::WriterIdle), 1); // never 0
    }
    EXPECT_EQ(pipelinePeriodMs(PipelinePeriod::Fetch), 5000);
}

TEST(PathJoin, JoinsDesignedAndOutsideTextsWithSlashes)
{
    const struct
    {
        const char *name, *folder, *relative, *expected;
    } cases[] = {
        {"designed backslashes", "/games/k204", "Client\\Binaries\\Win64\\tarnfell.exe",
         "/games/k204/Client/Binaries/Win64/tarnfell.exe"},
        {"folder with trailing slash", "/games/k204/", "Engine", "/games/k204/Engine"},
        {"leading separator of the relative text", "/games/k204", "\\Client\\Backup",
         "/games/k204/Client/Backup"},
        {"stored folder with backslashes", "\\games\\k204", "paks/a.pak", "/games/k204/paks/a.pak"},
        {"root folder", "/", "Engine", "/Engine"},
        {"empty relative text", "/games/k204", "", "/games/k204"},
        {"empty folder never becomes the root", "", "Engine", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.relative)),
                  QString::fromUtf8(c.expected));
    }
}

using PPGFileHelperTest = SandboxTest;

TEST_F(PPGFileHelperTest, NormalizeDirEndsWithExactlyOneSeparator)
{
    const struct
    {
        const char *input, *expected;
    } cases[] = {{"/x//", "/x/"}, {"/x\\", "/x/"}, {"/x", "/x/"}, {".", "./"}, {"", "/"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PPGFileHelper::normalizeDir(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(PPGFileHelperTest, CreateDirMakesEveryLevelAndFailsOnAFileInTheWay)
{
    EXPECT_TRUE(PPGFileHelper::CreateDir(path("a//b/c/")));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    EXPECT_TRUE(PPGFileHelper::CreateDir(path("a/b")));
    EXPECT_TRUE(PPGFileHelper::CreateDir(QStringLiteral(".")));
    EXPECT_TRUE(PPGFileHelper::CreateDir(QStringLiteral("./")));

    writeFile(QStringLiteral("file"), "x");
    LogCapture log;
    EXPECT_FALSE(PPGFileHelper::CreateDir(path("file/sub")));
    EXPECT_FALSE(QFileInfo::exists(path("file/sub")));
    EXPECT_TRUE(log.contains("CreateDir failed")) << log.text();
}

TEST_F(PPGFileHelperTest, CopyFileExWCases)
{
    const QString source = writeFile(QStringLiteral("src/data.bin"), "new content");

    // A folder as source: true, nothing copied.
    EXPECT_TRUE(PPGFileHelper::CopyFileExW(path("src"), path("folder-copy")));
    EXPECT_FALSE(QFileInfo::exists(path("folder-copy")));

    // Missing parents of the destination are made.
    EXPECT_TRUE(PPGFileHelper::CopyFileExW(source, path("deep/er/data.bin")));
    QFile copied(path("deep/er/data.bin"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new content"));

    // A read-only destination is overwritten.
    const QString readOnly = writeFile(QStringLiteral("ro.bin"), "old old old old");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_TRUE(PPGFileHelper::CopyFileExW(source, readOnly));
    QFile overwritten(readOnly);
    ASSERT_TRUE(overwritten.open(QIODevice::ReadOnly));
    EXPECT_EQ(overwritten.readAll(), QByteArray("new content"));

    // A link at the destination is replaced, its target left alone.
    const QString outside = writeFile(QStringLiteral("outside.txt"), "keep");
    ASSERT_TRUE(QFile::link(outside, path("link.bin")));
    EXPECT_TRUE(PPGFileHelper::CopyFileExW(source, path("link.bin")));
    EXPECT_FALSE(QFileInfo(path("link.bin")).isSymLink());
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    LogCapture log;
    // A missing source fails and leaves nothing behind.
    EXPECT_FALSE(PPGFileHelper::CopyFileExW(path("missing.bin"), path("out/missing.bin")));
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // A regular file where the destination's folder must go.
    writeFile(QStringLiteral("blocker"), "x");
    EXPECT_FALSE(PPGFileHelper::CopyFileExW(source, path("blocker/sub/data.bin")));
    EXPECT_TRUE(log.contains("CopyFileEx 创建目录不成功")) << log.text();
}

} // namespace
