// Stand-in for Windows file security: the process token's user and groups (GetTokenInformation),
// a file's owner and discretionary access list (GetNamedSecurityInfo), account names of security
// identifiers (ConvertStringSidToSid, LookupAccountSid) and a grant of access (SetEntriesInAcl,
// SetNamedSecurityInfo).
//
// Accounts are named by SIDs of the Unix-account form: S-1-22-1-<uid> for a user ("Unix User\name"),
// S-1-22-2-<gid> for a group ("Unix Group\name"); "others" is Everyone (S-1-1-0). A file's access
// list is read from its mode bits and, where present, its POSIX access ACL, as access-allowed
// entries (type 0) whose masks OR read 0x00120089 (FILE_GENERIC_READ), write 0x00120116
// (FILE_GENERIC_WRITE) and execute 0x001200A0 (FILE_GENERIC_EXECUTE). A grant gives the current
// user, and only the current user, read and write (and traverse on folders) of a path it owns.
// Failures are errno values. Qt-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

constexpr std::uint8_t ACCESS_ALLOWED_ACE_TYPE = 0;
constexpr std::uint8_t ACCESS_DENIED_ACE_TYPE = 1;

constexpr std::uint32_t FILE_GENERIC_READ = 0x00120089;
constexpr std::uint32_t FILE_GENERIC_WRITE = 0x00120116;
constexpr std::uint32_t FILE_GENERIC_EXECUTE = 0x001200A0;

struct AccessEntry
{
    std::uint8_t type = ACCESS_ALLOWED_ACE_TYPE;
    std::string sid;
    std::uint32_t mask = 0;
};

struct TokenAccount
{
    std::string userSid;
    std::vector<std::string> groupSids;
};

struct FileSecurityInfo
{
    std::string ownerSid;
    // Absent stands for a null access list (everyone allowed); Linux files always have one.
    std::optional<std::vector<AccessEntry>> dacl;
};

// The user and groups of this process.
TokenAccount currentTokenAccount();

// Owner and access list of `path` (links followed); 0 or an errno.
int readFileSecurity(const std::string &path, FileSecurityInfo &info);

// True when `sid` is a well-formed SID text (S-1-<authority>-<sub>..., at most 15 parts).
bool isValidSidText(const std::string &sid);

// "domain\name" of an account SID; empty when the SID names no account of this system.
std::string lookupAccountName(const std::string &sid);

// Adds read and write for the current user (and traverse on a folder) to `path`; EPERM when the
// current user does not own it. 0 or an errno.
int grantCurrentUser(const std::string &path);

// The user name of this process ("uid <n>" when it has none).
std::string currentUserName();

} // namespace platform
