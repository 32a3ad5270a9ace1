#include "delay_loaded_dll.h"

#include <dlfcn.h>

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
