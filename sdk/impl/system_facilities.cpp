#include "system_facilities.h"

#include "init_parameters.h"
#include "encoding.h"
#include "symmetric_encrypt.h"
#include "string_util.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

bool MakeFolder(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return ::mkdir(path.c_str(), 0700) == 0;
}

} // namespace

std::string GetDefaultDataPath()
{
    std::string base;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data)
        base = data;
    else if (const char *home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    std::string folder = base;
    for (const char *part : {"/Orlimar", "/Tolv"}) {
        folder += part;
        MakeFolder(folder);
    }
    return folder + "/";
}

std::string GetDataPath()
{
    const std::string option = GetInitParameters().data_path;
    struct stat info {};
    if (!option.empty() && ::stat(option.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return option;
    return GetDefaultDataPath();
}

bool ReadMachineGuid(std::string &id, int)
{
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        qbase::StringTrimRight(text);
        if (text.empty())
            continue;
        const auto md5 = qbase::CreateSymmetricEncrypt(11);
        std::string digest;
        if (!md5 || !md5->Encrypt(text.data(), std::int32_t(text.size()), digest))
            return false;
        id = qbase::BinaryToHexString(digest);
        return true;
    }
    return false;
}

bool SetBrowserEmulation()
{
    return true;
}
