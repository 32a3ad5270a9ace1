// The status relay, the build-information check and the start of an update with its update
// actions, over the local server.
#include "ServerStateTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"

#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "StartRequests.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The build lists below spell this id out as "app_id":12 in their JSON text, so a change here has
// to be made there as well.
constexpr int kUpdateGame = 12;

// Keeps the two ids in plain public members, so that a test can set them before a call and read
// afterwards what the call cleared. It goes in through Installed, which the test must reset at its
// end.
class UpdateStartRequests : public StartRequests
{
public:
    int autoRunGameId() const override { return autoRun; }
    void setAutoRunGameId(int gameId) override { autoRun = gameId; }
    int targetAppId() const override { return target; }
    void setTargetAppId(int gameId) override { target = gameId; }

    // Zero stands for no request; both ids go back to it when a request is used up.
    int autoRun = 0;
    int target = 0;
};

class StateUpdateTest : public ServerStateTest
{
protected:
    // Sends a status the way the model publishes it, to every listening page at once, so a page
    // has to pick out by the id what concerns it.
    static void relay(int gameId, CGDownloadCode::DownloadStatus status)
    {
        emit ModelProvider::getModel<GameStateModel>()->sigUpdateStatus(gameId, status);
    }
};

// One page of game 12 hears three Start reports. Those of 13 and of the unmarked 101 leave it in
// Download, and only the one with its own id moves it to Downloading.
TEST_F(StateUpdateTest, TheStatusRelayMovesOnlyItsOwnMachine)
{
    auto widget = makeWidget(kUpdateGame);
    auto &machine = machineOf(*widget);
    relay(13, CGDownloadCode::Start);
    EXPECT_TRUE(isIn(machine, fsm::kDownload));
    relay(101, CGDownloadCode::Start); // no emulator download is marked
    EXPECT_TRUE(isIn(machine, fsm::kDownload));
    relay(kUpdateGame, CGDownloadCode::Start);
    EXPECT_TRUE(isIn(machine, fsm::kDownloading));
}

// Two pages of the same app type hear the reports of 101, and just the one marked in the manager
// follows them. The mark is set after both pages are made, so they start out alike.
TEST_F(StateUpdateTest, TheEmulatorsStatusesReachOnlyTheMarkedPage)
{
    storeEntry(kUpdateGame, QStringLiteral("\"app_type\": 3"));
    storeEntry(13, QStringLiteral("\"app_type\": 3"));
    auto marked = makeWidget(kUpdateGame);
    auto other = makeWidget(13);
    NuboManager::getInstance().setGameDownloading(kUpdateGame, true);
    relay(101, CGDownloadCode::Start);
    EXPECT_TRUE(isIn(machineOf(*marked), fsm::kDownloading));
    EXPECT_TRUE(isIn(machineOf(*other), fsm::kDownload));
    // The end of 101's download is not the end of the game's own one, so the marked page must stay
    // in Downloading until a completion with its own id arrives.
    relay(101, CGDownloadCode::DownloadComplete);
    EXPECT_TRUE(isIn(machineOf(*marked), fsm::kDownloading));
    // The package goes into the emulator next; the machine waits for that install. No emulator
    // can be loaded here, so the install ends at once and gives the mark up.
    LogCapture log;
    relay(kUpdateGame, CGDownloadCode::DownloadComplete);
    EXPECT_TRUE(isIn(machineOf(*marked), fsm::kDownload)) << log.text();
    EXPECT_TRUE(log.contains("init nubo fail"));
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
    // Repeated although the failed install has already cleared the mark: if that expectation
    // fails, the singleton still does not carry the mark into the next test.
    NuboManager::getInstance().setGameDownloading(kUpdateGame, false);
}

// The installed build is 1.0.0. A latest build of 2.0 brings the Update state, an equal one does
// not, unless the wanted DLC list names content 5, which is not there yet. A started game stays as
// it is even though 2.0 is out.
TEST_F(StateUpdateTest, AnUpdateIsShownWhenTheBuildOrTheWantedDlcsDiffer)
{
    const struct
    {
        const char *latest;
        const char *targetDlcs;
        int from;
        bool update;
    } rows[] = {
        {"2.0", "", fsm::kStart, true},
        {"1.0.0", "", fsm::kStart, false},
        {"1.0.0", R"([{"app_content_id":5,"version_code":""}])", fsm::kStart, true},
        {"2.0", "", fsm::kStarted, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.latest << row.targetDlcs << row.from);
        install(kUpdateGame);
        // Written in every row, also when empty, so that the DLC list of one row cannot cause the
        // update of the next.
        repository()->setTargetDlcs(kUpdateGame, row.targetDlcs);
        // The pieces join to a list such as [{"app_id":12,"version_code":"2.0"}]. It is recorded
        // before the page is made and its check called.
        recordLastBuilds(QByteArray(R"([{"app_id":12,"version_code":")") + row.latest + "\"}]");
        auto widget = widgetIn(row.from, kUpdateGame);
        viewModelOf(*widget).onUpdateBuildInfo();
        EXPECT_EQ(isIn(machineOf(*widget), fsm::kUpdate), row.update)
            << machineOf(*widget).current()->name();
    }
}

// Counts requests at the server while the test moves the clock by hand. An unforced check within a
// minute of the last one is dropped, a forced one passes, and neither passes when the button is
// busy or the tool bar is not rolled up.
TEST_F(StateUpdateTest, TheBuildCheckRunsOnceAMinuteUnlessForced)
{
    install(kUpdateGame);
    auto widget = makeWidget(kUpdateGame);
    auto &vm = viewModelOf(*widget);
    const auto requested = [&] { return server.requestsTo(kLastBuildPath).size(); };
    // Four replies are scripted, one for each request that should get through; the calls in
    // between that are held back use up none.
    server.script("GET", kLastBuildPath, apiReply(R"({"apps":[]})"), 4);
    vm.updateBuildInfo(false, false);
    ASSERT_TRUE(waitUntil([&] { return requested() == 1; }));
    // Ten seconds after the first request the unforced call is held back and the forced one goes
    // out, which makes two requests, not three.
    now += 10;
    vm.updateBuildInfo(false, false);
    vm.updateBuildInfo(true, false);
    ASSERT_TRUE(waitUntil([&] { return requested() == 2; }));
    // This is 61 seconds after the forced check and 71 after the first, so the minute is over
    // whichever of them it is counted from.
    now += 61;
    vm.updateBuildInfo(false, false);
    ASSERT_TRUE(waitUntil([&] { return requested() == 3; }));

    // Only the idle button checks, and only while the tool bar is rolled up.
    LogCapture log;
    // Loading takes the machine out of its idle state, and then even a forced check gives up,
    // leaving a log line as its only trace.
    machineOf(*widget).Advance(ui::Loading);
    vm.updateBuildInfo(true, false);
    EXPECT_TRUE(log.contains("updateBuildInfo: not idle, about to quit."));
    // Back to the idle state, so that the next call is held back by the tool bar alone.
    machineOf(*widget).Restore();
    ModelProvider::getModel<GlobalSignalModel>()->rollState = 0;
    vm.updateBuildInfo(true, false);
    ModelProvider::getModel<GlobalSignalModel>()->rollState = 1;
    vm.updateBuildInfo(true, false);
    // Of the last three forced calls only the one made with rollState 1 may reach the server, so
    // the total goes from three to four.
    ASSERT_TRUE(waitUntil([&] { return requested() == 4; }));
}

// Minimising the main window asks nothing; bringing it back asks the last game's builds.
TEST_F(StateUpdateTest, ARestoredWindowAsksTheLastGamesBuilds)
{
    // The page belongs to game 12 in both rows; with 13 recorded as the last game, the restored
    // window leaves this page's builds alone.
    const struct
    {
        int lastGame;
        bool asked;
    } rows[] = {{kUpdateGame, true}, {13, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lastGame);
        install(kUpdateGame);
        repository()->setLastGameId(row.lastGame);
        auto widget = makeWidget(kUpdateGame);
        server.script("GET", kLastBuildPath, apiReply(R"({"apps":[]})"));
        LogCapture log;
        getMainWindow()->showMinimized();
        // The restore below means something only if the window really was minimised, so the test
        // stops here otherwise.
        ASSERT_TRUE(getMainWindow()->windowState() & Qt::WindowMinimized);
        EXPECT_FALSE(log.contains("updateBuildInfo")) << "minimised: nothing";
        getMainWindow()->showNormal();
        // The log line is counted right after the window comes back, while the request itself
        // arrives later and has to be waited for.
        EXPECT_EQ(log.count("updateBuildInfo: about to check game build info."), row.asked ? 1 : 0);
        if (row.asked) {
            ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kLastBuildPath).size() == 1; }));
        }
        EXPECT_EQ(server.requestsTo(kLastBuildPath).size(), row.asked ? 1 : 0);
        // Drops the recorded requests and the unused reply, so that the next row counts from zero.
        server.clear();
    }
}

// The update check also handles a stored uninstall request. While the machine is in Loading it
// drops the request, shows a dialog and asks the server nothing. The second argument is true in
// this test and the next one, and false in the calls above.
TEST_F(StateUpdateTest, ABusyGameKeepsRunningWhenItsUninstallWasRequested)
{
    install(kUpdateGame);
    repository()->setUninstallFlag(kUpdateGame);
    auto widget = makeWidget(kUpdateGame);
    machineOf(*widget).Advance(ui::Loading);
    viewModelOf(*widget).updateBuildInfo(false, true);
    EXPECT_FALSE(repository()->uninstallFlag(kUpdateGame));
    // The dialog appears some time after the call and the test holds no pointer to it, so all
    // widgets of the application are searched for a visible one of this type.
    ASSERT_TRUE(waitUntil([] {
        const QList<QWidget *> widgets = QApplication::allWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget *widget) {
            return qobject_cast<ConfirmDialogVersion3 *>(widget) && widget->isVisible();
        });
    }));
    EXPECT_TRUE(server.requestsTo(kLastBuildPath).isEmpty());
}

// For an idle game the request leads to the uninstall question. Declining it leaves the machine in
// Start or Update as before, but the request itself is used up, and no build check follows.
TEST_F(StateUpdateTest, AnIdleGameAsksToConfirmTheUninstallThatWasRequested)
{
    for (const int index : {fsm::kStart, fsm::kUpdate}) {
        SCOPED_TRACE(index);
        auto widget = widgetIn(index, kUpdateGame);
        repository()->setUninstallFlag(kUpdateGame);
        // Made before the call, so that it is in place when the dialog opens; the test then waits
        // until exactly one has been declined.
        DialogDecliner<KivUninstallDialog> decliner;
        viewModelOf(*widget).updateBuildInfo(false, true);
        EXPECT_FALSE(repository()->uninstallFlag(kUpdateGame));
        ASSERT_TRUE(waitUntil([&] { return decliner.declined == 1; }));
        EXPECT_TRUE(isIn(machineOf(*widget), index)) << "declined: nothing is removed";
        EXPECT_TRUE(server.requestsTo(kLastBuildPath).isEmpty());
    }
}

// The button is clicked when the auto-run id names the game, or when the target names it and some
// auto-run id is set as well. So 12 with 0 and 81 with 12 click and clear both ids, while a target
// of 12 without an auto-run id does not and stays stored.
TEST_F(StateUpdateTest, NoUpdateClicksTheGameTheStartRequestNamed)
{
    const auto requests = std::make_shared<UpdateStartRequests>();
    Installed<StartRequests>::set(requests);
    const struct
    {
        int autoRun;
        int target;
        bool clicked;
        int autoRunAfter;
        int targetAfter;
    } rows[] = {
        {kUpdateGame, 0, true, 0, 0},
        {81, kUpdateGame, true, 0, 0},
        {0, kUpdateGame, false, 0, kUpdateGame},
        {81, 82, false, 81, 82},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.autoRun << " " << row.target);
        // Both ids are set afresh in each row, because a row that clicks leaves them at zero.
        requests->autoRun = row.autoRun;
        requests->target = row.target;
        install(kUpdateGame);
        repository()->setUpdateVersionCode(kUpdateGame, QStringLiteral("2.0"));
        repository()->setDownloadVersionCode(kUpdateGame, QStringLiteral("2.0"));
        auto widget = makeWidget(kUpdateGame);
        LogCapture log;
        viewModelOf(*widget).processGameUpdate();
        EXPECT_EQ(log.contains("[us] animateClick"), row.clicked);
        EXPECT_EQ(requests->autoRun, row.autoRunAfter);
        EXPECT_EQ(requests->target, row.targetAfter);
        // The two stored version codes are cleared in every row, whether or not the button was
        // clicked.
        EXPECT_TRUE(repository()->updateVersionCode(kUpdateGame).isEmpty());
        EXPECT_TRUE(repository()->downloadVersionCode(kUpdateGame).isEmpty());
    }
    // The installed object is shared by the whole process, so it must be taken out before the next
    // test runs.
    Installed<StartRequests>::set(nullptr);
}

TEST_F(StateUpdateTest, WithoutAutomaticUpdateTheButtonShowsUpdate)
{
    install(kUpdateGame);
    auto widget = makeWidget(kUpdateGame);
    // The spy starts after the page is made, so the single signal counted is the one sent by the
    // move to Update.
    QSignalSpy hidden(games().get(), &MyGamesModel::sigNuboSupportHide);
    viewModelOf(*widget).updateGameStateToUpdate(false);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kUpdate));
    EXPECT_EQ(hidden.size(), 1);
}

// Ten actions are run: five are refused, two are passed over for their type or scene, two delete
// something and one finds nothing. Files placed beside and outside the install folder show what
// must survive, and the log shows which way each action went.
TEST_F(StateUpdateTest, UpdateActionsDeleteOnlyStrictlyInsideTheInstallFolder)
{
    install(kUpdateGame);
    const QString folder = repository()->installPath(kUpdateGame);
    const QString outside = QDir::home().filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/x"));
    // This lies next to the install folder, right where the first two paths lead once their dots
    // are resolved.
    writeFile(QDir::home().filePath(QStringLiteral("games/x")));
    writeFile(folder + QStringLiteral("/sub/x"));
    writeFile(folder + QStringLiteral("/old/data.bin"));
    writeFile(folder + QStringLiteral("/kept"));
    // A path through this link looks as if it lay inside the install folder but ends outside it,
    // so comparing the text of paths is not enough.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link")));
    // In the JSON text a doubled backslash stands for one, so both kinds of separator are tried.
    // The empty path and "/" mean the install folder itself, which must not be deleted either. A
    // leading separator is taken as relative to that folder: "/sub/x" is its sub/x.
    storeEntry(kUpdateGame, QStringLiteral(R"("install_script": {"update_actions": [
        {"path": "..\\x", "type": 1, "scene": 1},
        {"path": "a/../../x", "type": 1, "scene": 1},
        {"path": "", "type": 1, "scene": 1},
        {"path": "/", "type": 1, "scene": 1},
        {"path": "link/x", "type": 1, "scene": 1},
        {"path": "kept", "type": 1, "scene": 2},
        {"path": "kept", "type": 2, "scene": 1},
        {"path": "/sub/x", "type": 1, "scene": 1},
        {"path": "\\old", "type": 1, "scene": 1},
        {"path": "missing", "type": 1, "scene": 1}]})"));
    auto widget = makeWidget(kUpdateGame);
    LogCapture log;
    viewModelOf(*widget).updateGame(kUpdateGame);
    EXPECT_EQ(log.count("checkUpdateActions: buildInfo actions:0, installScript actions:10"), 1);
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/x")));
    EXPECT_TRUE(QFile::exists(QDir::home().filePath(QStringLiteral("games/x"))));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/game.bin")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/kept")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/sub/x")));
    // Deleting a file leaves its folder behind even when it is now empty; "old" goes as a whole
    // since the action names the folder itself.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/sub")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/old")));
    // These are the two climbing paths, the two that mean the folder itself and the one through
    // the link.
    EXPECT_EQ(log.count("refused"), 5) << log.text();
    EXPECT_EQ(log.count("Deleted file:" + (folder + "/sub/x").toStdString()), 1);
    EXPECT_EQ(log.count("Deleted directory:" + (folder + "/old").toStdString()), 1);
    EXPECT_EQ(log.count("Path does not exist:" + (folder + "/missing").toStdString()), 1);
}

// Both sources hold a list, the recorded build naming "a" and the install script naming "b". Only
// "a" is deleted, so the lists are not merged and the one of the build comes first.
TEST_F(StateUpdateTest, TheFirstListOfUpdateActionsWins)
{
    install(kUpdateGame);
    const QString folder = repository()->installPath(kUpdateGame);
    writeFile(folder + QStringLiteral("/a"));
    writeFile(folder + QStringLiteral("/b"));
    storeEntry(kUpdateGame, QStringLiteral(
                          R"("install_script": {"update_actions": [{"path": "b", "type": 1, "scene": 1}]})"));
    recordLastBuilds(R"([{"app_id":12,"version_code":"1.0.0",
                         "update_actions":[{"path":"a","type":1,"scene":1}]}])");
    auto widget = makeWidget(kUpdateGame);
    viewModelOf(*widget).updateGame(kUpdateGame);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/b")));
}

// The page and the installation are those of game 37, but the request has to name 69.
TEST_F(StateUpdateTest, LastBuildsAreAskedUnderTheMappedId)
{
    install(37);
    auto widget = makeWidget(37);
    server.script("GET", kLastBuildPath, apiReply(R"({"apps":[]})"));
    viewModelOf(*widget).requestLastBuilds();
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kLastBuildPath).size() == 1; }));
    const QUrlQuery query(QString::fromUtf8(server.requestsTo(kLastBuildPath).front().query));
    // Decoded fully, because the brackets of the list may be percent-encoded in the query.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("app_ids"), QUrl::FullyDecoded),
              QStringLiteral("[69]"));
}

} // namespace
