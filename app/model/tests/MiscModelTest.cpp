#include "MiscModel.h"

#include "ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <thread>

namespace {

class MiscModelTest : public ModelTest
{
protected:
    std::shared_ptr<MiscModel> misc = ModelProvider::getModel<MiscModel>();
};

} // namespace

TEST_F(MiscModelTest, PortArgumentsFollowThePortsPublishedByTheWorker)
{
    EXPECT_FALSE(misc->isZmqInited());
    EXPECT_EQ(misc->zmqPortArgs(), QStringList({"--subport:0", "--pubport:0"}));

    std::thread worker([this] { misc->setZeroMQPorts(5555, 6666); });
    while (!misc->isZmqInited())
        std::this_thread::yield();
    EXPECT_EQ(misc->zmqPortArgs(), QStringList({"--subport:5555", "--pubport:6666"}));
    worker.join();
}

TEST_F(MiscModelTest, RestartDefaultsToTheLanguageRestart)
{
    QSignalSpy restart(misc.get(), &MiscModel::sigRestart);
    emit misc->sigRestart();
    ASSERT_EQ(restart.count(), 1);
    EXPECT_EQ(restart[0][0].toString(), "");
    EXPECT_EQ(restart[0][1].toInt(), 773);
}

TEST_F(MiscModelTest, ConfigurationStartsWithItsDefaults)
{
    const ClientConfigRecord config = misc->clientConfig();
    EXPECT_EQ(config.game_library_activity_news_sync, 1800);
    EXPECT_TRUE(config.is_platform_channel);
    EXPECT_TRUE(config.can_downgrade_if_login_fail);
    EXPECT_EQ(config.free_memory_conf.polling_check_interval, 3600);
    EXPECT_EQ(config.free_memory_conf.mem_threshold, 500);
    EXPECT_EQ(config.free_memory_conf.active_wait_time, 300);
    EXPECT_EQ(config.free_memory_conf.freeze_time, 600);
    EXPECT_EQ(misc->varskEncryptData(), "");
}

TEST_F(MiscModelTest, OtherAccountsLoseTheirStoreShortcut)
{
    const QString ownDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const auto shortcutIn = [&](const QString &home) {
        return writeFile(QDir(path()).relativeFilePath(home) + "/Desktop/ZorvaGames.desktop", "x");
    };
    const QString other = shortcutIn(path("homes/alice"));
    const QString publicOne = shortcutIn(path("homes/Public"));
    const QString defaultOne = shortcutIn(path("homes/default"));
    const QString unrelated = writeFile("homes/bob/Desktop/Other.desktop", "x");
    QDir().mkpath(ownDesktop);
    QFile own(ownDesktop + "/ZorvaGames.desktop");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    misc->removeOtherUsersStoreShortcut(
        "ZorvaGames", {path("homes/alice"), path("homes/Public"), path("homes/default"),
                       path("homes/bob"), QFileInfo(ownDesktop).absolutePath(), path("missing")});
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(publicOne));
    EXPECT_TRUE(QFile::exists(defaultOne));
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_TRUE(own.exists());
}
