// Faults met by the real program: broken objects on the CDN, a manifest whose hashes lie, names
// and chunk ids that would leave the game folder, and service replies that end a run.
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

#include <QDirIterator>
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

// Has the 16 digits of a real hash, so it fails on comparison and not on its form.
const QString kWrongXxh = QStringLiteral("0123456789abcdef");

// Content 31 in two versions: A with a compressed file of several chunks, a small file, an empty
// file and a folder, plus `extraFileOfA` (a file record in JSON) when given; B changes a block,
// keeps a file and adds one.
QJsonObject description(const QString &extraFileOfA = {})
{
    // The extra record goes last in A's list and brings its own comma, so an empty argument leaves
    // valid JSON. data/a.pak has 40000 bytes, which is 10 blocks of 4096 with a short last one, or
    // 5 chunks at two blocks each. B does not list empty.txt.
    const QString text = QStringLiteral(R"({
 "content_id": 31, "app_id": 31, "seed": 11, "block_length": 4096, "blocks_per_chunk": 2,
 "versions": [
  {"version": "A", "downloadable_id": 3101,
   "files": [{"name": "data", "dir": true},
             {"name": "data/a.pak", "size": 40000, "compress_method": 2},
             {"name": "data/b.bin", "size": 9000},
             {"name": "empty.txt", "size": 0}%1]},
  {"version": "B", "downloadable_id": 3102, "base": "A",
   "files": [{"name": "data", "dir": true},
             {"name": "data/a.pak", "compress_method": 2,
              "edits": [{"op": "replace", "block": 1}]},
             {"name": "data/b.bin", "same": true},
             {"name": "data/c.bin", "size": 5000}]}]})")
                             .arg(extraFileOfA.isEmpty() ? QString() : ", " + extraFileOfA);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A mistake in an extra record shows up here; the function then returns an empty object.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

class FaultsTest : public FetchrelayTest
{
protected:
    DevServer::Content generate(const QString &extraFileOfA = {})
    {
        DevServer::ContentRequest request;
        // Has to be generated before the run starts, since the run takes its manifest and chunks
        // from this content.
        request.description = description(extraFileOfA);
        return server.generateContent(request);
    }

    // Names in the sandbox, outside the game folder, that a run must never write.
    QStringList escapedNames() const
    {
        // Walks the whole sandbox, hidden entries included, and returns full paths so that a
        // failed comparison shows where a file landed. It relies on the cases using names that
        // begin with "escape".
        QStringList found;
        QDirIterator it(path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().startsWith(QLatin1String("escape")))
                found << it.filePath();
        }
        return found;
    }
};

bool contains(const std::vector<int> &codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST_F(FaultsTest, AChunkCorruptedOnceIsFetchedAgainAndTheInstallIsCorrect)
{
    const DevServer::Content content = generate();
    // value(1) is the second chunk and gives an empty string when there is none, which the
    // assertion catches before an unnamed object is corrupted.
    const QString chunk
        = content.chunkObjects(kRelayContent, kVersionA, QStringLiteral("data/a.pak")).value(1);
    ASSERT_FALSE(chunk.isEmpty());
    // Set before the run starts, so that the first download of the chunk meets the damage.
    server.corruptObject(chunk, 1, 100);

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";
    const RunCodes codes = run.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.states.back(), 8);
    EXPECT_EQ(codes.failures, std::vector<int>{});
    // Caught as the chunk arrived, not by the whole-file hash.
    EXPECT_FALSE(contains(codes.events, 2101));
    // One request for the damaged body and at least one more for the good one.
    EXPECT_GE(server.cdnCounter(chunk).requests, 2);
    // Compares the installed folder with the generated tree, so a missing, extra or changed file
    // fails the test.
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

TEST_F(FaultsTest, AWrongWholeFileHashReportsEvent2101AndTheFileIsBuiltAgain)
{
    // Only the manifest's hash for this file is wrong. Its chunks are in order, so the fault first
    // shows when the finished file is hashed.
    const DevServer::Content content = generate(
        QStringLiteral(R"({"name": "data/bad.bin", "size": 9000, "xxh": "%1"})").arg(kWrongXxh));

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    // The first event reports the mismatch; the second can only come after the file was built
    // again.
    ASSERT_TRUE(run.client().waitForCode(2101, 120s, 2)) << "no second 2101: no rebuild";
    // No wait is needed, as two such events have already arrived. This fetches the first for a
    // look at its fields.
    const auto first = run.client().waitForCode(2101, 0s);
    ASSERT_TRUE(first);
    const QJsonObject record
        = QJsonDocument::fromJson(QByteArray::fromStdString(first->data())).object();
    // QJsonObject returns its keys sorted, so the list is in alphabetical order, and an extra or
    // missing key fails the comparison.
    EXPECT_EQ(record.keys(),
              (QStringList{"check_md5", "file_md5", "file_offset", "filepath", "filesize"}));
    // The path is reported with a backslash although the manifest uses a slash.
    EXPECT_EQ(record["filepath"].toString(), QStringLiteral("data\\bad.bin"));
    EXPECT_EQ(record["check_md5"].toString(), kWrongXxh);
    // The hash that was computed must have the usual 16 digits and differ from the false one.
    EXPECT_EQ(record["file_md5"].toString().size(), 16) << first->data();
    EXPECT_NE(record["file_md5"].toString(), kWrongXxh);
    EXPECT_EQ(record["filesize"].toInt(), 9000);
    // Equal to the file size: the hash covers the whole file, not a part of it.
    EXPECT_EQ(record["file_offset"].toInt(), 9000);

    // Events are sent by the builder at once, state records by the forwarder: the run's build
    // state may reach the client after both events.
    ASSERT_TRUE(run.client().waitForCode(4, 60s)) << "no state 4";
    const RunCodes codes = run.codes();
    // The file never builds: the run stays in its build.
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4}))
        << ::testing::PrintToString(codes.states);
    // A file that failed its hash must not appear under its final name.
    EXPECT_FALSE(QFile::exists(path("game/data/bad.bin")));
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

TEST_F(FaultsTest, AnErrorBodyForTheTargetManifestEndsAnUpdateWith304AndKeepsEveryInstalledFile)
{
    const DevServer::Content content = generate();
    {
        // The block ends the first run completely before the update starts on the same game
        // folder.
        FetchrelayRun install(launchOptions(kVersionA));
        ASSERT_TRUE(install.started());
        ASSERT_TRUE(install.client().waitForCode(8, 120s)) << "A not installed";
        ASSERT_EQ(install.cancel(kRelayContent), 0);
    }
    // Taken before the fault is set, as the state the failed update must leave behind. The check
    // after it makes sure that the comparison starts from a correct install.
    const auto installed = treeOf(path("game"));
    ASSERT_EQ(installed, treeOf(content.tree(kRelayContent, kVersionA)));

    DevServer::ServiceSwitches switches;
    switches.more = {{"manifest_xxh", ""}};
    server.setServiceSwitches(kRelayContent, switches);
    // The body is valid JSON but no manifest, so the run has to notice that it lists no files.
    // Read as an empty manifest, it would make each installed file look like one to delete.
    server.answerWithErrorBody(content.manifestObject(kRelayContent, kVersionB),
                               {{"code", 500}, {"msg", "internal error"}}, -1);

    // The target version comes first, then the installed one.
    FetchrelayRun update(launchOptions(kVersionB, kVersionA));
    ASSERT_TRUE(update.started());
    const auto failure = update.client().waitForCode(304, 120s);
    ASSERT_TRUE(failure) << "no failure 304";
    EXPECT_NE(failure->data().find("manifest holds no file record"), std::string::npos)
        << failure->data();
    // Failures and state records come through forwarders of their own, in either order.
    ASSERT_TRUE(update.client().waitForCode(2, 20s)) << "no state 2";
    const RunCodes codes = update.codes();
    // The run ends in state 2 and does not reach the states where files are downloaded or built.
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2}))
        << ::testing::PrintToString(codes.states);
    EXPECT_FALSE(contains(codes.states, 8));
    EXPECT_EQ(treeOf(path("game")), installed);
    EXPECT_EQ(update.cancel(kRelayContent), 0);
}

// A first install that a fault ends with a coded failure.
struct FailedRun
{
    // Also the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char *name;
    QString extraFileOfA;
    DevServer::ServiceSwitches switches;
    int failure;
    const char *named; // what the failure's message names
    bool errorState;   // state 9 is reported too
    // The expected states in order. The test waits for the last one, so the list must not be
    // empty.
    std::vector<int> phases;
};

// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// struct as raw bytes.
void PrintTo(const FailedRun &c, std::ostream *os)
{
    *os << c.name;
}

class FailedRunTest : public FaultsTest, public ::testing::WithParamInterface<FailedRun>
{
};

TEST_P(FailedRunTest, EndsWithItsFailureAndNothingOutsideTheGameFolder)
{
    const FailedRun &c = GetParam();
    const DevServer::Content content = generate(c.extraFileOfA);
    // Set before the launch, because the run asks the service at its start.
    server.setServiceSwitches(kRelayContent, c.switches);

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    const auto failure = run.client().waitForCode(c.failure, 120s);
    ASSERT_TRUE(failure) << "no failure " << c.failure;
    EXPECT_NE(failure->data().find(c.named), std::string::npos) << failure->data();
    // Failures and state records come through forwarders of their own, in either order.
    ASSERT_TRUE(run.client().waitForCode(c.phases.back(), 20s)) << "no state " << c.phases.back();
    const RunCodes codes = run.codes();
    // The expected failure must be the first; others may follow it.
    EXPECT_EQ(codes.failures.front(), c.failure) << ::testing::PrintToString(codes.failures);
    EXPECT_TRUE(statesInPhaseOrder(codes.states, c.phases))
        << ::testing::PrintToString(codes.states);
    // Checked in both directions: state 9 has to be there when the case asks for it and absent
    // when it does not.
    EXPECT_EQ(contains(codes.states, 9), c.errorState) << ::testing::PrintToString(codes.states);
    EXPECT_FALSE(contains(codes.states, 8));
    // The folder is searched after the failure arrived, and an empty list means that nothing was
    // written under an escaping name.
    EXPECT_EQ(escapedNames(), QStringList());
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

DevServer::ServiceSwitches serviceCode(int code)
{
    DevServer::ServiceSwitches switches;
    switches.code = code;
    return switches;
}

DevServer::ServiceSwitches withoutDownloadableId()
{
    DevServer::ServiceSwitches switches;
    switches.omitDownloadableId = true;
    return switches;
}

// The phases show how far each case gets. A bad file name is refused in state 2 and a bad chunk id
// only in state 3, both without state 9; the two service replies end in state 9 straight after 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedRunTest,
    ::testing::Values(
        FailedRun{"UnsafeName",
                  QStringLiteral(R"({"name": "../escape.bin", "size": 3000})"),
                  {},
                  304,
                  "\"../escape.bin\"",
                  false,
                  {2}},
        FailedRun{"UnsafeChunkId",
                  QStringLiteral(R"({"name": "data/c.bin", "size": 9000,
                                     "chunk_id": "../../../../../escape_chunk"})"),
                  {},
                  305,
                  "escape_chunk",
                  false,
                  {2, 3}},
        FailedRun{"ServiceNeedsUpgrade",
                  {},
                  serviceCode(1007),
                  210,
                  "downloader version too low, need upgrade platform",
                  true,
                  {2, 9}},
        FailedRun{
            "NoDownloadableId", {}, withoutDownloadableId(), 302, "initByVersion failed", true,
            {2, 9}}),
    [](const ::testing::TestParamInfo<FailedRun> &info) { return std::string(info.param.name); });

} // namespace
