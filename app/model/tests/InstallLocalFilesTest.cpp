// The files an install leaves in the game's folder, the desktop shortcut and the service's drop
// files, with the game library filled through the web API.
#include "GameRegularModel.h"
#include "InstallTestSupport.h"

#include "AesCommon.h"
#include "EnvironmentOverride.h"
#include "File.h"
#include "Locations.h"

#include "T559Model.h"
#include "UserSessionModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace {

quint32 le32(const QByteArray &bytes, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// AES-256-CBC with the encoder's key and IV of game 95.
QByteArray decryptMarker(const QByteArray &ciphertext)
{
    const std::string key = aes::keyFor(95, false);
    const std::string iv = aes::iv();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    QByteArray plain(ciphertext.size() + 16, '\0');
    int written = 0;
    int last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char *>(key.data()),
                           reinterpret_cast<const unsigned char *>(iv.data()))
            != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()),
                             &written, reinterpret_cast<const unsigned char *>(ciphertext.data()),
                             ciphertext.size())
               != 1
        || EVP_DecryptFinal_ex(context.get(),
                               reinterpret_cast<unsigned char *>(plain.data()) + written, &last)
               != 1)
        return "<undecryptable>";
    plain.resize(written + last);
    return plain;
}

} // namespace

// The service's drop files lie in the machine root: each case has one of its own, so that none
// finds a file an earlier case left for the service.
class InstallLocalFilesTest : public InstallTest
{
protected:
    // The game's install folder in the sandbox, recorded as its install path.
    QString installFolder(int gameId)
    {
        const QString folder = path(QStringLiteral("games/%1").arg(gameId));
        QDir().mkpath(folder);
        repository->setInstallPath(gameId, folder);
        return folder;
    }

    QString dropFile(int gameId, const char *name) const
    {
        return Util::File::serviceGamesFolder() + QString::number(gameId) + QLatin1Char('/')
               + QLatin1String(name);
    }

    static QString iconOf(int gameId)
    {
        return Util::File::writeLocation(Util::File::kIcon) + QStringLiteral("/%1.ico").arg(gameId);
    }

private:
    const EnvironmentOverride m_machineRoot{"ZORVA_MACHINE_ROOT", path(QStringLiteral("machine"))};
};

// ---- write_local_file ----

TEST_F(InstallLocalFilesTest, SubChannelComesFromTheFirstSourceThatApplies)
{
    struct Case
    {
        const char *name;
        int gameId;
        std::string channel;
        QString channelGameId;
        QString launchChannel; // empty: none
        const char *projectCode;
        const char *appChannel;
        QByteArray expected; // empty: nothing written
    };
    const Case cases[] = {
        {"launch channel", 12, "mkt-u26-official", "", "lc7", "", "gac", "lc7\n"},
        {"launch channel under the project's own channel", 12, "mkt-u26-official", "", "lc7", "u26",
         "gac", "gac\n"},
        {"client channel with a sub-channel", 12, "mkt-x-official:sub7", "12", "", "", "gac",
         "sub7\n"},
        {"client channel without a sub-channel", 12, "mkt-x-official", "12", "", "", "gac", ""},
        {"channel game id on the platform channel", 12, "platform", "12", "", "", "gac", "gac\n"},
        {"channel game id that is no number", 12, "mkt-x-official:sub7", "abc", "", "", "gac",
         "gac\n"},
        {"V63 volume on a V63 channel", 81, "mkt-v63-official", "", "", "", "gac", ""},
        {"empty game_appchannel", 12, "platform", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("setting/channel/channel"), QString::fromStdString(c.channel));
        setting(QStringLiteral("setting/channel/gameid"), c.channelGameId);
        if (c.launchChannel.isEmpty())
            repository->removeLaunchChannel(c.gameId);
        else
            repository->setLaunchChannel(c.gameId, c.launchChannel);
        const QByteArray members
            = QByteArray("\"game_id\":\"") + c.projectCode + "\",\"game_appchannel\":\""
              + c.appChannel
              + "\",\"install_script\":{\"write_local_file\":["
                "{\"path\":\"cfg/channel.txt\",\"type\":1,\"value\":\"\"},"
                "{\"path\":\"cfg\\\\deep\\\\sub.txt\",\"type\":1,\"value\":\"\"},"
                "{\"path\":\"cfg/other.txt\",\"type\":2,\"value\":\"x\"}]}";
        ASSERT_TRUE(fetchBrief("[{\"app_id\":" + QByteArray::number(c.gameId) + "}]"));
        ASSERT_TRUE(fetchDetail(c.gameId, members));
        const QString folder = installFolder(c.gameId);
        QDir(folder + "/cfg").removeRecursively();

        model->writeLocalFile(c.gameId);

        if (c.expected.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(folder + "/cfg/channel.txt"));
        } else {
            EXPECT_EQ(readAll(folder + "/cfg/channel.txt"), c.expected);
            EXPECT_EQ(readAll(folder + "/cfg/deep/sub.txt"), c.expected);
        }
        EXPECT_FALSE(QFileInfo::exists(folder + "/cfg/other.txt"));
    }
}

TEST_F(InstallLocalFilesTest, WriteLocalFileSkipsAnEntryThatLeavesTheInstallFolder)
{
    LogCapture log;
    ASSERT_TRUE(fetchDetail(12,
                            "\"game_appchannel\":\"gac\",\"install_script\":{\"write_local_file\":["
                            "{\"path\":\"../escaped.txt\",\"type\":1},"
                            "{\"path\":\"/tmp/absolute.txt\",\"type\":1},"
                            "{\"path\":\"kept.txt\",\"type\":1}]}"));
    const QString folder = installFolder(12);

    model->writeLocalFile(12);

    EXPECT_FALSE(QFileInfo::exists(folder + "/../escaped.txt"));
    EXPECT_EQ(readAll(folder + "/kept.txt"), "gac\n");
    EXPECT_EQ(log.count("write_local_file path ../escaped.txt refused for gameId 12"), 1)
        << log.text();
    EXPECT_EQ(log.count("write_local_file path /tmp/absolute.txt refused"), 1) << log.text();
}

TEST_F(InstallLocalFilesTest, StagedT559EngineGetsTheLastWin64rFolderRenamed)
{
    ASSERT_TRUE(fetchDetail(37,
                            "\"game_appchannel\":\"gac\",\"install_script\":{\"write_local_file\":["
                            "{\"path\":\"Win64r/Engine/Win64r/channel.ini\",\"type\":1}]}"));
    const QString folder = installFolder(37);
    ModelProvider::getModel<T559Model>()->applyGreyControl(true, {100, 100, 100});

    model->writeLocalFile(37);

    EXPECT_EQ(readAll(folder + "/Win64r/Engine/Win64rh/channel.ini"), "gac\n");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Win64r/Engine/Win64r/channel.ini"));
}

TEST_F(InstallLocalFilesTest, R418StartParamIsRewrittenWithTheCurrentPackage)
{
    ASSERT_TRUE(fetchDetail(36, "\"multi_pkg_support\":true,\"multi_pkg_info\":["
                                "{\"pkg_index\":\"a\",\"content_index\":\"ci-a\"},"
                                "{\"pkg_index\":\"b\",\"content_index\":\"ci-b\"}]"));
    const QString folder = installFolder(36);
    const QString target = folder + "/LocalData/Patch/b22efae1d67494d7b728c8c0f8cd11fb";
    writeFile(QDir(path()).relativeFilePath(target), "old content, longer than the new one");
    repository->setPkgIndex(36, QStringLiteral("b"));

    model->writeR418StartParam(36);

    EXPECT_EQ(readAll(target), "ci-b");
}

// ---- the Y38 account markers ----

TEST_F(InstallLocalFilesTest, Y38MarkersHoldTheEncryptedAccountAtTheirTrailer)
{
    struct Case
    {
        const char *name;
        bool signedIn;
        QByteArray plaintext;
    };
    const Case cases[] = {
        {"signed out", false, "zorvagames"},
        {"signed in", true, "sdkuid:u-77;accountname:Player One"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = installFolder(95);
        QDir(folder).removeRecursively();
        if (c.signedIn) {
            repository->setSdkuid(QStringLiteral("u-77"));
            UserInfo user;
            user.token = "token";
            user.userId = "1001";
            user.account_name = "Player One";
            repository->setTokenInfo(user);
            ModelProvider::getModel<UserSessionModel>()->loadSession();
        }

        model->writeY38MarkerFileIfNeeded(95);

        const struct
        {
            const char *file;
            int size;
        } markers[] = {
            {"/Virelle_Data/StreamingAssets/AssetsNotPatch/Blocks/vfc_2999", 1048576},
            {"/Virelle_Data/StreamingAssets/NoAB/res", 65536},
        };
        for (const auto &marker : markers) {
            SCOPED_TRACE(marker.file);
            const QByteArray block = readAll(folder + marker.file);
            ASSERT_EQ(block.size(), marker.size);
            const quint32 p = le32(block, marker.size - 12);
            const quint32 n = le32(block, marker.size - 4);
            EXPECT_EQ(block.mid(marker.size - 8, 4), "VROZ");
            EXPECT_EQ(n % 16, 0u);
            EXPECT_LE(qint64(p) + n, marker.size - 12);
            EXPECT_EQ(decryptMarker(block.mid(int(p), int(n))), c.plaintext);
        }
    }
}

TEST_F(InstallLocalFilesTest, Y38StartPreparationWritesTheMarkersOnce)
{
    const QString folder = installFolder(95);
    const QString vfc = folder + "/Virelle_Data/StreamingAssets/AssetsNotPatch/Blocks/vfc_2999";
    const QString res = folder + "/Virelle_Data/StreamingAssets/NoAB/res";
    games->preparationStartY38(95);
    ASSERT_EQ(QFile(vfc).size(), 1048576);
    const QByteArray first = readAll(vfc);
    const QByteArray second = readAll(res);

    model->writeY38MarkerFileIfNeeded(95);

    EXPECT_EQ(readAll(vfc), first);
    EXPECT_EQ(readAll(res), second);

    const QString other = installFolder(12);
    model->writeY38MarkerFileIfNeeded(12);
    EXPECT_FALSE(QFileInfo::exists(other + "/Virelle_Data"));
}

// ---- localIpcSetting.json ----

TEST_F(InstallLocalFilesTest, LocalIpcSettingIsCopiedOnceIntoItsFolder)
{
    const QByteArray shipped
        = readAll(QCoreApplication::applicationDirPath() + "/localIpcSetting.json");
    ASSERT_NE(shipped, "<missing>");
    ASSERT_TRUE(fetchDetail(12, "\"extend_data\":{\"local_ipc_setting_path\":\"bin\\\\cfg\"}"));
    const QString folder = installFolder(12);
    const QString target = folder + "/bin/cfg/localIpcSetting.json";

    model->copyLocalIpcSettingIfNeeded(12);
    EXPECT_EQ(readAll(target), shipped);

    writeFile(QDir(path()).relativeFilePath(target), "the game's own");
    model->copyLocalIpcSettingIfNeeded(12);
    EXPECT_EQ(readAll(target), "the game's own");
}

TEST_F(InstallLocalFilesTest, LocalIpcSettingPathOutsideTheFolderIsRefused)
{
    LogCapture log;
    ASSERT_TRUE(fetchDetail(12, "\"extend_data\":{\"local_ipc_setting_path\":\"../outside\"}"));
    const QString folder = installFolder(12);

    model->copyLocalIpcSettingIfNeeded(12);

    EXPECT_FALSE(QFileInfo::exists(folder + "/../outside"));
    EXPECT_EQ(log.count("copyLocalIpcSettingIfNeeded: local_ipc_setting_path ../outside refused"),
              1)
        << log.text();
}

// ---- the service's drop files ----

TEST_F(InstallLocalFilesTest, InstallDropFileIsTheServiceJsonByteForByte)
{
    ASSERT_TRUE(fetchDetail(
        12, "\"display_name\":\"\xc3\x9cmlaut Quest\",\"developer\":\"Zorva \xf0\x9f\x8e\xae\""));

    model->createInstallFileForServer(12);

    const QByteArray expected
        = "{\n\"DisplayIcon\": \"" + iconOf(12).toUtf8()
          + "\",\n\"DisplayName\": \"\\u00dcmlaut Quest\",\n\"GameId\": \"12\",\n"
            "\"Publisher\": \"Zorva \\ud83c\\udfae\"\n}\n";
    EXPECT_EQ(readAll(dropFile(12, "install")), expected);
}

TEST_F(InstallLocalFilesTest, DropFilesAreLeftAloneWhileTheServiceHasNotTakenThem)
{
    ASSERT_TRUE(fetchDetail(12, "\"display_name\":\"First\""));
    model->createInstallFileForServer(12);
    const QByteArray first = readAll(dropFile(12, "install"));
    writeFile(QDir(path()).relativeFilePath(dropFile(12, "uninstall")), "pending");

    ASSERT_TRUE(fetchDetail(12, "\"display_name\":\"Second\""));
    model->createInstallFileForServer(12);
    model->createUninstallFileForServer(12);

    EXPECT_EQ(readAll(dropFile(12, "install")), first);
    EXPECT_EQ(readAll(dropFile(12, "uninstall")), "pending");
}

TEST_F(InstallLocalFilesTest, DropFilesOfTheGamesThatTakeNone)
{
    struct Case
    {
        int gameId;
        bool install;
        bool uninstall;
    };
    const Case cases[] = {{1, false, false}, {37, false, true}, {12, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gameId);
        model->createInstallFileForServer(c.gameId);
        model->createUninstallFileForServer(c.gameId);
        EXPECT_EQ(QFileInfo::exists(dropFile(c.gameId, "install")), c.install);
        EXPECT_EQ(QFileInfo::exists(dropFile(c.gameId, "uninstall")), c.uninstall);
    }
    EXPECT_EQ(readAll(dropFile(37, "uninstall")), "\n");
}

TEST_F(InstallLocalFilesTest, SecondV63VolumeWithoutItsOwnIconTakesTheFirstOne)
{
    model->createInstallFileForServer(81);
    EXPECT_TRUE(readAll(dropFile(81, "install"))
                    .contains("\"DisplayIcon\": \"" + iconOf(1).toUtf8() + "\""));

    QFile::remove(dropFile(81, "install"));
    writeFile(QDir(path()).relativeFilePath(iconOf(81)), "icon");
    model->createInstallFileForServer(81);
    EXPECT_TRUE(readAll(dropFile(81, "install"))
                    .contains("\"DisplayIcon\": \"" + iconOf(81).toUtf8() + "\""));
}

// ---- the desktop shortcut ----

TEST_F(InstallLocalFilesTest, ShortcutRebuildDecision)
{
    struct Case
    {
        const char *name;
        bool checkExist;
        bool installed;
        bool forced;
        bool shortcutPresent;
        bool rebuilt;
    };
    const Case cases[] = {
        {"always without the check", false, true, false, true, true},
        {"first install", true, false, false, false, true},
        {"update with the rebuild flag", true, true, true, true, true},
        {"update, shortcut present", true, true, false, true, false},
        {"update, shortcut deleted by the user", true, true, false, false, false},
    };
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fetchDetail(12, "\"display_name\":\"Sample Quest\""));
        server.script("GET", "/app/v1/file_distribution/main_content_difference",
                      apiReply(200, c.forced ? "{\"rebuild_shortcut\":1}" : "{}"));
        ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameUpdateInfo({"12", "", "", "", "", ""}, done); }));
        const QString folder = installFolder(12);
        if (c.installed) {
            writeFile(QDir(path()).relativeFilePath(folder + "/game.bin"), "x");
            repository->setVersionCode(12, QStringLiteral("1.0"));
        } else {
            repository->setVersionCode(12, QString());
        }
        const QString shortcut = desktop + "/Sample Quest.desktop";
        QFile::remove(shortcut);
        if (c.shortcutPresent)
            writeFile(QDir(path()).relativeFilePath(shortcut), "old");
        repository->setShortcutPath(12, c.shortcutPresent ? shortcut : QString());

        model->createDesktopShortcut(12, c.checkExist);

        const QByteArray content = readAll(shortcut);
        if (c.rebuilt) {
            EXPECT_TRUE(content.contains("zorvagames://mygame/?gameId=12")) << content.constData();
            EXPECT_EQ(repository->shortcutPath(12), shortcut);
            EXPECT_TRUE(QFileInfo::exists(repository->startMenuPath(12)));
        } else {
            EXPECT_EQ(content, c.shortcutPresent ? QByteArray("old") : QByteArray("<missing>"));
        }
    }
}

// The icon is fetched off the calling thread: the shortcut is there while the icon's request is
// still held, and the icon follows once it is answered.
TEST_F(InstallLocalFilesTest, SecondV63VolumeSharesTheFirstVolumesShortcutAndIconWhichArrivesLater)
{
    DevServer::Reply icon;
    icon.body = "served icon bytes";
    icon.hold = QStringLiteral("icon");
    server.script("GET", "/icons/v63.ico", icon);
    ASSERT_TRUE(fetchDetail(1, "\"display_name\":\"Volume One\",\"app_build_pkg_icon\":\""
                                   + server.httpsUrl("/icons/v63.ico").toUtf8() + "\""));
    ASSERT_TRUE(fetchDetail(81, "\"display_name\":\"Volume Two\""));

    model->createDesktopShortcut(81, false);

    const QString shortcut = repository->shortcutPath(81);
    EXPECT_TRUE(shortcut.endsWith("/Volume One.desktop")) << shortcut.toStdString();
    EXPECT_TRUE(readAll(shortcut).contains("zorvagames://mygame/?gameId=1"));
    EXPECT_TRUE(readAll(shortcut).contains(iconOf(1).toUtf8()));
    EXPECT_TRUE(repository->shortcutPath(1).isEmpty());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("icon")));
    EXPECT_FALSE(QFileInfo::exists(iconOf(1)));
    server.release(QStringLiteral("icon"));
    EXPECT_TRUE(waitUntil([&] { return readAll(iconOf(1)) == "served icon bytes"; }));
}
