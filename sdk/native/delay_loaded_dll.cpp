#include "delay_loaded_dll.h"

#include "FileVersion.h"

#include <dlfcn.h>

#include <cstdlib>
#include <sstream>

namespace {

std::vector<unsigned long> VersionParts(const std::string &text)
{
    std::vector<unsigned long> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, '.'))
        parts.push_back(std::strtoul(part.c_str(), nullptr, 10));
    return parts;
}

} // namespace

std::string DelayLoadedDll::PathBeside(const std::string &file_name)
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void *>(&DelayLoadedDll::PathBeside), &info) || !info.dli_fname)
        return {};
    const std::string self = info.dli_fname;
    const auto slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/"
           + file_name;
}

bool DelayLoadedDll::LoadAllImports(const std::string &file_name,
                                    std::initializer_list<const char *> imports,
                                    std::vector<void *> &addresses)
{
    void *library = ::dlopen(PathBeside(file_name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    std::vector<void *> found;
    for (const char *name : imports) {
        void *address = ::dlsym(library, name);
        if (!address) {
            ::dlclose(library);
            return false;
        }
        found.push_back(address);
    }
    addresses = std::move(found);
    return true;
}

std::string GetFileVersionText(const std::string &file)
{
    return platform::fileVersionText(file);
}

bool IsVersionAtLeast(const std::string &current, const std::string &required)
{
    const auto have = VersionParts(current);
    const auto need = VersionParts(required);
    return !have.empty() && have.size() == need.size() && have >= need;
}
