// The client's exit with and without a running game (a stand-in game the runtime model tracks),
// its restart into the same program or a new version's (the recording stand-in program), and the
// platform-update reminders.
#include "MainWindowViewModelTest.h"

#include "SpdLog.h"
#include "AppModels.h"
#include "ControlStyle.h"
#include "DialogBase.h"
#include "File.h"
#include "FloatConfirmTips.h"
#include "IpcModel.h"
#include "KivToast.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "Runner.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// A copy of the recording stand-in program at `path` that follows `script`.
bool placeStandIn(const QString &path, const QByteArray &script)
{
    // QFile::copy does not create folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The script lies beside the program under the program's own name plus a suffix, so several
    // copies can each follow their own.
    QFile scriptFile(path + QStringLiteral(".script"));
    // QFile::copy refuses to overwrite, so a second placement at the same path returns false. A
    // short write counts as failure as well; the script is flushed and closed when the function
    // returns.
    return QFile::copy(QStringLiteral(ZG_POSTHOOK), path) && scriptFile.open(QIODevice::WriteOnly)
           && scriptFile.write(script) == script.size();
}

// The stand-in's first record line; empty until it has written one.
QJsonObject firstRecord(const QString &program)
{
    // The record lies beside the program that wrote it, so its place also tells which copy was
    // started.
    QFile record(program + QStringLiteral(".record"));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = record.readLine();
    // A line without its newline is still being written and counts as no record. Callers can
    // therefore poll until the object is not empty and never parse half a line.
    return line.endsWith('\n') ? QJsonDocument::fromJson(line).object() : QJsonObject();
}

// A game that runs: the stand-in program in its install folder, waiting, recorded by the runtime
// model as the game's process and counted as running.
class RunningGame
{
public:
    static constexpr int kGameId = 501;

    // Starts the process first, because the models are then told its real process id. The last
    // check makes sure that the client really sees a running game before a test relies on it.
    explicit RunningGame(const QString &root)
        : m_program(root + QStringLiteral("/games/501/game"))
    {
        EXPECT_TRUE(placeStandIn(m_program, "wait-usr1\n"));
        m_process.start(m_program, QStringList());
        EXPECT_TRUE(m_process.waitForStarted());
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        repository->setRunningProcessName(kGameId, QStringLiteral("game"));
        repository->setInstallPath(kGameId, QFileInfo(m_program).absolutePath());
        repository->setRunningPids(kGameId, QString::number(m_process.processId()));
        const auto ipc = ModelProvider::getModel<IpcModel>();
        ipc->updateGameExePidAndPath(kGameId, int(m_process.processId()), m_program);
        // Status 0 is the one that counts as running, which the next line confirms.
        ipc->updateGameStatus(kGameId, 0);
        EXPECT_FALSE(ipc->hasNoRunningGame());
    }

    ~RunningGame()
    {
        // The game is reported closed before the process is killed. The test for null covers the
        // case that the model is no longer available at this point.
        if (const auto ipc = ModelProvider::getModel<IpcModel>())
            ipc->onCloseGame(kGameId);
        // A test may already have ended the game through the exit, so a kill is sent only to a
        // process that is still there, and waiting for it keeps it from outliving the sandbox.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool ends() { return m_process.waitForFinished(MainWindowViewModelTest::kWaitMs); }
    bool runs() const { return m_process.state() == QProcess::Running; }

private:
    QString m_program;
    QProcess m_process;
};

// The button of `key` in a dialog or panel.
QPushButton *exitButton(QWidget *dialog, const char *key)
{
    // Looks the button up by its translated text, so it works on dialogs and floats alike. The
    // result is null when no button has that text; callers that click at once depend on the button
    // being there.
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == kivTr(key))
            return button;
    return nullptr;
}

} // namespace

// The order is taken from three records: signals noted in a list, calls on the recording window,
// and the log. The emit runs the whole exit before it returns, so nothing has to be waited for.
TEST_F(MainWindowViewModelTest, WithoutARunningGameTheExitRunsItsStepsInOrder)
{
    QStringList steps;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    MainWindow *main = getMainWindow();
    QObject::connect(games.get(), &MyGamesModel::sigBeforeExit, &viewModel,
                     [&] { steps << QStringLiteral("games before exit"); });
    QObject::connect(misc.get(), &MiscModel::sigBeforeExit, &viewModel, [&] {
        // The visibility is read inside the signal handler, so the "0" expected below proves that
        // the window was already hidden at this step and not merely at the end.
        steps << QStringLiteral("misc before exit, window shown: %1").arg(main->isVisible());
    });
    // Drops the calls made during set-up, so that the list holds only those of the exit.
    window.calls.clear();
    LogCapture log;

    emit games->sigExit();
    EXPECT_EQ(viewModel.exitConfirmDialog(), nullptr) << "no question";
    EXPECT_EQ(steps, (QStringList{"games before exit", "misc before exit, window shown: 0"}));
    EXPECT_EQ(window.calls, QStringList{"prepareForExit"});
    // The end of the process is noted as text and not carried out, which lets the test go on and
    // look at the result.
    EXPECT_EQ(processEnds, QStringList{"terminate"});
    std::vector<std::string> order;
    // Keeps just the log lines of the two steps in question, so other log output between them does
    // not disturb the comparison.
    for (const LogCapture::Line &line : log.lines())
        if (line.text.find("exitFunc") != std::string::npos
            || line.text.find("killAllRunningProcess") != std::string::npos)
            order.push_back(line.text);
    EXPECT_EQ(order, (std::vector<std::string>{"[exit] exitFunc: killing all processes",
                                               "killAllRunningProcess"}));
    EXPECT_EQ(countOf(eventsUpToNow(), "close_launcher"), 1);
}

TEST_F(MainWindowViewModelTest, WithARunningGameOnlyTheForceButtonExitsAndEndsTheGame)
{
    RunningGame game(sandbox.path());
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    struct Row
    {
        const char *name;
        std::function<void(QDialog *)> answer;
    };
    // Four ways of leaving the question without agreeing. The sign-out is not a click at all, yet
    // it has to close the dialog with the same result.
    const Row stays[] = {
        {"exit-confirm-reject", [](QDialog *d) { exitButton(d, "exit-confirm-reject")->click(); }},
        {"Escape", [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"the frame's close button",
         [](QDialog *d) { qobject_cast<DialogBase *>(d)->closeButton()->click(); }},
        {"a passive sign-out", [&](QDialog *) { emit session->sigPassiveLogout(); }},
    };
    for (const Row &row : stays) {
        SCOPED_TRACE(row.name);
        emit games->sigExit();
        // A QPointer, because the dialog is deleted after the answer and the test waits for the
        // pointer to turn null.
        QPointer<QDialog> dialog = viewModel.exitConfirmDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(qobject_cast<TextDialogBase *>(dialog.data())->text(),
                  kivTr("exit_kill_game_text"));
        EXPECT_EQ(qobject_cast<DialogBase *>(dialog.data())->titleLabel()->text(),
                  kivTr("exit-confirm-title"));
        // With this Qt setting off, closing the last window does not end the application while the
        // question is open. Staying has to turn it on again, which is waited for below.
        EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
        if (&row == &stays[0])
            EXPECT_TRUE(saveShot(dialog.data(), QStringLiteral("ExitQuestion")));

        row.answer(dialog);
        // Waits for both effects together, since the dialog's deletion needs the event loop to
        // run.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.isNull() && QApplication::quitOnLastWindowClosed(); }, kWaitMs));
        EXPECT_EQ(viewModel.exitConfirmDialog(), nullptr);
        EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
        // Staying means that no end of the process was asked for and that the game goes on; the
        // next row depends on the game still running, or no question would appear.
        EXPECT_TRUE(processEnds.isEmpty());
        EXPECT_TRUE(game.runs());
    }

    emit games->sigExit();
    QDialog *dialog = viewModel.exitConfirmDialog();
    ASSERT_NE(dialog, nullptr);
    // The one answer that exits. The end is noted before the click returns, while the game's
    // process is given time to stop.
    exitButton(dialog, "force_exit")->click();
    EXPECT_EQ(processEnds, QStringList{"terminate"});
    EXPECT_EQ(viewModel.exitConfirmDialog(), nullptr);
    EXPECT_TRUE(game.ends()) << "the game's process is ended";
    // The rejection the button caused on its way does not count as staying.
    QCoreApplication::processEvents();
    // Still a single entry after the pending events have run, so a late rejection neither ends the
    // process twice nor takes the exit back.
    EXPECT_EQ(processEnds, QStringList{"terminate"});
}

TEST_F(MainWindowViewModelTest, UnderWineASecondExitRaisesTheOpenQuestionElseAsksAgain)
{
    RunningGame game(sandbox.path());
    const auto games = ModelProvider::getModel<MyGamesModel>();
    LogCapture log;

    emit games->sigExit();
    QPointer<QDialog> first = viewModel.exitConfirmDialog();
    ASSERT_TRUE(first);
    // Outside Wine the first dialog stays open and the view model now points to the newer one, so
    // both pointers are kept for closing at the end.
    emit games->sigExit();
    QPointer<QDialog> second = viewModel.exitConfirmDialog();
    EXPECT_NE(second.data(), first.data()) << "outside Wine a second question guards the newer";

    // Sets the Wine answer for the rest of the test and clears it in the destructor, so an early
    // return from a failed ASSERT does not leave it set for later tests.
    struct UnderWine
    {
        UnderWine() { Util::setRunningUnderWineAnswer([] { return true; }); }
        ~UnderWine() { Util::setRunningUnderWineAnswer({}); }
    } underWine;
    emit games->sigExit();
    EXPECT_EQ(viewModel.exitConfirmDialog(), second.data());
    EXPECT_EQ(log.count("dialog already shown (Wine), raising"), 1);
    // Three exits gave two dialogs: the first two each logged a question, and the third only
    // raised the one that was open.
    EXPECT_EQ(log.count("game running, showing confirm dialog"), 2);
    // Both dialogs have to be answered, as the older one was not closed by the newer one.
    for (QDialog *open : {first.data(), second.data()})
        exitButton(open, "exit-confirm-reject")->click();
    EXPECT_TRUE(processEnds.isEmpty());
}

TEST_F(MainWindowViewModelTest, ARestartStartsTheSameProgramWithTheHandOverArguments)
{
    const QString program = sandbox.path() + QStringLiteral("/P/W/ZorvaGamesInstaller");
    ASSERT_TRUE(placeStandIn(program, "record\n"));
    viewModel.setProgramPath(program);

    emit ModelProvider::getModel<MiscModel>()->sigRestart();
    EXPECT_EQ(processEnds, QStringList{"exit loop 773"});
    // The new program writes its record in its own time, so the test polls the file until a
    // complete line is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstRecord(program).isEmpty(); }, kWaitMs));
    const QJsonArray argv = firstRecord(program).value("argv").toArray();
    // mid(1) leaves out the program's own path. The empty second argument is kept as an argument
    // of its own, and the process id is that of the client that is about to end.
    EXPECT_EQ(argv.toVariantList().mid(1),
              (QVariantList{"-restart", "", QStringLiteral("--pid=%1").arg(QCoreApplication::applicationPid())}));
}

// Each row names a version and tells which program must run: the one in the version's folder, or
// the current one when the version is refused.
TEST_F(MainWindowViewModelTest, AnUpgradeRestartStartsOnlyAVersionFolderBesideTheProgram)
{
    // The program lies in P/W, and a version's folder is looked for beside W, so version 1.2.3
    // means P/1.2.3/ZorvaGamesInstaller.
    const QString parent = sandbox.path() + QStringLiteral("/P");
    const QString own = parent + QStringLiteral("/W/ZorvaGamesInstaller");
    ASSERT_TRUE(placeStandIn(own, "record\n"));
    viewModel.setProgramPath(own);
    struct Row
    {
        const char *name;
        QString version;
        QString placed; // where a program of that name lies, relative to P; empty for none
        // Null marks the row in which the new version must start; the text otherwise is the log
        // line that gives the reason for falling back.
        const char *error;
    };
    // In the last two rows a program really lies at the place the version string leads to. Its not
    // being started therefore shows that the name was refused, not that the file was absent.
    const Row rows[] = {
        {"present", "1.2.3", "1.2.3", nullptr},
        {"missing", "9.9.9", "", "version dir not found"},
        {"empty", "", "", "installerVersion is empty"},
        {"into the parent's parent", "../x", "../x", "version dir not found"},
        {"into a subfolder", "1.2/3", "1.2/3", "version dir not found"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A record left from the row before would satisfy the wait at once, so it is removed
        // before the restart.
        QFile::remove(own + QStringLiteral(".record"));
        // cleanPath resolves the dots: for "../x" the folder P/../x becomes x beside P, which is
        // outside the place where versions belong.
        const QString other = QDir::cleanPath(parent + QLatin1Char('/') + row.placed)
                              + QStringLiteral("/ZorvaGamesInstaller");
        if (!row.placed.isEmpty()) {
            QFile::remove(other + QStringLiteral(".record"));
            ASSERT_TRUE(QFile::exists(other) || placeStandIn(other, "record\n"));
        }
        repository()->setUpgradeInstallerVersion(row.version);
        // The list grows with each restart, so it is emptied to compare this row's entry alone.
        processEnds.clear();
        LogCapture log;

        // The exit code is a parameter: 773 came with the restart signal in the test above, and
        // 774 given here must come out unchanged.
        viewModel.onRestart(QString(), 774);
        EXPECT_EQ(processEnds, QStringList{"exit loop 774"});
        const QString started = row.error ? own : other;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !firstRecord(started).isEmpty(); }, kWaitMs));
        const QJsonObject record = firstRecord(started);
        EXPECT_EQ(record.value("argv").toArray().at(1).toString(), QStringLiteral("-restart"));
        if (row.error) {
            EXPECT_TRUE(log.contains(row.error)) << log.text();
            EXPECT_TRUE(log.contains("new version start failed, falling back to current exe"));
            // The program at the refused place must have left no record. This is looked at after
            // the fallback has written its own, so a start has had its time to show.
            if (!row.placed.isEmpty())
                EXPECT_FALSE(QFile::exists(other + QStringLiteral(".record")));
        } else {
            // The new version runs with its own folder as working directory and not with that of
            // the program that started it.
            EXPECT_EQ(record.value("cwd").toString(), QFileInfo(other).absolutePath());
            EXPECT_FALSE(QFile::exists(own + QStringLiteral(".record")));
        }
    }
}

TEST_F(MainWindowViewModelTest, AnAcceptedUpdateReminderHidesTheWindowUntilTheUpgradeFails)
{
    // A configuration without a client package: the forced upgrade cannot start.
    DevServer::Reply config = apiReply(200, "ok");
    config.body = R"({"code":200,"msg":"ok","data":{"version":{"windows":{"latest":"9.0.0.1",)"
                  R"("upgrade_url":""}}}})";
    // Set before the reminder, since the accepted upgrade asks the server for this configuration.
    server->script("GET", "/app/v1/config/init", config);
    MainWindow *main = getMainWindow();
    QSignalSpy failed(ModelProvider::getModel<MyGamesModel>().get(),
                      &MyGamesModel::sigForceUpgradeFailed);
    bool hiddenOnAccept = false;
    // The reminder keeps its emit from returning until it is answered. The timer fires in the
    // event loop that runs meanwhile and presses the button from there, so it has to be set up
    // before the emit.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(pressDialogButton("go-to-update"));
        // Tells only that the button was found and pressed. A failed ASSERT leaves just the
        // lambda, so the flag stays false and the test notices it afterwards; the window itself is
        // checked separately.
        hiddenOnAccept = true;
    });

    emit ModelProvider::getModel<MyGamesModel>()->sigRemindUpdatePlatform(37, true);
    EXPECT_TRUE(hiddenOnAccept);
    // The window is still hidden when the emit returns, because the failure arrives later through
    // the event loop; it is shown again by then.
    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, kWaitMs));
    EXPECT_TRUE(main->isVisible());

    // With false there is nothing to remind of, so no dialog opens and the emit returns at once.
    emit ModelProvider::getModel<MyGamesModel>()->sigRemindUpdatePlatform(37, false);
    EXPECT_EQ(openDialogButton("go-to-update"), nullptr);
}

TEST_F(MainWindowViewModelTest, UpdateFloatsAreSkippedInTheStoreOrForAnotherGameAndShownOneAtATime)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Game 12 is the current one, so reminders for 37 are for another game and those for 12 pass
    // the id check.
    repository()->setLastGameId(12);
    struct Row
    {
        const char *name;
        int scene;
        std::function<void()> remind;
        const char *logged;
    };
    // The two paths check in a different order. With game 37 in the store both conditions fail:
    // the auto-update path reports the scene, the switch-game path the id. The last two rows
    // satisfy the first check of each path to reach its second.
    const Row rows[] = {
        {"auto-update in the store", 0,
         [&] { emit games->sigRemindUpdatePlatformForAutoUpdate(37, true); },
         "onRemindUpdatePlatformForAutoUpdate: skipped, in store scene -- gameId=37"},
        {"switch-game in the store", 0,
         [&] { emit games->sigRemindUpdatePlatformOnSwitchGame(37, true); },
         "onRemindUpdatePlatformOnSwitchGame: skipped, gameId mismatch -- gameId=37, "
         "lastGameId=12"},
        {"auto-update for another game", 1,
         [&] { emit games->sigRemindUpdatePlatformForAutoUpdate(37, true); },
         "onRemindUpdatePlatformForAutoUpdate: skipped, gameId mismatch -- gameId=37, "
         "lastGameId=12"},
        {"switch-game for the last game in the store", 0,
         [&] { emit games->sigRemindUpdatePlatformOnSwitchGame(12, true); },
         "onRemindUpdatePlatformOnSwitchGame: skipped, in store scene -- gameId=12"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Scene 0 is the store and 1 the game scene.
        hub->sceneType = row.scene;
        LogCapture log;
        row.remind();
        EXPECT_TRUE(log.contains(row.logged)) << log.text();
        EXPECT_FALSE(viewModel.isFloatShowing());
    }

    hub->sceneType = 1;
    // Counts visible floats and not existing ones, as a closed float may still be a child of the
    // window until it is deleted.
    const auto visibleFloats = [] {
        int count = 0;
        for (auto *f : getMainWindow()->findChildren<UpdatePlatformFloatDialog *>())
            count += f->isVisible();
        return count;
    };
    // Both paths have to keep to one float at a time, so the same steps are run for each.
    for (const bool autoUpdate : {true, false}) {
        SCOPED_TRACE(autoUpdate);
        const auto remind = [&] {
            if (autoUpdate)
                emit games->sigRemindUpdatePlatformForAutoUpdate(12, true);
            else
                emit games->sigRemindUpdatePlatformOnSwitchGame(12, true);
        };
        LogCapture log;
        remind();
        // The second reminder meets an open float and is skipped with a log line, so the count
        // stays at one.
        remind();
        EXPECT_TRUE(viewModel.isFloatShowing());
        EXPECT_EQ(visibleFloats(), 1);
        EXPECT_TRUE(log.contains("skipped, float already showing -- gameId=12"));
        // The float closes itself on a game switch; the next reminder shows a new one.
        emit games->sigSwitchGame(5);
        EXPECT_FALSE(viewModel.isFloatShowing());
        remind();
        EXPECT_EQ(visibleFloats(), 1);
        // Closes the float again, so the other path starts with none showing.
        emit games->sigSwitchGame(5);
    }
}

TEST_F(MainWindowViewModelTest, AFloatsAcceptForcesTheUpgradeWithTheWindowHidden)
{
    // Scene and game id are chosen so that neither skip rule applies and the float really opens.
    ModelProvider::getModel<GlobalSignalModel>()->sceneType = 1;
    repository()->setLastGameId(12);
    // The configuration request is answered with an error, so the upgrade goes no further than the
    // request this test counts.
    server->script("GET", "/app/v1/config/init", apiReply(500, "down"));
    LogCapture log;
    emit ModelProvider::getModel<MyGamesModel>()->sigRemindUpdatePlatformOnSwitchGame(12, true);
    ASSERT_TRUE(viewModel.isFloatShowing());
    auto *shown = getMainWindow()->findChild<UpdatePlatformFloatDialog *>();
    ASSERT_NE(shown, nullptr);
    QPushButton *update = exitButton(shown, "go-to-update");
    ASSERT_NE(update, nullptr);
    update->click();
    // The text names the path the float came from, so a float wired to the auto-update path would
    // fail here.
    EXPECT_TRUE(log.contains("FloatDialog accepted (switch-game path), triggering forceUpgrade"));
    EXPECT_FALSE(getMainWindow()->isVisible());
    EXPECT_FALSE(viewModel.isFloatShowing());
    // The request is sent asynchronously. Exactly one is expected, so a click that started the
    // upgrade twice would not pass.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/app/v1/config/init").size() == 1; }, kWaitMs));
}

TEST_F(MainWindowViewModelTest, ANoUpdateAnswerPollsUntilASwitchASignOutOrAHiddenWindow)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    hub->sceneType = 1;
    repository()->setLastGameId(12);
    QSignalSpy checks(games.get(), &MyGamesModel::sigCheckPlatformUpdateOnSwitchGame);
    LogCapture log;

    // False means that no update is needed now; this answer is what starts the timer for the next
    // check.
    emit games->sigRemindUpdatePlatformOnSwitchGame(12, false);
    EXPECT_TRUE(viewModel.isPolling());
    EXPECT_EQ(viewModel.pollGameId(), 12);
    EXPECT_TRUE(log.contains("no update needed, next check in")) << log.text();
    // Waits for the timer itself, which shows that the poll runs without further help and asks for
    // the same game, 12.
    ASSERT_TRUE(checks.wait(kWaitMs)) << "the poll asks again";
    EXPECT_EQ(checks.first().at(0).toInt(), 12);

    // Seven signals from three models that each have to stop the poll. They are emitted directly,
    // so one missing connection fails under its own name.
    const std::pair<const char *, std::function<void()>> stops[] = {
        {"switch game", [&] { emit games->sigSwitchGame(5); }},
        {"switch game from push", [&] { emit games->sigSwitchGameFromPush(5); }},
        {"switch scene", [&] { emit games->sigSwitchScene(ui::SceneTypeStore); }},
        {"scene from action", [&] { emit games->sigSwitchSceneFromAction(ui::SceneTypeGame); }},
        {"sign-out", [&] { emit session->sigUserDidLogout(); }},
        {"passive sign-out", [&] { emit session->sigPassiveLogout(); }},
        {"hidden window", [&] { emit hub->sigIsWindowShow(false); }},
    };
    for (const auto &[name, stop] : stops) {
        SCOPED_TRACE(name);
        // Starts the poll anew, because the row before has stopped it.
        emit games->sigRemindUpdatePlatformOnSwitchGame(12, false);
        ASSERT_TRUE(viewModel.isPolling());
        stop();
        EXPECT_FALSE(viewModel.isPolling());
        // The id goes back to 0 along with the timer, so a time-out that comes late has no game to
        // ask for.
        EXPECT_EQ(viewModel.pollGameId(), 0);
    }

    // With no game to poll for, a time-out asks nothing.
    checks.clear();
    // Called directly to stand for such a late time-out: the id is 0 after the last stop.
    viewModel.onPollTimerTimeout();
    EXPECT_TRUE(checks.isEmpty());

    // Shown again in the game scene: the check runs at once; in the store, nothing.
    emit hub->sigIsWindowShow(true);
    // The id comes from the last game, 12, because stopping had cleared the poll's own. It is set
    // with the check, while the timer waits for the answer, so the two states differ for a moment.
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.first().at(0).toInt(), 12);
    EXPECT_EQ(viewModel.pollGameId(), 12);
    EXPECT_FALSE(viewModel.isPolling()) << "the timer starts with the answer";
    hub->sceneType = 0;
    emit hub->sigIsWindowShow(true);
    // Still one check from before, so showing the window in the store added none.
    EXPECT_EQ(checks.count(), 1);
    EXPECT_TRUE(log.contains("onWindowShowStateChanged: skipped, in store scene"));
}

TEST_F(MainWindowViewModelTest, QuittingMarksTheApplicationAndPreparesTheWindow)
{
    // The application's own quit runs the handler once per aboutToQuit; the test emits it.
    window.calls.clear();
    // The signal is private to QCoreApplication and cannot be emitted from outside, so it is
    // invoked by name. The direct connection type runs the handlers before the call returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_TRUE(appQuitting);
    // The flag outlives the handler, so it is put back for the code that runs after this check.
    appQuitting = false;
    EXPECT_EQ(window.calls, QStringList{"prepareForExit"});
}

// The client's own end of the process, in a process of its own: what the exit stored reaches the
// settings file and the log ends with its last line.
TEST(MainWindowViewModelDeathTest, TheProcessEndWritesTheSettingsStoreAndTheLogsTailThenExitsWithZero)
{
    // This style starts the test program again for the child process instead of only forking,
    // which matters because threads may be running by now and a fork copies just the calling one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child only. The child makes its own model registry and log, so the parent's
    // objects take no part in what is written.
    const auto endsTheProcess = [] {
        ModelProvider registry(&createAppModel);
        initSpdLog();
        // An unusual size, so that finding it later in the settings file cannot be the effect of a
        // default value.
        ModelProvider::getModel<RepositoryModel>()->setWindowDefaultSize(QSize(1401, 801));
        SPDLOG_INFO("the window size is stored");
        // The real end of the process, in contrast to the other tests, where the fixture only
        // notes it.
        MainWindowViewModel::defaultProcessEnd().terminate();
    };
    EXPECT_EXIT(endsTheProcess(), ::testing::ExitedWithCode(0), "");

    // The child's memory is gone, so the parent can learn the size only from the settings file;
    // finding it shows that the store was written before the exit.
    EXPECT_EQ(settings::SettingsStore().value(QStringLiteral("window/DefaultSize")).toSize(),
              QSize(1401, 801));
    QFile log(Util::File::writeLocation(Util::File::kLogs)
              + QStringLiteral("/ZorvaGamesInstallerLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Trimming removes the final newline, without which the last element of the split would be
    // empty.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    // Guards the index below, which needs two lines.
    ASSERT_GE(lines.size(), 2);
    // The test's own message has to be the last but one, so nothing logged before the end was lost
    // and only the closing line follows it.
    EXPECT_TRUE(lines.at(lines.size() - 2).contains("the window size is stored"));
    EXPECT_TRUE(lines.last().contains("last line"));
}
