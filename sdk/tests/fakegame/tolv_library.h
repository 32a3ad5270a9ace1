// libtolv.so as a game loads it: copied with its configuration file (and, when asked, a repair
// stand-in) into a folder of its own and opened with dlopen(RTLD_NOW | RTLD_LOCAL). The facade's
// members are resolved by their Itanium names from one table.
#pragma once

#include "tolv_interface.h"

#include <string>
#include <vector>

struct FacadeMember
{
    const char *name;
    const char *mangled;
};

// Every exported member of Tolv::CTolv_Interface.
const std::vector<FacadeMember> &facadeMembers();

// The built files the harness copies.
std::string builtLibraryFile();
std::string builtConfigFile();
// The folders of the repair stand-in's two builds.
std::string repairStandInFolder(const std::string &version); // "1.0.0.0" or "0.9.0.0"

// Copies the repair stand-in of `version` (versioned file and plain link) into `folder`.
bool copyRepairStandIn(const std::string &version, const std::string &folder);
// The folders of the pay-library stand-in's two builds, and its copy as above.
std::string payStandInFolder(const std::string &version); // "0.0.0.10" or "0.0.0.9"
bool copyPayStandIn(const std::string &version, const std::string &folder);

class TolvLibrary
{
public:
    // Copies the library and `config_file` (as tolv.json) into `folder` and opens the copy.
    TolvLibrary(const std::string &folder, const std::string &config_file);
    ~TolvLibrary();
    TolvLibrary(const TolvLibrary &) = delete;
    TolvLibrary &operator=(const TolvLibrary &) = delete;

    bool loaded() const { return m_handle != nullptr; }
    const std::string &error() const { return m_error; }
    const std::string &file() const { return m_file; }

    // The member's address by its name in the table (null when it is not exported).
    void *address(const char *name) const;

    // Typed calls of the members the tests use.
    Tolv::CTolv_Interface *Create_Interface() const;
    void Release_Interface() const;
    int init(Tolv::CTolv_Interface *facade, const char *game_id, const char *udid,
             Tolv::ApiCallBack *callback, int debug) const;
    void SetOption(const char *key, const void *value) const;
    void PumpMessages(int wait_ms) const;
    void SetLogHook(Tolv::CTolv_Interface *facade, void (*hook)(const char *)) const;
    void SetMCountConfig(Tolv::CTolv_Interface *facade, const char *base_id) const;
    bool CheckRepairStatus(Tolv::CTolv_Interface *facade, int value) const;
    bool MarkContentCorrupt(Tolv::CTolv_Interface *facade, int type, const char *path) const;
    void UserCenter(Tolv::CTolv_Interface *facade, int enable_parent, int style) const;
    void QuaylightLogin(Tolv::CTolv_Interface *facade) const;
    void DaskPayPurchase(Tolv::CTolv_Interface *facade, const char *text) const;

private:
    template<typename Function>
    Function member(const char *name) const;

    void *m_handle = nullptr;
    std::string m_file;
    std::string m_error;
};
