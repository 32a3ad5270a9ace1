// The edition models: look-ups, the edition-0 flags, the GPU configuration through the client's
// host, the data folder, the desktop shortcut, and the starts: the end of the title client, then
// the state the edition's pipeline enters.
#include "K204Model.h"
#include "BusPeer.h"
#include "FakeSystemInfoLayer.h"
#include "File.h"
#include "Installed.h"
#include "LauncherConfig.h"
#include "LauncherHost.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"
#include "TitleFileResp.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the pipeline's calls upward; GPU configuration requests wait for the test's reply.
class RecordingHost : public LauncherHost
{
public:
    void createDesktopShortcutDefault(int gameId) override { shortcuts.push_back(gameId); }
    // The callback is kept and not answered, so a test decides when a reply comes, even after the
    // model that asked for it is gone.
    void fetchGpuConfig(GpuConfigDone done) override { pending.push_back(std::move(done)); }

    void reply(const GPUConfigResp &response)
    {
        ASSERT_FALSE(pending.empty());
        // The oldest request is answered first. Its callback is moved out and its entry erased
        // before the call, so a new request made from inside the callback would not disturb the
        // list.
        const GpuConfigDone done = std::move(pending.front());
        pending.erase(pending.begin());
        done(response);
    }

    std::vector<int> shortcuts;
    std::vector<GpuConfigDone> pending;
};

// Builds a reply that did arrive, with the given status code. A default GPUConfigResp stands for
// the transport failure instead.
GPUConfigResp gpuReply(int code, std::vector<std::string> blackGpus)
{
    GPUConfigResp reply;
    reply.ok = true;
    reply.code = code;
    reply.data.black_gpus = std::move(blackGpus);
    return reply;
}

class K204ModelTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        // The host goes in after the sandbox home is ready and is taken out before the sandbox is
        // torn down, the reverse order of the set-up.
        Installed<LauncherHost>::set(host);
    }
    void TearDown() override
    {
        Installed<LauncherHost>::set(nullptr);
        SandboxHomeTest::TearDown();
    }

    // Static, so that its address is an ordinary function pointer for the provider.
    static std::shared_ptr<Model> create(int id) { return K204Model::createOfId(id); }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    ModelProvider provider{&K204ModelTest::create};
};

} // namespace

TEST_F(K204ModelTest, LookUpsFallBackToEditionZero)
{
    // Each key is tried both as a game id and as an edition. 46 is the game id of edition 1 but no
    // edition, and 1 is an edition but no game id; whichever look-up does not know a key, 99 and
    // -1 included, answers with edition 0.
    const struct
    {
        int key;
        int editionByGameId;
        int editionByEdition;
    } cases[] = {
        {0, 0, 0},  {1, 0, 1},  {2, 0, 2},  {3, 0, 3},  {7, 0, 0},  {-1, 0, 0},
        {28, 0, 0}, {46, 1, 0}, {62, 2, 0}, {64, 3, 0}, {99, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(K204Model::modelForGameId(c.key)->edition(), c.editionByGameId);
        EXPECT_EQ(K204Model::modelForEdition(c.key)->edition(), c.editionByEdition);
    }
    // Both look-ups hand out the same object, so state set through one is seen through the other.
    EXPECT_EQ(K204Model::modelForGameId(62), K204Model::modelForEdition(2));
}

TEST_F(K204ModelTest, VersionSwitchFlagsBelongToEditionZeroOnly)
{
    for (int edition = 0; edition <= 3; ++edition) {
        SCOPED_TRACE(edition);
        const auto model = K204Model::modelForEdition(edition);
        model->setPatchFromGame(true);
        model->setSwitchVersionPending(true);
        // The setters have no effect on editions 1 to 3: their flags read false right after being
        // set to true.
        EXPECT_EQ(model->isPatchFromGame(), edition == 0);
        EXPECT_EQ(model->isSwitchVersionPending(), edition == 0);
        model->setPatchFromGame(false);
        model->setSwitchVersionPending(false);
        EXPECT_FALSE(model->isPatchFromGame());
        EXPECT_FALSE(model->isSwitchVersionPending());
    }
}

TEST_F(K204ModelTest, GpuConfigRepliesAreAcknowledgedAndOnlyGoodOnesReplaceTheList)
{
    auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
    platform::GraphicsCard card;
    card.name = QStringLiteral("NVIDIA GeForce GTX 1060");
    card.isPci = true;
    layer->setCards(QList<platform::GraphicsCard>{card});
    platform::SystemInfoLayer::setInstance(layer);

    const auto model = K204Model::modelForEdition(2);
    QSignalSpy acks(model.get(), &K204Model::sigGPUConfigAck);
    EXPECT_FALSE(model->hasBlackGpus());
    EXPECT_FALSE(model->isGpuBlacklisted());

    // The rows build on each other, because the list of one reply stays until a good reply
    // replaces it. Code 500 comes with an empty list, yet the adapter remains listed from the row
    // before. The first row also shows that names are compared without regard to case.
    const struct
    {
        const char *name;
        GPUConfigResp reply;
        bool blacklisted;
    } steps[] = {
        {"good reply, other case", gpuReply(200, {"Intel UHD", "nvidia geforce gtx 1060"}), true},
        {"error code keeps the list", gpuReply(500, {}), true},
        {"good reply without this adapter", gpuReply(200, {"Intel UHD"}), false},
        {"transport failure keeps the list", GPUConfigResp{}, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        acks.clear();
        model->requestGpuConfig();
        host->reply(step.reply);
        ASSERT_EQ(acks.size(), 1);
        // The acknowledgement carries true after the two failed replies as well, so it tells that
        // an answer came and not that the list changed.
        EXPECT_EQ(acks.first().first(), QVariant(true));
        // In the last row this shows that the earlier list survives the failure; the blacklist
        // result alone would be false without a list too.
        EXPECT_TRUE(model->hasBlackGpus());
        EXPECT_EQ(model->isGpuBlacklisted(), step.blacklisted);
    }
    platform::SystemInfoLayer::setInstance(nullptr);
}

TEST_F(K204ModelTest, GpuConfigReplyAfterTheModelIsGoneDoesNothing)
{
    // Made directly and not looked up through the provider, so that reset() gives up the only
    // reference the test holds. The reply then runs a callback whose model no longer exists.
    auto model = std::make_shared<K204Model>();
    model->requestGpuConfig();
    model.reset();
    host->reply(gpuReply(200, {"Intel UHD"}));
    EXPECT_TRUE(host->pending.empty());
}

TEST_F(K204ModelTest, DesktopShortcutNamesTheEditionsGame)
{
    for (int edition = 0; edition <= 3; ++edition)
        K204Model::modelForEdition(edition)->createDesktopShortcut();
    // Editions 0 to 3 map to the game ids 28, 46, 62 and 64, the ids that the host's shortcut call
    // expects.
    EXPECT_EQ(host->shortcuts, (std::vector<int>{28, 46, 62, 64}));
}

TEST_F(K204ModelTest, ClearWriteLocationRemovesOnlyTheEditionsDataFolder)
{
    // The folder of a kind is made when its path is asked for.
    const auto folderOf = [](int edition) {
        return Util::File::writeLocation(Util::File::standardLocationOf(edition));
    };
    for (int edition = 0; edition <= 3; ++edition)
        ASSERT_TRUE(QDir().mkpath(folderOf(edition) + QStringLiteral("/sub/deeper")));
    // Checks the folders of the editions that are not cleared and also the game location, which
    // belongs to no single edition.
    const auto othersKept = [&] {
        for (int edition : {0, 1, 3})
            EXPECT_TRUE(QFileInfo::exists(folderOf(edition) + QStringLiteral("/sub/deeper")));
        EXPECT_TRUE(QFileInfo::exists(Util::File::writeLocation(Util::File::kGame)));
    };

    const auto model = K204Model::modelForEdition(2);
    EXPECT_TRUE(model->clearWriteLocation());
    // The check looks for the folder's content, because asking for the folder's path makes the
    // folder again.
    EXPECT_FALSE(QFileInfo::exists(folderOf(2) + QStringLiteral("/sub")));
    othersKept();

    // A data folder that cannot be there (a regular file holds its place): false, nothing goes.
    const QString place = folderOf(2);
    ASSERT_TRUE(QDir(place).removeRecursively());
    // The writeFile helper takes a path relative to the sandbox, hence the conversion of the
    // absolute folder path.
    writeFile(QDir(path()).relativeFilePath(place), "not a folder");
    EXPECT_FALSE(model->clearWriteLocation());
    EXPECT_TRUE(QFileInfo(place).isFile());
    othersKept();
}

TEST_F(K204ModelTest, StartsEndTheEditionsTitleClientClearPatchOnlyAndEnterTheirState)
{
    // No list server: the pipeline's initialisation fails at once.
    ServiceSettings::setValue(QStringLiteral("service/k204/updateBaseUrl"),
                              QStringLiteral("http://127.0.0.1:1"));
    // The title client is played by a copy of the bus peer at the client's path. With --serve it
    // keeps running until something ends it, so its end can only come from the start under test.
    const auto startClient = [this](const QString &installFolder) {
        const QString file = installFolder + QStringLiteral("/Client/Binaries/Win64/tarnfell.exe");
        if (!QFileInfo::exists(file)) {
            QDir().mkpath(QFileInfo(file).path());
            EXPECT_TRUE(QFile::copy(BusPeer::program(), file));
        }
        auto process = std::make_unique<QProcess>();
        process->start(file, {QStringLiteral("--serve")});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    };
    const QString octFolder = path(QStringLiteral("oct"));
    LauncherConfig::instanceOf(2)->setInstallPath(octFolder);
    LauncherConfig::instanceOf(0)->setInstallPath(path(QStringLiteral("main")));
    // A client of edition 0 with the same file name runs throughout. It must survive, which shows
    // that the client to end is found by its full path and not by its name.
    const auto other = startClient(path(QStringLiteral("main")));

    const auto model = K204Model::modelForEdition(2);
    // The edition's manager lives on this thread here: the states are entered within the call,
    // and the list's failed fetch answers as an event of this thread.
    QSignalSpy entered(model.get(), &K204Model::sigStateEnter);
    QSignalSpy failures(model.get(), &K204Model::sigFailCode);
    // initPureData goes straight to state 0. initData enters state 1, the list's fetch fails with
    // code 2, and the pipeline returns to 0, so its signals are 1 and then 0.
    const struct
    {
        bool pure;
        QVariantList entered;
        QVariantList failures;
    } rows[] = {
        {true, {0}, {}},
        {false, {1, 0}, {2}}, // the initialisation's failure idles the pipeline again
    };
    for (const auto &row : rows) {
        const bool pure = row.pure;
        SCOPED_TRACE(pure ? "initPureData" : "initData");
        // Each row needs a fresh client, since the start in the row before has ended the last one.
        const auto own = startClient(octFolder);
        model->patchOnly = true;
        entered.clear();
        failures.clear();
        LogCapture log;
        if (pure)
            model->initPureData();
        else
            model->initData();
        // Collects the first argument of each recorded signal, which is the state for one spy and
        // the failure code for the other.
        const auto firsts = [](const QSignalSpy &spy) {
            QVariantList values;
            for (const QList<QVariant> &call : spy)
                values << call.first();
            return values;
        };
        // The wait is over once enough signals have come; the exact comparisons after it also
        // catch signals beyond the expected ones.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return entered.size() >= row.entered.size() && failures.size() >= row.failures.size();
        }, 20000));
        EXPECT_EQ(firsts(entered), row.entered);
        EXPECT_EQ(firsts(failures), row.failures);
        // The end may already have been seen, when the call ran the event loop.
        EXPECT_TRUE(own->state() == QProcess::NotRunning || own->waitForFinished(10000));
        // CrashExit means that the process was killed and did not quit by itself.
        EXPECT_EQ(own->exitStatus(), QProcess::CrashExit);
        EXPECT_FALSE(model->patchOnly);
        EXPECT_TRUE(log.contains("[k204] will kill game " + octFolder.toStdString()
                                 + "/Client/Binaries/Win64/tarnfell.exe"))
            << log.text();
        EXPECT_EQ(log.contains("[k204] initData"), !pure);
    }
    EXPECT_EQ(other->state(), QProcess::Running);
    other->kill();
    other->waitForFinished(10000);
}
