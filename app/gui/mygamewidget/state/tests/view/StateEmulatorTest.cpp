// The emulator's roads on the state button: its runtime events, the checked unpacking and the
// install of the emulator, a game package's install, the version checks and the queue notice,
// over the stand-in emulator interface library and real 7z archives.
#include "EmulatorServerTest.h"

#include "ControlStyle.h"
#include "KivDialogDownloadError.h"
#include "MessageTipDialogs.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QLabel>
#include <QUrlQuery>

namespace {

using namespace CGDownloadCode;
using json = nlohmann::json;

// ---- runtime events ----

TEST_F(StateEmulatorTest, ALaunchedAppMovesStartToStartingAndHidesTheClient)
{
    // The window has to be on show first, since the last check looks for it being minimized by the
    // launch.
    showMainWindow();
    install(kGame);
    auto widget = makeWidget(kGame);
    ASSERT_EQ(machineOf(*widget).uiStateId(), 13);
    QSignalSpy started(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameStarted);

    emit games()->sigNuboAppLaunchFinished(8);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 13) << "another game's launch";
    EXPECT_EQ(started.count(), 0);

    // The capture begins after the other game's signal, so the transition found in it can only
    // come from this game's launch.
    LogCapture log;
    emit games()->sigNuboAppLaunchFinished(kGame);
    // The started report then takes the button on to Started through the game's status.
    EXPECT_TRUE(log.contains("advance state from StartState to StartingState")) << log.text();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), kGame);
    EXPECT_TRUE(getMainWindow()->windowState() & Qt::WindowMinimized);
}

// Code 404 means that the emulator no longer has the app: the version is erased, the state is
// reset and the button falls back to 1, Download. Code 1 keeps the version, reports the game as
// closed and leaves the button at 13, Start.
TEST_F(StateEmulatorTest, ALaunchErrorForgetsAMissingAppAndOtherwiseOnlyClosesTheGame)
{
    const struct
    {
        int code;
        bool forgotten;
    } rows[] = {{404, true}, {1, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        // Installed anew for each row, because the 404 row erases the version that the next row
        // needs to begin at Start.
        install(kGame);
        auto widget = makeWidget(kGame);
        QSignalSpy closed(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameClosed);
        QSignalSpy resets(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigResetGameState);
        emit games()->sigNuboAppLaunchError(kGame, row.code);
        EXPECT_EQ(repository()->versionCode(kGame).isEmpty(), row.forgotten);
        EXPECT_EQ(resets.count(), row.forgotten ? 1 : 0);
        EXPECT_EQ(closed.count(), row.forgotten ? 0 : 1);
        EXPECT_EQ(machineOf(*widget).uiStateId(), row.forgotten ? 1 : 13);
        EXPECT_TRUE(log.contains("onNuboAppLaunchError gameId=7,errorCode="
                                 + std::to_string(row.code)));
    }
}

// Both rounds hide the player window and report the game as closed; only the shutdown depends on
// the mark. In the first round game 8 holds the mark, not the closed game, which shows that
// another game's download is enough to keep the player alive.
TEST_F(StateEmulatorTest, AClosedAppShutsThePlayerUnlessAPackageDownloads)
{
    auto stub = loadEmulator();
    auto widget = makeWidget(kGame);
    for (const bool downloading : {true, false}) {
        SCOPED_TRACE(downloading);
        NuboManager::getInstance().setGameDownloading(downloading ? 8 : 0, downloading);
        // The single window call expected below holds in both rounds only because the record of
        // calls starts afresh here.
        stub->script(json::object());
        QSignalSpy closed(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameClosed);
        emit games()->sigNuboAppClose(kGame);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(stub->callsOf("hidePlayerWindow").size(), 1u);
        EXPECT_EQ(stub->callsOf("shutdownPlayer").size(), downloading ? 0u : 1u);
    }
}

TEST_F(StateEmulatorTest, TheCrashDialogRestartsOrShutsThePlayer)
{
    // With no delay before a click, the settle() at the end is enough to see the click that the
    // button makes on itself.
    fsm::StateButtonTimings::current().clickDelayMs = 0;
    auto stub = loadEmulator();
    install(kGame);
    auto widget = makeWidget(kGame);
    feed(machineOf(*widget), {ui::Loading, ui::Started});

    // The crash is sent twice, as each answer closes the dialog: the first pass takes the exit and
    // asks the bridge to shut the player, the second takes the restart.
    emit games()->sigNuboAppCrash(kGame);
    ASSERT_TRUE(openDialogButton("restart_tip"));
    stub->script(json::object());
    ASSERT_TRUE(pressDialogButton("nubo_exit"));
    EXPECT_TRUE(log.contains("m_nuboGameCrashDialog rejected click"));
    EXPECT_EQ(stub->callsOf("shutdownPlayer").size(), 1u);

    emit games()->sigNuboAppCrash(kGame);
    ASSERT_TRUE(pressDialogButton("restart_tip"));
    EXPECT_TRUE(log.contains("m_nuboGameCrashDialog accepted click"));
    settle();
    // The log spans both passes, so a count of one also shows that the exit answer does not click
    // the button.
    EXPECT_EQ(log.count("KivGameStateButton::clicked"), 1) << "the button clicks itself";
}

// The first half sends a runtime error to a started emulator game, which is reported as closed.
// The second half sends a shutdown to an ordinary game, whose handler logs the arrival and goes no
// further.
TEST_F(StateEmulatorTest, APlayerShutdownClosesAStartedGameAndOnlyLogsForOthers)
{
    install(kGame);
    auto widget = makeWidget(kGame);
    feed(machineOf(*widget), {ui::Loading, ui::Started});
    QSignalSpy closed(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameClosed);
    emit games()->sigNuboPlayerRuntimeError(kGame);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(log.contains("onNuboPlayerRuntimeError state=15,LaunchedGameId="));

    install(12);
    auto ordinary = makeWidget(12);
    emit games()->sigNuboPlayerShutdown(12);
    EXPECT_TRUE(log.contains("onNuboPlayerShutdown gameId=12"));
    EXPECT_FALSE(log.contains("onNuboPlayerShutdown state=")) << "not an emulator game";
    // Still the one close from the first half: game 12 added none.
    EXPECT_EQ(closed.count(), 1);
}

// Each code leads to exactly one reaction. With -30109 and -30110 the notice about another
// emulator opens and nothing is uploaded; with -30111 no notice opens and the emulator's log is
// uploaded with 4 as its first argument. The reset and the cleared mark are common to all three.
TEST_F(StateEmulatorTest, APlayerLaunchErrorResetsTheButtonAndClearsTheMark)
{
    const struct
    {
        int code;
        bool conflictTip;
    } rows[] = {{-30109, true}, {-30110, true}, {-30111, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        auto widget = makeWidget(kGame);
        // Moves the button away from its first state, so that finding it at 1 afterwards proves a
        // reset and not a button that never moved.
        machineOf(*widget).Advance(Start);
        NuboManager::getInstance().setGameDownloading(kGame, true);
        QSignalSpy uploads(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigUploadNuboLog);
        emit games()->sigNuboLaunchPlayerError(kGame, row.code);
        EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
        EXPECT_EQ(NuboManager::getInstance().getDownloadingGameId(), 0);
        EXPECT_EQ(machineOf(*widget).uiStateId(), 1) << "reset from the store";
        EXPECT_EQ(openDialogButton("got-it") != nullptr, row.conflictTip);
        EXPECT_EQ(uploads.count(), row.conflictTip ? 0 : 1);
        if (!row.conflictTip) {
            EXPECT_EQ(uploads.at(0).at(0).toInt(), 4);
        }
        // The notice has to be closed before the next row, because the last row expects to find no
        // such button open.
        if (row.conflictTip) {
            ASSERT_TRUE(pressDialogButton("got-it"));
            EXPECT_TRUE(log.contains("m_closeOtherNuboDialog accepted click"));
        }
    }
}

// Unlike a player launch error, this one is expected to show no notice. The loading state is left
// for the one before it, and the mark is released so that other games can download.
TEST_F(StateEmulatorTest, ANetworkErrorRestoresAndClearsTheMark)
{
    auto widget = makeWidget(kGame);
    machineOf(*widget).Advance(DownloadLoading);
    NuboManager::getInstance().setGameDownloading(kGame, true);
    emit games()->sigNuboNetworkError(kGame, 7);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 1) << "back to Download";
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
    EXPECT_FALSE(openDialogButton("got-it"));
}

// ---- the emulator's package ----

// An emulator package in the emulator's folder as the download left it: the stand-in library
// (unless left out) and the uninstaller, packed with 7zz.
QString packEmulator(const QString &folder, bool withLibrary = true)
{
    // The tree is built from nothing on each call; otherwise a library copied by an earlier call
    // would slip into a package that is meant to lack one.
    const QString tree = QDir::home().filePath(QStringLiteral("pack"));
    QDir(tree).removeRecursively();
    QDir().mkpath(tree + "/nx_main");
    if (withLibrary)
        QFile::copy(RUVO_STUB, tree + "/nx_main/" + platform::libraryFileName("ruvo-api.dll"));
    // The uninstaller lies at the top of the package, so finding it in the emulator's folder tells
    // a test that the package was unpacked straight into that folder.
    QFile uninstaller(tree + "/" + platform::programFileName("uninstall.exe"));
    uninstaller.open(QIODevice::WriteOnly);
    uninstaller.write("#!/bin/sh\n");
    uninstaller.close();
    // A leftover of the downloader beside the archive. A successful install is expected to remove
    // it together with the archive.
    QDir().mkpath(folder + "/.dlstorage/downloading");
    QFile state(folder + "/.dlstorage/downloading/101_app.state");
    state.open(QIODevice::WriteOnly);
    state.write("state");
    const QString archive = folder + "/nb.7z";
    QProcess packer;
    packer.setWorkingDirectory(tree);
    // Packing "." from inside the tree makes the entries relative, so nx_main lands directly under
    // the target folder. The archive itself is written outside the tree and so cannot be packed
    // into itself.
    packer.start(QStringLiteral("7zz"), {"a", "-t7z", "-bd", "-bso0", archive, "."});
    // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function returning a string does not allow.
    EXPECT_TRUE(packer.waitForFinished(60000));
    EXPECT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    return archive;
}

// The download error dialogs on show.
QList<KivDialogDownloadError *> visibleDownloadErrors()
{
    QList<KivDialogDownloadError *> shown;
    // The application's list also holds hidden widgets, such as dialogs already answered but not
    // yet deleted, so only the visible ones are taken.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *dialog = qobject_cast<KivDialogDownloadError *>(widget);
            dialog && dialog->isVisible())
            shown << dialog;
    }
    return shown;
}

// The package is unpacked only if the emulator's download information lists it with a matching
// checksum. Two rows match, by XXH64 and by MD5; the two with a wrong sum and the one without a
// listing must end with the archive deleted, the flag unset and the button where it was.
TEST_F(StateEmulatorTest, OnlyTheListedEmulatorPackageIsUnpackedAndInstalled)
{
    const struct
    {
        const char *name;
        int listing; // 0 not listed, 1 right XXH64, 2 wrong XXH64, 3 right MD5 only, 4 wrong MD5
        bool unpacked;
    } rows[] = {
        {"listed by XXH64", 1, true},   {"tampered", 2, false},     {"not listed", 0, false},
        {"listed by MD5", 3, true},     {"tampered MD5", 4, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        const QString folder = emulatorFolder();
        // Each row starts with an empty folder, or the library unpacked by the first row would
        // make a later refusal look like an install.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString archive = packEmulator(folder);
        repository()->setInstallPath(kNubo, folder);
        repository()->setNuboInstalled(false);
        DownloadFileEntry entry;
        entry.path = "nb.7z";
        // The sum is computed from the archive just packed, so it is right for this row alone. The
        // MD5 rows leave this field unset, and the check then has only the MD5 to go by.
        if (row.listing == 1 || row.listing == 2)
            entry.xxh = row.listing == 1 ? RepairModel::xxh64sum(archive).toStdString()
                                         : std::string("0123456789abcdef");
        if (row.listing == 3 || row.listing == 4) {
            QFile file(archive);
            file.open(QIODevice::ReadOnly);
            entry.md5 = row.listing == 3
                            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5)
                                  .toHex()
                                  .toStdString()
                            : std::string("00000000000000000000000000000000");
        }
        // An empty list stands for a package that the server does not know. With nothing to
        // compare against, the package must be refused, not let through.
        listed->nuboFiles = row.listing == 0 ? std::vector<DownloadFileEntry>{}
                                             : std::vector<DownloadFileEntry>{entry};
        install(kGame);
        auto widget = makeWidget(kGame);
        machineOf(*widget).Advance(CGDownloadCode::Update);
        // Remembered after the move to the update state, so that the refusal is measured against
        // the state the button was in when the download completed.
        const int before = machineOf(*widget).uiStateId();
        // The mark has to be in place before the completion is sent, because a page unpacks the
        // emulator only while its own game holds the mark.
        NuboManager::getInstance().setGameDownloading(kGame, true);

        emit games()->sigGameDownloadComplete(kNubo);
        const QString library = folder + "/nx_main/" + platform::libraryFileName("ruvo-api.dll");
        if (row.unpacked) {
            // The unpacking and the install go on after the signal returns. The release of the
            // mark ends both the good and the bad road, so both branches wait for it.
            ASSERT_TRUE(QTest::qWaitFor([] { return !NuboManager::getInstance().isGameDownloading(); },
                                        20000));
            EXPECT_TRUE(QFile::exists(library));
            EXPECT_TRUE(repository()->isNuboInstalled());
            EXPECT_TRUE(log.contains("run install nubo success"));
            EXPECT_TRUE(log.contains("nubo install finished gameId=7"));
            // The archive may still be there for a moment after the mark is released, so its
            // removal gets a wait of its own.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(archive); }, 5000));
            EXPECT_FALSE(QFile::exists(folder + "/.dlstorage/downloading/101_app.state"));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([] { return !NuboManager::getInstance().isGameDownloading(); },
                                        20000));
            EXPECT_FALSE(QFile::exists(library)) << "never unpacked";
            EXPECT_FALSE(QFile::exists(archive));
            EXPECT_FALSE(repository()->isNuboInstalled());
            EXPECT_FALSE(log.contains("begin installNubo"));
            EXPECT_TRUE(log.contains("nubo package check"));
            EXPECT_EQ(machineOf(*widget).uiStateId(), before) << "restored";
            // The failure is reported as the unpacking error of the emulator.
            const auto shown = visibleDownloadErrors();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.front()->errorCode(), 2001);
            EXPECT_EQ(shown.front()->gameId(), kNubo);
            // The dialog is deleted by hand so that the next refused row again finds exactly one
            // on show.
            delete shown.front();
        }
    }
}

// Every open page hears that the emulator's download is complete, but only the one whose game
// holds the mark may unpack it; otherwise two pages would work on the same archive. Here game 8
// holds the mark first and this page stays idle, then its own game does.
TEST_F(StateEmulatorTest, ACompletedEmulatorDownloadIsUnpackedOnlyByTheMarkedPage)
{
    auto widget = makeWidget(kGame);
    NuboManager::getInstance().setGameDownloading(8, true);
    emit games()->sigGameDownloadComplete(kNubo);
    EXPECT_FALSE(log.contains("begin decompressNuboPackage"));
    NuboManager::getInstance().setGameDownloading(kGame, true);
    emit games()->sigGameDownloadComplete(kNubo);
    EXPECT_TRUE(log.contains("begin decompressNuboPackage"));
}

// The archive's entry as the emulator's download information lists it.
DownloadFileEntry listedEntry(const QString &archive)
{
    // To be called after packing, since the sum is taken from the file on disk. The path is the
    // archive's bare name, relative to the emulator's folder.
    DownloadFileEntry entry;
    entry.path = "nb.7z";
    entry.xxh = RepairModel::xxh64sum(archive).toStdString();
    return entry;
}

bool emulatorMarkCleared()
{
    // Success and failure both release the mark, so this only tells that the work has ended; the
    // caller has to check how. It returns false if the mark is still held after 20 seconds.
    return QTest::qWaitFor([] { return !NuboManager::getInstance().isGameDownloading(); }, 20000);
}

// With the emulator already installed, the package goes to a separate folder and the emulator's
// own updater is started on it, instead of the files being written over an installation in use.
TEST_F(StateEmulatorTest, AnInstalledEmulatorIsUpdatedFromTheStagingFolderWhichGoesAfterwards)
{
    auto stub = loadEmulator();
    const QString folder = emulatorFolder();
    const QString archive = packEmulator(folder);
    // The update road looks the package up in the update listing, not in the list used for a first
    // install.
    listed->nuboUpdateFiles = {listedEntry(archive)};
    install(kGame);
    auto widget = makeWidget(kGame);
    NuboManager::getInstance().setGameDownloading(kGame, true);

    emit games()->sigGameDownloadComplete(kNubo);
    ASSERT_TRUE(emulatorMarkCleared());
    const QString staging = folder + "/decompress";
    // One call with one argument: the record is a list of calls, each a list of its arguments, so
    // a second call or an extra argument would fail the comparison.
    EXPECT_EQ(stub->callsOf("runUpdate"), json::array({json::array({staging.toStdString()})}));
    EXPECT_TRUE(stub->callsOf("runInstall").empty());
    EXPECT_TRUE(log.contains("run update nubo success"));
    EXPECT_FALSE(QFileInfo::exists(staging)) << "the staging folder goes after the update";
    EXPECT_FALSE(QFile::exists(folder + "/" + platform::programFileName("uninstall.exe")))
        << "nothing was unpacked over the installed emulator";
    EXPECT_TRUE(repository()->isNuboInstalled());
    EXPECT_TRUE(log.contains("nubo install finished gameId=7"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(archive); }, 5000));
}

// Both jobs are scripted to return 5, and the stored flag alone decides which one runs: unset
// leads to the install, set leads to the update.
TEST_F(StateEmulatorTest, AFailingInstallerOrUpdaterClearsTheMarkAndUploadsTheEmulatorLogs)
{
    auto stub = loadEmulator();
    const QString folder = emulatorFolder();
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "install");
        LogCapture log;
        stub->script({{"results", {{"runInstall", {5}}, {"runUpdate", {5}}}}});
        repository()->setNuboInstalled(update);
        const QString archive = packEmulator(folder);
        (update ? listed->nuboUpdateFiles : listed->nuboFiles) = {listedEntry(archive)};
        auto widget = makeWidget(kGame);
        NuboManager::getInstance().setGameDownloading(kGame, true);
        QSignalSpy uploads(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigUploadNuboLog);

        emit games()->sigGameDownloadComplete(kNubo);
        ASSERT_TRUE(emulatorMarkCleared());
        EXPECT_TRUE(log.contains(update ? "run update nubo fail 5" : "run install nubo fail 5"));
        ASSERT_EQ(uploads.count(), 1);
        // The same first argument, 3, is used whether the install or the update failed.
        EXPECT_EQ(uploads.at(0).at(0).toInt(), 3);
        // The flag comes out as it went in: a failed install leaves it unset, and a failed update
        // leaves the installed emulator counted as installed.
        EXPECT_EQ(repository()->isNuboInstalled(), update)
            << "only a successful install sets the flag";
        // Only the update road has a staging folder, so for the install round the folder must not
        // exist at all.
        EXPECT_EQ(QFileInfo::exists(folder + "/decompress"), update)
            << "a failed update keeps its staging folder";
        EXPECT_TRUE(repository()->versionCode(kNubo).isEmpty());
    }
}

// The package is listed with its right sum, so it passes the check and is unpacked; the failure
// comes only when the interface library is to be loaded. The mark must be released there as well,
// or further downloads would be held back.
TEST_F(StateEmulatorTest, AnEmulatorThatCannotBeLoadedInstallsNothing)
{
    // The package unpacks, but holds no interface library.
    const QString folder = emulatorFolder();
    QDir().mkpath(folder);
    const QString archive = packEmulator(folder, false);
    listed->nuboFiles = {listedEntry(archive)};
    repository()->setInstallPath(kNubo, folder);
    auto widget = makeWidget(kGame);
    NuboManager::getInstance().setGameDownloading(kGame, true);
    QSignalSpy uploads(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigUploadNuboLog);

    emit games()->sigGameDownloadComplete(kNubo);
    ASSERT_TRUE(emulatorMarkCleared());
    EXPECT_TRUE(log.contains("begin installNubo"));
    EXPECT_TRUE(log.contains("init nubo fail"));
    EXPECT_FALSE(log.contains("begin run install nubo")) << "no install job";
    EXPECT_FALSE(log.contains("m_nuboInstallProgressTimer"));
    ASSERT_EQ(uploads.count(), 1);
    EXPECT_EQ(uploads.at(0).at(0).toInt(), 3);
    EXPECT_FALSE(repository()->isNuboInstalled());

    // A game's package has no emulator to go to either.
    LogCapture packageLog;
    // The failure above released the mark, so it is set again to show that this second road
    // releases it too.
    NuboManager::getInstance().setGameDownloading(kGame, true);
    viewModelOf(*widget).installNuboGame();
    EXPECT_TRUE(packageLog.contains("init nubo fail"));
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
    EXPECT_FALSE(packageLog.contains("m_apkInstallProgressTimer"));
}

// The game has no version recorded, so its button stands at 1, Download. Once the emulator is in
// place, the page goes on to the game's own download and does not let go of the mark, so no other
// game can get in between.
TEST_F(StateEmulatorTest, AfterTheEmulatorAGameNotYetInstalledStartsItsDownloadUnderTheMark)
{
    const QString folder = emulatorFolder();
    QDir().mkpath(folder);
    const QString archive = packEmulator(folder);
    listed->nuboFiles = {listedEntry(archive)};
    repository()->setInstallPath(kNubo, folder);
    auto widget = makeWidget(kGame);
    ASSERT_EQ(machineOf(*widget).uiStateId(), 1);
    NuboManager::getInstance().setGameDownloading(kGame, true);
    // Empty means that the download was never asked for, which an id of 0 could not express. The
    // holder is read inside the handler because the mark may change again before the wait returns.
    std::optional<int> downloadingWhenAsked;
    QObject::connect(games().get(), &MyGamesModel::sigPrepareDownloadPackageInfo, widget.get(),
                     [&](int gameId) {
                         if (gameId == kGame)
                             downloadingWhenAsked = NuboManager::getInstance().getDownloadingGameId();
                     });

    emit games()->sigGameDownloadComplete(kNubo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloadingWhenAsked.has_value(); }, 20000));
    EXPECT_EQ(*downloadingWhenAsked, kGame) << "the game's download runs under the same mark";
    EXPECT_TRUE(log.contains("run install nubo success"));
    EXPECT_TRUE(log.contains("updateNubo complete updateBtnState gameId=7"));
    // This line belongs to the road of a game that is already installed, where the mark is
    // released instead.
    EXPECT_FALSE(log.contains("nubo install finished"));
    EXPECT_TRUE(repository()->isNuboInstalled());
}

// The update road of an emulator game after the client-update check: the emulator's version
// check when it is there, else the emulator's own download first, under the game's mark.
TEST_F(StateEmulatorTest, TheUpdateRoadChecksTheEmulatorOrFetchesItFirst)
{
    // The round without the emulator comes first, before a library has been loaded.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "emulator present" : "emulator missing");
        std::unique_ptr<RuvoStubControl> stub;
        if (present)
            stub = loadEmulator();
        install(kGame);
        auto widget = makeWidget(kGame);
        feed(machineOf(*widget), {Update, UpdateLoading});
        QSignalSpy fetches(games().get(), &MyGamesModel::sigPrepareDownloadPackageInfo);
        LogCapture rowLog;
        // The false answer lets the game's own update go on. From here the road splits on whether
        // the emulator can be reached.
        emit games()->sigRemindUpdatePlatform(kGame, false);
        EXPECT_EQ(rowLog.count("check nubo build info"), present ? 1 : 0);
        NuboManager &nubo = NuboManager::getInstance();
        if (present) {
            EXPECT_TRUE(fetches.isEmpty());
            EXPECT_FALSE(nubo.isGameDownloading()) << "the mark waits for the version's answer";
        } else {
            // The emulator had no folder yet, so one under the default game path is recorded
            // before the download is asked for.
            EXPECT_EQ(repository()->installPath(kNubo),
                      repository()->defaultGamePath() + QStringLiteral("/NuboZorva"));
            ASSERT_EQ(fetches.size(), 1);
            // The download is the emulator's, while the mark names the game. That is how the
            // game's page later recognises the completed emulator as its own to unpack.
            EXPECT_EQ(fetches.front().at(0).toInt(), kNubo);
            EXPECT_TRUE(nubo.isGameDownloading());
            EXPECT_EQ(nubo.getDownloadingGameId(), kGame);
            // No download really runs here, so nothing would release the mark, and the next round
            // expects to find it free.
            nubo.setGameDownloading(0, false);
        }
    }
}

// In a channel package the sign-out leaves the game's download, its recorded version and the
// player alone. Otherwise the download is cancelled, the version forgotten and the player shut
// down.
TEST_F(StateEmulatorTest, ASignOutStopsTheGamesDownloadUnlessTheClientIsAChannelPackage)
{
    auto stub = loadEmulator();
    for (const bool channelPackage : {true, false}) {
        SCOPED_TRACE(channelPackage ? "channel package" : "platform");
        // The client kind is read from the settings: 2 makes it a channel package, 1 the platform
        // client.
        settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"),
                                           channelPackage ? 2 : 1);
        repository()->setDownloadVersionCode(kGame, QStringLiteral("2.0"));
        auto widget = makeWidget(kGame);
        QSignalSpy cancels(games().get(), &MyGamesModel::sigCancelDownload);
        stub->drain();
        // Taken as a baseline, because shutdowns from before the sign-out are in the record as
        // well; only the difference is compared below.
        const std::size_t shutdowns = stub->callsOf("shutdownPlayer").size();
        LogCapture rowLog;
        emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
        stub->drain();
        // Exactly one line shows that the page of the earlier round, destroyed with its scope, no
        // longer answers the sign-out.
        EXPECT_EQ(rowLog.count("onLogout gameId=7"), 1);
        EXPECT_EQ(cancels.size(), channelPackage ? 0 : 1);
        if (!cancels.isEmpty()) {
            EXPECT_EQ(cancels.front().at(0).toInt(), kGame);
        }
        EXPECT_EQ(repository()->downloadVersionCode(kGame).isEmpty(), !channelPackage);
        EXPECT_EQ(stub->callsOf("shutdownPlayer").size(), shutdowns + (channelPackage ? 0 : 1))
            << "the player is closed";
    }
}

// ---- a game's package ----


TEST_F(StateEmulatorTest, AnInstalledPackageRecordsTheBuildAndRemovesTheApkFiles)
{
    auto stub = loadEmulator();
    const QString folder = home("games/7");
    QDir().mkpath(folder + "/sub");
    // The names cover the limits of the clean-up: the suffix is matched without regard to case,
    // other files stay, and subfolders are not entered, so sub/inner.apk survives.
    for (const char *name : {"game.apk", "OTHER.APK", "keep.txt", "sub/inner.apk"}) {
        QFile file(folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    repository()->setInstallPath(kGame, folder);
    auto widget = makeWidget(kGame);
    machineOf(*widget).Advance(Start);
    NuboManager::getInstance().setGameDownloading(kGame, true);

    // The signal reaches this page although it carries game 8. Acting on it would delete packages
    // that the emulator has yet to install.
    emit games()->sigNuboAppInstallFinished(8);
    EXPECT_TRUE(QFile::exists(folder + "/game.apk")) << "another game's result";

    emit games()->sigNuboAppInstallFinished(kGame);
    EXPECT_FALSE(QFile::exists(folder + "/game.apk"));
    EXPECT_FALSE(QFile::exists(folder + "/OTHER.APK"));
    EXPECT_TRUE(QFile::exists(folder + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(folder + "/sub/inner.apk"));
    EXPECT_TRUE(repository()->isNuboGame(kGame));
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
    EXPECT_TRUE(log.contains("onNuboAppInstallFinished gameId=7"));
}

// The progress timer must end by itself even if the emulator never reports a result, but its end
// says nothing about the install, so the mark stays.
TEST_F(StateEmulatorTest, ThePackageTicksStopOnTheTwentySeventhWhileTheResultIsAwaited)
{
    auto widget = makeWidget(kGame);
    auto stub = startWaitingPackageInstall(*widget);
    const char tick[] = "m_apkInstallProgressTimer running";
    // The wait accepts more than 27 ticks, and the exact count is checked afterwards; an overrun
    // thus fails as a wrong count and not as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(tick) >= 27; }, 20000));
    // The timers are children of the view model, so this finds the progress timer without access
    // to private members.
    const auto timers = viewModelOf(*widget).findChildren<QTimer *>();
    EXPECT_TRUE(std::none_of(timers.begin(), timers.end(),
                             [](const QTimer *timer) { return timer->isActive(); }))
        << "the 27th tick stops the timer";
    EXPECT_EQ(log.count(tick), 27);
    EXPECT_TRUE(NuboManager::getInstance().isGameDownloading()) << "the result is still awaited";
    // The emulator's reports reach the marked game's button: 25 ticks of 4 % end at 100 %.
    EXPECT_EQ(widget->findChild<QLabel *>(QStringLiteral("percentLabel"))->text(),
              QStringLiteral("100%"));
    EXPECT_EQ(widget->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
              kivTr("install_apk_tip"));
}

// The player carries out the install, so its shutdown means that no result will come. The handler
// turns it into an install error with code -1, which leads through the usual failure road: timer
// stopped, mark released, button reset.
TEST_F(StateEmulatorTest, APlayerShutdownDuringThePackageInstallFailsIt)
{
    auto widget = makeWidget(kGame);
    machineOf(*widget).Advance(DownloadLoading);
    auto stub = startWaitingPackageInstall(*widget);
    emit games()->sigNuboPlayerShutdown(kGame);
    EXPECT_TRUE(log.contains("onNuboPlayerShutdown stop install gameId=7"));
    EXPECT_TRUE(log.contains("onNuboAppInstallError gameId=7,errorCode=-1"));
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
    EXPECT_EQ(machineOf(*widget).uiStateId(), 1) << "reset from the store";
    const auto timers = viewModelOf(*widget).findChildren<QTimer *>();
    EXPECT_TRUE(std::none_of(timers.begin(), timers.end(),
                             [](const QTimer *timer) { return timer->isActive(); }));
}

TEST_F(StateEmulatorTest, APlayerGoneDuringAnUninstallCancelsIt)
{
    // Started once for both rows; the second abort still finds the uninstall pending.
    auto stub = startWaitingUninstall();
    auto widget = makeWidget(kGame);
    const struct
    {
        // Both signals take just the game's id, so one pointer type holds either and the loop can
        // send them in turn.
        void (MyGamesModel::*signal)(int);
        const char *cause;
    } rows[] = {{&MyGamesModel::sigNuboPlayerShutdown, "player shutdown"},
                {&MyGamesModel::sigNuboPlayerRuntimeError, "runtime error"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.cause);
        LogCapture log;
        QSignalSpy cancels(games().get(), &MyGamesModel::sigCancelUninstall);
        QSignalSpy statuses(ModelProvider::getModel<GameStateModel>().get(),
                            &GameStateModel::sigUpdateStatus);
        emit(games().get()->*row.signal)(kGame);
        EXPECT_TRUE(log.contains(std::string("[nubo-uninstall] abort due to ") + row.cause
                                 + ". gameId=7"));
        ASSERT_EQ(cancels.count(), 1);
        EXPECT_EQ(cancels.at(0), (QVariantList{kGame, 2147483647}));
        // The game was not removed, so its status goes back to the one for a completed download.
        ASSERT_EQ(statuses.count(), 1);
        EXPECT_EQ(statuses.at(0), (QVariantList{kGame, int(DownloadComplete)}));
        EXPECT_FALSE(log.contains("m_apkInstallProgressTimer")) << "no package install follows";
    }
}

// The game is recorded as installed, so the reset from the store leads to 13, Start. The player
// shutdown during an install, where no version is recorded, ends at 1 instead.
TEST_F(StateEmulatorTest, AFailedPackageInstallResetsAndClearsTheMark)
{
    install(kGame);
    auto widget = makeWidget(kGame);
    machineOf(*widget).Advance(ui::Loading);
    NuboManager::getInstance().setGameDownloading(kGame, true);
    // A result for another game must not release this game's mark.
    emit games()->sigNuboAppInstallError(8, 5);
    EXPECT_TRUE(NuboManager::getInstance().isGameDownloading()) << "another game's result";
    emit games()->sigNuboAppInstallError(kGame, 5);
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
    EXPECT_EQ(machineOf(*widget).uiStateId(), 13) << "reset from the store";
    EXPECT_TRUE(log.contains("onNuboAppInstallError gameId=7,errorCode=5"));
}

// ---- version checks and the queue ----

TEST_F(StateEmulatorTest, TheEmulatorCountsAsInstalledOnlyWhenTheFlagAndTheBridgeAgree)
{
    // The stored flag is asked first and the bridge only if the flag is set, so without an
    // installed emulator there is no attempt to reach it.
    auto widget = makeWidget(kGame);
    repository()->setNuboInstalled(false);
    EXPECT_FALSE(viewModelOf(*widget).isNuboInstall());
    EXPECT_FALSE(log.contains("Nubo isInstalled")) << "the bridge is not asked";

    auto stub = loadEmulator({{"installed", false}});
    EXPECT_FALSE(viewModelOf(*widget).isNuboInstall());
    EXPECT_TRUE(log.contains("Nubo isInstalled false"));
    // The bridge is asked only with the flag set, so finding it unset now shows that the bridge's
    // answer was written back to the store.
    EXPECT_FALSE(repository()->isNuboInstalled());
}

TEST_F(StateEmulatorTest, AnEmulatorBuildOtherThanTheInstalledOneMovesStartToUpdate)
{
    install(kGame);
    const QString folder = emulatorFolder();
    QDir().mkpath(folder);
    QFile file(folder + "/" + platform::programFileName("uninstall.exe"));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    repository()->setInstallPath(kNubo, folder);
    auto widget = makeWidget(kGame);
    QSignalSpy hides(games().get(), &MyGamesModel::sigNuboSupportHide);

    // Without a recorded emulator version there is nothing to compare, so the button is put back
    // and no signal goes out. Once 1.2.0 is recorded below, the same call moves it from 13 to 6,
    // Update.
    viewModelOf(*widget).onNuboUpdateBuildInfo();
    EXPECT_EQ(machineOf(*widget).uiStateId(), 13) << "no emulator version: restored";
    EXPECT_EQ(hides.count(), 0);

    repository()->setVersionCode(kNubo, QStringLiteral("1.2.0"));
    viewModelOf(*widget).onNuboUpdateBuildInfo();
    EXPECT_EQ(machineOf(*widget).uiStateId(), 6);
    EXPECT_EQ(hides.count(), 1);
}

// Only one emulator game downloads at a time. A resume while another holds the mark opens the
// queue notice and leaves the button paused at 3; a resume by the holder itself goes ahead.
TEST_F(StateEmulatorTest, AResumeWhileAnotherEmulatorGameDownloadsShowsTheQueue)
{
    auto widget = makeWidget(kGame);
    feed(machineOf(*widget), {Start, Pause});
    ASSERT_EQ(machineOf(*widget).uiStateId(), 3);
    // Holder 0 is a download whose game is not known. It is not this game, so it holds the resume
    // back just as game 8 does.
    for (const int holder : {0, 8}) {
        SCOPED_TRACE(holder);
        LogCapture log;
        NuboManager::getInstance().setGameDownloading(holder, true);
        viewModelOf(*widget).start(0);
        EXPECT_TRUE(log.contains("other nubo game is downloading"));
        ASSERT_TRUE(pressDialogButton("got-it"));
        EXPECT_EQ(machineOf(*widget).uiStateId(), 3);
    }
    NuboManager::getInstance().setGameDownloading(kGame, true);
    LogCapture resumed;
    viewModelOf(*widget).start(0);
    EXPECT_TRUE(resumed.contains("game 7 will resume from download pause"));
    EXPECT_FALSE(resumed.contains("other nubo game is downloading"));
    EXPECT_FALSE(openDialogButton("got-it"));
    EXPECT_EQ(NuboManager::getInstance().getDownloadingGameId(), kGame);
}

// Retrying after an error while the emulator still holds the game's uninstall asks to confirm
// the uninstall again.
TEST_F(StateEmulatorTest, ARetryDuringAPendingEmulatorUninstallAsksForTheUninstallAgain)
{
    // The uninstall is left pending before the page exists, so the retry below finds it still held
    // by the emulator.
    auto stub = startWaitingUninstall();
    auto widget = makeWidget(kGame);
    emit ModelProvider::getModel<GameStateModel>()->sigError(1, kGame, 0);
    KivDialogDownloadError *dialog = nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *shown = qobject_cast<KivDialogDownloadError *>(widget); shown && shown->isVisible())
            dialog = shown;
    }
    ASSERT_NE(dialog, nullptr);
    // In place before the error dialog is accepted, because accepting it opens the confirmation at
    // once and the decliner has to be there to answer it.
    DialogDecliner<KivUninstallDialog> decliner;
    LogCapture retryLog;
    dialog->accept();
    EXPECT_TRUE(retryLog.contains("retry uninstall nubo game, gameId=7"));
    EXPECT_EQ(decliner.declined, 1);
    // A plain retry would click the button; here the confirmation takes its place.
    EXPECT_FALSE(retryLog.contains("animateClick"));
}

// ---- the version check over the server ----

using StateEmulatorVersionTest = EmulatorServerTest;

// Asked first for the latest versions. The second path is asked when the emulator turns out to
// need an update, and carries its app_id.
constexpr char kLastBuilds[] = "/app/v1/file_distribution/latest_build";
constexpr char kUpdateInfo[] = "/app/v1/file_distribution/main_content_difference";

// The last-build answer with the emulator's and game 7's latest versions.
void answerLastBuilds(DevServer &server, const char *emulator, const char *game)
{
    // Both versions travel in one answer, so a single request decides between the two updates.
    // They are put into the text as they are and must not contain quotes or backslashes.
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body
        = QByteArray(R"({"code":200,"msg":"ok","data":{"apps":[{"app_id":101,"version_code":")")
          + emulator + R"("},{"app_id":7,"version_code":")" + game + R"("}]}})";
    server.script("GET", kLastBuilds, reply);
}

// The emulator is compared first: 1.2.0 against the recorded 1.1.9 leads to its update under game
// 7's mark, unless a game runs, which blocks it. With 1.1.9 on both sides the game's turn comes,
// and its 2.0 is fetched, or queued if another game holds the mark. If both are current, the
// button is reset.
TEST_F(StateEmulatorVersionTest, TheVersionCheckUpdatesTheEmulatorOrTheGameOrResets)
{
    showMainWindow();
    auto stub = presentEmulator();
    repository()->setVersionCode(kNubo, QStringLiteral("1.1.9"));
    install(kGame);
    const struct
    {
        const char *name;
        const char *emulator;
        const char *game;
        int markHolder; // 0: no emulator download marked
        bool running;   // game 7 runs in the emulator
        bool emulatorUpdate;
        const char *line;
        const char *dialogKey;
        int markAfter;
    } rows[] = {
        {"1.2.0 against 1.1.9", "1.2.0", "1.0.0", 0, false, true, nullptr, nullptr, kGame},
        {"the game's update under its own mark", "1.1.9", "2.0", kGame, false, false,
         "updateGame: mode is", nullptr, kGame},
        {"the game's update behind another game", "1.1.9", "2.0", kOther, false, false,
         "other nubo game is downloading", "apk_install_queue", kOther},
        {"both current", "1.1.9", "1.0.0", 0, false, false, "game 7 exists and no need update",
         nullptr, 0},
        {"a newer emulator while a game runs", "1.2.0", "1.0.0", 0, true, false, nullptr,
         "nubo_download_block", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Nothing in the loop ends the running game, so the row that needs it has to stay last.
        if (row.running)
            runSeven(*stub);
        NuboManager::getInstance().setGameDownloading(row.markHolder, row.markHolder != 0);
        auto widget = makeWidget(kGame);
        feed(machineOf(*widget), {Update, UpdateLoading});
        answerLastBuilds(server, row.emulator, row.game);
        LogCapture rowLog;
        viewModelOf(*widget).checkNuboVersion();
        // Each row has one sign that the answer was handled: the request for the update, the open
        // notice, or a log line. A row with neither an update nor a notice must name a log line,
        // since it is used here without a null check.
        const auto answered = [&] {
            if (row.emulatorUpdate)
                return !server.requestsTo(kUpdateInfo).isEmpty();
            if (row.dialogKey)
                return openDialogButton("got-it") != nullptr;
            return rowLog.contains(row.line);
        };
        ASSERT_TRUE(QTest::qWaitFor(answered, 20000)) << rowLog.text();
        if (row.emulatorUpdate) {
            const QUrlQuery query(QString::fromUtf8(server.requestsTo(kUpdateInfo).front().query));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("app_id")), QStringLiteral("101"))
                << query.toString().toStdString();
        }
        if (row.dialogKey) {
            // The cast fails if the button belongs to another kind of dialog, so the kind of the
            // notice is checked along with its exact text.
            const auto *dialog
                = qobject_cast<TextDialogBase *>(openDialogButton("got-it")->window());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->text(), kivTr(row.dialogKey));
            ASSERT_TRUE(pressDialogButton("got-it"));
            // The check began in the loading state, so Update here means one step back and not a
            // reset from the store.
            EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kUpdate))
                << "restored";
        }
        // Only the row in which both are current ends at Start; the text is compared by content,
        // not by pointer.
        if (row.line && std::string(row.line) == "game 7 exists and no need update") {
            EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kStart))
                << "reset from the store";
        }
        EXPECT_EQ(NuboManager::getInstance().getDownloadingGameId(), row.markAfter);
        EXPECT_EQ(NuboManager::getInstance().isGameDownloading(), row.markAfter != 0);
        // Some rows leave the mark set, and the next one must begin without it.
        NuboManager::getInstance().setGameDownloading(0, false);
        // The recorded requests are dropped so that the next row cannot take an earlier one for
        // its own. The answer is scripted again in each row.
        server.clear();
    }
}

// A newer emulator build moves a Start or Starting button to Update; other states are restored.
TEST_F(StateEmulatorVersionTest, ANewerEmulatorBuildMovesStartingToUpdate)
{
    auto stub = loadEmulator();
    repository()->setVersionCode(kNubo, QStringLiteral("1.1.9"));
    install(kGame);
    answerLastBuilds(server, "1.2.0", "1.0.0");
    bool recorded = false;
    // The server's answer has to be recorded before the rows run, because the call under test only
    // compares what is already known: 1.2.0 from the server against the 1.1.9 in the store.
    games()->getGameLastBuild({{"101"}, "", "[]"},
                              [&](ModelResult, MyGames::GameBuildInfo::Res) { recorded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded; }, 20000));
    ASSERT_TRUE(games()->isBuildUpdateAvailable(kNubo));
    const struct
    {
        int from;
        int to;
    } rows[] = {{fsm::kStart, fsm::kUpdate},
                {fsm::kStarting, fsm::kUpdate},
                {fsm::kStarted, fsm::kStarted}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.from);
        auto widget = widgetIn(row.from, kGame);
        QSignalSpy hides(games().get(), &MyGamesModel::sigNuboSupportHide);
        viewModelOf(*widget).onNuboUpdateBuildInfo();
        EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(row.to));
        // The signal goes out only when the button really moves to Update, so the Started row must
        // see none.
        EXPECT_EQ(hides.size(), row.to == fsm::kUpdate ? 1 : 0);
    }
}

} // namespace
