// The local keyed database: its file, key file, tables and statements.
#include "StorageHarness.h"

#include "init_parameters.h"
#include "local_db.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <thread>

namespace {

class LocalDbTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ModifyInitParameters([](InitParameters &p) { p.game_id = "123"; });
        ASSERT_TRUE(QDir().mkpath(path("data")));
    }
    void TearDown() override
    {
        LocalDb::GetInstance().Close();
        ResetInitParameters();
    }
    std::string folder() const { return path("data/").toStdString(); }

    TestStorageHost m_host{path("data/").toStdString()};
    LocalDb &db = LocalDb::GetInstance();
};

int Mode(const std::string &file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

TEST_F(LocalDbTest, OpenCreatesTheFileAndTablesOnceAndReopens)
{
    ASSERT_TRUE(db.Open());
    EXPECT_EQ(GetLocalDbPath(), folder() + "123-64-tolv.db");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(GetLocalDbPath())));
    EXPECT_EQ(Mode(GetLocalDbPath()), 0600) << "the player's own";
    ASSERT_TRUE(db.SaveConfig("k", "v"));
    ASSERT_TRUE(db.Close());
    ASSERT_TRUE(db.Open()) << "a second open creates nothing and succeeds";
    std::string value;
    ASSERT_TRUE(db.LoadConfig("k", value));
    EXPECT_EQ(value, "v");
}

TEST_F(LocalDbTest, StatementEdgeCases)
{
    ASSERT_TRUE(db.Open());
    std::string value = "untouched";
    EXPECT_TRUE(db.LoadConfig("never", value));
    EXPECT_EQ(value, "");
    value = "untouched";
    EXPECT_TRUE(db.LoadEvent("never", value));
    EXPECT_EQ(value, "");

    std::pair<std::string, std::string> user{"old", "detail"};
    EXPECT_TRUE(db.LoadUser("never", user));
    EXPECT_EQ(user, (std::pair<std::string, std::string>{"old", "detail"}));
    EXPECT_TRUE(db.DeleteUser("never"));

    ASSERT_TRUE(db.SaveConfig("same", "first"));
    ASSERT_TRUE(db.SaveConfig("same", "second"));
    ASSERT_TRUE(db.LoadConfig("same", value));
    EXPECT_EQ(value, "second");

    ASSERT_TRUE(db.SaveImage("empty", ""));
    std::int64_t time = 99;
    std::string bytes = "x";
    ASSERT_TRUE(db.LoadImage("empty", time, bytes));
    EXPECT_EQ(time, 0);
    EXPECT_EQ(bytes, "");

    ASSERT_TRUE(db.SaveUser("u1", "{}"));
    ASSERT_TRUE(db.SaveUser("u2", "{\"id\":\"u2\"}"));
    std::vector<std::pair<std::string, std::string>> users;
    ASSERT_TRUE(db.LoadUsers(users));
    EXPECT_EQ(users.size(), 2u);
}

TEST_F(LocalDbTest, DataPathWithoutTrailingSeparatorPutsTheFileInTheParent)
{
    const struct
    {
        const char *name;
        std::string dataPath;
        std::string expected;
    } cases[] = {
        {"with separator", folder(), folder() + "123-64-tolv.db"},
        {"without separator", path("data").toStdString(), path("123-64-tolv.db").toStdString()},
        {"no separator after the first character", "x", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_host.setDataPath(c.dataPath);
        EXPECT_EQ(GetLocalDbPath(), c.expected);
    }
}

TEST_F(LocalDbTest, UseOfAClosedConnectionRecordsTheError)
{
    ASSERT_TRUE(db.Close());
    EXPECT_FALSE(db.SaveConfig("k", "v"));
    EXPECT_EQ(db.GetLastError(), "db err [0] []");
}

TEST_F(LocalDbTest, ResetThenOpenGivesEmptyTables)
{
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.SaveConfig("k", "v"));
    ASSERT_TRUE(db.CloseAndDeleteFile());
    ASSERT_TRUE(db.Open());
    std::string value = "x";
    ASSERT_TRUE(db.LoadConfig("k", value));
    EXPECT_EQ(value, "");
}

// A key file of the wrong size (an empty one, a cut one) cannot key anything: it is replaced,
// and the database it enciphered starts again empty.
TEST_F(LocalDbTest, AWrongSizedKeyFileIsReplacedAndItsDatabaseReset)
{
    for (const QByteArray &damaged : {QByteArray(), QByteArray(50, 'a')}) {
        SCOPED_TRACE(damaged.size());
        ASSERT_TRUE(db.Open());
        ASSERT_TRUE(db.SaveConfig("k", "v"));
        ASSERT_TRUE(db.Close());
        QFile key(QString::fromStdString(GetDbKeyFilePath()));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(key.write(damaged), damaged.size());
        key.close();

        ASSERT_TRUE(db.Open()) << "storage works again";
        std::string value = "x";
        ASSERT_TRUE(db.LoadConfig("k", value));
        EXPECT_EQ(value, "");
        EXPECT_EQ(QFileInfo(key.fileName()).size(), 128);
        EXPECT_EQ(Mode(GetDbKeyFilePath()), 0600);
        EXPECT_EQ(BuildDbKey().size(), 32u);
        ASSERT_TRUE(db.Close());
    }
}

TEST_F(LocalDbTest, KeyFileIsMadeOnceWithMode0600EvenUnderARace)
{
    std::vector<std::string> keys(8);
    std::vector<std::thread> openers;
    for (std::string &key : keys)
        openers.emplace_back([&key] { key = BuildDbKey(); });
    for (std::thread &opener : openers)
        opener.join();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 1u);
    EXPECT_EQ(keys.front().size(), 32u);
    EXPECT_EQ(Mode(GetDbKeyFilePath()), 0600);
    EXPECT_EQ(BuildDbKey(), keys.front());
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left";
}

TEST_F(LocalDbTest, AnotherUsersKeyFileCannotReadTheDatabase)
{
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.SaveConfig("k", "v"));
    ASSERT_TRUE(db.Close());
    ASSERT_TRUE(QFile::remove(QString::fromStdString(GetDbKeyFilePath())));
    EXPECT_FALSE(db.Open()) << "a new key does not read the old file";
}
