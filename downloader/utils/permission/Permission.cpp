#include "Permission.h"

#include "FilePath.h"
#include "SystemErrorText.h"

#include "base/log/Log.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>

namespace fetchrelay::permission {
namespace {

struct NamedMask
{
    const char *name;
    std::uint32_t mask;
};

const NamedMask compositePermissions[] = {
    {"完全控制", 0x001F01FF}, {"修改", 0xE0010000}, {"读取和执行", 0xA0000000},
    {"读取", 0x00120089},     {"写入", 0x00120116},
};

const NamedMask basicPermissions[] = {
    {"通用所有权限", 0x10000000},
    {"遍历文件夹/执行文件", 0x00000020},
    {"列出文件夹/读取数据", 0x00000001},
    {"读取属性", 0x00000080},
    {"读取扩展属性", 0x00000008},
    {"创建文件/写入数据", 0x00000002},
    {"创建文件夹/追加数据", 0x00000004},
    {"写入属性", 0x00000100},
    {"写入扩展属性", 0x00000010},
    {"删除", 0x00010000},
    {"读取权限", 0x00020000},
    {"更改权限", 0x00040000},
    {"更改所有权", 0x00080000},
    {"同步", 0x00100000},
    {"访问系统安全", 0x01000000},
};

constexpr int kMaxDescribedFolders = 10;

struct State
{
    std::atomic<bool> permissionFixEnabled{false};
    std::mutex boundMutex;
    std::string boundRoot;
    std::mutex fixedMutex;
    std::set<std::string> fixedPaths;
    std::mutex fixMu;
    std::mutex sidMutex;
    std::map<std::string, std::string> wellKnownSIDs = {
        {"S-1-0-0", "Null Authority"},
        {"S-1-5-18", "SYSTEM"},
        {"S-1-5-11", "Authenticated Users"},
        {"S-1-5-32-544", "Administrators"},
        {"S-1-5-32-545", "Users"},
        {"S-1-5-32-551", "Backup Operators"},
        {"S-1-5-3", "Batch"},
        {"S-1-5-4", "Interactive"},
        {"S-1-5-7", "Anonymous"},
        {"S-1-5-9", "Enterprise Domain Controllers"},
        {"S-1-5-10", "Principal Self"},
        {"S-1-5-19", "Local Service"},
        {"S-1-5-20", "Network Service"},
    };
};

State &state()
{
    static State s;
    return s;
}

bool isFixed(const std::string &path)
{
    std::lock_guard<std::mutex> lock(state().fixedMutex);
    return state().fixedPaths.count(path) != 0;
}

Error sysError(const std::string &op, const std::string &path, int err)
{
    return Error(platform::fileErrorText(op, path, err), err);
}

// Inside the bound root; never while there is none.
bool insideBound(const std::string &path)
{
    const std::string root = BoundRoot();
    return !root.empty() && filepath::IsWithin(root, path);
}

// The current user's read and write (and traverse on a folder). A link is never followed.
Error grantCurrentUser(const std::string &path)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0) {
        const Error err = sysError("lstat", path, errno);
        return Error::wrap("GetNamedSecurityInfo failed: " + err.text(), err);
    }
    if (S_ISLNK(st.st_mode))
        return Error("SetNamedSecurityInfo failed: " + path + " is a link");
    if (const int code = platform::grantCurrentUser(path)) {
        const Error err = sysError("chmod", path, code);
        return Error::wrap("SetNamedSecurityInfo failed: " + err.text(), err);
    }
    return {};
}

void logFolderSecurity(const std::string &path, const std::string &userSid)
{
    FR_LOG.info("[permission] ");
    FR_LOG.infof("[permission] === 检查路径: {} ===", path);
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        const int code = errno;
        const Error err = sysError("stat", path, code);
        if (code == ENOENT || code == ENOTDIR)
            FR_LOG.infof("[permission] 警告: 路径不存在 - {}", err);
        else
            FR_LOG.infof("[permission] 警告: Stat路径错误 - {}", err);
    } else {
        FR_LOG.info(S_ISDIR(st.st_mode) ? "[permission] 属性：目录" : "[permission] 属性：文件");
    }
    platform::FileSecurityInfo info;
    if (const int err = platform::readFileSecurity(path, info)) {
        FR_LOG.infof("[permission] 获取安全信息失败: {}",
                     platform::fileErrorText("GetNamedSecurityInfo", path, err));
        return;
    }
    FR_LOG.infof("[permission] 所有者 SID: {}", info.ownerSid);
    if (info.ownerSid == userSid)
        FR_LOG.info("[permission] 当前用户是所有者");
    Result<std::vector<std::string>> entries = parseDACL(info.dacl);
    if (!entries.ok()) {
        FR_LOG.infof("[permission] 解析DACL失败: {}", entries.error());
        return;
    }
    FR_LOG.info("[permission] 访问控制条目 (ACE):");
    for (const std::string &entry : entries.value())
        FR_LOG.info("[permission]   " + entry);
}

} // namespace

void SetPermissionFixEnabled(bool on)
{
    state().permissionFixEnabled.store(on);
}

bool PermissionFixEnabled()
{
    return state().permissionFixEnabled.load();
}

void SetBoundRoot(const std::string &root)
{
    std::lock_guard<std::mutex> lock(state().boundMutex);
    state().boundRoot = root;
}

std::string BoundRoot()
{
    std::lock_guard<std::mutex> lock(state().boundMutex);
    return state().boundRoot;
}

std::string nearestExistingDir(const std::string &path)
{
    std::string dir = filepath::Dir(filepath::Abs(path));
    while (insideBound(dir)) {
        struct stat st
        {
        };
        if (::stat(dir.c_str(), &st) != 0) {
            const int code = errno;
            if (code != ENOENT && code != ENOTDIR)
                return dir;
        } else if (S_ISDIR(st.st_mode)) {
            return dir;
        }
        const std::string parent = filepath::Dir(dir);
        if (parent == dir)
            break;
        dir = parent;
    }
    return {};
}

bool FixTarget(const std::string &path)
{
    bool attempted = false;
    const std::string anc = nearestExistingDir(path);
    if (!anc.empty())
        attempted = FixPath(anc, true).first;
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return attempted;
        FR_LOG.withError(sysError("lstat", path, code))
            .error("[permission] FixTarget lstat failed, grant target anyway, path:", path);
    }
    const bool targetAttempted = FixPath(path, true).first;
    return attempted || targetAttempted;
}

std::pair<bool, Error> FixPath(const std::string &path, bool inherit)
{
    if (!PermissionFixEnabled() || path.empty() || isFixed(path))
        return {false, {}};
    if (!insideBound(path)) {
        FR_LOG.info("[permission] skip path outside the game folder:", path);
        return {false, {}};
    }
    try {
        std::lock_guard<std::mutex> lock(state().fixMu);
        {
            std::lock_guard<std::mutex> fixed(state().fixedMutex);
            if (!state().fixedPaths.insert(path).second)
                return {false, {}};
        }
        if (Error err = LogWindowsPermissions(path))
            FR_LOG.withError(err).error("[permission] log permissions failed, path:", path);
        FR_LOG.infof("[permission] grant {} on {} (inherit={})", platform::currentUserName(), path,
                     inherit);
        if (Error err = grantCurrentUser(path)) {
            FR_LOG.withError(err).error("[permission] grant failed, path:", path);
            return {true, err};
        }
        FR_LOG.infof("[permission] grant success: {}", path);
        return {true, {}};
    } catch (const std::exception &e) {
        const Error err(fmt::format("panic recovered: {}", e.what()));
        FR_LOG.withError(err).error("[permission] FixPath panic, path:", path);
        return {false, err};
    }
}

Error LogWindowsPermissions(const std::string &path)
{
    const platform::TokenAccount account = platform::currentTokenAccount();
    if (account.userSid.empty())
        return Error("获取用户信息失败: no user in the process token");
    FR_LOG.info("[permission] === 当前用户信息 ===");
    FR_LOG.infof("[permission] 用户 SID: {}", sidToName(account.userSid));
    std::vector<std::string> groups;
    for (const std::string &sid : account.groupSids)
        groups.push_back(sidToName(sid));
    FR_LOG.infof("[permission] 所属组 SIDs: [{}]", fmt::join(groups, " | "));

    std::string current = filepath::Abs(path);
    for (int described = 0; described < kMaxDescribedFolders; ++described) {
        logFolderSecurity(current, account.userSid);
        const std::string parent = filepath::Dir(current);
        if (parent == current)
            break;
        current = parent;
    }
    return {};
}

std::vector<std::string> parseWindowsPermissions(std::uint32_t mask)
{
    std::vector<std::string> names;
    std::uint32_t remaining = mask;
    for (const NamedMask &p : compositePermissions) {
        if (remaining == 0)
            return names;
        if ((remaining & p.mask) == p.mask) {
            names.push_back(p.name);
            remaining &= ~p.mask;
        }
    }
    for (const NamedMask &p : basicPermissions) {
        if (remaining == 0)
            return names;
        if (remaining & p.mask) {
            names.push_back(p.name);
            remaining &= ~p.mask;
        }
    }
    if (remaining != 0)
        names.push_back(fmt::format("未知权限 (0x{:x})", remaining));
    return names;
}

Result<std::vector<std::string>>
parseDACL(const std::optional<std::vector<platform::AccessEntry>> &dacl)
{
    if (!dacl)
        return std::vector<std::string>{"无DACL（允许所有人访问）"};
    std::vector<std::string> texts;
    for (const platform::AccessEntry &ace : *dacl) {
        std::string type;
        if (ace.type == platform::ACCESS_ALLOWED_ACE_TYPE)
            type = "Allow";
        else if (ace.type == platform::ACCESS_DENIED_ACE_TYPE)
            type = "Deny";
        else
            type = fmt::format("Unknown (0x{:02x})", ace.type);
        texts.push_back(fmt::format("{}: {} (权限: {}, 编码: 0x{:08X})", type, sidToName(ace.sid),
                                    log::goList(parseWindowsPermissions(ace.mask)), ace.mask));
    }
    return texts;
}

std::string sidToName(const std::string &sid)
{
    {
        std::lock_guard<std::mutex> lock(state().sidMutex);
        auto it = state().wellKnownSIDs.find(sid);
        if (it != state().wellKnownSIDs.end())
            return it->second;
    }
    if (!platform::isValidSidText(sid)) {
        FR_LOG.withError(Error("The parameter is incorrect.", EINVAL))
            .error("[permission] 转换SID失败:", sid);
        return sid;
    }
    const std::string name = platform::lookupAccountName(sid);
    if (name.empty()) {
        FR_LOG.withError(Error("No mapping between account names and security IDs was done."))
            .error("[permission] 查询Sid名称失败:", sid);
        return sid;
    }
    std::lock_guard<std::mutex> lock(state().sidMutex);
    state().wellKnownSIDs.emplace(sid, name);
    return name;
}

} // namespace fetchrelay::permission
