// An update, a repair and a run on the acceleration path, each by the real program against the
// local server's generated content.
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

using fetchrelay::testsupport::FetchrelayRun;
using fetchrelay::testsupport::FetchrelayTest;
using fetchrelay::testsupport::kRelayContent;
using fetchrelay::testsupport::kVersionA;
using fetchrelay::testsupport::kVersionB;
using fetchrelay::testsupport::RunCodes;
using fetchrelay::testsupport::statesInPhaseOrder;
using fetchrelay::testsupport::treeOf;

bool hasCode(const std::vector<int> &codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The fixture holds the content generated for the "update" scenario; the tests compare the game
// folder and the CDN counters with it. Each test holds the process in its own FetchrelayRun, so an
// install and the update or repair after it are separate runs over the same folder.
class UpdateRepairTest : public FetchrelayTest
{
protected:
    void SetUp() override
    {
        FetchrelayTest::SetUp();
        content = server.generateContent(QStringLiteral("update"));
    }

    // A first install of A by its own process, ended with "3".
    void installA()
    {
        FetchrelayRun install(launchOptions(kVersionA));
        ASSERT_TRUE(install.started());
        ASSERT_TRUE(install.client().waitForCode(8, 120s)) << "A not installed";
        ASSERT_EQ(install.cancel(kRelayContent), 0);
        ASSERT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
        // Later checks compare exact request and byte counts, so the requests of this first
        // install must not be left in the counters.
        server.resetCdn();
    }

    // The files of `version` that have chunks on the CDN.
    QStringList filesOf(const QString &version) const
    {
        // Walks report["31"][version]["objects"]["chunks"], whose keys are file names. A missing
        // level reads as an empty object, so the result is then an empty list and not an error.
        return content.report.value("31")
            .toObject()
            .value(version)
            .toObject()
            .value("objects")
            .toObject()
            .value("chunks")
            .toObject()
            .keys();
    }

    // Requests of the file's chunks on the CDN.
    qint64 chunkRequests(const QString &version, const QString &file)
    {
        qint64 requests = 0;
        // Sums over the chunk objects of the file; a file with no chunks gives 0.
        for (const QString &chunk : content.chunkObjects(kRelayContent, version, file))
            requests += server.cdnCounter(chunk).requests;
        return requests;
    }
    qint64 headRequests(const QString &version, const QString &file)
    {
        return server.cdnCounter(content.headObject(kRelayContent, version, file)).requests;
    }

    // The app state of game 31 as the client reads it.
    QJsonObject appState() const
    {
        // Read from disk on each call, so the answer is the state at that moment of the run. A
        // file that cannot be opened, or that is not valid JSON, gives an empty object.
        QFile file(path("game/.dlstorage/downloading/31_app.state"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    DevServer::Content content;
};

TEST_F(UpdateRepairTest, AnUpdateFromAToBFetchesOnlyTheChangedChunksAndBuildsB)
{
    installA();
    const QString newChunk
        = content.chunkObjects(kRelayContent, kVersionB, QStringLiteral("data/new.bin")).value(0);
    ASSERT_FALSE(newChunk.isEmpty());
    // The hold is set before the process starts; otherwise the chunk could be served before the
    // test gets to look at the running update.
    server.holdObject(newChunk, QStringLiteral("chunk"));

    FetchrelayRun update(launchOptions(kVersionB, kVersionA));
    ASSERT_TRUE(update.started());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")));
    // EXPECT and not ASSERT: a missing state 4 must still reach the release below, or the chunk
    // would stay held.
    EXPECT_TRUE(update.client().waitForCode(4, 60s)) << "no state 4 while a chunk is held";
    server.release(QStringLiteral("chunk"));
    ASSERT_TRUE(update.client().waitForCode(8, 120s)) << "no state 8";

    const RunCodes codes = update.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 5, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.states.back(), 8);
    // An exact comparison: a repeated, missing or reordered event fails it too.
    EXPECT_EQ(codes.events, (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006}));
    EXPECT_EQ(codes.failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionB)));
    EXPECT_FALSE(QFile::exists(path("game/data/unused.bin")));
    EXPECT_FALSE(QFile::exists(path("game/old")));
    EXPECT_TRUE(QFileInfo(path("game/maps")).isFile()) << "the folder that became a file";
    // Looks in the listed names, compared by case, because on a file system that ignores case
    // QFile::exists would find README.txt under the old spelling as well.
    EXPECT_FALSE(QDir(path("game/docs")).entryList(QDir::Files).contains("Readme.txt"));
    EXPECT_TRUE(QDir(path("game/docs")).entryList(QDir::Files).contains("README.txt"));
    EXPECT_EQ(chunkRequests(kVersionB, QStringLiteral("data/moved.bin")), 0)
        << "the moved file is copied";
    // Equality catches both directions: fetching an unchanged chunk makes the sum too large, and
    // skipping a changed one makes it too small.
    EXPECT_EQ(server.cdnCounters().chunks.bytes,
              content.changedChunkBytes(kRelayContent, kVersionB))
        << "only the served bytes of the chunks that hold a changed block";
    EXPECT_EQ(update.cancel(kRelayContent), 0);
}

TEST_F(UpdateRepairTest, ARepairRebuildsOnlyTheListedFiles)
{
    installA();
    // Two of the listed files are damaged below and the third is deleted, so the repair has to
    // handle both wrong content and a missing file.
    const QStringList listed{"data/tiny.txt", "data/medium.pak", "maps/m1.dat"};
    for (const QString &file : {QStringLiteral("data/tiny.txt"), QStringLiteral("data/medium.pak"),
                                QStringLiteral("data/small_edge.bin")}) {
        QFile f(path("game/" + file));
        // ReadWrite keeps the existing content, where WriteOnly alone would truncate it. The nine
        // letters replace bytes 100 to 108 only. The file object closes at the end of each pass,
        // so the damage is on disk before the repair starts.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));
        ASSERT_EQ(f.write("corrupted"), 9);
    }
    ASSERT_TRUE(QFile::remove(path("game/maps/m1.dat")));
    // data/small_edge.bin is corrupted but not listed: a repair leaves it as it is.
    QMap<QString, QByteArray> expected = treeOf(content.tree(kRelayContent, kVersionA));
    // Taken from disk after the damage and before the repair, so the final tree comparison also
    // proves that the unlisted file was not touched.
    expected["data/small_edge.bin"] = treeOf(path("game")).value("data/small_edge.bin");
    // The last entry names a file that the manifest does not have; the run must still reach state
    // 8 without a failure code.
    const QString list = writeFile("fr_repair.txt", listed.join("\r\n").toUtf8()
                                                        + "\r\ndata/not_in_manifest.bin\r\n");

    const QString mediumChunk
        = content.chunkObjects(kRelayContent, kVersionA, QStringLiteral("data/medium.pak"))
              .value(0);
    // Holding a chunk of a listed file stops the repair midway, while its _repair files and its
    // staged entry can still be observed.
    server.holdObject(mediumChunk, QStringLiteral("chunk"));
    relayclient::LaunchOptions options = launchOptions(kVersionA);
    options.isRepairMode = 1;
    options.repairListPath = list;
    FetchrelayRun repair(options);
    ASSERT_TRUE(repair.started());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")));
    for (const char *name : {"3101_repair.index", "3101_repair.chunk"})
        EXPECT_TRUE(QFile::exists(path("game/.dlstorage/depotcache/") + name)) << name;
    for (const char *name : {"3101.index", "3101.chunk"})
        EXPECT_FALSE(QFile::exists(path("game/.dlstorage/depotcache/") + name)) << name;
    // A missing key at any level would read as 0, so 3 can only come from an entry that was really
    // written.
    EXPECT_EQ(appState()["staged_contents"].toObject()["31"].toObject()["Mode"].toInt(), 3)
        << QJsonDocument(appState()).toJson().toStdString();
    server.release(QStringLiteral("chunk"));
    ASSERT_TRUE(repair.client().waitForCode(8, 120s)) << "no state 8";

    const RunCodes codes = repair.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.states.back(), 8);
    EXPECT_EQ(codes.failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), expected);
    for (const QString &file : filesOf(kVersionA)) {
        SCOPED_TRACE(file.toStdString());
        if (listed.contains(file)) {
            // Listed files need their head object exactly once. For the others the sum of head and
            // chunk requests is 0, which means neither kind was fetched.
            EXPECT_EQ(headRequests(kVersionA, file), 1);
        } else {
            EXPECT_EQ(headRequests(kVersionA, file) + chunkRequests(kVersionA, file), 0);
        }
    }
    const QJsonObject state = appState();
    // This check also shows that the state file was read: an unreadable one would give an empty
    // object, and the staged_contents check below would pass on it.
    EXPECT_EQ(state["installed_contents"].toObject()["31"].toObject()["Version"].toString(),
              kVersionA);
    EXPECT_TRUE(state["staged_contents"].toObject().isEmpty());
    EXPECT_EQ(repair.cancel(kRelayContent), 0);
}

TEST_F(UpdateRepairTest, ARepairListWithALineOverTheLimitEndsWith301)
{
    // The long line is 65537 bytes, one more than 64 KiB. A valid name stands before it, so the
    // test also shows that the run does not go on to repair the entries ahead of the bad line.
    const QString list
        = writeFile("fr_repair.txt", "data/tiny.txt\r\n" + QByteArray(65537, 'a') + "\r\n");
    relayclient::LaunchOptions options = launchOptions(kVersionA);
    options.isRepairMode = 1;
    options.repairListPath = list;
    FetchrelayRun repair(options);
    ASSERT_TRUE(repair.started());
    ASSERT_TRUE(repair.client().waitForCode(301, 60s)) << "no failure 301";
    const RunCodes codes = repair.codes();
    EXPECT_FALSE(hasCode(codes.states, 8));
    // No manifest request means that the list is refused before anything of the content is
    // fetched.
    EXPECT_EQ(server.cdnCounters().manifests.requests, 0);
    EXPECT_EQ(repair.cancel(kRelayContent), 0);
}

TEST_F(UpdateRepairTest, AnInstallOnTheAccelerationPathBuildsTheTree)
{
    DevServer::ServiceSwitches switches;
    // Switched on before the launch, so that it is in place when the process first asks the
    // server.
    switches.useHelvo = true;
    server.setServiceSwitches(kRelayContent, switches);

    FetchrelayRun install(launchOptions(kVersionA));
    ASSERT_TRUE(install.started());
    ASSERT_TRUE(install.client().waitForCode(8, 120s)) << "no state 8";
    const RunCodes codes = install.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
    // The acceleration library fetches without the program's user agent.
    const QList<DevServer::Request> requests = server.requests();
    // The tree would be the same over the ordinary path, so only the request log tells the two
    // apart. One chunk request without the header is enough.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const DevServer::Request &r) {
        return r.path.contains("/chunks/") && r.header("User-Agent").isEmpty();
    })) << "no chunk fetched through the acceleration library";
    EXPECT_EQ(install.cancel(kRelayContent), 0);
}

} // namespace
