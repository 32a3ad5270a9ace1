/*
 * Runs the folder operations (copy, move, remove, size and the write checks) on trees in a sandbox
 * and compares whole trees before and after, with links recorded as links. A folder outside the
 * trees serves as a witness that nothing was written or deleted through a link. Moves have two
 * paths, a rename within one file system and a copy followed by deletion across two. setCopyFault
 * can force the second path and make a chosen file fail. Its setting is shared state, which
 * TearDown resets. The last tests check the pure path text rules.
 */
#include "Directories.h"
#include "DirectoriesTestHooks.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

using namespace Util;

namespace {

// The helpers describe a tree as a map from relative path to content, so a single comparison finds
// missing, extra and changed entries alike.
class DirectoriesTest : public SandboxTest
{
protected:
    // A game folder with a nested file and the downloader's hidden state folder.
    QString makeGameFolder(const QString &name)
    {
        // Three files of 10, 3 and 2 bytes. The counts and sizes expected in the tests below rest
        // on these numbers.
        writeFile(name + "/game.bin", "0123456789");
        writeFile(name + "/data/level.pak", "abc");
        writeFile(name + "/.dlstorage/state.json", "{}");
        return path(name);
    }

    static QByteArray contentOf(const QString &file)
    {
        // A file that cannot be read gives a marker text, so it differs from an empty file.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static QByteArray linkText(const QString &link)
    {
        // Reads the text stored in the link. QFile's own function would turn a relative target
        // into an absolute path and hide whether a copy had kept "..".
        return QByteArray::fromStdString(
            std::filesystem::read_symlink(QFile::encodeName(link).toStdString()).native());
    }

    // Everything below `folder`, links not followed: "d" for a folder, "-> text" for a link,
    // the content of a file.
    static QMap<QString, QByteArray> treeOf(const QString &folder)
    {
        QMap<QString, QByteArray> entries;
        // Hidden brings in names with a leading dot, and System brings in pipes and dangling
        // links, which would otherwise be left out of the comparison without notice. A missing
        // folder gives an empty map.
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString name = QDir(folder).relativeFilePath(info.filePath());
            // Asked first, because isDir and isFile follow a link and would report the kind of its
            // target.
            if (info.isSymLink())
                entries[name] = "-> " + linkText(info.filePath());
            else if (info.isDir())
                entries[name] = "d";
            else
                entries[name] = info.isFile() ? contentOf(info.filePath()) : QByteArray("other");
        }
        return entries;
    }

    // The fault outlives the test that sets it, so without this reset the next test's copies would
    // fail or take the wrong path.
    void TearDown() override { setCopyFault({}); }

    // Every file mode below `folder`, links not followed.
    static QMap<QString, uint> modesOf(const QString &folder)
    {
        QMap<QString, uint> modes;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            struct stat status;
            // lstat describes a link itself, where stat would give the mode of its target.
            if (::lstat(QFile::encodeName(file).constData(), &status) == 0)
                modes[QDir(folder).relativeFilePath(file)] = status.st_mode;
        }
        return modes;
    }

    // A folder outside the trees under test, which no operation on them may change.
    QString makeOutside(const QString &name)
    {
        writeFile(name + "/sub/keep", "keep");
        return path(name);
    }
};

// The expected state of the tree that makeOutside builds, for comparison after each operation.
const QMap<QString, QByteArray> kOutside = {{"sub", "d"}, {"sub/keep", "keep"}};

} // namespace

TEST_F(DirectoriesTest, CopyCopiesHiddenEntriesAndHonoursOverwrite)
{
    const QString source = makeGameFolder("src");
    writeFile("dst/game.bin", "old");

    FileErrorInfo error;
    // dst/game.bin already exists, and without overwrite that makes the whole copy fail and leaves
    // the old content in place.
    EXPECT_FALSE(copyDirectory(source, path("dst"), false, {}, &error));
    EXPECT_NE(error.code, QFileDevice::NoError);
    EXPECT_EQ(contentOf(path("dst/game.bin")), "old");

    QStringList reported;
    // The callback gets the size and the path of each copied file, and its return value says
    // whether to go on.
    EXPECT_TRUE(copyDirectory(source, path("dst"), true, [&](qint64 size, const QString &file) {
        reported << QString("%1:%2").arg(QFileInfo(file).fileName()).arg(size);
        return true;
    }));
    EXPECT_EQ(contentOf(path("dst/game.bin")), "0123456789");
    EXPECT_EQ(contentOf(path("dst/data/level.pak")), "abc");
    EXPECT_EQ(contentOf(path("dst/.dlstorage/state.json")), "{}");
    // The order in which a folder is listed is not fixed, so the reports are sorted before they
    // are compared.
    reported.sort();
    EXPECT_EQ(reported, QStringList({"game.bin:10", "level.pak:3", "state.json:2"}));
}

TEST_F(DirectoriesTest, CopyStopsWhenTheCallbackSaysNo)
{
    const QString source = makeGameFolder("src");
    int calls = 0;
    FileErrorInfo error;
    error.code = QFileDevice::FatalError; // proves the record is filled
    // The first call makes calls 1, and 1 < 1 is false, so the copy is told to stop after one
    // file. A stop asked for by the caller returns false but is no error: the record is reset to
    // NoError.
    EXPECT_FALSE(copyDirectory(
        source, path("dst"), false, [&](qint64, const QString &) { return ++calls < 1; }, &error));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error.code, QFileDevice::NoError);

    // A missing source must be noticed before the destination is made, as the check on dst2 below
    // shows.
    EXPECT_FALSE(copyDirectory(path("missing"), path("dst2"), false));
    EXPECT_FALSE(copyDirectory(source, QString(), false));
    EXPECT_FALSE(QFileInfo::exists(path("dst2")));
}

TEST_F(DirectoriesTest, CopyMakesLinksAgainAsLinksAndNeverFollowsThem)
{
    const QString outside = makeOutside("outside");
    writeFile("src/file.bin", "0123");
    writeFile("src/sub/inner.txt", "in");
    // The targets cover the parent, an outside folder, an outside file, nothing at all and a
    // neighbour. Following ".." would copy the tree into itself.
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
    // Links are made again but not reported, so the callback hears of the two regular files alone.
    EXPECT_EQ(reported, QStringList({"file.bin", "sub/inner.txt"}));
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, CopyNeverWritesThroughALinkAtTheDestination)
{
    const QString outside = makeOutside("outside");
    writeFile("src/sub/file.txt", "new");
    writeFile("src/top.txt", "new");
    QDir().mkpath(path("dst"));
    // The destination holds links where the source has a folder and a file of the same names.
    // Writing through them would change the outside tree.
    QFile::link(outside, path("dst/sub"));
    QFile::link(outside + "/sub/keep", path("dst/top.txt"));

    FileErrorInfo error;
    EXPECT_FALSE(copyDirectory(path("src"), path("dst"), false, {}, &error));
    EXPECT_NE(error.code, QFileDevice::NoError);
    EXPECT_EQ(treeOf(outside), kOutside);

    // With overwrite the links are replaced by a real folder and a real file. treeOf would show a
    // link that had stayed as "-> …", so the equality proves the replacement.
    EXPECT_TRUE(copyDirectory(path("src"), path("dst"), true));
    EXPECT_EQ(treeOf(path("dst")), treeOf(path("src")));
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, CopyRefusesPipesInsteadOfWaitingOnThem)
{
    writeFile("src/file.bin", "x");
    // Opening a pipe for reading blocks until somebody opens it for writing, so a copy that
    // treated it as a file would hang here.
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
        // Builds the tree for its row. It runs inside the loop, after the row before has been
        // removed, so rows can use the same folder name.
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
        // exists() follows links and is false for a dangling one, so isSymLink is asked as well to
        // be certain that the link itself is gone.
        EXPECT_FALSE(QFileInfo(path(c.removed)).exists() || QFileInfo(path(c.removed)).isSymLink());
        EXPECT_EQ(treeOf(outside), kOutside);
    }
    // A path that is not there counts as removed, so a caller may repeat a removal. An empty path
    // is an error instead.
    EXPECT_TRUE(removeTree(path("missing")));
    EXPECT_FALSE(removeTree(QString())) << "an empty path is not the current folder";
}

// A copy onto a small file system of its own (a tmpfs in private user and mount namespaces) that
// fills up in the middle of a file.
TEST_F(DirectoriesTest, AFullDiskInTheMiddleOfAFileFailsAsAFullDisk)
{
    // 512 KiB against a file system of 128 KiB, so space runs out after part of the file has been
    // written.
    writeFile("source/big.bin", QByteArray(512 * 1024, 'b'));
    QDir().mkpath(path("small"));
    QProcess copy;
    // In sh -c the word after the script becomes $0, so $1 is the mount point, $2 the probe
    // program and $3 the source. The mount lives in the private namespace and vanishes with the
    // process, which leaves nothing to unmount.
    copy.start(QStringLiteral("unshare"),
               {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount -t tmpfs -o size=128k none \"$1\" || exit 125; "
                               "exec \"$2\" copy \"$3\" \"$1/copy\""),
                QStringLiteral("sh"), path("small"), QStringLiteral(ZG_TESTPROBE), path("source")});
    ASSERT_TRUE(copy.waitForFinished(30000));
    // A nonzero exit is taken to mean that the namespaces or the mount are not permitted here. The
    // probe therefore has to exit with 0 even when its copy fails, and reports that failure on
    // standard output.
    if (copy.exitCode() != 0)
        GTEST_SKIP() << "no private user and mount namespaces here: "
                     << copy.readAllStandardError().toStdString();
    EXPECT_EQ(copy.readAllStandardOutput().trimmed(),
              QByteArray::number(int(QFileDevice::ResourceError)) + " Failure to write block: "
                  + qt_error_string(ENOSPC).toUtf8());
}

// QDir::removeRecursively empties the target of a linked folder it is given: the deliverables
// remove trees through removeTree (or the standard library, below this library).
TEST(SourceRulesTest, NoDeliverableRemovesAFolderThroughQDir)
{
    const QDir root(QStringLiteral(ZG_SOURCE_DIR));
    QStringList offenders;
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        const QStringList parts = relative.split(QLatin1Char('/'));
        // Test, support and bench folders are skipped at any depth, while "build" and names with a
        // leading dot are skipped only at the top of the tree.
        if (parts.contains(QStringLiteral("tests")) || parts.contains(QStringLiteral("testsupport"))
            || parts.contains(QStringLiteral("bench")) || parts.front() == QLatin1String("build")
            || parts.front().startsWith(QLatin1Char('.')))
            continue;
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        // A plain text search, so the name with its opening parenthesis counts in a comment or a
        // string too.
        if (file.readAll().contains("removeRecursively("))
            offenders << relative;
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DirectoriesTest, MoveWithinOneFileSystemRenames)
{
    const QString source = makeGameFolder("src");
    int calls = 0;
    // The missing parents new/place are made by the move. A rename copies no file, so the callback
    // is not called at all.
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
    // The move needs two devices. Where /dev/shm is missing, read-only or on the sandbox's own
    // device, there is nothing to test and the test is skipped.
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
    // The three files of the game folder. The link is made again at the destination without a
    // report.
    EXPECT_EQ(reported.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(contentOf(other.filePath("game/data/level.pak")), "abc");
    EXPECT_TRUE(QFileInfo(other.filePath("game/ext")).isSymLink());
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, MoveIntoItsOwnSubfolderIsRefused)
{
    const QString source = makeGameFolder("src");
    // The folder itself, a child, and a child written with "." and "..". The last one needs its
    // text tidied before the comparison: src/./a/../inner/x means src/inner/x, although src/a does
    // not exist.
    for (const QString &target : {path("src"), path("src/inner"), path("src/./a/../inner/x")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(moveDirectory(source, target));
        EXPECT_EQ(contentOf(path("src/game.bin")), "0123456789");
        EXPECT_FALSE(QFileInfo::exists(path("src/inner")));
    }
    // The alias has a different text but leads to the same folder, so comparing the paths as text
    // would not find that the target lies in the source.
    QFile::link(source, path("alias"));
    EXPECT_FALSE(moveDirectory(source, path("alias/inner")));
    EXPECT_TRUE(QFileInfo::exists(path("src/game.bin")));
}

TEST_F(DirectoriesTest, CopyTakesDotEntriesModesAndLinksAsTheyAreWithoutReadingOutside)
{
    const QString outside = makeOutside("outside");
    writeFile("src/.profile", "dot");
    writeFile("src/data/.dlstorage/seckeys/key.bin", "k");
    const QString tool = writeFile("src/bin/run.sh", "#!/bin/sh\n");
    // Mode 0750. The other file below gets 0400, which the copy has to reproduce although it must
    // write the content of the new file.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    | QFile::ReadGroup | QFile::ExeGroup);
    const QString secret = writeFile("src/readonly.txt", "ro");
    QFile::setPermissions(secret, QFile::ReadOwner);
    QFile::link("bin/run.sh", path("src/tool"));
    // Following this link would copy the whole file system, so an error here shows up as more than
    // a failed comparison.
    QFile::link("/", path("src/root"));
    QFile::link("..", path("src/data/up"));
    QFile::link(outside + "/sub/keep", path("src/ext"));

    QStringList reported;
    EXPECT_TRUE(copyDirectory(path("src"), path("dst"), false, [&](qint64, const QString &file) {
        reported << QDir(path("dst")).relativeFilePath(file);
        return true;
    }));
    EXPECT_EQ(treeOf(path("dst")), treeOf(path("src")));
    EXPECT_EQ(modesOf(path("dst")).value("bin/run.sh"), modesOf(path("src")).value("bin/run.sh"));
    EXPECT_EQ(modesOf(path("dst")).value("readonly.txt"),
              modesOf(path("src")).value("readonly.txt"));
    for (const char *link : {"tool", "root", "data/up", "ext"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(QFileInfo(path("dst/") + link).isSymLink());
    }
    // Only the tree's own files were opened and reported.
    reported.sort();
    EXPECT_EQ(reported, QStringList({".profile", "bin/run.sh", "data/.dlstorage/seckeys/key.bin",
                                     "readonly.txt"}));
    EXPECT_EQ(treeOf(outside), kOutside);
}

TEST_F(DirectoriesTest, AnInjectedCopyFaultFailsTheNthFileWithItsKindAndText)
{
    makeGameFolder("src");
    // The fields are the number of the file that fails, counted from 1, the error code, its text,
    // and whether a move has to copy as if between file systems. With 2 the first file is copied
    // and reported, and the second fails.
    setCopyFault({2, QFileDevice::ResourceError, "x", false});
    int copied = 0;
    FileErrorInfo error;
    EXPECT_FALSE(copyDirectory(path("src"), path("dst"), false,
                               [&](qint64, const QString &) { return ++copied > 0; }, &error));
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(error.code, QFileDevice::ResourceError);
    EXPECT_EQ(error.text, "x");
}

namespace {

// One way for a committed move's copy to end before it is complete.
struct CopyEnd
{
    const char *name;
    // Called after the common fault setting, so what it sets replaces that one.
    std::function<void()> arm;  // before the move
    bool stopAtSecondFile;      // the callback answers false after the second file
};

} // namespace

TEST_F(DirectoriesTest, AFailedOrStoppedCommittedCopyRemovesOnlyWhatItMade)
{
    const QList<CopyEnd> ends = {
        {"stopped by the callback", [] {}, true},
        {"third file fails", [] { setCopyFault({3, QFileDevice::WriteError, "Failure to write block", true}); }, false},
    };
    for (const CopyEnd &end : ends) {
        for (const bool destinationExisted : {false, true}) {
            SCOPED_TRACE(std::string(end.name) + (destinationExisted ? ", empty folder" : ", new"));
            // File number 0 makes no file fail, while true still forces the copy. The row stopped
            // by its callback needs this, since a rename would not call it.
            setCopyFault({0, QFileDevice::NoError, {}, true});
            end.arm();
            // The round before leaves its foreign file in the destination, so both trees are built
            // anew for each round.
            removeTree(path("src"));
            removeTree(path("new"));
            writeFile("src/a.bin", "a");
            writeFile("src/data/b.bin", "b");
            writeFile("src/data/c.bin", "c");
            writeFile("src/z/d.bin", "d");
            QFile::link("a.bin", path("src/link"));
            const auto before = treeOf(path("src"));
            if (destinationExisted)
                QDir().mkpath(path("new/game"));

            int files = 0;
            bool stepRan = false;
            const bool moved = moveDirectory(
                path("src"), path("new/game"),
                [&](qint64, const QString &) {
                    // A foreign file planted in a folder the copy made survives with its folder.
                    if (++files == 1)
                        writeFile("new/game/data/foreign.txt", "mine");
                    return !(end.stopAtSecondFile && files == 2);
                },
                nullptr, {[&] { return stepRan = true; }, nullptr});
            EXPECT_FALSE(moved);
            // The commit step belongs after a complete copy. A copy that ended early must not
            // reach it.
            EXPECT_FALSE(stepRan);
            EXPECT_EQ(treeOf(path("src")), before);
            // The copied files are gone and so are the folders that became empty. data stays
            // because it holds a file that the move did not make, and so does the folder above it.
            const QMap<QString, QByteArray> left = {{"data", "d"}, {"data/foreign.txt", "mine"}};
            EXPECT_EQ(treeOf(path("new/game")), left);
        }
    }
    // Without a foreign file the destination is left exactly as it was.
    for (const bool destinationExisted : {false, true}) {
        SCOPED_TRACE(destinationExisted ? "empty folder, nothing planted" : "new, nothing planted");
        // The source is still the one of the last round above, because a failed move leaves it
        // whole.
        setCopyFault({2, QFileDevice::OpenError, "Cannot create x for output", true});
        removeTree(path("new"));
        if (destinationExisted)
            QDir().mkpath(path("new/game"));
        FileErrorInfo error;
        EXPECT_FALSE(moveDirectory(path("src"), path("new/game"), {}, &error, {}));
        EXPECT_EQ(error.text, "Cannot create x for output");
        // A folder that was there before the move stays, and one that the move made is taken away
        // again.
        EXPECT_EQ(QFileInfo(path("new/game")).isDir(), destinationExisted);
        EXPECT_TRUE(QFileInfo(path("new/game")).isDir()
                    || !QFileInfo(path("new/game")).exists());
        // Hidden has to be named, because the default filter of isEmpty leaves out names with a
        // leading dot and would call a folder with such a leftover empty.
        if (destinationExisted) {
            EXPECT_TRUE(QDir(path("new/game"))
                            .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
    }
}

// The stop is looked at while a file's bytes are copied, not only after each file: a stop set
// before the move ends it inside its first file, which is not kept.
TEST_F(DirectoriesTest, ACommittedMoveSeesItsStopInsideAFile)
{
    setCopyFault({0, QFileDevice::NoError, {}, true});
    // 3 << 20 is 3145728 bytes, or 3 MiB, large enough that a stop looked at only between files
    // would be told from one looked at during the copy.
    writeFile("src/big.bin", QByteArray(3 << 20, 'b'));
    writeFile("src/small.bin", "s");
    const auto before = treeOf(path("src"));
    const std::atomic<bool> stop{true};
    int files = 0;
    FileErrorInfo error;
    EXPECT_FALSE(moveDirectory(path("src"), path("new/game"),
                               [&](qint64, const QString &) { return ++files > 0; }, &error,
                               {[] { return true; }, nullptr, &stop}));
    // The callback runs after a whole file, so a count of 0 shows that the first one was not
    // finished.
    EXPECT_EQ(files, 0) << "a file was copied whole after the stop";
    EXPECT_EQ(error.text, "The copy was stopped");
    EXPECT_EQ(treeOf(path("src")), before);
    EXPECT_FALSE(QFileInfo::exists(path("new/game")));
}

// The refusal comes before the destination is made, and the tree comparison shows that no source
// file has been deleted by then.
TEST_F(DirectoriesTest, ACommittedMoveRefusesAPipeAtOnceAndKeepsTheSource)
{
    setCopyFault({0, QFileDevice::NoError, {}, true});
    writeFile("src/file.bin", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("src/pipe")).constData(), 0600), 0);
    const auto before = treeOf(path("src"));
    FileErrorInfo error;
    EXPECT_FALSE(moveDirectory(path("src"), path("dst"), {}, &error, {}));
    EXPECT_EQ(error.code, QFileDevice::CopyError);
    EXPECT_TRUE(error.text.contains("not a file, folder or link")) << error.text.toStdString();
    EXPECT_EQ(treeOf(path("src")), before);
    EXPECT_FALSE(QFileInfo::exists(path("dst")));
}

TEST_F(DirectoriesTest, TheCommitStepSeesACompleteDestinationAndAWholeSource)
{
    for (const bool acrossFileSystems : {true, false}) {
        SCOPED_TRACE(acrossFileSystems ? "copy" : "rename");
        // The last field chooses the path, so the same expectations run once over the forced copy
        // and once over the rename.
        setCopyFault({0, QFileDevice::NoError, {}, acrossFileSystems});
        removeTree(path("src"));
        removeTree(path("dst"));
        makeGameFolder("src");
        QFile::link("game.bin", path("src/link"));
        const auto tree = treeOf(path("src"));
        QDir().mkpath(path("dst/game")); // an empty folder is taken over

        // Filled inside the commit step, because the state between the finished destination and
        // the deleted source can be seen only from there.
        QMap<QString, QByteArray> atStepDestination;
        QMap<QString, QByteArray> atStepSource;
        QStringList leftovers;
        int files = 0;
        EXPECT_TRUE(moveDirectory(
            path("src"), path("dst/game"),
            [&](qint64, const QString &) {
                // Appears in the source after its folder was listed: never copied, so kept.
                if (++files == 1)
                    writeFile("src/late.txt", "late");
                return true;
            },
            nullptr,
            {[&] {
                 atStepDestination = treeOf(path("dst/game"));
                 atStepSource = treeOf(path("src"));
                 return true;
             },
             &leftovers}));
        // The step may rely on a complete destination, whichever way the move went.
        EXPECT_EQ(atStepDestination, tree);
        EXPECT_EQ(treeOf(path("dst/game")), tree);
        if (acrossFileSystems) {
            auto whole = tree;
            whole.insert("late.txt", "late");
            // In a copy the source is still whole when the step runs, the late file included.
            // Deletion follows and takes only what was copied, so late.txt stays behind and is
            // named in leftovers by its relative path.
            EXPECT_EQ(atStepSource, whole);
            const QMap<QString, QByteArray> kept = {{"late.txt", "late"}};
            EXPECT_EQ(treeOf(path("src")), kept);
            EXPECT_EQ(leftovers, QStringList{"late.txt"});
        } else {
            // After a rename the source is already gone when the step runs. The callback was not
            // called either, so no late file was planted and nothing is left over.
            EXPECT_TRUE(atStepSource.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(path("src")));
            EXPECT_TRUE(leftovers.isEmpty());
        }
    }
}

TEST_F(DirectoriesTest, AFailedCommitStepKeepsTheSourceAndUndoesTheMove)
{
    for (const bool acrossFileSystems : {true, false}) {
        for (const bool destinationExisted : {false, true}) {
            SCOPED_TRACE(std::string(acrossFileSystems ? "copy" : "rename")
                         + (destinationExisted ? ", into an empty folder" : ", to a new folder"));
            setCopyFault({0, QFileDevice::NoError, {}, acrossFileSystems});
            removeTree(path("src"));
            removeTree(path("dst"));
            makeGameFolder("src");
            const auto tree = treeOf(path("src"));
            if (destinationExisted)
                QDir().mkpath(path("dst/game"));
            FileErrorInfo error;
            // The step answers false, which has to undo both kinds of move: the copy is deleted,
            // or the renamed folder goes back to its old place.
            EXPECT_FALSE(moveDirectory(path("src"), path("dst/game"), {}, &error,
                                       {[] { return false; }, nullptr}));
            EXPECT_EQ(error.code, QFileDevice::UnspecifiedError);
            EXPECT_EQ(treeOf(path("src")), tree);
            EXPECT_EQ(QFileInfo(path("dst/game")).isDir(), destinationExisted);
            // This holds for both rounds, since treeOf gives an empty map for a missing folder as
            // well as for an empty one.
            EXPECT_TRUE(treeOf(path("dst/game")).isEmpty());
        }
    }
}

TEST_F(DirectoriesTest, WritableTestsLeaveNothingBehind)
{
    // The check accepts a path that does not exist yet, and afterwards not even its first missing
    // parent may be left.
    EXPECT_TRUE(checkDirWritable(path("a/b/c")));
    EXPECT_FALSE(QFileInfo::exists(path("a")));

    const QString file = writeFile("plain.txt", "x");
    // A regular file stands where a parent folder would have to be, so the path can never be made.
    EXPECT_FALSE(checkDirWritable(file + "/sub"));
    EXPECT_FALSE(isDirWritable(file + "/sub"));
    EXPECT_FALSE(isDirWritable(file));
    EXPECT_EQ(contentOf(file), "x");

    EXPECT_FALSE(checkDirWritable(QString()));
    // A relative path is refused rather than looked up from the current folder.
    EXPECT_FALSE(checkDirWritable("relative/path"));
    EXPECT_TRUE(checkDirWritable(path()));

    EXPECT_TRUE(isDirWritable("/"));
    EXPECT_TRUE(isDirWritable(path()));
    // Hidden entries are listed too, so a trial file with a leading dot would be found here.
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
    // The last 10 is game.bin counted a second time through link.bin. The linked folder is not
    // entered, so the 3 bytes of level.pak count once.
    EXPECT_EQ(directorySize(path("src")), 10 + 3 + 2 + 10);
    EXPECT_EQ(directorySize(path("missing")), 0);
    // The function measures folders: a regular file gives 0, just as a missing path does.
    EXPECT_EQ(directorySize(path("src/game.bin")), 0);
}

TEST(PathChecks, ParentPath)
{
    // The path is cut at its last separator, so a trailing slash costs only itself: "/games/one/"
    // gives "/games/one". Doubled separators go together, the root is its own parent, and a bare
    // name has none.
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
    // Blanks, tabs and line ends go from both ends of each component, while those inside a name
    // stay, as in "My Game". A component of blanks alone becomes empty but keeps its separators,
    // so "/a/ /b" gives "/a//b". A trailing slash is dropped except for the root, and a backslash
    // is an ordinary character here.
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
    // A hyphen, a dot and a letter outside ASCII each fail this strict rule. hasIllegalPathChars
    // is the looser one: it lets the hyphen and the dot pass, so the two are not opposites of each
    // other.
    for (const char *bad : {"/home/my-games", "/home/games.old", "/home/jeu/é"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isPathCharsValid(QString::fromUtf8(bad)));
    }

    EXPECT_FALSE(hasIllegalPathChars("/home/u/My Games-1.0"));
    // One character at a time between two harmless letters, so a failure names the character that
    // was let through.
    for (QChar c : QStringLiteral("?&*\"<>|%#@^")) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(hasIllegalPathChars(QStringLiteral("/games/a") + c + "b"));
    }
}

TEST(PathChecks, IsValidDrivePath)
{
    // The path has to begin with a slash. The root alone is enough, while a drive such as "C:" is
    // not accepted.
    const std::pair<QString, bool> rows[] = {
        {"/", true},      {"/g", true}, {"/games/one", true},
        {"games", false}, {"", false},  {"C:", false},
    };
    for (const auto &[input, expected] : rows) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(isValidDrivePath(input), expected);
    }
}
