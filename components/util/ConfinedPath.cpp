/*
 * Checks a relative name element by element and joins it to a folder, first by text alone and
 * then, in SafeJoinInside, against the disk. The steps build on each other: SafeJoin takes only
 * names that ValidateName accepts, and SafeJoinInside resolves only what SafeJoin has joined. A
 * refusal travels up as false or an empty optional, and its reason is written only when the caller
 * gave a string for it.
 */
#include "ConfinedPath.h"

#include <filesystem>
#include <system_error>

namespace Util {
namespace {

bool isNameSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool refuse(std::string *reason, const char *text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool ValidateName(std::string_view name, std::string *reason)
{
    if (name.empty())
        return refuse(reason, "empty name");
    if (name.find('\0') != std::string_view::npos)
        return refuse(reason, "NUL byte");
    if (isNameSeparator(name[0]))
        return refuse(reason, "leading separator");
    const char first = name[0];
    if (name.size() >= 2 && name[1] == ':'
        && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return refuse(reason, "drive letter");
    std::size_t start = 0;
    // `<=` gives a trailing separator one more round: for "a/" the second element starts at 2, the
    // size of the name, is empty and is refused.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isNameSeparator(name[end]))
            ++end;
        const std::string_view element = name.substr(start, end - start);
        if (element.empty())
            return refuse(reason, "empty element");
        if (element == "." || element == "..")
            return refuse(reason, "\".\" or \"..\" element");
        start = end + 1;
    }
    return true;
}

std::optional<std::string> SafeJoin(std::string_view folder, std::string_view name,
                                    std::string *reason)
{
    if (!ValidateName(name, reason))
        return std::nullopt;
    std::string path(folder);
    path.reserve(folder.size() + 1 + name.size());
    path += '/';
    for (char c : name)
        path += isNameSeparator(c) ? '/' : c;
    return path;
}

std::optional<std::string> SafeJoinInside(std::string_view folder, std::string_view name,
                                          std::string *reason)
{
    const std::optional<std::string> joined = SafeJoin(folder, name, reason);
    if (!joined)
        return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::canonical(fs::path(std::string(folder)), error);
    if (error || !fs::is_directory(root, error)) {
        refuse(reason, "folder does not exist");
        return std::nullopt;
    }
    const fs::path resolved = fs::weakly_canonical(fs::path(*joined), error);
    if (error) {
        refuse(reason, "leaves the folder");
        return std::nullopt;
    }
    // Component by component: "/games/a" does not contain "/games/ab".
    auto inner = resolved.begin();
    for (auto outer = root.begin(); outer != root.end(); ++outer, ++inner) {
        if (inner == resolved.end() || *inner != *outer) {
            refuse(reason, "leaves the folder");
            return std::nullopt;
        }
    }
    // The folder's components have all matched, so at least one more must follow. A name that is a
    // link to "." resolves to the folder itself and is refused here.
    if (inner == resolved.end() || inner->empty()) {
        refuse(reason, "leaves the folder");
        return std::nullopt;
    }
    // The caller gets the path as joined, with its links unresolved; the resolved form serves only
    // the comparison.
    return joined;
}

} // namespace Util
