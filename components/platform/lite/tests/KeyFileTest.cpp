#include "KeyFile.h"

#include "Sandbox.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

namespace {

using KeyFile = SandboxTest;

std::string content(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(KeyFile, IsMadeOnceWithOwnerOnlyAccess)
{
    const std::string key = path("key").toStdString();
    ASSERT_TRUE(platform::createKey(key, "0123456789abcdef", 16));
    struct stat status;
    ASSERT_EQ(::stat(key.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(content(key), "0123456789abcdef");

    EXPECT_TRUE(platform::createKey(key, "another key.....", 16)) << "an existing key is no error";
    EXPECT_EQ(content(key), "0123456789abcdef") << "the first key stays";
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList{"key"}) << "no temporary file left";
}

TEST_F(KeyFile, RacingCreatorsAgreeOnOneKey)
{
    const std::string key = path("key").toStdString();
    std::vector<std::thread> threads;
    std::vector<int> results(16, -1);
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&, i] {
            const std::string mine(32, char('a' + i));
            results[i] = platform::createKey(key, mine.data(), mine.size());
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(std::set<int>(results.begin(), results.end()), std::set<int>{1});
    const std::string winner = content(key);
    ASSERT_EQ(winner.size(), 32u);
    EXPECT_EQ(winner, std::string(32, winner.front()));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList{"key"});
}

TEST_F(KeyFile, MissingFolderFailsWithTheSystemError)
{
    errno = 0;
    EXPECT_FALSE(platform::createKey(path("no/such/key").toStdString(), "x", 1));
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
