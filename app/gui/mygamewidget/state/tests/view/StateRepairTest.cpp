// Verification, repair, the check after a crash, the crash notice and the uninstall roads of the
// state button.
#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"

#include "ControlStyle.h"
#include "FeedbackTokenModel.h"
#include "GameRepositionModel.h"
#include "GameStateModel.h"
#include "KivDialogGameCrashed.h"
#include "KivMainViewManager.h"
#include "KivPushDialog.h"
#include "KivPushDigest.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepairDialogs.h"
#include "RepairModel.h"
#include "RepositoryModel.h"

#include "DiskLayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace {

using namespace CGDownloadCode;
// Over the shown main window, the parent of the menu and the dialogs.
class StateRepairTest : public GameStateViewTest
{
protected:
    // Runs before each test body; shown() and the dialog lookups search beneath this window.
    StateRepairTest() { showMainWindow(); }
};

// Answers the next modal dialog from inside the event loop it runs.
void answerModal(const char *textKey)
{
    // Must be called before the code that opens the dialog: that call blocks in the dialog's own
    // event loop, and the zero timer fires there. The lambda keeps just the pointer, so `textKey`
    // has to outlive the call, as a string literal does.
    QTimer::singleShot(0, [textKey] { EXPECT_TRUE(DialogTest::pressDialogButton(textKey)); });
}

// The notice window is a top-level widget, so it is looked for among the application's windows
// rather than under the main window. Returns null while none is visible.
KivPushDialog *pushDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<KivPushDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A copy of the stand-in game at `path` that runs until it is ended.
void placeWaitingGame(const QString &path)
{
    // QFile::copy() creates no folders and does not overwrite, so the folder is made first and
    // `path` must be free.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), path));
    // The script lies beside the copy under the same name plus ".script". The file object closes
    // when the function ends, so the line is on disk before a caller starts the program.
    QFile script(path + QStringLiteral(".script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("wait-usr1\n");
}

// The test emits the repair model's signals itself, so no files are really verified. In
// sigVerifyDone the last argument is true for damaged files.
TEST_F(StateRepairTest, AVerificationOffersTheRepairOnlyForDamagedFiles)
{
    install(7);
    auto widget = makeWidget(7);
    const auto repair = ModelProvider::getModel<RepairModel>();
    QSignalSpy repairs(repair.get(), &RepairModel::sigReuqestRepair);

    // Plants the crash mark, so that keeping it after damage and dropping it after a good result
    // can both be observed.
    repository()->setGameCrashRepairState(7, 1);
    emit repair->sigVerifyStart(7, 0);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 20);
    emit repair->sigVerifyDone(7, 0, true);
    EXPECT_TRUE(repository()->hasGameCrashRepairState(7)) << "damaged files keep the mark";
    // The repair is requested after the player confirms, not by the result itself.
    ASSERT_TRUE(pressDialogButton("confirm"));
    ASSERT_EQ(repairs.count(), 1);
    EXPECT_EQ(repairs.first().at(0).toInt(), 7);

    emit repair->sigVerifyDone(7, 0, false);
    EXPECT_FALSE(repository()->hasGameCrashRepairState(7)) << "good files drop the mark";
    EXPECT_NE(openDialogButton("confirm"), nullptr) << "the all-good notice";

    emit repair->sigVerifyDone(8, 0, false);
    EXPECT_EQ(repairs.count(), 1);
}

// A passed check, and "ignore" after a failed one, go on with the start.
TEST_F(StateRepairTest, APassedOrIgnoredValidityCheckGoesOnWithTheStart)
{
    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid);
        install(9);
        // With this flag the failed check offers "ignore", which the second round presses.
        storeEntry(9, QStringLiteral("\"extend_data\": {\"can_ignore_protection_files_fail\": true}"));
        auto widget = makeWidget(9);
        const auto repair = ModelProvider::getModel<RepairModel>();
        LogCapture log;
        emit repair->sigCheckValidatyStart(9);
        emit repair->sigCheckValidatyDone(9, valid);
        // A passed check needs no answer, so a button is pressed in the failed round alone.
        if (!valid) {
            ASSERT_TRUE(pressDialogButton("ignore"));
        }
        // Both lines are needed: the first shows that the start went on, the second that it did
        // not request another check, which after "ignore" would lead back to the same question.
        EXPECT_TRUE(log.contains("afterCommonBuild gameId=9"));
        EXPECT_FALSE(log.contains("emit sigCheckValidatyReq 9")) << "not checked again";
    }
}

// Covers both answers for both kinds of game. A strict game offers "cancel" where an ignorable one
// offers "ignore", and in both kinds "confirm" asks for the repair.
TEST_F(StateRepairTest, AFailedValidityCheckLetsOnlyAnIgnorableGameStart)
{
    const struct
    {
        const char *name;
        bool ignorable;
        const char *answer;
        int uiStateId; // after the answer; -1: not looked at
        int repairRequests;
    } rows[] = {
        // The start goes on from here (APassedOrIgnoredValidityCheckGoesOnWithTheStart).
        {"ignorable, ignore", true, "ignore", -1, 0},
        {"ignorable, repair", true, "confirm", -1, 1},
        {"strict, declined", false, "cancel", 13, 0},
        {"strict, repair", false, "confirm", -1, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The two kinds use different games, so the flag stored for game 9 cannot reach the strict
        // rows of game 7.
        const int gameId = row.ignorable ? 9 : 7;
        install(gameId);
        storeEntry(gameId, row.ignorable
                               ? QStringLiteral("\"extend_data\": {\"can_ignore_protection_files_"
                                                "fail\": true}")
                               : QString());
        auto widget = makeWidget(gameId);
        const auto repair = ModelProvider::getModel<RepairModel>();
        // This road asks through sigReuqestRepairV2, whereas a confirmed verification uses
        // sigReuqestRepair; a spy on the other signal would count nothing.
        QSignalSpy repairs(repair.get(), &RepairModel::sigReuqestRepairV2);
        emit repair->sigCheckValidatyStart(gameId);
        emit repair->sigCheckValidatyDone(gameId, false);
        ASSERT_TRUE(pressDialogButton(row.answer));
        EXPECT_EQ(repairs.count(), row.repairRequests);
        // Declining leaves id 13, the one an installed game also has in
        // AnAssociatedInstallationTakesItsLook.
        if (row.uiStateId != -1) {
            EXPECT_EQ(machineOf(*widget).uiStateId(), row.uiStateId);
        }
    }
}

// Whether a shown label of the main window's dialogs reads the translation of `textKey`.
bool shown(const char *textKey)
{
    // The whole text must match, so a label that merely contains the translation does not count,
    // nor does one in a hidden dialog.
    for (QLabel *label : getMainWindow()->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == kivTr(textKey))
            return true;
    }
    return false;
}

// A running repair ends in Start either way; the player reads its outcome in the dialog, and a
// failure (here the downloader program's 302) never shows the success text.
TEST_F(StateRepairTest, ARunningRepairEndsInStartWithTheDialogOfItsOutcome)
{
    // Each case names the text that must appear and the one that must not, so a dialog showing
    // both or the wrong one fails.
    const struct
    {
        const char *name;
        bool success;
        const char *text;
        const char *notText;
    } cases[] = {
        {"success", true, "game-repair-done-with-no-error", "game-repair-done-with-error"},
        {"failure", false, "game-repair-done-with-error", "game-repair-done-with-no-error"},
    };
    useLanguage(QStringLiteral("zh_Hans"));
    install(7);
    auto widget = makeWidget(7);
    const auto repair = ModelProvider::getModel<RepairModel>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emit repair->sigRepairStart(7);
        // Makes sure the repair is really running; otherwise the later check for StartState would
        // pass without any transition.
        ASSERT_EQ(machineOf(*widget).current()->name(), "RepairingState");
        if (c.success)
            emit repair->sigRapairSuccess(7);
        else
            emit repair->sigRepairError(7, 10485760, 302);
        // Read straight after the signal with no event loop in between, so the state has to change
        // within the emit.
        EXPECT_EQ(machineOf(*widget).current()->name(), "StartState");
        EXPECT_TRUE(shown(c.text));
        EXPECT_FALSE(shown(c.notText));
        // Closes the dialog before the next case. Left open, the success text would still be
        // visible in the failure case and break its shown(c.notText) check.
        ASSERT_TRUE(pressDialogButton("confirm"));
    }
}

// Sends three errors: the pair -9999, -9999 has to show the "download-tools-miss" text, and the
// two that follow must share a dialog.
TEST_F(StateRepairTest, RepairErrorsReuseOneDialogAndNameMissingTools)
{
    install(7);
    auto widget = makeWidget(7);
    const auto repair = ModelProvider::getModel<RepairModel>();

    emit repair->sigRepairError(7, -9999, -9999);
    ASSERT_NE(openDialogButton("confirm"), nullptr);
    EXPECT_TRUE(shown("download-tools-miss"));
    ASSERT_TRUE(pressDialogButton("confirm"));

    // The second error arrives while the first one's dialog is unanswered. findChildren() counts
    // hidden dialogs as well, so a size of one means that no further dialog was created at all.
    emit repair->sigRepairError(7, 1024, 3);
    emit repair->sigRepairError(7, 2048, 3);
    EXPECT_EQ(getMainWindow()->findChildren<RepairNotOKDialog *>().size(), 1);

    emit repair->sigRapairSuccess(7);
    EXPECT_FALSE(repository()->hasGameCrashRepairState(7));
}

TEST_F(StateRepairTest, TheCrashCheckAsksFirstForTypeOneAndMarksValidFiles)
{
    install(7);
    auto widget = makeWidget(7);
    const auto repair = ModelProvider::getModel<RepairModel>();
    QSignalSpy crashRepairs(repair.get(), &RepairModel::sigReuqestCrashRepair);

    // A valid installation after a crash is marked as checked.
    emit repair->sigCrashRepairCheckValidatyStart(7);
    // True stands for intact files: the stored state becomes 2, unlike the 1 that the verification
    // test plants, and no crash repair is requested.
    emit repair->sigCrashRepairCheckValidatyDone(7, true);
    EXPECT_EQ(repository()->gameCrashRepairState(7), 2);
    EXPECT_EQ(crashRepairs.count(), 0);
}

// The crash repair ends the game's own copies only: one of the same name outside the install
// folder keeps running.
TEST_F(StateRepairTest, ACrashRepairEndsOnlyTheGamesProcessesInsideItsFolder)
{
    install(7);
    const QString folder = repository()->installPath(7);
    const QString inside = folder + QStringLiteral("/bin/skyward.exe");
    // Has the same file name as the copy inside, so matching processes by name alone would end
    // this one too.
    const QString outside = QDir::home().filePath(QStringLiteral("elsewhere/skyward.exe"));
    placeWaitingGame(inside);
    placeWaitingGame(outside);
    // The trailing commas leave empty names in the list; the process lookup has to cope with them
    // and still spare the outside copy.
    repository()->setRunningProcessName(7, QStringLiteral("skyward.exe,,"));
    QProcess insideGame, outsideGame;
    insideGame.start(inside, QStringList());
    outsideGame.start(outside, QStringList());
    ASSERT_TRUE(insideGame.waitForStarted());
    ASSERT_TRUE(outsideGame.waitForStarted());
    auto widget = makeWidget(7);
    const auto repair = ModelProvider::getModel<RepairModel>();
    // The repair asks for its channel when it starts: by then the game has ended.
    const auto misc = ModelProvider::getModel<MiscModel>();
    // Taken while the process runs, because processId() returns 0 once QProcess has noticed the
    // exit.
    const quint32 insidePid = quint32(insideGame.processId());
    // Empty until the repair asks for its channel, which keeps "not asked yet" apart from "asked,
    // and the game was gone".
    std::optional<bool> runningAtRepair;
    // The direct connection runs the lambda inside the emit, so it samples the process at the very
    // moment the repair starts. A queued call would look later and could miss a repair that began
    // too early.
    QObject::connect(misc.get(), &MiscModel::sigInitZmqFromRepair, misc.get(),
                     [&](int) { runningAtRepair = Util::isProcessAlive(insidePid); },
                     Qt::DirectConnection);

    // A failed check after a crash opens a question, and confirming it sets off both the ending of
    // the processes and the repair.
    emit repair->sigCrashRepairCheckValidatyStart(7);
    emit repair->sigCrashRepairCheckValidatyDone(7, false);
    ASSERT_TRUE(pressDialogButton("confirm"));
    // The processes need not be gone when the button press returns, so the event loop runs until
    // the repair has asked or 30 seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runningAtRepair.has_value(); }, 30000));
    EXPECT_FALSE(*runningAtRepair);

    // If the event loop has already handled the exit, waitForFinished() returns false, so the
    // state is tested first.
    EXPECT_TRUE(insideGame.state() == QProcess::NotRunning || insideGame.waitForFinished(30000));
    // Lets work still queued in the pool finish, so that a late attempt to end processes falls
    // before the outside copy is looked at.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(outsideGame.state(), QProcess::Running);
    // This copy waits until it is ended, so the test has to end it itself.
    outsideGame.kill();
    outsideGame.waitForFinished();
}

// The crash notice of game 38 is a local tip: its title and abstract are texts, it names no
// picture, and its click restores the client.
TEST_F(StateRepairTest, TheCrashNoticeIsALocalTipThatRestoresTheClient)
{
    install(38);
    // The name is stored because the notice's abstract begins with it.
    storeEntry(38, QStringLiteral("\"app_name\": \"Ashen Vale\""));
    repository()->setShowPush(true);
    MainWindow *main = getMainWindow();
    auto widget = makeWidget(38);

    emit ModelProvider::getModel<GameStateModel>()->sigGameRunningCrashed(38, 3);
    ASSERT_EQ(getMainWindow()->findChildren<KivDialogGameCrashed *>().size(), 1);
    // The card may arrive after the signal returns, so the test waits for a notice window with
    // exactly one card before reading it.
    ASSERT_TRUE(QTest::qWaitFor([] { return pushDialog() && pushDialog()->cards().size() == 1; }));
    KivPushDigest *card = pushDialog()->cards().first();
    // A reference into the card, so it may be used just as long as the card exists.
    const CommonDataType::Notification &notice = card->notification();
    EXPECT_EQ(notice.id, 101);
    EXPECT_EQ(notice.relate_type, 101);
    EXPECT_EQ(QString::fromStdString(notice.msg_data.msg_title), kivTr("game_crash_tip"));
    // The abstract has two lines: the game's name, then the translated tip about the graphics
    // driver.
    EXPECT_EQ(QString::fromStdString(notice.msg_data.msg_abstract),
              QStringLiteral("Ashen Vale\n") + kivTr("graphics-card-driver-version-low-tips2"));
    EXPECT_TRUE(notice.msg_data.msg_side_img.empty());
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("pushPicture")), nullptr);

    // The window is minimised first, so that the click has something to undo.
    main->showMinimized();
    QTest::mouseClick(card->findChild<QWidget *>(QStringLiteral("pushBackWidget")), Qt::LeftButton);
    EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);
}

// Two reasons for silence: game 7 is not the game concerned, and game 38 has used up its limit.
TEST_F(StateRepairTest, ACrashNoticeComesOnlyForGame38BelowItsCrashLimit)
{
    for (const int gameId : {7, 38}) {
        install(gameId);
        repository()->setShowPush(true);
        auto widget = makeWidget(gameId);
        if (gameId == 38) {
            // Three crashes are recorded beforehand. The signal is the same as in
            // TheCrashNoticeIsALocalTipThatRestoresTheClient, where none were recorded and the
            // dialog came, so the stored count makes the difference.
            for (int i = 0; i < 3; ++i)
                repository()->setGameRunCrashedCount(38);
        }
        LogCapture log;
        emit ModelProvider::getModel<GameStateModel>()->sigGameRunningCrashed(gameId, 3);
        EXPECT_TRUE(getMainWindow()->findChildren<KivDialogGameCrashed *>().isEmpty());
        EXPECT_FALSE(log.contains("crash dialog follows"));
    }
}

// An install folder that is a root, a drive's designation or unknown is never removed: the
// player is sent to customer service and the logs are uploaded.
TEST_F(StateRepairTest, AGameAtARootIsNeverUninstalled)
{
    // The empty string stands for an unknown folder. The home directory and every drive the disk
    // layer reports are tried as well, so the list's length depends on the machine.
    QStringList roots{QString(), QStringLiteral("/"), QDir::homePath()};
    roots += platform::DiskLayer::instance()->drives();
    install(7);
    auto widget = makeWidget(7);
    const auto feedback = ModelProvider::getModel<FeedbackTokenModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    for (const QString &root : roots) {
        SCOPED_TRACE(root.toStdString());
        repository()->setInstallPath(7, root);
        // New spies in each round start from zero, so the counts belong to the root being tried.
        QSignalSpy tokens(feedback.get(), &FeedbackTokenModel::sigGetFeedbackToken);
        QSignalSpy uploads(misc.get(), &MiscModel::sigSilentUploadAllLog);
        QSignalSpy removals(games().get(), &MyGamesModel::sigUninstalled);
        // Queued before the action, because onUninstallAction() runs the modal dialog and returns
        // only after it is answered.
        answerModal("contact-customer-service");
        viewModelOf(*widget).onUninstallAction();
        EXPECT_EQ(uploads.count(), 1);
        // The token request may come during the action or later. Testing the count first avoids
        // waiting for a second signal that would not come.
        EXPECT_TRUE(tokens.count() == 1 || tokens.wait());
        EXPECT_EQ(removals.count(), 0);
    }
    // After all rounds the game's file is still there, although the home directory above it was
    // among the folders tried.
    EXPECT_TRUE(QFile::exists(QDir::home().filePath(QStringLiteral("games/7/game.bin"))));
}

// The second argument of sigUninstalled tells the cases apart: 55 is a single DLC, while
// 2147483647, the largest 32-bit signed integer, stands for the whole game.
TEST_F(StateRepairTest, RemovalNoticesActOnlyForTheWholeGame)
{
    install(7);
    auto widget = makeWidget(7);
    reach(machineOf(*widget), fsm::kUninstalling);
    ASSERT_EQ(machineOf(*widget).uiStateId(), 12);

    emit games()->sigUninstalled(7, 55);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 12) << "a DLC's removal changes nothing";

    // The version and the folder go first, because the state is then read anew from the store;
    // with them in place the game could still count as installed.
    repository()->setVersionCode(7, QString());
    QDir(repository()->installPath(7)).removeRecursively();
    emit games()->sigUninstalled(7, 2147483647);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 1) << "reset from the store: Download";
}

// After a whole game's removal a game of group 132 checks its build information again, in any
// state and at once.
TEST_F(StateRepairTest, AGroup132GameChecksItsBuildAfterTheRemoval)
{
    // Game 7 goes the same way as a control: both games end in state 1, but the log line may
    // appear for 132 alone.
    for (const int gameId : {7, 132}) {
        SCOPED_TRACE(gameId);
        install(gameId);
        auto widget = makeWidget(gameId);
        reach(machineOf(*widget), fsm::kUninstalling);
        repository()->setVersionCode(gameId, QString());
        QDir(repository()->installPath(gameId)).removeRecursively();
        // Capturing begins just before the removal notice, so a build check made while the widget
        // was set up is not mistaken for this one.
        LogCapture log;
        emit games()->sigUninstalled(gameId, 2147483647);
        EXPECT_EQ(machineOf(*widget).uiStateId(), 1);
        EXPECT_EQ(log.contains("updateBuildInfo: about to check game build info."), gameId == 132);
    }
}

// The flag in sigRemoveGameFromServer tells whether the removal succeeded: true causes no shutdown
// report, false brings state id 31 and exactly one report.
TEST_F(StateRepairTest, AFailedRemovalFromTheLibraryRestoresAndReportsAgain)
{
    install(7);
    auto widget = makeWidget(7);
    reach(machineOf(*widget), fsm::kOffline);
    // Moves the machine on from kOffline with an event, so that the failed removal has a state to
    // return from.
    feed(machineOf(*widget), {CGDownloadCode::Uninstalling});
    QSignalSpy shutdowns(games().get(), &MyGamesModel::sigGameShutdown);

    emit games()->sigRemoveGameFromServer(7, true);
    EXPECT_EQ(shutdowns.count(), 0);
    emit games()->sigRemoveGameFromServer(7, false);
    ASSERT_EQ(shutdowns.count(), 1);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 31);
    EXPECT_EQ(shutdowns.first(), (QVariantList{7, true, false}));
}

// Code 0 is a failure that is merely logged, code 1 a finished installation, and code 2 an
// unfinished download, which gives id 5 instead of 13.
TEST_F(StateRepairTest, AnAssociatedInstallationTakesItsLook)
{
    const struct
    {
        int code;
        bool dialog;
        int uiStateId;
    } rows[] = {{0, false, 13}, {1, true, 13}, {2, true, 5}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        // An unfinished download is found for a game not yet installed.
        const int gameId = row.code == 2 ? 8 : 7;
        // Game 8 stays uninstalled for code 2, so its look cannot come from an installation that
        // was already there.
        if (row.code != 2)
            install(gameId);
        auto widget = makeWidget(gameId);
        LogCapture log;
        // Queued just for the codes that open a dialog; for code 0 the timer would find no button
        // to press and fail the test.
        if (row.dialog)
            answerModal("ok");
        emit ModelProvider::getModel<GameRepositionModel>()->sigRepositionFinish(gameId, row.code);
        EXPECT_EQ(log.contains("[rp] associate game failure"), row.code == 0);
        EXPECT_EQ(log.contains("[rp] associate game succ"), row.dialog);
        EXPECT_EQ(machineOf(*widget).uiStateId(), row.uiStateId);
    }
}

} // namespace
