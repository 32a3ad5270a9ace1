// Pause and resume by the real program: paused by the client and resumed with "2" in the same
// process, or killed and started again with the same arguments. A held object of the local
// server stops the run at a known phase.
#include "DevServer.h"
#include "QtPrinters.h"
#include "RelayClient.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"
#include "testsupport/KillStorm.h"
#include "testsupport/SavedPatchState.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

using namespace std::chrono_literals;

namespace fetchrelay::download {
namespace {

using relayclient::Message;
using relayclient::RelayClient;
using testsupport::codesOf;
using testsupport::FetchrelayRun;
using testsupport::kRelayContent;
using testsupport::kVersionA;
using testsupport::kVersionB;
using testsupport::RunCodes;
using testsupport::savedPatchStateOf;
using testsupport::statesInPhaseOrder;
using testsupport::treeOf;

constexpr auto kRunLimit = 120s;
constexpr int kSavedLimitMs = 60000;

// Where a run is stopped: while a head is held (first install), while a changed chunk is held
// in an update's chunk phase, or while a chunk is held in a first install's build (its files are
// built as their chunks arrive).
enum class Phase { Heads, Chunks, Build };

const char *nameOf(Phase phase)
{
    switch (phase) {
    case Phase::Heads:
        return "heads";
    case Phase::Chunks:
        return "chunks";
    case Phase::Build:
        return "build";
    }
    return "";
}

// The states of a run that resumes a run stopped in `phase`: the heads again when they were held,
// else from the phase on.
std::vector<int> resumedPhases(Phase phase)
{
    switch (phase) {
    case Phase::Heads:
        return {2, 3, 4, 8};
    case Phase::Chunks:
        return {2, 4, 5, 8};
    case Phase::Build:
        return {2, 4, 8};
    }
    return {};
}

// The state code and download fraction of each record of the download phases (4, 5, 11, a
// pause's 6 and 8) among `messages`, in arrival order. Records of states 1 to 3 carry no download
// fraction yet: a run's totals are known only once its heads are.
std::vector<std::pair<int, double>> downloadFractions(const std::vector<Message> &messages)
{
    static const std::vector<int> phases{4, 5, 6, 11, 8};
    std::vector<std::pair<int, double>> fractions;
    for (const Message &message : messages) {
        const int code = message.code();
        if (std::find(phases.begin(), phases.end(), code) == phases.end())
            continue;
        const QJsonObject record
            = QJsonDocument::fromJson(QByteArray::fromStdString(message.data())).object();
        if (record.contains(QLatin1String("ShowDownloadPercent")))
            fractions.emplace_back(code,
                                   record.value(QLatin1String("ShowDownloadPercent")).toDouble());
    }
    return fractions;
}

// What tells a rewritten file from one that was only renamed.
struct FileStamp
{
    ino_t inode = 0;
    timespec mtime{};

    bool operator==(const FileStamp &o) const
    {
        return inode == o.inode && mtime.tv_sec == o.mtime.tv_sec
               && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &file)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_ino, st.st_mtim};
}

class ResumeTest : public testsupport::FetchrelayTest
{
protected:
    void SetUp() override
    {
        FetchrelayTest::SetUp();
        content = server.generateContent(QStringLiteral("update"));
        game = path("game");
    }

    // The run a phase is stopped in: an update from A to B for the chunk phase, else a first
    // install of A.
    relayclient::LaunchOptions options(Phase phase) const
    {
        return phase == Phase::Chunks ? launchOptions(kVersionB, QStringLiteral("local"))
                                      : launchOptions(kVersionA);
    }

    // A first install of A by a process of its own, ended with "3".
    void installA()
    {
        FetchrelayRun run(launchOptions(kVersionA));
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.client().waitForCode(8, kRunLimit)) << "no state 8 installing A";
        EXPECT_EQ(run.cancel(kRelayContent), 0);
        server.resetCdn();
    }

    QStringList filesWithChunks(const QString &version) const
    {
        return testsupport::filesWithChunks(content, version);
    }

    // An empty game folder, with A installed for an update, and the phase's object held at `gate`.
    void prepare(Phase phase, const QString &gate)
    {
        QDir(game).removeRecursively();
        if (phase == Phase::Chunks) {
            ASSERT_NO_FATAL_FAILURE(installA());
        }
        hold(phase, gate);
    }

    // Holds at `gate` every served form of one object that the phase fetches.
    void hold(Phase phase, const QString &gate)
    {
        QStringList objects;
        if (phase == Phase::Heads) {
            objects.append(
                content.headObject(kRelayContent, kVersionA, filesWithChunks(kVersionA).first()));
        } else {
            const QString version = phase == Phase::Chunks ? kVersionB : kVersionA;
            const QStringList changed = content.changedChunks(kRelayContent, kVersionB).keys();
            for (const QString &file : filesWithChunks(version)) {
                const QStringList chunks = content.chunkObjects(kRelayContent, version, file);
                const auto it = std::find_if(chunks.begin(), chunks.end(), [&](const QString &o) {
                    return phase == Phase::Build
                           || std::any_of(changed.begin(), changed.end(), [&](const QString &id) {
                                  return QFileInfo(o).fileName().startsWith(id);
                              });
                });
                if (it == chunks.end())
                    continue;
                const QString id = QFileInfo(*it).fileName().section(QLatin1Char('_'), 0, 0);
                for (const QString &o : chunks) {
                    if (QFileInfo(o).fileName().startsWith(id))
                        objects.append(o);
                }
                break;
            }
        }
        ASSERT_FALSE(objects.isEmpty()) << "nothing to hold in " << nameOf(phase);
        for (const QString &object : objects)
            server.holdObject(object, gate, -1);
    }

    std::optional<patchStateResp> savedPatchState() const { return savedPatchStateOf(game); }

    // Waits until the saved patch state lists what the phase stops after: the heads done, and a
    // downloaded chunk (chunk phase) or a built file (build phase).
    std::optional<patchStateResp> waitForSavedProgress(Phase phase)
    {
        std::optional<patchStateResp> saved;
        const bool listed = QTest::qWaitFor(
            [&] {
                saved = savedPatchState();
                if (!saved || !saved->IsHeadDownloaded)
                    return false;
                return phase == Phase::Chunks ? !saved->DownloadedChunk.empty()
                                              : !saved->DownloadedFile.empty();
            },
            kSavedLimitMs);
        if (!listed)
            return std::nullopt;
        return saved;
    }

    // The stamp of each file the patch state lists as built, in the game folder or the stage.
    std::map<std::string, FileStamp> builtFileStamps(const patchStateResp &saved) const
    {
        std::map<std::string, FileStamp> stamps;
        for (const auto &[key, built] : saved.DownloadedFile) {
            if (!built)
                continue;
            const QString name
                = QString::fromStdString(key).replace(QLatin1Char('\\'), QLatin1Char('/'));
            std::optional<FileStamp> stamp = stampOf(game + QLatin1Char('/') + name);
            if (!stamp) {
                stamp = stampOf(
                    game + QStringLiteral("/.dlstorage/downloading/%1/").arg(kRelayContent) + name);
            }
            EXPECT_TRUE(stamp) << "a file listed as built is on disk: " << key;
            if (stamp)
                stamps[key] = *stamp;
        }
        return stamps;
    }

    // Nothing the saved state lists is fetched or built again, and the run ends with the tree.
    void expectResumedFrom(const patchStateResp &saved,
                           const std::map<std::string, FileStamp> &builtBefore, Phase phase)
    {
        const DevServer::CdnCounters fetched = server.cdnCounters();
        for (const auto &[chunkId, size] : saved.DownloadedChunk) {
            EXPECT_EQ(fetched.chunksById.value(QString::fromStdString(chunkId)).requests, 0)
                << "chunk fetched again: " << chunkId;
        }
        for (const auto &[key, stamp] : builtBefore) {
            const QString name
                = QString::fromStdString(key).replace(QLatin1Char('\\'), QLatin1Char('/'));
            EXPECT_EQ(stampOf(game + QLatin1Char('/') + name), stamp) << "built again: " << key;
        }
        const QString version = phase == Phase::Chunks ? kVersionB : kVersionA;
        EXPECT_EQ(treeOf(game), treeOf(content.tree(kRelayContent, version)));
    }

    DevServer::Content content;
    QString game;
};

TEST_F(ResumeTest, PausedAndResumedInOneProcessEndsWithTheTreeAndFetchesNothingRecordedAgain)
{
    for (const Phase phase : {Phase::Heads, Phase::Chunks, Phase::Build}) {
        SCOPED_TRACE(nameOf(phase));
        const QString gate = QStringLiteral("pause-%1").arg(nameOf(phase));
        ASSERT_NO_FATAL_FAILURE(prepare(phase, gate));

        FetchrelayRun run(options(phase));
        ASSERT_TRUE(run.started());
        RelayClient &client = run.client();
        ASSERT_TRUE(server.waitHeld(gate));
        std::optional<patchStateResp> saved;
        if (phase != Phase::Heads) {
            ASSERT_TRUE(saved = waitForSavedProgress(phase)) << "no progress saved";
        }
        const std::vector<int> statesBefore = codesOf(client.messages()).states;
        client.sendCommand(kRelayContent, 1);
        ASSERT_TRUE(client.waitForCode(
            6, kRunLimit, std::size_t(std::count(statesBefore.begin(), statesBefore.end(), 6)) + 1))
            << "no state 6 after the pause";
        const std::size_t paused = client.messages().size();
        if (phase != Phase::Heads) {
            saved = savedPatchState();
            ASSERT_TRUE(saved) << "no patch state after the pause";
        }
        const std::map<std::string, FileStamp> built
            = saved ? builtFileStamps(*saved) : std::map<std::string, FileStamp>{};
        const DevServer::CdnCounters before = server.cdnCounters();
        if (saved) {
            for (const auto &[chunkId, size] : saved->DownloadedChunk)
                EXPECT_TRUE(before.chunksById.contains(QString::fromStdString(chunkId))) << chunkId;
        }
        server.resetCdn();

        client.sendCommand(kRelayContent, 2);
        ASSERT_TRUE(client.waitForCode(8, kRunLimit)) << "no state 8 after resuming";
        const std::vector<Message> messages = client.messages();
        const RunCodes resumed = codesOf(
            std::vector<Message>(messages.begin() + std::ptrdiff_t(paused), messages.end()));
        EXPECT_TRUE(statesInPhaseOrder(resumed.states, resumedPhases(phase)))
            << ::testing::PrintToString(resumed.states);
        EXPECT_EQ(resumed.states.back(), 8);
        if (phase != Phase::Heads) {
            EXPECT_EQ(std::count(resumed.events.begin(), resumed.events.end(), 2001), 0);
            EXPECT_EQ(std::count(resumed.events.begin(), resumed.events.end(), 2002), 0);
            EXPECT_EQ(server.cdnCounters().heads.requests, 0);
        }
        const std::vector<std::pair<int, double>> fractions = downloadFractions(messages);
        EXPECT_TRUE(
            std::is_sorted(fractions.begin(), fractions.end(),
                           [](const auto &a, const auto &b) { return a.second < b.second; }))
            << ::testing::PrintToString(fractions);
        expectResumedFrom(saved.value_or(patchStateResp{}), built, phase);

        EXPECT_EQ(run.cancel(kRelayContent), 0);
        server.resetCdn();
    }
}

TEST_F(ResumeTest, KilledAndStartedAgainResumesTheStagedContent)
{
    for (const Phase phase : {Phase::Chunks, Phase::Build}) {
        SCOPED_TRACE(nameOf(phase));
        const QString gate = QStringLiteral("kill-%1").arg(nameOf(phase));
        ASSERT_NO_FATAL_FAILURE(prepare(phase, gate));
        {
            RelayClient client;
            std::unique_ptr<QProcess> fetchrelay
                = client.start(QStringLiteral(FETCHRELAY), client.signedArguments(options(phase)));
            ASSERT_TRUE(fetchrelay);
            ASSERT_TRUE(server.waitHeld(gate));
            ASSERT_TRUE(waitForSavedProgress(phase)) << "no progress saved";
            fetchrelay->kill();
            ASSERT_TRUE(fetchrelay->waitForFinished(20000));
        }
        const std::optional<patchStateResp> saved = savedPatchState();
        ASSERT_TRUE(saved) << "no patch state after the kill";
        ASSERT_TRUE(saved->IsHeadDownloaded);
        const std::map<std::string, FileStamp> built = builtFileStamps(*saved);
        server.resetCdn();

        FetchrelayRun run(options(phase));
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.client().waitForCode(8, kRunLimit)) << "no state 8 after the restart";
        const RunCodes codes = run.codes();
        EXPECT_TRUE(statesInPhaseOrder(codes.states, resumedPhases(phase)))
            << ::testing::PrintToString(codes.states);
        EXPECT_EQ(std::count(codes.events.begin(), codes.events.end(), 2001), 0)
            << "the heads of the staged content are not fetched again";
        EXPECT_EQ(server.cdnCounters().heads.requests, 0);
        EXPECT_EQ(std::count(codes.events.begin(), codes.events.end(), 2101), 0)
            << "a resumed file failed its hash check";
        expectResumedFrom(*saved, built, phase);

        EXPECT_EQ(run.cancel(kRelayContent), 0);
        server.resetCdn();
    }
}

TEST_F(ResumeTest, AFileWhoseStageFileIsGoneIsBuiltAgainFromItsStartWithoutAHashFailure)
{
    // A kill between a built file's move into the game folder and the save of its "downloaded"
    // mark leaves a saved building offset without its stage file (as a lost stage folder does).
    // The run is killed while the file's last chunk is held and its offset is saved; the stage
    // file then goes as the move would have taken it.
    const QString large = QStringLiteral("data/large.pak");
    const QStringList chunks = content.chunkObjects(kRelayContent, kVersionA, large);
    ASSERT_GT(chunks.size(), 1);
    const QString gate = QStringLiteral("offset-saved");
    server.holdObject(chunks.last(), gate, -1);
    {
        RelayClient client;
        std::unique_ptr<QProcess> fetchrelay = client.start(
            QStringLiteral(FETCHRELAY), client.signedArguments(launchOptions(kVersionA)));
        ASSERT_TRUE(fetchrelay);
        ASSERT_TRUE(server.waitHeld(gate));
        const bool offsetSaved = QTest::qWaitFor(
            [&] {
                const std::optional<patchStateResp> saved = savedPatchState();
                if (!saved)
                    return false;
                for (const auto &[key, offset] : saved->DownloadingFile2Offset) {
                    if (QString::fromStdString(key).replace(QLatin1Char('\\'), QLatin1Char('/'))
                            == large
                        && offset > 0)
                        return true;
                }
                return false;
            },
            kSavedLimitMs);
        ASSERT_TRUE(offsetSaved) << "no building offset saved";
        fetchrelay->kill();
        ASSERT_TRUE(fetchrelay->waitForFinished(20000));
    }
    server.release(gate);
    const QString stageFile
        = game + QStringLiteral("/.dlstorage/downloading/%1/").arg(kRelayContent) + large;
    ASSERT_TRUE(QFile::remove(stageFile));
    server.resetCdn();

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.client().waitForCode(8, kRunLimit)) << "no state 8 after the restart";
    const RunCodes codes = run.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, resumedPhases(Phase::Build)))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(std::count(codes.events.begin(), codes.events.end(), 2101), 0)
        << "the stale offset was trusted";
    const DevServer::CdnCounters fetched = server.cdnCounters();
    for (const QString &chunk : chunks) {
        EXPECT_LE(fetched.chunksById.value(QFileInfo(chunk).fileName()).requests, 1)
            << "fetched again: " << chunk.toStdString();
    }
    EXPECT_EQ(treeOf(game), treeOf(content.tree(kRelayContent, kVersionA)));
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

// A first install of the kill storm's content (one large file of 256 chunks and a few smaller
// ones), killed with SIGKILL while chunks are in flight.
class KilledInstallTest : public testsupport::FetchrelayTest
{
protected:
    static constexpr qint64 kChunkBytes = testsupport::kKillStormChunkBytes;

    void SetUp() override
    {
        FetchrelayTest::SetUp();
        DevServer::ContentRequest request;
        request.description = testsupport::killStormContent(kRelayContent);
        content = server.generateContent(request);
        game = path("game");
    }

    QStringList chunksOf(const QString &file) const
    {
        return content.chunkObjects(kRelayContent, kVersionA, file);
    }

    // The bytes of every chunk object of the version: what one uninterrupted install fetches.
    qint64 oneRunChunkBytes() const
    {
        qint64 total = 0;
        for (const QString &file : testsupport::filesWithChunks(content, kVersionA)) {
            for (const QString &object : chunksOf(file))
                total += QFileInfo(content.dir + QLatin1Char('/') + object).size();
        }
        return total;
    }

    // The offset up to which the program recorded the file `name` as on disk.
    std::int64_t recordedOffset(const QString &name) const
    {
        return testsupport::recordedOffset(game, name);
    }

    // A run to the end: state 8, no coded failure, no hash failure, the version's tree.
    void expectRunToTheEnd()
    {
        FetchrelayRun run(launchOptions(kVersionA));
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.client().waitForCode(8, kRunLimit)) << "no state 8 after the kills";
        const RunCodes codes = run.codes();
        EXPECT_EQ(codes.failures, std::vector<int>{});
        EXPECT_EQ(std::count(codes.events.begin(), codes.events.end(), 2101), 0);
        EXPECT_EQ(treeOf(game), treeOf(content.tree(kRelayContent, kVersionA)));
        EXPECT_EQ(run.cancel(kRelayContent), 0);
    }

    DevServer::Content content;
    QString game;
};

TEST_F(KilledInstallTest, EightKillsWhileChunksAreInFlightCostAtMostAFifthOfOneRunMore)
{
    // Every answer waits 120 ms, so that each kill finds fetches in flight.
    server.delayCdn(0.12);
    const testsupport::KillStormOutcome storm = testsupport::runKillStorm(
        server, QStringLiteral(FETCHRELAY), launchOptions(kVersionA), 59, 8, 8, 30);
    ASSERT_EQ(storm.error, QString());
    EXPECT_EQ(storm.failures, std::vector<int>{});
    ASSERT_NO_FATAL_FAILURE(expectRunToTheEnd());

    const qint64 fetched = server.cdnCounters().chunks.bytes;
    const qint64 oneRun = oneRunChunkBytes();
    EXPECT_LE(double(fetched), 1.2 * double(oneRun))
        << "fetched " << fetched << " chunk bytes over the kills, one run fetches " << oneRun;
}

TEST_F(KilledInstallTest, AKillInTheMiddleOfALargeFileLeavesOnlyTheChunksItLacksToFetch)
{
    const QString large = QStringLiteral("data/large.pak");
    const QStringList chunks = chunksOf(large);
    ASSERT_EQ(chunks.size(), 256);
    // Not at a multiple of any write buffer's size.
    const int held = 131;
    const QString gate = QStringLiteral("large-file");
    server.holdObject(chunks[held], gate, -1);
    {
        RelayClient client;
        std::unique_ptr<QProcess> fetchrelay = client.start(
            QStringLiteral(FETCHRELAY), client.signedArguments(launchOptions(kVersionA)));
        ASSERT_TRUE(fetchrelay);
        ASSERT_TRUE(server.waitHeld(gate));
        // Every chunk before the held one has reached the file and the program says so.
        const bool recorded
            = QTest::qWaitFor([&] { return recordedOffset(large) >= held * kChunkBytes; }, 20000);
        ASSERT_TRUE(recorded) << "recorded on disk: " << recordedOffset(large) << " of "
                              << held * kChunkBytes << " bytes before the held chunk";
        fetchrelay->kill();
        ASSERT_TRUE(fetchrelay->waitForFinished(20000));
    }
    server.resetCdn();

    ASSERT_NO_FATAL_FAILURE(expectRunToTheEnd());
    const DevServer::CdnCounters fetched = server.cdnCounters();
    for (int i = 0; i < chunks.size(); ++i) {
        const QString id = QFileInfo(chunks[i]).fileName();
        EXPECT_EQ(fetched.chunksById.value(id).requests, i < held ? 0 : 1)
            << "chunk " << i << " of " << chunks.size();
    }
}

} // namespace
} // namespace fetchrelay::download
