// The install and update catalogue of the local platform server (games 209 and 84, tool app 208)
// as the client's records read it: install scripts, update actions, folders and the program
// stand-ins that the content carries.
#include "LibraryTest.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Hex MD5 of the file that ZG_POSTHOOK names, computed at run time so that no digest is fixed in
// the tests. A file that cannot be opened gives an empty string.
std::string standInMd5()
{
    QFile program(QStringLiteral(ZG_POSTHOOK));
    if (!program.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(program.readAll(), QCryptographicHash::Md5).toHex().toStdString();
}

// The entry of `path` in `files`; an empty entry when there is none.
DownloadFileEntry fileAt(const std::vector<DownloadFileEntry> &files, const std::string &path)
{
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&path](const DownloadFileEntry &f) { return f.path == path; });
    // The entry is returned by value, and a default one stands for "not found". Its path is empty,
    // so comparing the path of the result with the requested one tells whether the entry exists.
    return found == files.end() ? DownloadFileEntry() : *found;
}

class InstallCatalogueTest : public LibraryTest
{
protected:
    DownloadData downloadInfo(int gameId, const std::string &version = {})
    {
        MyGames::DownloadGame::Res info;
        MyGames::DownloadGame::Req request;
        request.gameId = gameId;
        request.versionCode = version;
        // EXPECT is used here because the ASSERT macros return without a value and so do not
        // compile in a function that returns data. The reply is copied into info before done runs,
        // since done ends the wait.
        EXPECT_TRUE(awaitCallback([&](auto done) {
            games->getGameDownloadInfo(request, [&info, done](ModelResult result, auto data) {
                info = data;
                done(result, data);
            });
        }));
        return info.main_content;
    }
};

TEST_F(InstallCatalogueTest, Game209EntryCarriesItsRequiredInstallScript)
{
    // The getters below take only the game id and read what this request stored in the model, so
    // the test stops here if the callback never runs.
    ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameLibraryAppForce(209, 0, done); }));

    EXPECT_TRUE(games->isInstallScriptRequired(209));
    const InstallActions script = games->getInstallScript(209);
    // The list sizes are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(script.registry.size(), 1u);
    EXPECT_EQ(script.registry[0].folder, "HKEY_CURRENT_USER\\Software\\Uberwerk\\UmlautFrontier");
    const auto &keys = script.registry[0].keys;
    // Exactly one key may be called "install", and it must also be the last. The assertion guards
    // keys.back() too, since a count of 1 means the list is not empty.
    ASSERT_EQ(std::count_if(keys.begin(), keys.end(), [](const auto &k) { return k.name == "install"; }), 1);
    EXPECT_EQ(keys.back().name, "install");
    EXPECT_EQ(keys.back().key, "InstallFolder");
    ASSERT_EQ(script.run_process.size(), 1u);
    EXPECT_EQ(script.run_process[0].name, "install");
    EXPECT_EQ(script.run_process[0].process, "redist/install");
    EXPECT_EQ(script.run_process[0].command, "/S --target \"\u00dcmlaut Frontier\"");
    ASSERT_EQ(script.run_process_on_uninstall.size(), 1u);
    EXPECT_EQ(script.run_process_on_uninstall[0].name, "uninstall");
    EXPECT_EQ(script.run_process_on_uninstall[0].process, "uninstall/unins000");
    ASSERT_EQ(script.write_local_file.size(), 1u);
    EXPECT_EQ(script.write_local_file[0].type, 1);
    EXPECT_EQ(script.write_local_file[0].path, "bin/channel.ini");
    EXPECT_EQ(games->getUpdateActions(209).size(), 2u);

    // The check goes through QString because the letter U+00DC takes two bytes in UTF-8, C3 9C.
    // The first char of the std::string would be only C3, while the first QChar is the whole
    // letter.
    EXPECT_EQ(QString::fromStdString(games->getGameDisplayName(209)).at(0), QChar(0xDC));
    EXPECT_EQ(QString::fromStdString(games->getDeveloper(209)).at(0), QChar(0xDC));
    EXPECT_EQ(games->getGameAppChannel(209), "frontier_sub");
    EXPECT_EQ(games->getLocalIpcSettingPath(209), "bin");
    EXPECT_FALSE(games->getRunDxSetup(209));
    // Splitting at slashes gives the scheme, an empty field and the host as fields 0 to 2. Taking
    // everything from field 3 leaves the path, so the check does not depend on the server's
    // address.
    EXPECT_EQ(QString::fromStdString(games->getAppBuildPkgIcon(209)).section(QLatin1Char('/'), 3),
              QStringLiteral("static/209/pkg-icon.png"));
}

TEST_F(InstallCatalogueTest, Game209DownloadDataNamesFoldersAndStandIns)
{
    const DownloadData data = downloadInfo(209, "1.0.0");
    EXPECT_EQ(data.download_mode, 2);
    EXPECT_EQ(data.version_code, "1.0.0");
    EXPECT_EQ(data.startup_path, "bin/frontier");
    EXPECT_EQ(data.working_directory, "bin");
    EXPECT_TRUE(data.install_script.is_required);
    // The full record of 1.0.0 has no update actions, although the library entry of the same game
    // lists two.
    EXPECT_TRUE(data.install_script.update_actions.empty());
    ASSERT_EQ(data.directories.size(), 2u);
    EXPECT_EQ(data.directories[0].op, 1);
    EXPECT_EQ(data.directories[1].op, 3);

    const std::string md5 = standInMd5();
    // An empty digest would equal the md5 of the default entry that fileAt returns for a missing
    // path, and the comparison in the loop would then prove nothing.
    ASSERT_FALSE(md5.empty());
    for (const char *program : {"redist/install", "uninstall/unins000", "bin/frontier"}) {
        SCOPED_TRACE(program);
        const DownloadFileEntry entry = fileAt(data.files, program);
        EXPECT_EQ(entry.md5, md5);
        EXPECT_EQ(entry.op, 0);
        EXPECT_FALSE(entry.url.empty());
        // Each program has a companion entry, such as "bin/frontier.script" for "bin/frontier". A
        // missing one shows up as an empty path.
        EXPECT_EQ(fileAt(data.files, std::string(program) + ".script").path,
                  std::string(program) + ".script");
    }
}

TEST_F(InstallCatalogueTest, Game209UpdateBringsItsActionsAndADroppedFile)
{
    MyGames::GameUpdateInfo::Req request;
    request.gameId = "209";
    request.versionCode = "1.0.0";
    request.updateVersionCode = "1.1.0";
    GameUpdateData update;
    ASSERT_TRUE(awaitCallback([&](auto done) {
        games->getGameUpdateInfo(request, [&update, done](ModelResult result, auto data) {
            update = data;
            done(result, data);
        });
    }));
    // A file that the update drops is still listed, marked by op 3, whereas an unchanged file has
    // no entry at all.
    EXPECT_EQ(fileAt(update.main_content.files, "data/legacy.pak").op, 3);
    EXPECT_EQ(fileAt(update.main_content.files, "redist/patch_setup").md5, standInMd5());
    EXPECT_EQ(fileAt(update.main_content.files, "redist/install").path, "")
        << "an unchanged file is not fetched again";
    // These actions are read back from the model, not from the reply, so this also checks that the
    // update request stored them under the game id.
    const std::vector<UpdateAction> actions = games->getVersionUpdateActions(209);
    ASSERT_EQ(actions.size(), 2u);
    // Comparing two fields as one vector prints both values on a failure. The extra parentheses
    // keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<int>{actions[0].type, actions[0].admin_required}), (std::vector<int>{2, 1}));
    EXPECT_EQ(actions[0].path, "/redist/patch_setup");
    EXPECT_EQ((std::vector<int>{actions[1].type, actions[1].scene}), (std::vector<int>{1, 2}));
    EXPECT_EQ(actions[1].path, "/Binaries/old");

    MyGames::GameBuildInfo::Req builds;
    builds.appIds = {"209"};
    // The last-build request is a second source of the two actions, read through a getter of its
    // own.
    ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameLastBuild(builds, done); }));
    EXPECT_EQ(games->getInstalledBuildUpdateActions(209).size(), 2u);
    EXPECT_EQ(games->getLastBuildVersion(209), "1.1.0");
    // Only the bare file name is expected here, while the install script gives
    // "uninstall/unins000" with its folder.
    EXPECT_EQ(games->getUninstallProcessName(209), "unins000");
}

TEST_F(InstallCatalogueTest, AnUpdateDownloadTakesTheUpdateRecordOfTheInstalledBuild)
{
    // 1.0.0 is installed from its full record; the last build is 1.1.0, and its update record
    // has been fetched.
    downloadInfo(209, "1.0.0");
    // No installation runs in this test, so the installed version is recorded by hand.
    repository->setVersionCode(209, QStringLiteral("1.0.0"));
    MyGames::GameBuildInfo::Req builds;
    builds.appIds = {"209"};
    ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameLastBuild(builds, done); }));
    MyGames::GameUpdateInfo::Req request;
    request.gameId = "209";
    request.versionCode = "1.0.0";
    request.updateVersionCode = "1.1.0";
    ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameUpdateInfo(request, done); }));

    // The full record of the installed build, until the download is an update.
    repository->setUpdateFlag(209, false);
    EXPECT_EQ(games->getDownloadData(209).version_code, "1.0.0");
    // Only this flag changes between the two getDownloadData calls, so the move from 1.0.0 to
    // 1.1.0 is due to it alone.
    repository->setUpdateFlag(209, true);
    const DownloadData update = games->getDownloadData(209);
    EXPECT_EQ(update.version_code, "1.1.0");
    // The dropped file shows that the file list, and not just the version, comes from the update
    // record.
    EXPECT_EQ(fileAt(update.files, "data/legacy.pak").op, 3);
}

TEST_F(InstallCatalogueTest, Game84CarriesTheRuntimeInstallersForAria2)
{
    // No version is given, so the request goes out with an empty versionCode.
    const DownloadData data = downloadInfo(84);
    EXPECT_NE(data.download_mode, 2);
    EXPECT_FALSE(data.install_script.is_required);
    const std::string md5 = standInMd5();
    for (const char *program : {"zorva/dx/DXSETUP", "zorva/VC_redist.x64"}) {
        SCOPED_TRACE(program);
        const DownloadFileEntry entry = fileAt(data.files, program);
        EXPECT_EQ(entry.md5, md5);
        // These entries must carry an xxh value besides the md5, which the test of game 209 does
        // not ask for.
        EXPECT_FALSE(entry.xxh.empty());
        EXPECT_FALSE(entry.url.empty());
    }
}

TEST_F(InstallCatalogueTest, ToolApp208InstallerIsTheStandIn)
{
    MyGames::DownloadToolApp::Res tool;
    ASSERT_TRUE(awaitCallback([&](auto done) {
        games->fetchDownloadToolApp(208, [&tool, done](ModelResult result, auto data) {
            tool = data;
            done(result, data);
        });
    }));
    const DownloadData &data = tool.info.main_content;
    EXPECT_EQ(data.download_mode, 1);
    // Guards the front() calls below. The installer has to be the first entry, so it is not
    // searched for by path.
    ASSERT_FALSE(data.files.empty());
    EXPECT_EQ(data.files.front().path, "bin/toolbox");
    EXPECT_EQ(data.files.front().md5, standInMd5());
}

} // namespace
