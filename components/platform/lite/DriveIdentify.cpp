#include "DriveIdentify.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hdreg.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace platform {
namespace {

constexpr int kSerialWord = 10;
constexpr int kSerialWords = 10;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string trimmed(const std::string &text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string withoutTrailingSpaces(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::optional<std::string> readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string firstLine(const std::string &path)
{
    const std::string content = readFile(path).value_or(std::string());
    return trimmed(content.substr(0, content.find('\n')));
}

bool isPrintable(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

int hexDigit(char c)
{
    static const char kDigits[] = "0123456789abcdef";
    if (c == ' ')
        return 0;
    const char *at
        = c ? std::strchr(kDigits, std::tolower(static_cast<unsigned char>(c))) : nullptr;
    return at ? int(at - kDigits) : -1;
}

// The hexadecimal reading of a descriptor serial, when the text is one.
std::optional<std::string> hexDecoded(const std::string &text)
{
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::string decoded;
    bool ended = false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const auto c = static_cast<unsigned char>(high * 16 + low);
        if (c == 0)
            ended = true;
        else if (!isPrintable(c))
            return std::nullopt;
        else if (!ended)
            decoded += char(c);
    }
    return decoded;
}

class Device
{
public:
    explicit Device(const std::string &path)
        : m_fd(path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {}
    ~Device()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

IdentifyWords wordsFromLittleEndian(const unsigned char *bytes)
{
    IdentifyWords words;
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
}

} // namespace

LinuxDriveSource::LinuxDriveSource(std::string root)
    : m_root(root.empty() || root.back() != '/' ? root + '/' : root)
{}

std::vector<std::string> LinuxDriveSource::drives() const
{
    const std::string folder = m_root + "sys/block/";
    std::vector<std::tuple<unsigned, unsigned, std::string>> disks;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.front() == '.' || ::access((folder + name + "/device").c_str(), F_OK) != 0)
                continue;
            unsigned major = 0, minor = 0;
            std::istringstream numbers(firstLine(folder + name + "/dev"));
            char colon = 0;
            if (numbers >> major >> colon >> minor && colon == ':')
                disks.emplace_back(major, minor, name);
        }
        ::closedir(dir);
    }
    std::sort(disks.begin(), disks.end());
    std::vector<std::string> names;
    for (const auto &disk : disks) {
        if (names.size() == std::size_t(kDriveCount))
            break;
        names.push_back(std::get<2>(disk));
    }
    return names;
}

std::string LinuxDriveSource::devicePath(int drive) const
{
    const std::vector<std::string> names = drives();
    return drive >= 0 && std::size_t(drive) < names.size() ? m_root + "dev/" + names[drive]
                                                           : std::string();
}

std::optional<IdentifyWords> LinuxDriveSource::kernelIdentify(int drive) const
{
    const Device device(devicePath(drive));
    unsigned char answer[512] = {};
    if (device.fd() < 0 || ::ioctl(device.fd(), HDIO_GET_IDENTITY, answer) != 0)
        return std::nullopt;
    IdentifyWords words = wordsFromLittleEndian(answer);
    // The kernel hands the text fields over in reading order; put the serial back in word form.
    for (int i = kSerialWord; i < kSerialWord + kSerialWords; ++i)
        words[i] = std::uint16_t((answer[2 * i] << 8) | answer[2 * i + 1]);
    return words;
}

std::optional<std::string> LinuxDriveSource::descriptorSerial(int drive) const
{
    const std::vector<std::string> names = drives();
    if (drive < 0 || std::size_t(drive) >= names.size())
        return std::nullopt;
    return sysfsDriveSerial(m_root + "sys/block/" + names[drive] + "/device/");
}

std::optional<IdentifyWords> LinuxDriveSource::ataIdentify(int drive) const
{
    const Device device(devicePath(drive));
    if (device.fd() < 0)
        return std::nullopt;
    // ATA PASS-THROUGH (16): PIO data-in, one sector, IDENTIFY DEVICE.
    unsigned char command[16] = {0x85, 4 << 1, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0};
    unsigned char answer[512] = {};
    unsigned char sense[32] = {};
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.dxfer_direction = SG_DXFER_FROM_DEV;
    io.cmd_len = sizeof command;
    io.cmdp = command;
    io.dxfer_len = sizeof answer;
    io.dxferp = answer;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.timeout = 5000; // ms, the kernel's limit for the command
    if (::ioctl(device.fd(), SG_IO, &io) != 0 || (io.info & SG_INFO_OK_MASK) != SG_INFO_OK)
        return std::nullopt;
    return wordsFromLittleEndian(answer);
}

std::string sysfsDriveSerial(const std::string &deviceFolder)
{
    const std::string serial = firstLine(deviceFolder + "serial");
    if (!serial.empty())
        return serial;
    return serialFromVpdPage(readFile(deviceFolder + "vpd_pg80").value_or(std::string()));
}

std::string serialFromVpdPage(const std::string &page)
{
    if (page.size() < 4)
        return {};
    const std::size_t length = (std::size_t(static_cast<unsigned char>(page[2])) << 8)
                               | static_cast<unsigned char>(page[3]);
    return trimmed(page.substr(4, length));
}

std::string serialFromIdentify(const IdentifyWords &words)
{
    std::string serial;
    for (int i = kSerialWord; i < kSerialWord + kSerialWords; ++i) {
        serial += char(words[i] >> 8);
        serial += char(words[i] & 0xFF);
    }
    return withoutTrailingSpaces(serial.substr(0, serial.find('\0')));
}

std::string serialFromDescriptor(const std::string &text)
{
    if (const auto decoded = hexDecoded(text))
        return withoutTrailingSpaces(*decoded);
    const auto bad = std::find_if_not(text.begin(), text.end(), [](char c) {
        return isPrintable(static_cast<unsigned char>(c));
    });
    return bad == text.end() ? withoutTrailingSpaces(text) : std::string();
}

bool isUsableSerial(const std::string &serial)
{
    const std::size_t first = serial.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const auto alnum = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    };
    return alnum(serial[first]) || alnum(serial.back());
}

DriveReading readDriveSerial(DriveReader reader, const DriveSource &drives)
{
    DriveReading reading;
    for (int drive = 0; drive < DriveSource::kDriveCount && reading.serial.empty(); ++drive) {
        std::string serial;
        if (reader == DriveReader::ZeroRights) {
            const auto text = drives.descriptorSerial(drive);
            if (!text)
                continue;
            serial = serialFromDescriptor(*text);
        } else {
            const auto words = reader == DriveReader::AdminRights ? drives.kernelIdentify(drive)
                                                                  : drives.ataIdentify(drive);
            if (!words)
                continue;
            reading.success = true; // any answering drive counts, usable serial or not
            serial = serialFromIdentify(*words);
        }
        if (isUsableSerial(serial)) {
            reading.success = true;
            reading.serial = serial;
        }
    }
    return reading;
}

} // namespace platform
