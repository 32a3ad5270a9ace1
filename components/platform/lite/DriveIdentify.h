// Stand-in for the physical drives "\\.\PhysicalDrive0" to 7 and the three ways Windows code reads
// a disk's serial number from them: an identify command with administrator rights (here the
// kernel's cached identify data, HDIO_GET_IDENTITY), the storage device descriptor without rights
// (here the serial that sysfs shows), and a SMART identify command (here ATA IDENTIFY DEVICE
// through SG_IO). Readers 1 and 3 need access to the device node, so for most users only reader 2
// answers.
//
// The physical drives are the whole disks of /sys/block that have a `device` link, in the order
// of their device numbers; the first eight are drives 0 to 7. No Qt, no logging.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The 256 words of an ATA identify answer, text fields with the first character in each word's
// high byte, as the drive sends them.
using IdentifyWords = std::array<std::uint16_t, 256>;

// The drives as the three readers see them; tests give a fake.
class DriveSource
{
public:
    static constexpr int kDriveCount = 8;

    virtual ~DriveSource() = default;
    // Reader 1: the drive's identify data; nothing when the drive is missing or does not answer.
    virtual std::optional<IdentifyWords> kernelIdentify(int drive) const = 0;
    // Reader 2: the serial text of the drive's descriptor as it stands; nothing when the drive is
    // missing.
    virtual std::optional<std::string> descriptorSerial(int drive) const = 0;
    // Reader 3: the answer to an ATA IDENTIFY DEVICE command.
    virtual std::optional<IdentifyWords> ataIdentify(int drive) const = 0;
};

// The drives of this machine, read below `root` ("/" but for fixture trees in tests).
class LinuxDriveSource : public DriveSource
{
public:
    explicit LinuxDriveSource(std::string root = "/");

    // The block names of drives 0 to 7 ("sda", "nvme0n1"), fewer when there are fewer disks.
    std::vector<std::string> drives() const;

    std::optional<IdentifyWords> kernelIdentify(int drive) const override;
    std::optional<std::string> descriptorSerial(int drive) const override;
    std::optional<IdentifyWords> ataIdentify(int drive) const override;

private:
    std::string devicePath(int drive) const;

    std::string m_root;
};

// The serial that sysfs shows for a disk whose device folder (".../device/") is given: the first
// line of its `serial` file, else the unit serial number page `vpd_pg80`; surrounding blanks cut.
// Empty when neither says one.
std::string sysfsDriveSerial(const std::string &deviceFolder);

// The serial of a unit serial number page (0x80): a 4-byte header whose bytes 2 and 3 give the
// length, then the serial; surrounding blanks cut. Empty for a page shorter than the header.
std::string serialFromVpdPage(const std::string &page);

// Words 10 to 19 as text, each word's high byte first, up to a zero byte, trailing blanks cut.
std::string serialFromIdentify(const IdentifyWords &words);

// A descriptor's serial text: hexadecimal digit pairs (a blank counts as the digit 0) are decoded
// when every pair gives zero or a printable character (a zero ends the text); otherwise the text
// is taken as it stands, and is empty when a character before its end is not printable. Trailing
// blanks are cut.
std::string serialFromDescriptor(const std::string &text);

// Whether a serial is worth keeping: after its leading blanks it is not empty and its first or
// last character is a letter or a digit.
bool isUsableSerial(const std::string &serial);

enum class DriveReader {
    AdminRights, // reader 1, identify data
    ZeroRights,  // reader 2, descriptor serial
    Smart,       // reader 3, ATA identify
};

struct DriveReading
{
    // Reader 1 and 3: some drive answered; reader 2: a usable serial was found.
    bool success = false;
    // The first usable serial over drives 0 to 7, leading blanks kept; empty when none.
    std::string serial;
};

// Runs one reader over drives 0 to 7; it stops at the first usable serial.
DriveReading readDriveSerial(DriveReader reader, const DriveSource &drives);

} // namespace platform
