// The start road's checks of the state button: the client-update answer, the U26 rule, the
// start click, the startup tips and limits, the two titles' versions, the cross-device check,
// the QR-code sign-in, the short exit and the clean-up of update actions.
#include "GameStateViewTest.h"
#include "ServerStateTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "StateButtonTimings.h"
#include "SystemVersionGate.h"
#include "TitleVersionChecks.h"

#include "AppEnvironment.h"
#include "BrindlePartyModel.h"
#include "ControlStyle.h"
#include "FriendListModel.h"
#include "GameConfirmDialogs.h"
#include "IpcModel.h"
#include "KivQrCodeDialog.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "ModalAnswers.h"
#include "MyGamesModel.h"
#include "QrCodeTimings.h"
#include "RepairModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <VarskBase/VarskStub.h>

#include <deque>
#include <functional>

namespace {

using namespace CGDownloadCode;

// The code decides how the startup check treats the limit, and the tips are the text its dialog
// shows.
CommonDataType::StartupLimitInfo limit(int code, const char *tips)
{
    CommonDataType::StartupLimitInfo info;
    info.error_code = code;
    info.startup_limit_tips = tips;
    return info;
}

class StateChecksTest : public GameStateViewTest
{
protected:
    StateChecksTest() { showMainWindow(); }

    // A widget in Starting, as the start click leaves it.
    std::unique_ptr<KivGameStateWidget> starting(int gameId = 7)
    {
        auto widget = widgetIn(fsm::kStart, gameId);
        feed(machineOf(*widget), {ui::Loading});
        return widget;
    }
    // These ids are not the indexes of the fsm constants. As an index, 31 is RepairError, while
    // here 31 is what a shut-down game shows; the cases below also compare with 13 for Start and
    // 16 for Starting.
    static int state(KivGameStateWidget &widget) { return machineOf(widget).uiStateId(); }
    // Hides the fixture's helper of the same name in order to store an account name as well.
    static void signIn()
    {
        UserInfo user;
        user.token = "sid-1001";
        user.userId = "1001";
        user.account_name = "Player One";
        repository()->setTokenInfo(user);
        ModelProvider::getModel<UserSessionModel>()->loadSession();
    }
};

// ---- the U26 rule and the two titles' versions ----

TEST(SystemVersionGate, U26BuildsAndRevisions)
{
    // The rows sit in pairs on the revision limits: at build 18363 revision 1349 fails and 1350
    // passes, and at 19041 and 19042 the limit lies between 788 and 789. Outside these builds the
    // revision decides nothing: 18362 fails even with 9999, and 19043 passes with 0.
    const struct
    {
        quint32 major, build, revision;
        bool passes;
    } rows[] = {
        {10, 18362, 9999, false}, {10, 18363, 1349, false}, {10, 18363, 1350, true},
        {10, 19041, 788, false},  {10, 19041, 789, true},   {10, 19042, 788, false},
        {10, 19042, 789, true},   {10, 19043, 0, true},     {11, 0, 0, true},
        {0, 0, 0, false},         {10, 0x10000 | 19043, 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.major << "." << row.build << " r" << row.revision);
        EXPECT_EQ(fsm::isU26SystemVersionSupported(row.major, row.build, row.revision), row.passes);
    }
}

// The verdict functions read only the folder and the arguments given to them, so these cases need
// no client, home or models. Each case gets its own empty folder.
class TitleVersionTest : public ::testing::Test
{
protected:
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = folder.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // WriteOnly without Append truncates, so a case can write the same file again and leave
        // nothing of the longer text before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir folder;
};

TEST_F(TitleVersionTest, R418AndP731PatchDigests)
{
    using fsm::TitleVerdict;
    const QString r418 = QStringLiteral("LocalData/Patch/w61904_patchmd5_windows_normal.txt");
    const QString p731 = QStringLiteral("LocalData/Patch/patchmd5_win_high.txt");
    const QString dir = folder.path();
    // Both calls come before any file is written, with the very arguments that give Start and
    // CheckEngine further down, so the missing file alone explains these verdicts.
    EXPECT_EQ(fsm::r418PatchVerdict(dir, {}, true, QStringLiteral("list")), TitleVerdict::Update)
        << "file missing";
    EXPECT_EQ(fsm::p731PatchVerdict(dir, true, QStringLiteral("list")), TitleVerdict::UpdateDirect)
        << "file missing";
    write(r418, "list");
    write(p731, "list");
    write(QStringLiteral("custom/patch.txt"), "other");
    // The file's content is held against the published list: "list" against "list" starts the
    // game, while "changed", a false flag or an empty list each ask for an update.
    EXPECT_EQ(fsm::r418PatchVerdict(dir, {}, true, QStringLiteral("list")), TitleVerdict::Start);
    EXPECT_EQ(fsm::r418PatchVerdict(dir, {}, true, QStringLiteral("changed")), TitleVerdict::Update);
    EXPECT_EQ(fsm::r418PatchVerdict(dir, {}, false, QStringLiteral("list")), TitleVerdict::Update);
    EXPECT_EQ(fsm::r418PatchVerdict(dir, {}, true, QString()), TitleVerdict::Update)
        << "a failed fetch";
    // The default file holds "list" and the custom one "other", so Start can come out only if the
    // given relative path was read in place of the default.
    EXPECT_EQ(fsm::r418PatchVerdict(dir, QStringLiteral("custom/patch.txt"), true,
                                    QStringLiteral("other")),
              TitleVerdict::Start);
    // A matching list does not start this title yet: it leads on to the engine check that the next
    // case covers. A false flag gives the same direct update as a missing file.
    EXPECT_EQ(fsm::p731PatchVerdict(dir, true, QStringLiteral("list")), TitleVerdict::CheckEngine);
    EXPECT_EQ(fsm::p731PatchVerdict(dir, true, QStringLiteral("changed")), TitleVerdict::Update);
    EXPECT_EQ(fsm::p731PatchVerdict(dir, false, QStringLiteral("list")), TitleVerdict::UpdateDirect);
}

TEST_F(TitleVersionTest, P731EngineVersion)
{
    using fsm::TitleVerdict;
    const QString dir = folder.path();
    const QString engine = QStringLiteral("{\"engine_version\": 7}");
    // The published text is valid here, so the verdict comes from the folder, which still lacks
    // the two files written next and the dump.config of the rows.
    EXPECT_EQ(fsm::p731EngineVerdict(dir, true, engine), TitleVerdict::Update) << "files missing";
    write(QStringLiteral("p731_pc_public_pathrun_pc_game_md5_engine_formal.txt"), "e");
    write(QStringLiteral("p731_pc_public_pathrun_pc_game_md5_resources_formal.txt"), "r");
    // The local version is the middle of the three dot-separated parts on the third line, with
    // lines split at CR LF. "x.7.y" reads as 7: published 7 starts, published 8 updates, and a
    // local 8 against a published 7 starts. Whatever cannot be read ends in Update, such as "x.7"
    // with two parts, or text with bare line feeds, which has no third line.
    const struct
    {
        const char *name;
        QByteArray dumpConfig;
        QString published;
        bool updateOnce;
        TitleVerdict verdict;
    } rows[] = {
        {"same engine", "a\r\nb\r\nx.7.y", engine, true, TitleVerdict::Start},
        {"newer engine", "a\r\nb\r\nx.7.y", QStringLiteral("{\"engine_version\": 8}"), true,
         TitleVerdict::Update},
        {"older published", "a\r\nb\r\nx.8.y", engine, true, TitleVerdict::Start},
        {"two parts", "a\r\nb\r\nx.7", engine, true, TitleVerdict::Update},
        {"no third line", "a\r\nb", engine, true, TitleVerdict::Update},
        {"not JSON", "a\r\nb\r\nx.7.y", QStringLiteral("engine 7"), true, TitleVerdict::Update},
        {"no engine key", "a\r\nb\r\nx.7.y", QStringLiteral("{}"), true, TitleVerdict::Update},
        {"not updated once", "a\r\nb\r\nx.7.y", engine, false, TitleVerdict::Update},
        {"line feeds only", "a\nb\nx.7.y", engine, true, TitleVerdict::Update},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        write(QStringLiteral("Engine/Binaries/Win64/dump.config"), row.dumpConfig);
        EXPECT_EQ(fsm::p731EngineVerdict(dir, row.updateOnce, row.published), row.verdict);
    }
}

// On Linux the system's version numbers read 0.0.0, below the U26 rule: its titles ask first.
TEST_F(StateChecksTest, TheU26TitlesDownloadOnlyAfterTheSystemTipIsAccepted)
{
    // The answer is the name of the button pressed in the system tip, and goesOn tells whether the
    // download's data is then fetched.
    const struct
    {
        const char *answer;
        bool goesOn;
    } rows[] = {{"continue-download", true}, {"cancel", false}};
    // A Windows build older than the titles ask for.
    Util::setWindowsVersionAnswer([](quint32 &major, quint32 &, quint32 &build) {
        // Build 17763 lies below 18363, the lowest build that the rule lets through at all, so the
        // check fails whatever the revision is. The answer leaves the revision untouched for that
        // reason.
        major = 10;
        build = 17763;
    });
    for (const auto &row : rows) {
        SCOPED_TRACE(row.answer);
        auto widget = makeWidget(52);
        // The platform answer acts by the button's state, so the machine has to wait in
        // DownloadLoading for the download road to be taken.
        feed(machineOf(*widget), {DownloadLoading});
        QSignalSpy fetches(games().get(), &MyGamesModel::sigFetchAndDownloadGame);
        LogCapture log;
        // The answers must be queued before the signal is emitted. The tip is modal and runs its
        // own event loop inside the emit, which returns only after the button was pressed, so the
        // checks below see the finished road.
        ModalAnswers answers({ModalAnswers::press(row.answer)});
        emit games()->sigRemindUpdatePlatform(52, false);
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(answers.shownTexts, QStringList{kivTr("check_system_limit_tip")});
        EXPECT_EQ(log.count("check system version, 10.0.17763 "), 1) << log.text();
        EXPECT_EQ(log.count("system version not pass"), 1);
        EXPECT_EQ(fetches.count(), row.goesOn ? 1 : 0);
        // Accepting leaves the button waiting for the download, and cancelling takes it back to
        // Download.
        EXPECT_EQ(machineOf(*widget).current(),
                  machineOf(*widget).state(row.goesOn ? fsm::kDownloadLoading : fsm::kDownload));
    }
    // The version answer is set for the whole process, so it is withdrawn before another case asks
    // for the version.
    Util::setWindowsVersionAnswer({});
}

// The client-update answer sends each road on by the button's state.
TEST_F(StateChecksTest, ThePlatformAnswerTakesTheRoadOfTheState)
{
    // A required client update takes each waiting state one step back: Starting to Start,
    // DownloadLoading to Download, UpdateLoading to Update. Without one the state stays, and the
    // row names the single trace its road leaves: a sign-in, a fetch or a log line.
    const struct
    {
        const char *name;
        bool installed;
        std::vector<StateInput> inputs;
        bool required;
        int finalIndex;
        bool signIn; // the start road asks the account SDK to sign in
        bool fetch;  // the download road's fetch of the game's data
        const char *line;
    } rows[] = {
        {"required while starting", true, {ui::Loading}, true, fsm::kStart, false, false, nullptr},
        {"required while the download waits",
         false,
         {DownloadLoading},
         true,
         fsm::kDownload,
         false,
         false,
         nullptr},
        {"required while the update waits",
         true,
         {CGDownloadCode::Update, UpdateLoading},
         true,
         fsm::kUpdate,
         false,
         false,
         nullptr},
        {"the start road signs in",
         true,
         {ui::Loading},
         false,
         fsm::kStarting,
         true,
         false,
         nullptr},
        {"the download road checks the system",
         false,
         {DownloadLoading},
         false,
         fsm::kDownloadLoading,
         false,
         true,
         nullptr},
        {"the update road updates",
         true,
         {CGDownloadCode::Update, UpdateLoading},
         false,
         fsm::kUpdateLoading,
         false,
         false,
         "updateGame: mode is"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one game and one home, so an install left by the row before would make a
        // download row reset to Start.
        repository()->removeGame(7);
        if (row.installed)
            install(7);
        auto widget = makeWidget(7);
        auto &machine = machineOf(*widget);
        for (const StateInput &input : row.inputs)
            std::visit([&machine](auto value) { machine.Advance(value); }, input);
        // The spies are attached after the inputs, so they count only what the platform answers
        // set off.
        QSignalSpy crossDevice(games().get(), &MyGamesModel::sigCheckCrossDeviceLogin);
        QSignalSpy fetches(games().get(), &MyGamesModel::sigFetchAndDownloadGame);
        QSignalSpy signIns(ModelProvider::getModel<VarskModel>().get(),
                           &VarskModel::sigAboutToVaLogin);
        LogCapture log;
        // An answer for game 8 must pass by the button of game 7. It is sent first, while the
        // machine still waits and would react to it.
        emit games()->sigRemindUpdatePlatform(8, false);
        EXPECT_EQ(fetches.count() + signIns.count(), 0) << "another game's answer";
        emit games()->sigRemindUpdatePlatform(7, row.required);
        EXPECT_EQ(machine.current(), machine.state(row.finalIndex)) << machine.current()->name();
        EXPECT_EQ(crossDevice.count(), 0) << "the SDK has no account yet";
        EXPECT_EQ(signIns.count(), row.signIn ? 1 : 0);
        EXPECT_EQ(fetches.count(), row.fetch ? 1 : 0);
        if (row.line) {
            EXPECT_EQ(log.count(row.line), 1) << log.text();
        }
    }
}

// The start road's checks over the local server, whose account service the SDK signs in at.
using StateChecksServerTest = ServerStateTest;

// With an account signed in at the account SDK, the start road goes on to the cross-device
// check without a sign-in.
TEST_F(StateChecksServerTest, TheStartRoadOfASignedInAccountChecksTheOtherDevices)
{
    // The host is set before the model is first fetched, because the SDK's initialisation begins
    // with the model and has to find the local server.
    ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                              QStringLiteral("127.0.0.1:%1").arg(server.httpsPort()));
    // The capture starts before the model is made, so the line that reports the end of the
    // initialisation cannot be missed.
    LogCapture log;
    const auto varsk = ModelProvider::getModel<VarskModel>();
    ASSERT_TRUE(waitUntil([&] { return log.contains("Varsk: init finished with code 0"); }));
    // The script gives the SDK stub the credentials it signs in with, and returns 0 when it was
    // accepted.
    ASSERT_EQ(
        varskStubScript(
            R"({"credentials": {"account": "player@example.org", "password": "player-pass-1"}})"),
        0);
    // Attached before clientLogin(), so that even a sign-in that finishes at once is counted.
    QSignalSpy finished(varsk.get(), &VarskModel::sigLoginFinish);
    varsk->clientLogin();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; })) << log.text();
    ASSERT_TRUE(varsk->hasLogin());

    install(7);
    auto widget = makeWidget(7);
    feed(machineOf(*widget), {ui::Loading});
    // Only now are the start road's signals watched: the sign-in above is over, so a count in
    // signIns could come only from the start road itself.
    QSignalSpy crossDevice(games().get(), &MyGamesModel::sigCheckCrossDeviceLogin);
    QSignalSpy signIns(varsk.get(), &VarskModel::sigAboutToVaLogin);
    emit games()->sigRemindUpdatePlatform(7, false);
    // Asserted, not just expected, because the next line reads the first recorded signal.
    ASSERT_EQ(crossDevice.count(), 1);
    EXPECT_EQ(crossDevice.front().at(0).toInt(), 7);
    EXPECT_EQ(signIns.count(), 0);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kStarting));
    varskStubReset();
}

// ---- the last check before the start ----

void writeRepairFile(int gameId, const char *name, const QByteArray &content)
{
    const QString folder = RepairModel::repairFolder(gameId);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST_F(StateChecksTest, TheLastCheckChoosesCrashRepairValidityOrTheStart)
{
    // The protected list of the last row and of the downgraded one. The second of these would ask
    // for the validity check if the downgraded sign-in did not come first.
    const QByteArray oneFile = R"({"files": [{"path": "data/a.pak"}]})";
    // Crash states 1 and 3 behave alike: type 2 asks for the repair in any case, type 1 only when
    // files are listed. State 2 counts as repaired and starts. The downgraded row stores reasons
    // for both a crash repair and a validity check, and still starts at once.
    const struct
    {
        const char *name;
        bool downgraded;
        int crashState; // 0: none stored
        int crashType;  // 0: no crash_repair.json
        bool crashFiles;
        bool protectedFiles;
        bool crashRepair;
        bool validity;
    } rows[] = {
        {"nothing stored", false, 0, 0, false, false, false, false},
        {"downgraded sign-in", true, 3, 2, true, true, false, false},
        {"state 1, type 1, no files", false, 1, 1, false, false, false, false},
        {"state 1, type 1, files", false, 1, 1, true, false, true, false},
        {"state 1, type 2, no files", false, 1, 2, false, false, true, false},
        {"state 1, type 2, files", false, 1, 2, true, false, true, false},
        {"state 3, type 1, no files", false, 3, 1, false, false, false, false},
        {"state 3, type 1, files", false, 3, 1, true, false, true, false},
        {"state 3, type 2, no files", false, 3, 2, false, false, true, false},
        {"state 3, type 2, files", false, 3, 2, true, false, true, false},
        {"state 2: repaired", false, 2, 2, true, false, false, false},
        {"protected files", false, 0, 0, false, true, false, true},
    };
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto repair = ModelProvider::getModel<RepairModel>();
    // Placed once outside the loop: the helper's copy fails if the program is already there, and
    // the start needs a program to prepare.
    placeStandIn(7);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // State, repair folder and sign-in flag are cleared for each row, since all rows use game
        // 7 and leftovers would change the next verdict.
        repository()->removeGameCrashRepairState(7);
        QDir(RepairModel::repairFolder(7)).removeRecursively();
        session->setDowngradedLogin(row.downgraded);
        if (row.crashState != 0)
            repository()->setGameCrashRepairState(7, row.crashState);
        // The file is written only for a type other than 0. Type 1 without files gives {"type":
        // 1}, and with files {"type": 1, "files": [{"path": "a"}]}.
        if (row.crashType != 0)
            writeRepairFile(7, "crash_repair.json",
                            QByteArray(R"({"type": )") + QByteArray::number(row.crashType)
                                + (row.crashFiles ? R"(, "files": [{"path": "a"}]})" : "}"));
        if (row.protectedFiles)
            writeRepairFile(7, "protected.json", oneFile);
        auto widget = makeWidget(7);
        QSignalSpy starts(games().get(), &MyGamesModel::sigStartGame);
        QSignalSpy crashRepairs(repair.get(), &RepairModel::sigShowCrashRepairDialog);
        QSignalSpy validity(repair.get(), &RepairModel::sigCheckValidatyReq);
        LogCapture log;
        // False means that the protected files have not been validated yet, so a stored list still
        // counts.
        checkOtherInfo(*widget, false);
        // The three outcomes exclude each other: the game starts exactly when neither a crash
        // repair nor a validity check is asked for.
        const bool starts_ = !row.crashRepair && !row.validity;
        EXPECT_EQ(crashRepairs.count(), row.crashRepair ? 1 : 0);
        EXPECT_EQ(validity.count(), row.validity ? 1 : 0);
        ASSERT_EQ(starts.count(), starts_ ? 1 : 0);
        EXPECT_EQ(log.count("afterCommonBuild gameId=7"), starts_ && !row.downgraded ? 1 : 0);
        EXPECT_EQ(log.count("start game gameId=7"), starts_ && !row.downgraded ? 1 : 0)
            << "a downgraded sign-in starts without the preparation";
        // The road of a row with protected files is only half done here, as the start waits for
        // the answer.
        if (row.validity) {
            // The valid answer comes back as the check with the list skipped.
            emit repair->sigCheckValidatyDone(7, true);
            // Still one request: the second pass must not ask for the validity again, or the start
            // would never be reached.
            EXPECT_EQ(validity.count(), 1);
            EXPECT_EQ(log.count("afterCommonBuild gameId=7"), 1);
        }
    }
    session->setDowngradedLogin(false);
}

TEST_F(StateChecksTest, TheUpdateKeysGoOnlyAfterTheTitleCheck)
{
    placeStandIn(7);
    repository()->setUpdateVersionCode(7, QStringLiteral("2.0"));
    repository()->setDownloadVersionCode(7, QStringLiteral("2.0"));
    repository()->setTargetDlcs(7, R"([{"app_content_id":5,"version_code":""}])");
    auto widget = makeWidget(7);
    bool keptDuringTheStart = false;
    // The slot runs directly inside the emit, so it sees the store at the moment of the start.
    // Looking only after the call could not tell keys removed before the start from keys removed
    // after it.
    QObject::connect(games().get(), &MyGamesModel::sigStartGame, widget.get(), [&] {
        keptDuringTheStart = !repository()->updateVersionCode(7).isEmpty()
                             && !repository()->downloadVersionCode(7).isEmpty()
                             && !repository()->targetDlcs(7).empty();
    });
    // True skips the protected list, so the call goes straight to the start.
    checkOtherInfo(*widget, true);
    EXPECT_TRUE(keptDuringTheStart);
    EXPECT_TRUE(repository()->updateVersionCode(7).isEmpty());
    EXPECT_TRUE(repository()->downloadVersionCode(7).isEmpty());
    EXPECT_TRUE(repository()->targetDlcs(7).empty());
}

// ---- the start click ----

TEST_F(StateChecksTest, TheStartClickRunsItsLocalChecksOncePerSecond)
{
    // The start click stops at the sign-in for a player without a session, so the session comes
    // first.
    signIn();
    auto widget = widgetIn(fsm::kStart);
    QSignalSpy tips(games().get(), &MyGamesModel::sigCheckStartupTips);
    QSignalSpy firstStart(games().get(), &MyGamesModel::sigGameStart);
    LogCapture log;
    viewModelOf(*widget).start(0);
    EXPECT_EQ(state(*widget), 16) << "Starting";
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toInt(), 7);
    EXPECT_EQ(firstStart.count(), 1);
    EXPECT_TRUE(repository()->hasChannelStartGame());

    // The button is brought back to Start without moving the fake clock. The second click thus
    // falls into the same second as the first and is dropped, although the state would allow it.
    feed(machineOf(*widget), {ui::Closed});
    ASSERT_EQ(state(*widget), 13);
    viewModelOf(*widget).start(0);
    EXPECT_EQ(log.count("startAction duplicate click, end start"), 1);
    EXPECT_EQ(tips.count(), 1);
    EXPECT_EQ(state(*widget), 13);

    // One second on, the click counts again. Only the tips request is repeated; the first-start
    // signal belongs to a key that is already stored.
    ++now;
    viewModelOf(*widget).start(0);
    EXPECT_EQ(tips.count(), 2);
    EXPECT_EQ(firstStart.count(), 1) << "the first-start key is written once";
}

TEST_F(StateChecksTest, TheRegionAndTheSignInStopTheStartInStart)
{
    // The entry is stored before the widget is made. The player is signed in as well, so that only
    // the region can stop this click.
    storeEntry(7, QStringLiteral("\"is_in_unavailable_region\": true"));
    signIn();
    auto unavailable = widgetIn(fsm::kStart, 7);
    QSignalSpy tips(games().get(), &MyGamesModel::sigCheckStartupTips);
    LogCapture log;
    viewModelOf(*unavailable).start(0);
    EXPECT_EQ(log.count("current game not available 7, end start"), 1);
    EXPECT_EQ(state(*unavailable), 13);

    // The second half needs the opposite: a game without the region mark, and no session.
    ModelProvider::getModel<UserSessionModel>()->resetUserInfo();
    auto signedOut = widgetIn(fsm::kStart, 81);
    QSignalSpy signIn(ModelProvider::getModel<UserSessionModel>().get(),
                      &UserSessionModel::sigRequestUserLoginEx);
    viewModelOf(*signedOut).start(0);
    EXPECT_EQ(signIn.count(), 1);
    EXPECT_FALSE(games()->isNotPendingLoginGame(1)) << "game 81 waits as game 1";
    EXPECT_EQ(state(*signedOut), 13);
    // The spy was attached before the first click, so zero covers both: neither the region nor the
    // missing sign-in lets the road get as far as the tips.
    EXPECT_EQ(tips.count(), 0);
}

// ---- the startup tips and the startup check ----

TEST_F(StateChecksTest, StartupTipsAreConfirmedBeforeTheCheck)
{
    auto widget = starting();
    QSignalSpy checks(games().get(), &MyGamesModel::sigCheckStartupCheck);
    // With no text to confirm, the answer leads to the startup check within the emit.
    emit games()->sigCheckStartupTipsAck(7, "");
    ASSERT_EQ(checks.count(), 1) << "empty tips: the check at once";

    // The dialog does not block: the emit returns while it is open, so the test can see that the
    // check waits and then press the button itself.
    emit games()->sigCheckStartupTipsAck(7, "read this");
    EXPECT_EQ(checks.count(), 1);
    ASSERT_TRUE(pressDialogButton("confirm"));
    EXPECT_EQ(checks.count(), 2);

    emit games()->sigCheckStartupTipsAck(7, "read this");
    // The button is used only to find its dialog, which is then closed in place of being answered.
    auto *dialog = qobject_cast<QDialog *>(openDialogButton("confirm")->window());
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    EXPECT_EQ(checks.count(), 2);
    EXPECT_EQ(state(*widget), 13) << "the close restores Start";
    // An answer with empty tips leads on at once for the button's own game, so the unchanged count
    // shows that the id is compared.
    emit games()->sigCheckStartupTipsAck(8, "");
    EXPECT_EQ(checks.count(), 2) << "another game";
}

TEST_F(StateChecksTest, StartupLimitsAreWalkedInOrder)
{
    using A = ModalAnswers;
    // The limits are shown one by one, and the code decides what a refusal does. Codes 2 and 8
    // restore the button and still show the next limit, while code 1 and other codes restore it
    // and end the walk. In [2, 8] the close of the first sets Start (13), then the second is
    // accepted: the platform check is sent although the state stays 13. In [1, 2] the cancel means
    // that "slow disk" is never shown.
    const struct
    {
        const char *name;
        std::vector<CommonDataType::StartupLimitInfo> limits;
        std::deque<A::Answer> answers;
        // How many dialogs were shown, which may be fewer than the limits when the walk ends
        // early.
        int shown;
        // Independent of the final state: a limit refused earlier has already restored the button
        // when a later one is accepted.
        bool platformCheck;
        int finalState; // 16 Starting, 13 Start
        const char *line;
    } rows[] = {
        {"code 2 starts directly", {limit(2, "slow disk")}, {A::press("start _game_directly")}, 1,
         true, 16, "[sc] ssd tip, continue start game. code: 2, game id: 7"},
        {"code 2 closed", {limit(2, "slow disk")}, {A::closeButton()}, 1, false, 13,
         "[sc] ssd tip, close btn. code: 2, game id: 7"},
        {"[2, 8]: closing the first shows the second",
         {limit(2, "slow disk"), limit(8, "old driver")},
         {A::closeButton(), A::press("start _game_directly")}, 2, true, 13,
         "[sc] gpu driver tip, continue start game. code: 8, game id: 7"},
        {"[1, 2]: cancelling the first hides the second",
         {limit(1, "hard disk"), limit(2, "slow disk")}, {A::press("cancel")}, 1, false, 13,
         "[sc] ssd limit, restore btn. code: 1, game id: 7"},
        {"code 8 ok restores and goes on", {limit(8, "old driver"), limit(2, "slow disk")},
         {A::press("ok"), A::press("start _game_directly")}, 2, true, 13,
         "[sc] gpu driver tip, restore btn. code: 8, game id: 7"},
        {"another code restores and stops", {limit(5, "no"), limit(2, "slow disk")},
         {A::press("ok")}, 1, false, 13, "[sc] other limit, restore btn. code: 5, game id: 7"},
        {"an empty list restores", {}, {}, 0, false, 13, "[sc] onStartupCheckAck"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto widget = starting();
        QSignalSpy platform(games().get(), &MyGamesModel::sigCheckPlatformUpdate);
        LogCapture log;
        // Each row queues just the answers it needs, so a dialog too many finds none, and one too
        // few leaves an answer over.
        ModalAnswers answers(row.answers);
        CommonDataType::GameLifecycleMonitorConf conf;
        // False means that the start is not allowed outright, which is what makes the limits
        // count. The whole walk runs inside this emit, as its dialogs are modal.
        emit games()->sigCheckStartupCheckAck(7, false, row.limits, conf);
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(answers.shownTexts.size(), row.shown) << answers.shownTexts.join('|').toStdString();
        EXPECT_EQ(platform.count(), row.platformCheck ? 1 : 0);
        EXPECT_EQ(state(*widget), row.finalState);
        EXPECT_EQ(log.count(row.line), 1) << log.text();
    }
}

TEST_F(StateChecksTest, AnAllowedStartGoesToThePlatformCheckWhateverItsLimits)
{
    auto widget = starting();
    QSignalSpy platform(games().get(), &MyGamesModel::sigCheckPlatformUpdate);
    CommonDataType::GameLifecycleMonitorConf conf;
    // The allowed flag goes before the list: the limit that comes along opens no dialog, and the
    // platform check follows at once.
    emit games()->sigCheckStartupCheckAck(7, true, {limit(1, "hard disk")}, conf);
    EXPECT_EQ(platform.count(), 1);
    EXPECT_EQ(openDialogButton("data-move-dir"), nullptr);

    emit games()->sigRemindUpdatePlatform(7, true);
    EXPECT_EQ(state(*widget), 13) << "a required client update restores";
}

TEST_F(StateChecksTest, AViewModelGoneDuringALimitDialogEndsTheWalk)
{
    auto widget = starting();
    LogCapture log;
    // The answer runs inside the limit dialog's own event loop. It destroys the widget and its
    // view model first and presses the button afterwards, so the walk resumes with its owner gone.
    ModalAnswers answers({[&widget](QDialog *) {
        widget.reset();
        DialogTest::pressDialogButton("start _game_directly");
    }});
    CommonDataType::GameLifecycleMonitorConf conf;
    // Two limits are given so that a walk that went on regardless would show itself by opening a
    // second dialog.
    emit games()->sigCheckStartupCheckAck(7, false, {limit(2, "a"), limit(2, "b")}, conf);
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(log.count("[sc] ssd tip"), 0) << "the gone view model answers nothing";
    EXPECT_EQ(openDialogButton("start _game_directly"), nullptr) << "no second dialog";
}

// ---- sign-in and the cross-device check ----

TEST_F(StateChecksTest, TheCrossDeviceWarningGuardsTheBuildCheck)
{
    signIn();
    // The warning depends on whether this client's own id is among the devices that play the game,
    // so the test needs the real one.
    const std::string here = AppEnvironment::instance().deviceId();
    // The warning appears only if the list holds ids and none of them is this device. An empty
    // list passes, and so does "elsewhere" together with the own id. Game 34 passes with
    // "elsewhere" alone, although the same list stops game 7 for a question.
    const struct
    {
        const char *name;
        int gameId;
        std::vector<std::string> devices;
        std::deque<ModalAnswers::Answer> answers;
        bool buildCheck;
    } rows[] = {
        {"played elsewhere, entered", 7, {"elsewhere"}, {ModalAnswers::press("enter_game")}, true},
        {"played elsewhere, declined", 7, {"elsewhere"}, {ModalAnswers::press("change_password")},
         false},
        {"played here", 7, {"elsewhere", here}, {}, true},
        {"no device ids", 7, {}, {}, true},
        {"exempt game", 34, {"elsewhere"}, {}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        PlayingApp app;
        app.app_id = row.gameId;
        app.device_ids = row.devices;
        // The playing apps must be known before the acknowledgement below, which looks the game up
        // among them.
        games()->setOwnPlayingApps({app});
        auto widget = starting(row.gameId);
        LogCapture log;
        // Declining opens the password-retrieval page: recorded, never shown.
        LinkRecorder pages;
        ModalAnswers answers(row.answers);
        emit games()->sigCheckCrossDeviceLoginAck(row.gameId);
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(log.count("check build info"), row.buildCheck ? 1 : 0) << log.text();
        // Entering keeps the button in Starting while the build is checked; declining takes it
        // back to Start.
        EXPECT_EQ(state(*widget), row.buildCheck ? 16 : 13);
    }
}

TEST_F(StateChecksTest, TheSdkSignInLeadsToTheCrossDeviceCheck)
{
    auto widget = starting();
    QSignalSpy crossDevice(games().get(), &MyGamesModel::sigCheckCrossDeviceLogin);
    const auto varsk = ModelProvider::getModel<VarskModel>();
    // A successful sign-in hands over to the cross-device check. The failed one after it reaches a
    // button that is still Starting, and restores Start.
    emit varsk->sigVskLoginAck(7, true);
    EXPECT_EQ(crossDevice.count(), 1);
    emit varsk->sigVskLoginAck(7, false);
    EXPECT_EQ(state(*widget), 13);
}

// ---- the QR-code sign-in ----

// The QR-code sign-in over the local server, with the player signed in there: the dialog shows
// once its first code was set up.
class StateQrCodeTest : public ServerStateTest
{
protected:
    void SetUp() override
    {
        // The base class starts the server, which then has to issue the login code for the
        // sign-in, so this order cannot be turned round.
        ServerStateTest::SetUp();
        signInWithCode(server.command({{"cmd", "webapi.login_code"}}).value("code").toString());
        // One second of a polling interval lasts 20 ms here, so an interval of 3 seconds passes in
        // 60 ms. The success page closes after 1 ms.
        QrCodeTimings::current().msPerIntervalSecond = 20;
        QrCodeTimings::current().successCloseMs = 1;
    }
    void TearDown() override
    {
        // The timings are shared by the process, so they go back to their defaults even for cases
        // of other fixtures.
        QrCodeTimings::current() = {};
        ServerStateTest::TearDown();
    }
};

TEST_F(StateQrCodeTest, QrCodeAnswersReachTheOpenDialogOnce)
{
    auto widget = widgetIn(fsm::kStart);
    const auto varsk = ModelProvider::getModel<VarskModel>();
    LogCapture log;
    // A guarded pointer, because the test waits for the dialog to be deleted and must not keep a
    // dangling address.
    QPointer<KivQrCodeDialog> dialog;
    int failedPages = 0;
    // The whole exchange runs as the answer to the dialog, thus while it is open and visible.
    // Signals emitted later would find it closed.
    ModalAnswers answers({[&](QDialog *shown) {
        dialog = qobject_cast<KivQrCodeDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        // A second request for the same sign-in finds the visible dialog and returns, so no other
        // dialog is stacked on it.
        emit varsk->sigLoginUseQrCode(7);
        EXPECT_EQ(log.count("m_qrCodeDlg is visible, return"), 1);
        // The same failure is sent twice and shows its page once. Attaching the dialog again lifts
        // that block, so the third failure is logged as the second page.
        emit games()->sigQrCodeQuery(1345, "g", "u", 0, "", 7);
        emit games()->sigQrCodeQuery(1345, "g", "u", 0, "", 7);
        failedPages = log.count("qrcode failed,show failed page");
        EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::FailurePage);
        emit dialog->onReAttached();
        emit games()->sigQrCodeQuery(1345, "g", "u", 0, "", 7);
        failedPages = log.count("qrcode failed,show failed page");
        // The success for game 8 must be ignored. The one for game 7 comes twice, and the later
        // count of one ticket request shows that the repeat did nothing.
        emit games()->sigQrCodeQuery(0, "g", "u", 2, "c", 8);
        emit games()->sigQrCodeQuery(0, "g", "u", 2, "c", 7);
        emit games()->sigQrCodeQuery(0, "g", "u", 2, "c", 7);
        EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::SuccessPage);
    }});
    emit varsk->sigLoginUseQrCode(7);
    ASSERT_TRUE(waitUntil([&] { return answers.left() == 0 && dialog.isNull(); }));
    EXPECT_EQ(failedPages, 2) << "once, and again after the dialog was attached again";
    EXPECT_EQ(log.count("getTickFromServer,m_gameId:7"), 1) << log.text();
    // With the dialog gone, a late answer only leaves a log line.
    emit games()->sigQrCodeQuery(0, "g", "u", 2, "c", 7);
    EXPECT_EQ(log.count("[onQrCodeQuery] m_qrCodeDlg is null, gameId:7, resCode:0, status:2"), 1);
}

TEST_F(StateQrCodeTest, TheSignOutConfirmationClosesTheQrCodeDialog)
{
    auto widget = widgetIn(fsm::kStart);
    QPointer<KivQrCodeDialog> dialog;
    ModalAnswers answers({[&](QDialog *shown) {
        dialog = qobject_cast<KivQrCodeDialog *>(shown);
        // Emitted from within the open dialog. No code was answered, so only the sign-out can be
        // what closes it.
        emit ModelProvider::getModel<UserSessionModel>()->sigLogoutConfirm();
    }});
    emit ModelProvider::getModel<VarskModel>()->sigLoginUseQrCode(7);
    ASSERT_TRUE(waitUntil([&] { return answers.left() == 0 && dialog.isNull(); }));
}

// Nothing is emitted by hand for the answer here: the server marks the code as confirmed, and the
// client has to learn of it by its own polling, close the dialog, keep the code and ask for the
// ticket.
TEST_F(StateQrCodeTest, TheConfirmedCodeAtTheServerLeadsToTheTicketAndTheDialogsClose)
{
    auto widget = widgetIn(fsm::kStart);
    QPointer<KivQrCodeDialog> dialog;
    QString confirmedCode;
    ModalAnswers answers({[&](QDialog *shown) {
        dialog = qobject_cast<KivQrCodeDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        const QList<DevServer::Request> images = server.requestsTo("/tolv/api/qrcode/image");
        // Exactly one image was fetched when the dialog shows, so the uuid in its query belongs to
        // the code on display.
        ASSERT_EQ(images.size(), 1);
        const QString uuid = QUrlQuery(QString::fromUtf8(images.first().query))
                                 .queryItemValue(QStringLiteral("uuid"));
        // The player scans and confirms on the phone.
        confirmedCode = server.command({{"cmd", "webapi.qrcode"}, {"uuid", uuid}, {"action", "confirm"}})
                            .value("code")
                            .toString();
    }});
    emit ModelProvider::getModel<VarskModel>()->sigLoginUseQrCode(7);
    ASSERT_TRUE(waitUntil([&] { return answers.left() == 0 && dialog.isNull(); }));
    ASSERT_FALSE(confirmedCode.isEmpty());
    EXPECT_EQ(games()->getQrCodeLoginCode(7), confirmedCode.toStdString());
    // Waited for separately, since the ticket request may reach the server only after the dialog
    // has closed.
    ASSERT_TRUE(waitUntil(
        [&] { return !server.requestsTo("/app/v1/third_party_account/ticket").isEmpty(); }));
    const QUrlQuery ticket(
        QString::fromUtf8(server.requestsTo("/app/v1/third_party_account/ticket").first().query));
    EXPECT_EQ(ticket.queryItemValue(QStringLiteral("app_id")), QStringLiteral("7"));
}

// ---- process states and the short exit ----

TEST_F(StateChecksTest, AShortExitUnderAnAlternateIdShowsTheDialog)
{
    // The button belongs to game 45, while the process reports below come in under 58, which is
    // matched to it for the short exit only.
    auto widget = widgetIn(fsm::kStart, 45);
    CommonDataType::GameLifecycleMonitorConf conf;
    conf.threshold = 30;
    conf.tips = "%1 left early";
    conf.link = "https://127.0.0.1:18443/feedback";
    // The monitor settings reach the view model with the startup answer, so it must come before
    // the start.
    emit games()->sigCheckStartupCheckAck(45, true, {}, conf);
    viewModelOf(*widget).startGame(45);
    // Remembered here because the reports under 58 must leave the button's state alone.
    const int afterStart = state(*widget);
    const auto ipc = ModelProvider::getModel<IpcModel>();
    LogCapture log;
    emit ipc->sigGameStatus(58, ui::Started);
    // Ten seconds between Started and Closed stay below the threshold of 30, so the exit counts as
    // short.
    now += 10;
    emit ipc->sigGameStatus(58, ui::Closed);
    EXPECT_EQ(log.count("[lifecycle] game 45 short exit detected, show tips dialog"), 1)
        << log.text();
    EXPECT_EQ(state(*widget), afterStart) << "58 is not the start id of 45";
    // The dialog opens once the account's name is known (the bound is only against a hang).
    ASSERT_TRUE(QTest::qWaitFor([] {
        return openDialogButton("Missing_Game_File_Repair_Btn") && openDialogButton("game_crash_feedback");
    }, 30000));

    emit ipc->sigGameStatus(58, ui::Closed);
    EXPECT_EQ(log.count("short exit detected"), 1) << "a Closed without a Started";
    emit ipc->sigGameStatus(136, ui::Started);
    EXPECT_EQ(log.count("[lifecycle]"), 2);
}

// ---- account and page events ----

TEST_F(StateChecksTest, TheBrindleSwitchReplaysTheRecordedStateOfAnIdleButton)
{
    install(131);
    auto widget = makeWidget(131);
    auto &machine = machineOf(*widget);
    const auto brindle = ModelProvider::getModel<BrindlePartyModel>();
    // The report puts Started on record for 131, which the second switch below then finds.
    emit ModelProvider::getModel<IpcModel>()->sigGameStatus(131, ui::Started);

    // The first id of the signal is the one whose record is replayed. For 136 there is none, so
    // the button stays in Start; with 131 first, the recorded Started is applied.
    emit brindle->sigGameIdSwitched(136, 131);
    EXPECT_EQ(machine.current(), machine.state(fsm::kStart)) << "nothing recorded for 136";

    emit brindle->sigGameIdSwitched(131, 136);
    EXPECT_EQ(machine.current(), machine.state(fsm::kStarted));

    // Closed brings the button back from Started, and Verify then makes it busy.
    feed(machine, {ui::Closed, CGDownloadCode::Verify});
    const fsm::State *busy = machine.current();
    // Makes sure that the button really left Start; otherwise the last check would be made on an
    // idle button.
    ASSERT_NE(busy, machine.state(fsm::kStart));
    emit brindle->sigGameIdSwitched(131, 136);
    EXPECT_EQ(machine.current(), busy) << "a busy button is left alone";
}

TEST_F(StateChecksTest, AShutDownGameGoesOfflineAndBack)
{
    auto widget = widgetIn(fsm::kStart);
    QSignalSpy shutdown(games().get(), &MyGamesModel::sigGameShutdown);
    // Stored after the widget was built, so the button learns of it only through the switch
    // signal, which makes it read the entry again.
    storeEntry(7, QStringLiteral("\"shutdown\": 1"));
    emit games()->sigSwitchGame(7);
    EXPECT_EQ(state(*widget), 31);
    ASSERT_EQ(shutdown.count(), 1);
    EXPECT_EQ(shutdown.at(0).at(1).toBool(), true);
    EXPECT_EQ(shutdown.at(0).at(2).toBool(), false);

    // Empty fields leave an entry with the id alone, so the shutdown mark is gone and the next
    // switch restores Start.
    storeEntry(7, {});
    emit games()->sigSwitchGame(7);
    EXPECT_EQ(state(*widget), 13);
    // The signal is sent for the way back as well as for the shutdown.
    EXPECT_EQ(shutdown.count(), 2);
}

} // namespace
