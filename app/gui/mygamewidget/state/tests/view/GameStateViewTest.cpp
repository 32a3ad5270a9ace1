/*
 * Prepares a client for state button tests and steers the button's machine into a wanted state.
 * SetUp replaces the home and drops the disk layer before a case touches a model, so what the
 * helpers store through the repository model stays within the case. widgetIn() chains the main
 * helpers: it installs the game if the path needs it, builds the widget, lets the machine's first
 * commit run, and then replays one row of kPaths. The clock source, the timings, the disk layer
 * and the environment are shared by the process, so TearDown and the destructor reset them for the
 * next case.
 */
#include "GameStateViewTest.h"

#include "FSM.h"
#include "GameStateResources.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "KivQrCodeDialog.h"
#include "QrCodeSignIn.h"
#include "MyGameDialogResources.h"
#include "StateButtonTimings.h"
#include "StateClock.h"

#include "AppEnvironment.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include "DiskLayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <vector>

namespace {

using namespace CGDownloadCode;

// The recipe for one state. The flag matters as much as the inputs: rows 5 and 14 both feed Start
// and then Pause, and only the installed version makes them end in different states.
struct Path
{
    bool installed; // from Start, else from Download
    // Empty for the two states that a machine resets to by itself, row 0 without an install and
    // row 18 with one.
    std::vector<StateInput> inputs;
};

// Index by index, from the reset state. UpdateError (17) and RepairError (31) need a half
// download or repair on record; reach() stores it.
const Path kPaths[fsm::kStateCount] = {
    {false, {}},
    {false, {DownloadLoading}},
    {false, {Start}},
    {false, {Start, Pausing}},
    {false, {Start, Pause, Resuming}},
    {false, {Start, Pause}},
    {false, {Start, DownloadInstall}},
    {false, {Start, DownloadVerify}},
    {false, {DownloadError}},
    {true, {CGDownloadCode::Update}},
    {true, {CGDownloadCode::Update, UpdateLoading}},
    {true, {Start}},
    {true, {Start, Pausing}},
    {true, {Start, Pause, Resuming}},
    {true, {Start, Pause}},
    {true, {Start, DownloadInstall}},
    {true, {Start, DownloadVerify}},
    {true, {CGDownloadCode::Update}},
    {true, {}},
    {true, {ui::Loading}},
    {true, {ui::Loading, ui::Started}},
    {true, {Verify}},
    {true, {Validate}},
    {true, {Repair, DownloadCancel}},
    {true, {Repair, DownloadCancel, CGDownloadCode::RepairLoading}},
    {true, {Repair}},
    {true, {Repair, Pausing}},
    {true, {Repair, Pause, Resuming}},
    {true, {Repair, Pause}},
    {true, {Repair, DownloadInstall}},
    {true, {Repair, DownloadVerify}},
    {true, {Repair, DownloadError}},
    {true, {ui::Loading, CrashVerify}},
    {true, {CGDownloadCode::Uninstalling}},
    {true, {ui::Offline}},
    {true, {ui::Offline, CGDownloadCode::Uninstalling}},
};

} // namespace

// A static suite function hides the one of its base class, so DialogTest's has to be called by
// hand. It runs once before the first fixture is constructed, so the resources are in place for
// every widget.
void GameStateViewTest::SetUpTestSuite()
{
    DialogTest::SetUpTestSuite();
    initMyGameDialogResources();
    initGameStateResources();
}

GameStateViewTest::GameStateViewTest(std::map<int, std::shared_ptr<Model>> doubles)
    : DialogTest(std::move(doubles))
{
    // The fixture counts in seconds and the source returns that times 1000, so adding 1 to now
    // moves the clock on by 1000.
    fsm::StateClock::setSource([this] { return now * 1000; });
    // Back to the defaults first, so that only the two durations set below differ from them.
    fsm::StateButtonTimings::current() = {};
    fsm::StateButtonTimings::current().clickDelayMs = 1;
    fsm::StateButtonTimings::current().untrackedStartMs = 1;
}

GameStateViewTest::~GameStateViewTest()
{
    // The source captured this fixture, so it must be taken out before the object is gone.
    fsm::StateClock::setSource({});
    fsm::StateButtonTimings::current() = {};
}

void GameStateViewTest::SetUp()
{
    // The models are made on first use: each case's models open their files in its own home.
    m_home = std::make_unique<SandboxHome>(m_sandbox.path());
    // So is the disk layer, which keeps the home it was made under as a drive of its own.
    platform::DiskLayer::setInstance(nullptr);
}

void GameStateViewTest::TearDown()
{
    // The emulator bridge lives as long as the process: no emulator download stays marked.
    NuboManager::getInstance().setGameDownloading(0, false);
    // A window a case left open (a dialog without a parent) would answer the next case's
    // lookups of shown dialogs.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    // Closing comes before the home is dropped, so that the client still finds the case's folders
    // while it shuts down.
    closeClient();
    m_home.reset();
    platform::DiskLayer::setInstance(nullptr);
    // A case may rewrite the environment table: the next one reads its own.
    AppEnvironment::reload();
}

std::shared_ptr<MyGamesModel> GameStateViewTest::games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> GameStateViewTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

void GameStateViewTest::install(int gameId)
{
    // The store's version counts only while the install folder holds files.
    const QString folder = QDir::home().filePath(QStringLiteral("games/%1").arg(gameId));
    QDir().mkpath(folder);
    QFile game(folder + QStringLiteral("/game.bin"));
    game.open(QIODevice::WriteOnly);
    game.write("game");
    repository()->setInstallPath(gameId, folder);
    repository()->setVersionCode(gameId, QStringLiteral("1.0.0"));
}

// The fields come without braces. For game 7, the text "shutdown": 1 gives {"app_id": 7,
// "shutdown": 1}, and an empty text leaves out the comma too and gives {"app_id": 7}.
void GameStateViewTest::storeEntry(int gameId, const QString &fieldsJson)
{
    repository()->setGameInfo(
        gameId, QStringLiteral("{\"app_id\": %1%2%3}")
                    .arg(gameId)
                    .arg(fieldsJson.isEmpty() ? QString() : QStringLiteral(", "), fieldsJson));
}

// QFile::copy does not overwrite, so a second call for the same game in one case fails the
// assertion. A failed assertion leaves only this helper, before the install path, startup path and
// version are recorded.
void GameStateViewTest::placeStandIn(int gameId, const QByteArray &script)
{
    const QString folder = QDir::home().filePath(QStringLiteral("standin/%1").arg(gameId));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), folder + QStringLiteral("/game")));
    QFile steps(folder + QStringLiteral("/game.script"));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
    steps.write(script);
    repository()->setInstallPath(gameId, folder);
    repository()->setStartupPath(gameId, QStringLiteral("game"));
    repository()->setVersionCode(gameId, QStringLiteral("1.0.0"));
}

// The token is stored before loadSession(), which takes the session from the store.
void GameStateViewTest::signIn()
{
    UserInfo user;
    user.token = "token";
    user.userId = "1001";
    repository()->setTokenInfo(user);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    session->loadSession();
    ASSERT_TRUE(session->isLogin());
}

// The visitor hands each value to Advance() with its own enum type, so a list may mix download
// statuses and game states.
void GameStateViewTest::feed(fsm::FSM &machine, std::initializer_list<StateInput> inputs)
{
    for (const StateInput &input : inputs)
        std::visit([&machine](auto value) { machine.Advance(value); }, input);
}

void GameStateViewTest::settle()
{
    QCoreApplication::processEvents();
}

fsm::FSM &GameStateViewTest::machineOf(KivGameStateWidget &widget)
{
    return *widget.viewModel->machine();
}

KivGameStateWidgetViewModel &GameStateViewTest::viewModelOf(KivGameStateWidget &widget)
{
    return *widget.viewModel;
}

QrCodeSignIn &GameStateViewTest::qrCodeSignInOf(KivGameStateWidget &widget)
{
    return *widget.viewModel->m_qrCodeSignIn;
}

void GameStateViewTest::checkOtherInfo(KivGameStateWidget &widget, bool validated)
{
    widget.viewModel->checkOtherInfo(validated);
}

// The index is not checked here or in reach(): it must lie from 0 up to, but not including,
// fsm::kStateCount.
bool GameStateViewTest::needsInstall(int index)
{
    return kPaths[index].installed;
}

// Rows 9 and 17 hold the same single Update input, so only the stored half-download flag and
// progress text lead to UpdateError. They therefore have to be on record before the inputs are
// fed.
void GameStateViewTest::reach(fsm::FSM &machine, int index)
{
    if (index == fsm::kUpdateError || index == fsm::kRepairError) {
        const int gameId = machine.gameId();
        repository()->setLastDownloadProgressDesc(gameId, QStringLiteral("1 GB / 2 GB"));
        if (index == fsm::kUpdateError)
            repository()->setHalfDownloadFlag(gameId, 1);
        else
            repository()->setHalfRepairFlag(gameId, 1);
    }
    for (const StateInput &input : kPaths[index].inputs)
        std::visit([&machine](auto value) { machine.Advance(value); }, input);
}

std::unique_ptr<KivGameStateWidget> GameStateViewTest::makeWidget(int gameId)
{
    auto widget = std::make_unique<KivGameStateWidget>(
        nullptr, ViewParams{{QStringLiteral("gameId"), QString::number(gameId)}});
    // Without this the first commit would still be pending when the caller feeds its inputs, which
    // are meant to start from the reset state.
    settle();
    return widget;
}

std::unique_ptr<KivGameStateWidget> GameStateViewTest::widgetIn(int index, int gameId)
{
    // The install goes before the widget, since the machine picks its reset state from what is
    // installed.
    if (needsInstall(index))
        install(gameId);
    auto widget = makeWidget(gameId);
    reach(machineOf(*widget), index);
    return widget;
}
