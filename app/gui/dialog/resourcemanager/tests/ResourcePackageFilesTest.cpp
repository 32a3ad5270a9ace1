/*
 * Checks the reading and writing of the package sizes and the patcher's lists with real files in a
 * sandbox folder. The read tests write a file by hand and compare what comes back, down to content
 * of the wrong form, which gives empty results. The write tests look at the bytes on disk and,
 * under a file size limit that makes the write fail, at what is left behind.
 */
#include "ResourcePackageFiles.h"

#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

#include <sys/resource.h>

namespace {

using Sizes = std::unordered_map<std::string, std::int64_t>;
using Keys = std::unordered_set<std::string>;

const QString kSizes = QStringLiteral("LocalData/Patch/fenbao_sizes.tag");
const QString kPatchConf = QStringLiteral("LocalData/patch_conf.json");

class ResourcePackageFilesTest : public SandboxTest
{
protected:
    QByteArray patchConf() const
    {
        QFile file(path(kPatchConf));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ResourcePackageFilesTest, SizesReadAsJsonObjectOrTextLines)
{
    struct Row
    {
        const char *name;
        QByteArray content;
        Sizes expected;
    };
    // In the object, "123" counts as a number and -7.9 loses its fraction to give -7; "abc" and
    // [1] give 0, and the empty key is dropped. In the text, "lonely" has no value and "=9" no
    // key, so both are skipped, while "e=1=2" yields 1.
    const Row rows[] = {
        {"object",
         R"({"a":"123", " b ":1.9e3, "c":"abc", "d":[1], "":5, "e":-7.9})",
         {{"a", 123}, {"b", 1900}, {"c", 0}, {"d", 0}, {"e", -7}}},
        {"text",
         "# comment\na=1\nb:2\r\nc 3\n\n  d = 4 \nlonely\ne=1=2\nf=x\n=9\n",
         {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 1}, {"f", 0}}},
        {"later entry wins", "a=1\na=2\n", {{"a", 2}}},
        {"neither form", "[1,2]", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(kSizes, row.content);
        EXPECT_EQ(readPackageSizes(path()), row.expected);
    }
    QFile::remove(path(kSizes));
    EXPECT_TRUE(readPackageSizes(path()).empty()) << "a missing file";
}

TEST_F(ResourcePackageFilesTest, PatchListsKeepTrimmedNonEmptyTexts)
{
    struct Row
    {
        const char *name;
        QByteArray content;
        Keys present;
        Keys waiting;
    };
    // 3 and null are not texts and are skipped, and the blanks are empty once trimmed; the set
    // holds the repeated "a" once.
    const Row rows[] = {
        {"lists",
         R"({"pkg_name_list":[" a ","b","a",""],"waiting_list":["w",3,null,"  "]})",
         {"a", "b"},
         {"w"}},
        {"not arrays", R"({"pkg_name_list":"a","waiting_list":{"w":1}})", {}, {}},
        {"not an object", R"(["a"])", {}, {}},
        {"not JSON", "pkg_name_list=a", {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(kPatchConf, row.content);
        const PatchConfLists lists = readPatchState(path());
        EXPECT_EQ(lists.pkg_name_list, row.present);
        EXPECT_EQ(lists.waiting_list, row.waiting);
        EXPECT_TRUE(lists.deleting_list.empty());
        EXPECT_TRUE(lists.downloading_list.empty());
    }
    QFile::remove(path(kPatchConf));
    EXPECT_TRUE(readPatchState(path()).pkg_name_list.empty()) << "a missing file";
}

TEST_F(ResourcePackageFilesTest, WritingKeepsOtherMembersAndSortsTheLists)
{
    writeFile(kPatchConf, R"({"version":7,"pkg_name_list":["old"],"patcher":{"x":1}})");
    PatchConfLists lists;
    lists.pkg_name_list = {"core", "b", "a"};
    lists.deleting_list = {"d"};
    lists.waiting_list = {"w2", "w1"};
    ASSERT_TRUE(writePatchState(path(), lists));
    // The sets have no order of their own, so a fixed text needs sorted lists; the members are in
    // key order because QJsonObject keeps them so.
    EXPECT_EQ(patchConf(), QByteArray(R"({"deleting_list":["d"],"downloading_list":[],)"
                                      R"("patcher":{"x":1},"pkg_name_list":["a","b","core"],)"
                                      R"("version":7,"waiting_list":["w1","w2"]})"));
    const PatchConfLists back = readPatchState(path());
    EXPECT_EQ(back.pkg_name_list, lists.pkg_name_list);
    EXPECT_EQ(back.waiting_list, lists.waiting_list);
}

TEST_F(ResourcePackageFilesTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QByteArray old = R"({"pkg_name_list":["a"],"keep":true})";
    writeFile(kPatchConf, old);
    // A disk that fills up after 16 bytes, also for root: writes past the limit fail with EFBIG.
    struct rlimit saved
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit also raises SIGXFSZ, which by default ends the process; ignored, it
    // lets the write return an error.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered; with the hard one unchanged the process may raise it again.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    PatchConfLists lists;
    lists.pkg_name_list = {"b", "c", "d"};
    const bool written = writePatchState(path(), lists);
    // Restored before the checks, whose own output could otherwise run into the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(patchConf(), old) << "the patcher's file is never left half written";
    EXPECT_EQ(QDir(QFileInfo(path(kPatchConf)).absolutePath()).entryList(QDir::Files),
              QStringList{"patch_conf.json"})
        << "no temporary file is left behind";
}

} // namespace
