#include "FileSecurity.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

const std::string kUserPrefix = "S-1-22-1-";
const std::string kGroupPrefix = "S-1-22-2-";
const std::string kEveryone = "S-1-1-0";

// POSIX ACL extended attribute layout (acl_ea_header, acl_ea_entry).
constexpr std::uint32_t kAclVersion = 2;
constexpr std::uint16_t kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04,
                        kAclGroup = 0x08, kAclMask = 0x10, kAclOther = 0x20;

std::string userSid(uid_t uid) { return kUserPrefix + std::to_string(uid); }
std::string groupSid(gid_t gid) { return kGroupPrefix + std::to_string(gid); }

std::uint32_t maskOf(unsigned rwx)
{
    std::uint32_t mask = 0;
    if (rwx & 4)
        mask |= FILE_GENERIC_READ;
    if (rwx & 2)
        mask |= FILE_GENERIC_WRITE;
    if (rwx & 1)
        mask |= FILE_GENERIC_EXECUTE;
    return mask;
}

std::string userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd pw {};
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return {};
}

std::string groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group gr {};
    group *found = nullptr;
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->gr_name;
    return {};
}

struct AclEntry
{
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id;
};

// The access ACL beyond the mode bits; empty when the file has none.
std::vector<AclEntry> readAccessAcl(const std::string &path)
{
    std::vector<AclEntry> entries;
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0);
    if (size <= 4)
        return entries;
    std::vector<unsigned char> raw(static_cast<std::size_t>(size));
    const ssize_t got = ::getxattr(path.c_str(), "system.posix_acl_access", raw.data(), raw.size());
    if (got <= 4)
        return entries;
    std::uint32_t version = 0;
    std::memcpy(&version, raw.data(), 4);
    if (version != kAclVersion)
        return entries;
    for (std::size_t at = 4; at + 8 <= std::size_t(got); at += 8) {
        AclEntry e {};
        std::memcpy(&e.tag, &raw[at], 2);
        std::memcpy(&e.perm, &raw[at + 2], 2);
        std::memcpy(&e.id, &raw[at + 4], 4);
        entries.push_back(e);
    }
    return entries;
}

bool parseId(const std::string &text, std::uint32_t &id)
{
    if (text.empty() || text.size() > 10
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long long value = std::stoull(text);
    id = std::uint32_t(value);
    return value <= 0xFFFFFFFFULL;
}

} // namespace

TokenAccount currentTokenAccount()
{
    TokenAccount account;
    account.userSid = userSid(::geteuid());
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(int(groups.size()), groups.data());
    groups.resize(std::size_t(std::max(count, 0)));
    if (std::find(groups.begin(), groups.end(), ::getegid()) == groups.end())
        groups.insert(groups.begin(), ::getegid());
    for (gid_t gid : groups)
        account.groupSids.push_back(groupSid(gid));
    account.groupSids.push_back(kEveryone);
    return account;
}

int readFileSecurity(const std::string &path, FileSecurityInfo &info)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    info.ownerSid = userSid(st.st_uid);
    std::vector<AccessEntry> dacl;
    const unsigned mode = st.st_mode;
    const std::vector<AclEntry> acl = readAccessAcl(path);
    if (acl.empty()) {
        dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, userSid(st.st_uid), maskOf((mode >> 6) & 7)});
        dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, groupSid(st.st_gid), maskOf((mode >> 3) & 7)});
        dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, kEveryone, maskOf(mode & 7)});
    } else {
        unsigned aclMask = 7;
        for (const AclEntry &e : acl) {
            if (e.tag == kAclMask)
                aclMask = e.perm & 7;
        }
        for (const AclEntry &e : acl) {
            switch (e.tag) {
            case kAclUserObj:
                dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, userSid(st.st_uid), maskOf(e.perm & 7)});
                break;
            case kAclUser:
                dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, userSid(e.id), maskOf(e.perm & aclMask)});
                break;
            case kAclGroupObj:
                dacl.push_back(
                    {ACCESS_ALLOWED_ACE_TYPE, groupSid(st.st_gid), maskOf(e.perm & aclMask)});
                break;
            case kAclGroup:
                dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, groupSid(e.id), maskOf(e.perm & aclMask)});
                break;
            case kAclOther:
                dacl.push_back({ACCESS_ALLOWED_ACE_TYPE, kEveryone, maskOf(e.perm & 7)});
                break;
            default:
                break;
            }
        }
    }
    info.dacl = std::move(dacl);
    return 0;
}

bool isValidSidText(const std::string &sid)
{
    if (sid.rfind("S-1-", 0) != 0)
        return false;
    std::vector<std::string> parts;
    std::size_t at = 4;
    for (;;) {
        const std::size_t dash = sid.find('-', at);
        parts.push_back(sid.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
        if (dash == std::string::npos)
            break;
        at = dash + 1;
    }
    // The identifier authority (48 bits), then at most 15 sub-authorities of 32 bits.
    if (parts.size() > 16 || parts[0].empty() || parts[0].size() > 15
        || !std::all_of(parts[0].begin(), parts[0].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::uint32_t value = 0;
    return std::all_of(parts.begin() + 1, parts.end(),
                       [&](const std::string &part) { return parseId(part, value); });
}

std::string lookupAccountName(const std::string &sid)
{
    if (sid == kEveryone)
        return "\\Everyone";
    std::uint32_t id = 0;
    if (sid.rfind(kUserPrefix, 0) == 0 && parseId(sid.substr(kUserPrefix.size()), id)) {
        const std::string name = userName(id);
        return name.empty() ? std::string() : "Unix User\\" + name;
    }
    if (sid.rfind(kGroupPrefix, 0) == 0 && parseId(sid.substr(kGroupPrefix.size()), id)) {
        const std::string name = groupName(id);
        return name.empty() ? std::string() : "Unix Group\\" + name;
    }
    return {};
}

int grantCurrentUser(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    if (st.st_uid != ::geteuid())
        return EPERM;
    mode_t mode = st.st_mode & 07777;
    mode |= S_IRUSR | S_IWUSR;
    if (S_ISDIR(st.st_mode))
        mode |= S_IXUSR;
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

std::string currentUserName()
{
    const std::string name = userName(::geteuid());
    return name.empty() ? "uid " + std::to_string(::geteuid()) : name;
}

} // namespace platform
