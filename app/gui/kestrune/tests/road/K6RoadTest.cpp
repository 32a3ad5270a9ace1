// The K6 page as a new player meets it, against the local server: the recommended package and
// the agreement; a click runs the checks, the limit query and the download, which brings the
// title's content through aria2c and then runs its patcher (the bus peer, following the
// content's scenario); completion gives Start. A click signs in through the account SDK and
// starts the title (the program stand-in, which starts its game) from the package's folder:
// the splash until the game's window shows, and Started. Once the game has ended, the button is
// back at Start.
// The game manager runs on the GUI thread; the home lies on a solid-state disk, so no
// disk question comes.
#include "GameManager.h"
#include "GameUtil.h"
#include "K6BackgroundWidget.h"
#include "K6GameWidget.h"
#include "K6TestSupport.h"

#include "ClientEnginesFixture.h"
#include "DevServer.h"
#include "FakeDiskLayer.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "PatcherReportWindow.h"
#include "ProcessUtil.h"
#include "RegTool.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ServedDialogTest.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTest>

#include <VarskBase/VarskStub.h>

namespace {

constexpr int kGame = 37;
// The panel's button states.
enum State { Start = 5, Started = 6 };

class K6RoadTest : protected FreshHome, public ServedDialogTest
{
public:
    static void SetUpTestSuite()
    {
        startServer({QStringLiteral("webapi"), QStringLiteral("sdkaccount")});
    }

protected:
    void SetUp() override
    {
        startServedCase(root.path() + QStringLiteral("/served"));
        // The test's folder is a solid-state drive of its own: the default install folder lies
        // on it.
        const QString drive = root.path() + QLatin1Char('/');
        disk = std::make_shared<platform::FakeDiskLayer>(
            QList<platform::FakeDrive>{{drive, platform::kDriveFixed, true, 1LL << 40}}, drive);
        platform::DiskLayer::setInstance(disk);
        varskStubReset();
        ASSERT_TRUE(engines.install(QDir::home().filePath(QStringLiteral("programs"))));
        manager = std::make_unique<GameManager>();
        manager->connectSignals();
        main = showMainWindow();
        emit games()->sigSwitchScene(ui::SceneTypeGame);
        // After the main window, which would name itself to the patchers.
        window = std::make_unique<ReportWindow>();
        ASSERT_TRUE(window->valid());
    }
    void TearDown() override
    {
        // A title that a failed case left running ends with it.
        if (!folder().isEmpty()) {
            for (const char *program : {"/Kestrune.exe", "/bin/x64/vantreln.exe"})
                Util::killProcessesOfExecutable(folder() + QLatin1String(program), 1000, 0, true,
                                                true);
        }
        if (const auto model = ModelProvider::getModel<GameRegularModel>())
            model->removeGameDownloader(kGame);
        page.reset();
        manager.reset();
        window.reset();
        closeClient();
        platform::DiskLayer::setInstance(nullptr);
        qunsetenv("ZG_ROOT_PATH_SCRIPT");
        endServedCase();
        varskStubReset();
    }

    static std::shared_ptr<MyGamesModel> games() { return ModelProvider::getModel<MyGamesModel>(); }
    static std::shared_ptr<RepositoryModel> repository()
    {
        return ModelProvider::getModel<RepositoryModel>();
    }
    // The current package's folder.
    static QString folder() { return repository()->installPath(kGame); }

    static bool until(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, 60000); // the bound is only against a hang
    }

    QQuickItem *item(const char *name) const
    {
        return find(page->background()->quickWidget()->rootObject(), QString::fromLatin1(name));
    }
    static QQuickItem *find(QQuickItem *from, const QString &name)
    {
        if (!from || from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }
    int state() const { return item("gamePanel")->property("gameState").toInt(); }
    void clickCentre(QQuickItem *on)
    {
        const QPointF centre(on->width() / 2, on->height() / 2);
        QTest::mouseClick(page->background()->quickWidget(), Qt::LeftButton, {},
                          on->mapToScene(centre).toPoint());
    }

    // The player signs in through the account SDK, which remembers the account for the title's
    // start, and the platform takes the SDK's sign-in; the title's page shows.
    void signInAndOpenPage()
    {
        ASSERT_EQ(varskStubScript(R"({"credentials": {"account": "player@example.org",
            "password": "player-pass-1", "rememberAccount": true, "rememberPassword": true}})"),
                  0);
        const auto sdk = ModelProvider::getModel<VarskModel>();
        QSignalSpy sdkSignedIn(sdk.get(), &VarskModel::sigLoginFinish);
        ASSERT_TRUE(until([&] { return log.contains("Varsk: init finished with code"); }));
        sdk->clientLogin();
        ASSERT_TRUE(until([&] { return sdkSignedIn.count() == 1; }));
        const auto session = ModelProvider::getModel<UserSessionModel>();
        session->loginByVsk({sdkSignedIn.first().at(0).toByteArray().toStdString(), "state"});
        ASSERT_TRUE(until([&] { return session->isLogin(); }));
        // The player's library, then the title's entry, as its page asks for them.
        bool listed = false;
        games()->getInstalledGameListBrief(0, 0, [&](ModelResult, auto) { listed = true; });
        ASSERT_TRUE(until([&] { return listed; }));
        bool answered = false;
        games()->getGameLibraryAppForce(kGame, 0, [&](ModelResult, AppInfo) { answered = true; });
        ASSERT_TRUE(until([&] { return answered; }));

        page = std::make_unique<K6GameWidget>(kGame, main);
        page->setGeometry(main->floatWidgetGeometry());
        page->show();
        page->whenShow();
        ASSERT_EQ(page->background()->quickWidget()->status(), QQuickWidget::Ready);
        ASSERT_TRUE(until([&] { return item("gamePanel") && item("downloadButton"); }));
        EXPECT_FALSE(repository()->pkgIndex(kGame).isEmpty()) << "the recommended package";
        EXPECT_TRUE(item("downloadButton")->property("disabled").toBool()) << "until the agreement";
    }

    ModelSources sources; // the session's cookie and the client's language, as the client has them
    LogCapture log;
    std::shared_ptr<platform::FakeDiskLayer> disk;
    ClientEnginesFixture engines;
    std::unique_ptr<ReportWindow> window;
    std::unique_ptr<GameManager> manager;
    MainWindow *main = nullptr;
    std::unique_ptr<K6GameWidget> page;
};

} // namespace

TEST_F(K6RoadTest, ANewPlayerDownloadsTheTitleAndStartsIt)
{
    ASSERT_NO_FATAL_FAILURE(signInAndOpenPage());
    QSignalSpy limits(games().get(), &MyGamesModel::sigDownloadCheckStatus);
    clickCentre(item("agreementBox"));
    clickCentre(item("downloadButton"));
    ASSERT_TRUE(until([&] { return !limits.isEmpty(); })) << "the checks and the limit query";
    EXPECT_FALSE(server->requestsTo("/app/v1/game_library/app/download_limit/status").isEmpty());

    // The content arrives, the patcher runs its scenario: the required resources, then the
    // completion, give Start.
    ASSERT_TRUE(until([&] { return state() == Start; })) << "downloaded and patched";
    ASSERT_TRUE(folder().startsWith(root.path())) << folder().toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/deploy/krvale_launcher")));
    EXPECT_FALSE(item("fenbaoCard")->isVisible()) << "completion resets the card";

    // The game holds its window back until the test has seen the splash.
    const QString game = folder() + QStringLiteral("/bin/x64/");
    writeFile(game + QStringLiteral("vantreln.exe.script"),
              "record\nawait kestrune.show 60000\nshow 1 1280 exit\nawait kestrune.quit 60000\n");
    QQuickWindow *splash = launchSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_FALSE(splash->isVisible());
    clickCentre(item("downloadButton"));
    ASSERT_TRUE(until([&] { return state() == Started && splash->isVisible(); }))
        << "the title runs, the splash shows\n" << log.text();
    EXPECT_EQ(splash->size(), QSize(581, 512));
    // The client minimises itself; the splash stays.
    ASSERT_TRUE(until([&] { return main->isMinimized(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(saveShot(splash, QStringLiteral("k6_road_splash")));
    EXPECT_TRUE(saveShot(page.get(), QStringLiteral("k6_road_started")));
    // The game's window shows (the start program wrote its record before it started the game)
    // and the splash goes; once the game ends, the button is back at Start.
    QFile(game + QStringLiteral("kestrune.show")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(until([&] { return !splash->isVisible(); })) << log.text();
    EXPECT_TRUE(log.contains("MonitorExe gameId")) << "the game's window was found\n" << log.text();
    QFile record(folder() + QStringLiteral("/Kestrune.exe.record"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(record.readLine()).object().value("cwd").toString(), folder())
        << "started in the current package's folder";
    const QString playing = item("downloadButton")->property("text").toString();
    // The button shows Start once the exit timer has fired; it need not take its 5 s here.
    QObject *exitTimer = item("gamePanel")->property("exitTimer").value<QObject *>();
    ASSERT_TRUE(exitTimer);
    exitTimer->setProperty("interval", 20);
    QFile(game + QStringLiteral("kestrune.quit")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(until([&] { return state() == Start; })) << "back to Start\n" << log.text();
    ASSERT_TRUE(until([&] { return !exitTimer->property("running").toBool(); }));
    EXPECT_NE(item("downloadButton")->property("text").toString(), playing);
    EXPECT_TRUE(saveShot(page.get(), QStringLiteral("k6_road_game_ended")));
}

// A regular file stands where the install folder's parent should be: the page finds the folder
// unwritable and reports it, the launcher beside the client's installation clears it, and the
// download is asked for again and brings the title into that folder.
TEST_F(K6RoadTest, ABlockedInstallFolderIsClearedByTheLauncherAndTheDownloadGoesOn)
{
    const QString installation = root.path() + QStringLiteral("/platform/");
    ASSERT_TRUE(QDir().mkpath(installation));
    const QString launcher = installation + QStringLiteral("ZorvaGamesLauncher");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), launcher));
    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), installation);
    qputenv("ZG_ROOT_PATH_SCRIPT", "0 1 writable"); // the launcher's answer: cleared, exit 1
    ASSERT_NO_FATAL_FAILURE(signInAndOpenPage());
    const QString target = folder();
    ASSERT_TRUE(target.startsWith(root.path())) << target.toStdString();
    const QString parent = QFileInfo(target).path();
    QDir().mkpath(QFileInfo(parent).path());
    writeFile(parent, "in the way");

    QSignalSpy noPermission(games().get(), &MyGamesModel::sigDiskPermissionNotEnough);
    QSignalSpy requests(games().get(), &MyGamesModel::sigDownloadGameReq);
    clickCentre(item("agreementBox"));
    clickCentre(item("downloadButton"));
    ASSERT_TRUE(until([&] { return !requests.isEmpty(); })) << "asked again\n" << log.text();
    EXPECT_EQ(noPermission.count(), 1) << "the page found the folder unwritable";
    EXPECT_EQ(requests.front().at(0).toInt(), kGame);
    QFile record(launcher + QStringLiteral(".record"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QJsonArray argv = QJsonDocument::fromJson(record.readLine()).object().value("argv").toArray();
    EXPECT_EQ(argv.last().toString(), QStringLiteral("--rootPath=") + target);
    EXPECT_TRUE(QFileInfo(target).isDir());

    ASSERT_TRUE(until([&] { return state() == Start; })) << "downloaded and patched\n" << log.text();
    EXPECT_EQ(folder(), target);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/deploy/krvale_launcher")));
}
