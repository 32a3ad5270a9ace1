/*
 * Works on paths as text: Clean brings a path to its shortest form, and the functions that return
 * or compare whole paths build on it. The file system is asked only for the working folder, when
 * Abs gets a relative path. Symbolic links are not resolved.
 */
#include "FilePath.h"

#include <unistd.h>

#include <cerrno>

#include <vector>

namespace fetchrelay::filepath {

std::string Clean(const std::string &path)
{
    if (path.empty())
        return ".";
    const bool rooted = path[0] == '/';
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The last part ends at path.size(), which sets `at` one past it and ends the loop.
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." removes the part before it. With none left, a relative path keeps it and a
            // rooted one drops it: "a/../../b" becomes "../b", "/../b" becomes "/b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string cleaned = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            cleaned += '/';
        cleaned += parts[i];
    }
    return cleaned.empty() ? "." : cleaned;
}

std::string Abs(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return Clean(path);
    std::string cwd(4096, '\0');
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE)
            return Clean("/" + path); // the working folder is gone: read the path from the root
        cwd.resize(cwd.size() * 2);
    }
    // Cuts the buffer at the terminator; otherwise the padding zeros would end up inside the path.
    cwd.resize(cwd.find('\0'));
    return Clean(cwd + "/" + path);
}

std::string Dir(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // Keeping the slash makes "/a" give "/" rather than ".". A trailing slash counts as an empty
    // last name, so "a/b/" gives "a/b".
    return Clean(path.substr(0, slash + 1));
}

std::string Base(const std::string &path)
{
    if (path.empty())
        return ".";
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    if (trimmed == "/")
        return "/";
    const std::string::size_type slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

bool IsWithin(const std::string &root, const std::string &path)
{
    const std::string r = Abs(root);
    const std::string p = Abs(path);
    if (p == r)
        return true;
    // The test below would refuse "/a" here, since the character after "/" is not another slash.
    if (r == "/")
        return true;
    // The slash after the prefix keeps "/game2" from passing as inside "/game".
    return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

} // namespace fetchrelay::filepath
