// An emulator game's start from the state button: the hand-over to the bridge on a pool thread
// and the three notices that hold a start back, over the stand-in emulator interface library and
// the local server's library list (names and tickets).
#include "EmulatorServerTest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <atomic>

namespace {

using json = nlohmann::json;

// Every label text of the dialog that holds the button.
QString dialogText(const QWidget *button)
{
    // The button's top-level window is the dialog, and the search goes down through nested widgets
    // as well. Joining with a newline keeps two neighbouring labels from forming a phrase that
    // neither of them shows.
    QStringList texts;
    for (const QLabel *label : button->window()->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

using StateEmulatorLaunchTest = EmulatorServerTest;

// The order is sampled inside the signal's handler, because once the wait below ends both the
// signal and the bridge call are in the past and could no longer be told apart.
TEST_F(StateEmulatorLaunchTest, TheLaunchReachesTheBridgeFromAPoolThreadAfterItsStartingSignal)
{
    auto stub = presentEmulator();
    install(kGame);
    auto widget = makeWidget(kGame);
    // Both flags start at the value that fails the test, so a signal that never arrives is caught
    // too. They are atomic because the handler writes them on the emitting thread while the test
    // reads them on its own.
    std::atomic<bool> offGuiThread{false};
    std::atomic<bool> bridgeAskedBefore{true};
    RuvoStubControl *control = stub.get();
    QObject::connect(
        games().get(), &MyGamesModel::sigNuboAppStarting, widget.get(),
        [&, control](int gameId) {
            if (gameId != kGame)
                return;
            // The direct connection runs this handler on the thread that emits the signal, so the
            // current thread is the launch's own. A queued connection would move it to the
            // widget's thread and the check would prove nothing.
            offGuiThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            bridgeAskedBefore = !control->callsOf("runCmd").empty()
                                || !control->callsOf("launchApp").empty();
        },
        Qt::DirectConnection);

    LogCapture launchLog;
    viewModelOf(*widget).startGame(kGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stub->callsOf("runCmd").empty(); }, 20000));
    stub->drain();
    EXPECT_TRUE(offGuiThread);
    EXPECT_FALSE(bridgeAskedBefore) << "the starting signal comes first";
    EXPECT_EQ(NuboManager::getInstance().getLaunchGameId(), kGame);
    // The sign-in link inside the emulator carries the ticket and the identity.
    const std::string link = stub->callsOf("runCmd").at(0).dump();
    EXPECT_NE(link.find(kTicket), std::string::npos) << link;
    EXPECT_NE(link.find("g7"), std::string::npos) << link;
    EXPECT_TRUE(stub->callsOf("closeMain").empty()) << "no administrator relaunch";
    EXPECT_FALSE(launchLog.contains(kTicket)) << "the ticket never reaches the log";
}

// The rows build on one another and must keep their order: the first starts a game in the player,
// the second crashes the player while that game still counts as running, and the third closes the
// game so that only the waiting download holds the start back.
TEST_F(StateEmulatorLaunchTest, AStartHeldBackShowsItsNoticeAndItsAnswerRestores)
{
    auto stub = presentEmulator();
    install(kOther);
    const struct
    {
        const char *name;
        const char *textKey;
    } rows[] = {{"another game runs in the player", "nubo_game_exist"},
                {"another game runs, the player is down", "nubo_game_wait"},
                {"an administrator start while a download waits", "master_run_wait_tip"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The key is wrapped in a string so that the contents are compared and not two pointers.
        if (row.textKey == std::string("nubo_game_exist"))
            runSeven(*stub);
        if (row.textKey == std::string("nubo_game_wait")) {
            stub->script({{"events", {{{"kind", "crash"}}}}});
            stub->drain();
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return !NuboManager::getInstance().isPlayerLaunched(); }, 20000));
        }
        if (row.textKey == std::string("master_run_wait_tip")) {
            stub->script({{"events", {{{"kind", "app_close"}, {"package", "pkg.seven"}}}}});
            stub->drain();
            ASSERT_TRUE(QTest::qWaitFor([] { return !NuboManager::getInstance().isGameRunning(); },
                                        20000));
            // The entry now asks for an administrator start, and the download mark goes to game 9,
            // which is not the game being started.
            storeEntry(kOther, QStringLiteral("\"app_type\": 3, \"extend_data\": "
                                              "{\"nubo_game_pkg_name\": \"pkg.eight\", "
                                              "\"nubo_game_startup_admin_required\": true}"));
            NuboManager::getInstance().setGameDownloading(9, true);
        }
        auto widget = makeWidget(kOther);
        // State 13 is Start, so each row traces 13, then 16 while the notice is open, then 13
        // again after the answer.
        ASSERT_EQ(machineOf(*widget).uiStateId(), 13);
        stub->script(json::object());
        viewModelOf(*widget).startGame(kOther);
        EXPECT_EQ(machineOf(*widget).uiStateId(), 16) << "Starting while the notice shows";
        QPushButton *button = openDialogButton("got-it");
        ASSERT_TRUE(button);
        // The text is read before the press below, while the dialog that owns the button is still
        // open.
        const QString text = dialogText(button);
        // This notice has the two games' names filled in, so the names are looked for; the other
        // two are compared with their translated text.
        if (row.textKey == std::string("nubo_game_exist")) {
            EXPECT_TRUE(text.contains("Seven Seas")) << text.toStdString();
            EXPECT_TRUE(text.contains("Eighth Tide")) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(QCoreApplication::translate("KIV", row.textKey)))
                << text.toStdString();
        }
        ASSERT_TRUE(pressDialogButton("got-it"));
        EXPECT_EQ(machineOf(*widget).uiStateId(), 13) << "restored";
        // Either command could start a game through the bridge, so both must be absent.
        EXPECT_TRUE(stub->callsOf("runCmd").empty() && stub->callsOf("launchApp").empty())
            << "nothing was launched";
    }
}

} // namespace
