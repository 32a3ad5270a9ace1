// The player's road through the installed client, one step per case, in the order a player walks
// it: one client, one local platform server and one private display for the whole road. A step
// that fails names itself; the steps after it are skipped, and the client's output stays in
// client-output.txt beside this binary's build folder.
#include "PlayerRoad.h"

#include "AppIdentity.h"
#include "File.h"
#include "testsupport/InstallChecks.h"
#include "testsupport/SavedPatchState.h"
#include "Registry.h"
#include "DevServer.h"
#include "SaveShot.h"
#include "ServiceSettings.h"
#include "TrayHost.h"
#include "VirtualDisplay.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <memory>

namespace {

// What the client, the server and the display are for the whole road.
struct Road
{
    QString prefix; // the installed tree
    DevServer server;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<RoadScreen> screen;
    std::unique_ptr<TrayHost> tray;
    RoadClient client;
    qulonglong mainWindow = 0;
    QRect mainArea;
    QString titleContent; // the T8 title's generated packages
};

class PlayerRoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_road = new Road;
        s_brokenAt.clear();
        setUpRoad();
        if (::testing::Test::HasFatalFailure())
            s_brokenAt = QStringLiteral("the set-up");
    }

    static void TearDownTestSuite()
    {
        delete s_road;
        s_road = nullptr;
    }

    void SetUp() override
    {
        if (!s_brokenAt.isEmpty())
            GTEST_SKIP() << "the road broke at " << s_brokenAt.toStdString();
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        s_brokenAt = QString::fromUtf8(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ADD_FAILURE() << "step " << s_brokenAt.toStdString()
                      << " failed; the client's output is in " ZG_ROAD_LOG ", its end:\n"
                      << road().client.tail();
    }

    static Road &road() { return *s_road; }

    // Saves the screen as the step's picture and gives it for the step's own checks.
    static QImage screenshot(const QString &name)
    {
        const QImage shot = road().screen->shot();
        EXPECT_FALSE(shot.isNull()) << "no picture of the screen";
        if (!shot.isNull()) {
            EXPECT_TRUE(saveShot(shot, name));
        }
        return shot;
    }

    // Reads the client until `seen` holds for a fresh picture of the screen, which is returned
    // (the last one taken when it never does).
    static QImage waitForPicture(const std::function<bool(const QImage &)> &seen)
    {
        QImage shot;
        // The screen can change after the client's last line: it is looked at again when the
        // client stays quiet.
        road().client.waitUntil(
            [&] {
                shot = road().screen->shot();
                return !shot.isNull() && seen(shot);
            },
            60000, 250);
        return shot;
    }

    // Like waitForPicture, for a picture whose `areas` also read as in the shot before it: a face
    // that has settled (the spinner of a change under way turns between shots).
    static QImage waitForSettledPicture(const QList<QRect> &areas,
                                        const std::function<bool(const QImage &)> &seen)
    {
        QImage previous;
        return waitForPicture([&](const QImage &shot) {
            const bool settled
                = !previous.isNull()
                  && std::all_of(areas.cbegin(), areas.cend(), [&](const QRect &area) {
                         return previous.copy(area) == shot.copy(area);
                     })
                  && seen(shot);
            previous = shot;
            return settled;
        });
    }

    // Reads the client until `area` of the screen holds more than `count` light pixels (with
    // `Fewer::Yes`, fewer), and returns that picture; fails naming `what` when it never does.
    enum class Fewer { No, Yes };
    static QImage waitForLight(const QRect &area, int count, const char *what,
                               Fewer fewer = Fewer::No)
    {
        const auto holds = [&](const QImage &shot) {
            const int light = countPixels(shot, area, isLight);
            return fewer == Fewer::Yes ? light < count : light > count;
        };
        const QImage shot = waitForPicture(holds);
        EXPECT_TRUE(holds(shot)) << what;
        return shot;
    }

    // Opens the title dock's account menu and returns its picture once it shows.
    static QImage openAccountMenu();
    // Closes it with Escape, once it has gone from the screen.
    static void closeAccountMenu();
    // Step 11: opens the settings from the account menu and saves their picture once shown.
    static QImage openSettings(const QString &picture);
    // Step 11: in the open settings, opens the language list and takes its entry `entry`; the
    // tip titled `tip` restarts the client, which is followed until it shows the store.
    static void switchLanguage(int entry, const QString &tip, const QString &step);

    // Steps 4 to 10: how often the client logged game `gameId`'s button entering `state`
    // ("StartState"), and the wait until it has `times` times.
    static int stateEntries(int gameId, const char *state);
    static bool waitForState(int gameId, const char *state, int times = 1);
    // Presses the shown game's state button and answers the path dialog (`answerPathDialog`).
    static void pressInstall(const QString &picture, const QString &folder = QString());
    // Once the path dialog shows, takes the offered folder or, given `folder`, types that one
    // instead (its picture `picture`-OwnFolder once checked), and presses Install.
    static void answerPathDialog(const QString &picture, const QString &folder = QString());
    // Unticks "start the game once downloaded" beside the state button.
    static void untickStartAfterDownload();
    // Saves the progress under the button and in the download menu while a download waits.
    static void showProgress(const QString &step);
    // Opens the title dock's download menu and saves its picture once it lists a download; the
    // picture is returned. Closing it, the player comes back to the main window.
    static QImage openDownloadMenu(const QString &picture);
    static void closeDownloadMenu();
    // Once the button shows Start again.
    static QImage waitForStartButton();
    // Game 42's page, from the strip's list.
    static void openNativeHarbor();
    // Presses the games strip's tab `tab` pixels from the main window's left edge, and waits
    // until the page in front so far, game `leaving`'s, is hidden: until then its state button
    // takes the player's press.
    static void openFromStrip(int tab, int leaving);
    // Presses the strip's "more games" and, in its list turned `wheelDown` wheel steps down,
    // the entry at `entry` from the main window's top-left corner.
    static void openFromMoreGames(QPoint entry, int wheelDown = 0);
    // Until the client's main window shows; it is the road's from then on.
    static bool waitForMainWindow();
    // Finds the client's main window and its place again (a starting client can replace its
    // first window, and place its window after it maps); false while it has none.
    static bool findMainWindowAgain();
    // Opens the shown game's menu beside its state button and presses its entry `fromLast`
    // places above the last.
    static void pressGameMenuEntry(int fromLast, const QString &picture);
    static void checkTheNetworkOfTheProgramGame();
    // Signals 209's install script's child of its `run`th run, which waits once the client has
    // taken it over.
    static void releaseInstallScript(int run);
    // Lays the file that ends 209's running game, waits for its `starts`th Start and closes the
    // client's question after the short game; the file goes again.
    static void endProgramGame(int starts, const QString &step);
    // Presses the shown game's state button, once the button has taken the press.
    static void pressStateButton();
    // Presses the red confirming button of the client's window titled `title`, once painted.
    static void confirmWindow(const QString &title, const QString &picture);
    // The red button of the client's window `window` once it is painted (narrower than 40 pixels
    // when it never is); the picture is saved.
    static QRect redButtonOf(qulonglong window, const QString &picture);

private:
    static void setUpRoad();

    static Road *s_road;
    static QString s_brokenAt;
};

Road *PlayerRoad::s_road = nullptr;
QString PlayerRoad::s_brokenAt;

void PlayerRoad::setUpRoad()
{
    Road &r = road();
    // Run whole outside CTest, the pictures still go to the gallery.
    if (qEnvironmentVariableIsEmpty("ZG_SCREENSHOT_DIR"))
        qputenv("ZG_SCREENSHOT_DIR", ZG_ROAD_SHOTS);
    platform::setDefaultSettingsFormat();
    platform::setApplicationNames();

    // The installed tree, as a player's package manager lays it out.
    r.prefix = QDir::home().filePath(QStringLiteral("ZorvaGames"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(ZG_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(ZG_BUILD_DIR),
                   QStringLiteral("--prefix"), r.prefix});
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    ASSERT_TRUE(r.server.start()) << r.server.errorString().toStdString();
    r.server.writeServiceSettings();
    // The configuration check finds the client's version current.
    DevServer::Reply config;
    config.headers = {{"Content-Type", "application/json"}};
    config.body
        = R"({"code":200,"msg":"ok","data":{"version":{"windows":{"latest":"1.18.40.14"}}}})";
    r.server.script("GET", "/app/v1/config/init", config, 50);
    // The T8 title's page asks the server for its versions.
    const QJsonObject title = r.server.command({{"cmd", "k204.generate"},
                                                {"cache", QStringLiteral(ZG_K204_CACHE)},
                                                {"program", QStringLiteral(ZG_TITLE_CLIENT)}});
    ASSERT_TRUE(title.value("ok").toBool()) << "no T8 title content";
    r.titleContent = title.value("folder").toString();

    r.display = std::make_unique<VirtualDisplay>(QSize(1920, 1080));
    ASSERT_TRUE(r.display->ready()) << "no Xvfb";
    r.screen = std::make_unique<RoadScreen>(QString::fromStdString(r.display->name()));
    // The desktop's tray, in the screen's top-right corner as a top panel has it. This tray
    // reserves no strip of the screen, so in the bottom corner the client's desktop pop-ups
    // (placed in the bottom-right of the free area) would cover its icon.
    r.tray = std::make_unique<TrayHost>(QString::fromStdString(r.display->name()),
                                        QPoint(1920 - 8 * 24, 0));
    ASSERT_TRUE(r.tray->ready()) << "no tray on the display";
    ASSERT_TRUE(r.client.start(r.prefix + QStringLiteral("/bin/ZorvaGamesInstaller"),
                               r.screen->environment(), QStringLiteral(ZG_ROAD_LOG)));
}

// The store page's background (tools/devserver/roles/web/pages/index.html) and its cards.
const QRgb kStorePage = qRgb(0x16, 0x17, 0x1a);
const QRgb kStoreCard = qRgb(0x25, 0x26, 0x2b);
// The main window's frame around its content: left 50, top 82, right 97, bottom 21 pixels; the
// title dock is the content's top 56 pixels.
constexpr int kLeft = 50;
constexpr int kTop = 82;
constexpr int kRight = 97;
constexpr int kBottom = 21;
constexpr int kDockHeight = 56;

QRect dockArea(const QRect &window)
{
    return QRect(kLeft, kTop, window.width() - kLeft - kRight, kDockHeight)
        .translated(window.topLeft());
}

bool PlayerRoad::waitForMainWindow()
{
    return road().client.waitUntil([] { return findMainWindowAgain(); });
}

bool PlayerRoad::findMainWindowAgain()
{
    Road &r = road();
    r.mainWindow = r.screen->window(QStringLiteral("ZorvaGames"), r.client.pid());
    r.mainArea = r.screen->geometry(r.mainWindow);
    return r.mainWindow != 0;
}

// A strip along the bottom of the main window `window`'s page.
QRect storeBottom(const QRect &window)
{
    return QRect(window.left() + kLeft + 10, window.bottom() - kBottom - 100,
                 window.width() - kLeft - kRight - 20, 80);
}

// The pixels of the store's game cards on the page of `window`.
int storeCards(const QImage &shot, const QRect &window)
{
    const QRect content(window.left() + kLeft, window.top() + kTop + kDockHeight,
                        window.width() - kLeft - kRight, window.height() - kTop - kBottom);
    return countPixels(shot, content,
                       [](QRgb pixel) { return (pixel & 0xffffff) == (kStoreCard & 0xffffff); });
}

// The store page with its list of games fills `window` under the lit title dock.
bool storeShows(const QImage &shot, const QRect &window)
{
    return commonColour(shot, storeBottom(window)) == kStorePage
           && countPixels(shot, dockArea(window), isLight) > 100 && storeCards(shot, window) > 10000;
}

TEST_F(PlayerRoad, Step01FirstStartShowsTheStoreUnderTheTitleDock)
{
    Road &r = road();
    ASSERT_TRUE(r.client.waitForText(QStringLiteral("[ws] receive js ready signal")))
        << "the store page never reported ready";
    ASSERT_TRUE(waitForMainWindow()) << "no main window on the screen";
    EXPECT_GE(r.mainArea.width(), 1299);
    EXPECT_GE(r.mainArea.height(), 751);
    // The configuration was checked against the server.
    EXPECT_FALSE(r.server.requestsTo("/app/v1/config/init").isEmpty());

    const QRect window = r.mainArea;
    const QRect below = storeBottom(window);
    const auto cards = [&](const QImage &shot) { return storeCards(shot, window); };
    const QImage shot
        = waitForPicture([&](const QImage &shot) { return storeShows(shot, window); });
    EXPECT_TRUE(saveShot(shot, QStringLiteral("Step01-FirstStart")));
    EXPECT_EQ(QColor(commonColour(shot, below)), QColor(kStorePage)) << "the store page fills it";
    EXPECT_GT(countPixels(shot, dockArea(window), isLight), 100) << "the title dock is over it";
    EXPECT_GT(cards(shot), 10000) << "with its list of games";

    // The tray icon, docked in the desktop's tray and painted there.
    ASSERT_TRUE(r.client.waitUntil([&] { return r.tray->firstIcon().isValid(); }))
        << "no tray icon";
    const QRect besideIcon = r.tray->firstIcon().translated(r.tray->firstIcon().width(), 0);
    const QImage tray = waitForPicture([&](const QImage &shot) {
        return commonColour(shot, r.tray->firstIcon()) != commonColour(shot, besideIcon);
    });
    EXPECT_NE(commonColour(tray, r.tray->firstIcon()), commonColour(tray, besideIcon))
        << "the tray icon is painted";
}

// Where the player presses, from the main window's top-left corner (its frame included) or its
// top-right corner: the title dock's sign-in and menu buttons and "my games" tab, the games
// strip's "more games" button and, in its list, the library's game 42.
QPoint fromRight(const QRect &window, int x, int y)
{
    return QPoint(window.right() - x, window.top() + y);
}
constexpr int kDockRow = 114;
constexpr int kSignInFromRight = 308;
constexpr int kMenuFromRight = 271;
constexpr int kMyGamesTab = 380;
constexpr int kStripRow = 164;
constexpr int kMoreGamesFromRight = 212;
const QPoint kNativeHarborInList(1173, 499);
constexpr int kLibraryGame = 42;
// The account library's sign-in window's fields, from its top-left corner.
const QPoint kAccountField(177, 24);
const QPoint kPasswordField(177, 60);

QRect accountMenuArea(const QRect &window)
{
    return QRect(fromRight(window, kMenuFromRight + 200, kDockRow + 20), QSize(250, 300));
}

QImage PlayerRoad::openAccountMenu()
{
    Road &r = road();
    const QRect menuArea = accountMenuArea(r.mainArea);
    EXPECT_TRUE(r.screen->click(fromRight(r.mainArea, kMenuFromRight, kDockRow)));
    return waitForLight(menuArea, 400, "no account menu");
}

void PlayerRoad::closeAccountMenu()
{
    Road &r = road();
    const QRect menuArea = accountMenuArea(r.mainArea);
    EXPECT_TRUE(r.screen->key(QStringLiteral("Escape")));
    waitForLight(menuArea, 100, "the account menu stayed", Fewer::Yes);
}

TEST_F(PlayerRoad, Step02SignInFromTheTitleDock)
{
    Road &r = road();
    const QRect window = r.mainArea;
    ASSERT_TRUE(r.screen->click(fromRight(window, kSignInFromRight, kDockRow)));
    qulonglong signIn = 0;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return (signIn = r.screen->window(QStringLiteral("Sign in"), r.client.pid())); }))
        << "the sign-in window did not open";
    // Once the window is painted (its white fields), the player clicks into its account field and
    // types, then into its password field, and confirms.
    // (It is placed over the main window after it maps.)
    QRect form;
    QRect account;
    const QImage painted = waitForPicture([&](const QImage &shot) {
        form = r.screen->geometry(signIn);
        account = QRect(form.topLeft() + kAccountField - QPoint(50, 6), QSize(100, 12));
        return countPixels(shot, account, isLight) > 1000;
    });
    ASSERT_GT(countPixels(painted, account, isLight), 1000)
        << "the sign-in window at " << form.x() << "," << form.y() << " is not painted";
    ASSERT_TRUE(r.screen->focus(signIn));
    ASSERT_TRUE(r.screen->click(form.topLeft() + kAccountField));
    ASSERT_TRUE(r.screen->type(QStringLiteral("player@example.org")));
    ASSERT_TRUE(r.screen->click(form.topLeft() + kPasswordField));
    ASSERT_TRUE(r.screen->type(QStringLiteral("player-pass-1")));
    screenshot(QStringLiteral("Step02-SignInWindow"));
    ASSERT_TRUE(r.screen->key(QStringLiteral("Return")));
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return !r.screen->window(QStringLiteral("Sign in"), r.client.pid()); }))
        << "the sign-in window stayed";
    // Signed in, the client asks for its push token and opens the push connection.
    ASSERT_TRUE(r.client.waitForText(QStringLiteral(R"(login/ws_token, response: {"code": 200,)")))
        << "no push token";
    ASSERT_TRUE(r.client.waitUntil([&] { return !r.server.requestsTo("/ws").isEmpty(); }))
        << "the push connection did not open";

    // The dock's account menu now offers the signed-in player's entries.
    const QImage menu = openAccountMenu();
    EXPECT_TRUE(saveShot(menu, QStringLiteral("Step02-AccountMenu")));
    closeAccountMenu();
}

// The games strip under the title dock of the main window `window`.
QRect gamesStrip(const QRect &window)
{
    return QRect(window.left() + kLeft, window.top() + kStripRow - 14,
                 window.width() - kLeft - kRight, 28);
}

TEST_F(PlayerRoad, Step03LibraryGamePageAndItsPanels)
{
    Road &r = road();
    const QRect window = r.mainArea;
    ASSERT_TRUE(r.screen->click(window.topLeft() + QPoint(kMyGamesTab, kDockRow)));
    // The games strip lists the player's games under the dock.
    const QRect strip = gamesStrip(window);
    const QImage library = waitForLight(strip, 500, "no games strip");
    EXPECT_TRUE(saveShot(library, QStringLiteral("Step03-Library")));
    ASSERT_FALSE(HasFailure());

    // Game 42 is in the strip's "more games" list; its native page shows the panels with the
    // catalogue's news.
    ASSERT_TRUE(r.screen->click(fromRight(window, kMoreGamesFromRight, kStripRow)));
    const QRect item(window.topLeft() + kNativeHarborInList - QPoint(40, 12), QSize(160, 24));
    waitForLight(item, 100, "no more-games list");
    ASSERT_FALSE(HasFailure());
    const int before = newsRequests(r.server, kLibraryGame);
    ASSERT_TRUE(r.screen->click(window.topLeft() + kNativeHarborInList));
    ASSERT_TRUE(r.client.waitUntil([&] { return newsRequests(r.server, kLibraryGame) > before; }))
        << "the game's page did not ask for its news";
    // The page's news panel and quick-access row, from the page's left edge.
    const QRect panels(window.left() + kLeft + 30, window.top() + 560, 420, 160);
    const QImage page = waitForPicture([&](const QImage &shot) {
        return countPixels(shot, panels, isLight) > 800
               && commonColour(shot, strip) != commonColour(library, strip);
    });
    EXPECT_TRUE(saveShot(page, QStringLiteral("Step03-GamePage")));
    EXPECT_GT(countPixels(page, panels, isLight), 800) << "no news or quick-access panel";
}

// ---- steps 4 to 10: two games on the player's disk ----
// Game 209 downloads through the downloader program, game 42 through aria2, as their download
// types pick. 209's program is the stand-in game, which here shows its window, joins the client's
// channel, asks for its ticket and plays until the test lays "quit" beside it.
constexpr int kProgramGame = 209;
constexpr int kProgramContent = 20901;
const QString kFirstBuild = QStringLiteral("1.0.0");
const QByteArray kProgramScript
    = "record\nshow 1 800 exit\nchannel jf_sample_209\nrequest ticket 0\nawait quit 600000\n";

// The install catalogue's content of 209 with that program script.
QJsonObject programGameDescription()
{
    QFile file(QStringLiteral(ZG_DEVSERVER_DESCRIPTIONS "/game209.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject description = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray versions = description.value(QStringLiteral("versions")).toArray();
    QJsonObject first = versions.at(0).toObject();
    QJsonArray files = first.value(QStringLiteral("files")).toArray();
    for (int i = 0; i < files.size(); ++i) {
        QJsonObject entry = files.at(i).toObject();
        if (entry.value(QStringLiteral("name")) == QLatin1String("bin/frontier.script")) {
            entry.insert(QStringLiteral("text"), QString::fromUtf8(kProgramScript));
            files.replace(i, entry);
        }
    }
    first.insert(QStringLiteral("files"), files);
    versions.replace(0, first);
    description.insert(QStringLiteral("versions"), versions);
    return description;
}

// 209's content as step 4 generated it, for the update's steps.
DevServer::Content &programContent()
{
    static DevServer::Content content;
    return content;
}

// Where the player presses, from the main window's corners: 209's tab in the games strip and the
// state button; the path dialog's "Install" below its middle and its path field around it.
constexpr int kProgramGameTab = 1170;
constexpr int kStateButtonFromRight = 318;
constexpr int kStateRowFromBottom = 159;
const QPoint kInstallBelowMiddle(0, 67);
const QRect kPathFieldFromMiddle(-238, -61, 406, 34);
const QString kPathDialog = QStringLiteral("选择安装位置");

QPoint fromBottomRight(const QRect &window, int x, int y)
{
    return QPoint(window.right() - x, window.bottom() - y);
}

// The state button with its option row above and its progress panel below.
QRect stateArea(const QRect &window)
{
    return QRect(fromBottomRight(window, 420, kStateRowFromBottom + 80), QSize(400, 180));
}

// The client's line for game `gameId`'s button entering `state`.
bool enteredState(const QByteArray &line, int gameId, const char *state)
{
    return line.contains(QByteArray("Advance: advance state from ")) &&
           line.contains(QByteArray(" to ") + state + " with ")
           && line.endsWith(" on game " + QByteArray::number(gameId));
}

// The red of a ticked box and of the path dialog's "Install".
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 100;
}

QString installFolder(int gameId)
{
    return QDir::fromNativeSeparators(
        clientSetting(QStringLiteral("game/%1/InstallPath").arg(gameId)).toString());
}

QString dropFile(int gameId)
{
    return QDir::fromNativeSeparators(Util::File::serviceGamesFolder())
           + QStringLiteral("%1/install").arg(gameId);
}

// The stand-in program's records of `role` ("main", "child").
QList<QJsonObject> standInRecords(const QString &program, const QString &role)
{
    QList<QJsonObject> lines;
    QFile file(program + QStringLiteral(".record"));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.value(QStringLiteral("role")).toString() == role)
                lines.append(record);
        }
    }
    return lines;
}

int PlayerRoad::stateEntries(int gameId, const char *state)
{
    int count = 0;
    for (const QByteArray &line : road().client.output().split('\n'))
        count += enteredState(line.trimmed(), gameId, state);
    return count;
}

bool PlayerRoad::waitForState(int gameId, const char *state, int times)
{
    return road().client.waitUntil([&] { return stateEntries(gameId, state) >= times; });
}

void PlayerRoad::pressInstall(const QString &picture, const QString &folder)
{
    pressStateButton();
    ASSERT_FALSE(HasFailure());
    answerPathDialog(picture, folder);
}

void PlayerRoad::answerPathDialog(const QString &picture, const QString &folder)
{
    Road &r = road();
    qulonglong dialog = 0;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return (dialog = r.screen->window(kPathDialog, r.client.pid())); }))
        << "no install path dialog";
    // Once it is painted (its red "Install"), the player takes the offered folder.
    QRect button;
    QRect field;
    const QImage shown = waitForPicture([&](const QImage &shot) {
        const QRect area = r.screen->geometry(dialog);
        button = QRect(area.center() + kInstallBelowMiddle - QPoint(40, 10), QSize(80, 20));
        field = kPathFieldFromMiddle.translated(area.center());
        return countPixels(shot, button, isRed) > 800;
    });
    EXPECT_TRUE(saveShot(shown, picture));
    ASSERT_GT(countPixels(shown, button, isRed), 800) << "the install path dialog is not painted";
    // The dialog takes the keys and the press once it has the keyboard.
    ASSERT_TRUE(r.screen->focus(dialog));
    if (!folder.isEmpty()) {
        // The player replaces the field's text with a folder of their own and ends the edit; the
        // dialog checks it and completes it with the game's folder name. The offered folder
        // fills the field; the typed one (a short path under the test's home) leaves the field's
        // right end empty, which the completed one reaches again.
        const QRect fieldEnd(field.right() - 116, field.top() + 8, 100, field.height() - 16);
        const auto lightAtTheEnd = [&](const QImage &shot) {
            return countPixels(shot, fieldEnd, isLight);
        };
        ASSERT_GT(lightAtTheEnd(shown), 40) << "the path field does not show the offered folder";
        ASSERT_TRUE(r.screen->click(field.center()));
        ASSERT_TRUE(r.screen->key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(r.screen->type(folder));
        const QImage typed
            = waitForPicture([&](const QImage &shot) { return lightAtTheEnd(shot) < 10; });
        ASSERT_LT(lightAtTheEnd(typed), 10) << "the typed folder did not replace the offered one";
        ASSERT_TRUE(r.screen->key(QStringLiteral("Return")));
        const QImage checked = waitForPicture([&](const QImage &shot) {
            return lightAtTheEnd(shot) > 40 && countPixels(shot, button, isRed) > 800;
        });
        EXPECT_TRUE(saveShot(checked, picture + QStringLiteral("-OwnFolder")));
        ASSERT_GT(lightAtTheEnd(checked), 40) << "the dialog did not complete the typed folder";
        ASSERT_GT(countPixels(checked, button, isRed), 800) << "the dialog refused the folder";
    }
    // The press is taken once the pointer is over the button.
    ASSERT_TRUE(r.screen->move(button.center()));
    ASSERT_TRUE(r.screen->click(button.center()));
    ASSERT_TRUE(r.client.waitUntil([&] { return !r.screen->window(kPathDialog, r.client.pid()); }))
        << "the install path dialog stayed";
}

void PlayerRoad::untickStartAfterDownload()
{
    Road &r = road();
    // The ticked box above the state button: the game would start once installed. The button
    // below it can be red too, so the box is the topmost red square of the option row.
    const QRect row(stateArea(r.mainArea).topLeft() - QPoint(0, 40), QSize(400, 100));
    constexpr int kBoxSide = 24;
    QRect box;
    const QImage ticked = waitForPicture([&](const QImage &shot) {
        box = QRect();
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (!box.isNull() && y > box.top() + kBoxSide)
                break;
            for (int x = row.left(); x <= row.right(); ++x)
                if (isRed(shot.pixel(x, y)))
                    box |= QRect(x, y, 1, 1);
        }
        return box.width() >= 10 && box.height() >= 10 && box.width() <= kBoxSide;
    });
    ASSERT_TRUE(box.width() >= 10 && box.height() >= 10) << "no start-after-download box";
    ASSERT_TRUE(r.screen->click(box.center()));
    waitForPicture([&](const QImage &shot) { return countPixels(shot, box, isRed) < 20; });
}

// The progress panel under the state button, and the title dock's download button.
QRect progressArea(const QRect &window)
{
    return QRect(fromBottomRight(window, 440, 105), QSize(300, 45));
}
constexpr int kDownloadsFromRight = 312;

// The download menu under the title dock's download button lists a download with its blue
// progress bar.
bool downloadMenuListed(const QImage &shot, const QRect &window)
{
    const QRect menu(fromRight(window, kDownloadsFromRight + 500, kDockRow + 30), QSize(520, 200));
    return countPixels(shot, menu, [](QRgb pixel) {
               return qBlue(pixel) > 200 && qRed(pixel) < 100;
           }) > 600;
}

QImage PlayerRoad::openDownloadMenu(const QString &picture)
{
    Road &r = road();
    const QRect window = r.mainArea;
    const QRect menu(fromRight(window, kDownloadsFromRight + 500, kDockRow + 30), QSize(520, 200));
    EXPECT_TRUE(r.screen->click(fromRight(window, kDownloadsFromRight, kDockRow)));
    const QImage shown = waitForSettledPicture(
        {menu}, [&](const QImage &shot) { return downloadMenuListed(shot, window); });
    EXPECT_TRUE(saveShot(shown, picture));
    EXPECT_TRUE(downloadMenuListed(shown, window)) << "no download menu";
    return shown;
}

void PlayerRoad::closeDownloadMenu()
{
    Road &r = road();
    // It goes when another window becomes active.
    EXPECT_TRUE(r.screen->focus(r.mainWindow));
    const auto gone = [&](const QImage &shot) { return !downloadMenuListed(shot, r.mainArea); };
    EXPECT_TRUE(gone(waitForPicture(gone))) << "the download menu stayed";
}

void PlayerRoad::showProgress(const QString &step)
{
    // Progress and speed under the button.
    const QImage progress
        = waitForLight(progressArea(road().mainArea), 300, "no progress under the button");
    EXPECT_TRUE(saveShot(progress, step + QStringLiteral("-Downloading")));
    openDownloadMenu(step + QStringLiteral("-DownloadMenu"));
    ASSERT_FALSE(HasFailure());
    closeDownloadMenu();
}

QImage PlayerRoad::waitForStartButton()
{
    // The progress panel goes once the button shows Start.
    return waitForLight(progressArea(road().mainArea), 50, "no Start button", Fewer::Yes);
}

void PlayerRoad::releaseInstallScript(int run)
{
    const QString script = installFolder(kProgramGame) + QStringLiteral("/redist/install");
    qint64 child = 0;
    // The client stays quiet while the script runs: its record is looked at again meanwhile.
    ASSERT_TRUE(road().client.waitUntil(
        [&] {
            const QList<QJsonObject> children = standInRecords(script, QStringLiteral("child"));
            child = children.size() < run
                        ? 0
                        : qint64(children.at(run - 1).value(QStringLiteral("pid")).toDouble());
            return child != 0;
        },
        60000, 250))
        << "the install script did not run";
    ASSERT_EQ(::kill(pid_t(child), SIGUSR1), 0);
}

TEST_F(PlayerRoad, Step04InstallThroughTheDownloaderProgram)
{
    Road &r = road();
    const QRect window = r.mainArea;
    DevServer::ContentRequest request;
    request.description = programGameDescription();
    ASSERT_FALSE(request.description.isEmpty());
    const DevServer::Content &content = programContent() = r.server.generateContent(request);
    ASSERT_FALSE(content.table.isEmpty());
    r.server.command({{"cmd", "webapi.publish"}, {"app_id", kProgramGame}, {"version", kFirstBuild}});
    // The downloader program's distribution service, which the service settings leave at its
    // shipped host.
    ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                              QStringLiteral("https://127.0.0.1:%1").arg(r.server.httpsPort()));
    // The download waits at the program's last chunk while the player looks at its progress.
    const QStringList chunks
        = content.chunkObjects(kProgramContent, kFirstBuild, QStringLiteral("bin/frontier"));
    ASSERT_GT(chunks.size(), 1);
    const QString gate = QStringLiteral("road-first-download");
    r.server.holdObject(chunks.at(chunks.size() / 2), gate);

    // 209's page, from its tab in the strip.
    ASSERT_TRUE(r.screen->click(window.topLeft() + QPoint(kProgramGameTab, kStripRow)));
    const QImage page = waitForLight(stateArea(window), 300, "no state button on 209's page");
    EXPECT_TRUE(saveShot(page, QStringLiteral("Step04-GamePage")));
    ASSERT_FALSE(HasFailure());
    pressInstall(QStringLiteral("Step04-InstallPath"));
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(waitForState(kProgramGame, "DownloadingState")) << "the download did not start";
    ASSERT_TRUE(r.server.waitHeld(gate));
    untickStartAfterDownload();
    ASSERT_FALSE(HasFailure());
    showProgress(QStringLiteral("Step04"));
    ASSERT_FALSE(HasFailure());
    r.server.release(gate);

    const QString folder = installFolder(kProgramGame);
    ASSERT_FALSE(folder.isEmpty());
    releaseInstallScript(1);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitForState(kProgramGame, "StartState")) << "the button did not move to Start";
    EXPECT_TRUE(saveShot(waitForStartButton(), QStringLiteral("Step04-Installed")));

    // The folder is the build, with what the install adds: the script's record, the op-1 folder
    // and the local file.
    QMap<QString, QByteArray> tree = fetchrelay::testsupport::treeOf(folder);
    for (const char *added :
         {"redist/install.record", "saves", "bin/channel.ini"})
        EXPECT_EQ(tree.remove(QLatin1String(added)), 1) << added;
    EXPECT_EQ(tree, fetchrelay::testsupport::treeOf(content.tree(kProgramContent, kFirstBuild)));
    // Its keys: the version, the script's registry value; its desktop entry; the service's file.
    EXPECT_EQ(clientSetting(QStringLiteral("game/209/VersionCode")).toString(), kFirstBuild);
    const platform::RegistryKey key(platform::RegistryHive::CurrentUser,
                                    QStringLiteral("Software\\Uberwerk\\UmlautFrontier"));
    EXPECT_EQ(QDir::fromNativeSeparators(key.string(QStringLiteral("InstallFolder"))), folder);
    const QString shortcut = clientSetting(QStringLiteral("game/209/ShortcutPath")).toString();
    EXPECT_TRUE(QFileInfo::exists(shortcut)) << shortcut.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dropFile(kProgramGame)));
}

// Game 42's program and data as the catalogue's build 2.1.0 has them.
constexpr int kAria2Game = kLibraryGame;
const QByteArray kHarborData = "/content/42/2.1.0/data/harbor.pak";
constexpr qint64 kHarborDataSize = 60000;

void PlayerRoad::openNativeHarbor()
{
    openFromMoreGames(kNativeHarborInList);
    ASSERT_FALSE(HasFailure());
    waitForLight(stateArea(road().mainArea), 300, "no state button on 42's page");
}

void PlayerRoad::openFromStrip(int tab, int leaving)
{
    Road &r = road();
    const QString hidden = QStringLiteral("hideEvent, stop timer gameId=%1").arg(leaving);
    const int hides = r.client.count(hidden);
    ASSERT_TRUE(r.screen->click(r.mainArea.topLeft() + QPoint(tab, kStripRow)));
    ASSERT_TRUE(r.client.waitForText(hidden, hides + 1)) << "game " << leaving << "'s page stayed";
}

TEST_F(PlayerRoad, Step05InstallThroughAria2)
{
    Road &r = road();
    // The data file's answer waits while the player unticks the start after the download.
    const QString gate = QStringLiteral("road-aria2-download");
    DevServer::Reply held;
    held.route = true;
    held.hold = gate;
    // (aria2 asks again on a new connection when an answer is slow: every ask waits.)
    r.server.script("GET", kHarborData, held, 1000);

    openNativeHarbor();
    ASSERT_FALSE(HasFailure());
    // The player installs it into a folder of their own.
    const QString ownFolder = QDir::home().filePath(QStringLiteral("Spiele"));
    pressInstall(QStringLiteral("Step05-InstallPath"), ownFolder);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(waitForState(kAria2Game, "DownloadingState")) << "the download did not start";
    ASSERT_TRUE(r.server.waitHeld(gate));
    untickStartAfterDownload();
    ASSERT_FALSE(HasFailure());
    // aria2 reports no progress before the first bytes: the panel prepares the download.
    EXPECT_TRUE(saveShot(r.screen->shot(), QStringLiteral("Step05-Downloading")));
    r.server.release(gate);
    ASSERT_TRUE(waitForState(kAria2Game, "StartState")) << "the button did not move to Start";
    EXPECT_TRUE(saveShot(waitForStartButton(), QStringLiteral("Step05-Installed")));
    // The game is in the typed folder, completed with its folder name, which is the next install's
    // base.
    const QString folder = installFolder(kAria2Game);
    EXPECT_EQ(folder, ownFolder + QStringLiteral("/Native Harbor"));
    EXPECT_EQ(QDir::fromNativeSeparators(
                  clientSetting(QStringLiteral("setting/defaultGamePath")).toString()),
              ownFolder);
    // aria2 fetched both files of the build into it, whole, and nothing else.
    const QMap<QString, QByteArray> tree = fetchrelay::testsupport::treeOf(folder);
    EXPECT_EQ(tree.keys(), QStringList({"bin", "bin/harbor", "data", "data/harbor.pak"}));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/data/harbor.pak")).size(), kHarborDataSize);
    QFile program(folder + QStringLiteral("/bin/harbor"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_TRUE(program.readAll().startsWith("#!/bin/sh\n# Native Harbor, the sample game"));
    EXPECT_EQ(clientSetting(QStringLiteral("game/42/VersionCode")).toString(), QStringLiteral("2.1.0"));
    EXPECT_TRUE(QFileInfo::exists(clientSetting(QStringLiteral("game/42/ShortcutPath")).toString()));
    EXPECT_TRUE(QFileInfo::exists(dropFile(kAria2Game)));
}

void PlayerRoad::endProgramGame(int starts, const QString &step)
{
    Road &r = road();
    // The player ends the game; the button offers Start again.
    QFile quit(installFolder(kProgramGame) + QStringLiteral("/bin/quit"));
    ASSERT_TRUE(quit.open(QIODevice::WriteOnly));
    quit.close();
    ASSERT_TRUE(waitForState(kProgramGame, "StartState", starts)) << "the button did not return";
    // It played less than the catalogue's lifecycle threshold (30 s): the client asks whether it
    // went wrong; the player closes the question.
    const QString question = QStringLiteral("游戏异常退出");
    qulonglong asked = 0;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return (asked = r.screen->window(question, r.client.pid())); }))
        << "no question after the short game";
    EXPECT_TRUE(saveShot(waitForPicture([&](const QImage &shot) {
                             return countPixels(shot, r.screen->geometry(asked), isRed) > 800;
                         }),
                         step + QStringLiteral("-ShortGameQuestion")));
    ASSERT_TRUE(r.screen->focus(asked));
    ASSERT_TRUE(r.screen->key(QStringLiteral("Escape")));
    ASSERT_TRUE(r.client.waitUntil([&] { return !r.screen->window(question, r.client.pid()); }))
        << "the question stayed";
    ASSERT_TRUE(quit.remove());
}

TEST_F(PlayerRoad, Step06StartTheGameWithItsTicket)
{
    Road &r = road();
    const QRect window = r.mainArea;
    openFromStrip(kProgramGameTab, kAria2Game);
    ASSERT_FALSE(HasFailure());
    waitForLight(stateArea(window), 300, "no Start button on 209's page");
    ASSERT_FALSE(HasFailure());
    const int starts = stateEntries(kProgramGame, "StartState");
    pressStateButton();
    ASSERT_FALSE(HasFailure());

    // The game starts with its command line, joins the channel and receives its ticket.
    const QString program = installFolder(kProgramGame) + QStringLiteral("/bin/frontier");
    QString ticketLine;
    ASSERT_TRUE(r.client.waitUntil([&] {
        QFile channel(program + QStringLiteral(".channel"));
        if (!channel.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : channel.readAll().split('\n'))
            if (line.startsWith("main 14") && line.contains(" ticket="))
                ticketLine = QString::fromUtf8(line);
        return !ticketLine.isEmpty();
    })) << "the game received no ticket";
    const QJsonArray tickets
        = r.server.command({{"cmd", "sdkaccount.tickets"}}).value("tickets").toArray();
    ASSERT_FALSE(tickets.isEmpty());
    EXPECT_TRUE(ticketLine.endsWith(
        QStringLiteral(" ticket=") + tickets.last().toObject().value("ticket").toString()))
        << ticketLine.toStdString();
    const QList<QJsonObject> runs = standInRecords(program, QStringLiteral("main"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.front().value(QStringLiteral("cwd")).toString(),
              QFileInfo(program).absolutePath());
    ASSERT_TRUE(waitForState(kProgramGame, "StartedState")) << "the button does not show it runs";
    const QImage running = waitForLight(stateArea(window), 300, "no running-game tip");
    EXPECT_TRUE(saveShot(running, QStringLiteral("Step06-Running")));

    endProgramGame(starts + 1, QStringLiteral("Step06"));
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(saveShot(waitForStartButton(), QStringLiteral("Step06-Ended")));
    // Back to game 42's page, where the player goes on.
    openNativeHarbor();
}

// ---- step 7: a download paused and resumed, and its program killed ----
// Game 201 downloads through the downloader program. Its build is a small program and one file of
// many chunks, one of them held in the middle: the download keeps running while the player
// pauses and resumes it and while its program is killed and started again.
constexpr int kPausedGame = 201;
constexpr int kPausedContent = 20101;
const QString kPausedBuild = QStringLiteral("1.0.0");
const QString kLargeFile = QStringLiteral("data/base.pak");
constexpr int kLargeFileChunks = 48;
constexpr qint64 kChunkBytes = 4 * 4096;
constexpr int kHeldChunk = 24;
// 201's tab in the games strip; the pause and resume button of the download menu's entry, from
// the main window's top-right corner.
constexpr int kPausedGameTab = 308;
const QPoint kMenuEntryButton(342, 253);

QJsonObject pausedGameDescription()
{
    const QJsonArray files{
        QJsonObject{{"name", "bin"}, {"dir", true}},
        QJsonObject{{"name", "bin/game"}, {"text", "Twin Packages\n"}},
        QJsonObject{{"name", "data"}, {"dir", true}},
        QJsonObject{{"name", kLargeFile},
                    {"size", kLargeFileChunks * kChunkBytes},
                    {"compress_method", 2},
                    {"incompressible", true}}};
    return QJsonObject{
        {"content_id", kPausedContent},
        {"app_id", kPausedGame},
        {"seed", kPausedGame},
        {"block_length", 4096},
        {"blocks_per_chunk", 4},
        {"versions", QJsonArray{QJsonObject{
                         {"version", kPausedBuild}, {"downloadable_id", 20111}, {"files", files}}}}};
}

TEST_F(PlayerRoad, Step07PauseResumeAndAKilledDownloaderProgram)
{
    Road &r = road();
    const QRect window = r.mainArea;
    DevServer::ContentRequest request;
    request.description = pausedGameDescription();
    const DevServer::Content content = r.server.generateContent(request);
    ASSERT_FALSE(content.table.isEmpty());
    const QStringList chunks = content.chunkObjects(kPausedContent, kPausedBuild, kLargeFile);
    ASSERT_EQ(chunks.size(), kLargeFileChunks);
    // Every ask for the held chunk waits, also those after the pause and after the restart.
    const QString gate = QStringLiteral("road-paused-download");
    r.server.holdObject(chunks.at(kHeldChunk), gate, -1);
    const QMap<QString, DevServer::Counter> before = r.server.cdnCounters().chunksById;

    // From game 42's page, where step 6 ended.
    openFromStrip(kPausedGameTab, kAria2Game);
    ASSERT_FALSE(HasFailure());
    waitForLight(stateArea(window), 300, "no state button on 201's page");
    ASSERT_FALSE(HasFailure());
    pressInstall(QStringLiteral("Step07-InstallPath"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitForState(kPausedGame, "DownloadingState")) << "the download did not start";
    ASSERT_TRUE(r.server.waitHeld(gate));
    untickStartAfterDownload();
    ASSERT_FALSE(HasFailure());
    // The chunks before the held one are finished: on disk, and the program's state says so.
    const QString folder = installFolder(kPausedGame);
    ASSERT_FALSE(folder.isEmpty());
    const qint64 finished = kHeldChunk * kChunkBytes;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return fetchrelay::testsupport::recordedOffset(folder, kLargeFile) >= finished; },
        60000, 250))
        << "recorded on disk: " << fetchrelay::testsupport::recordedOffset(folder, kLargeFile);

    // The player pauses the download from the download menu, and resumes it there. The button's
    // face and the entry's status read otherwise while it is paused, and as before once resumed.
    const QRect buttonFace(fromBottomRight(window, kStateButtonFromRight + 70, kStateRowFromBottom + 16),
                           QSize(170, 32));
    const QRect entryStatus(fromRight(window, 703, 233), QSize(100, 16));
    const QList<QRect> faces{buttonFace, entryStatus};
    const auto same = [&](const QImage &one, const QImage &other) {
        return std::all_of(faces.cbegin(), faces.cend(),
                           [&](const QRect &area) { return one.copy(area) == other.copy(area); });
    };
    const auto differs = [&](const QImage &one, const QImage &other) {
        return std::none_of(faces.cbegin(), faces.cend(),
                            [&](const QRect &area) { return one.copy(area) == other.copy(area); });
    };
    const QImage downloading = openDownloadMenu(QStringLiteral("Step07-DownloadMenu"));
    ASSERT_FALSE(HasFailure());

    const QPoint entryButton = fromRight(window, kMenuEntryButton.x(), kMenuEntryButton.y());
    ASSERT_TRUE(r.screen->click(entryButton));
    ASSERT_TRUE(waitForState(kPausedGame, "DownloadPauseState")) << "the download did not pause";
    const QImage paused = waitForSettledPicture(
        faces, [&](const QImage &shot) { return differs(shot, downloading); });
    EXPECT_TRUE(saveShot(paused, QStringLiteral("Step07-Paused")));
    EXPECT_TRUE(differs(paused, downloading)) << "the button or the menu does not show the pause";

    const int resumes = stateEntries(kPausedGame, "DownloadingState");
    ASSERT_TRUE(r.screen->click(entryButton));
    ASSERT_TRUE(waitForState(kPausedGame, "DownloadingState", resumes + 1))
        << "the download did not resume";
    const QImage resumed = waitForPicture([&](const QImage &shot) { return same(shot, downloading); });
    EXPECT_TRUE(saveShot(resumed, QStringLiteral("Step07-Resumed")));
    EXPECT_TRUE(same(resumed, downloading)) << "the button or the menu does not show the download";
    closeDownloadMenu();
    ASSERT_FALSE(HasFailure());

    // The downloader program is killed; the client's own check starts it again.
    const qint64 killed = runningProgram(QStringLiteral("fetchrelay"), 0);
    ASSERT_NE(killed, 0) << "no downloader program runs";
    const QString restarted = QStringLiteral("[fr] download process not exist, will start it again");
    const int restarts = r.client.count(restarted);
    ASSERT_EQ(::kill(pid_t(killed), SIGKILL), 0);
    ASSERT_TRUE(r.client.waitForText(restarted, restarts + 1)) << "the client did not notice";
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return runningProgram(QStringLiteral("fetchrelay"), killed) != 0; }, 60000, 250))
        << "the downloader program did not start again";
    r.server.release(gate);
    ASSERT_TRUE(waitForState(kPausedGame, "StartState")) << "the button did not move to Start";
    EXPECT_TRUE(saveShot(waitForStartButton(), QStringLiteral("Step07-Installed")));

    // No finished chunk was fetched twice, and the held one was asked for again after the kill;
    // the folder is the build.
    const QMap<QString, DevServer::Counter> after = r.server.cdnCounters().chunksById;
    const QString held = QFileInfo(chunks.at(kHeldChunk)).fileName();
    EXPECT_GT(after.value(held).requests - before.value(held).requests, 1);
    for (int i = 0; i < kHeldChunk; ++i) {
        const QString id = QFileInfo(chunks.at(i)).fileName();
        EXPECT_EQ(after.value(id).requests - before.value(id).requests, 1)
            << "finished chunk " << i << " fetched again";
    }
    EXPECT_EQ(fetchrelay::testsupport::treeOf(folder),
              fetchrelay::testsupport::treeOf(content.tree(kPausedContent, kPausedBuild)));
}

// ---- steps 8 to 10: the update, the repair and the uninstall ----
// The menu part beside the state button, from the main window's bottom-right corner.
constexpr int kGameMenuFromRight = 167;
// Its menu's ground and entries.
constexpr int kMenuEntryLeftOfPart = 150;
const QRgb kMenuGround = qRgb(0x32, 0x33, 0x39);
constexpr int kLastMenuEntryAboveGround = 23;
constexpr int kMenuEntryHeight = 38;
const QString kSecondBuild = QStringLiteral("1.1.0");

// How many times the server was asked for `gameId`'s latest build.
int latestBuildRequests(DevServer &server, int gameId)
{
    int count = 0;
    for (const DevServer::Request &request :
         server.requestsTo("/app/v1/file_distribution/latest_build"))
        count += request.query.contains("app_ids=%5B" + QByteArray::number(gameId) + "%5D");
    return count;
}

void PlayerRoad::pressGameMenuEntry(int fromLast, const QString &picture)
{
    Road &r = road();
    const QPoint menuPart = fromBottomRight(r.mainArea, kGameMenuFromRight, kStateRowFromBottom);
    ASSERT_TRUE(r.screen->click(menuPart));
    // The menu opens upwards just above the part (whose height differs between the native and
    // the web pages), its right edge beyond the part's: its lowest row of plain ground, looked
    // for up a column near its right end, is just below its last entry.
    const int column = menuPart.x() - 40;
    const auto groundRow = [&](const QImage &shot, int y) {
        return countPixels(shot, QRect(column, y, 20, 1),
                           [](QRgb pixel) { return (pixel & 0xffffff) == (kMenuGround & 0xffffff); })
               == 20;
    };
    int bottom = -1;
    const QImage shown = waitForPicture([&](const QImage &shot) {
        bottom = -1;
        for (int y = menuPart.y(); y > menuPart.y() - 200 && bottom < 0; --y)
            if (groundRow(shot, y) && groundRow(shot, y - kMenuEntryHeight * (fromLast + 1)))
                bottom = y;
        return bottom >= 0;
    });
    EXPECT_TRUE(saveShot(shown, picture));
    ASSERT_GE(bottom, 0) << "no game menu";
    ASSERT_TRUE(r.screen->click(QPoint(menuPart.x() - kMenuEntryLeftOfPart,
                                       bottom - kLastMenuEntryAboveGround
                                           - fromLast * kMenuEntryHeight)));
}

void PlayerRoad::pressStateButton()
{
    Road &r = road();
    const QString pressed = QStringLiteral("KivGameStateButton::clicked");
    const int presses = r.client.count(pressed);
    ASSERT_TRUE(r.screen->click(fromBottomRight(r.mainArea, kStateButtonFromRight,
                                                kStateRowFromBottom)));
    ASSERT_TRUE(r.client.waitForText(pressed, presses + 1)) << "the state button took no press";
}

QRect PlayerRoad::redButtonOf(qulonglong window, const QString &picture)
{
    Road &r = road();
    // The red face in its lower half.
    QRect button;
    const QImage shown = waitForPicture([&](const QImage &shot) {
        const QRect area = r.screen->geometry(window);
        const QRect lower(area.left(), area.center().y(), area.width(), area.height() / 2);
        button = QRect();
        for (int y = lower.top(); y <= lower.bottom(); ++y)
            for (int x = lower.left(); x <= lower.right(); ++x)
                if (isRed(shot.pixel(x, y)))
                    button |= QRect(x, y, 1, 1);
        return button.width() >= 40 && countPixels(shot, button, isRed) > 600;
    });
    EXPECT_TRUE(saveShot(shown, picture));
    return button;
}

void PlayerRoad::confirmWindow(const QString &title, const QString &picture)
{
    Road &r = road();
    qulonglong window = 0;
    ASSERT_TRUE(r.client.waitUntil([&] { return (window = r.screen->window(title, r.client.pid())); }))
        << "no window " << title.toStdString();
    // Its confirming button is the red one.
    const QRect button = redButtonOf(window, picture);
    ASSERT_GE(button.width(), 40) << title.toStdString() << " is not painted";
    ASSERT_TRUE(r.screen->focus(window));
    ASSERT_TRUE(r.screen->move(button.center()));
    ASSERT_TRUE(r.screen->click(button.center()));
    // (The next window can have the same title.)
    ASSERT_TRUE(r.client.waitUntil([&] { return r.screen->window(title, r.client.pid()) != window; }))
        << title.toStdString() << " stayed";
}

TEST_F(PlayerRoad, Step08UpdateFetchesOnlyWhatChanged)
{
    Road &r = road();
    const QRect window = r.mainArea;
    // Step 4's content: its second build is the update.
    const DevServer::Content &content = programContent();
    ASSERT_FALSE(content.table.isEmpty());

    // 209's page; the page asks for the latest build when it shows, at most once a minute.
    const int checks = latestBuildRequests(r.server, kProgramGame);
    const QString checked = QStringLiteral("processGameUpdate");
    const int answered = r.client.count(checked);
    // The last game's page, with a Start button of its own, stays in front until 209's shows.
    const QString shown = QStringLiteral("show dx:%1").arg(kProgramGame);
    const int shows = r.client.count(shown);
    ASSERT_TRUE(r.screen->click(window.topLeft() + QPoint(kProgramGameTab, kStripRow)));
    ASSERT_TRUE(r.client.waitForText(shown, shows + 1)) << "209's page did not show";
    waitForLight(stateArea(window), 300, "no Start button on 209's page");
    ASSERT_FALSE(HasFailure());
    if (latestBuildRequests(r.server, kProgramGame) > checks) {
        ASSERT_TRUE(r.client.waitForText(checked, answered + 1)) << "the page's check did not end";
    }

    // The server publishes the update; the player presses Start: the client asks for the latest
    // build first and, the game updating itself, runs the update instead.
    r.server.command({{"cmd", "webapi.publish"}, {"app_id", kProgramGame}, {"version", kSecondBuild}});
    const QMap<QString, DevServer::Counter> before = r.server.cdnCounters().chunksById;
    const int updates = stateEntries(kProgramGame, "UpdatingState");
    const int starts = stateEntries(kProgramGame, "StartState");
    pressStateButton();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitForState(kProgramGame, "UpdatingState", updates + 1)) << "no update";
    EXPECT_TRUE(saveShot(r.screen->shot(), QStringLiteral("Step08-Updating")));
    // The update runs the install script again.
    releaseInstallScript(2);
    ASSERT_FALSE(HasFailure());
    // Updated, the game starts as the player asked.
    const int started = stateEntries(kProgramGame, "StartedState");
    ASSERT_TRUE(waitForState(kProgramGame, "StartState", starts + 1)) << "the update did not end";
    ASSERT_TRUE(waitForState(kProgramGame, "StartedState", started + 1)) << "the game did not start";
    EXPECT_TRUE(saveShot(waitForLight(stateArea(window), 300, "no running-game tip"),
                         QStringLiteral("Step08-RunningAgain")));
    endProgramGame(starts + 2, QStringLiteral("Step08"));
    ASSERT_FALSE(HasFailure());

    // Only the chunks holding a changed block were fetched.
    const QMap<QString, qint64> changed = content.changedChunks(kProgramContent, kSecondBuild);
    const QMap<QString, DevServer::Counter> after = r.server.cdnCounters().chunksById;
    QStringList fetched;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value().requests > before.value(it.key()).requests)
            fetched << it.key();
    EXPECT_FALSE(fetched.isEmpty());
    for (const QString &chunk : fetched)
        EXPECT_TRUE(changed.contains(chunk)) << "unchanged chunk fetched: " << chunk.toStdString();

    // The folder is the new build, with what the install and the game added.
    const QString folder = installFolder(kProgramGame);
    QMap<QString, QByteArray> tree = fetchrelay::testsupport::treeOf(folder);
    for (const char *added : {"redist/install.record", "saves", "bin/channel.ini",
                              "bin/frontier.record", "bin/frontier.channel"})
        EXPECT_EQ(tree.remove(QLatin1String(added)), 1) << added;
    EXPECT_EQ(tree, fetchrelay::testsupport::treeOf(content.tree(kProgramContent, kSecondBuild)));
    EXPECT_EQ(clientSetting(QStringLiteral("game/209/VersionCode")).toString(), kSecondBuild);
}

TEST_F(PlayerRoad, Step09RepairRestoresADamagedFile)
{
    openNativeHarbor();
    ASSERT_FALSE(HasFailure());
    // A file of the installed game is damaged in place.
    QFile data(installFolder(kAria2Game) + QStringLiteral("/data/harbor.pak"));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    const QByteArray built = data.readAll();
    ASSERT_EQ(built.size(), kHarborDataSize);
    ASSERT_TRUE(data.seek(0));
    ASSERT_EQ(data.write(QByteArray(64, '\0')), 64);
    data.close();

    const QString check = QStringLiteral("游戏客户端校验");
    // Its menu ends with "Repair" and "Uninstall".
    pressGameMenuEntry(1, QStringLiteral("Step09-GameMenu"));
    ASSERT_FALSE(HasFailure());
    confirmWindow(check, QStringLiteral("Step09-CheckQuestion"));
    ASSERT_FALSE(HasFailure());
    // The check finds the damaged file and offers the repair.
    confirmWindow(check, QStringLiteral("Step09-DamageFound"));
    ASSERT_FALSE(HasFailure());
    confirmWindow(QStringLiteral("提示"), QStringLiteral("Step09-Repaired"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_TRUE(data.readAll() == built) << "the file was not restored";
    // (The countdown of 42's page stands where a progress panel would.)
    EXPECT_TRUE(saveShot(waitForLight(stateArea(road().mainArea), 300, "no Start button"),
                         QStringLiteral("Step09-Start")));
}

TEST_F(PlayerRoad, Step10UninstallFromTheGamesMenu)
{
    // Game 42, whose files the client removes itself (209's own uninstaller would).
    Road &r = road();
    const QRect window = r.mainArea;
    const QString folder = installFolder(kAria2Game);
    const QString shortcut = clientSetting(QStringLiteral("game/42/ShortcutPath")).toString();
    ASSERT_TRUE(QFileInfo::exists(folder));
    ASSERT_TRUE(QFileInfo::exists(shortcut));
    const QString reset = QStringLiteral("Reset: reset status with last state");
    const int resets = r.client.count(reset);

    // Its menu ends with "Uninstall".
    pressGameMenuEntry(0, QStringLiteral("Step10-GameMenu"));
    ASSERT_FALSE(HasFailure());
    confirmWindow(QStringLiteral("确定要卸载吗？"), QStringLiteral("Step10-UninstallQuestion"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(r.client.waitForText(reset, resets + 1)) << "the button was not reset";
    ASSERT_TRUE(r.client.waitUntil([&] { return !QFileInfo::exists(folder); }, 60000, 250))
        << "the game's folder stayed";
    // The button offers the download again: its face has settled, without the uninstall's
    // spinner (the folder can go before the button changes).
    const QRect button = stateArea(window);
    const auto offersDownload
        = [&](const QImage &shot) { return countPixels(shot, button, isLight) > 300; };
    const QImage shown = waitForSettledPicture({button}, offersDownload);
    EXPECT_TRUE(saveShot(shown, QStringLiteral("Step10-Uninstalled")));
    EXPECT_TRUE(offersDownload(shown)) << "no Download button";
    EXPECT_FALSE(QFileInfo::exists(shortcut)) << "the desktop entry stayed";
    // The service, which removes its install file, is told through its uninstall file.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(dropFile(kAria2Game)).dir().filePath(
        QStringLiteral("uninstall"))))
        << "the service was not told";
    EXPECT_TRUE(clientSetting(QStringLiteral("game/42/VersionCode")).toString().isEmpty())
        << "the version value stayed";
    // Nothing else went: game 209 stays installed.
    EXPECT_TRUE(QFileInfo::exists(installFolder(kProgramGame) + QStringLiteral("/bin/frontier")));
    EXPECT_TRUE(QFileInfo::exists(dropFile(kProgramGame)));
}

// The account menu's entries, from the main window's top-right corner, and the feedback
// window's "Attach logs" and close buttons from its top-left corner.
constexpr int kMenuEntriesFromRight = 412;
constexpr int kSettingsEntryRow = 306;
constexpr int kFeedbackEntryRow = 342;
// The settings dialog's close button, from the main window's top-right corner.
constexpr int kSettingsCloseFromRight = 343;
constexpr int kSettingsCloseRow = 183;
// (The button's row is looked up near there: the page's text above it may take more lines.)
const QPoint kAttachLogs(126, 342);
constexpr int kAttachLogsFace = 78;
const QPoint kFeedbackClose(937, 67);

// The settings dialog's language selector on its General page, from the main window's top-right
// corner, and the entries of its list: Simplified Chinese first, English second.
constexpr int kLanguageFromRight = 780;
constexpr int kLanguageRow = 564;
constexpr int kSimplifiedChineseEntry = 0;
constexpr int kEnglishEntry = 1;

// The dialog's pages cover the middle of the main window with their texts.
QRect settingsMiddle(const QRect &window)
{
    return QRect(window.left() + 400, window.top() + 250, 700, 400);
}

// How many pixels of `area` differ between `a` and `b`.
int differingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}
// The texts of one language against another's, and two pictures of the same texts.
constexpr int kOtherTexts = 3000;
constexpr int kSameTexts = 500;

QImage PlayerRoad::openSettings(const QString &picture)
{
    Road &r = road();
    const QRect window = r.mainArea;
    const QRect middle = settingsMiddle(window);
    openAccountMenu();
    EXPECT_TRUE(r.screen->click(fromRight(window, kMenuEntriesFromRight, kSettingsEntryRow)));
    // The dialog fades in: its picture is the one it rests at.
    QImage last;
    const auto shown = [&](const QImage &shot) {
        const bool resting = !last.isNull() && shot.copy(middle) == last.copy(middle);
        last = shot;
        return resting && countPixels(shot, middle, isLight) > 1500;
    };
    const QImage settings = waitForPicture(shown);
    EXPECT_TRUE(saveShot(settings, picture));
    EXPECT_GT(countPixels(settings, middle, isLight), 1500) << "no settings dialog";
    return settings;
}

void PlayerRoad::switchLanguage(int entry, const QString &tip, const QString &step)
{
    Road &r = road();
    const QRect window = r.mainArea;
    // The selector's list opens over it; the player goes to its top, down to the language, and
    // takes it (the keys, unlike the pointer, find the entry wherever the list opens).
    const QPoint selector = fromRight(window, kLanguageFromRight, kLanguageRow);
    const QRect list(selector + QPoint(-100, 30), QSize(200, 200));
    const QImage closed = r.screen->shot();
    ASSERT_TRUE(r.screen->click(selector));
    const auto opened = [&](const QImage &shot) { return shot.copy(list) != closed.copy(list); };
    const QImage shown = waitForPicture(opened);
    EXPECT_TRUE(saveShot(shown, step + QStringLiteral("-List")));
    ASSERT_TRUE(opened(shown)) << "the language list did not open";
    ASSERT_TRUE(r.screen->key(QStringLiteral("Home")));
    for (int i = 0; i < entry; ++i)
        ASSERT_TRUE(r.screen->key(QStringLiteral("Down")));
    ASSERT_TRUE(r.screen->key(QStringLiteral("Return")));
    // The tip's red button restarts the client, which the road follows until its store page is
    // ready, as at the first start.
    const qint64 before = r.client.pid();
    const QString ready = QStringLiteral("[ws] receive js ready signal");
    const int readyBefore = r.client.count(ready);
    confirmWindow(tip, step + QStringLiteral("-Tip"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(r.client.follow(QStringLiteral("ZorvaGamesInstaller")))
        << "the client did not start again";
    ASSERT_NE(r.client.pid(), before);
    ASSERT_TRUE(r.client.waitForText(ready, readyBefore + 1))
        << "the restarted client's store page never reported ready";
    ASSERT_TRUE(waitForMainWindow()) << "the restarted client shows no main window";
    const auto store = [&](const QImage &shot) {
        return findMainWindowAgain() && storeShows(shot, r.mainArea);
    };
    const QImage back = waitForPicture(store);
    EXPECT_TRUE(saveShot(back, step + QStringLiteral("-Restarted")));
    ASSERT_TRUE(store(back)) << "the restarted client does not show the store in its window at "
                             << r.mainArea.x() << "," << r.mainArea.y() << " "
                             << r.mainArea.width() << "x" << r.mainArea.height();
}

TEST_F(PlayerRoad, Step11SettingsSwitchTheLanguageToEnglishAndBack)
{
    Road &r = road();
    const QImage chinese = openSettings(QStringLiteral("Step11-Settings"));
    ASSERT_FALSE(HasFailure());
    // The dialog's shadow margin, left of its panel, shows the page beneath it, not black: the
    // display has no compositing manager to blend it.
    const QRect margin(r.mainArea.left() + 180, r.mainArea.top() + 200, 30, 300);
    const auto black = [](QRgb pixel) { return (pixel & 0xffffff) == 0; };
    EXPECT_LT(countPixels(chinese, margin, black), margin.width() * margin.height() / 10)
        << "a black frame around the settings dialog";

    // English; the tip asks in Chinese.
    switchLanguage(kEnglishEntry, QStringLiteral("切换语言"), QStringLiteral("Step11-ToEnglish"));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(clientSetting(QStringLiteral("setting/i18n")).toString(), QStringLiteral("en"));
    // The restarted client speaks English: its settings read otherwise, and the tip of the
    // switch back asks in English.
    const QImage english = openSettings(QStringLiteral("Step11-SettingsInEnglish"));
    ASSERT_FALSE(HasFailure());
    const QRect middle = settingsMiddle(r.mainArea);
    EXPECT_GT(differingPixels(english, chinese, middle), kOtherTexts)
        << "the settings' texts did not change";
    switchLanguage(kSimplifiedChineseEntry, QStringLiteral("Switch Language"),
                   QStringLiteral("Step11-ToChinese"));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(clientSetting(QStringLiteral("setting/i18n")).toString(),
              QStringLiteral("zh_Hans"));

    // Back in Chinese, the settings read as at first; their close button gives the page back.
    const QImage again = openSettings(QStringLiteral("Step11-SettingsInChineseAgain"));
    ASSERT_FALSE(HasFailure());
    EXPECT_LT(differingPixels(again, chinese, middle), kSameTexts)
        << "the settings' texts are not Chinese";
    ASSERT_TRUE(
        r.screen->click(fromRight(r.mainArea, kSettingsCloseFromRight, kSettingsCloseRow)));
    waitForLight(middle, 1500, "the settings dialog stayed", Fewer::Yes);
    ASSERT_FALSE(HasFailure());
    // The restarted client shows the store; the player goes back to the library.
    ASSERT_TRUE(r.screen->click(r.mainArea.topLeft() + QPoint(kMyGamesTab, kDockRow)));
    const QImage library = waitForLight(gamesStrip(r.mainArea), 500, "no games strip");
    EXPECT_TRUE(saveShot(library, QStringLiteral("Step11-BackInTheLibrary")));
    ASSERT_FALSE(HasFailure());
    checkTheNetworkOfTheProgramGame();
}

// The network check dialog's panel, centred over the main window: its check button from its
// top-left corner, its title row, and the side of its top right corner, which holds the close
// button.
constexpr QSize kNetworkCheck(666, 634);
const QPoint kNetworkCheckButton(332, 122);
constexpr int kNetworkCheckCorner = 48;
constexpr int kNetworkCheckTitleRow = 24;
const QRgb kNetworkCheckBorder = qRgb(0x46, 0x46, 0x49);
// The cross is drawn in grey (0xbd), its edges darker; the panel's ground is far below.
constexpr int kNetworkCheckCrossGrey = 150;

namespace {

// The border's grey, give or take what the scaled drawing blends into it.
bool isNetworkCheckBorder(QRgb pixel)
{
    constexpr int kSlack = 6;
    return std::abs(qRed(pixel) - qRed(kNetworkCheckBorder)) <= kSlack
        && std::abs(qGreen(pixel) - qGreen(kNetworkCheckBorder)) <= kSlack
        && std::abs(qBlue(pixel) - qBlue(kNetworkCheckBorder)) <= kSlack;
}

// The panel's rectangle by its one-pixel border: up from a point inside it to the top, then
// right along its title row; invalid if either is not found.
QRect networkCheckPanel(const QImage &shot, QPoint inside)
{
    int top = inside.y();
    while (top > 0 && !isNetworkCheckBorder(shot.pixel(inside.x(), top)))
        --top;
    const int row = top + kNetworkCheckTitleRow;
    int right = inside.x();
    while (right < shot.width() - 1 && !isNetworkCheckBorder(shot.pixel(right, row)))
        ++right;
    if (top == 0 || right == shot.width() - 1)
        return {};
    return QRect(QPoint(inside.x(), top), QPoint(right, inside.y()));
}

} // namespace

void PlayerRoad::checkTheNetworkOfTheProgramGame()
{
    Road &r = road();
    // 209's page, from the strip.
    const QString shown = QStringLiteral("show dx:%1").arg(kProgramGame);
    const int shows = r.client.count(shown);
    ASSERT_TRUE(r.screen->click(r.mainArea.topLeft() + QPoint(kProgramGameTab, kStripRow)));
    ASSERT_TRUE(r.client.waitForText(shown, shows + 1)) << "209's page did not show";
    const QImage page = waitForLight(stateArea(r.mainArea), 300, "no Start button on 209's page");
    ASSERT_FALSE(HasFailure());

    // Its menu's one entry opens the network tools.
    const QString opened = QStringLiteral("[prob] show network check %1").arg(kProgramGame);
    const int opens = r.client.count(opened);
    pressGameMenuEntry(0, QStringLiteral("Step11-GameMenuOf209"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(r.client.waitForText(opened, opens + 1)) << "the network check did not open";
    QRect dialog(QPoint(), kNetworkCheck);
    dialog.moveCenter(r.mainArea.center());
    const QImage idle = waitForSettledPicture(
        {dialog}, [&](const QImage &shot) { return shot.copy(dialog) != page.copy(dialog); });
    EXPECT_TRUE(saveShot(idle, QStringLiteral("Step11-NetworkCheck")));

    // The player presses the check button; the checks run to their end, the name-service
    // look-up against the local server.
    const QByteArray lookup("/jsonify/");
    const int lookups = r.server.requestsTo(lookup).size();
    const QString ended = QStringLiteral("[prob] network check %1 ended").arg(kProgramGame);
    const int ends = r.client.count(ended);
    ASSERT_TRUE(r.screen->click(dialog.topLeft() + kNetworkCheckButton));
    ASSERT_TRUE(r.client.waitForText(ended, ends + 1)) << "the network check did not end";
    EXPECT_EQ(r.server.requestsTo(lookup).size(), lookups + 1)
        << "the name-service look-up did not reach the local server";
    const QList<DevServer::Request> configs =
        r.server.requestsTo("/app/v1/network_probe/config");
    EXPECT_TRUE(std::any_of(configs.begin(), configs.end(), [](const DevServer::Request &request) {
        return request.query.contains("app_id=" + QByteArray::number(kProgramGame));
    })) << "209's checks were not asked of the local server";
    // (Its rings turn while the checks run.)
    const QImage done = waitForSettledPicture(
        {dialog}, [&](const QImage &shot) { return shot.copy(dialog) != idle.copy(dialog); });
    EXPECT_TRUE(saveShot(done, QStringLiteral("Step11-NetworkChecked")));
    EXPECT_NE(done.copy(dialog), idle.copy(dialog)) << "the dialog shows no result";

    const QString closed = QStringLiteral("[prob] network check %1 closed").arg(kProgramGame);
    const int closes = r.client.count(closed);
    // Its close button is the grey cross in the top right corner of the panel, found from the
    // panel's border: its top above the check button, its right end along the title row.
    const QRect panel = networkCheckPanel(done, dialog.topLeft() + kNetworkCheckButton);
    ASSERT_TRUE(panel.isValid()) << "no panel border";
    const QRect corner(panel.right() - kNetworkCheckCorner, panel.top(), kNetworkCheckCorner,
                       kNetworkCheckCorner);
    QRect cross;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            if (qGray(done.pixel(x, y)) > kNetworkCheckCrossGrey)
                cross |= QRect(x, y, 1, 1);
    ASSERT_FALSE(cross.isEmpty()) << "no close button";
    ASSERT_TRUE(r.screen->click(cross.center()));
    const bool gone = r.client.waitForText(closed, closes + 1);
    EXPECT_TRUE(saveShot(r.screen->shot(), QStringLiteral("Step11-NetworkCheckClosed")));
    ASSERT_TRUE(gone) << "the network check stayed";
}

// ---- step 12: notifications and friends ----
// The account menu's rows of the message centre and of the friends, from the main window's
// top-right corner.
constexpr int kMessageCentreEntryRow = 231;
constexpr int kFriendsEntryRow = 269;
// The settings dialog's "desktop notifications" box, from the main window's top-right corner, and
// a patch of its menu column (on the list's ground) from the top-left corner.
constexpr int kDesktopNotificationsFromRight = 910;
constexpr int kDesktopNotificationsRow = 340;
const QRect kSettingsMenuColumn(305, 331, 200, 300);
// The notifications menu, centred over the main window's content with its shadow around it: its
// interactive tab and its close button from its top-left corner, the middle of its list and the
// list's first card, on the list's ground.
constexpr QSize kNotificationsMenu(740, 650);
const QPoint kInteractiveTab(255, 62);
const QPoint kNotificationsClose(673, 62);
const QRect kListMiddle(60, 300, 400, 200);
const QRect kFirstCard(40, 90, 620, 115);
const QRgb kListGround = qRgb(0x24, 0x25, 0x29);
// The desktop pop-up's newest card, in the bottom-right corner of the screen, its ground and its
// close button from the screen's bottom-right corner.
constexpr QSize kPopUpCard(460, 125);
const QPoint kCardCloseFromCorner(24, 113);
const QRgb kCardGround = qRgb(18, 18, 20);
// The friends sidebar, in the main window's right frame: its ground, its fold and friend-request
// buttons and where its contact list starts, from its top.
const QRgb kSidebarGround = qRgb(0x14, 0x14, 0x17);
constexpr int kSidebarWidth = 84;
constexpr int kFoldRow = 28;
constexpr int kRequestButtonRow = 81;
constexpr int kContactsTop = 170;
// The add-friend window over the main window, from the main window's top-left corner: its panel
// (on the list's ground), its tabs with the search tab, its search bar, its first result with
// the result's request button, and its close button.
const QRect kAddFriendPanel(480, 320, 500, 150);
const QRect kAddFriendTabs(683, 252, 157, 41);
const QPoint kSearchTab(724, 272);
const QPoint kSearchBar(760, 371);
const QRect kFirstResult(485, 406, 554, 56);
const QPoint kFirstResultRequest(989, 434);
const QPoint kAddFriendClose(1038, 256);
// The sample stranger the player asks, found by the first part of her name.
const QString kStrangerSearch = QStringLiteral("aria");
const QString kStrangerId = QStringLiteral("2002");
constexpr int kSamplePlayerId = 1001;

// The rectangle of `size` centred over the main window's content, inside its frame.
QRect centredOver(const QRect &window, QSize size)
{
    const QRect content(window.left() + kLeft, window.top() + kTop,
                        window.width() - kLeft - kRight, window.height() - kTop - kBottom);
    return QRect(content.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

QRect sidebarArea(const QRect &window)
{
    return QRect(window.right() - kRight + 1, window.top() + kTop, kSidebarWidth,
                 window.height() - kTop - kBottom);
}

// The friends' avatars in the sidebar's contact list: the runs off its ground down its middle
// at least an avatar's radius long.
int avatarsIn(const QImage &shot, const QRect &sidebar)
{
    constexpr int kRadius = 23;
    int avatars = 0;
    int run = 0;
    for (int y = sidebar.top() + kContactsTop; y <= sidebar.bottom(); ++y) {
        const bool off = (shot.pixel(sidebar.center().x(), y) & 0xffffff)
                         != (kSidebarGround & 0xffffff);
        run = off ? run + 1 : 0;
        avatars += run == kRadius;
    }
    return avatars;
}

bool grounded(const QImage &shot, const QRect &area, QRgb ground)
{
    return (commonColour(shot, area) & 0xffffff) == (ground & 0xffffff);
}

TEST_F(PlayerRoad, Step12NotificationsAndFriends)
{
    Road &r = road();
    const QRect window = r.mainArea;
    const auto pressAccountMenuEntry = [&](int row) {
        openAccountMenu();
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(r.screen->click(fromRight(window, kMenuEntriesFromRight, row)));
    };

    // The player turns the desktop notifications on in the settings (they are off at first).
    pressAccountMenuEntry(kSettingsEntryRow);
    ASSERT_FALSE(HasFailure());
    const QRect column = kSettingsMenuColumn.translated(window.topLeft());
    const auto settingsShown = [&](const QImage &shot) {
        return grounded(shot, column, kListGround);
    };
    ASSERT_TRUE(settingsShown(waitForPicture(settingsShown))) << "no settings dialog";
    const QPoint box = fromRight(window, kDesktopNotificationsFromRight, kDesktopNotificationsRow);
    const QRect boxArea(box - QPoint(8, 8), QSize(17, 17));
    ASSERT_TRUE(r.screen->click(box));
    const QImage ticked
        = waitForPicture([&](const QImage &shot) { return countPixels(shot, boxArea, isRed) > 60; });
    EXPECT_TRUE(saveShot(ticked, QStringLiteral("Step12-DesktopNotificationsOn")));
    EXPECT_GT(countPixels(ticked, boxArea, isRed), 60) << "the box is not ticked";
    ASSERT_TRUE(r.client.waitUntil(
        [] { return clientSetting(QStringLiteral("setting/showPush")).toBool(); }, 60000, 250))
        << "the setting was not kept";
    ASSERT_TRUE(r.screen->click(fromRight(window, kSettingsCloseFromRight, kSettingsCloseRow)));
    ASSERT_FALSE(
        settingsShown(waitForPicture([&](const QImage &shot) { return !settingsShown(shot); })))
        << "the settings dialog stayed";

    // The server sends the player a message; the client learns of it when it next asks for its
    // unread counts, which it does as the player leaves the interactive messages.
    const QJsonObject sent = r.server.command(
        {{"cmd", "webapi.notify"}, {"title", "Road notice"}, {"abstract", "A message just sent"}});
    ASSERT_TRUE(sent.value("ok").toBool());
    const int messageId = sent.value("id").toInt();
    const QRect menu = centredOver(window, kNotificationsMenu);
    const QRect list = kListMiddle.translated(menu.topLeft());
    const auto menuShown = [&](const QImage &shot) { return grounded(shot, list, kListGround); };
    const auto openMessageCentre = [&](const char *what) {
        pressAccountMenuEntry(kMessageCentreEntryRow);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(menuShown(waitForPicture(menuShown))) << what;
    };
    const auto closeMessageCentre = [&] {
        ASSERT_TRUE(r.screen->click(menu.topLeft() + kNotificationsClose));
        ASSERT_FALSE(menuShown(waitForPicture([&](const QImage &shot) { return !menuShown(shot); })))
            << "the notifications menu stayed";
    };
    openMessageCentre("no notifications menu");
    ASSERT_FALSE(HasFailure());
    const QImage opened = r.screen->shot();
    EXPECT_TRUE(saveShot(opened, QStringLiteral("Step12-NotificationsMenuOpened")));
    const QString unread = QStringLiteral("/app/v1/message_box/unread");
    const int asked = r.client.count(unread);
    const QRect popUp(QPoint(opened.width() - kPopUpCard.width(),
                             opened.height() - kPopUpCard.height()),
                      kPopUpCard);
    ASSERT_TRUE(r.screen->click(menu.topLeft() + kInteractiveTab));
    closeMessageCentre();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(r.client.waitUntil([&] { return r.client.count(unread) > asked; }))
        << "the client did not ask for its unread messages";
    ASSERT_TRUE(r.client.waitUntil([&] {
        return r.client.output().contains(QByteArray("{\"id\": ") + QByteArray::number(messageId));
    })) << "the client did not fetch the sent message";
    // Its card shows in the desktop's corner.
    const auto carded = [&](const QImage &shot) {
        return grounded(shot, popUp, kCardGround) && countPixels(shot, popUp, isLight) > 100;
    };
    const QImage desktop = waitForPicture(carded);
    EXPECT_TRUE(saveShot(desktop, QStringLiteral("Step12-DesktopPopUp")));
    EXPECT_TRUE(carded(desktop)) << "no desktop pop-up card";
    ASSERT_FALSE(HasFailure());
    // The player closes it.
    ASSERT_TRUE(r.screen->click(
        QPoint(desktop.width(), desktop.height()) - kCardCloseFromCorner));
    ASSERT_FALSE(carded(waitForPicture([&](const QImage &shot) { return !carded(shot); })))
        << "the card stayed";
    // The menu opened again lists it first.
    openMessageCentre("no notifications menu the second time");
    ASSERT_FALSE(HasFailure());
    const QRect first = kFirstCard.translated(menu.topLeft());
    const auto listed = [&](const QImage &shot) {
        return menuShown(shot) && shot.copy(first) != opened.copy(first);
    };
    const QImage messages = waitForPicture(listed);
    EXPECT_TRUE(saveShot(messages, QStringLiteral("Step12-NotificationsMenu")));
    EXPECT_TRUE(listed(messages)) << "the menu does not list the sent message first";
    closeMessageCentre();
    ASSERT_FALSE(HasFailure());

    // The friends sidebar, from the account menu, lists the player's two sample friends.
    const QRect sidebar = sidebarArea(window);
    pressAccountMenuEntry(kFriendsEntryRow);
    ASSERT_FALSE(HasFailure());
    const auto friendsShown = [&](const QImage &shot, int friends) {
        return grounded(shot, sidebar, kSidebarGround) && avatarsIn(shot, sidebar) == friends;
    };
    const QImage friends
        = waitForPicture([&](const QImage &shot) { return friendsShown(shot, 2); });
    EXPECT_TRUE(saveShot(friends, QStringLiteral("Step12-FriendsSidebar")));
    ASSERT_TRUE(friendsShown(friends, 2))
        << "the sidebar shows " << avatarsIn(friends, sidebar) << " friends, not the two";

    // The player asks a stranger found by name; the server's side accepts and the sidebar lists
    // her too.
    ASSERT_TRUE(r.screen->click(QPoint(sidebar.center().x(), sidebar.top() + kRequestButtonRow)));
    const QPoint addFriend = window.topLeft();
    const QRect panel = kAddFriendPanel.translated(addFriend);
    const auto dialogShown = [&](const QImage &shot) { return grounded(shot, panel, kListGround); };
    const QImage dialog = waitForPicture(dialogShown);
    EXPECT_TRUE(saveShot(dialog, QStringLiteral("Step12-AddFriend")));
    ASSERT_TRUE(dialogShown(dialog)) << "no add-friend window";
    const QRect tabs = kAddFriendTabs.translated(addFriend);
    ASSERT_TRUE(r.screen->click(addFriend + kSearchTab));
    const QImage searchTab = waitForPicture(
        [&](const QImage &shot) { return shot.copy(tabs) != dialog.copy(tabs); });
    ASSERT_NE(searchTab.copy(tabs), dialog.copy(tabs)) << "the search tab did not open";
    ASSERT_TRUE(r.screen->click(addFriend + kSearchBar));
    ASSERT_TRUE(r.screen->type(kStrangerSearch));
    const QByteArray search = "/app/v1/user/search";
    const int searched = r.server.requestsTo(search).size();
    ASSERT_TRUE(r.screen->key(QStringLiteral("Return")));
    ASSERT_TRUE(r.client.waitUntil([&] { return r.server.requestsTo(search).size() > searched; }))
        << "the search did not reach the server";
    const QRect result = kFirstResult.translated(addFriend);
    const auto resultShown = [&](const QImage &shot) {
        return shot.copy(result) != searchTab.copy(result) && countPixels(shot, result, isLight) > 60;
    };
    const QImage found = waitForPicture(resultShown);
    EXPECT_TRUE(saveShot(found, QStringLiteral("Step12-SearchResult")));
    ASSERT_TRUE(resultShown(found)) << "no search result";
    const QByteArray request = "/app/v1/friend/request";
    const int requested = r.server.requestsTo(request).size();
    ASSERT_TRUE(r.screen->click(addFriend + kFirstResultRequest));
    ASSERT_TRUE(r.client.waitUntil([&] { return r.server.requestsTo(request).size() > requested; }))
        << "the friend request did not reach the server";
    // The result's button gives way to the words that the request is sent.
    const auto answered = [&](const QImage &shot) { return shot.copy(result) != found.copy(result); };
    const QImage sentShot = waitForPicture(answered);
    EXPECT_TRUE(saveShot(sentShot, QStringLiteral("Step12-RequestSent")));
    EXPECT_TRUE(answered(sentShot)) << "the result still offers the request";
    ASSERT_EQ(r.server
                  .command({{"cmd", "webapi.befriend"},
                            {"friend_id", kStrangerId},
                            {"user_id", QString::number(kSamplePlayerId)}})
                  .value("sent")
                  .toInt(),
              1)
        << "the player's push connection is not open";
    const QImage added
        = waitForPicture([&](const QImage &shot) { return friendsShown(shot, 3); });
    EXPECT_TRUE(saveShot(added, QStringLiteral("Step12-FriendAdded")));
    EXPECT_TRUE(friendsShown(added, 3)) << "the sidebar does not list the new friend";
    ASSERT_FALSE(HasFailure());

    // The player closes the window and folds the sidebar away again.
    ASSERT_TRUE(r.screen->click(addFriend + kAddFriendClose));
    ASSERT_FALSE(dialogShown(waitForPicture([&](const QImage &shot) { return !dialogShown(shot); })))
        << "the add-friend window stayed";
    ASSERT_TRUE(r.screen->click(QPoint(sidebar.center().x(), sidebar.top() + kFoldRow)));
    const auto sidebarShown = [&](const QImage &shot) {
        return grounded(shot, sidebar, kSidebarGround);
    };
    EXPECT_FALSE(sidebarShown(waitForPicture([&](const QImage &shot) { return !sidebarShown(shot); })))
        << "the sidebar stayed";
}

TEST_F(PlayerRoad, Step13FeedbackSendsItsReportWithTheLogs)
{
    Road &r = road();
    const QRect window = r.mainArea;
    openAccountMenu();
    ASSERT_TRUE(r.screen->click(fromRight(window, kMenuEntriesFromRight, kFeedbackEntryRow)));
    const QString title = QStringLiteral("反馈");
    qulonglong feedback = 0;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return (feedback = r.screen->window(title, r.client.pid())); }))
        << "no feedback window";
    // The page asks the client for its token and the device's details once its bridge is up;
    // then its button attaches the logs. (The window is placed after it maps.)
    ASSERT_TRUE(r.client.waitForText(QStringLiteral("ExecuteJS: gotExtraInfo(")));
    QRect area;
    QRect page;
    QRect last;
    const QImage shown = waitForPicture([&](const QImage &shot) {
        // The window slides into place as it shows: the player presses once it rests.
        area = r.screen->geometry(feedback);
        const bool resting = area == last;
        last = area;
        page = QRect(area.left() + 20, area.top() + 100, area.width() - 40, 300);
        return resting && countPixels(shot, page, isLight) > 1500;
    });
    EXPECT_TRUE(saveShot(shown, QStringLiteral("Step13-FeedbackPage")));
    ASSERT_GT(countPixels(shown, page, isLight), 1500) << "the feedback page is empty";
    const QString uploaded = QStringLiteral("ParseUploadResponse, http code: 200");
    const int before = r.client.count(uploaded);
    // The web view takes the pointer's press once the window has the keyboard and the pointer
    // is over the button.
    // The button is the light face under the page's text: its row is found in a column of its
    // face left of its label.
    const int buttonRow = lightRunMiddle(shown, area.left() + kAttachLogsFace,
                                         area.top() + kAttachLogs.y() - 100,
                                         area.top() + kAttachLogs.y() + 100, 20);
    ASSERT_GE(buttonRow, 0) << "no \"Attach logs\" button on the page";
    const QPoint attach(area.left() + kAttachLogs.x(), buttonRow);
    ASSERT_TRUE(r.screen->focus(feedback));
    ASSERT_TRUE(r.screen->move(attach));
    ASSERT_TRUE(r.screen->click(attach));
    ASSERT_TRUE(r.client.waitForText(uploaded, before + 1)) << "the logs were not uploaded";
    ASSERT_TRUE(r.client.waitForText(QStringLiteral("ExecuteJS: gotFiles(")));
    // The page lists the uploaded log archive.
    const QRect files(area.left() + 20, area.top() + 300, area.width() - 40, 200);
    const QImage sent = waitForPicture(
        [&](const QImage &shot) {
            return countPixels(shot, files, isLight) > countPixels(shown, files, isLight) + 300;
        });
    EXPECT_TRUE(saveShot(sent, QStringLiteral("Step13-Feedback")));
    EXPECT_GT(countPixels(sent, files, isLight), countPixels(shown, files, isLight) + 300)
        << "the page does not list the sent logs";
    ASSERT_TRUE(r.screen->click(area.topLeft() + kFeedbackClose));
    ASSERT_TRUE(r.client.waitUntil([&] { return !r.screen->window(title, r.client.pid()); }))
        << "the feedback window stayed";
}

// The main window's content under the title dock, above the page's bottom row.
QRect pageContent(const QRect &window)
{
    return QRect(window.left() + kLeft, window.top() + kTop + kDockHeight,
                 window.width() - kLeft - kRight, window.height() - kTop - kBottom - 200);
}

// ---- step 14: the title pages of their own ----
// In the strip's "more games" list, four entries above game 42: the T8 title's first edition; the
// K6 title, the list's last entry, where 42 is once the list is turned to its end.
constexpr int kT8Game = 28;
const QPoint kT8InList = kNativeHarborInList - QPoint(0, 4 * 42);
constexpr int kK6Game = 37;
constexpr int kToTheListsEnd = 10;

void PlayerRoad::openFromMoreGames(QPoint entry, int wheelDown)
{
    Road &r = road();
    const QRect window = r.mainArea;
    ASSERT_TRUE(r.screen->click(fromRight(window, kMoreGamesFromRight, kStripRow)));
    const QRect item(window.topLeft() + entry - QPoint(40, 12), QSize(160, 24));
    waitForLight(item, 100, "no more-games list");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(r.screen->move(window.topLeft() + entry));
    for (int i = 0; i < wheelDown; ++i)
        ASSERT_TRUE(r.screen->click(window.topLeft() + entry, 5));
    ASSERT_TRUE(r.screen->click(window.topLeft() + entry));
}

TEST_F(PlayerRoad, Step14TheTitlePagesOfTheirOwnOpenFromTheStrip)
{
    Road &r = road();
    const QRect content = pageContent(r.mainArea);
    const struct
    {
        int game;
        QPoint entry;
        int wheelDown;
        QString opened;
        QString picture;
    } pages[] = {
        {kT8Game, kT8InList, 0, QStringLiteral("[t8] init t8 game widget, game id %1").arg(kT8Game),
         QStringLiteral("Step14-T8Page")},
        // (The K6 page asks for its news as it opens.)
        {kK6Game, kNativeHarborInList, kToTheListsEnd,
         QStringLiteral("activity_news?app_id=%1, response").arg(kK6Game),
         QStringLiteral("Step14-K6Page")},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.game);
        const QImage before = r.screen->shot();
        openFromMoreGames(page.entry, page.wheelDown);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(r.client.waitForText(page.opened)) << "the page did not open";
        const auto shown = [&](const QImage &shot) {
            return shot.copy(content) != before.copy(content)
                   && countPixels(shot, content, isLight) > 800;
        };
        const QImage shot = waitForPicture(shown);
        EXPECT_TRUE(saveShot(shot, page.picture));
        EXPECT_TRUE(shown(shot)) << "the title's page is not on the screen";
    }
}

// ---- step 14B: the T8 title downloads and starts ----
// On the T8 page (the title's main edition, game 28) the title's own pipeline downloads and
// installs the local server's K204 content; the first pak package waits at the CDN while the
// player reads the strip. Installed, the pipeline asks for the start itself and the title client
// (the stand-in as "tarnfell.exe") runs until the road ends it.
const QString kTitleClient = QStringLiteral("tarnfell.exe");
// The face of the T8 page's button while it takes a press (its normal art), found in the page's
// bottom-right corner.
const QRgb kT8ButtonFace = qRgb(181, 48, 42);
constexpr QSize kT8Button(320, 70);
// The strip's texts: the figures in gold, the words in brown; the speed stands right of the
// percent and the package's bytes, from the page's left edge on.
const QRgb kT8StripGold = qRgb(0xbd, 0x8b, 0x28);
const QRgb kT8StripBrown = qRgb(0x4d, 0x39, 0x25);
constexpr int kT8SpeedFromPageLeft = 560;
constexpr int kT8SpeedPixels = 100;

QRect t8ButtonFace(const QImage &shot, const QRect &window)
{
    const QRect corner(fromBottomRight(window, 500, 250), QSize(480, 230));
    const auto face = [](QRgb pixel) { return (pixel & 0xffffff) == (kT8ButtonFace & 0xffffff); };
    const QRect bounds = pixelBounds(shot, corner, face);
    const bool button = bounds.width() > kT8Button.width() * 3 / 4
                        && bounds.width() <= kT8Button.width()
                        && bounds.height() <= kT8Button.height()
                        && countPixels(shot, bounds, face) > bounds.width() * bounds.height() / 2;
    return button ? bounds : QRect();
}

// Ends the title clients of this test's home that a failed step leaves running.
struct TitleClientsEnd
{
    ~TitleClientsEnd()
    {
        while (const qint64 pid = runningProgram(kTitleClient, 0)) {
            ::kill(pid_t(pid), SIGKILL);
            waitForProgramToEnd(kTitleClient);
        }
    }
};

TEST_F(PlayerRoad, Step14BTheT8TitleDownloadsAndStarts)
{
    Road &r = road();
    const TitleClientsEnd ends;
    const QString gate = QStringLiteral("road-t8-package");
    for (const QString &name :
         QDir(r.titleContent).entryList({QStringLiteral("vorm_*_1.7z")}, QDir::Files))
        r.server.holdObject(QStringLiteral("k204/") + name, gate, -1);

    openFromMoreGames(kT8InList);
    ASSERT_FALSE(HasFailure());
    QRect face;
    const QImage page = waitForPicture(
        [&](const QImage &shot) { return (face = t8ButtonFace(shot, r.mainArea)).isValid(); });
    EXPECT_TRUE(saveShot(page, QStringLiteral("Step14B-T8Download")));
    ASSERT_TRUE(face.isValid()) << "no Download button on the T8 page";

    // Download: the client checks itself and the graphics card, then asks for the folder.
    ASSERT_TRUE(r.screen->click(face.center()));
    answerPathDialog(QStringLiteral("Step14B-InstallPath"));
    ASSERT_FALSE(HasFailure());
    const QString tip = QStringLiteral("提示");
    const QString downloading = QStringLiteral("[State] enter state_download");
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return r.client.count(downloading) > 0 || r.screen->window(tip, r.client.pid()); },
        60000, 250))
        << "the download did not start";
    if (r.client.count(downloading) == 0) {
        // The folder lies on a hard disk while the machine has a solid-state one: the player
        // keeps it.
        confirmWindow(tip, QStringLiteral("Step14B-DiskQuestion"));
        ASSERT_FALSE(HasFailure());
    }
    ASSERT_TRUE(r.server.waitHeld(gate)) << "the download did not reach the held package";

    // The strip along the page's bottom shows its pause and cancel buttons under the button, then
    // the percent and the package's bytes and, once the pipeline has measured it, the speed right
    // of them, in the strip's gold and brown.
    const QRect buttons(face.left() - 40, face.bottom() + 4, face.width() + 80, 70);
    const QImage strip = waitForLight(buttons, 200, "no download strip under the T8 button");
    EXPECT_FALSE(t8ButtonFace(strip, r.mainArea).isValid())
        << "the button takes a press while the title downloads";
    const QRect speed(QPoint(r.mainArea.left() + kLeft + kT8SpeedFromPageLeft, buttons.top()),
                      QPoint(face.left() - 1, buttons.bottom()));
    const auto stripText = [](QRgb pixel) {
        return (pixel & 0xffffff) == (kT8StripGold & 0xffffff)
               || (pixel & 0xffffff) == (kT8StripBrown & 0xffffff);
    };
    const auto measured = [&](const QImage &shot) {
        return countPixels(shot, speed, stripText) > kT8SpeedPixels;
    };
    const QImage progress = waitForPicture(measured);
    EXPECT_TRUE(saveShot(progress, QStringLiteral("Step14B-T8Downloading")));
    EXPECT_TRUE(measured(progress)) << "no speed on the strip";
    ASSERT_FALSE(HasFailure());
    r.server.release(gate);

    // Installed, the pipeline starts the title client itself.
    const QString started = QStringLiteral("[t8] startGame %1").arg(kT8Game);
    ASSERT_TRUE(r.client.waitUntil([&] { return r.client.count(started) > 0; }, 180000))
        << "the title client was not started";
    const QString folder = installFolder(kT8Game);
    ASSERT_FALSE(folder.isEmpty());
    qint64 title = 0;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return (title = runningProgram(kTitleClient, 0)) != 0; }, 60000, 250))
        << "no title client runs";
    const QString program = programOf(QString::number(title));
    EXPECT_TRUE(program.startsWith(folder + QLatin1Char('/')))
        << program.toStdString() << " is not in " << folder.toStdString();
    // The client finds it among the running processes: the button turns from Loading to Started.
    ASSERT_TRUE(r.client.waitForText(
        QStringLiteral("game %1 is running, procName is %2").arg(kT8Game).arg(kTitleClient)))
        << "the client did not find the title client running";
    const QImage running = waitForSettledPicture(
        {face}, [&](const QImage &shot) { return t8ButtonFace(shot, r.mainArea).isValid(); });
    EXPECT_TRUE(saveShot(running, QStringLiteral("Step14B-T8Started")));
    EXPECT_TRUE(t8ButtonFace(running, r.mainArea).isValid()) << "no Started button";

    // The player closes the title client: the button offers the start again.
    const QString closed = QStringLiteral(
        "[t8] [k204] tarnfell.exe closed, button state return to GameStateStart");
    ASSERT_EQ(::kill(pid_t(title), SIGTERM), 0);
    ASSERT_TRUE(waitForProgramToEnd(kTitleClient)) << "the title client did not end";
    ASSERT_TRUE(r.client.waitForText(closed)) << "the button did not return to Start";
    const QImage start = waitForSettledPicture(
        {face}, [&](const QImage &shot) { return t8ButtonFace(shot, r.mainArea).isValid(); });
    EXPECT_TRUE(saveShot(start, QStringLiteral("Step14B-T8Start")));
    EXPECT_TRUE(t8ButtonFace(start, r.mainArea).isValid()) << "no Start button";
    // Download, Started and Start read otherwise on the button.
    EXPECT_NE(running.copy(face), page.copy(face));
    EXPECT_NE(start.copy(face), running.copy(face));
    EXPECT_NE(start.copy(face), page.copy(face));
}

// ---- step 14C: the K6 title downloaded, patched and started ----
// The K6 page's agreement box and main button, from the main window's bottom-right corner.
constexpr QPoint kK6AgreementFromBottomRight(419, 111);
constexpr QPoint kK6ButtonFromBottomRight(277, 76);
const QSize kK6Button(190, 36);
// Where the title's launch splash, centred on the screen, draws the end of the title's name in
// gold (over the page's news, which has no gold).
const QRect kSplashName(1000, 450, 190, 90);
const QString kQuestionTitle = QStringLiteral("提示");

QRect k6Button(const QRect &window)
{
    const QPoint centre
        = fromBottomRight(window, kK6ButtonFromBottomRight.x(), kK6ButtonFromBottomRight.y());
    return QRect(centre - QPoint(kK6Button.width() / 2, kK6Button.height() / 2), kK6Button);
}

// The main button's gold face, which it has while it takes a press, and the splash's gold; the
// button's disabled face is grey.
bool isK6Gold(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) > 150 && qRed(pixel) - qBlue(pixel) > 80;
}
bool isK6Grey(QRgb pixel)
{
    return qGray(pixel) > 90 && std::abs(qRed(pixel) - qBlue(pixel)) < 40;
}
bool k6ButtonShows(const QImage &shot, const QRect &window, bool (*face)(QRgb))
{
    return countPixels(shot, k6Button(window), face) > kK6Button.width() * kK6Button.height() / 2;
}
bool splashShows(const QImage &shot)
{
    return countPixels(shot, kSplashName, isK6Gold) > 1000;
}

// A setting of the package the K6 page installs, as the client stores it now.
QString k6PackageSetting(const QString &name)
{
    const QString package
        = clientSetting(QStringLiteral("game/%1/PkgIndex").arg(kK6Game)).toString();
    return QDir::fromNativeSeparators(
        clientSetting(QStringLiteral("game/%1/%2/%3").arg(kK6Game).arg(package, name)).toString());
}

// Lays the file `name` that the title's running game waits for in `folder`.
void layK6GameFile(const QString &folder, const QString &name)
{
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
}

TEST_F(PlayerRoad, Step14CTheK6TitleDownloadsPatchesAndStarts)
{
    Road &r = road();
    const QRect button = k6Button(r.mainArea);
    openFromMoreGames(kNativeHarborInList, kToTheListsEnd);
    ASSERT_FALSE(HasFailure());
    const auto disabled = [&](const QImage &shot) {
        return k6ButtonShows(shot, r.mainArea, isK6Grey);
    };
    const QImage page = waitForPicture(disabled);
    EXPECT_TRUE(saveShot(page, QStringLiteral("Step14C-K6Page")));
    ASSERT_TRUE(disabled(page)) << "no disabled Download button before the agreement";

    // The player agrees to the title's terms, and the button takes presses.
    ASSERT_TRUE(r.screen->click(fromBottomRight(r.mainArea, kK6AgreementFromBottomRight.x(),
                                                kK6AgreementFromBottomRight.y())));
    const auto takesPresses = [&](const QImage &shot) {
        return k6ButtonShows(shot, r.mainArea, isK6Gold);
    };
    const QImage agreed = waitForPicture(takesPresses);
    EXPECT_TRUE(saveShot(agreed, QStringLiteral("Step14C-Agreed")));
    ASSERT_TRUE(takesPresses(agreed)) << "the agreement left the button disabled";

    // Download: after the checks and the limit query the client asks about a folder on a rotating
    // disk, which the player keeps ("否", beside the red "是").
    ASSERT_TRUE(r.screen->click(button.center()));
    const auto installed = [] {
        return !k6PackageSetting(QStringLiteral("VersionCode")).isEmpty();
    };
    qulonglong question = 0;
    ASSERT_TRUE(r.client.waitUntil([&] {
        question = r.screen->window(kQuestionTitle, r.client.pid());
        return question || installed();
    })) << "the download did not start";
    EXPECT_FALSE(r.server.requestsTo("/app/v1/game_library/app/download_limit/status").isEmpty());
    if (question) {
        const QRect yes = redButtonOf(question, QStringLiteral("Step14C-DiskQuestion"));
        ASSERT_GE(yes.width(), 40) << "the disk question is not painted";
        ASSERT_TRUE(r.screen->focus(question));
        ASSERT_TRUE(r.screen->click(QPoint(yes.right() + yes.width(), yes.center().y())));
        ASSERT_TRUE(r.client.waitUntil([&] {
            return !r.screen->window(kQuestionTitle, r.client.pid());
        })) << "the disk question stayed";
    }

    // The content arrives through aria2c and the patcher follows the content's scenario to its
    // end: the package is installed and the button offers Start.
    ASSERT_TRUE(r.client.waitUntil(installed)) << "the download did not complete";
    const QString folder = k6PackageSetting(QStringLiteral("InstallPath"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/deploy/krvale_launcher.record")))
        << "the patcher did not run in " << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/LocalData/Patch/patch_001.pak")));
    // (The pointer leaves the button, whose face under it is another.)
    ASSERT_TRUE(r.screen->move(button.bottomLeft() + QPoint(0, 100)));
    const auto offersStart = [&](const QImage &shot) {
        return takesPresses(shot) && shot.copy(button) != agreed.copy(button);
    };
    const QImage start = waitForSettledPicture({button}, offersStart);
    EXPECT_TRUE(saveShot(start, QStringLiteral("Step14C-Start")));
    ASSERT_TRUE(offersStart(start)) << "the button does not offer Start";

    // Start: the title runs and its splash shows while the button says it plays; the game holds
    // its window back until the splash has been seen.
    const QString game = folder + QStringLiteral("/bin/x64/");
    QFile script(game + QStringLiteral("vantreln.exe.script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(
        "record\nawait kestrune.show 60000\nshow 1 1280 exit\nawait kestrune.quit 60000\n");
    script.close();
    ASSERT_TRUE(r.screen->click(button.center()));
    ASSERT_TRUE(r.screen->move(button.bottomLeft() + QPoint(0, 100)));
    const auto starting = [&](const QImage &shot) {
        return splashShows(shot) && disabled(shot);
    };
    const QImage splash = waitForPicture(starting);
    EXPECT_TRUE(saveShot(splash, QStringLiteral("Step14C-Splash")));
    ASSERT_TRUE(starting(splash)) << "no splash while the title starts";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Kestrune.exe.record")))
        << "the title's start program did not run";

    // The game's window shows: the splash goes. The game ends, and once the page's exit timer
    // has run the button offers Start again.
    const QString windowFound = QStringLiteral("MonitorExe gameId, width, hwnd : %1,").arg(kK6Game);
    const int found = r.client.count(windowFound);
    layK6GameFile(game, QStringLiteral("kestrune.show"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(r.client.waitForText(windowFound, found + 1)) << "the game's window was not found";
    const auto running = [&](const QImage &shot) {
        return !splashShows(shot) && disabled(shot);
    };
    const QImage played = waitForPicture(running);
    EXPECT_TRUE(saveShot(played, QStringLiteral("Step14C-Running")));
    EXPECT_TRUE(running(played)) << "the splash stayed over the running game";
    layK6GameFile(game, QStringLiteral("kestrune.quit"));
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(waitForProgramToEnd(QStringLiteral("vantreln.exe"))) << "the game did not end";
    const QImage ended = waitForSettledPicture(
        {button}, [&](const QImage &shot) { return shot.copy(button) == start.copy(button); });
    EXPECT_TRUE(saveShot(ended, QStringLiteral("Step14C-Ended")));
    EXPECT_EQ(ended.copy(button), start.copy(button)) << "the button is not back at Start";
    // The patcher's check after the game ends runs to its end too.
    EXPECT_TRUE(waitForProgramToEnd(QStringLiteral("krvale_launcher")));
}

// A link of the platform's scheme, opened as the desktop opens links, goes to the launcher that
// the client's desktop entry names, which hands it to the running client: the linked game's page
// shows.
constexpr int kLinkedGame = 12;

// Opens `link` as on the player's desktop, whose own opener reads the client's desktop entry
// (xdg-open's fallback for a bare window manager cannot run a quoted program); what it starts
// writes into `outputFile`. Its exit code.
int openLink(const QProcessEnvironment &environment, const QString &link, const QString &outputFile)
{
    QProcessEnvironment desktop = environment;
    desktop.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    return runToEnd(QStringLiteral("xdg-open"), {link}, desktop, outputFile);
}

QString linkedGame()
{
    return QStringLiteral("zorvagames://mygame/?gameId=%1").arg(kLinkedGame);
}

TEST_F(PlayerRoad, Step15ALinkReachesTheRunningClientAndOpensTheGamesPage)
{
    Road &r = road();
    const QRect content = pageContent(r.mainArea);
    const QImage before = r.screen->shot();
    const int asked = newsRequests(r.server, kLinkedGame);
    ASSERT_EQ(openLink(r.screen->environment(), linkedGame(),
                       QFileInfo(QStringLiteral(ZG_ROAD_LOG)).dir().filePath(
                           QStringLiteral("link-output.txt"))),
              0)
        << "xdg-open found no handler of the link";
    ASSERT_TRUE(r.client.waitForText(
        QStringLiteral("Post web command: jump to game %1").arg(kLinkedGame)))
        << "the link did not reach the client";
    ASSERT_TRUE(r.client.waitUntil([&] { return newsRequests(r.server, kLinkedGame) > asked; }))
        << "the linked game's page did not ask for its news";
    const auto changed = [&](const QImage &shot) {
        return shot.copy(content) != before.copy(content)
               && countPixels(shot, content, isLight) > 800;
    };
    const QImage page = waitForPicture(changed);
    EXPECT_TRUE(saveShot(page, QStringLiteral("Step15-LinkedGamePage")));
    EXPECT_TRUE(changed(page)) << "the linked game's page is not on the screen";
}

// With no client running, the launcher that the link reaches starts the client, which opens the
// linked game's page.
TEST_F(PlayerRoad, Step15BWithNoClientRunningTheLinkStartsIt)
{
    Road &r = road();
    const QString client = QStringLiteral("ZorvaGamesInstaller");
    ASSERT_TRUE(r.client.end()) << "the client did not end";
    ASSERT_TRUE(waitForProgramToEnd(client)) << "a client of the road still runs";
    const int asked = newsRequests(r.server, kLinkedGame);
    ASSERT_EQ(openLink(r.screen->environment(), linkedGame(), r.client.outputFile()), 0)
        << "xdg-open found no handler of the link";
    // (The launcher counts a client of the same user with another home as running.)
    const QStringList others = programsOfOtherHomes(client);
    ASSERT_TRUE(r.client.follow(client))
        << "the launcher started no client; clients of other homes: "
        << others.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(waitForMainWindow()) << "the started client shows no main window";
    ASSERT_TRUE(r.client.waitUntil([&] { return newsRequests(r.server, kLinkedGame) > asked; }))
        << "the started client did not open the linked game's page";
    const auto shown = [&](const QImage &shot) {
        return findMainWindowAgain()
               && countPixels(shot, pageContent(r.mainArea), isLight) > 800;
    };
    const QImage page = waitForPicture(shown);
    EXPECT_TRUE(saveShot(page, QStringLiteral("Step15-StartedByTheLink")));
    EXPECT_TRUE(shown(page)) << "the linked game's page is not on the screen";
}

// Writes `text` to `path` with the permissions `mode`; false when it cannot.
bool writeFile(const QString &path, const QByteArray &text, QFile::Permissions mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size()
           && file.setPermissions(mode);
}

// The server offers a new client version from now on: the client started next hands over to
// its updater, which downloads the signed package, checks it and runs it; the package (the
// installer stand-in) starts the client again, which the road follows.
TEST_F(PlayerRoad, Step16TheOfferedUpdateIsInstalledAndTheClientComesBack)
{
    Road &r = road();
    const QString client = QStringLiteral("ZorvaGamesInstaller");
    // The installer stand-in, run from the downloads folder, holds until the road has looked at
    // the updater, then starts the client as the installer of the new version would.
    const QDir downloads(QDir::home().filePath(QStringLiteral("Downloads")));
    ASSERT_TRUE(downloads.mkpath(QStringLiteral(".")));
    const QString package = downloads.filePath(QStringLiteral("ZorvaGamesSetup-1.18.41.0"));
    const QString goOn = QStringLiteral("road-looked-at-the-updater");
    QFile::remove(downloads.filePath(goOn));
    const QFile::Permissions program = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(writeFile(downloads.filePath(QStringLiteral("restart-client")),
                          "#!/bin/sh\nexec '" + QFile::encodeName(r.prefix)
                              + "/bin/ZorvaGamesInstaller' >>'"
                              + QFile::encodeName(r.client.outputFile()) + "' 2>&1\n",
                          program));
    ASSERT_TRUE(writeFile(package + QStringLiteral(".script"),
                          "record\nawait " + goOn.toUtf8() + " 120000\nstart restart-client\n",
                          program));
    QFile::remove(package + QStringLiteral(".record"));

    // Earlier steps' scripted configuration replies go; the server's own offers the update.
    r.server.clear();
    ASSERT_TRUE(r.server.command({{"cmd", "webapi.offer_update"}, {"offer", true}})
                    .value("ok")
                    .toBool());
    ASSERT_TRUE(r.client.end()) << "the client did not end";
    ASSERT_TRUE(waitForProgramToEnd(client)) << "a client of the road still runs";
    ASSERT_TRUE(r.client.start(r.prefix + QStringLiteral("/bin/") + client,
                               r.screen->environment(), r.client.outputFile()));
    ASSERT_TRUE(r.client.waitForExit()) << "the client did not hand over to its updater";
    EXPECT_EQ(r.client.exitCode(), 0);
    ASSERT_TRUE(r.client.follow(QStringLiteral("ZorvaGamesUpdate"))) << "no updater runs";
    // The stand-in's record line: it runs, as the installer, and holds.
    const auto ranAsInstaller = [&] {
        QFile record(package + QStringLiteral(".record"));
        return record.open(QIODevice::ReadOnly) && record.readAll().contains(R"("/verysilent")");
    };
    ASSERT_TRUE(r.client.waitUntil(ranAsInstaller, 120000, 250))
        << "the updater did not run the package as the installer";
    qulonglong updater = 0;
    ASSERT_TRUE(r.client.waitUntil(
        [&] { return (updater = r.screen->window(QStringLiteral(".*"), r.client.pid())); }, 60000,
        250))
        << "the updater shows no window";
    const QRect window = r.screen->geometry(updater);
    const auto shown = [&](const QImage &shot) { return countPixels(shot, window, isLight) > 100; };
    const QImage shot = waitForPicture(shown);
    EXPECT_TRUE(saveShot(shot, QStringLiteral("Step16-Updater")));
    EXPECT_TRUE(shown(shot)) << "the updater's window is not drawn";

    // The new version is in place: the server no longer offers it.
    ASSERT_TRUE(r.server.command({{"cmd", "webapi.offer_update"}, {"offer", false}})
                    .value("ok")
                    .toBool());
    ASSERT_TRUE(writeFile(downloads.filePath(goOn), {}, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(r.client.follow(client)) << "the installer started no client";
    ASSERT_TRUE(waitForMainWindow()) << "the client that came back shows no main window";
    const auto store = [&](const QImage &shot) {
        return findMainWindowAgain() && storeShows(shot, r.mainArea);
    };
    const QImage back = waitForPicture(store);
    EXPECT_TRUE(saveShot(back, QStringLiteral("Step16-ClientBack")));
    EXPECT_TRUE(store(back)) << "the client that came back does not show the store";
}

// The blue face of the title dock's update button ("update" in #1B91FF).
bool isUpdateBlue(QRgb pixel)
{
    return qBlue(pixel) >= 0xd0 && qRed(pixel) < 0x60 && qGreen(pixel) > 0x70 && qGreen(pixel) < 0xb0;
}

// The server offers a newer client to the silent check: the client started next fetches and
// unpacks it beside its own folder and shows the dock's update button; the player presses it,
// the client starts the post-update program of the new folder and hands over to that folder's
// client (here a stand-in that starts the installed client again), which comes back signed in.
TEST_F(PlayerRoad, Step16BTheSilentUpdateRunsThePostUpdateProgramAndTheClientComesBack)
{
    Road &r = road();
    const QString client = QStringLiteral("ZorvaGamesInstaller");
    const QString latest = QStringLiteral("1.18.41.0");
    const QString name = QStringLiteral("ZorvaGamesInstaller-%1.zip").arg(latest);
    // The new version's folder: the real post-update program, which (with "-r") moves the
    // uninstaller's files into the folder above, and the client stand-in.
    const QByteArray restart = "#!/bin/sh\nexec '" + QFile::encodeName(r.prefix)
                               + "/bin/ZorvaGamesInstaller' \"$@\" >>'"
                               + QFile::encodeName(r.client.outputFile()) + "' 2>&1\n";
    const QJsonArray entries = {
        QJsonObject{{"path", "ZorvaGamesPostUpdate"},
                    {"source", r.prefix + QStringLiteral("/bin/ZorvaGamesPostUpdate")},
                    {"mode", 0755}},
        QJsonObject{{"path", client}, {"text", QString::fromUtf8(restart)}, {"mode", 0755}},
        QJsonObject{{"path", "qlib"}, {"text", "uninstaller " + latest}},
        QJsonObject{{"path", "qlib.msg"}, {"text", "messages " + latest}},
        QJsonObject{{"path", "qlib.dat"}, {"text", "data " + latest}},
    };
    const QJsonObject package
        = r.server.command({{"cmd", "webapi.package"}, {"name", name}, {"entries", entries}});
    ASSERT_TRUE(package.value("ok").toBool()) << QJsonDocument(package).toJson().toStdString();
    const QJsonObject offer{
        {"windows",
         QJsonObject{{"latest", latest},
                     {"package_md5", package.value("md5").toString()},
                     {"upgrade_url", r.server.httpsUrl(package.value("path").toString())},
                     {"file_name", name},
                     {"size", package.value("size").toInt()}}},
        {"hook", QJsonObject{{"processname", "ZorvaGamesPostUpdate.exe"}, {"args", "-r"}}}};
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(QJsonObject{{"code", 200}, {"msg", "ok"}, {"data", offer}})
                     .toJson(QJsonDocument::Compact);
    // Only the next client's check is offered the version: the client that comes back has it.
    r.server.script("GET", "/app/v1/download_client/upgrade", reply, 1);

    ASSERT_TRUE(r.client.end()) << "the client did not end";
    ASSERT_TRUE(waitForProgramToEnd(client)) << "a client of the road still runs";
    ASSERT_TRUE(r.client.start(r.prefix + QStringLiteral("/bin/") + client,
                               r.screen->environment(), r.client.outputFile()));
    ASSERT_TRUE(waitForMainWindow()) << "the started client shows no main window";
    ASSERT_TRUE(r.client.waitForText(QStringLiteral("silent upgrade of the client prepared")))
        << "the client did not prepare the offered version" << r.client.tail();
    const QDir versionFolder(r.prefix + QLatin1Char('/') + latest);
    ASSERT_TRUE(QFileInfo(versionFolder.filePath(QStringLiteral("qlib.msg"))).isFile());

    // The store shows, with the update button in the dock; the player presses it.
    const auto store = [&](const QImage &shot) {
        return findMainWindowAgain() && storeShows(shot, r.mainArea);
    };
    const auto buttonShows = [&](const QImage &shot) {
        return store(shot) && countPixels(shot, dockArea(r.mainArea), isUpdateBlue) > 30;
    };
    const QImage offered = waitForPicture(buttonShows);
    EXPECT_TRUE(saveShot(offered, QStringLiteral("Step16B-UpdateButton")));
    ASSERT_TRUE(buttonShows(offered)) << "the dock shows no update button";
    const int signIns = r.client.count(QStringLiteral(R"(login/ws_token, response: {"code": 200,)"));
    ASSERT_TRUE(r.screen->click(pixelBounds(offered, dockArea(r.mainArea), isUpdateBlue).center()));
    ASSERT_TRUE(r.client.waitForExit()) << "the client did not hand over to the new version";
    // The hand-over's code 774, of which an exit status keeps the low byte.
    EXPECT_EQ(r.client.exitCode(), 774 & 0xff);

    ASSERT_TRUE(r.client.follow(client)) << "the new version started no client";
    ASSERT_TRUE(waitForMainWindow()) << "the client that came back shows no main window";

    // The post-update program moved the uninstaller's files into the folder above (read while
    // the client that came back runs: the waits end with the followed client).
    QFile moved(r.prefix + QStringLiteral("/qlib.msg"));
    const auto replaced = [&] {
        return !versionFolder.exists(QStringLiteral("qlib.msg")) && moved.exists()
               && QFile::exists(r.prefix + QStringLiteral("/qlib"));
    };
    ASSERT_TRUE(r.client.waitUntil(replaced, 60000, 250))
        << "the post-update program did not replace the uninstaller's files";
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "messages " + latest.toUtf8());
    ASSERT_TRUE(r.client.waitForText(
        QStringLiteral(R"(login/ws_token, response: {"code": 200,)"), signIns + 1))
        << "the client that came back is not signed in";
    const QImage back = waitForPicture(store);
    EXPECT_TRUE(saveShot(back, QStringLiteral("Step16B-ClientBack")));
    EXPECT_TRUE(store(back)) << "the client that came back does not show the store";
    EXPECT_EQ(r.client.count(QStringLiteral("silent upgrade of the client prepared")), 1)
        << "the client that came back prepared the version again";
}

TEST_F(PlayerRoad, Step17ExitFromTheTrayMenuEndsEverything)
{
    Road &r = road();
    const QRect icon = r.tray->firstIcon();
    ASSERT_TRUE(icon.isValid());
    // The player presses the icon once it is drawn (docked is not yet shown: a press before
    // the icon has its window on the tray reaches the tray, not the icon).
    const auto iconShows = [&](const QImage &shot) { return countPixels(shot, icon, isLight) > 10; };
    ASSERT_TRUE(iconShows(waitForPicture(iconShows))) << "the tray icon is not drawn";
    // The context menu opens under the pointer, below the icon; its last entry quits.
    const QImage before = r.screen->shot();
    const QRect menuArea(QPoint(icon.left() - 400, icon.bottom() + 1),
                         QPoint(before.width() - 1, icon.bottom() + 300));
    const auto menuShows = [&](const QImage &shot) {
        return countPixels(shot, menuArea, isLight) > countPixels(before, menuArea, isLight) + 50;
    };
    // The press opens it; the button comes up once it shows.
    ASSERT_TRUE(r.screen->move(icon.center()));
    ASSERT_TRUE(r.screen->press(3));
    ASSERT_TRUE(menuShows(waitForPicture(menuShows))) << "no tray menu on the press";
    ASSERT_TRUE(r.screen->release(3));
    const QImage menu = waitForPicture(menuShows);
    EXPECT_TRUE(saveShot(menu, QStringLiteral("Step17-TrayMenu")));
    ASSERT_TRUE(menuShows(menu)) << "no tray menu";
    ASSERT_TRUE(r.screen->key(QStringLiteral("Up")));
    ASSERT_TRUE(r.screen->key(QStringLiteral("Return")));
    ASSERT_TRUE(r.client.waitForExit()) << "the client did not end";
    EXPECT_EQ(r.client.exitCode(), 0);
    EXPECT_GT(r.client.count(QStringLiteral("[exit] sigExit from SystemTray")), 0);
    // Nothing the client started runs any more: no downloader, no aria2, no helper.
    const QStringList left = programsLeftRunning(r.prefix);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

} // namespace
