#include "ModelTestSupport.h"

#include "JsonCodec.h"
#include "RegTool.h"
#include "Registry.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using platform::RegistryHive;
using platform::RegistryKey;

class RepositoryStoreTest : public ModelTest
{
protected:
    QString autostartFile() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + "/autostart/ZorvaGamesInstaller.desktop";
    }

    // The Exec line of the autostart entry as a desktop environment splits it.
    QStringList autostartCommand() const
    {
        QStringList argv;
        GKeyFile *keys = g_key_file_new();
        if (g_key_file_load_from_file(keys, QFile::encodeName(autostartFile()).constData(),
                                      G_KEY_FILE_NONE, nullptr)) {
            gchar *exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr);
            gchar **parts = nullptr;
            if (exec && g_shell_parse_argv(exec, nullptr, &parts, nullptr)) {
                for (gchar **part = parts; *part; ++part)
                    argv << QString::fromUtf8(*part);
                g_strfreev(parts);
            }
            g_free(exec);
        }
        g_key_file_free(keys);
        return argv;
    }

    // Writes values as the installation or the launcher would, before the store is opened.
    void presetStore(const QList<QPair<QString, QVariant>> &values)
    {
        QDir().mkpath(QFileInfo(storeFile()).absolutePath());
        QSettings preset(storeFile(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            preset.setValue(key, value);
    }
};

} // namespace

TEST_F(RepositoryStoreTest, AccessorsKeepTheirKeysTypesAndDefaults)
{
    using Write = std::function<void(RepositoryModel &)>;
    using Read = std::function<QVariant(RepositoryModel &)>;
    struct Row
    {
        QString key;
        QVariant absent; // what the getter gives on a fresh store
        Write write;
        Read read;
        QVariant read2;  // what the getter gives after the write
        QVariant stored; // the value under the key
    };
    const QSize invalid(-1, -1);
    const QString clientVersion = QString::fromLatin1(Util::clientVersion());
    const Row rows[] = {
        {"setting/autoLogin", false, [](auto &r) { r.setAutoLogin(true); },
         [](auto &r) { return r.autoLogin(); }, true, true},
        {"setting/behavior/DownloadStartForBehavior12", false,
         [](auto &r) { r.setBehaviorDownloadStartForBehavior(12, 1700000000); },
         [](auto &r) { return r.hasBehaviorDownloadStartForBehavior(12); }, true,
         qint64(1700000000)},
        {"setting/behavior/DownloadPkgIndexForBehavior12", 0,
         [](auto &r) { r.setBehaviorDownloadPkgIndexForBehavior(12, 5); },
         [](auto &r) { return r.downloadPkgIndexForBehavior(12); }, 5, 5},
        {"setting/LimitDownloadSpeedValue", 4096,
         [](auto &r) { r.setLimitDownloadSpeedValue(512); },
         [](auto &r) { return r.limitDownloadSpeedValue(); }, 512, 512},
        {"setting/subChannelHideFunction", -1, [](auto &r) { r.setSubChannelHideFunction(0); },
         [](auto &r) { return r.subChannelHideFunctionValue(); }, 0, 0},
        {"setting/close", false, [](auto &r) { r.setCloseSetting(true); },
         [](auto &r) { return r.closeSetting(); }, true, true},
        {"setting/CurrentScene", 0, [](auto &r) { r.setCurrentScene(3); },
         [](auto &r) { return r.currentScene(); }, 3, 3},
        {"data/sdkuid", QString(), [](auto &r) { r.setSdkuid("u-1"); },
         [](auto &r) { return r.sdkuid(); }, "u-1", "u-1"},
        {"upgrade/installerVersion", clientVersion,
         [](auto &r) { r.setUpgradeInstallerVersion("1.18.41.2"); },
         [](auto &r) { return r.upgradeInstallerVersion(); }, "1.18.41.2", "1.18.41.2"},
        {"upgrade/launcherVersion", QString(),
         [](auto &r) { r.setUpgradeLauncherVersion("2.0.0.1"); },
         [](auto &r) { return r.upgradeLauncherVersion(); }, "2.0.0.1", "2.0.0.1"},
        {"window/SizeChanged", invalid, [](auto &r) { r.setWindowSizeChanged(QSize(800, 600)); },
         [](auto &r) { return r.windowSizeChanged(); }, QSize(800, 600), QSize(800, 600)},
        {"window/ViewerWindowSize", QSize(1200, 711),
         [](auto &r) { r.setWindowViewerWindowSize(QSize(640, 480)); },
         [](auto &r) { return r.windowViewerWindowSize(); }, QSize(640, 480), QSize(640, 480)},
        {"thirdpartyaccount/12/LoginUseOtherAccount", false,
         [](auto &r) { r.setLoginUseOtherAccount(12, true); },
         [](auto &r) { return r.loginUseOtherAccount(12); }, true, true},
        {"thirdpartyaccount/12/QrCodeQuestionWindowDisplayed", false,
         [](auto &r) { r.setQrCodeQuestionWindowDisplayed(12); },
         [](auto &r) { return r.isQrCodeQuestionWindowDisplayed(12); }, true, true},
        {"dlc/12/3/InstallPath", QString(), [](auto &r) { r.setDlcInstallPath(12, 3, "/g/dlc"); },
         [](auto &r) { return r.dlcInstallPath(12, 3); }, "/g/dlc", "/g/dlc"},
        {"dlc/12/3/VersionCode", QString(), [](auto &r) { r.setDlcVersionCode(12, 3, "2.0"); },
         [](auto &r) { return r.dlcVersionCode(12, 3); }, "2.0", "2.0"},
        {"game/12/AppContentId", 0, [](auto &r) { r.setAppContentId(12, 77); },
         [](auto &r) { return r.appContentId(12); }, 77, 77},
        {"game/12/LastDownloadProgress", -1, [](auto &r) { r.setLastDownloadProgress(12, 50); },
         [](auto &r) { return r.lastDownloadProgress(12); }, 50, 50},
        {"game/12/GameCrashRepairState", -1, [](auto &r) { r.setGameCrashRepairState(12, 2); },
         [](auto &r) { return r.gameCrashRepairState(12); }, 2, 2},
        {"game/12/DX11", true, [](auto &r) { r.setUseDx11(12, false); },
         [](auto &r) { return r.useDx11(12); }, false, false},
        {"game/12/downloadTime", qint64(0), [](auto &r) { r.setDownloadTime(12, 5000000000LL); },
         [](auto &r) { return r.downloadTime(12); }, qint64(5000000000LL), qint64(5000000000LL)},
        {"game/12/LastTimestamp", qint64(0), [](auto &r) { r.setLastTimestamp(12, 1700000001); },
         [](auto &r) { return r.lastTimestamp(12); }, qint64(1700000001), qint64(1700000001)},
        {"game/12/DownloadTips", false, [](auto &r) { r.setDownloadTips(12); },
         [](auto &r) { return r.hasDownloadTips(12); }, true, QString()},
        {"game/12/running_process_paths", QString(),
         [](auto &r) { r.setRunningProcessPaths(12, "a.exe;b.exe"); },
         [](auto &r) { return r.runningProcessPaths(12); }, "a.exe;b.exe", "a.exe;b.exe"},
        {"game/12/dlcs", QString(), [](auto &r) { r.setDlcs(12, R"([{"version_code":"1"}])"); },
         [](auto &r) { return QString::fromStdString(r.dlcs(12)); }, R"([{"version_code":"1"}])",
         R"([{"version_code":"1"}])"},
        {"game/lastGameId", 0, [](auto &r) { r.setLastGameId(12); },
         [](auto &r) { return r.lastGameId(); }, 12, 12},
        {"game/131/lastGameId", 131, [](auto &r) { r.setGroupLastGameId(132); },
         [](auto &r) { return r.groupLastGameId(); }, 132, 132},
        {"game/101/NuboInstalled", false, [](auto &r) { r.setNuboInstalled(true); },
         [](auto &r) { return r.isNuboInstalled(); }, true, true},
        {"game/V63CurrentVolume", 0, [](auto &r) { r.setV63CurrentVolume(2); },
         [](auto &r) { return r.v63CurrentVolume(); }, 2, 2},
    };

    const auto repo = repository();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_EQ(row.read(*repo), row.absent);
        row.write(*repo);
        EXPECT_EQ(row.read(*repo), row.read2);
    }
    repo->uninit();
    const auto onDisk = freshSettings();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        QVariant value = onDisk->value(row.key);
        ASSERT_TRUE(value.isValid());
        value.convert(row.stored.userType());
        EXPECT_EQ(value, row.stored);
    }
}

TEST_F(RepositoryStoreTest, ReadOnlyChannelKeys)
{
    {
        const auto repo = repository();
        EXPECT_EQ(repo->channel(), "platform");
        EXPECT_EQ(repo->subChannel(), "");
        EXPECT_FALSE(repo->channelInnerUsage());
        EXPECT_EQ(repo->windowDefaultSize(), QSize(1427, 823));
        EXPECT_EQ(repo->defaultWindowSize(), QSize(1299, 751));
        EXPECT_FALSE(repo->subChannelHideFunction());
        EXPECT_EQ(repo->language(), "zh_Hans");
        EXPECT_EQ(repo->locale(), "zh-CN");
    }
    resetStore();
    presetStore({{"setting/channel/channel", "a:b:c"},
                 {"setting/channel/innerUsage", true},
                 {"setting/channel/gameid", "37"},
                 {"setting/DebugWebViewDomain", "dev.example"},
                 {"setting/subChannelHideFunction", 1}});
    const auto repo = repository();
    EXPECT_EQ(repo->channel(), "a:b:c");
    EXPECT_EQ(repo->subChannel(), "b:c");
    EXPECT_TRUE(repo->channelInnerUsage());
    EXPECT_EQ(repo->channelGameId(), "37");
    EXPECT_EQ(repo->windowDefaultSize(), QSize(1299, 751));
    EXPECT_EQ(repo->debugWebViewDomain(), "dev.example");
    EXPECT_TRUE(repo->subChannelHideFunction());
}

// The language a switch stored is the next start's; one the client ships no catalogue for (a
// code of another client, a hand edit) is not taken: its texts would show as their keys.
TEST_F(RepositoryStoreTest, TheInterfaceLanguageIsTheStoredChoiceOfTheLastSwitch)
{
    struct Case
    {
        const char *stored; // nullptr: nothing stored
        const char *language;
    };
    const Case cases[] = {
        // shipped
        {"en", "en"},
        {"pt_BR", "pt_BR"},
        {"zh_Hant", "zh_Hant"},
        {"zh_Hans", "zh_Hans"},
        // well-formed, no catalogue
        {"xx", "zh_Hans"},
        {"de_AT", "zh_Hans"},
        {"zh_CN", "zh_Hans"},
        {"pt_PT", "zh_Hans"},
        // malformed
        {"../../x", "zh_Hans"},
        {"en/../de", "zh_Hans"},
        {"EN", "zh_Hans"},
        {"en.qm", "zh_Hans"},
        {" en", "zh_Hans"},
        // none
        {"", "zh_Hans"},
        {nullptr, "zh_Hans"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        resetStore();
        if (c.stored)
            presetStore({{"setting/i18n", QString::fromUtf8(c.stored)}});
        EXPECT_EQ(repository()->language(), QString::fromUtf8(c.language));
    }

    // A switch takes effect at the next start, not in the running client.
    resetStore();
    presetStore({{"setting/i18n", "en"}});
    const auto running = repository();
    EXPECT_EQ(running->language(), "en");
    running->setI18n("de");
    EXPECT_EQ(running->language(), "en");
    running->uninit();
    restart();
    EXPECT_EQ(repository()->language(), "de");
}

TEST_F(RepositoryStoreTest, ChannelReleaseFollowsTheHomeKind)
{
    struct Case
    {
        const char *name;
        QList<QPair<QString, QVariant>> preset;
        bool released;
    };
    const Case cases[] = {
        {"nothing stored", {}, true},
        {"release mark", {{"setting/channel/release", true}, {"setting/homeEnum", 2}}, true},
        {"full platform home", {{"setting/homeEnum", 1}}, true},
        {"single-game home", {{"setting/homeEnum", 2}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        presetStore(c.preset);
        const auto repo = repository();
        EXPECT_EQ(repo->isChannelReleased(), c.released);
        repo->setChannelRelease();
        EXPECT_TRUE(repo->isChannelReleased());
    }
}

TEST_F(RepositoryStoreTest, SmallRulesOfTheSettingKeys)
{
    const auto repo = repository();

    qint64 seconds = 77;
    EXPECT_FALSE(repo->behaviorDownloadContinueForBehavior(12, seconds));
    EXPECT_EQ(seconds, 77);
    repo->setBehaviorDownloadContinueForBehavior(12, 0);
    EXPECT_TRUE(repo->behaviorDownloadContinueForBehavior(12, seconds));
    EXPECT_EQ(seconds, 0);

    // Mark-once setters keep a present value.
    repo->setChannelTips();
    EXPECT_TRUE(repo->hasChannelTips());
    EXPECT_TRUE(repo->needSwitchAccountTips(4));
    repo->setSwitchAccountTipsClosed(4);
    repo->setSwitchAccountTipsClosed(4);
    EXPECT_FALSE(repo->needSwitchAccountTips(4));
    repo->uninit();
    EXPECT_EQ(freshSettings()->value("thirdpartyaccount/4/SwitchAccountTipsClosed").toString(),
              "true");

    // The process's id is made once; a new one every call, both upper case without braces.
    const std::string uuid = repo->processUuid();
    EXPECT_EQ(repo->processUuid(), uuid);
    EXPECT_NE(repo->newUuid(), repo->newUuid());
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(QString::fromStdString(uuid), QString::fromStdString(uuid).toUpper());
    EXPECT_EQ(uuid.find('{'), std::string::npos);
}

TEST_F(RepositoryStoreTest, SpeedLimitSignals)
{
    const auto repo = repository();
    QSignalSpy changed(repo.get(), &RepositoryModel::sigLimitDownloadSpeedChanged);

    repo->setLimitDownloadSpeed(false);
    repo->setLimitDownloadSpeedValue(4096);
    repo->uninit();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(freshSettings()->contains("setting/LimitDownloadSpeed"));
    EXPECT_FALSE(freshSettings()->contains("setting/LimitDownloadSpeedValue"));

    repo->setLimitDownloadSpeed(true);
    repo->setLimitDownloadSpeed(true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(repo->limitDownloadSpeed());
}

TEST_F(RepositoryStoreTest, UpgradeMarksAreTextsAndTheSyncingSettersReachTheDiskAtOnce)
{
    const auto repo = repository();
    repo->setUpgradeInstallerStatus();
    repo->setUpgradeInstallerStatus();
    repo->setUpgradeInstallerVersion("1.18.41.2");
    EXPECT_TRUE(storeBytes().contains("installerVersion=1.18.41.2\n"));
    repo->setUpgradeInstallerPreviousVersion("1.18.40.14");
    EXPECT_TRUE(storeBytes().contains("installerPreviousVersion=1.18.40.14\n"));
    repo->setUpgradeUnzippedSilentVersion("1.18.41.3");
    const QByteArray bytes = storeBytes();
    EXPECT_TRUE(bytes.contains("unzippedSilentVersion=1.18.41.3\n"));
    // Texts, as the launcher reads and writes them.
    EXPECT_TRUE(bytes.contains("installerStatus=2\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("installerErrorCount=0\n"));
    EXPECT_EQ(freshSettings()->value("upgrade/installerStatus").userType(), QMetaType::QString);
}

TEST_F(RepositoryStoreTest, AutoStartEntryFollowsTheStore)
{
    const QString program = "/opt/Zorva Games/1.18.40.14/ZorvaGamesInstaller";
    RepositoryModel repo(program);

    EXPECT_FALSE(repo.autoRun());
    repo.uninit();
    EXPECT_EQ(freshSettings()->value("setting/autoRun").toString(), "false");

    repo.setAutoRunPath("1.18.41.2"); // while off: nothing
    EXPECT_FALSE(QFile::exists(autostartFile()));

    repo.setAutoRun(true);
    EXPECT_TRUE(repo.autoRun());
    EXPECT_EQ(autostartCommand(), QStringList({program, "--auto"}));

    repo.setAutoRunPath("1.18.41.2");
    EXPECT_EQ(autostartCommand(),
              QStringList({"/opt/Zorva Games/1.18.41.2/ZorvaGamesInstaller", "--auto"}));
    for (const char *bad :
         {"../x", "1.18.41.2\" --evil", "1.18.41", "1.18.41.2/../x", "", "1.18.41.3\n"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        repo.setAutoRunPath(bad);
        EXPECT_EQ(autostartCommand(),
                  QStringList({"/opt/Zorva Games/1.18.41.2/ZorvaGamesInstaller", "--auto"}));
        EXPECT_EQ(log.lines(spdlog::level::warn).size(), 1u);
    }

    // The player turned the entry off by other means.
    QFile entry(autostartFile());
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_FALSE(repo.autoRun());
    repo.setAutoRun(true);
    EXPECT_TRUE(repo.autoRun());
    QFile::remove(autostartFile());
    EXPECT_FALSE(repo.autoRun());
    EXPECT_FALSE(repo.autoRun());

    repo.setAutoRun(true);
    repo.setAutoRun(false);
    EXPECT_FALSE(QFile::exists(autostartFile()));
    EXPECT_FALSE(repo.autoRun());
}

TEST_F(RepositoryStoreTest, JsonValuesAreStoredAsBase64OfTheirJsonText)
{
    const auto repo = repository();
    QuickAccessTip tip;
    tip.message = "Zorva 攻略 😀";
    tip.display_count = 3;
    repo->setQuickAccessTip(12, tip);
    repo->uninit();
    const QByteArray stored = freshSettings()->value("game/12/QuickAccessTip").toByteArray();
    EXPECT_EQ(QByteArray::fromBase64(stored),
              "{\n\"app_id\": 0,\n\"app_quick_access_id\": 0,\n\"begin_time\": 0,\n"
              "\"create_time\": 0,\n\"display_count\": 3,\n\"display_cycle\": 0,\n"
              "\"display_level\": 0,\n\"end_time\": 0,\n\"id\": 0,\n\"last_show_time\": 0,\n"
              "\"message\": \"Zorva \\u653b\\u7565 \\ud83d\\ude00\",\n\"update_time\": 0\n}");
    EXPECT_EQ(repo->quickAccessTip(12).message, tip.message);

    SettingSocialData social;
    social.invisible_to = 3;
    repo->setSetingSocial(social);
    EXPECT_EQ(repo->settingSocial().invisible_to, 3);
}

TEST_F(RepositoryStoreTest, UnreadableJsonValuesAreLoggedUnderTheirAccessor)
{
    const auto repo = repository();
    {
        LogCapture log;
        EXPECT_EQ(repo->settingSocial().invisible_to, 1);
        EXPECT_EQ(repo->quickAccess(12).quick_access.size(), 0u);
        EXPECT_TRUE(log.lines().empty());
    }
    presetStore({{"data/settingSocial", QByteArray("not json").toBase64()}});
    {
        LogCapture log;
        EXPECT_TRUE(repo->settingSocial().searchable);
        const std::vector<LogCapture::Line> errors = log.lines(spdlog::level::err);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].function, "RepositoryModel::settingSocial");
    }
    QuickAccessTip good;
    good.message = "kept";
    repo->setQuickAccessTip(12, good);
    {
        LogCapture log;
        QuickAccessTip bad;
        bad.message = "\xc3\x28";
        repo->setQuickAccessTip(12, bad);
        const std::vector<LogCapture::Line> errors = log.lines(spdlog::level::err);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].function, "RepositoryModel::setQuickAccessTip");
        EXPECT_EQ(repo->quickAccessTip(12).message, "kept");
    }
}

TEST_F(RepositoryStoreTest, SignInRecordIsSealed)
{
    const auto repo = repository();
    {
        LogCapture log;
        EXPECT_EQ(repo->tokenInfo().token, "");
        EXPECT_FALSE(repo->hasToken());
        EXPECT_TRUE(log.lines().empty());
    }
    UserInfo user;
    user.token = "sid-0123456789abcdef";
    user.userId = "42";
    user.name = "Zoë";
    user.type = 11;
    repo->setTokenInfo(user);
    EXPECT_TRUE(repo->hasToken());
    EXPECT_EQ(repo->tokenInfo().token, user.token);
    EXPECT_EQ(repo->tokenInfo().name, user.name);
    repo->uninit();

    const QByteArray plainJson = QByteArray::fromStdString(settings::storedJsonText(user));
    const QByteArray bytes = storeBytes();
    EXPECT_FALSE(bytes.contains("sid-0123456789abcdef"));
    EXPECT_FALSE(bytes.contains(plainJson.toBase64()));

    // Another key (a different user, a restored profile): the record cannot be opened.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + "/ZorvaGames/keys/user.key");
    {
        LogCapture log;
        EXPECT_EQ(repo->tokenInfo().token, "");
        const std::vector<LogCapture::Line> errors = log.lines(spdlog::level::err);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].function, "RepositoryModel::tokenInfo");
        EXPECT_FALSE(log.contains("sid-"));
    }

    repo->removeToken();
    EXPECT_FALSE(repo->hasToken());
}

TEST_F(RepositoryStoreTest, LegacyPlainSignInRecordIsReadAndSealedOnTheNextWrite)
{
    UserInfo user;
    user.token = "legacy-token";
    user.userId = "7";
    const QByteArray plainJson = QByteArray::fromStdString(settings::storedJsonText(user));
    presetStore({{"data/token", plainJson.toBase64()}});

    const auto repo = repository();
    UserInfo read = repo->tokenInfo();
    EXPECT_EQ(read.token, "legacy-token");
    read.name = "renamed";
    repo->setTokenInfo(read);
    repo->uninit();
    EXPECT_FALSE(storeBytes().contains(plainJson.toBase64()));
    EXPECT_FALSE(QByteArray::fromBase64(freshSettings()->value("data/token").toByteArray())
                     .contains("legacy-token"));
    EXPECT_EQ(repo->tokenInfo().name, "renamed");
}

TEST_F(RepositoryStoreTest, PlacesOutsideTheStore)
{
    const auto repo = repository();

    EXPECT_FALSE(repo->hasVarskBillcode());
    repo->setVarskBillcode();
    presetStore({{"setting/channel/channel", "other"}});
    repo->setVarskBillcode();
    const RegistryKey fingerprint(RegistryHive::CurrentUser,
                                  "SOFTWARE\\ZorvaGamesFingerprint\\varsk");
    EXPECT_TRUE(repo->hasVarskBillcode());
    EXPECT_EQ(fingerprint.string("billcode"), "platform");

    repo->setVarskDevice("dev-ü-1");
    EXPECT_EQ(repo->varskDevice(), "dev-ü-1");

    EXPECT_EQ(repo->guid(), "");
    RegistryKey machine(RegistryHive::LocalMachine, "SOFTWARE\\ZorvaGamesGuid\\setting");
    machine.setString("guid", "G-1");
    machine.setString("udid", "U-1");
    RegistryKey(RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString("InstallDate", "20240102");
    EXPECT_EQ(repo->guid(), "G-1");
    EXPECT_EQ(repo->udid(), "U-1");
    EXPECT_EQ(repo->installDate(), "20240102");
    EXPECT_EQ(repo->systemProductName(), repo->systemProductName().trimmed());

    const QString game = "/opt/My Game/bin/game";
    const RegistryKey preferences(RegistryHive::CurrentUser,
                                  "SOFTWARE\\Microsoft\\DirectX\\UserGpuPreferences");
    repo->setGpuPreference(game, "GpuPreference=2");
    EXPECT_EQ(preferences.string(game), "GpuPreference=2");
    EXPECT_FALSE(preferences.contains("/opt/My Game"));
    repo->removeGpuPreference(game);
    EXPECT_FALSE(preferences.contains(game));
}

TEST_F(RepositoryStoreTest, TwoThreadsShareTheStore)
{
    const auto repo = repository();
    writeFile("games/g12/file.bin", "x");
    repo->setInstallPath(12, path("games/g12"));
    constexpr int kRounds = 3000;

    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            repo->setVersionCode(12, QString("1.0.%1").arg(i));
            repo->checkedVersionCode(12);
            repo->setLastDownloadProgress(12, i % 100);
            repo->setUpgradeLauncherVersion(QString::number(i));
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        repo->setCurrentScene(i);
        repo->setLimitDownloadSpeedValue(i);
        repo->versionCode(12);
        repo->gameIds();
        if (i % 100 == 0)
            QCoreApplication::processEvents(); // lets the settings write back
    }
    worker.join();
    repo->uninit();

    const auto onDisk = freshSettings();
    EXPECT_EQ(onDisk->value("game/12/VersionCode").toString(), QString("1.0.%1").arg(kRounds - 1));
    EXPECT_EQ(onDisk->value("game/12/LastDownloadProgress").toInt(), (kRounds - 1) % 100);
    EXPECT_EQ(onDisk->value("upgrade/launcherVersion").toString(), QString::number(kRounds - 1));
    EXPECT_EQ(onDisk->value("setting/CurrentScene").toInt(), kRounds - 1);
    EXPECT_EQ(onDisk->value("setting/LimitDownloadSpeedValue").toInt(), kRounds - 1);
}
