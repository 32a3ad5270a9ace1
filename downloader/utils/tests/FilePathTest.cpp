#include "FilePath.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fetchrelay::filepath {
namespace {

TEST(FilePath, CleanResolvesLexically)
{
    struct Case
    {
        const char *in, *out;
    } cases[] = {
        {"", "."},          {"/", "/"},        {"/g/", "/g"},         {"//g//a/", "/g/a"},
        {"/g/./a", "/g/a"}, {"/g/../..", "/"}, {"G/../../x", "../x"}, {"a/b/../../..", ".."},
        {"./", "."},        {"G\\a", "G\\a"},  {"/g/a/..", "/g"},     {"../../a", "../../a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Clean(c.in), c.out);
    }
}

TEST(FilePath, DirBaseAndAbs)
{
    EXPECT_EQ(Dir("/g/a/b.bin"), "/g/a");
    EXPECT_EQ(Dir("/g"), "/");
    EXPECT_EQ(Dir("b.bin"), ".");
    EXPECT_EQ(Base("/g/a/"), "a");
    EXPECT_EQ(Base("/"), "/");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(Abs("x/../y"), Clean(std::string(cwd) + "/y"));
}

TEST(FilePath, IsWithinComparesWholeComponents)
{
    struct Case
    {
        const char *path;
        bool within;
    } cases[] = {
        {"/games/G", true},          {"/games/G/", true},      {"/games/G/a/b", true},
        {"/games/G2/x", false},      {"/games/G/../x", false}, {"/games/G\\a", false},
        {"/games/G/./a/../b", true}, {"/games", false},        {"/games/G/..", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsWithin("/games/G", c.path), c.within);
    }
}

} // namespace
} // namespace fetchrelay::filepath
