// The download click up to the server's download check, the check's dialogs, the DLC download
// and the install phase, over the local server.
#include "ServerStateTest.h"

#include "FSM.h"
#include "HardwareLists.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "FakeDiskLayer.h"
#include "FakeSystemInfoLayer.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "LinkRecorder.h"
#include "Locations.h"
#include "LogCapture.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace {

// The tests use 12 as the widget's own game and 13 as some other game, whose signals and marks
// must not move this widget.
constexpr int kDownloadGame = 12;

// The helpers drive the widget through signals of the shared models instead of real downloads, so
// a test can start at a chosen step. Signals emitted from the test thread run their slots before
// the emit returns, which is why many checks follow without a wait.
class StateDownloadTest : public ServerStateTest
{
protected:
    // A widget of a game that is not installed, its download accepted by the click.
    std::unique_ptr<KivGameStateWidget> loadingWidget()
    {
        // Several tests read this folder afterwards: a dismissed dialog empties the path, while a
        // download that goes on, or a declined registration limit, keeps it.
        repository()->setInstallPath(kDownloadGame, QDir::home().filePath(QStringLiteral("games/12")));
        auto widget = makeWidget(kDownloadGame);
        // Advancing the machine directly skips the click, its host lookup and its duplicate-click
        // check, so the widget is in the loading state at once.
        machineOf(*widget).Advance(CGDownloadCode::DownloadLoading);
        return widget;
    }

    // Plays the answer to the download check by emitting the model's signal, without a server
    // request. It leaves can_download at its default, so the error code selects the dialog. The
    // dialogs it opens do not block: they are already visible when this returns, and the caller
    // then presses a button.
    static void answerCheck(int errorCode, const char *tips)
    {
        CommonDataType::AppDownloadCheckItem item;
        item.app_id = kDownloadGame;
        item.error_code = errorCode;
        item.download_limit_tips = tips;
        item.system_requirement_intro_url = "https://example.test/requirements";
        emit games()->sigAppDownloadCheckAck(kDownloadGame, item);
    }

    // Returns the first visible dialog, or nullptr when none is open. QApplication::allWidgets()
    // promises no useful order, so the answer is only definite while a single dialog is open.
    // Hidden dialogs that stay alive for reuse are passed over by the visibility test.
    static QDialog *openDialog()
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Reads the text through the property system, so labels, buttons and custom widgets are
    // searched alike without naming their classes. The whole text has to be equal; a label that
    // merely contains it does not count.
    static bool dialogShows(const QDialog *dialog, const QString &text)
    {
        for (const QWidget *child : dialog->findChildren<QWidget *>()) {
            const QVariant value = child->property("text");
            // A widget without a text property yields an invalid value whose string form is empty,
            // so without isValid() a search for an empty text would match nearly everything.
            if (value.isValid() && value.toString() == text)
                return true;
        }
        return false;
    }
};

// The host lookup is asynchronous, so the loading state is awaited, and the log is attached to the
// failure message to show where the road stopped.
TEST_F(StateDownloadTest, TheClickLooksUpTheServersHostWithItsPortAndGoesOn)
{
    auto widget = makeWidget(kDownloadGame);
    ASSERT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
    // The spies are made before the click because a QSignalSpy records only what is emitted after
    // its creation.
    QSignalSpy networkErrors(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigNetworkError);
    QSignalSpy platformChecks(games().get(), &MyGamesModel::sigCheckPlatformUpdate);
    LogCapture log;
    viewModelOf(*widget).start(0);
    EXPECT_EQ(log.count("game 12 will trigger download action"), 1);
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kDownloadLoading); }))
        << log.text();
    EXPECT_TRUE(networkErrors.isEmpty());
    // The road goes on with the client-update check.
    ASSERT_EQ(platformChecks.size(), 1);
    EXPECT_EQ(platformChecks.front().at(0).toInt(), kDownloadGame);
}

TEST_F(StateDownloadTest, AnUnknownHostGivesTheNetworkNoticeAndLeavesTheButton)
{
    // The environment table names a host that does not resolve.
    const QString table = platform::userConfigRoot() + QStringLiteral("/environments.json");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    file.close();
    // Host and port are replaced together. The .invalid top-level domain is reserved and never
    // resolves, so the lookup fails on any network.
    data.replace(QStringLiteral("127.0.0.1:%1").arg(server.httpsPort()).toUtf8(),
                 "unknown-host.invalid");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();
    // The reload has to precede the click, or the lookup would still use the local server's
    // address.
    AppEnvironment::reload();

    auto widget = makeWidget(kDownloadGame);
    QSignalSpy networkErrors(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigNetworkError);
    LogCapture log;
    viewModelOf(*widget).downloadAction();
    // The machine is in the download state before the click too, so the state alone proves
    // nothing; the test waits for the error signal and only then checks that the button stayed.
    ASSERT_TRUE(waitUntil([&] { return networkErrors.size() == 1; }));
    EXPECT_TRUE(log.contains("Download: check network failed."));
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
}

// The duplicate check goes by the fixture's clock, which stands still until the test moves it. The
// first and second click therefore share one second however long the lookup takes, and the third
// falls into the next.
TEST_F(StateDownloadTest, ASecondDownloadInTheSameSecondIsDropped)
{
    auto widget = makeWidget(kDownloadGame);
    auto &machine = machineOf(*widget);
    LogCapture log;
    viewModelOf(*widget).downloadAction();
    ASSERT_TRUE(waitUntil([&] { return isIn(machine, fsm::kDownloadLoading); }));
    // The button is put back by hand, so that the second click starts from the download state and
    // only the clock can be the reason for dropping it.
    machine.Restore();
    viewModelOf(*widget).downloadAction();
    // A dropped click changes no state, so its log entry is the one thing that can be awaited.
    ASSERT_TRUE(waitUntil([&] { return log.contains("downloadAction duplicate click"); }));
    EXPECT_TRUE(isIn(machine, fsm::kDownload));

    ++now;
    viewModelOf(*widget).downloadAction();
    ASSERT_TRUE(waitUntil([&] { return isIn(machine, fsm::kDownloadLoading); }));
    // The count is still 1 after the third click, which shows that one second of distance is
    // enough to be accepted.
    EXPECT_EQ(log.count("downloadAction duplicate click"), 1);
}

TEST_F(StateDownloadTest, AnEmulatorGameWaitsForTheOtherEmulatorDownload)
{
    // The stored app_type of 3 is what makes isNuboApp() true for this game; the next assertion
    // guards that precondition.
    storeEntry(kDownloadGame, QStringLiteral("\"app_type\": 3"));
    ASSERT_TRUE(games()->isNuboApp(kDownloadGame));
    // Another game, 13, holds the emulator download, so the click on game 12 gets the queue notice
    // instead of starting.
    NuboManager::getInstance().setGameDownloading(13, true);
    auto widget = makeWidget(kDownloadGame);
    viewModelOf(*widget).downloadAction();
    ASSERT_TRUE(waitUntil([] { return openDialogButton("got-it") != nullptr; }));
    EXPECT_TRUE(dialogShows(openDialog(), kivTr("apk_install_queue")));
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
    EXPECT_TRUE(pressDialogButton("got-it"));
    // NuboManager is a process-wide singleton, so the mark is taken off again or it would hold
    // back emulator games in later tests.
    NuboManager::getInstance().setGameDownloading(13, false);
}

// Each row opens one dialog of the check and ends it one way. Code 2 shows the difference best:
// "yes" drops the folder and clicks the button again to choose another, while "no" keeps the
// folder and leaves the machine beyond the download state. Code 4 only dismisses, and code 3 also
// opens the requirements page.
TEST_F(StateDownloadTest, TheDownloadCheckDialogsDismissOrContinue)
{
    const struct
    {
        int errorCode;
        const char *button; // nullptr: the dialog is closed
        bool dismissed;     // folder forgotten, selector hidden, button restored
        bool clicksAgain;
        bool opensPage;
    } rows[] = {
        {1, "confirm", true, true, false},
        {1, nullptr, true, true, false},
        {2, "yes", true, true, false},
        {2, "no", false, false, false},
        {3, "game-configure-requirement", true, false, true},
        {4, "confirm", true, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.errorCode << " " << (row.button ? row.button : "close"));
        // The recorder lives for one row, so the list of opened pages compared at the end holds
        // this row's pages alone.
        LinkRecorder pages;
        // A new widget per row also sets the install folder again, which the row before may have
        // emptied.
        auto widget = loadingWidget();
        QSignalSpy hidden(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigHidePathSelectUI);
        LogCapture log;
        answerCheck(row.errorCode, "the tips");
        QDialog *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialogShows(dialog, QStringLiteral("the tips")));
        if (row.button)
            ASSERT_TRUE(pressDialogButton(row.button));
        else
            dialog->reject();
        EXPECT_EQ(repository()->installPath(kDownloadGame).isEmpty(), row.dismissed);
        EXPECT_EQ(hidden.size(), row.dismissed ? 1 : 0);
        EXPECT_EQ(isIn(machineOf(*widget), fsm::kDownload), row.dismissed);
        // The renewed click is recognised by its log entry, since the dismissed button is back in
        // the download state whether or not it is clicked again.
        EXPECT_EQ(log.contains("animateClick"), row.clicksAgain);
        EXPECT_EQ(pages.urls(), row.opensPage ? QList<QUrl>{QUrl("https://example.test/requirements")}
                                            : QList<QUrl>{});
    }
}

// An allowed download, and a recommended disk the player declines, go on to the registration
// limit; here the limit asks a player who is not signed in, who declines it.
TEST_F(StateDownloadTest, AnAllowedDownloadGoesOnToTheRegistrationLimit)
{
    // The rows reach the same limit dialog by three ways: can_download set to true outweighs error
    // code 5, code 0 passes even with can_download false, and code 2 first shows the
    // recommended-disk dialog, where "no" means to download anyway.
    const struct
    {
        const char *name;
        bool canDownload;
        int errorCode;
        const char *ssdAnswer; // the recommended-disk dialog's answer first, when it shows
    } rows[] = {
        {"allowed whatever the code", true, 5, nullptr},
        {"code 0", false, 0, nullptr},
        {"recommended disk declined", false, 2, "no"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        storeEntry(kDownloadGame, QStringLiteral("\"reg_limit_open\": true, \"reg_limit\": "
                                                 "{\"download_confirm_tips\": \"Testers only\"}"));
        auto widget = loadingWidget();
        // The decliner has to exist before the signal. The limit dialog runs its own event loop,
        // so the emit, or the button press in the disk row, returns only after the dialog has been
        // answered.
        DialogDecliner<TestAccountLimitDialog> decliner;
        LogCapture log;
        CommonDataType::AppDownloadCheckItem item;
        item.app_id = kDownloadGame;
        item.can_download = row.canDownload;
        item.error_code = row.errorCode;
        item.download_limit_tips = "the tips";
        emit games()->sigAppDownloadCheckAck(kDownloadGame, item);
        if (row.ssdAnswer) {
            ASSERT_TRUE(pressDialogButton(row.ssdAnswer));
        }
        // Exactly one limit dialog is expected per row; a second would raise the count to 2.
        EXPECT_EQ(decliner.declined, 1);
        EXPECT_TRUE(log.contains("showTestAccountLimitDialog,gameId=12"));
        EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownload)) << "declined limit restores";
        EXPECT_FALSE(repository()->installPath(kDownloadGame).isEmpty()) << "folder kept";
    }
}

// ---- the modal dialogs of the download road ----

// Destroys the widget while the first dialog of that class is open, from the dialog's own event
// loop, then closes the dialog.
template<class Dialog>
class DestroyWhileOpen : public QObject
{
public:
    // Holds a reference to the test's own pointer, not a copy, so resetting it really destroys the
    // widget. The pointer must outlive this object, which the tests ensure by declaring the
    // destroyer after the widget.
    explicit DestroyWhileOpen(std::unique_ptr<KivGameStateWidget> &widget)
        : m_widget(widget)
    {
        // A filter on the application sees the events of the main thread's objects before they
        // arrive, so the dialog is caught although the test has no pointer to it.
        qApp->installEventFilter(this);
    }
    ~DestroyWhileOpen() override { qApp->removeEventFilter(this); }
    // Counts the Show events of dialogs of this class; only the first one, while the count is
    // still 0, schedules the destruction.
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<Dialog *>(watched) : nullptr;
        if (dialog && shown++ == 0) {
            // The work is queued because the dialog is still in the middle of being shown here. It
            // runs once the dialog's event loop turns, when the widget's own code is waiting
            // further up the stack. With this object as context, the call is dropped if the
            // destroyer goes first.
            QMetaObject::invokeMethod(
                this,
                [this, dialog = QPointer<Dialog>(dialog)] {
                    // The widget goes before the dialog is closed, so the code after the dialog
                    // resumes with its widget gone. Destroying the widget may take the dialog
                    // along; the QPointer is then null and reject() is skipped.
                    m_widget.reset();
                    if (dialog)
                        dialog->reject();
                },
                Qt::QueuedConnection);
        }
        // Returning false lets the event go on to the dialog, which otherwise would not be shown
        // properly.
        return false;
    }

private:
    std::unique_ptr<KivGameStateWidget> &m_widget;
};

// Titles 52, 79 and 82 ask for a recent Windows build; this platform counts as one.
TEST_F(StateDownloadTest, TheSystemVersionTitlesDownloadWithoutTheSystemTipsHere)
{
    for (const int gameId : {52, 79, 82}) {
        SCOPED_TRACE(gameId);
        auto widget = makeWidget(gameId);
        machineOf(*widget).Advance(CGDownloadCode::DownloadLoading);
        // The decliner stands by even though no dialog is expected: if one did appear, it would be
        // closed and counted instead of blocking the emit.
        DialogDecliner<SystemTipsDialog> decliner;
        LogCapture log;
        emit games()->sigRemindUpdatePlatform(gameId, false);
        EXPECT_EQ(decliner.declined, 0);
        // The log proves that the version check was really reached, so the absence of a dialog
        // does not come from an early exit.
        EXPECT_TRUE(log.contains("check system version, 0.0.0")) << log.text();
        EXPECT_FALSE(log.contains("system version not pass"));
    }
}

// Two modal dialogs are tried in turn, the system tips and the registration limit. In both the
// widget dies inside the dialog's event loop, and the code that opened the dialog must notice this
// before it goes on.
TEST_F(StateDownloadTest, AWidgetDestroyedWhileADownloadDialogIsOpenIsNeverTouchedAgain)
{
    // An old Windows build, for the system tips.
    Util::setWindowsVersionAnswer([](quint32 &major, quint32 &, quint32 &build) {
        // Version 10 with build 17763 is too old for title 52, so the tips dialog shows on this
        // platform as well.
        major = 10;
        build = 17763;
    });
    {
        auto widget = makeWidget(52);
        machineOf(*widget).Advance(CGDownloadCode::DownloadLoading);
        DestroyWhileOpen<SystemTipsDialog> destroyer(widget);
        LogCapture log;
        emit games()->sigRemindUpdatePlatform(52, false);
        EXPECT_EQ(destroyer.shown, 1);
        // The emit has returned by now, so the dialog is closed and the slot has finished; an
        // empty pointer shows that the destruction took place in between.
        EXPECT_FALSE(widget);
        EXPECT_FALSE(log.contains("Restore:")) << "the declined tip restores no button";
    }
    // An empty function takes the replaced version answer back, so it does not reach the second
    // half or later tests.
    Util::setWindowsVersionAnswer({});
    {
        storeEntry(kDownloadGame, QStringLiteral("\"reg_limit_open\": true, \"reg_limit\": "
                                                 "{\"download_confirm_tips\": \"Testers only\"}"));
        auto widget = loadingWidget();
        DestroyWhileOpen<TestAccountLimitDialog> destroyer(widget);
        CommonDataType::AppDownloadCheckItem item;
        item.app_id = kDownloadGame;
        item.can_download = true;
        emit games()->sigAppDownloadCheckAck(kDownloadGame, item);
        EXPECT_EQ(destroyer.shown, 1);
        EXPECT_FALSE(widget);
    }
}

// ---- the download permission of titles 37 and 63 ----

// The hardware facts the titles are checked against, with a count of the memory queries.
class CountedFacts : public platform::FakeSystemInfoLayer
{
public:
    std::optional<platform::MemoryInfo> memory() const override
    {
        // The count tells whether the permission got as far as the memory check; the answer itself
        // still comes from the fake layer.
        ++memoryQueries;
        return FakeSystemInfoLayer::memory();
    }
    // It is mutable because memory() is const, and atomic so that the count stays right whichever
    // thread asks.
    mutable std::atomic<int> memoryQueries{0};
};

// The cast comes before the multiplication in the rows: 16 * kGiB is 17179869184, which does not
// fit in a 32-bit int.
constexpr qint64 kGiB = qint64(1) << 30;

// Adds a faked machine and a temporary folder of hardware lists. A test chooses disk, memory,
// processor and card, calls permitted() and then reads the refusal with takeOpenDialogText().
class TitlePermissionTest : public StateDownloadTest
{
protected:
    // The system facts read the process-wide layer at each query.
    TitlePermissionTest() { platform::SystemInfoLayer::setInstance(facts); }
    // The two layers and the list folder are process-wide, so they are given back even if the test
    // changed only some of them. The destructor body runs before the members die, so the folder no
    // longer points at the temporary directory when that is removed.
    ~TitlePermissionTest() override
    {
        platform::SystemInfoLayer::setInstance(nullptr);
        platform::DiskLayer::setInstance(nullptr);
        fsm::HardwareLists::folder() = QStringLiteral(":/config/config/37");
    }

    // The single drive is mounted at the root, so the install folder lies on it wherever the home
    // folder is.
    static void onDisk(bool ssd)
    {
        platform::FakeDrive drive;
        drive.entry = QStringLiteral("/");
        drive.ssd = ssd;
        platform::DiskLayer::setInstance(
            std::make_shared<platform::FakeDiskLayer>(QList<platform::FakeDrive>{drive}, "/"));
    }
    // Sets memory, processor brand and card together, so no row inherits one of them from the row
    // before. The Windows version is separate and set by the test.
    void machineWith(qint64 memoryBytes, const char *brand, const char *gpu)
    {
        facts->setMemory(platform::MemoryInfo{memoryBytes, memoryBytes / 2});
        facts->setCpuidBrand(QString::fromLatin1(brand));
        platform::GraphicsCard card;
        card.name = QString::fromLatin1(gpu);
        card.isPci = true;
        facts->setCards(QList<platform::GraphicsCard>{card});
    }
    // Writing again replaces the whole list. The file is closed when the function returns, so the
    // content is on disk before the next check reads it. A failed assertion leaves only this
    // helper, not the calling test.
    void writeList(const QString &name, const QByteArray &content)
    {
        QFile file(lists.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The download of the game after its data arrived, up to its permission: true when the
    // permission let the download go on, false when it restored the button.
    bool permitted(KivGameStateWidget &widget, int gameId)
    {
        // Set on each call because a refusal for the disk empties the path, and the next call must
        // start with a chosen folder again.
        repository()->setInstallPath(gameId,
                                     QDir::home().filePath(QStringLiteral("games/%1").arg(gameId)));
        // A refusal has put the button back, so the machine is advanced again before the next
        // attempt.
        machineOf(widget).Advance(CGDownloadCode::DownloadLoading);
        QSignalSpy fetches(games().get(), &MyGamesModel::sigPrepareDownloadPackageInfo);
        emit games()->sigFetchAndDownloadGameAck(gameId, true);
        // Waits for either outcome, so a refusal does not have to run into the time limit. It is
        // EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(waitUntil(
            [&] { return !fetches.isEmpty() || isIn(machineOf(widget), fsm::kDownload); }));
        return !fetches.isEmpty();
    }

    // The open dialog's text; it is closed, so that the next one is the only one open.
    static QString takeOpenDialogText()
    {
        // No dialog, or one of another class, gives "(none)", the text the tests expect where the
        // download goes on.
        auto *dialog = qobject_cast<TextDialogBase *>(openDialog());
        if (!dialog)
            return QStringLiteral("(none)");
        // The text is copied before closing, because a dialog may be deleted once it is closed.
        const QString text = dialog->text();
        dialog->reject();
        return text;
    }

    std::shared_ptr<CountedFacts> facts = std::make_shared<CountedFacts>();
    // A directory of its own for each test, deleted with its files at the end.
    QTemporaryDir lists;
};

// The order is shown by rows that fail more than once: the older system also has a listed
// processor, yet gets the system dialog. The row without an SSD never asks for the memory, so the
// disk comes first.
TEST_F(TitlePermissionTest, Title37ChecksTheDiskMemorySystemProcessorAndGraphicsInOrder)
{
    fsm::HardwareLists::folder() = lists.path();
    // Mixed line ends and an empty line must give just "Slow Core" and "Old Chip". An empty entry
    // would be contained in every name and so refuse "Fast Core" too. "Intel Old Chip 2" is
    // refused because it contains an entry.
    writeList(QStringLiteral("cpu.txt"), "Slow Core\r\n\nOld Chip\n");
    // This list works the other way round: a card must contain one of the entries to pass. "AMD
    // Radeon" does, "Intel UHD" does not, and "nvidia geforce" fails because case counts.
    writeList(QStringLiteral("gpu.txt"), "NVIDIA\nAMD\n");
    auto widget = makeWidget(37);
    const struct
    {
        const char *name;
        bool ssd;
        qint64 memory;
        const char *brand;
        const char *gpu;
        const char *dialogKey; // nullptr: the download goes on
        bool memoryAsked;
        bool olderSystem; // the system layer answers that it is older than Windows 10
    } rows[] = {
        {"no SSD", false, 16 * kGiB, "Fast Core", "NVIDIA GeForce",
         "game-install-restriction-on-ssd-disk", false, false},
        {"11.0 GiB", true, 11 * kGiB, "Fast Core", "NVIDIA GeForce",
         "game-install-restriction-on-cpu-memory", true, false},
        {"11.5 GiB rounds up to 12", true, 11 * kGiB + kGiB / 2, "Fast Core", "AMD Radeon", nullptr,
         true, false},
        {"an older system", true, 16 * kGiB, "Intel Old Chip 2", "NVIDIA GeForce",
         "game-install-restriction-on-system-version", true, true},
        {"a listed processor with a matching card", true, 16 * kGiB, "Intel Old Chip 2",
         "NVIDIA GeForce", "game-install-restriction-on-cpu", true, false},
        {"no listed card", true, 16 * kGiB, "Fast Core", "Intel UHD",
         "game-install-restriction-on-gpu", true, false},
        {"a listed card in lower case", true, 16 * kGiB, "Fast Core", "nvidia geforce",
         "game-install-restriction-on-gpu", true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        onDisk(row.ssd);
        machineWith(row.memory, row.brand, row.gpu);
        facts->setWindows10OrGreater(!row.olderSystem);
        // Set to zero before each attempt, so the check below sees only the queries of this row.
        facts->memoryQueries = 0;
        EXPECT_EQ(permitted(*widget, 37), row.dialogKey == nullptr);
        EXPECT_EQ(takeOpenDialogText(),
                  row.dialogKey ? kivTr(row.dialogKey) : QStringLiteral("(none)"));
        EXPECT_EQ(repository()->installPath(37).isEmpty(), !row.ssd)
            << "no SSD: the folder is asked again";
        EXPECT_EQ(facts->memoryQueries > 0, row.memoryAsked);
    }
}

// An allow list with no entries lets nobody through, whether the file is absent or holds only a
// line end. The processor list is empty as well, but as a block list it refuses nobody.
TEST_F(TitlePermissionTest, Title37RefusesEveryMachineWithoutGraphicsList)
{
    fsm::HardwareLists::folder() = lists.path();
    writeList(QStringLiteral("cpu.txt"), "");
    onDisk(true);
    machineWith(16 * kGiB, "Fast Core", "NVIDIA GeForce");
    auto widget = makeWidget(37);
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "empty list" : "missing list");
        if (present)
            writeList(QStringLiteral("gpu.txt"), "\r\n");
        else
            QFile::remove(lists.filePath(QStringLiteral("gpu.txt")));
        EXPECT_FALSE(permitted(*widget, 37));
        EXPECT_EQ(takeOpenDialogText(), kivTr("game-install-restriction-on-gpu"));
    }
    // A list that appears later is read then: an empty list is tried again.
    writeList(QStringLiteral("gpu.txt"), "NVIDIA\n");
    // The same widget passes now, which shows that the earlier empty result was not kept.
    EXPECT_TRUE(permitted(*widget, 37));
}

// The first refusal creates the dialog with the text of the current language, and later refusals
// show that same object. Switching the language in between makes the reuse visible.
TEST_F(TitlePermissionTest, Title37sDialogsAreMadeOnceAndKeepTheirFirstText)
{
    onDisk(true);
    // With 8 GiB the memory check refuses before the processor and card lists matter, so no lists
    // are prepared here.
    machineWith(8 * kGiB, "Fast Core", "NVIDIA GeForce");
    auto widget = makeWidget(37);
    EXPECT_FALSE(permitted(*widget, 37));
    const QString first = takeOpenDialogText();
    EXPECT_EQ(first, kivTr("game-install-restriction-on-cpu-memory"));
    useLanguage(QStringLiteral("zh_Hans"));
    // Guards the test itself: if both languages had the same text, the comparison below would
    // prove nothing.
    ASSERT_NE(kivTr("game-install-restriction-on-cpu-memory"), first);
    EXPECT_FALSE(permitted(*widget, 37));
    EXPECT_EQ(takeOpenDialogText(), first);
    useLanguage(QStringLiteral("en"));
    // Two refusals left a single dialog under the main window, so the second one did not create
    // another.
    EXPECT_EQ(getMainWindow()->findChildren<CommonConfirmDialogWithLink *>().size(), 1);

    // The shipped lists: the processor list blocks nothing, the card list holds NVIDIA and AMD.
    fsm::HardwareLists::folder() = QStringLiteral(":/config/config/37");
    machineWith(16 * kGiB, "Any Core", "AMD Radeon");
    EXPECT_TRUE(permitted(*widget, 37));
}

TEST_F(TitlePermissionTest, Title63WithoutAvx2RefusesTheDownload)
{
    bool configured = false;
    // The configuration is requested and awaited first, so that it is in place before the refusal
    // reports its event.
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&](ModelResult, auto) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));
    auto widget = makeWidget(63);
    LogCapture log;
    // Leaf 0 reports 7 as the highest leaf, so the processor claims to support the query of leaf 7
    // that follows.
    facts->setCpuid(0, 0, platform::CpuidLeaf{7, 0, 0, 0});
    // AVX2 is bit 5 of EBX in leaf 7. Here every other bit of EBX is set, so a check of a wrong
    // bit would let the download through.
    facts->setCpuid(7, 0, platform::CpuidLeaf{0, ~(1u << 5), 0, 0});
    EXPECT_FALSE(permitted(*widget, 63));
    EXPECT_EQ(takeOpenDialogText(), kivTr("lf_cpu"));
    // A closed notice is deleted by a deferred delete, which is delivered here explicitly so that
    // the search below no longer finds it. Unlike title 37's dialogs, this one is not kept for
    // reuse.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const TextDialogBase *dialog : getMainWindow()->findChildren<TextDialogBase *>())
        EXPECT_NE(dialog->text(), kivTr("lf_cpu")) << "the closed notice is gone";
    EXPECT_TRUE(log.contains("AVX2 check failed"));
    // The event is sent asynchronously, so the server's recorded requests are polled until one
    // names the limit.
    ASSERT_TRUE(waitUntil([&] {
        for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
            if (request.body.contains("\"sky_download_limit\""))
                return true;
        }
        return false;
    }));

    // Now bit 5 is the only one set, so the permission rests on AVX2 alone.
    facts->setCpuid(7, 0, platform::CpuidLeaf{0, 1u << 5, 0, 0});
    EXPECT_TRUE(permitted(*widget, 63)) << "with AVX2 the registration limit comes next";
}

// ---- the registration limit ----

TEST_F(StateDownloadTest, TheRegistrationLimitAsksTheServerOrThePlayer)
{
    const QByteArray statusPath = "/app/v1/game_library/app/reg_limit/status";
    // Only the code and the confirmation vary; is_limited is true in every answer. The row with
    // 200 and no confirmation thus shows that is_limited alone opens no dialog.
    const auto statusReply = [](int code, bool confirm) {
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = QByteArray(R"({"code":)") + QByteArray::number(code) + R"(,"msg":"","data":)"
                     + R"({"is_limited":true,"download_confirm":)" + (confirm ? "true" : "false")
                     + R"(,"download_confirm_tips":"Testers only"}})";
        return reply;
    };
    const struct
    {
        const char *name;
        bool open;
        const char *tips;
        bool signedIn;
        int code; // the status answer; 0: no request is expected
        bool confirm;
        const char *answer; // the limit dialog's answer; nullptr: no dialog
        bool goesOn;
    } rows[] = {
        {"open, no tips", true, "", true, 0, false, nullptr, true},
        {"closed", false, "Testers only", true, 0, false, nullptr, true},
        {"200, no confirmation", true, "Testers only", true, 200, false, nullptr, true},
        {"confirmation wanted, accepted", true, "Testers only", true, 200, true, "download-confirm",
         true},
        {"confirmation wanted, declined", true, "Testers only", true, 200, true, "cancel", false},
        {"500, accepted", true, "Testers only", true, 500, false, "download-confirm", true},
        {"500, declined", true, "Testers only", true, 500, false, "cancel", false},
        {"signed out, accepted", true, "Testers only", false, 0, false, "download-confirm", true},
        {"signed out, declined", true, "Testers only", false, 0, false, "cancel", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The session outlasts a row, so each row sets its own state explicitly, signed in or out.
        if (row.signedIn)
            signIn();
        else
            ModelProvider::getModel<UserSessionModel>()->resetUserInfo();
        storeEntry(kDownloadGame,
                   QStringLiteral(
                       "\"reg_limit_open\": %1, \"reg_limit\": {\"download_confirm_tips\": \"%2\"}")
                       .arg(row.open ? "true" : "false", row.tips));
        // The reply has to be scripted before the signal, as the signal is what triggers the
        // request.
        if (row.code != 0)
            server.script("GET", statusPath, statusReply(row.code, row.confirm));
        auto widget = loadingWidget();
        QSignalSpy fetches(games().get(), &MyGamesModel::sigPrepareDownloadPackageInfo);
        // The dialog is modal, so its answer is queued beforehand; nothing after the emit could
        // press the button in time.
        ModalAnswers answers(row.answer
                                 ? std::deque<ModalAnswers::Answer>{ModalAnswers::press(row.answer)}
                                 : std::deque<ModalAnswers::Answer>{});
        CommonDataType::AppDownloadCheckItem item;
        item.app_id = kDownloadGame;
        item.can_download = true;
        emit games()->sigAppDownloadCheckAck(kDownloadGame, item);
        // Either a fetch or the restored button ends a row. With a server answer in between, the
        // result comes later than the emit.
        ASSERT_TRUE(waitUntil(
            [&] { return !fetches.isEmpty() || isIn(machineOf(*widget), fsm::kDownload); }));
        EXPECT_EQ(fetches.size(), row.goesOn ? 1 : 0);
        // No answer left over means that the expected dialog did show, and the list of shown texts
        // below also catches a dialog nobody expected.
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(answers.shownTexts,
                  row.answer ? QStringList{QStringLiteral("Testers only")} : QStringList{});
        EXPECT_EQ(server.requestsTo(statusPath).size(), row.code != 0 ? 1 : 0);
        // Clears the server between rows, so that the request count of the next row starts at
        // zero.
        server.clear();
    }
}

// The dialog for a code is created once and reused, so tips from a later answer do not replace the
// first ones.
TEST_F(StateDownloadTest, ADownloadCheckDialogKeepsItsFirstText)
{
    auto widget = loadingWidget();
    answerCheck(1, "first tips");
    ASSERT_TRUE(pressDialogButton("confirm"));
    // Confirming code 1 put the button back, so the machine is advanced again before the second
    // answer.
    machineOf(*widget).Advance(CGDownloadCode::DownloadLoading);
    answerCheck(1, "second tips");
    QDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialogShows(dialog, QStringLiteral("first tips")));
    EXPECT_FALSE(dialogShows(dialog, QStringLiteral("second tips")));
}

// The answer for game 13 comes first and must leave the state alone; the same answer for game 12
// then restores the button, which shows that the id decides.
TEST_F(StateDownloadTest, AFetchWithoutDataRestoresTheButton)
{
    auto widget = loadingWidget();
    emit games()->sigFetchAndDownloadGameAck(13, false);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownloadLoading));
    emit games()->sigFetchAndDownloadGameAck(kDownloadGame, false);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
}

// Both answers carry data, but only one check may follow. If the answer for game 13 were taken
// too, there would be two checks, with 13 in front.
TEST_F(StateDownloadTest, AFetchWithDataAsksForTheDownload)
{
    auto widget = loadingWidget();
    QSignalSpy checks(games().get(), &MyGamesModel::sigAppDownloadCheck);
    emit games()->sigFetchAndDownloadGameAck(13, true);
    emit games()->sigFetchAndDownloadGameAck(kDownloadGame, true);
    ASSERT_TRUE(waitUntil([&] { return !checks.isEmpty(); }));
    EXPECT_EQ(checks.size(), 1);
    EXPECT_EQ(checks.front().at(0).toInt(), kDownloadGame);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownloadLoading));
}

// An emulator game without the emulator downloads the emulator first, into the default game
// folder and under the game's mark; any other game asks for its own download information.
TEST_F(StateDownloadTest, TheDownloadsNextStepFetchesTheEmulatorFirstWhenItIsMissing)
{
    // The second column is the id whose download information is asked for: 101 for the emulator,
    // or the game's own 12.
    const struct
    {
        bool emulatorGame;
        int fetched;
    } rows[] = {{true, 101}, {false, kDownloadGame}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.emulatorGame);
        storeEntry(kDownloadGame, row.emulatorGame ? QStringLiteral("\"app_type\": 3") : QString());
        // The row for the emulator game sets this folder, so it is emptied here for the check in
        // the other row to mean anything.
        repository()->setInstallPath(101, QString());
        auto widget = loadingWidget();
        QSignalSpy fetches(games().get(), &MyGamesModel::sigPrepareDownloadPackageInfo);
        viewModelOf(*widget).prepareGameDownload();
        ASSERT_EQ(fetches.size(), 1);
        EXPECT_EQ(fetches.front().at(0).toInt(), row.fetched);
        NuboManager &nubo = NuboManager::getInstance();
        if (row.emulatorGame) {
            EXPECT_EQ(repository()->installPath(101),
                      repository()->defaultGamePath() + QStringLiteral("/NuboZorva"));
            EXPECT_TRUE(nubo.isGameDownloading());
            // The mark names game 12, not 101, although it is the emulator that is being fetched.
            EXPECT_EQ(nubo.getDownloadingGameId(), kDownloadGame);
        } else {
            EXPECT_TRUE(repository()->installPath(101).isEmpty());
            EXPECT_FALSE(nubo.isGameDownloading());
        }
        // Cleared in both rows, because the singleton would carry the mark into the next row or
        // test.
        nubo.setGameDownloading(kDownloadGame, false);
    }
}

// The targets are the installed DLCs followed by the requested ones, each with an empty version
// code. Installed 5 and requested 5 and 7 give 5, 5, 7, so duplicates stay. Stored text that is
// not JSON counts as no installed DLCs, which gives 5, 7.
TEST_F(StateDownloadTest, ADlcDownloadAsksTheBuildWithInstalledDlcsFirst)
{
    const struct
    {
        const char *stored;
        const char *targets;
    } rows[] = {
        {R"([{"app_content_id":5,"version_code":"1.0"}])",
         R"([{"app_content_id":5,"version_code":""},{"app_content_id":5,"version_code":""},)"
         R"({"app_content_id":7,"version_code":""}])"},
        {"not json", R"([{"app_content_id":5,"version_code":""},{"app_content_id":7,"version_code":""}])"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stored);
        install(37);
        repository()->setDlcs(37, row.stored);
        auto widget = makeWidget(37);
        server.script("GET", kLastBuildPath, apiReply(R"({"apps":[]})"));
        LogCapture log;
        viewModelOf(*widget).downloadDlcAction({5, 7});
        // Both sides are parsed before comparing, so spacing and the order of keys do not matter,
        // while the order of the DLCs does.
        EXPECT_EQ(nlohmann::json::parse(repository()->targetDlcs(37)),
                  nlohmann::json::parse(row.targets));
        // This entry appears once the build answer has been handled, so the request is sure to be
        // recorded by then.
        ASSERT_TRUE(waitUntil([&] { return log.contains("updateGame: mode is true"); }));
        const auto requests = server.requestsTo(kLastBuildPath);
        ASSERT_EQ(requests.size(), 1);
        const QUrlQuery query(QString::fromUtf8(requests.front().query));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("app_ids"), QUrl::FullyDecoded),
                  QStringLiteral("[69]"));
        server.clear();
    }
    LogCapture log;
    auto widget = makeWidget(37);
    // An empty selection is legal input and only leaves a log entry.
    viewModelOf(*widget).downloadDlcAction({});
    EXPECT_TRUE(log.contains("app_content_ids size is zero"));
}

// The progress is compared as text, not as a number. Only exactly "100%" moves on to verifying;
// "100" and "100.0%" still count as installing.
TEST_F(StateDownloadTest, TheInstallPhaseFollowsTheProgressText)
{
    const struct
    {
        const char *progress;
        int index;
    } rows[] = {
        {"100%", fsm::kDownloadVerifying},
        {"99.5%", fsm::kDownloadInstalling},
        {"100", fsm::kDownloadInstalling},
        {"100.0%", fsm::kDownloadInstalling},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.progress);
        auto widget = makeWidget(kDownloadGame);
        machineOf(*widget).Advance(CGDownloadCode::Start);
        // Progress of another game must leave the widget in the downloading state, from which the
        // next signal then moves it.
        emit ModelProvider::getModel<GameStateModel>()->sigInstallProgress(13, row.progress);
        EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownloading));
        emit ModelProvider::getModel<GameStateModel>()->sigInstallProgress(kDownloadGame, row.progress);
        EXPECT_TRUE(isIn(machineOf(*widget), row.index));
    }
}

// An install error clears the installed, update and download versions together with the DLC
// targets, so the game counts as not installed and the button offers the download again.
TEST_F(StateDownloadTest, AnInstallErrorTakesTheInstallationBack)
{
    install(kDownloadGame);
    repository()->setUpdateVersionCode(kDownloadGame, QStringLiteral("2.0"));
    repository()->setDownloadVersionCode(kDownloadGame, QStringLiteral("2.0"));
    repository()->setTargetDlcs(kDownloadGame, R"([{"app_content_id":5,"version_code":""}])");
    auto widget = makeWidget(kDownloadGame);
    ASSERT_TRUE(isIn(machineOf(*widget), fsm::kStart));
    // The game id is the second argument here, after the error code, whereas sigInstallProgress
    // takes it first.
    emit ModelProvider::getModel<GameStateModel>()->sigInstallError(3, kDownloadGame);
    EXPECT_TRUE(repository()->versionCode(kDownloadGame).isEmpty());
    EXPECT_TRUE(repository()->updateVersionCode(kDownloadGame).isEmpty());
    EXPECT_TRUE(repository()->downloadVersionCode(kDownloadGame).isEmpty());
    EXPECT_TRUE(repository()->targetDlcs(kDownloadGame).empty());
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
}

// Game 1 avoids the reinstallation only if its installer flag is set and the whitelist file agrees
// with the stored values. The file holds "b": the values "a" and "c" do not match, "a" and "b" do.
// Without the flag even matching values do not help, and game 7 is not held to this rule.
TEST_F(StateDownloadTest, GameOneIsReinstalledUnlessItsWhitelistMatches)
{
    const QString folder = QDir::home().filePath(QStringLiteral("installer1"));
    QDir().mkpath(folder);
    QFile whitelist(folder + QStringLiteral("/varsk_dll_load_whitelist"));
    ASSERT_TRUE(whitelist.open(QIODevice::WriteOnly));
    whitelist.write("b");
    whitelist.close();
    const struct
    {
        int gameId;
        bool installerFlag;
        const char *values;
        bool reinstall;
    } rows[] = {
        {1, false, R"(["a","b"])", true},
        {1, true, R"([])", true},
        {1, true, R"(["a","c"])", true},
        {1, true, R"(["a","b"])", false},
        {7, false, R"([])", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.gameId << row.installerFlag << row.values);
        // Removes what the row before stored, above all the installer flag and its folder, which
        // would otherwise carry over to the next row of game 1.
        repository()->removeGame(row.gameId);
        storeEntry(row.gameId,
                   QStringLiteral("\"extend_data\": {\"spec_file_values\": %1}").arg(row.values));
        if (row.installerFlag) {
            repository()->setInstallerFlag(row.gameId);
            repository()->setInstallPathEx(row.gameId, folder);
        }
        auto widget = makeWidget(row.gameId);
        LogCapture log;
        EXPECT_EQ(viewModelOf(*widget).needReInstall(row.gameId), row.reinstall);
        // The result is logged for game 1 alone, so the row of game 7 checks just the return
        // value.
        if (row.gameId == 1) {
            EXPECT_TRUE(log.contains(std::string("[v63]check game status: need to reinstall with ")
                                     + (row.reinstall ? "true" : "false")));
        }
    }
}

} // namespace
