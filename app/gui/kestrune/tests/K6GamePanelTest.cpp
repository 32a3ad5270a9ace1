// The K6 page's game panel in the page, over the real bridge: the models' signals drive it and its
// requests are read back as the models' signals.
#include "K6PageTest.h"

#include "FakeDiskLayer.h"
#include "GameCallBridge.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "K6Resources.h"
#include "LinkRecorder.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "StateClock.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QUrlQuery>

#include <functional>

namespace {

// The sizes are exact binary multiples, 1610612736 = 1.5 * 2^30 and 5368709120 = 5 * 2^30, and the
// size labels are checked against them. The third entry is the only one with a "state", which
// makes it a package that cannot be chosen. K6QrCodePanelTest replaces the opening text up to the
// first comma, so that part must keep its exact spelling.
const QString kPackages = QStringLiteral(
    R"({"app_id": 37, "multi_pkg_support": true, "multi_pkg_info": [)"
    R"({"pkg_desc": "快速版", "pkg_index": "k6_low", "pkg_size": 1610612736, "pkg_name": "KestruneLow"},)"
    R"({"pkg_desc": "标准版", "pkg_index": "k6_std", "pkg_size": 5368709120, "pkg_name": "Kestrune"},)"
    R"({"pkg_desc": "测试版", "pkg_index": "k6_test", "pkg_size": 5368709120, "state": "测试中"}]})");

// A text of the client's catalogue, in the language the test runs.
QString text(const char *key)
{
    // The context must be the catalogue's "KIV"; where a key has no translation, Qt returns the
    // key itself.
    return QCoreApplication::translate("KIV", key);
}

// The panel's button states.
enum State { CheckGame, CheckUpdate, Downloading, Pause, Download, Start, Started, Update,
             // The values are compared with the panel's gameState as plain integers, so the order
             // matters: CheckGame is 0, Download 4, Start 5 and RequiredComplete 10. They are not
             // the status numbers that status() sends: status 4 leads to Pause, which is 3 here.
             Optimizing, Cleaning, RequiredComplete };

} // namespace

// Fixture for a page without an installed game. It puts a fake disk and a hand-driven clock in
// place of the real ones, and holds the models that the tests emit from and spy on.
class K6GamePanelTest : public K6PageTest
{
protected:
    K6GamePanelTest()
        : K6PageTest({{T559Model::kModelId, std::make_shared<LevelTitle>()}})
    {
        platform::DiskLayer::setInstance(disk);
        // The source reads the member through this, so a test moves the time by changing nowMs.
        // The destructor has to take the source away again, or the clock would keep a pointer to a
        // destroyed fixture.
        fsm::StateClock::setSource([this] { return nowMs; });
    }
    ~K6GamePanelTest() override
    {
        // Both replacements are process-wide, so they are undone here while the members they rely
        // on still exist.
        fsm::StateClock::setSource({});
        platform::DiskLayer::setInstance(nullptr);
    }

    // Fills the repository for game 37. It reads the installed flag, which a derived constructor
    // sets in its body, so it can only run once the whole fixture is constructed.
    void prepare() override
    {
        repository->setGameInfo(37, kPackages);
        // k6_std is the second entry of kPackages, which is why the tab bar is expected to stand
        // at index 1.
        repository->setPkgIndex(37, QStringLiteral("k6_std"));
        // A recorded version is all that separates the two fixtures: with it the panel opens in
        // Start, without it in Download.
        if (installed)
            repository->setVersionCode(37, QStringLiteral("3.2.0"));
    }

    QQuickItem *panel() const { return item("gamePanel"); }
    int state() const { return panel()->property("gameState").toInt(); }
    // Forces a state without any model signal. Writing the property is followed by an explicit
    // updateStatus call, so that the panel's parts are brought in line with the new value.
    void setState(int value)
    {
        panel()->setProperty("gameState", value);
        QMetaObject::invokeMethod(panel(), "updateStatus");
    }
    QString buttonText() const { return item("buttonText")->property("text").toString(); }
    bool buttonDisabled() const { return item("downloadButton")->property("disabled").toBool(); }
    // Sends a download status for game 37, the number the panel translates into one of its own
    // states; 11, for example, gives Start.
    void status(int value) { emit stateModel->sigUpdateStatus(37, value); }
    // The panel's timer of that name.
    QObject *timer(const char *name) const
    {
        // The panel exposes its timers as properties, so tests can shorten an interval or read
        // whether one runs. A name that is no such property gives null.
        return panel()->property(name).value<QObject *>();
    }
    void signIn(bool in) { session->setDowngradedLogin(in); }
    // The installed game's files, where its record says.
    void installFiles()
    {
        // A start needs something in the install folder; over an empty one the panel asks for the
        // forced uninstall instead. Tests that expect sigStartGameReq from a click therefore call
        // this first.
        writeFile(root.path() + "/Kestrune/Kestrune.exe", "MZ");
        repository->setInstallPath(37, root.path() + "/Kestrune");
    }

    // The package panel's path row of the package.
    QQuickItem *pathRow(const QString &pkgIndex) const
    {
        // Walks the visual tree depth first, so rows that are currently hidden are found too. Both
        // the object name and the package index have to match, since the name alone does not tell
        // the packages apart.
        QList<QQuickItem *> rows;
        // The walk calls itself, which a lambda held in auto cannot do by name; hence the
        // std::function captured by reference.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *from) {
            if (from->objectName() == "downloadPath" && from->property("pkgIndex") == pkgIndex)
                rows << from;
            for (QQuickItem *child : from->childItems())
                collect(child);
        };
        collect(page());
        // value(0) gives null when nothing matched, where indexing an empty list would be invalid.
        // Callers assert on the result.
        return rows.value(0);
    }

    bool installed = false;
    // Time in milliseconds that stands still until a test adds to it, so the bridge's 3 s and 60 s
    // limits stay in force however long a test takes. The panel's own timers run in real time, and
    // tests shorten their intervals instead.
    qint64 nowMs = 1700000000000;
    // A single fixed drive at the root with 1LL << 40 bytes, 1 TiB, so the 5 GiB package fits
    // until a test lowers the free space.
    std::shared_ptr<platform::FakeDiskLayer> disk = std::make_shared<platform::FakeDiskLayer>(
        QList<platform::FakeDrive>{{QStringLiteral("/"), platform::kDriveFixed, true, 1LL << 40}},
        QStringLiteral("/"));
    std::shared_ptr<RepositoryModel> repository = ModelProvider::getModel<RepositoryModel>();
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::shared_ptr<GameStateModel> stateModel = ModelProvider::getModel<GameStateModel>();
    std::shared_ptr<T559Model> title = ModelProvider::getModel<T559Model>();
    std::shared_ptr<UserSessionModel> session = ModelProvider::getModel<UserSessionModel>();
};

// The same page with a version on record, so the panel opens in Start.
class K6InstalledPanelTest : public K6GamePanelTest
{
protected:
    // Setting the flag in the constructor is early enough because prepare() reads it only after
    // construction.
    K6InstalledPanelTest() { installed = true; }
};

TEST_F(K6GamePanelTest, ANewPlayerSeesInstallWithTheRecommendedPackageAndTheAgreementToTick)
{
    QSignalSpy synced(games.get(), &MyGamesModel::sigSyncGameState);
    EXPECT_EQ(state(), Download);
    EXPECT_EQ(buttonText(), text("k6_install_game"));
    EXPECT_TRUE(item("pkgPanel")->isVisible());
    EXPECT_TRUE(item("gameProtocol")->isVisible());
    EXPECT_TRUE(buttonDisabled()) << "the agreement is not ticked";
    QQuickItem *tabs = item("pkgTabBar");
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1) << "the current package, k6_std";
    EXPECT_FALSE(item("dxSupport")->isVisible());
    QQuickItem *button = item("downloadButton");
    // The button's rectangle in scene coordinates, widened to whole pixels. Both grabs are cut
    // with this one rectangle, so the image comparison covers the same pixels.
    const QRect buttonArea
        = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toAlignedRect();
    // A frame has to be drawn before each grab, or the image could still show the state before the
    // last change.
    nextFrame();
    const QImage disabled = widget->quickWidget()->grabFramebuffer().copy(buttonArea);
    clickCentre(item("agreementBox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !buttonDisabled(); }, 5000));
    nextFrame();
    EXPECT_NE(widget->quickWidget()->grabFramebuffer().copy(buttonArea), disabled)
        << "the enabled button looks different";
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_download"));
    // The box is asked again each time it shows.
    status(1);
    // Status 1 took the panel to CheckGame, which has no agreement box; 12 brings Download back,
    // so the box shows anew and its earlier tick is gone.
    status(12);
    EXPECT_TRUE(item("gameProtocol")->isVisible());
    EXPECT_FALSE(item("agreementBox")->property("checked").toBool());
    EXPECT_TRUE(buttonDisabled());
    ASSERT_FALSE(synced.isEmpty());
    // Only the last signal is compared, as the status changes before it may have sent their own.
    // The assertion above keeps back() from running on an empty list.
    EXPECT_EQ(synced.back(), (QVariantList{37, Download}));
}

// One row per download status, from Downloading: the state, the bar, the pause toggle and the
// package panel.
TEST_F(K6GamePanelTest, DownloadStatusesSetTheStateTheBarTheToggleAndThePackagePanel)
{
    const struct
    {
        int status;
        int state;
        // The state alone does not decide these: 12, 10 and 3 all end in Download with the package
        // panel, yet only 12 shows the bar.
        bool bar, toggle, packages;
    } rows[] = {
        {1, CheckGame, true, false, false},      {4, Pause, true, true, false},
        {7, Downloading, true, true, false},     {11, Start, false, false, false},
        {12, Download, true, false, true},       {10, Download, false, false, true},
        {3, Download, false, false, true},       {29, Optimizing, false, false, false},
        {30, Cleaning, true, false, false},      {31, RequiredComplete, true, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.status);
        // Status 1 and the forced Downloading give each row the same starting point, so no result
        // depends on the row before.
        status(1);
        setState(Downloading);
        status(row.status);
        EXPECT_EQ(state(), row.state);
        EXPECT_EQ(item("progressBar")->isVisible(), row.bar);
        EXPECT_EQ(item("pauseToggle")->isVisible(), row.toggle);
        EXPECT_EQ(item("pkgPanel")->isVisible(), row.packages);
    }
    // This relies on the table ending with status 31: the panel is still in RequiredComplete, and
    // 5, which is not in the table, must leave it there.
    status(5);
    EXPECT_EQ(state(), RequiredComplete) << "another status changes nothing";
}

TEST_F(K6GamePanelTest, ProgressGoesByStateAndItsStageBecomesTheState)
{
    status(1);
    // The text is split at each bar sign: the first part goes to the left info line, the second to
    // the time line, and the rest is dropped. The second argument is the stage, which takes the
    // panel from CheckGame to Downloading.
    emit games->sigGameDownloadProgress(37, Downloading, 45, QStringLiteral("45.6%|剩余 3 分钟|x"));
    EXPECT_EQ(state(), Downloading);
    EXPECT_EQ(item("progressBar")->property("value").toInt(), 45);
    EXPECT_EQ(item("leftInfoLine")->property("text").toString(), "45.6%");
    EXPECT_EQ(item("leftTimeLine")->property("text").toString(), "剩余 3 分钟")
        << "a third part is not shown";
    status(4);
    EXPECT_EQ(item("leftTimeLine")->property("text").toString(), "暂停中");
    // While paused the value stays at 45 although 60 arrives, so late progress cannot move a
    // paused bar.
    emit games->sigGameDownloadProgress(37, Downloading, 60, QStringLiteral("60%|1"));
    EXPECT_EQ(item("progressBar")->property("value").toInt(), 45) << "ignored while paused";
    // Status 7 ends the pause, so that optimising is entered from Downloading.
    status(7);
    status(29);
    // In Optimizing the first part goes to the info line and the left line is emptied, unlike in
    // Downloading.
    emit games->sigGameDownloadProgress(37, Optimizing, 10, QStringLiteral("优化中|2"));
    EXPECT_EQ(item("infoLine")->property("text").toString(), "优化中") << "the right text";
    EXPECT_EQ(item("leftInfoLine")->property("text").toString(), "");
    // Here the info line holds a fixed sentence and the progress text moves back to the left line.
    // "80%" has no second part, so the time line is empty.
    status(31);
    emit games->sigGameDownloadProgress(37, RequiredComplete, 80, QStringLiteral("80%"));
    EXPECT_EQ(item("infoLine")->property("text").toString(), "基础资源已下载完成，可开启游戏体验");
    EXPECT_EQ(item("leftInfoLine")->property("text").toString(), "80%");
    EXPECT_EQ(item("leftTimeLine")->property("text").toString(), "");
    // The stage sent for game 28 is Start; if the panel did not compare the game id, its state
    // would change to that.
    emit games->sigGameDownloadProgress(28, Start, 1, QStringLiteral("other"));
    EXPECT_EQ(state(), RequiredComplete) << "another game";
}

TEST_F(K6GamePanelTest, TheRequiredResourcesCardFollowsPkgAndShowsItsSize)
{
    status(1);
    emit games->sigGameDownloadProgress(37, Downloading, 45, QStringLiteral("45%|1"));
    // The size is one byte short of 1 GiB and so still shown in megabytes: 1073741823 / 1048576
    // rounds to 1024.00. One byte more, further down, gives 1.00G, and zero gives an empty text.
    emit stateModel->sigSyncFenbaoState(37, QStringLiteral("pkg"), 1073741823, 0.3f, 1, 4, false,
                                        QStringLiteral("3.2MB/s"));
    QQuickItem *card = item("fenbaoCard");
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(item("fenbaoSetting")->isVisible()) << "the package settings once progress came";
    EXPECT_EQ(card->property("sizeText").toString(), "1024.00M");
    // Falls back to the plain key when the bridge has no display name for it, so the expected line
    // holds with or without one.
    const QString shown
        = widget->gameCallBridge()->fenbaoDisplayNames().value("pkg", QStringLiteral("pkg")).toString();
    EXPECT_EQ(item("resourceLine")->property("text").toString(), "正在下载：" + shown + "资源包（1/4）");
    const QImage frame = widget->quickWidget()->grabFramebuffer();
    QQuickItem *bar = item("progressBar");
    // The pixel row lies 2 below the bar's top. Scene coordinates are used directly as image
    // pixels, which matches at a device pixel ratio of 1.
    const QPointF origin = bar->mapToScene(QPointF(0, 2));
    // Counts the pixels of that row that have exactly the fill colour. Progress 45 should cover
    // 0.45 of the width; 0.02 of the width is allowed either way.
    int filled = 0;
    for (int x = 0; x < int(bar->width()); ++x)
        filled += frame.pixelColor(int(origin.x()) + x, int(origin.y())) == QColor("#fcfcfc");
    EXPECT_NEAR(double(filled) / bar->width(), 0.45, 0.02) << "the bar's fill covers 45 %";
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_downloading"));
    for (const auto &[bytes, text] : {std::pair{1073741824.0, "1.00G"}, std::pair{0.0, ""}}) {
        card->setProperty("totalSize", bytes);
        EXPECT_EQ(card->property("sizeText").toString(), text);
    }
    emit stateModel->sigSyncFenbaoState(37, QStringLiteral("pkg"), 0, 0, 4, 4, true, {});
    EXPECT_TRUE(card->property("finished").toBool());
    status(31);
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_required_complete"));
    // Clears the flag by hand so the card does not count as finished when the next signal comes.
    // What remains to hold that signal back is the RequiredComplete state set by status 31.
    card->setProperty("finished", false);
    emit stateModel->sigSyncFenbaoState(37, QStringLiteral("pkg"), 5, 0.9f, 3, 4, false, {});
    EXPECT_NE(card->property("progress").toDouble(), 0.9f) << "pkg is ignored after RequiredComplete";
    status(11);
    EXPECT_FALSE(card->isVisible()) << "completion resets the card";
    EXPECT_FALSE(item("fenbaoSetting")->isVisible());
}

TEST_F(K6GamePanelTest, TheInstallClickChecksSpacePathAndPermissionBeforeItDownloads)
{
    QSignalSpy platform(title.get(), &T559Model::sigCheckPlatformUpdate);
    QSignalSpy space(games.get(), &MyGamesModel::sigDiskSpaceNotEnought);
    QSignalSpy length(games.get(), &MyGamesModel::sigPathLengthExceed);
    QSignalSpy permission(games.get(), &MyGamesModel::sigDiskPermissionNotEnough);
    QSignalSpy download(games.get(), &MyGamesModel::sigDownloadGameReq);
    // The button is disabled until the agreement is ticked, so without this click the next one
    // would do nothing.
    clickCentre(item("agreementBox"));
    clickCentre(item("downloadButton"));
    ASSERT_EQ(platform.count(), 1) << "a click asks for the platform update first";
    // An answer of true ends the click here: neither a space warning nor a download may follow.
    emit title->sigCheckPlatformUpdateAck(37, true);
    EXPECT_EQ(download.count() + space.count(), 0) << "the client updates itself";

    const QString folder = root.path() + QStringLiteral("/games");
    QDir().mkpath(folder);
    // An answer of false lets the click go on to the local checks, so each call repeats them
    // without another mouse click. Each stage below removes the obstacle of the one before, which
    // shows the order: space, path length, permission, download.
    const auto answer = [&] { emit title->sigCheckPlatformUpdateAck(37, false); };
    disk->setFree(QStringLiteral("/"), 1000);
    answer();
    EXPECT_EQ(space.count(), 1) << "not enough space for 5 GiB";
    QQuickItem *row = pathRow(QStringLiteral("k6_std"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("enough").toBool(), false);
    // With room on the drive again, the space check passes and the path length is looked at.
    disk->setFree(QStringLiteral("/"), 1LL << 40);
    // The padding brings the whole path to an exact length: a 30-character folder, a slash and 90
    // letters make 121. The longest accepted path is 120, tried next.
    repository->setInstallPath(37, folder + "/" + QString(121 - folder.size() - 1, 'a'));
    answer();
    EXPECT_EQ(length.count(), 1) << "121 characters";
    repository->setInstallPath(37, folder + "/" + QString(120 - folder.size() - 1, 'a'));
    // A file stands at the very path that is meant to be the install folder, so the folder cannot
    // be made there and the permission check fails.
    QFile blocker(folder + "/" + QString(120 - folder.size() - 1, 'a'));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    answer();
    EXPECT_EQ(length.count(), 1) << "120 characters pass";
    EXPECT_EQ(permission.count(), 1) << "a regular file in the way";
    blocker.remove();
    // The flag becomes the second argument of the download request, telling it to continue instead
    // of starting anew.
    repository->setHalfDownloadFlag(37, 1);
    answer();
    ASSERT_EQ(download.count(), 1);
    EXPECT_EQ(download.front(), (QVariantList{37, true})) << "a half download continues";
    EXPECT_FALSE(item("pkgPanel")->isEnabled()) << "locked for 3 s";
    // Shortens the lock from 3 s and locks again, so the wait is for a timer started with the new
    // interval. The argument is wrapped in a QVariant because untyped parameters of QML functions
    // are of that type.
    timer("unlockTimer")->setProperty("interval", 1);
    QMetaObject::invokeMethod(panel(), "lockPkgPanel", Q_ARG(QVariant, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("pkgPanel")->isEnabled(); }, 5000));
}

TEST_F(K6InstalledPanelTest, AStartClickRunsThePlatformSdkAndDeviceChecksInOrder)
{
    QSignalSpy platform(title.get(), &T559Model::sigCheckPlatformUpdate);
    QSignalSpy devices(games.get(), &MyGamesModel::sigCheckCrossDeviceLogin);
    QSignalSpy starts(games.get(), &MyGamesModel::sigStartGameReq);
    EXPECT_EQ(state(), Start);
    EXPECT_EQ(buttonText(), text("k6_tarujianghu"));
    EXPECT_TRUE(item("dxSupport")->isVisible());
    EXPECT_TRUE(item("dlssSupport")->isVisible());
    EXPECT_FALSE(item("gameProtocol")->isVisible());
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_start"));

    // Without files in the folder the click would end in the forced uninstall, not in a start.
    installFiles();
    clickCentre(item("downloadButton"));
    EXPECT_EQ(platform.count(), 0) << "signed out: straight to the start";
    ASSERT_EQ(starts.count(), 1);

    signIn(true);
    clickCentre(item("downloadButton"));
    ASSERT_EQ(platform.count(), 1) << "signed in: the platform update first";
    // The test plays each answering side itself: the SDK sign-in leads to the device check, and
    // only that check's answer leads to the start.
    emit ModelProvider::getModel<VarskModel>()->sigVskLoginAck(37, false);
    EXPECT_EQ(devices.count(), 0) << "a failed SDK sign-in stops";
    emit ModelProvider::getModel<VarskModel>()->sigVskLoginAck(37, true);
    EXPECT_EQ(devices.count(), 1);
    // The clock has not moved since the first start of this test, so the request is held back
    // although every check has passed.
    emit title->sigCheckCrossDeviceLoingAck(37);
    EXPECT_EQ(starts.count(), 1) << "within 3 s of the last start the bridge refuses";
    // Exactly 3000 ms are enough; the limit itself no longer counts as too soon.
    nowMs += 3000;
    emit title->sigCheckCrossDeviceLoingAck(37);
    EXPECT_EQ(starts.count(), 2);
    emit title->sigCheckCrossDeviceLoingAck(28);
    EXPECT_EQ(starts.count(), 2) << "another game's answer";
    // The session comes from ModelProvider and is not made by this fixture, so it is put back to
    // signed out.
    signIn(false);
}

TEST_F(K6InstalledPanelTest, AStartOverAnEmptyFolderAsksForTheForcedUninstall)
{
    repository->setLastGameId(37);
    QDir().mkpath(root.path() + QStringLiteral("/empty"));
    // The folder exists but holds nothing, which is what sets this case apart from installFiles().
    repository->setInstallPath(37, root.path() + QStringLiteral("/empty"));
    QSignalSpy starts(games.get(), &MyGamesModel::sigStartGameReq);
    QSignalSpy uninstall(games.get(), &MyGamesModel::sigForceUninstall);
    clickCentre(item("downloadButton"));
    // wait() only counts a signal that comes while it runs, so the request has to arrive through
    // the event loop after the click has returned.
    ASSERT_TRUE(uninstall.wait(5000));
    EXPECT_EQ(uninstall.front(), QVariantList{37});
    EXPECT_EQ(starts.count(), 0);
}

TEST_F(K6InstalledPanelTest, AClickWhileOptimisingCancelsItAndStartsOnceStartReturns)
{
    QSignalSpy cancel(games.get(), &MyGamesModel::sigCancelCompact);
    QSignalSpy starts(games.get(), &MyGamesModel::sigStartGameReq);
    installFiles();
    status(29);
    ASSERT_EQ(state(), Optimizing);
    EXPECT_FALSE(buttonDisabled());
    // The click only cancels. The wish to start is kept until status 11 brings the panel back to
    // Start, and then the request goes out without a second click.
    clickCentre(item("downloadButton"));
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(starts.count(), 0);
    status(11);
    EXPECT_EQ(starts.count(), 1) << "the start follows by itself";
}

TEST_F(K6InstalledPanelTest, AClosedGameShowsStartAfterTheExitTimer)
{
    QSignalSpy patch(title.get(), &T559Model::sigCheckPatchAndUpdate);
    QSignalSpy forced(title.get(), &T559Model::sigForcePatch);
    const auto ipc = ModelProvider::getModel<IpcModel>();
    emit ipc->sigGameStatus(37, 1);
    EXPECT_EQ(state(), Started);
    EXPECT_EQ(buttonText(), text("k6_zhengzaijianghu"));
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_started"));
    // Set before the game closes, because closing is what starts the timer.
    timer("exitTimer")->setProperty("interval", 20);
    // The state changes at once but the text waits for the timer, so for a moment the button still
    // reads as if the game were running.
    emit ipc->sigGameStatus(37, 2);
    EXPECT_EQ(state(), Start);
    EXPECT_EQ(buttonText(), text("k6_zhengzaijianghu")) << "not at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttonText() == text("k6_tarujianghu"); }, 5000));
    // Either signal is accepted, but the two together must come exactly once.
    EXPECT_EQ(patch.count() + forced.count(), 1) << "the engine patch check";
    emit ipc->sigGameStatus(37, 1);
    // A minute is long enough that the timer cannot run out by itself, so finding it stopped can
    // only be the work of the status.
    timer("exitTimer")->setProperty("interval", 60000);
    emit ipc->sigGameStatus(37, 2);
    status(1);
    EXPECT_FALSE(timer("exitTimer")->property("running").toBool()) << "a status stops the timer";
}

TEST_F(K6InstalledPanelTest, AnUpdateForTheCurrentPackageTurnsStartIntoUpdate)
{
    QSignalSpy build(games.get(), &MyGamesModel::sigGameBuildReq);
    // The current package is k6_std, so news about k6_low leaves the button alone.
    emit games->sigSyncMultiPkgUpdate(37, QStringLiteral("k6_low"), true);
    EXPECT_EQ(state(), Start) << "another package";
    emit games->sigSyncMultiPkgUpdate(37, QStringLiteral("k6_std"), true);
    EXPECT_EQ(state(), Update);
    EXPECT_EQ(buttonText(), text("k6_update_game"));
    // Calls the panel's function directly, so no platform update answer has to be played. In
    // Update it asks for a game build.
    QMetaObject::invokeMethod(panel(), "buttonClickAck");
    EXPECT_EQ(build.count(), 1);
    emit games->sigUninstalled(37, 0);
    EXPECT_EQ(state(), Download);
}

TEST_F(K6InstalledPanelTest, BecomingCurrentActsOnceThenOnlyThroughTheGameSwitch)
{
    installFiles();
    QSignalSpy build(games.get(), &MyGamesModel::sigGameBuildReq);
    emit games->sigGameVisible(37, true);
    emit games->sigGameVisible(37, true);
    EXPECT_EQ(build.count(), 1);
    EXPECT_TRUE(timer("updateTimer")->property("running").toBool());
    // Switching to another game stops the repeated update check; switching back resumes it, as the
    // wait at the end shows.
    emit games->sigSwitchGame(12);
    EXPECT_FALSE(timer("updateTimer")->property("running").toBool());
    emit games->sigSwitchGame(37);
    EXPECT_EQ(build.count(), 1) << "the bridge's 60 s throttle";
    QSignalSpy update(games.get(), &MyGamesModel::sigCheckGameUpdateReq);
    timer("updateTimer")->setProperty("interval", 1);
    ASSERT_TRUE(update.wait(5000)) << "the update check repeats while current";
}

TEST_F(K6GamePanelTest, AHalfDownloadResumesWhenThePageBecomesCurrent)
{
    // With the flag set, becoming current is enough: no click, no tick and no platform answer
    // comes before the request.
    repository->setHalfDownloadFlag(37, 1);
    QSignalSpy download(games.get(), &MyGamesModel::sigDownloadGameReq);
    emit games->sigGameVisible(37, true);
    ASSERT_EQ(download.count(), 1);
    EXPECT_EQ(download.front(), (QVariantList{37, true}));
}

TEST_F(K6GamePanelTest, TheSignInTipOpensOnceForASignedOutPlayer)
{
    status(1);
    QQuickItem *tip = anywhere("loginTipText");
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 5000));
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_sign_in_tip"));
    QSignalSpy login(session.get(), &UserSessionModel::sigRequestUserLogin);
    // Raises the label's own link signal, which saves finding the link's position in the text for
    // a mouse click.
    QMetaObject::invokeMethod(tip, "linkActivated", Q_ARG(QString, QStringLiteral("login")));
    EXPECT_EQ(login.count(), 1);
    EXPECT_FALSE(tip->isVisible());
    status(12);
    status(1);
    EXPECT_FALSE(tip->isVisible()) << "once per game";
}

TEST_F(K6InstalledPanelTest, TheOptionBoxesStoreTheirChoices)
{
    QQuickItem *dx = item("dxSupport");
    // The box does not have to notice a change made in the repository; reset makes it read the
    // stored choice again.
    repository->setUseDx11(37, true);
    QMetaObject::invokeMethod(dx, "reset");
    EXPECT_EQ(item("dxShown")->property("text").toString(), "DirectX 11");
    // The list offers the version that is not in use: DirectX 12 while 11 is stored, and 11 after
    // the switch.
    QObject *list = dx->property("popup").value<QObject *>();
    clickCentre(dx);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 5000));
    EXPECT_EQ(anywhere("dxChangeLine")->isVisible(), false) << "the offer of DirectX 12";
    clickCentre(anywhere("dxOffer"));
    EXPECT_FALSE(repository->useDx11(37));
    EXPECT_EQ(item("dxShown")->property("text").toString(), "DirectX 12");
    clickCentre(dx);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 5000));
    EXPECT_TRUE(anywhere("dxChangeLine")->isVisible())
        << "the offer of DirectX 11 names its lower requirements";
    EXPECT_TRUE(saveShot(widget.get(), "k6_panel_directx_list"));
    QMetaObject::invokeMethod(list, "close");
    // The choice can also come from outside the box; the stored value and the shown text must both
    // follow.
    emit games->sigSwitchDXStatus(true);
    EXPECT_TRUE(repository->useDx11(37));
    EXPECT_EQ(item("dxShown")->property("text").toString(), "DirectX 11");
    emit title->sigGameCrashOnStart(37, true);
    EXPECT_TRUE(item("dlssSupport")->property("checked").toBool());
    EXPECT_TRUE(repository->useDlss(37));
}

TEST_F(K6InstalledPanelTest, TheSplashShowsForAStartedProcessUntilItsWindow)
{
    // The splash window settles its declared visibility once the event loop runs after the page
    // has loaded, as it has long done when a player clicks.
    nextFrame();
    // A zero second argument means there is no process to wait for; any other number, such as
    // 4242, opens the splash.
    emit games->sigStartGameDetach(37, 0);
    QQuickWindow *splash = launchSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isVisible()) << "handle 0: no splash";
    emit games->sigStartGameDetach(37, 4242);
    ASSERT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(581, 512));
    // The picture is taken from the splash window itself, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    EXPECT_TRUE(saveShot(splash, "k6_panel_splash"));
    emit games->sigStartGameShowup(37);
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(K6GamePanelTest, PackagesShowTheirSizesAndChoosingOneSetsTheCurrentPackage)
{
    QQuickItem *tabs = item("pkgTabBar");
    QList<QQuickItem *> sizes;
    // The labels are collected in the order of the visual tree, which the indexes below take to be
    // the order of kPackages.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *from) {
        if (from->objectName() == "pkgSize")
            sizes << from;
        for (QQuickItem *child : from->childItems())
            collect(child);
    };
    collect(tabs);
    ASSERT_EQ(sizes.size(), 3);
    // 1610612736 / 1073741824 is 1.5 and 5368709120 / 1073741824 is 5; a whole number is shown
    // without decimals.
    EXPECT_EQ(sizes[0]->property("text").toString(), "1.5GB");
    EXPECT_EQ(sizes[1]->property("text").toString(), "5GB");
    QMetaObject::invokeMethod(tabs, "setCurrentIndex", Q_ARG(int, 0));
    EXPECT_EQ(repository->pkgIndex(37), "k6_low");
    EXPECT_EQ(state(), Download);
    EXPECT_EQ(item("pkgSwitcherText")->property("text").toString(), "快速版");
    clickCentre(sizes[2]);
    EXPECT_EQ(repository->pkgIndex(37), "k6_low") << "a package with a note cannot be chosen";
    // The choice also works the other way: the title's signal moves the tab as well as the stored
    // package.
    emit title->sigSwitchPkg(37, QStringLiteral("k6_std"));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    EXPECT_EQ(repository->pkgIndex(37), "k6_std");

    // A long name is cut short before the switcher's icon.
    QQuickItem *switcher = item("pkgSwitcher");
    switcher->setProperty("desc", QStringLiteral("Smaller and smoother on modest machines"));
    QQuickItem *name = item("pkgSwitcherText");
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_LE(name->x() + name->width(), switcher->width() - 24);
}

TEST_F(K6GamePanelTest, AChosenFolderGetsOneSlashAndTheGamesFolder)
{
    const QString name = widget->gameCallBridge()->gameName(37);
    // With and without a closing slash, the result must be the same path: "/a" and "/a/" both
    // become "/a/" plus the game's name.
    for (const QString &folder : {root.path() + "/a", root.path() + "/a/"}) {
        SCOPED_TRACE(folder.toStdString());
        // Emitted in place of a real folder dialog, as if the player had accepted this folder.
        emit widget->gameCallBridge()->selectFolderAccept(37, QStringLiteral("k6_std"), folder);
        EXPECT_EQ(repository->installPath(37, QStringLiteral("k6_std")), root.path() + "/a/" + name);
    }
    repository->setHalfDownloadFlag(37, 1);
    status(3);
    EXPECT_FALSE(find(page(), "pathBox", true)->isEnabled()) << "a half download holds its path";
}

TEST_F(K6GamePanelTest, TheAgreementOpensItsPageWithTheTitlesData)
{
    // Created before the click so that it is in place when the link is opened.
    LinkRecorder links;
    clickCentre(item("agreementLink"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !links.urls().isEmpty(); }, 5000));
    const QUrl url = links.urls().front();
    EXPECT_EQ(url.path(), "/api/template/v89/latest.html");
    EXPECT_EQ(url.scheme(), "https");
    // The item is base64 inside a query, so percent escapes have to be undone first; otherwise an
    // escaped "=" or "+" would spoil the decoding.
    const QByteArray data = QByteArray::fromBase64(
        QUrlQuery(url).queryItemValue("data", QUrl::FullyDecoded).toLatin1());
    // Compared as bytes, so the order of the keys and the absence of spaces count too.
    EXPECT_EQ(data, R"({"gameid":"t559","app_channel":"orlimar","platform":"p"})");
}

// Every picture the panel's parts name is drawn and compiled in.
TEST(K6PanelArtTest, EveryPictureOfThePanelIsInTheResources)
{
    // This test has no fixture and loads no page, so the resources are initialised by hand before
    // any path is looked up.
    initKestruneResources();
    QStringList paths;
    for (const char *face : {"normal", "hover", "press"}) {
        for (const char *base :
             {"png/game/button/qrcode_back_", "png/game/button/qrcode_check_",
              "png/game/button/toggle_pause_", "png/game/button/toggle_start_", "png/ic/ic_question_",
              "png/ic/ic_folder_", "png/ic/ic_uninst_", "png/ic/ic_switcher_", "png/ic/ic_check_",
              "png/ic/ic_uncheck_"})
            paths << QString::fromLatin1(base) + face + ".png";
        paths << QStringLiteral("png/game/button/game_button_%1.png").arg(face);
    }
    paths << "png/game/button/game_button_disable.png" << "png/game/button/qrcode_bk.png"
          << "png/ic/ic_folder_disable.png" << "png/ic/ic_pkgrmd.png"
          << "png/ic/ic_arrow_up_v2.png" << "png/ic/ic_arrow_down_v2.png"
          << "png/ic/combo_dx_press.png" << "png/ic/combo_dx_press_v2.png"
          << "png/game/t559_splash_logo.png" << "png/game/t559_splash_vx.webp"
          << "svg/game/kestrune/combo_dx_bg.svg" << "svg/game/kestrune/tooltip_angle_down.svg"
          << "svg/ic/ic_close_tip.svg" << "svg/ic/ic_close_tip_hover.svg";
    for (const char *name : {"分包背景_灰", "分包背景", "分包暂停", "分包恢复", "分包完成_右下",
                             "分包设置", "设置_常态", "设置_点击"})
        paths << QStringLiteral("png/game/%1.png").arg(QString::fromUtf8(name));
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // The first folder of the path is also the resource prefix and so appears twice:
        // "png/ic/ic_pkgrmd.png" is looked up as ":/png/png/ic/ic_pkgrmd.png".
        const QString resource = ":/" + path.section('/', 0, 0) + "/" + path;
        // A null image means the path is missing or the picture cannot be decoded, so this also
        // needs the image plugins for WebP and SVG.
        EXPECT_FALSE(QImage(resource).isNull());
    }
}

// An installed game whose entry also turns on the third-party sign-in option, which the switch
// icon needs in order to show.
class K6QrCodePanelTest : public K6InstalledPanelTest
{
protected:
    void prepare() override
    {
        // The base version runs first because it stores the plain entry, which the extended one
        // then replaces.
        K6InstalledPanelTest::prepare();
        QString entry = kPackages;
        // A replace without a match changes nothing and reports nothing; the test would then stop
        // at its check that the icon is visible.
        entry.replace(QStringLiteral(R"({"app_id": 37,)"),
                      QStringLiteral(R"({"app_id": 37, "extend_data":)"
                                     R"( {"show_third_party_account_login_option": true},)"));
        repository->setGameInfo(37, entry);
    }
    QString switchPicture() const
    {
        // Only the file name is returned, so the checks do not depend on the picture's folder.
        return QUrl(item("accountSwitchImage")->property("source").toString()).fileName();
    }
};

// The switch icon shows its hover and press pictures, and each click flips the sign-in: the QR
// decoration on the button's right edge and the start text follow the choice.
TEST_F(K6QrCodePanelTest, TheSwitchIconFlipsTheSignInWithItsPicturesAndTheQrDecoration)
{
    ASSERT_EQ(state(), Start);
    QQuickItem *icon = item("accountSwitch");
    QQuickItem *decoration = item("qrDecoration");
    QQuickItem *button = item("downloadButton");
    ASSERT_TRUE(icon->isVisible());
    QQuickWidget *view = widget->quickWidget();
    const QPoint centre = icon->mapToScene(QPointF(14, 14)).toPoint();
    // The prefix is the picture before the click, while other and text are what the click must
    // lead to. The second row starts from the choice the first one left, so the order cannot be
    // changed.
    const struct
    {
        bool other;
        const char *prefix;
        const char *text;
    } rows[] = {{true, "qrcode_check_", "scan_code_to_log_game"},
                {false, "qrcode_back_", "k6_tarujianghu"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.prefix);
        EXPECT_EQ(switchPicture(), QString::fromLatin1(row.prefix) + "normal.png");
        // Hovering reaches the icon through the event loop, hence the wait; the press picture is
        // expected at once.
        QTest::mouseMove(view, centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return switchPicture().endsWith("hover.png"); }, 5000))
            << switchPicture().toStdString();
        EXPECT_EQ(switchPicture(), QString::fromLatin1(row.prefix) + "hover.png");
        QTest::mousePress(view, Qt::LeftButton, {}, centre);
        EXPECT_EQ(switchPicture(), QString::fromLatin1(row.prefix) + "press.png");
        // The choice flips on release, so the stored value is read only after it.
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre);
        EXPECT_EQ(repository->loginUseOtherAccount(37), row.other);
        EXPECT_EQ(decoration->isVisible(), row.other);
        EXPECT_EQ(buttonText(), text(row.text));
        if (row.other) {
            EXPECT_EQ(decoration->mapToScene(QPointF(decoration->width(), 0)).x(),
                      button->mapToScene(QPointF(button->width(), 0)).x());
            QQuickItem *label = item("buttonText");
            // This centre is the label's horizontal middle and hides the outer point of the same
            // name only inside this block; the mouse move below uses the icon's point again.
            const qreal centre = label->mapToScene(QPointF(label->width() / 2, 0)).x();
            // contentWidth is the width of the drawn text, which can differ from the label's own
            // width. Half of it on each side of the middle gives the edges, which must lie between
            // the icon and the decoration.
            const qreal half = label->property("contentWidth").toReal() / 2;
            EXPECT_GE(centre - half, icon->mapToScene(QPointF(icon->width(), 0)).x());
            EXPECT_LE(centre + half, decoration->mapToScene(QPointF(0, 0)).x())
                << "the text runs under the decoration";
            nextFrame();
            EXPECT_TRUE(saveShot(widget.get(), "k6_panel_qr_decoration"));
        }
        // Leaves the icon, so the next row begins with the normal picture again.
        QTest::mouseMove(view, centre + QPoint(0, 200));
        ASSERT_TRUE(QTest::qWaitFor([&] { return switchPicture().endsWith("normal.png"); }, 5000));
    }
}

// The space line is drawn green while the package fits on the drive and red once it does not.
TEST_F(K6GamePanelTest, TheSpaceLineIsGreenWhenThePackageFitsAndRedWhenNot)
{
    // The package needs 5 GiB: 1LL << 40 is 1 TiB and fits, 1LL << 30 is 1 GiB and does not.
    const struct
    {
        qint64 free;
        QColor colour;
        const char *shot;
    } rows[] = {{1LL << 40, QColor("#aee5ae"), "k6_panel_space_enough"},
                {1LL << 30, QColor("#ed7b7b"), "k6_panel_space_short"}};
    QQuickItem *row = pathRow(QStringLiteral("k6_std"));
    ASSERT_NE(row, nullptr);
    QQuickItem *line = find(row, QStringLiteral("spaceLine"));
    ASSERT_NE(line, nullptr);
    for (const auto &entry : rows) {
        SCOPED_TRACE(entry.shot);
        disk->setFree(QStringLiteral("/"), entry.free);
        // Changing the fake drive is followed by an explicit update, so that the row works out its
        // text and colour from the new free space.
        QMetaObject::invokeMethod(row, "updateStatus");
        ASSERT_TRUE(line->isVisible());
        nextFrame();
        const QImage area = widget->quickWidget()->grabFramebuffer().copy(
            line->mapRectToScene(line->boundingRect()).toAlignedRect());
        // Counts exact matches only. The smoothed edges of the letters blend with the background,
        // so just a part of the text has the pure colour, and more than 20 pixels are taken as
        // proof.
        int matching = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x)
                matching += QColor(area.pixel(x, y)).rgb() == entry.colour.rgb();
        }
        EXPECT_GT(matching, 20) << "the line's text is not drawn in " << entry.colour.name().toStdString();
        EXPECT_TRUE(saveShot(widget.get(), entry.shot));
    }
}
