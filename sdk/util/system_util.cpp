#include "system_util.h"

#include "hardware_info.h"
#include "host_sources.h"
#include "text_convert.h"

#include "FileVersion.h"
#include "NetworkAdapters.h"
#include "encoding.h"
#include "qlog.h"
#include "string_util.h"
#include "symmetric_encrypt.h"

#include <QUrl>
#include <QUrlQuery>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

extern char **environ;

namespace {

const char kSystemUtilSource[] = "util\\system_util";

std::mutex g_pathsLock;
std::u16string g_appDataFolder;  // guarded by g_pathsLock
std::string g_dataPathOption;    // guarded by g_pathsLock

bool isFolder(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the folder and its missing parents with mode 0700.
void makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

// The first line of the file, blanks cut; empty when it cannot be read.
std::string firstLine(const std::string &path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return TrimCopy(line);
}

bool decimal(const std::string &text, unsigned long long &value)
{
    if (text.empty() || text.size() > 19)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

bool startsWithNoCase(const std::string &text, const char *prefix)
{
    return ::strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

void removeEntries(int folder)
{
    DIR *entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const int child = ::openat(::dirfd(entries), name.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            removeEntries(child);
            ::unlinkat(::dirfd(entries), name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(::dirfd(entries), name.c_str(), 0);
        }
    }
    ::closedir(entries);
}

} // namespace

bool SetBrowserEmulation()
{
    return true;
}

int GetIEMajorVersion()
{
    const int version = -1;
    qbase::LogPrint(14, kSystemUtilSource, __LINE__, "ie ver[%d]", version);
    return version;
}

std::u16string GetSpecialFolderPath(int folderId)
{
    if (folderId != kFolderAppData)
        return {};
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return Utf8ToWString(dataHome);
    const char *home = std::getenv("HOME");
    return home && home[0] == '/' ? Utf8ToWString(std::string(home) + "/.local/share")
                                  : std::u16string();
}

std::u16string GetDefaultDataPath()
{
    std::u16string appData;
    {
        std::lock_guard<std::mutex> lock(g_pathsLock);
        if (g_appDataFolder.empty())
            g_appDataFolder = GetSpecialFolderPath(kFolderAppData);
        appData = g_appDataFolder;
    }
    if (appData.empty())
        return {};
    const std::string folder = WStringToUtf8(appData) + "/Orlimar/Tolv/";
    if (!isFolder(folder))
        makeFolders(folder.substr(0, folder.size() - 1));
    return Utf8ToWString(folder);
}

std::u16string GetDataPath()
{
    std::string option;
    {
        std::lock_guard<std::mutex> lock(g_pathsLock);
        option = g_dataPathOption;
    }
    return !option.empty() && isFolder(option) ? Utf8ToWString(option) : GetDefaultDataPath();
}

void SetDataPathOption(const std::string &folder)
{
    std::lock_guard<std::mutex> lock(g_pathsLock);
    g_dataPathOption = folder;
}

std::u16string GetHostExePath()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return Utf8ToWString(std::string(buffer.data(), static_cast<std::size_t>(length)));
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetFileVersionText(const std::u16string &file)
{
    return platform::fileVersionText(WStringToUtf8(file));
}

bool IsVersionAtLeast(const std::string &current, const std::string &required)
{
    const std::vector<std::string> have = qbase::StringTokenize(current.c_str(), ".");
    const std::vector<std::string> need = qbase::StringTokenize(required.c_str(), ".");
    if (have.size() != need.size())
        return false;
    for (std::size_t i = 0; i < have.size(); ++i) {
        unsigned long long a = 0, b = 0;
        if (!decimal(have[i], a) || !decimal(need[i], b))
            return false;
        if (a != b)
            return a > b;
    }
    return true;
}

bool ReadMachineGuid(std::string &deviceId, int level)
{
    std::string identity = GetHardDriveSerial(level);
    bool found = !identity.empty();
    if (!found) {
        const std::string &root = CurrentHostSources().root;
        const std::string base = root.empty() || root.back() != '/' ? root + "/" : root;
        for (const char *file : {"etc/machine-id", "var/lib/dbus/machine-id"}) {
            identity = firstLine(base + file);
            found = !identity.empty();
            if (found)
                break;
        }
    }
    std::string digest;
    qbase::MD5Digest(identity.data(), identity.size(), digest);
    deviceId = qbase::BinaryToHexString(digest);
    return found;
}

std::pair<std::string, std::string> GetMacAddress()
{
    static const char *const kSkippedDescriptions[] = {"PPP",     "TAP-Win32", "BM Win32",
                                                       "Virtual", "Bluetooth", "VPN"};
    for (const platform::NetworkAdapter &adapter : CurrentHostSources().adapters->adapters()) {
        bool skipped = adapter.address.size() < 6;
        for (const char *word : kSkippedDescriptions)
            skipped = skipped || adapter.description.find(word) != std::string::npos;
        if (skipped)
            continue;
        char mac[18];
        std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", adapter.address[0],
                      adapter.address[1], adapter.address[2], adapter.address[3],
                      adapter.address[4], adapter.address[5]);
        if (std::strcmp(mac, "00-00-00-00-00-00") != 0 && std::strcmp(mac, "00-53-45-00-00-00") != 0)
            return {mac, adapter.description};
    }
    return {};
}

void TruncateFileIfLarger(const std::string &path, std::int64_t limit)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size >= limit)
        (void)::ftruncate(fd, 0);
    ::close(fd);
}

void DeleteFolderTree(std::u16string folder)
{
    const std::string path = WStringToUtf8(folder);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link in the folder's place is removed as a link.
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            ::unlink(path.c_str());
        return;
    }
    removeEntries(fd);
    ::rmdir(path.c_str());
}

std::string AddressForLog(const std::string &address)
{
    const auto hidden = [](const QString &text) {
        return QString(text.size(), QLatin1Char('x'));
    };
    QUrl url(QString::fromStdString(address));
    if (url.hasQuery()) {
        QUrlQuery query(url);
        QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
        for (QPair<QString, QString> &item : items)
            item.second = hidden(item.second);
        query.setQueryItems(items);
        url.setQuery(query);
    }
    if (url.hasFragment())
        url.setFragment(hidden(url.fragment()));
    return url.adjusted(QUrl::RemoveUserInfo).toString().toStdString();
}

void SafeOpenUrl(const std::u16string &address, int)
{
    const std::string url = WStringToUtf8(TrimCopy(address));
    qbase::LogPrint(14, kSystemUtilSource, __LINE__, "SafeOpenUrl [%s]",
                    AddressForLog(url).c_str());
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return;

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    char program[] = "xdg-open";
    char *const arguments[] = {program, const_cast<char *>(url.c_str()), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, program, nullptr, &attributes, arguments, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        qbase::LogPrint(6, kSystemUtilSource, __LINE__, "SafeOpenUrl failed: xdg-open: %s",
                        std::strerror(error));
        return;
    }
    // The child is reaped here, so that the game's SIGCHLD handling stays its own.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
