#include "SafePath.h"

#include "FilePath.h"

#include <fmt/format.h>

#include <mutex>
#include <vector>

namespace fetchrelay::common {
namespace {

std::mutex rootMutex;
std::string safeCheckRootPath;

Error unsafe(const std::string &name, const char *reason)
{
    std::string shown;
    for (char c : name)
        shown += c == '\0' ? std::string("\\x00") : std::string(1, c);
    return Error(fmt::format("unsafe name \"{}\": {}", shown, reason));
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::vector<std::string> elements(const std::string &name)
{
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (isSeparator(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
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
    if (name.empty())
        return unsafe(name, "empty name");
    if (name.find('\0') != std::string::npos)
        return unsafe(name, "NUL byte");
    if (isSeparator(name[0]))
        return unsafe(name, "leading separator");
    const char first = name[0];
    if (name.size() >= 2 && name[1] == ':'
        && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return unsafe(name, "drive letter");
    for (const std::string &part : elements(name)) {
        if (part.empty())
            return unsafe(name, "empty element");
        if (part == "." || part == "..")
            return unsafe(name, "\".\" or \"..\" element");
    }
    return {};
}

Result<std::string> SafeJoin(const std::string &folder, const std::string &name)
{
    if (Error err = ValidateName(name))
        return err;
    std::string path = folder;
    for (const std::string &part : elements(name))
        path += "/" + part;
    return path;
}

Result<std::string> SafeJoinFileName(const std::string &folder, const std::string &id)
{
    for (char c : id) {
        if (isSeparator(c))
            return unsafe(id, "separator in a file name");
    }
    return SafeJoin(folder, id);
}

} // namespace fetchrelay::common
