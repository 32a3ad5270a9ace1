#include "FileSecurity.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using namespace platform;

const std::string self = "S-1-22-1-" + std::to_string(::geteuid());

class FileSecurity : public SandboxTest
{
};

TEST_F(FileSecurity, ModeBitsBecomeOwnerGroupAndEveryoneEntries)
{
    const std::string file = writeFile("a.bin", "x").toStdString();
    ASSERT_EQ(::chmod(file.c_str(), 0751), 0);
    FileSecurityInfo info;
    ASSERT_EQ(readFileSecurity(file, info), 0);
    EXPECT_EQ(info.ownerSid, self);
    ASSERT_TRUE(info.dacl.has_value());
    ASSERT_EQ(info.dacl->size(), 3u);
    EXPECT_EQ((*info.dacl)[0].sid, self);
    EXPECT_EQ((*info.dacl)[0].mask, FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE);
    EXPECT_EQ((*info.dacl)[1].sid, "S-1-22-2-" + std::to_string(::getegid()));
    EXPECT_EQ((*info.dacl)[1].mask, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE);
    EXPECT_EQ((*info.dacl)[2].sid, "S-1-1-0");
    EXPECT_EQ((*info.dacl)[2].mask, FILE_GENERIC_EXECUTE);
    EXPECT_EQ((*info.dacl)[2].type, ACCESS_ALLOWED_ACE_TYPE);

    FileSecurityInfo missing;
    EXPECT_EQ(readFileSecurity(file + ".none", missing), ENOENT);
}

TEST_F(FileSecurity, NamedUserOfAnAccessAclIsListedUnderTheMask)
{
    const std::string file = writeFile("acl.bin", "x").toStdString();
    // acl_ea_header version 2; user_obj rw-, user 4242 rwx, group_obj r--, mask r-x, other ---.
    const std::uint32_t header = 2;
    struct Entry
    {
        std::uint16_t tag, perm;
        std::uint32_t id;
    } entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 7, 4242}, {0x04, 4, 0xFFFFFFFF},
                   {0x10, 5, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    std::string raw(reinterpret_cast<const char *>(&header), 4);
    raw.append(reinterpret_cast<const char *>(entries), sizeof entries);
    if (::setxattr(file.c_str(), "system.posix_acl_access", raw.data(), raw.size(), 0) != 0)
        GTEST_SKIP() << "no POSIX ACLs here: " << std::strerror(errno);
    FileSecurityInfo info;
    ASSERT_EQ(readFileSecurity(file, info), 0);
    ASSERT_EQ(info.dacl->size(), 4u);
    EXPECT_EQ((*info.dacl)[1].sid, "S-1-22-1-4242");
    EXPECT_EQ((*info.dacl)[1].mask, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE);
}

TEST_F(FileSecurity, GrantAddsOnlyTheCurrentUsersRights)
{
    const std::string file = writeFile("g/a.bin", "x").toStdString();
    const std::string folder = path("g").toStdString();
    ASSERT_EQ(::chmod(file.c_str(), 0004), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0000), 0);
    EXPECT_EQ(grantCurrentUser(folder), 0);
    EXPECT_EQ(grantCurrentUser(file), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(grantCurrentUser(folder + "/none"), ENOENT);
}

TEST(FileSecurityAccounts, TokenAndAccountNames)
{
    const TokenAccount token = currentTokenAccount();
    EXPECT_EQ(token.userSid, self);
    ASSERT_FALSE(token.groupSids.empty());
    EXPECT_EQ(token.groupSids.back(), "S-1-1-0");
    const passwd *pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(lookupAccountName(self), std::string("Unix User\\") + pw->pw_name);
    EXPECT_EQ(currentUserName(), pw->pw_name);
    EXPECT_EQ(lookupAccountName("S-1-1-0"), "\\Everyone");
    EXPECT_EQ(lookupAccountName("S-1-5-21-1-2-3-1001"), "");
}

TEST(FileSecurityAccounts, SidTextForms)
{
    struct Case
    {
        const char *sid;
        bool valid;
    } cases[] = {{"S-1-5-11", true},       {"S-1-0-0", true},  {"S-1-22-1-1000", true},
                 {"S-1-5-21-1-2-3-4", true}, {"S-1-", false},   {"S-2-5", false},
                 {"S-1-5-", false},        {"S-1-x", false},   {"X-1-5", false},
                 {"S-1-5-99999999999", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sid);
        EXPECT_EQ(isValidSidText(c.sid), c.valid);
    }
}

} // namespace
