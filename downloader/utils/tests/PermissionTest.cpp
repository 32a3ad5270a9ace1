#include "permission/Permission.h"

#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace fetchrelay::permission {
namespace {

// A game folder G in a fresh folder of the test's home, with the switch on and G as the bound
// root. Each case has a folder of its own: paths are tried at most once per process, and a
// binary run whole runs every case in one process.
class PermissionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::string(std::getenv("HOME")) + "/permission.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home = pattern;
        game = home + "/G";
        ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
        SetBoundRoot(game);
        SetPermissionFixEnabled(true);
    }
    // Gives the folders their rights back and removes the case's folder.
    void TearDown() override
    {
        SetPermissionFixEnabled(false);
        SetBoundRoot({});
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(home, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(home, ec);
    }

    static void makeFile(const std::string &path, unsigned mode)
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << path;
        ::close(fd);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static void makeDir(const std::string &path, unsigned mode)
    {
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static unsigned modeOf(const std::string &path)
    {
        struct stat st
        {
        };
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    }

    LogCapture log;
    std::string home, game;
};

TEST_F(PermissionTest, SwitchOffChangesNothing)
{
    makeFile(game + "/a.bin", 0400);
    SetPermissionFixEnabled(false);
    EXPECT_FALSE(FixTarget(game + "/a.bin"));
    EXPECT_EQ(modeOf(game + "/a.bin"), 0400u);
    EXPECT_FALSE(log.contains("[permission] grant"));
}

TEST_F(PermissionTest, GrantsTheNearestExistingFolderOnlyOnceAndSetsUserBits)
{
    makeDir(game + "/a", 0500);
    EXPECT_TRUE(FixTarget(game + "/a/b/c.bin"));
    EXPECT_EQ(modeOf(game + "/a"), 0700u);
    EXPECT_EQ(::access((game + "/a/b/c.bin").c_str(), F_OK), -1);
    EXPECT_TRUE(log.contains("[permission] grant " + platform::currentUserName() + " on " + game
                             + "/a (inherit=true)"));
    EXPECT_TRUE(log.contains("[permission] grant success: " + game + "/a"));

    // A second call tries nothing.
    ::chmod((game + "/a").c_str(), 0500);
    EXPECT_FALSE(FixTarget(game + "/a/b/c.bin"));
    EXPECT_EQ(modeOf(game + "/a"), 0500u);

    // An existing file: its folder and the file itself, the file without the traverse bit. Files
    // are made before their folder's rights are taken away, as only root writes in 0500.
    ASSERT_EQ(::chmod((game + "/a").c_str(), 0700), 0);
    makeFile(game + "/a/f.bin", 0400);
    ASSERT_EQ(::chmod((game + "/a").c_str(), 0500), 0);
    makeDir(game + "/d", 0755);
    makeFile(game + "/d/g.bin", 0444);
    ASSERT_EQ(::chmod((game + "/d").c_str(), 0500), 0);
    EXPECT_TRUE(FixTarget(game + "/d/g.bin"));
    EXPECT_EQ(modeOf(game + "/d"), 0700u);
    EXPECT_EQ(modeOf(game + "/d/g.bin"), 0644u);
}

TEST_F(PermissionTest, NothingOutsideTheGameFolderIsGranted)
{
    makeDir(home + "/G2", 0755);
    makeFile(home + "/G2/x.bin", 0400);
    ASSERT_EQ(::chmod((home + "/G2").c_str(), 0500), 0);
    makeFile(home + "/top.bin", 0400);
    makeFile(game + "/inside.bin", 0400);
    struct Case
    {
        std::string path, changed;
    } cases[] = {
        {home + "/G2/x.bin", home + "/G2/x.bin"},
        {game + "/../top.bin", home + "/top.bin"},
        {home + "/G2/new/y.bin", home + "/G2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(FixTarget(c.path));
        EXPECT_EQ(modeOf(c.changed), c.changed == home + "/G2" ? 0500u : 0400u);
    }
    // Without a bound root nothing is known to be the game's.
    SetBoundRoot("");
    EXPECT_FALSE(FixTarget(game + "/inside.bin"));
    EXPECT_EQ(modeOf(game + "/inside.bin"), 0400u);
}

TEST_F(PermissionTest, LinksAreNotFollowed)
{
    makeFile(home + "/outside.bin", 0400);
    ASSERT_EQ(::symlink((home + "/outside.bin").c_str(), (game + "/link.bin").c_str()), 0);
    FixTarget(game + "/link.bin");
    EXPECT_EQ(modeOf(home + "/outside.bin"), 0400u);
}

TEST(PermissionNames, MasksReadAsNames)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(parseWindowsPermissions(0x001200A9), (Names{"读取", "遍历文件夹/执行文件"}));
    EXPECT_EQ(parseWindowsPermissions(0x200), (Names{"未知权限 (0x200)"}));
    EXPECT_EQ(parseWindowsPermissions(0x001F01FF), (Names{"完全控制"}));
    EXPECT_EQ(parseWindowsPermissions(0x00120116 | 0x00010000), (Names{"写入", "删除"}));
    EXPECT_EQ(parseWindowsPermissions(0), Names{});
}

TEST(PermissionNames, AccessEntriesAndAccountNames)
{
    LogCapture log;
    const std::string me = platform::currentTokenAccount().userSid;
    auto entries = parseDACL(std::vector<platform::AccessEntry>{
        {platform::ACCESS_ALLOWED_ACE_TYPE, me, 0x0012019F},
        {platform::ACCESS_DENIED_ACE_TYPE, "S-1-5-11", 0x00120089},
        {7, "S-1-1-0", 0}});
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries.value().size(), 3u);
    // Read and write share their standard bits: once read is named, write is named by its parts.
    EXPECT_EQ(entries.value()[0], "Allow: Unix User\\" + platform::currentUserName()
                                      + " (权限: [读取 创建文件/写入数据 创建文件夹/追加数据 "
                                        "写入属性 写入扩展属性], 编码: 0x0012019F)");
    EXPECT_EQ(entries.value()[1], "Deny: Authenticated Users (权限: [读取], 编码: 0x00120089)");
    EXPECT_EQ(entries.value()[2], "Unknown (0x07): \\Everyone (权限: [], 编码: 0x00000000)");
    EXPECT_EQ(parseDACL(std::nullopt).value(),
              std::vector<std::string>{"无DACL（允许所有人访问）"});

    EXPECT_EQ(sidToName("S-1-22-1-4000000000"), "S-1-22-1-4000000000");
    EXPECT_TRUE(log.contains("[permission] 查询Sid名称失败: S-1-22-1-4000000000"));
    EXPECT_EQ(sidToName("not a sid"), "not a sid");
    EXPECT_TRUE(log.contains("[permission] 转换SID失败: not a sid"));
}

TEST_F(PermissionTest, AccountOfADeepPathCoversItAndNineParents)
{
    std::string path = game;
    for (int i = 0; i < 11; ++i) {
        path += "/l" + std::to_string(i);
        if (i < 4)
            makeDir(path, 0755);
    }
    ASSERT_FALSE(LogWindowsPermissions(path));
    EXPECT_TRUE(log.contains("[permission] === 当前用户信息 ==="));
    EXPECT_TRUE(log.contains("[permission] 用户 SID: Unix User\\" + platform::currentUserName()));
    EXPECT_EQ(log.count("[permission] === 检查路径: "), 10u);
    EXPECT_TRUE(log.contains("[permission] === 检查路径: " + path + " ==="));
    EXPECT_TRUE(log.contains("[permission] 警告: 路径不存在 - "));
    EXPECT_TRUE(log.contains("[permission] 属性：目录"));
    EXPECT_TRUE(log.contains("[permission] 当前用户是所有者"));
}

} // namespace
} // namespace fetchrelay::permission
