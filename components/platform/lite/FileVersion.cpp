#include "FileVersion.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr char kNoteName[] = "ZorvaVersion";
// A version text is short; a note segment larger than this is not read.
constexpr std::uint64_t kLargestNoteSegment = 1 << 20;

class File
{
public:
    explicit File(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {}
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool read(std::uint64_t offset, void *buffer, std::size_t size) const
    {
        return m_fd >= 0 && offset <= std::uint64_t(LLONG_MAX)
               && ::pread(m_fd, buffer, size, off_t(offset)) == ssize_t(size);
    }

private:
    int m_fd;
};

// The version text of the first "ZorvaVersion" note among the notes in `data`.
std::optional<std::string> versionNote(const std::vector<char> &data, std::uint64_t align)
{
    const auto aligned = [align](std::uint64_t n) {
        return (n + align - 1) / align * align;
    };
    std::uint64_t at = 0;
    while (data.size() - at >= sizeof(Elf64_Nhdr)) {
        Elf64_Nhdr header; // the same three 32-bit words in both classes
        std::memcpy(&header, data.data() + at, sizeof header);
        const std::uint64_t name = at + sizeof header;
        const std::uint64_t desc = name + aligned(header.n_namesz);
        const std::uint64_t next = desc + aligned(header.n_descsz);
        if (next > data.size())
            return std::nullopt;
        if (header.n_namesz == sizeof kNoteName
            && std::memcmp(data.data() + name, kNoteName, sizeof kNoteName) == 0) {
            const char *text = data.data() + desc;
            return std::string(text, ::strnlen(text, header.n_descsz));
        }
        at = next;
    }
    return std::nullopt;
}

template<typename Ehdr, typename Phdr>
std::optional<std::string> noteOfClass(const File &file)
{
    Ehdr header;
    if (!file.read(0, &header, sizeof header) || header.e_phentsize != sizeof(Phdr))
        return std::nullopt;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr segment;
        if (!file.read(header.e_phoff + std::uint64_t(i) * sizeof segment, &segment,
                       sizeof segment))
            return std::nullopt;
        if (segment.p_type != PT_NOTE || segment.p_filesz > kLargestNoteSegment)
            continue;
        std::vector<char> data(segment.p_filesz);
        if (!file.read(segment.p_offset, data.data(), data.size()))
            continue;
        if (auto text = versionNote(data, segment.p_align == 8 ? 8 : 4))
            return text;
    }
    return std::nullopt;
}

} // namespace

std::string FileVersionNumbers::text() const
{
    return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(build) + '.'
           + std::to_string(revision);
}

std::optional<FileVersionNumbers> parseFileVersion(const std::string &text)
{
    unsigned numbers[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('.', start), text.size());
        if (count == 4 || end == start || end - start > 5)
            return std::nullopt;
        unsigned value = 0;
        for (std::size_t i = start; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + unsigned(text[i] - '0');
        }
        if (value > 0xFFFF)
            return std::nullopt;
        numbers[count++] = value;
        if (end == text.size())
            break;
        start = end + 1;
    }
    return FileVersionNumbers{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<FileVersionNumbers> versionFromFileName(const std::string &path)
{
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    const std::string real(resolved);
    std::free(resolved);
    struct stat status;
    if (::stat(real.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const std::string name = real.substr(real.rfind('/') + 1);
    const std::size_t at = name.find(".so.");
    if (at == std::string::npos)
        return std::nullopt;
    return parseFileVersion(name.substr(at + 4));
}

std::optional<FileVersionNumbers> versionFromElfNote(const std::string &path)
{
    const File file(path);
    unsigned char ident[EI_NIDENT];
    if (!file.read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    std::optional<std::string> text;
    if (ident[EI_CLASS] == ELFCLASS64)
        text = noteOfClass<Elf64_Ehdr, Elf64_Phdr>(file);
    else if (ident[EI_CLASS] == ELFCLASS32)
        text = noteOfClass<Elf32_Ehdr, Elf32_Phdr>(file);
    return text ? parseFileVersion(*text) : std::nullopt;
}

std::string fileVersionText(const std::string &path)
{
    if (const auto version = versionFromFileName(path))
        return version->text();
    if (const auto version = versionFromElfNote(path))
        return version->text();
    return {};
}

} // namespace platform
