#include "file_util.h"

#include "string_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qbase {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr std::size_t kReadChunk = 64 * 1024;

template<typename C>
bool IsSeparator(C c)
{
    return c == C('\\') || c == C('/');
}

// The position of the last separator after the first character; npos when none.
template<typename String>
std::size_t LastSeparator(const String &path)
{
    if (path.size() < 2)
        return String::npos;
    for (std::size_t i = path.size() - 1; i >= 1; --i) {
        if (IsSeparator(path[i]))
            return i;
    }
    return String::npos;
}

template<typename String>
bool ApartDirectory(const String &path, String &directory)
{
    const std::size_t at = LastSeparator(path);
    if (at == String::npos)
        return false;
    directory = path.substr(0, at + 1);
    return true;
}

template<typename String>
bool ReplaceFileName(const String &path, const String &file_name, String &result)
{
    String directory;
    if (!ApartDirectory(path, directory))
        return false;
    result = directory + file_name;
    return true;
}

// The open flags of an fopen mode; -1 for a mode this does not know.
int OpenFlags(const char *mode)
{
    if (!mode)
        return -1;
    int flags = 0;
    switch (mode[0]) {
    case 'r':
        flags = O_RDONLY;
        break;
    case 'w':
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        return -1;
    }
    for (const char *c = mode + 1; *c; ++c) {
        if (*c == '+')
            flags = (flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
        else if (*c != 'b')
            return -1;
    }
    return flags | O_CLOEXEC;
}

} // namespace

bool FilePathApartDirectory(const std::string &path, std::string &directory)
{
    return ApartDirectory(path, directory);
}

bool FilePathApartDirectory(const std::u16string &path, std::u16string &directory)
{
    return ApartDirectory(path, directory);
}

bool FilePathApartFileName(const std::string &path, std::string &file_name)
{
    const std::size_t at = LastSeparator(path);
    if (at == std::string::npos || at == path.size() - 1)
        return false;
    file_name = path.substr(at + 1);
    return true;
}

bool FilePathReplaceFileName(const std::string &path, const std::string &file_name,
                             std::string &result)
{
    return ReplaceFileName(path, file_name, result);
}

bool FilePathReplaceFileName(const std::u16string &path, const std::u16string &file_name,
                             std::u16string &result)
{
    return ReplaceFileName(path, file_name, result);
}

bool FilePathExists(const std::u16string &path, bool directory_only)
{
    struct stat status;
    if (::stat(UTF16ToUTF8(path).c_str(), &status) != 0)
        return false;
    return !directory_only || S_ISDIR(status.st_mode);
}

std::FILE *OpenFile(const std::u16string &path, const char *mode)
{
    const int flags = OpenFlags(mode);
    if (flags < 0)
        return nullptr;
    const int fd = ::open(UTF16ToUTF8(path).c_str(), flags, kFileMode);
    if (fd < 0)
        return nullptr;
    std::FILE *file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

bool ReadFileToString(const std::u16string &path, std::string &content)
{
    std::FILE *file = OpenFile(path, "rb");
    if (!file)
        return false;
    char buffer[kReadChunk];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

std::int32_t WriteFile(const std::u16string &path, const std::string &content)
{
    const int fd
        = ::open(UTF16ToUTF8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return -1;
    const ssize_t written = ::write(fd, content.data(), content.size());
    ::close(fd);
    return written == ssize_t(content.size()) ? std::int32_t(written) : -1;
}

bool DeleteFile(const std::string &path)
{
    return ::unlink(path.c_str()) == 0;
}

bool DeleteFile(const std::u16string &path)
{
    return DeleteFile(UTF16ToUTF8(path));
}

} // namespace qbase
