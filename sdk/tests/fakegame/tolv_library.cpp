#include "tolv_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

const std::vector<FacadeMember> &facadeMembers()
{
    static const std::vector<FacadeMember> members = {
#include "facade_members.inc"
    };
    return members;
}

std::string builtLibraryFile()
{
    return TOLV_BUILT_LIBRARY;
}

std::string builtConfigFile()
{
    return TOLV_BUILT_CONFIG;
}

std::string repairStandInFolder(const std::string &version)
{
    return version == "0.9.0.0" ? REPAIR_OLDER_FOLDER : REPAIR_CURRENT_FOLDER;
}

namespace {

// Copies `name` + "." + `version` from `source` into `folder`, behind the plain link `name`.
bool copyVersionedLibrary(const std::string &source, const std::string &name,
                          const std::string &version, const std::string &folder)
{
    std::error_code error;
    fs::copy_file(fs::path(source) / (name + "." + version), fs::path(folder) / (name + "." + version),
                  error);
    if (error)
        return false;
    fs::create_symlink(name + "." + version, fs::path(folder) / name, error);
    return !error;
}

} // namespace

bool copyRepairStandIn(const std::string &version, const std::string &folder)
{
    return copyVersionedLibrary(repairStandInFolder(version), "libZorvaGamesRepairGameSDK.so",
                                version, folder);
}

std::string payStandInFolder(const std::string &version)
{
    return version == "0.0.0.9" ? PAY_OLDER_FOLDER : PAY_CURRENT_FOLDER;
}

bool copyPayStandIn(const std::string &version, const std::string &folder)
{
    return copyVersionedLibrary(payStandInFolder(version), "libOrlimar.Kiv.Pay.so", version,
                                folder);
}

TolvLibrary::TolvLibrary(const std::string &folder, const std::string &config_file)
    : m_file((fs::path(folder) / "libtolv.so").string())
{
    std::error_code error;
    fs::copy_file(builtLibraryFile(), m_file, error);
    if (!error)
        fs::copy_file(config_file, fs::path(folder) / "tolv.json", error);
    if (error) {
        m_error = error.message();
        return;
    }
    m_handle = ::dlopen(m_file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = ::dlerror();
}

TolvLibrary::~TolvLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void *TolvLibrary::address(const char *name) const
{
    for (const FacadeMember &member : facadeMembers()) {
        if (std::string(member.name) == name)
            return m_handle ? ::dlsym(m_handle, member.mangled) : nullptr;
    }
    throw std::logic_error(std::string("not in the facade table: ") + name);
}

template<typename Function>
Function TolvLibrary::member(const char *name) const
{
    void *found = address(name);
    if (!found)
        throw std::runtime_error(std::string("not exported: ") + name);
    return reinterpret_cast<Function>(found);
}

using Facade = Tolv::CTolv_Interface;

Facade *TolvLibrary::Create_Interface() const
{
    return member<Facade *(*)()>("Create_Interface")();
}

void TolvLibrary::Release_Interface() const
{
    member<void (*)()>("Release_Interface")();
}

int TolvLibrary::init(Facade *facade, const char *game_id, const char *udid,
                      Tolv::ApiCallBack *callback, int debug) const
{
    using Init = int (*)(Facade *, const char *, const char *, const char *, const char *,
                         const char *, Tolv::ApiCallBack *, int);
    return member<Init>("init")(facade, game_id, udid, "channel", "reserved", "jf", callback,
                                debug);
}

void TolvLibrary::SetOption(const char *key, const void *value) const
{
    member<void (*)(const char *, const void *)>("SetOption")(key, value);
}

void TolvLibrary::PumpMessages(int wait_ms) const
{
    member<void (*)(int)>("PumpMessages")(wait_ms);
}

void TolvLibrary::SetLogHook(Facade *facade, void (*hook)(const char *)) const
{
    member<void (*)(Facade *, void (*)(const char *))>("SetLogHook")(facade, hook);
}

void TolvLibrary::SetMCountConfig(Facade *facade, const char *base_id) const
{
    const Tolv::MCountConfig config{base_id};
    member<void (*)(Facade *, const Tolv::MCountConfig &)>("SetMCountConfig")(facade, config);
}

bool TolvLibrary::CheckRepairStatus(Facade *facade, int value) const
{
    return member<bool (*)(Facade *, int)>("CheckRepairStatus")(facade, value);
}

bool TolvLibrary::MarkContentCorrupt(Facade *facade, int type, const char *path) const
{
    return member<bool (*)(Facade *, int, const char *)>("MarkContentCorrupt")(facade, type, path);
}

void TolvLibrary::DaskPayPurchase(Facade *facade, const char *text) const
{
    member<void (*)(Facade *, const char *)>("DaskPayPurchase")(facade, text);
}

void TolvLibrary::UserCenter(Facade *facade, int enable_parent, int style) const
{
    member<void (*)(Facade *, int, int)>("UserCenter")(facade, enable_parent, style);
}

void TolvLibrary::QuaylightLogin(Facade *facade) const
{
    member<void (*)(Facade *)>("QuaylightLogin")(facade);
}
