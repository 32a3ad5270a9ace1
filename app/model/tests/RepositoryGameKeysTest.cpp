#include "ModelTestSupport.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class RepositoryGameKeysTest : public ModelTest
{
protected:
    // The T559 title with three packages, none stored as current.
    void prepareT559(bool multiPkgSupport = true)
    {
        // With the level at 1 the current package is "mid", the second entry. It is resolved when
        // first needed, as no index is stored yet.
        games->setPackages(37, multiPkgSupport, {package("low"), package("mid"), package("high")});
    }

    // Closes the store before reading, so the result is what reached the disk. Keys of packages
    // appear with their group, as in "high/InstallPath", and the sort is case-sensitive, which
    // puts upper-case names first.
    QStringList keysOf(int gameId)
    {
        repository()->uninit();
        const auto onDisk = freshSettings();
        onDisk->beginGroup(QString("game/%1").arg(gameId));
        QStringList keys = onDisk->allKeys();
        keys.sort();
        return keys;
    }

    // An installed game in <sandbox>/<parent>/<name> with a file, a version and the keys that a
    // missing folder clears.
    QString installGame(int gameId, const QString &parent, const QString &name = "game")
    {
        const QString folder = path(parent + "/" + name);
        // The file is written before the version is set, so the folder is already in place when
        // the install is recorded.
        writeFile(parent + "/" + name + "/data.bin", "x");
        const auto repo = repository();
        repo->setInstallPath(gameId, folder);
        repo->setVersionCode(gameId, "1.0");
        repo->setLastDownloadProgress(gameId, 100);
        repo->setUpdateVersionCode(gameId, "1.1");
        repo->setTargetDlcs(gameId, "[]");
        return folder;
    }
};

} // namespace

TEST_F(RepositoryGameKeysTest, PerPackageRuleChoosesTheKeyForm)
{
    struct Case
    {
        const char *name;
        int gameId;
        bool multiPkgSupport;
        QString package;
        QString key;
    };
    // The package becomes part of the key only for the T559 game with package support. In the
    // other rows a package may be passed, but it must not change the key.
    const Case cases[] = {
        {"T559 with packages, current package", 37, true, "", "game/37/mid/InstallPath"},
        {"T559 with packages, given package", 37, true, "high", "game/37/high/InstallPath"},
        {"T559 without packages", 37, false, "high", "game/37/InstallPath"},
        {"other multi-package game", 12, true, "high", "game/12/InstallPath"},
        {"ordinary game", 12, false, "", "game/12/InstallPath"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left by an earlier row could satisfy a later one, since several rows share a game
        // id.
        resetStore();
        games->setPackages(c.gameId, c.multiPkgSupport,
                           {package("low"), package("mid"), package("high")});
        const auto repo = repository();
        repo->setInstallPath(c.gameId, "/games/x", c.package);
        repo->uninit();
        EXPECT_EQ(freshSettings()->value(c.key).toString(), "/games/x");
        EXPECT_EQ(repo->installPath(c.gameId, c.package), "/games/x");
    }
}

TEST_F(RepositoryGameKeysTest, CurrentPackageIsResolvedAndStored)
{
    struct Case
    {
        const char *name;
        int gameId;
        int level;
        std::vector<MultiPkgInfo> packages;
        QString expected;
        bool stored;
    };
    // For T559 the level is an index into the packages: 1 of {a, b} gives "b", and 2 gives an
    // empty index that is still stored. Other games take the recommended entry; the fallback to
    // the first entry is returned but not stored, so a later recommendation can still win.
    const Case cases[] = {
        {"T559 level 0", 37, 0, {package("a"), package("b")}, "a", true},
        {"T559 level 1", 37, 1, {package("a"), package("b")}, "b", true},
        {"T559 level beyond the list", 37, 2, {package("a"), package("b")}, "", true},
        {"recommended entry", 12, 0, {package("a"), package("b", true)}, "b", true},
        {"nothing recommended", 12, 0, {package("a"), package("b")}, "a", false},
        {"no packages", 12, 0, {}, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t559->level = c.level;
        games->setPackages(c.gameId, true, c.packages);
        resetStore();
        const auto repo = repository();
        EXPECT_EQ(repo->pkgIndex(c.gameId), c.expected);
        repo->uninit();
        EXPECT_EQ(freshSettings()->contains(QString("game/%1/PkgIndex").arg(c.gameId)), c.stored);
    }

    // Game 12 has no packages after the last row, so this shows that an index set explicitly is
    // returned without being looked up in the list.
    const auto repo = repository();
    repo->setPkgIndex(12, "chosen");
    EXPECT_EQ(repo->pkgIndex(12), "chosen");
}

TEST_F(RepositoryGameKeysTest, T559GameIsKnownWithoutAskingForItsOwnIds)
{
    const auto repo = repository();
    EXPECT_TRUE(repo->isT559Game(37));
    EXPECT_TRUE(repo->isT559Game(69));
    // The ids 37 and 69 are recognised without a call to the T559 model. The next two checks, for
    // 70 and 12, each ask it once, which makes the count 2.
    EXPECT_EQ(t559->downloadIdCalls, 0);
    t559->downloadId = 70;
    EXPECT_TRUE(repo->isT559Game(70));
    EXPECT_FALSE(repo->isT559Game(12));
    EXPECT_EQ(t559->downloadIdCalls, 2);
}

TEST_F(RepositoryGameKeysTest, RealT559ModelFollowsTheChannelWithoutDeadlock)
{
    // Has to be set before the first repository() call below, so that the repository meets the
    // real model.
    realT559 = true;
    {
        QDir().mkpath(QFileInfo(storeFile()).absolutePath());
        // The inner block ends this object's life before the repository opens the store; its
        // destructor writes the channel to the file.
        QSettings preset(storeFile(), QSettings::IniFormat);
        preset.setValue("setting/channel/channel", "mkt-t559-hzcs");
    }
    games->setPackages(70, true, {package("p0"), package("p1")});
    const auto repo = repository();
    EXPECT_TRUE(repo->isT559Game(70));
    EXPECT_FALSE(repo->isT559Game(69 + 2));

    // One thread writes while the other reads, and both need the current package of game 70. A
    // deadlock between the models would show as a test that never ends.
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            repo->setLastDownloadProgress(70, i);
    });
    for (int i = 0; i < 200; ++i)
        repo->installPath(70);
    // After the join the worker's last write, 199, is certain to be done, and that is the value
    // looked for below.
    worker.join();
    // The package at the machine's recommended level; a level beyond the list gives none.
    const int level = ModelProvider::getModel<T559Model>()->GetRecommendLevel(false);
    const QString chosen = level == 0 ? "p0" : level == 1 ? "p1" : "";
    EXPECT_EQ(repo->pkgIndex(70), chosen);
    repo->uninit();
    // An empty package adds no level, so its slash is left out too: game/70/LastDownloadProgress
    // as against game/70/p1/LastDownloadProgress.
    EXPECT_EQ(freshSettings()->value("game/70/" + chosen + (chosen.isEmpty() ? "" : "/")
                                     + "LastDownloadProgress").toInt(),
              199);
}

TEST_F(RepositoryGameKeysTest, VersionsOfGamesWhoseFolderIsGone)
{
    const auto repo = repository();
    // These ids keep their version even though the folder has been deleted and its parent is still
    // there, the situation that clears game 12 below.
    for (const int gameId : {1, 28, 36, 37, 46}) {
        SCOPED_TRACE(gameId);
        const QString folder = installGame(gameId, QString("drive%1").arg(gameId));
        // Keeps the parent folder from being empty, as an empty one would count as an absent drive
        // and the test would pass for another reason.
        writeFile(QString("drive%1/other").arg(gameId), "y");
        QDir(folder).removeRecursively();
        EXPECT_EQ(repo->versionCode(gameId), "1.0");
    }

    // Deleted from a drive that is there: the game is no longer installed.
    const QString folder = installGame(12, "disk");
    writeFile("disk/other-game/file", "y");
    QDir(folder).removeRecursively();
    EXPECT_EQ(repo->versionCode(12), "");
    // Progress, versions and DLC targets are cleared, but both paths stay, so the place of the old
    // install is still known.
    EXPECT_EQ(keysOf(12), QStringList({"InstallPath", "LastInstallPath"}));
}

TEST_F(RepositoryGameKeysTest, AbsentDriveKeepsTheInstall)
{
    const auto repo = repository();
    struct Case
    {
        const char *name;
        std::function<void(const QString &parent)> makeAbsent;
    };
    // A missing parent and an empty one both count as a drive that is not there; an empty folder
    // is what a mount point looks like with nothing mounted.
    const Case cases[] = {
        {"parent missing",
         [](const QString &parent) {
             QDir(parent).removeRecursively();
         }},
        {"parent empty",
         [](const QString &parent) {
             QDir(parent).removeRecursively();
             QDir().mkpath(parent);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = installGame(12, "mount");
        c.makeAbsent(path("mount"));
        // The checked version reads as empty while the drive is away, but the stored keys below
        // must be untouched.
        EXPECT_EQ(repo->versionCode(12), "");
        EXPECT_EQ(repo->gameVersionCode(12), "1.0");
        EXPECT_EQ(repo->updateVersionCode(12), "1.1");
        EXPECT_EQ(repo->lastDownloadProgress(12), 100);
        EXPECT_EQ(repo->targetDlcs(12), "[]");

        writeFile("mount/game/data.bin", "x"); // the drive is back
        // Works without a new install because nothing was cleared while the folder was away.
        EXPECT_EQ(repo->versionCode(12), "1.0");
    }

    // An emulator game has no folder of its own to check.
    installGame(8, "emu");
    games->setEmulatorGame(8);
    QDir(path("emu/game")).removeRecursively();
    // With another file in the parent, the deleted folder would clear an ordinary game; the
    // emulator flag is what keeps the version here.
    writeFile("emu/other", "y");
    EXPECT_EQ(repo->versionCode(8), "1.0");

    // Nothing to check, nothing touched.
    repo->setVersionCode(9, "2.0");
    EXPECT_EQ(repo->checkedVersionCode(9), "");
    EXPECT_EQ(repo->gameVersionCode(9), "2.0");
    EXPECT_EQ(repo->versionCode(10), "");
    // Asking for the version of an unknown game must not create keys for it.
    EXPECT_TRUE(keysOf(10).isEmpty());
}

TEST_F(RepositoryGameKeysTest, RemoveGameKeepsTheLastInstallPathOrOtherPackages)
{
    const auto repo = repository();
    installGame(12, "disk");
    repo->setUninstallFlag(12);
    repo->removeGame(12);
    // The uninstall flag goes along with the rest; only the last path outlives the removal.
    EXPECT_EQ(keysOf(12), QStringList{"LastInstallPath"});
    EXPECT_EQ(repo->lastInstallPath(12), path("disk/game"));

    prepareT559();
    repo->setInstallPath(37, "/t/high", "high");
    repo->setInstallPath(37, "/t/mid"); // the current package (level 1)
    repo->setUseDx11(37, false);
    repo->removeGame(37);
    // Only the current package's group is removed, here "mid" with its InstallPath. The "high"
    // package and the keys stored directly under the game stay.
    EXPECT_EQ(keysOf(37), QStringList({"DX11", "LastInstallPath", "PkgIndex", "high/InstallPath"}));
}

TEST_F(RepositoryGameKeysTest, RemoveGameWithoutAPackageIndexRemovesNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(RepositoryModel &)> makeIndex;
    };
    // Each case ends with an index that names no package. A removal that put such an index into
    // its group name would reach game/37 itself and take all packages with it.
    const Case cases[] = {
        {"level beyond the packages",
         [&](RepositoryModel &) {
             t559->level = 9;
         }},
        {"index \"/\"",
         [](RepositoryModel &repo) {
             repo.setPkgIndex(37, "/");
         }},
        {"index \"//\"",
         [](RepositoryModel &repo) {
             repo.setPkgIndex(37, "//");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        // The first case leaves the level at 9, so it is put back before the next one.
        t559->level = 1;
        prepareT559();
        const auto repo = repository();
        repo->setInstallPath(37, "/t/high", "high");
        repo->setUseDx11(37, false);
        c.makeIndex(*repo);
        repo->pkgIndex(37); // resolving may store the index; that is not the removal's doing
        const QStringList before = keysOf(37);
        // Makes sure there is something to lose, otherwise equal key lists would prove nothing.
        ASSERT_TRUE(before.contains("high/InstallPath"));
        repo->removeGame(37);
        EXPECT_EQ(keysOf(37), before);
    }
}

TEST_F(RepositoryGameKeysTest, VersionWrittenDuringTheFolderCheckIsKept)
{
    // An install writes its files, then its version; a check of the same game on another
    // thread must never clear the version after the files are there.
    const auto repo = repository();
    const QString folder = installGame(12, "disk");
    // A neighbour in the parent folder makes the drive count as present, so the check is in a
    // position to clear the version.
    writeFile("disk/other-game/file", "y");
    for (int round = 0; round < 300; ++round) {
        // Each round starts with an empty game folder and an old version, the state in which a
        // check running too long could clear what the install has just stored.
        QFile::remove(folder + "/data.bin");
        repo->setVersionCode(12, "old");
        std::atomic<int> ready{0};
        // A spin barrier: each thread counts itself in and waits until both have, so they start
        // nearly together. The 300 rounds give different interleavings a chance to occur.
        const auto together = [&ready] {
            ++ready;
            while (ready < 2) {
            }
        };
        std::thread check([&] {
            together();
            repo->checkedVersionCode(12);
        });
        std::thread install([&] {
            together();
            writeFile("disk/game/data.bin", "x");
            repo->setVersionCode(12, "new");
        });
        check.join();
        install.join();
        // Either order must end in "new". If the check clears first, the install writes
        // afterwards; if the install is first, the file is already there to be found.
        ASSERT_EQ(repo->gameVersionCode(12), "new") << "round " << round;
    }
}

TEST_F(RepositoryGameKeysTest, InstallPathsAreNormalised)
{
    const auto repo = repository();
    struct Case
    {
        QString given;
        QString stored;
    };
    // White space is trimmed at both ends of each path part but kept inside it, so "My Game"
    // survives. A trailing slash is dropped unless the path is the root.
    const Case cases[] = {
        {"/home/u/Games /My Game", "/home/u/Games/My Game"},
        {"/home/u/Games/", "/home/u/Games"},
        {"/", "/"},
        {" /home/u/ Games\t", "/home/u/Games"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        repo->setInstallPath(12, c.given);
        EXPECT_EQ(repo->installPath(12), c.stored);
        // The last path keeps the text exactly as given, without the clean-up applied to the
        // install path.
        EXPECT_EQ(repo->lastInstallPath(12), c.given);
    }
    repo->clearInstallPath(12);
    EXPECT_EQ(repo->installPath(12), "");
}

TEST_F(RepositoryGameKeysTest, GameIdsAndFlags)
{
    const auto repo = repository();
    EXPECT_EQ(repo->lastGameId(), 0);
    EXPECT_EQ(repo->groupLastGameId(), 131);
    // Some ids are mapped to another one: 81 is read back as 1.
    repo->setLastGameId(81);
    EXPECT_EQ(repo->lastGameId(), 1);

    repo->setUninstallFlag(5);
    // Writes past the repository: its store is closed first, and the local settings object saves
    // the value when it is destroyed on return, before the repository reads again.
    const auto raw = [&](const QString &key, const QVariant &value) {
        repo->uninit();
        QSettings direct(storeFile(), QSettings::IniFormat);
        direct.setValue(key, value);
    };
    raw("game/5/2/UninstallFlag", true);
    raw("game/7/VersionCode", "1.0");
    raw("game/3/InstallPath", "/games/three");
    raw("game/abc/launchChannel", "steam");
    raw("game/4/launchChannel", "web");
    raw("game/6/launchChannel", "");

    repo->clearUninstallFlags();
    EXPECT_FALSE(repo->uninstallFlag(5));
    repo->uninit();
    // Clearing covers the flag directly under the game; one nested a level deeper, as in game/5/2,
    // stays.
    EXPECT_TRUE(freshSettings()->contains("game/5/2/UninstallFlag"));

    // Of the games with keys only 7 has a version code; an install path alone, as for game 3, does
    // not list a game.
    EXPECT_EQ(repo->gameIds(), QList<int>{7});
    // Having the key is enough, even with an empty value as for game 6. The group "abc" is left
    // out because it is not a number.
    EXPECT_EQ(repo->launchChannelGameIds(), QList<int>({4, 6}));
}

TEST_F(RepositoryGameKeysTest, CompoundAccessors)
{
    const auto repo = repository();

    // Counts of 0 and 2 are below the limit and 3 is not, so the third recorded crash is the one
    // that changes the answer.
    EXPECT_TRUE(repo->isGameRunCrashedCountBelowLimit(12));
    repo->setGameRunCrashedCount(12);
    repo->setGameRunCrashedCount(12);
    EXPECT_TRUE(repo->isGameRunCrashedCountBelowLimit(12));
    repo->setGameRunCrashedCount(12);
    EXPECT_FALSE(repo->isGameRunCrashedCountBelowLimit(12));

    // Rules are appended with a bar after each, without a check for duplicates, so adding 7 twice
    // gives "7|7|".
    repo->setImplementedRules(7, 12);
    repo->setImplementedRules(7, 12);
    EXPECT_EQ(repo->implementedRules(12), "7|7|");

    repo->setMenuDlcOptionIds(12, {"3", "5", "9"});
    EXPECT_EQ(repo->menuDlcOptionIds(12), std::vector<std::string>({"3", "5", "9"}));
    // An empty list leaves the stored ids as they are. To clear them, a list holding one empty
    // string has to be passed.
    repo->setMenuDlcOptionIds(12, {});
    EXPECT_EQ(repo->menuDlcOptionIds(12), std::vector<std::string>({"3", "5", "9"}));
    repo->setMenuDlcOptionIds(12, {""});
    EXPECT_TRUE(repo->menuDlcOptionIds(12).empty());
    repo->uninit();
    EXPECT_EQ(freshSettings()->value("game/12/menuDlcOptionIds").toString(), "");

    // Turning the option off writes nothing when it was never on. Once it has been on, the key
    // stays after it is turned off.
    repo->setForceAria2cDownloadType(5, false);
    EXPECT_TRUE(keysOf(5).isEmpty());
    repo->setForceAria2cDownloadType(5, true);
    repo->setForceAria2cDownloadType(5, false);
    EXPECT_EQ(keysOf(5), QStringList{"ForceAria2cDownloadType"});

    // The return value tells whether the flag was set before the call, so the first call gives
    // false and the second true.
    EXPECT_FALSE(repo->setParticularFlag(12));
    EXPECT_TRUE(repo->setParticularFlag(12));
}

TEST_F(RepositoryGameKeysTest, StoredRecordsRoundTripWithNonAsciiText)
{
    const auto repo = repository();
    const QString info = QString::fromUtf8(R"({"app_id": 12, "display_name": "攻略 😀"})");
    repo->setGameInfo(12, info);
    EXPECT_EQ(repo->gameInfo(12), info);
    repo->uninit();
    // The record is stored as Base64 of its UTF-8 bytes, which keeps the settings file plain ASCII
    // whatever the text holds.
    EXPECT_EQ(QByteArray::fromBase64(freshSettings()->value("game/12/GameInfo").toByteArray()),
              info.toUtf8());
    repo->removeGameInfo(12);
    EXPECT_FALSE(repo->hasGameInfo(12));

    QuickAccessList list;
    QuickAccessItem item;
    item.name = "社区 ✓";
    item.bubble.message = "Новое";
    list.quick_access = {item};
    repo->setQuickAccess(12, list);
    const QuickAccessList read = repo->quickAccess(12);
    ASSERT_EQ(read.quick_access.size(), 1u);
    EXPECT_EQ(read.quick_access[0].name, item.name);
    EXPECT_EQ(read.quick_access[0].bubble.message, item.bubble.message);

    QuickAccessTip tip;
    tip.message = "🎮";
    tip.last_show_time = 1700000000;
    repo->setQuickAccessTip(12, tip);
    EXPECT_EQ(repo->quickAccessTip(12).message, tip.message);
    EXPECT_EQ(repo->quickAccessTip(12).last_show_time, tip.last_show_time);
}

TEST_F(RepositoryGameKeysTest, RelocatingAGameRewritesOnlyItsPathsInsideTheOldFolder)
{
    const QString from = "/games/Game";
    const QString to = "/disk2/Game";
    struct Row
    {
        const char *name;
        QString key;
        QVariant before;
        QVariant after;
    };
    // The first five rows are rewritten, which is the count expected below. "/games/Game2/x"
    // begins with the old folder's text but is not inside it, and the group dlc/2070 begins with
    // the game's id but belongs to another game. A rewritten path also loses its trailing slash.
    const QList<Row> rows = {
        {"the folder itself", "game/207/InstallPath", from, to},
        {"a start path", "game/207/StartupPath", from + "/bin/game.bin", to + "/bin/game.bin"},
        {"a package group", "game/207/pkg1/InstallPath", from + "/pkg1", to + "/pkg1"},
        {"a trailing separator", "game/207/WorkingDirectory", from + "/bin/", to + "/bin"},
        {"a DLC folder", "dlc/207/7/InstallPath", from + "/dlc/7", to + "/dlc/7"},
        {"a sibling sharing the prefix", "game/207/Other", from + "2/x", from + "2/x"},
        {"another game", "game/208/InstallPath", from, from},
        {"another game's DLC", "dlc/2070/7/InstallPath", from, from},
        {"a plain value", "game/207/VersionCode", "1.0", "1.0"},
        {"a setting outside the game", "setting/defaultGamePath", from, from},
    };
    // The rows go in and are read back through a store object of the test's own, so changes made
    // by the repository have to be visible to it as well.
    settings::SettingsStore store;
    for (const Row &row : rows)
        store.setValue(row.key, row.before);
    EXPECT_EQ(repository()->relocateGamePaths(207, from, to), 5);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(store.value(row.key), row.after);
    }
}
