/*
 * Checks how a manifest is fetched, parsed and compared with the installed one. Parsing refuses
 * anything that has no files or that holds an unsafe name, so later steps can join names to the
 * game folder. The comparison sorts files, folders and links into lists that say what to fetch,
 * change, keep or delete. The fetch tests run against a local server: the download is written to
 * the depot cache, checked against its hash, read back from there and tried again on failure, and
 * what remains after the last try is an exception with a numeric code.
 */
#include "Manifest.h"
#include "FileManager.h"
#include "SafePath.h"
#include "testsupport/FaultyFileSystem.h"

#include "DevServer.h"
#include "ServiceSettings.h"
#include "base/ErrorCollector.h"
#include "testsupport/LogCapture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace fetchrelay::common {
namespace {

// The default size is the same for all files, so two records differ only by hash unless a test
// passes a size.
Manifest file(const std::string &name, const std::string &md5, std::int64_t size = 10)
{
    Manifest m;
    m.Name = name;
    m.Md5 = md5;
    m.StageSize = size;
    return m;
}

Manifest dir(const std::string &name)
{
    Manifest m;
    m.Name = name;
    m.Dir = 1;
    return m;
}

// Keeps the order of the records, so comparisons of names also check the order of the lists.
std::vector<std::string> names(const std::vector<Manifest> &records)
{
    std::vector<std::string> out;
    for (const Manifest &m : records)
        out.push_back(m.Name);
    return out;
}

std::vector<std::string> names(const std::vector<Link> &links)
{
    std::vector<std::string> out;
    for (const Link &l : links)
        out.push_back(l.Name);
    return out;
}

using Names = std::vector<std::string>;

TEST(Glob, FileNameMatchingOfTheTargetSystem)
{
    struct Case
    {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"data/*", "data/x/y.bin", true},
        {"data/*", "data\\x", false},
        {"*.log", "logs/a.log", true},
        {"a?c", "abc", true},
        {"a?c", "a\\c", false},
        {"[a-c]x", "bx", true},
        {"[^a-c]x", "bx", false},
        {"[^a-c]x", "dx", true},
        {"a\\b", "a\\b", true},
        {"[", "[", false},
        {"[]a]", "a", false},
        {"[a-]", "a", false},
        {"*", "", true},
        {"data/*.pak", "data/a/b.pak", true},
        {"data/*.pak", "data/a.pak.bak", false},
        {"游戏/*", "游戏/é.pak", true},
        {"?.pak", "é.pak", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(globMatch(c.pattern, c.name), c.match);
    }
}

// Each target file lands in one list, chosen by what the old manifest has under the same name.
// Equal hash and size mean same; a difference means changed, or ignored if a rule matches; no old
// file means new.
TEST(CompareManifest, DecidesEveryFileOnce)
{
    LogCapture log;
    // The names tell what the target does with them. became-file was a folder and became-link was
    // a file: their names live on in the target, so neither may appear among the deletions.
    const std::vector<Manifest> oldFiles = {
        file("same.bin", "m1"),     file("changed.bin", "m2"), file("changed.log", "m3"),
        file("xb", "m4"),           file("ax", "m5"),          file("abx", "m5"),
        file("data/x/y.bin", "m6"), dir("became-file"),        file("resized.bin", "m7", 10),
        file("became-link", "m8"),  file("gone.bin", "m9"),    dir("gone-dir"),
        file("skipped[.bin", "ma"),
    };
    const std::vector<Link> oldLinks
        = {{"link-moved", "a"}, {"link-same", "b"}, {"link-gone", "c"}};
    Manifests target;
    // data/x stands before data on purpose, as the folder list has to come out sorted, with
    // parents ahead of their children.
    target.Files = {
        dir("data/x"),
        file("same.bin", "m1"),
        file("changed.bin", "n2"),
        file("changed.log", "n3"),
        file("new.log", "n0"),
        file("xb", "n4"),
        file("ax", "n5"),
        file("abx", "n5"),
        file("data/x/y.bin", "n6"),
        dir("data"),
        file("became-file", "n7"),
        file("resized.bin", "m7", 11),
        file("skipped[.bin", "nb"),
    };
    target.Links = {{"link-moved", "z"}, {"link-same", "b"}, {"became-link", "t"}};
    // Two of these patterns are malformed because of the open bracket and match nothing, so
    // "skipped[.bin" still ends up among the changed files in spite of its name.
    target.Extra.IgnorePaths = {"data/*", "[", "skipped[.bin"};

    // An expression that does not compile is logged and left out, while the others stay in force.
    const CompareManifest cm
        = target.CompareOldManifest(oldFiles, oldLinks, {"a|b", "(unclosed"}, {".log"});

    EXPECT_EQ(cm.Same, Names{"same.bin"});
    // "a|b" matches a whole name only: neither "xb" nor "ax" (nor "abx") is ignored.
    EXPECT_EQ(cm.Ignore, (Names{"changed.log", "data/x/y.bin"}));
    // resized.bin has the hash m7 on both sides and sizes 10 and 11, so the size alone is enough
    // to make it changed.
    EXPECT_EQ(names(cm.DiffNew),
              (Names{"changed.bin", "xb", "ax", "abx", "resized.bin", "skipped[.bin"}));
    // Both lists run in parallel: position i holds the old and the new record of one file.
    // Position 4 is resized.bin with its old size of 10.
    EXPECT_EQ(names(cm.DiffOld), names(cm.DiffNew));
    EXPECT_EQ(cm.DiffOld[4].StageSize, 10);
    // new.log ends in an ignored suffix and is still new: ignoring protects only files that were
    // installed before. became-file counts as new because the old entry of that name was a folder.
    EXPECT_EQ(names(cm.New), (Names{"new.log", "became-file"}));
    EXPECT_EQ(names(cm.DeleteOld), (Names{"gone.bin", "gone-dir"}));
    // link-moved is listed because its target changed from a to z; link-same has the same target
    // and appears in no list.
    EXPECT_EQ(names(cm.NewLink), (Names{"link-moved", "became-link"}));
    EXPECT_EQ(names(cm.DeleteOldLink), Names{"link-gone"});
    EXPECT_EQ(cm.Dir, (Names{"data", "data/x"}));
    EXPECT_TRUE(log.contains("failed to compile ignore regex path: (unclosed"));
    EXPECT_TRUE(log.contains("ignore file: changed.log"));

    // The whole-expression match keeps an expression without alternatives as it was.
    const CompareManifest anchored
        = target.CompareOldManifest(oldFiles, oldLinks, {"a.*", "^x.$"}, {});
    // "^x.$" takes xb, "a.*" takes ax and abx, and data/x/y.bin comes from the manifest's own
    // pattern. changed.log is no longer ignored because no suffix is given.
    EXPECT_EQ(anchored.Ignore, (Names{"xb", "ax", "abx", "data/x/y.bin"}));

    // Without an old manifest there is nothing to protect, so the ignore patterns have no effect:
    // 13 entries less 2 folders give 11 new files.
    const CompareManifest first = target.GetCompareManifest();
    EXPECT_EQ(first.New.size(), 11u);
    EXPECT_EQ(first.Dir, (Names{"data", "data/x"}));
    EXPECT_EQ(first.NewLink.size(), 3u);
    EXPECT_TRUE(first.DeleteOld.empty());
}

TEST(ParseManifests, ReadsTheFormatAndRefusesUnsafeOrEmptyManifests)
{
    // The unknown key has to be skipped without an error, so that a manifest with additional
    // fields stays readable.
    const Result<Manifests> m = parseManifests(R"({"Files":[{"name":"a/b.pak","stage_size":5,
        "md5":"x","compress_method":2,"cross_file_index_v2":[{"downloadable_id":"11",
        "index_url":"u","pb_size":3,"xxh":"h"}]},{"name":"a","dir":1}],
        "links":[{"name":"l","target":"a/b.pak"}],"stage_size":5,"extra":{"IgnorePaths":["x/*"]},
        "unknown":1})");
    ASSERT_TRUE(m.ok()) << m.error().text();
    EXPECT_EQ(m.value().Files[0].CompressMethod, 2);
    EXPECT_EQ(m.value().Files[0].CrossFileIndexV2[0].DownloadableId, "11");
    EXPECT_TRUE(m.value().Files[1].IsDir());
    EXPECT_EQ(m.value().Extra.IgnorePaths, Names{"x/*"});
    EXPECT_EQ(m.value().FileSize(), 5);

    // The error page is valid JSON and is refused for having no files. The unsafe link stands next
    // to a valid file, so only the check of link names can refuse that text.
    struct Case
    {
        const char *name, *text;
    } refused[] = {
        {"an error page", R"({"code":404,"msg":"not found"})"},
        {"no files", R"({"files":[]})"},
        {"a wrong type", R"({"files":[{"name":"a","stage_size":"5"}]})"},
        {"an absolute name", R"({"files":[{"name":"/etc/passwd"}]})"},
        {"a parent step", R"({"files":[{"name":"a/../../x"}]})"},
        {"a drive letter", R"({"files":[{"name":"C:\\x"}]})"},
        {"an unsafe link", R"({"files":[{"name":"a"}],"links":[{"name":"..\\x","target":"a"}]})"},
        {"not JSON", "<html>"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parseManifests(c.text).ok());
    }
}

// Generated content on the local platform server's CDN, fetched into a game folder's cache.
class ManifestFetchTest : public ::testing::Test
{
protected:
    // The manager has to exist before a fetch, since the cache path comes from it. The generated
    // table supplies the URL and the hash of the manifest.
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        fm = NewFileManager(7, std::string(std::getenv("HOME")) + "/G", 2);
        const QJsonObject description{
            {"content_id", 7},
            {"app_id", 70},
            {"seed", 1},
            {"block_length", 1024},
            {"blocks_per_chunk", 2},
            {"versions",
             QJsonArray{QJsonObject{
                 {"version", "A"},
                 {"downloadable_id", 11},
                 {"files", QJsonArray{QJsonObject{{"name", "data"}, {"dir", true}},
                                      QJsonObject{{"name", "data/a.pak"}, {"size", 3000}}}}}}}};
        const QJsonObject table = server
                                      .command({{"cmd", "content.generate"},
                                                {"description", description},
                                                {"scheme", "https"}})
                                      .value("table")
                                      .toObject();
        const QJsonObject a = table["contents"].toObject()["7"].toObject()["A"].toObject();
        url = a["manifest_url"].toString().toStdString();
        xxh = a["manifest_xxh"].toString().toStdString();
        // The server knows its objects by the part of the URL after "/cdn/", five characters long;
        // counters and faults are addressed by that name.
        manifestPath = QByteArray::fromStdString(url).mid(url.find("/cdn/") + 5);
    }
    // Tests install a file system that is a local variable of their body and is gone by now.
    // Resetting the pointer keeps the next test from using it.
    void TearDown() override { UseFileSystem(nullptr); }

    // The coded failure that ends the fetch.
    base::Exception failure(const std::string &expected, const std::string &fetchUrl)
    {
        // The expected hash comes first here, the URL second, the other way round than in
        // DownloadManifestByUrl. Exceptions of another type pass through and fail the test.
        try {
            DownloadManifestByUrl(Context::background(), "11", fetchUrl, expected);
        } catch (const base::Exception &e) {
            return e;
        }
        // A function that returns a value cannot use FAIL, so the failure is recorded and an
        // exception with code 0 is handed back, which matches none of the expected codes.
        ADD_FAILURE() << "no coded failure";
        return base::Exception("", 0);
    }
    // Counted by the server, so only requests that arrived there are included.
    int fetches()
    {
        return server
            .command({{"cmd", "cdn.counters"}, {"object", QString(manifestPath)}})["requests"]
            .toInt();
    }

    DevServer server;
    LogCapture log;
    std::shared_ptr<FileManager> fm;
    std::string url, xxh;
    QByteArray manifestPath;
};

TEST_F(ManifestFetchTest, AMatchingHashGivesTheManifestFromTheCache)
{
    const Manifests m = DownloadManifestByUrl(Context::background(), "11", url, xxh);
    ASSERT_EQ(m.Files.size(), 2u);
    EXPECT_EQ(m.Files[1].Name, "data/a.pak");
    EXPECT_TRUE(log.contains("manifest xxh check passed, path: " + fm->GetManifestFilepath("11")));
    // Reads the cached copy once more, which shows that the file stays in the cache after the
    // fetch and still has the expected hash.
    EXPECT_TRUE(NewReadManifests(fm->GetManifestFilepath("11"), xxh).ok());
    EXPECT_FALSE(NewReadManifests(fm->GetManifestFilepath("11"), "0000000000000000").ok());
}

TEST_F(ManifestFetchTest, HashAndPageFailuresEndWith304AfterTwentyOneAttempts)
{
    // The comparison of hashes is exact, so the right digits in upper case are already a mismatch.
    // The content itself is intact, which leaves the hash check as the only reason to fail.
    std::string upper = xxh;
    for (char &c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == xxh) // a hash of digits only has no upper case: make it wrong all the same
        upper[0] = upper[0] == '0' ? '1' : '0';
    base::Exception mismatch = failure(upper, url);
    EXPECT_EQ(mismatch.Code, 304);
    // One first attempt and twenty more, each with a download of its own.
    EXPECT_EQ(fetches(), 21);
    EXPECT_NE(mismatch.Msg.find("failed to read manifest file after download, err: manifest xxh "
                                "check failed"),
              std::string::npos);
    EXPECT_NE(mismatch.Msg.find(", try count exceeded (manifest id: 11, manifest url: " + url),
              std::string::npos);

    // An error page is never taken for a manifest, even without an expected hash.
    server.command(
        {{"cmd", "cdn.fault"}, {"object", QString(manifestPath)}, {"status", 404}, {"times", -1}});
    base::Exception page = failure("", url);
    EXPECT_EQ(page.Code, 304);
    EXPECT_EQ(page.Msg.rfind("download manifest failed: status 404", 0), 0u);
    // The earlier attempts had downloaded a valid manifest. Had a copy been left in the cache, it
    // would be read here without complaint.
    EXPECT_FALSE(NewReadManifests(fm->GetManifestFilepath("11"), "").ok());
}

TEST_F(ManifestFetchTest, CertificateErrorsWithAWrongClockEndWith306)
{
    // Without the CA file the server's certificate cannot be verified, so each connection fails.
    ServiceSettings::setValue(QStringLiteral("service/caFile"), QString());
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The recorded server time lies 9 minutes behind the local clock, which is tolerated: the
    // certificate error is retried like any other and ends with 304. At 11 minutes the clock is
    // taken to be the cause.
    base::RecordServerTime(now - 9 * 60 * 1000);
    base::Exception nine = failure(xxh, url);
    EXPECT_EQ(nine.Code, 304);
    // Counted in the log, because a connection that fails on the certificate never delivers a
    // request to the server. The log is not cleared in between, so 22 below means 21 + 1.
    EXPECT_EQ(log.count("[http] HttpGet tryIndex="), 21u);

    base::RecordServerTime(now - 11 * 60 * 1000);
    base::Exception eleven = failure(xxh, url);
    EXPECT_EQ(eleven.Code, 306);
    EXPECT_EQ(eleven.Msg.rfind("local time error, local time: ", 0), 0u);
    EXPECT_NE(eleven.Msg.find("origin err: download manifest failed: "), std::string::npos);
    EXPECT_EQ(log.count("[http] HttpGet tryIndex="), 22u) << "306 at the first attempt";
}

TEST_F(ManifestFetchTest, DiskFullAndEmptyUrl)
{
    FaultyFileSystem fs;
    // Only opening the manifest file fails, so the download itself still reaches the server.
    fs.fail({"open", ".manifest", ENOSPC});
    UseFileSystem(&fs);
    base::Exception full = failure(xxh, url);
    EXPECT_EQ(full.Code, 206);
    // 31457280 is 30 * 1024 * 1024, a fixed demand that has nothing to do with the size of this
    // small manifest.
    EXPECT_EQ(full.Msg, R"({"NeedSpaceSize":31457280})");
    // A full disk does not end the attempts early; the code 206 is chosen after the last one.
    EXPECT_EQ(fetches(), 21);

    // The empty URL is refused with a code of its own and not treated as a failed download.
    base::Exception empty = failure(xxh, "");
    EXPECT_EQ(empty.Code, 303);
    EXPECT_EQ(empty.Msg, "manifest url is empty, manifest id: 11");
}

TEST_F(ManifestFetchTest, TheOldCopyIsRemovedThroughThePathGuard)
{
    FaultyFileSystem fs;
    UseFileSystem(&fs);
    const std::string home = std::getenv("HOME");
    // Outside the game folder the guard refuses the removal (and the fetch ends, as the
    // manifest cannot be written there either).
    SetSafeCheckRootPath(home + "/Other");
    failure(xxh, url);
    EXPECT_EQ(fs.calls("remove"), 0);
    EXPECT_TRUE(log.contains("path not safe: " + fm->GetManifestFilepath("11")));

    SetSafeCheckRootPath(home + "/G");
    EXPECT_EQ(DownloadManifestByUrl(Context::background(), "11", url, xxh).Files.size(), 2u);
    // The refused fetch left the counter at zero, so this one removal belongs to the second fetch.
    EXPECT_EQ(fs.calls("remove"), 1);
    // The root outlives the test, so it is cleared here.
    SetSafeCheckRootPath("");
}

} // namespace
} // namespace fetchrelay::common
