// The state view model's start and download roads: the pipeline's button states, the game
// process, the start chain's refusals in order, the sign-in and platform checks, the download
// chain's graphics, system and disk checks, and the unconnected slots.
#include "T8StateTest.h"

#include "T8GameStateButton.h"
#include "T8GameStateWidget.h"
#include "dialog/T8TipDialogs.h"

#include "DiskLayer.h"
#include "FakeDiskLayer.h"
#include "FakeSystemInfoLayer.h"
#include "Installed.h"
#include "IpcModel.h"
#include "K204Model.h"
#include "LauncherConfig.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StartRequests.h"
#include "SystemInfoLayer.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "ModelSources.h"
#include "TitleUtils.h"
#include "SocialData.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>

using State = T8GameStateWidgetViewModel::State;

// Cases install fake system, disk and start-request objects process-wide, and this fixture takes
// them out again. A case drives a start or download by clicking the real button and then emitting
// the models' answer signals itself, one stage at a time. Editions and game ids go in pairs
// throughout: 0 is 28, 1 is 46, 2 is 62 and 3 is 64.
class T8StateStartTest : public T8StateTest
{
protected:
    void TearDown() override
    {
        // Cleared here and not at the end of a case, because a failed ASSERT leaves the case body
        // early and the next case would then run with the old fakes.
        Installed<StartRequests>::set(nullptr);
        platform::SystemInfoLayer::setInstance(nullptr);
        platform::DiskLayer::setInstance(nullptr);
        T8StateTest::TearDown();
    }

    // The edition installed in a folder of the case's home, with the extended download done or
    // not; returns the folder.
    QString installEdition(int edition, bool extendDone)
    {
        const QString folder = sandbox.filePath(QStringLiteral("t8-%1").arg(edition));
        config(edition)->setInstallPath(folder);
        config(edition)->setInstalled(true);
        // The marker is an empty file whose presence counts. The folders are made first because
        // QFile creates no directories, and the temporary QFile closes itself at the end of its
        // statement.
        if (extendDone) {
            const QString misc = folder + QStringLiteral("/Client/Documents/Patch/Misc");
            QDir().mkpath(misc);
            QFile(misc + QStringLiteral("/extend_dl_done")).open(QIODevice::WriteOnly);
        }
        return folder;
    }
};

namespace {

// The command line asked to start one game.
class RequestedStart : public StartRequests
{
public:
    explicit RequestedStart(int gameId)
        : m_gameId(gameId)
    {}
    int autoRunGameId() const override { return m_gameId; }
    // Writes the same field the getter reads, so a case can see the reset to 0 once the request is
    // used up.
    void setAutoRunGameId(int id) override { m_gameId = id; }

private:
    int m_gameId;
};

} // namespace

TEST_F(T8StateStartTest, ARequestedStartClicksOnceWhenTheButtonReachesStart)
{
    // The case keeps its own pointer to read the id back later. The request is installed before
    // the widget is made, and the spy is set before the button state that causes the click.
    auto requests = std::make_shared<RequestedStart>(62);
    Installed<StartRequests>::set(requests);
    auto widget = makeStateWidget(2);
    QSignalSpy clicks(widget->button(), &QPushButton::clicked);
    pipelineButton(2, 2);
    ASSERT_TRUE(until([&] { return clicks.count() == 1; }));
    EXPECT_EQ(requests->autoRunGameId(), 0) << "a requested start is used up";
    // The button leaves the start state and comes back to it. With the request already reset to 0,
    // the second arrival must not click.
    pipelineButton(2, 3);
    pipelineButton(2, 2);
    // Gives a wrongly posted second click the chance to arrive; without it the count would be read
    // too early to prove anything.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(T8StateStartTest, AClosedGameReturnsToStartOnlyWithTheExtendedDownloadDone)
{
    // Each row gives the state expected after the close and how often the title must emit sigInit.
    // Edition 1 has the marker file, so it returns to start with no sigInit; edition 3 lacks it,
    // so the button is disabled and sigInit comes once.
    const struct
    {
        int edition;
        bool extendDone;
        int state;
        int inits;
    } rows[] = {{1, true, State::GameStateStart, 0}, {3, false, State::GameStateStartDisable, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.edition);
        installEdition(row.edition, row.extendDone);
        auto widget = makeStateWidget(row.edition);
        // Set up after the widget, so that only signals caused by the status changes below are
        // counted.
        QSignalSpy inits(title(row.edition).get(), &K204Model::sigInit);
        const int gameId = LauncherConfig::gameIdForEdition(row.edition);
        const auto ipc = ModelProvider::getModel<IpcModel>();
        emit ipc->sigGameStatus(gameId, 0);
        EXPECT_EQ(widget->state(), State::GameStateLoading);
        emit ipc->sigGameStatus(gameId, 1);
        EXPECT_EQ(widget->state(), State::GameStateStarted);
        // The sum gives an id that is not the row's: 28 + 46 - 46 = 28 for edition 1, and 28 + 46
        // - 64 = 10 for edition 3.
        emit ipc->sigGameStatus(28 + 46 - gameId, 2); // another game's close
        EXPECT_EQ(widget->state(), State::GameStateStarted);
        emit ipc->sigGameStatus(gameId, 2);
        EXPECT_EQ(widget->state(), row.state);
        EXPECT_EQ(inits.count(), row.inits);
    }
}

TEST_F(T8StateStartTest, TheStartChainStopsAtTheFirstTipThatIsOn)
{
    // Both tips are on at once, so the text shown by the first click proves which of them is asked
    // first.
    ASSERT_TRUE(fetchVariant(
        28,
        {{"uninstall_tips", QJsonObject{{"status", 1}, {"msg", "Leave the old road"}}},
         {"newgame_tips", QJsonObject{{"status", 1}, {"msg", "A new road"}, {"date", "tip-7"}}}}));
    auto widget = makeStateWidget(0);
    pipelineButton(0, 2);
    // This signal is the first step after the tips, so a count of 0 means the chain ended at a
    // tip.
    QSignalSpy checks(games().get(), &MyGamesModel::sigGameRelateCheck);

    {
        // The uninstall tip comes first; declined, the start ends.
        ModalAnswers answers({ModalAnswers::press("exit-confirm-reject")});
        widget->button()->click();
        ASSERT_EQ(answers.shownTexts, QStringList{QStringLiteral("Leave the old road")});
    }
    EXPECT_EQ(checks.count(), 0);

    // The same data without the uninstall tip, so the next click gets as far as the second one.
    ASSERT_TRUE(fetchVariant(
        28,
        {{"newgame_tips", QJsonObject{{"status", 1}, {"msg", "A new road"}, {"date", "tip-7"}}}}));
    advanceSeconds(3);
    {
        ModalAnswers answers({ModalAnswers::press("exit-confirm-reject")});
        widget->button()->click();
        ASSERT_EQ(answers.shownTexts, QStringList{QStringLiteral("A new road")});
    }
    // The tip's date is remembered even though the player declined. The last click finds the same
    // "tip-7" and passes the tip by, which is why no answer is queued for it.
    EXPECT_EQ(repository()->lastRemindTipsShow(28), QStringLiteral("tip-7"));
    EXPECT_EQ(checks.count(), 0);

    // The tip already shown is not shown again: the processor check follows.
    advanceSeconds(3);
    widget->button()->click();
    EXPECT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).toInt(), 28);
}

TEST_F(T8StateStartTest, ASignedOutStartWaitsForTheSignIn)
{
    // Set before the click so that the start goes on to the sign-in and doesn't stop at the
    // processor warning.
    repository()->setGameNoCPUWarning(46);
    auto widget = makeStateWidget(1);
    pipelineButton(1, 2);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    ASSERT_FALSE(session->isLogin());
    QSignalSpy loginRequests(session.get(), &UserSessionModel::sigRequestUserLoginEx);
    QSignalSpy platformChecks(games().get(), &MyGamesModel::sigCheckPlatformUpdate);
    widget->button()->click();
    ASSERT_EQ(loginRequests.count(), 1);
    EXPECT_EQ(loginRequests.at(0).at(0).toBool(), false);
    // The getter is a double negative: false means that 46 is on the pending list. The platform
    // check comes after the sign-in, so it must not have been asked for yet.
    EXPECT_FALSE(games()->isNotPendingLoginGame(46)) << "46 waits for the sign-in";
    EXPECT_EQ(platformChecks.count(), 0);
}

TEST_F(T8StateStartTest, TheDownloadChainFetchesTheGraphicsListFirstAndStopsOnAnOldSystem)
{
    auto system = std::make_shared<platform::FakeSystemInfoLayer>();
    system->setWindows10OrGreater(false);
    platform::SystemInfoLayer::setInstance(system);
    auto widget = makeStateWidget(1);
    // Nothing is installed for edition 1 here, so the click takes the download road and not the
    // start road.
    ASSERT_EQ(widget->state(), State::GameStateDownload);
    QSignalSpy platformChecks(games().get(), &MyGamesModel::sigCheckPlatformUpdate);
    QSignalSpy gpuRequests(title(1).get(), &K204Model::sigGPUConfig);
    QSignalSpy actions(title(1).get(), &K204Model::sigGameButtonAction);
    widget->button()->click();
    ASSERT_EQ(platformChecks.count(), 1);

    // A client that needs an update stops here.
    emit games()->sigRemindUpdatePlatform(46, true);
    EXPECT_EQ(gpuRequests.count(), 0);
    // The same click's chain is answered a second time, now with no update needed, and goes on to
    // the graphics list.
    emit games()->sigRemindUpdatePlatform(46, false);
    ASSERT_EQ(gpuRequests.count(), 1) << "no graphics list yet: it is fetched first";
    EXPECT_EQ(gpuRequests.at(0).at(0).toInt(), 46);
    // The case answers for the web request. Only after this answer does the chain reach the system
    // check, which the fake fails.
    emit title(1)->sigGPUConfigAck(true);
    // The dialog opens some time after the answer, so the top-level windows are searched by type
    // until it is visible. The fixture's teardown closes it.
    ASSERT_TRUE(until([] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<SystemWaringDialog *>(window) && window->isVisible())
                return true;
        return false;
    }));
    EXPECT_EQ(actions.count(), 0) << "nothing is downloaded";
}

TEST_F(T8StateStartTest, AHardDiskRefusedClearsTheFolderAndAnSsdAcceptedStartsTheDownload)
{
    const QString home = sandbox.path();
    const QString folder = home + QStringLiteral("/Games/T8");
    auto system = std::make_shared<platform::FakeSystemInfoLayer>();
    platform::SystemInfoLayer::setInstance(system);
    for (const bool ssd : {false, true}) {
        SCOPED_TRACE(ssd);
        // The chosen folder lies on a hard disk while the machine has a solid-state one.
        platform::DiskLayer::setInstance(std::make_shared<platform::FakeDiskLayer>(
            QList<platform::FakeDrive>{
                {home + QLatin1Char('/'), platform::kDriveFixed, ssd, 1LL << 40},
                {QStringLiteral("/"), platform::kDriveFixed, true, 1LL << 40}},
            QStringLiteral("/")));
        // Set again in each turn, because the refusal in the first turn empties it.
        repository()->setInstallPath(62, folder);
        auto widget = makeStateWidget(2);
        QSignalSpy actions(title(2).get(), &K204Model::sigGameButtonAction);
        QSignalSpy clicks(widget->button(), &QPushButton::clicked);
        ModalAnswers answers({ModalAnswers::closeButton()});
        widget->button()->click();
        emit games()->sigRemindUpdatePlatform(62, false);
        emit title(2)->sigGPUConfigAck(true);
        if (!ssd) {
            // The first click is the case's own; the second is made for the player after the
            // refusal and opens the choice again.
            ASSERT_TRUE(until([&] { return clicks.count() == 2; })) << "the player chooses again";
            EXPECT_TRUE(repository()->installPath(62).isEmpty());
            EXPECT_EQ(actions.count(), 0);
            EXPECT_EQ(answers.left(), 0u);
        } else {
            ASSERT_TRUE(until([&] { return actions.count() == 1; }));
            // The queued answer is still there, so no dialog used it up. In the hard disk turn the
            // count is 0 because the question was asked and closed.
            EXPECT_EQ(answers.left(), 1u) << "no question on a solid-state disk";
            // cleanPath drops a trailing or doubled separator, so the comparison doesn't depend on
            // how the folder was joined.
            EXPECT_EQ(QDir::cleanPath(config(2)->getInstallPath(true)), folder);
            EXPECT_EQ(QDir::cleanPath(config(2)->getDownloadPath()), folder);
        }
    }
}

TEST_F(T8StateStartTest, TheThirdErrorRemovesWhatTheDownloadMadeAndLeavesThePlayersFiles)
{
    const QString folder = sandbox.filePath(QStringLiteral("Chosen"));
    // The folder holds one thing of the download's and one of the player's, so the clean-up has to
    // tell them apart.
    QDir().mkpath(folder + QStringLiteral("/.dlstorage"));
    QFile save(folder + QStringLiteral("/my-save.txt"));
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write("mine");
    save.close();
    repository()->setInstallPath(64, folder);
    auto widget = makeStateWidget(3);
    T8GameStateWidgetViewModel *viewModel = widget->viewModel();
    // This error must not count for 64. If it did, the second error for 64 would be the third in
    // all, and the folder would be empty at the check that still expects it.
    viewModel->onError(5, 28); // another game's
    viewModel->onError(5, 64);
    viewModel->onError(5, 64);
    EXPECT_EQ(repository()->installPath(64), folder) << "the first two only show the error";
    viewModel->onError(5, 64);
    EXPECT_TRUE(repository()->installPath(64).isEmpty());
    // The removal may end after onError returns, so the case waits for it. The player's file is
    // looked at only then, when a removal too wide would already show.
    ASSERT_TRUE(until([&] { return !QFileInfo::exists(folder + QStringLiteral("/.dlstorage")); }));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/my-save.txt")));
}

TEST_F(T8StateStartTest, TheUnconnectedSlotsKeepTheirStates)
{
    auto widget = makeStateWidget(1);
    T8GameStateWidgetViewModel *viewModel = widget->viewModel();
    // The slots are called directly, as no signal reaches them. Each takes a game id, and the call
    // for 28 shows that another game's id changes nothing.
    viewModel->onVerifyStart(46, 0);
    EXPECT_EQ(widget->state(), State::GameStateVerifying);
    viewModel->onRepairStart(28);
    EXPECT_EQ(widget->state(), State::GameStateVerifying);
    viewModel->onRepairStart(46);
    EXPECT_EQ(widget->state(), State::GameStateRepairing);
    viewModel->onUninstallGame(46, 5);
    EXPECT_EQ(widget->state(), State::GameStateRepairing) << "only the whole game";
    // 2147483647 is the largest 32-bit int and means the whole game; a part such as 5 leaves the
    // state alone.
    viewModel->onUninstallGame(46, 2147483647);
    EXPECT_EQ(widget->state(), State::GameStateDownload);

    QSignalSpy cancels(games().get(), &MyGamesModel::sigCancelDownload);
    // The slot takes no id, so the 46 in the signal comes from the widget's own edition.
    viewModel->onCancel();
    ASSERT_EQ(cancels.count(), 1);
    EXPECT_EQ(cancels.at(0).at(0).toInt(), 46);
}

TEST_F(T8StateStartTest, TheAccountSdkSignsInThenAStartFromAnotherDeviceIsAskedAbout)
{
    // With the user signed in, the start passes the check that holds up a signed-out player and
    // reaches the account SDK's own sign-in.
    signIn();
    repository()->setGameNoCPUWarning(46);
    auto widget = makeStateWidget(1);
    pipelineButton(1, 2);
    const auto varsk = ModelProvider::getModel<VarskModel>();
    ASSERT_FALSE(varsk->hasLogin());
    QSignalSpy crossChecks(games().get(), &MyGamesModel::sigCheckCrossDeviceLogin);
    QSignalSpy starts(games().get(), &MyGamesModel::sigStartGame);
    // The player's account last played 46 on another device only.
    games()->setOwnPlayingApps({PlayingApp{46, "Tarnfell PTR", {"another-device"}}});

    widget->button()->click();
    emit games()->sigRemindUpdatePlatform(46, false);
    EXPECT_EQ(crossChecks.count(), 0) << "the account SDK signs in first";
    // Three answers follow: a failure for 46, a success for 62 and a success for 46. Only the last
    // moves the start on, and it does so although a failure for the same game came before.
    emit varsk->sigVskLoginAck(46, false);
    EXPECT_EQ(crossChecks.count(), 0) << "a failed SDK sign-in ends the start";
    emit varsk->sigVskLoginAck(62, true);
    EXPECT_EQ(crossChecks.count(), 0) << "another edition's sign-in";
    emit varsk->sigVskLoginAck(46, true);
    ASSERT_EQ(crossChecks.count(), 1);
    EXPECT_EQ(crossChecks.at(0).at(0).toInt(), 46);

    {
        ModalAnswers answers({ModalAnswers::closeButton()});
        // Emitting the answer again below brings the question back without a new click, so
        // declining and accepting are both tried on one start.
        emit games()->sigCheckCrossDeviceLoginAck(46);
        EXPECT_EQ(answers.left(), 0u) << "the multi-login warning";
    }
    // The process name is recorded only when the start goes ahead, so an empty one shows that
    // nothing was started.
    EXPECT_TRUE(repository()->runningProcessName(46).isEmpty()) << "declined: no start";
    EXPECT_EQ(starts.count(), 0);

    {
        ModalAnswers answers({ModalAnswers::press("enter_game")});
        emit games()->sigCheckCrossDeviceLoginAck(46);
        EXPECT_EQ(answers.left(), 0u);
    }
    EXPECT_EQ(repository()->runningProcessName(46), QStringLiteral("tarnfell.exe"));
    ASSERT_EQ(starts.count(), 1) << "the library hands out the start";
    EXPECT_EQ(starts.at(0).at(0).toInt(), 46);
    // The start's patch check runs on the pool; it ends before the case does.
    QThreadPool::globalInstance()->waitForDone();
    // Waiting for the pool ends its tasks, but results they posted to this thread are delivered
    // only here, while the widget still exists.
    QCoreApplication::processEvents();
    title(1)->patchOnly = false;
}

TEST_F(T8StateStartTest, ABlackListedGraphicsCardGetsTheMessageAndNothingIsDownloaded)
{
    // The machine's card is one the title's list names. The adapter list is read once per
    // process: no case before this one may have read a card.
    auto system = std::make_shared<platform::FakeSystemInfoLayer>();
    platform::GraphicsCard card;
    card.name = QStringLiteral("Sample Graphics 100");
    card.isPci = true;
    system->setCards(QList<platform::GraphicsCard>{card});
    platform::SystemInfoLayer::setInstance(system);
    // This read fills the once-per-process list while the fake is installed. If a card had been
    // read earlier, the names would differ and the case would stop here.
    ASSERT_EQ(GetGPUName(), card.name);
    {
        // The list through the client's web API, as the game manager fetches it.
        ModelSources sources;
        QSignalSpy acks(title(1).get(), &K204Model::sigGPUConfigAck);
        title(1)->requestGpuConfig();
        ASSERT_TRUE(until([&] { return acks.count() == 1; }));
    }
    ASSERT_TRUE(title(1)->hasBlackGpus());
    ASSERT_TRUE(title(1)->isGpuBlacklisted());

    auto widget = makeStateWidget(1);
    QSignalSpy gpuRequests(title(1).get(), &K204Model::sigGPUConfig);
    QSignalSpy actions(title(1).get(), &K204Model::sigGameButtonAction);
    widget->button()->click();
    emit games()->sigRemindUpdatePlatform(46, false);
    EXPECT_EQ(gpuRequests.count(), 0) << "the list is there: it is not fetched again";
    // The helper also returns null when two dialogs carry the text, so this waits for exactly one.
    ASSERT_TRUE(until([] { return openDialogWithText(kivTr("low_gpu_tips")) != nullptr; }));
    EXPECT_TRUE(repository()->installPath(46).isEmpty()) << "no folder is asked for";
    EXPECT_EQ(actions.count(), 0);
}
