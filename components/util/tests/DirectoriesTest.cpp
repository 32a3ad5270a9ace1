#include "Directories.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace Util;

namespace {

class DirectoriesTest : public SandboxTest
{
protected:
    // A game folder with a nested file and the downloader's hidden state folder.
    QString makeGameFolder(const QString &name)
    {
        writeFile(name + "/game.bin", "0123456789");
        writeFile(name + "/data/level.pak", "abc");
        writeFile(name + "/.dlstorage/state.json", "{}");
        return path(name);
    }

    static QByteArray contentOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static QByteArray linkText(const QString &link)
    {
        return QByteArray::fromStdString(
            std::filesystem::read_symlink(QFile::encodeName(link).toStdString()).native());
    }

    // Everything below `folder`, links not followed: "d" for a folder, "-> text" for a link,
    // the content of a file.
    static QMap<QString, QByteArray> treeOf(const QString &folder)
    {
        QMap<QString, QByteArray> entries;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString name = QDir(folder).relativeFilePath(info.filePath());
            if (info.isSymLink())
                entries[name] = "-> " + linkText(info.filePath());
            else
                entries[name] = info.isDir() ? QByteArray("d") : contentOf(info.filePath());
        }
        return entries;
    }

    // A folder outside the trees under test, which no operation on them may change.
    QString makeOutside(const QString &name)
    {
        writeFile(name + "/sub/keep", "keep");
        return path(name);
    }
};

const QMap<QString, QByteArray> kOutside = {{"sub", "d"}, {"sub/keep", "keep"}};

} // namespace

TEST_F(DirectoriesTest, CopyCopiesHiddenEntriesAndHonoursOverwrite)
{
    const QString source = makeGameFolder("src");
    writeFile("dst/game.bin", "old");

    FileErrorInfo error;
    EXPECT_FALSE(copyDirectory(source, path("dst"), false, {}, &error));
    EXPECT_NE(error.code, QFileDevice::NoError);
    EXPECT_EQ(contentOf(path("dst/game.bin")), "old");

    QStringList reported;
    EXPECT_TRUE(copyDirectory(source, path("dst"), true, [&](qint64 size, const QString &file) {
        reported << QString("%1:%2").arg(QFileInfo(file).fileName()).arg(size);
        return true;
    }));
    EXPECT_EQ(contentOf(path("dst/game.bin")), "0123456789");
    EXPECT_EQ(contentOf(path("dst/data/level.pak")), "abc");
    EXPECT_EQ(contentOf(path("dst/.dlstorage/state.json")), "{}");
    reported.sort();
    EXPECT_EQ(reported, QStringList({"game.bin:10", "level.pak:3", "state.json:2"}));
}

TEST_F(DirectoriesTest, CopyStopsWhenTheCallbackSaysNo)
{
    const QString source = makeGameFolder("src");
    int calls = 0;
    FileErrorInfo error;
    error.code = QFileDevice::FatalError; // proves the record is filled
    EXPECT_FALSE(copyDirectory(
        source, path("dst"), false, [&](qint64, const QString &) { return ++calls < 1; }, &error));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error.code, QFileDevice::NoError);

    EXPECT_FALSE(copyDirectory(path("missing"), path("dst2"), false));
    EXPECT_FALSE(copyDirectory(source, QString(), false));
    EXPECT_FALSE(QFileInfo::exists(path("dst2")));
}

TEST_F(DirectoriesTest, CopyMakesLinksAgainAsLinksAndNeverFollowsThem)
{
    const QString outside = makeOutside("outside");
    writeFile("src/file.bin", "0123");
    writeFile("src/sub/inner.txt", "in");
    QFile::link("..", path("src/up"));
    QFile::link(outside, path("src/ext"));
    QFile::link(outside + "/sub/keep", path("src/secret"));
    QFile::link("nowhere", path("src/dangling"));
    QFile::link("../file.bin", path("src/sub/back"));

    QStringList reported;
    EXPECT_TRUE(copyDirectory(path("src"), path("dst"), false, [&](qint64, const QString &file) {
        reported << QDir(path("dst")).relativeFilePath(file);
        return true;
    }));
    EXPECT_EQ(treeOf(path("dst")), treeOf(path("src")));
    EXPECT_EQ(treeOf(path("dst")).value("ext"), "-> " + QFile::encodeName(outside));
    EXPECT_EQ(treeOf(path("dst")).value("up"), "-> ..");
    reported.sort();
    EXPECT_EQ(reported, QStringList({"file.bin", "sub/inner.txt"}));
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, CopyNeverWritesThroughALinkAtTheDestination)
{
    const QString outside = makeOutside("outside");
    writeFile("src/sub/file.txt", "new");
    writeFile("src/top.txt", "new");
    QDir().mkpath(path("dst"));
    QFile::link(outside, path("dst/sub"));
    QFile::link(outside + "/sub/keep", path("dst/top.txt"));

    FileErrorInfo error;
    EXPECT_FALSE(copyDirectory(path("src"), path("dst"), false, {}, &error));
    EXPECT_NE(error.code, QFileDevice::NoError);
    EXPECT_EQ(treeOf(outside), kOutside);

    EXPECT_TRUE(copyDirectory(path("src"), path("dst"), true));
    EXPECT_EQ(treeOf(path("dst")), treeOf(path("src")));
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, CopyRefusesPipesInsteadOfWaitingOnThem)
{
    writeFile("src/file.bin", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("src/pipe")).constData(), 0600), 0);
    FileErrorInfo error;
    EXPECT_FALSE(copyDirectory(path("src"), path("dst"), false, {}, &error));
    EXPECT_NE(error.code, QFileDevice::NoError);
    EXPECT_TRUE(error.text.contains("pipe")) << error.text.toStdString();
}

TEST_F(DirectoriesTest, RemoveTreeRemovesLinksAndNeverWhatTheyPointAt)
{
    const QString outside = makeOutside("outside");
    struct Case
    {
        const char *name;
        QString removed;
        std::function<void()> plant;
    };
    const QList<Case> cases = {
        {"link to an outside folder inside the tree", "tree",
         [&] {
             writeFile("tree/a/b/file", "x");
             QFile::link(outside, path("tree/a/out"));
         }},
        {"link to an ancestor", "tree",
         [&] {
             writeFile("tree/file", "x");
             QFile::link("..", path("tree/up"));
         }},
        {"the tree itself a link to a folder", "top",
         [&] {
             QFile::link(outside, path("top"));
         }},
        {"dangling link in the tree", "tree",
         [&] {
             writeFile("tree/.hidden", "x");
             QFile::link("nowhere", path("tree/dangling"));
         }},
        {"a plain file", "plain",
         [&] {
             writeFile("plain", "x");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        EXPECT_TRUE(removeTree(path(c.removed)));
        EXPECT_FALSE(QFileInfo(path(c.removed)).exists() || QFileInfo(path(c.removed)).isSymLink());
        EXPECT_EQ(treeOf(outside), kOutside);
    }
    EXPECT_TRUE(removeTree(path("missing")));
    EXPECT_FALSE(removeTree(QString())) << "an empty path is not the current folder";
}

TEST_F(DirectoriesTest, MoveWithinOneFileSystemRenames)
{
    const QString source = makeGameFolder("src");
    int calls = 0;
    EXPECT_TRUE(moveDirectory(source, path("new/place/game"), [&](qint64, const QString &) {
        ++calls;
        return true;
    }));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(contentOf(path("new/place/game/.dlstorage/state.json")), "{}");
}

TEST_F(DirectoriesTest, MoveAcrossFileSystemsCopiesThenDeletesTheSource)
{
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable()
        || QStorageInfo(shm).device() == QStorageInfo(path()).device())
        GTEST_SKIP() << "/dev/shm is not another writable file system here";

    QTemporaryDir other(shm + QStringLiteral("/zg-move-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const QString source = makeGameFolder("src");
    const QString outside = makeOutside("outside");
    QFile::link(outside, source + "/ext");
    QStringList reported;
    EXPECT_TRUE(moveDirectory(source, other.filePath("game"), [&](qint64, const QString &file) {
        reported << file;
        return true;
    }));
    EXPECT_EQ(reported.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(contentOf(other.filePath("game/data/level.pak")), "abc");
    EXPECT_TRUE(QFileInfo(other.filePath("game/ext")).isSymLink());
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, MoveIntoItsOwnSubfolderIsRefused)
{
    const QString source = makeGameFolder("src");
    for (const QString &target : {path("src"), path("src/inner"), path("src/./a/../inner/x")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(moveDirectory(source, target));
        EXPECT_EQ(contentOf(path("src/game.bin")), "0123456789");
        EXPECT_FALSE(QFileInfo::exists(path("src/inner")));
    }
    QFile::link(source, path("alias"));
    EXPECT_FALSE(moveDirectory(source, path("alias/inner")));
    EXPECT_TRUE(QFileInfo::exists(path("src/game.bin")));
}

TEST_F(DirectoriesTest, WritableTestsLeaveNothingBehind)
{
    EXPECT_TRUE(checkDirWritable(path("a/b/c")));
    EXPECT_FALSE(QFileInfo::exists(path("a")));

    const QString file = writeFile("plain.txt", "x");
    EXPECT_FALSE(checkDirWritable(file + "/sub"));
    EXPECT_FALSE(isDirWritable(file + "/sub"));
    EXPECT_FALSE(isDirWritable(file));
    EXPECT_EQ(contentOf(file), "x");

    EXPECT_FALSE(checkDirWritable(QString()));
    EXPECT_FALSE(checkDirWritable("relative/path"));
    EXPECT_TRUE(checkDirWritable(path()));

    EXPECT_TRUE(isDirWritable("/"));
    EXPECT_TRUE(isDirWritable(path()));
    EXPECT_EQ(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"plain.txt"});
    EXPECT_TRUE(isDirWritable(path("x/y")));
    EXPECT_FALSE(QFileInfo::exists(path("x/y")));
}

TEST_F(DirectoriesTest, DirectorySizeCountsRegularFilesAndLinksToFiles)
{
    makeGameFolder("src");
    QFile::link(path("src/game.bin"), path("src/link.bin"));
    QFile::link(path("src/data"), path("src/linkedFolder"));
    EXPECT_EQ(directorySize(path("src")), 10 + 3 + 2 + 10);
    EXPECT_EQ(directorySize(path("missing")), 0);
    EXPECT_EQ(directorySize(path("src/game.bin")), 0);
}

TEST(PathChecks, ParentPath)
{
    const std::pair<QString, QString> rows[] = {
        {"/games", "/"}, {"/games/one", "/games"},  {"/games/one/", "/games/one"},
        {"/", "/"},      {"/games//one", "/games"}, {"games", ""},
        {"a/b", "a"},
    };
    for (const auto &[input, expected] : rows) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(parentPath(input), expected);
    }
}

TEST(PathChecks, TrimPathComponentsKeepsTheRoot)
{
    const std::pair<std::wstring, std::wstring> rows[] = {
        {L"/home/u/Games /My Game", L"/home/u/Games/My Game"},
        {L" /home /u\t/ Games\r\n", L"/home/u/Games"},
        {L" games/ x", L"games/x"},
        {L" \t", L""},
        {L"/home/u/Games/", L"/home/u/Games"},
        {L"/", L"/"},
        {L"/a/ /b", L"/a//b"},
        {L"a\\ b", L"a\\ b"},
    };
    for (const auto &[input, expected] : rows) {
        SCOPED_TRACE(QString::fromStdWString(input).toStdString());
        EXPECT_EQ(trimPathComponents(input), expected);
    }
}

TEST(PathChecks, CharacterRules)
{
    EXPECT_TRUE(isPathCharsValid("/home/u/My Games_2"));
    EXPECT_TRUE(isPathCharsValid("C:\\Games"));
    for (const char *bad : {"/home/my-games", "/home/games.old", "/home/jeu/é"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isPathCharsValid(QString::fromUtf8(bad)));
    }

    EXPECT_FALSE(hasIllegalPathChars("/home/u/My Games-1.0"));
    for (QChar c : QStringLiteral("?&*\"<>|%#@^")) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(hasIllegalPathChars(QStringLiteral("/games/a") + c + "b"));
    }
}

TEST(PathChecks, IsValidDrivePath)
{
    const std::pair<QString, bool> rows[] = {
        {"/", true},      {"/g", true}, {"/games/one", true},
        {"games", false}, {"", false},  {"C:", false},
    };
    for (const auto &[input, expected] : rows) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(isValidDrivePath(input), expected);
    }
}
