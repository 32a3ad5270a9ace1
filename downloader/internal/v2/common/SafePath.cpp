#include "SafePath.h"

#include "FilePath.h"
#include "ConfinedPath.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>

namespace fetchrelay::common {
namespace {

std::mutex rootMutex;
std::string safeCheckRootPath;

Error unsafe(const std::string &name, const std::string &reason)
{
    std::string shown;
    for (char c : name)
        shown += c == '\0' ? std::string("\\x00") : std::string(1, c);
    return Error(fmt::format("unsafe name \"{}\": {}", shown, reason));
}

} // namespace

void SetSafeCheckRootPath(const std::string &root)
{
    std::lock_guard<std::mutex> lock(rootMutex);
    safeCheckRootPath = root;
}

std::string SafeCheckRootPath()
{
    std::lock_guard<std::mutex> lock(rootMutex);
    return safeCheckRootPath;
}

Error checkSafePath(const std::string &path)
{
    const std::string root = SafeCheckRootPath();
    if (root.empty() || filepath::IsWithin(root, path))
        return {};
    return Error(fmt::format("path not safe: {}, root: {}", path, root));
}

Error ValidateName(const std::string &name)
{
    std::string reason;
    if (!Util::ValidateName(name, &reason))
        return unsafe(name, reason);
    return {};
}

Result<std::string> SafeJoin(const std::string &folder, const std::string &name)
{
    std::string reason;
    if (std::optional<std::string> path = Util::SafeJoin(folder, name, &reason))
        return std::move(*path);
    return unsafe(name, reason);
}

Result<std::string> SafeJoinFileName(const std::string &folder, const std::string &id)
{
    if (id.find_first_of("/\\") != std::string::npos)
        return unsafe(id, "separator in a file name");
    return SafeJoin(folder, id);
}

} // namespace fetchrelay::common
