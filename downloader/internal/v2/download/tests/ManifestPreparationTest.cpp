/*
 * Checks the steps that turn downloaded manifests into the one a run works with. The first tests
 * call the merge of sub manifests, the choice of an index generation, the repair filter and the
 * repair list parser on small hand-made inputs. ReadManifestTest then reads manifests through the
 * depot cache from a local server and counts requests, which shows whether an answer came from the
 * cache or the network. Its cases rely on the server being started and filled before the URLs and
 * hashes are taken from its records.
 */
#include "ManifestPreparation.h"
#include "FileManager.h"

#include "DlcContent.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "ServiceSettings.h"
#include "base/ErrorCollector.h"
#include "testsupport/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <fstream>

namespace fetchrelay::download {
namespace {

using common::Manifest;
using common::Manifests;
using Names = std::vector<std::string>;

// The fixed stage size of 10 lets a test see whether a step recomputes a manifest's StageSize from
// its entries. The md5 tells apart entries of the same name.
Manifest file(const std::string &name, const std::string &md5 = "m")
{
    Manifest m;
    m.Name = name;
    m.Md5 = md5;
    m.StageSize = 10;
    return m;
}

Manifest folder(const std::string &name)
{
    Manifest m;
    m.Name = name;
    m.Dir = 1;
    return m;
}

Names names(const Manifests &m)
{
    Names out;
    for (const Manifest &f : m.Files)
        out.push_back(f.Name);
    return out;
}

// An entry whose name exists in main is replaced in place, any other is appended, and both kinds
// are keyed with the sub's key. So data/a.pak keeps position 1 but ends with the second sub's
// content and k2, dlc/x.pak goes to the end with k1, and b.bin gets no key.
TEST(CombineManifestTest, LaterSubsWinAndOnlyTheirFilesAreKeyed)
{
    Manifests main;
    main.Files = {folder("data"), file("data/a.pak", "main"), file("b.bin", "main")};
    main.Links = {{"l", "b.bin"}};
    main.StageSize = 20;
    Manifests first, second;
    first.Files = {file("data/a.pak", "first"), file("dlc/x.pak", "first")};
    first.Links = {{"sub", "x"}};
    second.Files = {file("data/a.pak", "second")};

    PathToAesKey keys;
    combineManifest(main, first, "13", "k1", keys);
    combineManifest(main, second, "14", "k2", keys);

    EXPECT_EQ(names(main), (Names{"data", "data/a.pak", "b.bin", "dlc/x.pak"}));
    EXPECT_EQ(main.Files[1].Md5, "second");
    EXPECT_EQ(main.Files[2].Md5, "main");
    EXPECT_EQ(keys, (PathToAesKey{{"data/a.pak", "k2"}, {"dlc/x.pak", "k1"}}));
    // Merging touches neither the total size nor the links: StageSize stays 20 although a file was
    // appended, and the first sub's link is not taken over.
    EXPECT_EQ(main.StageSize, 20);
    ASSERT_EQ(main.Links.size(), 1u);
    EXPECT_EQ(main.Links[0].Name, "l");
}

// Names are matched against main as it stood before this sub. Both x entries miss there, so the
// list grows from one entry to three; had the first x been indexed, the second would have replaced
// it and left two.
TEST(CombineManifestTest, AnAppendedNameIsNotIndexedForLaterEntriesOfTheSameSub)
{
    Manifests main, sub;
    main.Files = {file("a")};
    sub.Files = {file("x", "1"), file("x", "2")};
    PathToAesKey keys;
    combineManifest(main, sub, "13", "k", keys);
    EXPECT_EQ(names(main), (Names{"a", "x", "x"}));
}

// A switched file gets method 1, and its first-generation URL, hash, size and cross-file records
// move into the V2 fields that later steps read. That happens when a first-generation index exists
// and either the method is unsupported, the V2 index is absent, or compatible gzip is asked for.
// Without a first-generation index the file stays as it is: method 3 remains 3 and method 0
// remains 0.
TEST(HandleCompressForManifestTest, ChoosesTheIndexGenerationPerFile)
{
    struct Case
    {
        const char *what;
        int method;
        bool hasV1, hasV2, compatibleGzip;
        int method_after;
        bool switched;
    } cases[] = {
        {"supported with its own index", 2, true, true, false, 2, false},
        {"supported without its own index", 2, true, false, false, 1, true},
        {"unsupported with a compatible index", 3, true, true, false, 1, true},
        {"unsupported without a compatible index", 3, false, true, false, 3, false},
        {"compatible gzip first", 2, true, true, true, 1, true},
        {"compatible gzip first without a compatible index", 0, false, true, true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Manifest m = file("a.pak");
        m.CompressMethod = c.method;
        if (c.hasV1) {
            m.IndexUrl = "v1";
            m.IndexXXHash = "h1";
            m.PbSize = 1;
            m.CrossFileIndex = {{"11", "x1", 5, "c1"}};
        }
        if (c.hasV2) {
            m.IndexUrlV2 = "v2";
            m.IndexXXHashV2 = "h2";
            m.PbSizeV2 = 2;
        }
        Manifests manifest;
        // The folder stands in front, so the file under test is at index 1.
        manifest.Files = {folder("data"), m};
        HandleCompressForManifest(manifest, c.compatibleGzip);
        const Manifest &after = manifest.Files[1];
        EXPECT_EQ(after.CompressMethod, c.method_after);
        EXPECT_EQ(after.IndexUrlV2, c.switched ? "v1" : (c.hasV2 ? "v2" : ""));
        EXPECT_EQ(after.IndexXXHashV2, c.switched ? "h1" : (c.hasV2 ? "h2" : ""));
        // The sizes 1 and 2 show which generation the entry ended up with.
        EXPECT_EQ(after.PbSizeV2, c.switched ? 1 : (c.hasV2 ? 2 : 0));
        // Case entries carry no V2 cross-file records of their own, so a single record here can
        // only have come from the first generation.
        EXPECT_EQ(after.CrossFileIndexV2.size(), c.switched ? 1u : 0u);
        EXPECT_EQ(manifest.Files[0].CompressMethod, 0) << "folders stay";
    }
}

TEST(HandleRepairManifestTest, KeepsFoldersAndListedFilesInManifestOrder)
{
    LogCapture log;
    Manifests m;
    m.Files = {folder("data"), file("data/b"), file("data/a"), file("c"), folder("e")};
    m.StageSize = 30;
    // Names must match exactly: " c" with its leading blank does not select c, and "missing" is
    // passed over without an error. The order of the list has no effect, as data/b still precedes
    // data/a in the result.
    handleRepairManifest(m, {"data/a", "missing", " c", "data/b"});
    EXPECT_EQ(names(m), (Names{"data", "data/b", "data/a", "e"}));
    // The total is left at 30 although c was dropped, so it does not describe the filtered list.
    EXPECT_EQ(m.StageSize, 30);
    EXPECT_TRUE(log.contains(
        "filter repair files complete, repair count: 2, repair files: [data/b data/a]"));
}

class ParseRepairFilesTest : public SandboxTest
{
};

TEST_F(ParseRepairFilesTest, ReadsLinesAsTheyStand)
{
    // The limit lies at 65536 bytes including the line end: 65535 characters and a line feed fit,
    // while the same text with "\r\n" comes to 65537 and fails. The lines read before the failure
    // are still returned, here "a", and reading stops there, so "b" is missing.
    const std::string longLine(65535, 'x');
    struct Case
    {
        const char *what;
        std::string text;
        Names lines;
        bool fails;
    } cases[] = {
        {"line feeds", "a\nb/c\n", {"a", "b/c"}, false},
        {"Windows line ends", "a\r\nb/c\r\n", {"a", "b/c"}, false},
        {"no end on the last line", "a\nb", {"a", "b"}, false},
        {"a leading blank and an empty line", " a\n\nb\n", {" a", "", "b"}, false},
        {"a lone carriage return stays", "a\rb\n", {"a\rb"}, false},
        {"a line that just fits", longLine + "\n", {longLine}, false},
        {"a line that does not fit", "a\n" + longLine + "\r\nb\n", {"a"}, true},
        {"an empty file", "", {}, false},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile("fr_repair.txt", QByteArray::fromStdString(c.text));
        const auto [lines, err] = parseRepairFiles(path.toStdString());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(bool(err), c.fails);
    }
    // One of the eight cases has a line that is too long, and it is reported once.
    EXPECT_EQ(log.count("Error reading repair list file:"), 1u);

    const auto [none, err] = parseRepairFiles((path() + "/missing.txt").toStdString());
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(err);
    EXPECT_TRUE(
        log.contains("Error opening repair list file: " + path().toStdString() + "/missing.txt"));
}

// The content of DlcContent.h on the local CDN, read into a game folder's depot cache.
class ReadManifestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        // The file manager gives the tests the path of the cached manifest, which they alter or
        // overwrite. HOME must be set, since a std::string cannot be built from a null pointer.
        fm = common::NewFileManager(7, std::string(std::getenv("HOME")) + "/G", 2);
        content = generateDlcContent(server);
        const QJsonObject a = content.record(7, "A");
        url = a["manifest_url"].toString().toStdString();
        xxh = a["manifest_xxh"].toString().toStdString();
        for (const QJsonValue sub : a["sub_downloadables"].toArray()) {
            const QJsonObject s = sub.toObject();
            api::SubDownloadableInfo info;
            // JSON numbers arrive as doubles, which hold whole ids exactly up to 2 to the power of
            // 53.
            info.DownloadableId = std::int64_t(s["downloadable_id"].toDouble());
            info.ManifestUrl = s["manifest_url"].toString().toStdString();
            info.ManifestXXHash = s["manifest_xxh"].toString().toStdString();
            info.AesKey = s["aes_key"].toString().toStdString();
            subs.push_back(info);
        }
        // The tests use subs[0] without a further check.
        ASSERT_EQ(subs.size(), 1u);
    }

    // Requests for one object since the last resetCdn, or since the server started.
    qint64 fetches(const QString &object) { return server.cdnCounter(object).requests; }

    // The coded failure that ends the read of the main manifest.
    base::Exception failure(const std::string &expected)
    {
        try {
            readManifest(Context::background(), "11", url, expected);
        } catch (const base::Exception &e) {
            return e;
        }
        ADD_FAILURE() << "no coded failure";
        // Reached when nothing was thrown. Code 0 makes the caller's check for 304 fail as well.
        return base::Exception("", 0);
    }

    DevServer server;
    DevServer::Content content;
    LogCapture log;
    std::shared_ptr<common::FileManager> fm;
    std::string url, xxh;
    std::vector<api::SubDownloadableInfo> subs;
};

TEST_F(ReadManifestTest, FetchesOnceThenReadsTheCheckedCache)
{
    const QString mainObject = content.manifestObject(7, "A");
    const QString subObject = content.manifestObject(8, "1");
    // The first pass fills the cache and the second must do with it, so both request counts stay
    // at 1.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto [manifest, keys]
            = readManifestWithSub(Context::background(), "11", url, xxh, subs);
        EXPECT_EQ(names(manifest), (Names{"data", "data/a.pak", "data/dlc.pak"}));
        // The folder "data" is keyed too, because the sub manifest lists it and its entry replaces
        // main's. data/a.pak comes from main alone and has no key.
        EXPECT_EQ(keys, (PathToAesKey{{"data", subs[0].AesKey}, {"data/dlc.pak", subs[0].AesKey}}));
        EXPECT_EQ(fetches(mainObject), 1);
        EXPECT_EQ(fetches(subObject), 1);
    }
    // One miss each for the main and the sub manifest, both in the first pass.
    EXPECT_EQ(log.count("manifest not found, try download: "), 2u);

    // A cached copy that no longer matches its hash is fetched again.
    std::ofstream(fm->GetManifestFilepath("11"), std::ios::app) << " ";
    readManifest(Context::background(), "11", url, xxh);
    EXPECT_EQ(fetches(mainObject), 2);
    EXPECT_TRUE(log.contains("manifest not found, try download: 11"));
}

TEST_F(ReadManifestTest, AnUnsafeOrEmptyManifestIsNeverTaken)
{
    const QString mainObject = content.manifestObject(7, "A");
    struct Case
    {
        const char *what;
        QJsonObject body;
        std::string named; // what the failure's message must name
    } cases[] = {
        {"an error body", QJsonObject{{"code", 500}, {"msg", "internal"}},
         "manifest holds no file record"},
        {"a parent step", QJsonObject{{"files", QJsonArray{QJsonObject{{"name", "../x"}}}}},
         "\"../x\""},
        {"an absolute name",
         QJsonObject{{"files", QJsonArray{QJsonObject{{"name", "/etc/passwd"}}}}},
         "\"/etc/passwd\""},
        {"a drive letter", QJsonObject{{"files", QJsonArray{QJsonObject{{"name", "C:\\x"}}}}},
         "C:"},
        {"an empty element", QJsonObject{{"files", QJsonArray{QJsonObject{{"name", "data//x"}}}}},
         "data//x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the request counters, so the count at the end of the loop belongs to this case
        // alone, and drops the error answer of the case before.
        server.resetCdn();
        // A cached copy of the same kind is refused and fetched again; every fetch is refused.
        std::ofstream(fm->GetManifestFilepath("11"))
            << QJsonDocument(c.body).toJson().toStdString();
        server.answerWithErrorBody(mainObject, c.body, -1);
        const base::Exception e = failure("");
        EXPECT_EQ(e.Code, 304);
        EXPECT_NE(e.Msg.find("failed to read manifest file after download"), std::string::npos);
        // The message has to name the offending entry, so that a refused manifest can be traced
        // from a log or report.
        EXPECT_NE(e.Msg.find(c.named), std::string::npos) << e.Msg;
        // The bad answer is retried until the attempts run out: 21 requests in all, after which
        // the failure reaches the caller with code 304.
        EXPECT_EQ(fetches(mainObject), 21);
    }
    // Once the CDN serves the real manifest again, the run goes on with it.
    server.resetCdn();
    EXPECT_EQ(names(readManifest(Context::background(), "11", url, "")),
              (Names{"data", "data/a.pak"}));
}

} // namespace
} // namespace fetchrelay::download
