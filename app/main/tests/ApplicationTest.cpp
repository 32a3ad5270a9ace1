// The application object: forced-update rule, old version folders, web runtime configuration,
// translations, feedback addresses and the start command.
#include "AppEnvironment.h"
#include "AppIdentity.h"
#include "ClientEntry.h"
#include "DistributionData.h"
#include "KivApplication.h"
#include "LogCapture.h"
#include "MyGamesModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "Sandbox.h"
#include "ServiceSettings.h"
#include "TestClient.h"
#include "UserSessionModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The client's settings store, as the settings layer opens it.
std::unique_ptr<QSettings> settingsStore()
{
    // Format, scope and both names together decide which file is opened; a change in one of them
    // would make the tests prepare a file that the client does not read. The caller owns the
    // store, and its destruction writes out pending values.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       platform::kOrganizationName, platform::kApplicationName);
}

// Fills just the three fields that decide about a forced upgrade, in the order lower bound, newest
// version, address.
CommonDataType::UpgradeItemInfo upgrade(const char *required, const char *latest, const char *url)
{
    CommonDataType::UpgradeItemInfo info;
    info.upgrade_required_if_le = required;
    info.latest = latest;
    info.upgrade_url = url;
    return info;
}

// Stands in for the browser: QDesktopServices calls a handler by its slot name, so this has to be
// a QObject with a real slot. Because the class is declared in a source file, its generated code
// is included at the end of the file.
class ReceivedUrls : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

TEST(KivApplicationRules, ForcedUpgradeOnlyWithinLatestAndWithAnAddress)
{
    struct Case
    {
        const char *name;
        CommonDataType::UpgradeItemInfo windows;
        bool forced;
    };
    // Required .14 equals the client's version and forces nothing; .15 does, as long as latest is
    // .15 or higher. A required version of three numbers cannot be compared and forces nothing,
    // whereas an unreadable latest version does not stop the upgrade.
    const Case cases[] = {
        {"equal-version", upgrade("1.18.40.14", "1.18.41.0", "https://cdn/p.exe"), false},
        {"higher-without-url", upgrade("1.18.40.15", "1.18.41.0", ""), false},
        {"higher-above-latest", upgrade("1.18.40.15", "1.18.40.14", "https://cdn/p.exe"), false},
        {"higher-within-latest", upgrade("1.18.40.15", "1.18.41.0", "https://cdn/p.exe"), true},
        {"higher-equal-latest", upgrade("w1.18.40.15", "w1.18.40.15", "https://cdn/p.exe"), true},
        {"malformed-required", upgrade("1.18.40", "1.18.41.0", "https://cdn/p.exe"), false},
        {"malformed-latest", upgrade("1.18.40.15", "latest", "https://cdn/p.exe"), true},
        {"lower", upgrade("1.18.40.13", "1.18.41.0", "https://cdn/p.exe"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The client's version carries the leading "w" and most cases do not, so the comparison
        // has to ignore it on either side.
        EXPECT_EQ(KivApplication::isForcedUpgrade(c.windows, "w1.18.40.14"), c.forced);
    }
}

class LgplTest : public SandboxTest
{
};

TEST_F(LgplTest, OnlyOldVersionFoldersWithTheProgramAreRemoved)
{
    // This pair fixes the limit: .9 goes and .10 stays. The parts have to be compared as numbers,
    // since as text "9" would sort after "10".
    writeFile(QStringLiteral("1.18.12.9/ZorvaGamesInstaller"), "old");
    writeFile(QStringLiteral("1.18.12.10/ZorvaGamesInstaller"), "kept");
    writeFile(QStringLiteral("2.0/ZorvaGamesInstaller"), "kept");
    // By its number this folder is old enough to go; only the absent program keeps it.
    writeFile(QStringLiteral("1.18.12.8/other"), "kept: no program");
    writeFile(QStringLiteral("1.18.12.9.1/ZorvaGamesInstaller"), "kept: five numbers");
    // A version-named link is not a folder of ours: neither it nor what it points at is touched.
    writeFile(QStringLiteral("elsewhere/ZorvaGamesInstaller"), "kept: behind a link");
    // The link's name is below the limit and the program can be found through it, so nothing but
    // its being a link protects it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("1.18.12.7"))));
    LogCapture log;
    // The capture has to exist before this call, as the log lines are checked below.
    KivApplication::removeOldVersionFolders(path());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("1.18.12.9"))));
    for (const char *kept : {"1.18.12.10", "2.0", "1.18.12.8", "1.18.12.9.1", "1.18.12.7",
                             "elsewhere/ZorvaGamesInstaller"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(kept)))) << kept;
    EXPECT_TRUE(log.contains("[lgpl] Removing old directory: "
                             + path(QStringLiteral("1.18.12.9")).toStdString()));
    EXPECT_TRUE(log.contains("[lgpl] Directory removed successfully"));
}

// The result is more than a swap of underscore and hyphen: traditional Chinese becomes zh-TW and
// not zh-Hant, while a language without a script part passes unchanged.
TEST(KivApplicationRules, AcceptLanguageFromTheInterfaceLanguage)
{
    EXPECT_EQ(KivApplication::acceptLanguageOf(QStringLiteral("zh_Hans")),
              QStringLiteral("zh-Hans"));
    EXPECT_EQ(KivApplication::acceptLanguageOf(QStringLiteral("zh_Hant")), QStringLiteral("zh-TW"));
    EXPECT_EQ(KivApplication::acceptLanguageOf(QStringLiteral("en")), QStringLiteral("en"));
}

TEST(KivApplication, TranslationsOfTheInterfaceLanguageAreInstalled)
{
    TestClient client({});
    // translate() returns the key itself when no installed translator knows it, so a missing
    // translation shows up here as "confirm".
    EXPECT_EQ(QCoreApplication::translate("KIV", "confirm"), QStringLiteral("确定"));
    EXPECT_EQ(QCoreApplication::translate("KIV", "can-not-run"), QStringLiteral("无法运行"));
    EXPECT_EQ(QGuiApplication::font().hintingPreference(), QFont::PreferVerticalHinting);
}

TEST(KivApplication, TheGamePagesArtIsAvailable)
{
    TestClient client({});
    // Paths that begin with ":/" are Qt resources inside the program. One left out of the build
    // causes no error at start, only a failed lookup, which this check brings to light.
    for (const char *path : {":/config/config/37/cpu.txt", ":/svg/svg/mygame/dot_normal.svg",
                             ":/svg/svg/account/ic_qrcode_background.svg"})
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(path))) << path;
}

TEST(KivApplication, SessionEndsReachTheClientsModels)
{
    TestClient client({});
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The spy has to be connected before the call, since a signal emitted earlier is not counted.
    QSignalSpy kicked(session.get(), &UserSessionModel::sigUserKickedLogin);
    // The session end is reported under the games model's id, yet it is the session model that
    // must announce it, and exactly once.
    RespModel::onKickedOut(MyGamesModel::kModelId);
    EXPECT_EQ(kicked.size(), 1);
}

TEST(KivApplication, TheWebRuntimeGetsTheClientsConfiguration)
{
    TestClient client({});
    // Creates the configuration and the context that are read below, so it has to run first. No
    // program arguments are passed.
    client.app().initCefConfig(0, nullptr);
    const QCefConfig *config = client.app().cefConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->userAgent(), QStringLiteral("ZorvaGamePlatform"));
    EXPECT_EQ(config->acceptLanguageList(), QStringLiteral("zh-Hans"));
    EXPECT_EQ(config->bridgeObjectName(), QStringLiteral("CallBridge"));
    // Only the end of the path is compared, because the part before it depends on the user's
    // folders.
    EXPECT_TRUE(config->cachePath().endsWith(QStringLiteral("/CefCache")));
    // The pages come from the environment in use instead of fixed addresses, so the check holds
    // for whichever server the client is set to. The list must contain each one as an equal QUrl.
    const QList<QUrl> trusted = config->trustedOrigins();
    for (const std::string &page : {AppEnvironment::instance().webBaseUrl(),
                                    AppEnvironment::instance().feedbackMainUrl(),
                                    AppEnvironment::instance().passportUrl(),
                                    AppEnvironment::instance().partnerShopUrl()}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(trusted.contains(QUrl(QString::fromStdString(page))));
    }
    EXPECT_FALSE(config->persistSessionCookies());
    EXPECT_NE(client.app().cefContext(), nullptr);
    // Qt WebEngine takes its Chromium switches from this variable, so this shows what the engine
    // would really be given.
    const QString flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    // Neither the switch that forces a process per site nor the one that disables the isolation
    // trials may be passed.
    EXPECT_FALSE(flags.contains(QStringLiteral("site-per-process")));
    EXPECT_FALSE(flags.contains(QStringLiteral("disable-site-isolation-trials")));
    // The expectation follows the user who runs the test, so it holds both for root, as in many
    // containers, and for a normal account.
    EXPECT_EQ(flags.contains(QStringLiteral("--no-sandbox")), ::geteuid() == 0)
        << "the engine's sandbox is off exactly when this process runs as root";
}

// Chromium refuses to start as root with its sandbox on, so that one case needs the switch. Any
// other user must keep the sandbox.
TEST(KivApplicationRules, TheWebEngineRunsWithoutItsSandboxOnlyAsRoot)
{
    struct Case
    {
        const char *name;
        uid_t user;
        bool withoutSandbox;
    };
    for (const Case &c : {Case{"root", 0, true}, Case{"normal-user", 1000, false}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The user id is an argument, which lets both branches run whoever starts the test.
        const auto config = KivApplication::createCefConfig(QStringLiteral("en"), c.user);
        const QStringList flags = QCefContext::engineFlags(*config, false);
        EXPECT_EQ(flags.contains(QStringLiteral("--no-sandbox")), c.withoutSandbox)
            << flags.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(flags.contains(QStringLiteral("--enable-media-stream")));
        const auto warnings = log.lines(spdlog::level::warn);
        // This has to be an ASSERT: front() below needs a line to exist. It also proves that a
        // normal user gets no warning at all.
        ASSERT_EQ(warnings.size(), c.withoutSandbox ? 1u : 0u) << log.text();
        if (c.withoutSandbox) {
            EXPECT_EQ(warnings.front().text,
                      "[cef] running as root: the web engine runs without its sandbox");
        }
    }
}

// A pool task that still runs when the client goes down keeps finding the models: the
// application object waits for the pool before it uninitialises and drops them.
TEST(KivApplication, RunningPoolTasksEndBeforeTheModelsGo)
{
    // Both values are declared outside the client's scope because the pool task holds references
    // to them and they are read after the client is gone. They are atomic since the task writes
    // them on another thread.
    std::atomic<bool> finished{false};
    std::atomic<int> missing{0};
    {
        TestClient client({});
        Runner::runInThreadPool([&] {
            // Holds the task back until shutdown has begun; lookups made before that would succeed
            // in any case and prove nothing.
            while (!appQuitting)
                std::this_thread::yield();
            // The models are cleared microseconds after the flag when the registry goes first.
            for (int i = 0; i < 200000; ++i) {
                if (!ModelProvider::getModel<RepositoryModel>())
                    ++missing;
            }
            // Set after the last lookup, so true means that the whole loop ran before the client's
            // destructor returned.
            finished = true;
        });
    }
    EXPECT_TRUE(finished) << "the application object waits for the running task";
    EXPECT_EQ(missing, 0) << "the models outlive every pool task";
}

// Each special character in the token would damage a query left unencoded: "&" starts a new item,
// "#" ends the query and "+" may be read as a space. Encoding twice would fail as well, because
// one decoding would then leave percent codes in the value.
TEST(KivApplication, FeedbackValuesArriveEncodedOnce)
{
    TestClient client({});
    ReceivedUrls received;
    // Both schemes are caught, so the link is recorded whether the configured feedback address is
    // http or https.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &received, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &received, "open");
    client.app().getFeedbackTokenFinished("a+b&c#d");
    // Handlers apply to the whole process, so they are taken out before the receiver goes and
    // later tests open links undisturbed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(received.urls.size(), 1);
    const QUrlQuery query(received.urls.first());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded),
              QStringLiteral("a+b&c#d"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("System-Type")), QStringLiteral("pc"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("js_env")), QStringLiteral("zorva"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("app_version")), QStringLiteral("w1.18.40.14"));
    // The extra information is a JSON object packed into a single query value, so it is decoded
    // first and parsed afterwards.
    const QJsonObject extra
        = QJsonDocument::fromJson(
              query.queryItemValue(QStringLiteral("clientExtraInfo"), QUrl::FullyDecoded).toUtf8())
              .object();
    // keys() returns the names sorted, so the expected list has to be in alphabetical order. The
    // values depend on the machine and are not compared.
    EXPECT_EQ(extra.keys(),
              (QStringList{QStringLiteral("cpu_type"), QStringLiteral("gpu_types"),
                           QStringLiteral("os_ver"), QStringLiteral("sys_memory_total")}));
}

// Checks how the value after "-g" becomes a game id, and what remains when it does not: the last
// game stays and is the one fetched.
TEST(KivApplicationStartCommand, GameIdsProductIdsAndTheLastGame)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        int requested;
        int startupGame;
        int lastGame;
        bool withTarget;
    };
    // "8" is taken as it is, and 79 is also kept as the startup game. The product id is looked up
    // and gives 24. The launcher's own name counts as no target at all, while "abc" counts as a
    // target although it yields no game.
    const Case cases[] = {
        {"plain-id", {QStringLiteral("-g"), QStringLiteral("8")}, 8, 0, 8, true},
        {"scheme-game", {QStringLiteral("-g"), QStringLiteral("79")}, 79, 79, 79, true},
        {"product-id",
         {QStringLiteral("-g"), QStringLiteral("zorva.product.n807")},
         24,
         0,
         24,
         true},
        {"launcher-value-ignored",
         {QStringLiteral("-g"), QStringLiteral("ZorvaGamesLauncher")},
         0,
         0,
         5,
         false},
        {"not-a-number", {QStringLiteral("-g"), QStringLiteral("abc")}, 0, 0, 5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // These two are globals that outlive the client, so without a reset one case would see the
        // result of the case before it.
        startedWithTarget = false;
        startupGameId = 0;
        TestClient client(c.arguments);
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        // Gives the last game a known value before parsing: a result of 5 then means that the
        // command left it alone.
        repository->setLastGameId(5);
        const auto games = ModelProvider::getModel<MyGamesModel>();
        // Connected before parsing, because the signal is expected during parseCommand itself.
        QSignalSpy appGroup(games.get(), &MyGamesModel::sigFetchAppGroup);
        client.app().parseCommand();
        EXPECT_EQ(client.app().requestedGameId, c.requested);
        EXPECT_EQ(client.app().currentGameId, c.requested);
        EXPECT_EQ(startupGameId, c.startupGame);
        EXPECT_EQ(repository->lastGameId(), c.lastGame);
        EXPECT_EQ(startedWithTarget, c.withTarget);
        ASSERT_EQ(appGroup.size(), 1);
        // The group is fetched for the last game and not for the requested one: with "abc" the
        // request is 0 but the signal carries 5.
        EXPECT_EQ(appGroup.first(), QVariantList{c.lastGame});
    }
}

TEST(KivApplicationStartCommand, WebCommands)
{
    // Base64 first, then percent encoding: the 11 bytes give 16 characters ending in "=", which
    // travels as %3D and cannot be taken for part of the query's syntax.
    const QString startParams = QString::fromLatin1(
        QUrl::toPercentEncoding(QStringLiteral("--ptr=1 --x").toUtf8().toBase64()));
    struct Case
    {
        const char *name;
        QString link;
        bool token;
        QString versionCodeOf8;
        int requested;
        int autoRun;
        int targetApp;
        QByteArray startParams;
        int volume;         // the group title's current volume, -1 when not written
        bool uninstallFlag; // of the link's game
        bool needChannelCheck;
    };
    // autoRun=1 yields the game's id, 8, and not the 1 from the link. Start parameters are kept in
    // the case with a recorded version code and dropped in the one without. For game 1 the volume
    // is target_app, 81, or the game's own id when that is absent. An uninstall link leaves its
    // flag only if a token is stored, and a launch channel asks for a later check.
    const Case cases[] = {
        {"auto-run-with-start-params",
         QStringLiteral("zorvagames://mygame?gameId=8&autoRun=1&start_params=") + startParams,
         false, QStringLiteral("1.0.3"), 8, 8, 0, "--ptr=1 --x", -1, false, false},
        {"start-params-without-version-code",
         QStringLiteral("zorvagames://mygame?gameId=8&start_params=") + startParams,
         false,
         QString(),
         8,
         0,
         0,
         {},
         -1,
         false,
         false},
        {"group-with-volume",
         QStringLiteral("zorvagames://mygame?gameId=1&target_app=81"),
         false,
         QString(),
         1,
         0,
         81,
         {},
         81,
         false,
         false},
        {"group-without-volume",
         QStringLiteral("zorvagames://mygame?gameId=1"),
         false,
         QString(),
         1,
         0,
         0,
         {},
         1,
         false,
         false},
        {"uninstall-with-token",
         QStringLiteral("zorvagames://uninstall?gameId=79"),
         true,
         QString(),
         79,
         0,
         0,
         {},
         -1,
         true,
         false},
        {"uninstall-without-token",
         QStringLiteral("zorvagames://uninstall?gameId=79"),
         false,
         QString(),
         79,
         0,
         0,
         {},
         -1,
         false,
         false},
        {"launch-channel",
         QStringLiteral("zorvagames://mygame?gameId=8&launchChannel=store"),
         false,
         QString(),
         8,
         0,
         0,
         {},
         -1,
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startupGameId = 0;
        TestClient client({QStringLiteral("-w"), c.link});
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        const auto store = settingsStore();
        // Cases share one settings file, so values left by an earlier case have to go before this
        // one prepares its own.
        store->clear();
        // The two uninstall cases differ in this entry alone, so it is what decides whether the
        // flag is written.
        if (c.token)
            store->setValue(QStringLiteral("data/token"), QStringLiteral("eyJ0b2tlbiI6InQifQ=="));
        if (!c.versionCodeOf8.isEmpty()) {
            // An installed game: its folder holds files.
            const QString folder = QDir::homePath() + QStringLiteral("/games/g8");
            // The folder has to exist before the file is opened, as open() does not create
            // folders.
            QDir().mkpath(folder);
            QFile marker(folder + QStringLiteral("/game.bin"));
            marker.open(QIODevice::WriteOnly);
            store->setValue(QStringLiteral("game/8/InstallPath"), folder);
            store->setValue(QStringLiteral("game/8/VersionCode"), c.versionCodeOf8);
        }
        // Writes the prepared values out before the client parses its command and looks at them.
        store->sync();
        client.app().parseCommand();
        EXPECT_EQ(client.app().requestedGameId, c.requested);
        EXPECT_EQ(client.app().autoRunGameId, c.autoRun);
        EXPECT_EQ(client.app().targetAppId, c.targetApp);
        EXPECT_EQ(client.app().startParams, c.startParams);
        // With "-g" the same id 79 does become the startup game; a link must not have that effect.
        EXPECT_EQ(startupGameId, 0) << "79 comes through an uninstall link only";
        const auto after = settingsStore();
        // A case with -1 skips the comparison, so it says nothing about what the setting holds.
        if (c.volume >= 0) {
            EXPECT_EQ(after->value(QStringLiteral("game/V63CurrentVolume")).toInt(), c.volume);
        }
        // Tests whether the key is present, whatever its value, under the requested game's id:
        // game/79/UninstallFlag in the uninstall cases.
        EXPECT_EQ(after->contains(QStringLiteral("game/%1/UninstallFlag").arg(c.requested)),
                  c.uninstallFlag);
        // A missing key reads as false, so cases without a launch channel pass whether or not the
        // setting was written.
        EXPECT_EQ(after->value(QStringLiteral("game/NeedLaunchChannelCheck")).toBool(),
                  c.needChannelCheck);
    }
}

// No game is named on the command line here, so the id has to come from the channel entry in the
// settings.
TEST(KivApplicationStartCommand, SignInRequestAndChannelInstallation)
{
    TestClient client({QStringLiteral("-l")});
    const auto store = settingsStore();
    store->setValue(QStringLiteral("setting/channel/gameid"), QStringLiteral("21"));
    store->setValue(QStringLiteral("setting/homeEnum"), 0); // the channel is not released yet
    store->sync();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Has to be in place before parsing so that both checks below, first none and then one, count
    // from the start.
    QSignalSpy signIn(session.get(), &UserSessionModel::sigRequestUserLogin);
    client.app().parseCommand();
    EXPECT_EQ(signIn.size(), 0) << "on the next turn of the event loop";
    // Runs the event loop for up to 5 seconds until the signal arrives. The zero count just above
    // shows that the request is deferred and not emitted inside parseCommand.
    EXPECT_TRUE(signIn.wait(5000));
    // The channel's game is treated like a requested one: it becomes the current request and is
    // remembered as the last game.
    EXPECT_EQ(client.app().requestedGameId, 21);
    EXPECT_EQ(ModelProvider::getModel<RepositoryModel>()->lastGameId(), 21);
}

#include "ApplicationTest.moc"
