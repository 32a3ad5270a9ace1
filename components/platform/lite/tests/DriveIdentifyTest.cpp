#include "DriveIdentify.h"

#include "Sandbox.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::DriveReader;
using platform::IdentifyWords;

IdentifyWords identifyWithSerial(const std::string &serial)
{
    IdentifyWords words{};
    std::string field = serial;
    field.resize(20, ' ');
    for (int i = 0; i < 10; ++i)
        words[10 + i] = std::uint16_t((static_cast<unsigned char>(field[2 * i]) << 8)
                                      | static_cast<unsigned char>(field[2 * i + 1]));
    return words;
}

// Drives by number; a drive absent from a map does not answer that reader.
struct FakeDrives : platform::DriveSource
{
    std::map<int, IdentifyWords> kernel, ata;
    std::map<int, std::string> descriptors;

    template<typename T>
    static std::optional<T> find(const std::map<int, T> &map, int drive)
    {
        const auto it = map.find(drive);
        return it == map.end() ? std::nullopt : std::optional<T>(it->second);
    }
    std::optional<IdentifyWords> kernelIdentify(int drive) const override
    {
        return find(kernel, drive);
    }
    std::optional<std::string> descriptorSerial(int drive) const override
    {
        return find(descriptors, drive);
    }
    std::optional<IdentifyWords> ataIdentify(int drive) const override { return find(ata, drive); }
};

TEST(DriveIdentify, DescriptorSerials)
{
    const struct
    {
        const char *name;
        std::string text;
        std::string serial;
        bool usable;
    } cases[] = {
        {"leading-blanks-kept-trailing-cut", "  S1234XYZ   ", "  S1234XYZ", true},
        {"hex-pairs-decoded", "35333032", "5302", true},
        {"hex-blank-is-zero", "3533 0", "53", true},
        {"hex-zero-ends-text", "41420043", "AB", true},
        {"hex-with-unprintable-pair-as-is", "20163C800123", "20163C800123", true},
        {"odd-length-as-is", "353", "353", true},
        {"unprintable-before-end",
         std::string("AB\x01"
                     "CD"),
         "", false},
        {"blanks-only", "    ", "", false},
        {"punctuation-only", "--..--", "--..--", false},
        {"alnum-at-one-end", "-ABC-1", "-ABC-1", true},
        {"empty", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string serial = platform::serialFromDescriptor(c.text);
        EXPECT_EQ(serial, c.serial);
        EXPECT_EQ(platform::isUsableSerial(serial), c.usable);
    }
}

TEST(DriveIdentify, IdentifySerialIsWordsTenToNineteenHighByteFirst)
{
    EXPECT_EQ(platform::serialFromIdentify(identifyWithSerial("  WD-WCC4N1234567")),
              "  WD-WCC4N1234567");
    IdentifyWords words = identifyWithSerial("ABCD");
    words[11] = 0x4300; // "C" then a zero byte ends the text
    EXPECT_EQ(platform::serialFromIdentify(words), "ABC");
}

TEST(DriveIdentify, ReadersStopAtTheFirstUsableSerial)
{
    FakeDrives drives;
    drives.kernel[1] = identifyWithSerial("   ");
    drives.ata[0] = identifyWithSerial("--");
    drives.ata[6] = identifyWithSerial("ATA0001");
    drives.ata[7] = identifyWithSerial("ATA0002");
    drives.descriptors[0] = "";
    drives.descriptors[2] = "S3Z1NB0K123456A";
    drives.descriptors[3] = "S3Z1NB0K999999B";

    const struct
    {
        const char *name;
        DriveReader reader;
        bool success;
        std::string serial;
    } cases[] = {
        {"answering-drive-without-usable-serial", DriveReader::AdminRights, true, ""},
        {"descriptor-skips-unusable", DriveReader::ZeroRights, true, "S3Z1NB0K123456A"},
        {"ata-first-usable", DriveReader::Smart, true, "ATA0001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::DriveReading reading = platform::readDriveSerial(c.reader, drives);
        EXPECT_EQ(reading.success, c.success);
        EXPECT_EQ(reading.serial, c.serial);
    }

    const FakeDrives none;
    for (DriveReader reader :
         {DriveReader::AdminRights, DriveReader::ZeroRights, DriveReader::Smart})
        EXPECT_FALSE(platform::readDriveSerial(reader, none).success);
    FakeDrives unusable;
    unusable.descriptors[0] = "\x01\x02";
    EXPECT_FALSE(platform::readDriveSerial(DriveReader::ZeroRights, unusable).success)
        << "a drive whose serial is unusable is no success for the descriptor reader";
}

class SysfsDrives : public SandboxTest
{
protected:
    void disk(const QString &name, const QByteArray &numbers, bool device = true) const
    {
        writeFile("sys/block/" + name + "/dev", numbers + "\n");
        if (device)
            writeFile("sys/block/" + name + "/device/model", "model\n");
    }
};

TEST_F(SysfsDrives, WholeDisksInDeviceNumberOrderWithTheirSysfsSerials)
{
    disk("nvme0n1", "259:0");
    writeFile("sys/block/nvme0n1/device/serial", "  20163C800123 \n");
    disk("sdb", "8:16");
    QByteArray page("\x00\x80\x00\x0c"
                    "  SB0002    "
                    "trailing",
                    4 + 12 + 8);
    writeFile("sys/block/sdb/device/vpd_pg80", page);
    disk("sda", "8:0");
    writeFile("sys/block/sda/device/serial", "SA0001\n");
    writeFile("sys/block/sda/device/vpd_pg80", QByteArray("\x00\x80\x00\x04"
                                                          "VPD1",
                                                          8));
    disk("loop0", "7:0", false);
    disk("sdc", "8:32");
    for (int i = 0; i < 8; ++i)
        disk(QStringLiteral("sdz%1").arg(i), QByteArray("65:") + QByteArray::number(i));

    const platform::LinuxDriveSource source(path().toStdString());
    const std::vector<std::string> drives = source.drives();
    ASSERT_EQ(drives.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(drives.begin(), drives.begin() + 4),
              (std::vector<std::string>{"sda", "sdb", "sdc", "sdz0"}));

    EXPECT_EQ(source.descriptorSerial(0), "SA0001") << "the serial file before the page";
    EXPECT_EQ(source.descriptorSerial(1), "SB0002");
    EXPECT_EQ(source.descriptorSerial(2), "") << "a disk without a serial";
    EXPECT_EQ(source.descriptorSerial(8), std::nullopt);
    EXPECT_EQ(source.kernelIdentify(0), std::nullopt) << "no device node in the fixture";
    EXPECT_EQ(source.ataIdentify(0), std::nullopt);

    const platform::DriveReading reading
        = platform::readDriveSerial(DriveReader::ZeroRights, source);
    EXPECT_TRUE(reading.success);
    EXPECT_EQ(reading.serial, "SA0001");
    EXPECT_EQ(platform::sysfsDriveSerial(path("sys/block/nvme0n1/device/").toStdString()),
              "20163C800123");
}

TEST(DriveIdentify, VpdPages)
{
    EXPECT_EQ(platform::serialFromVpdPage(std::string("\x00\x80\x00\x05 AB1 xyz", 12)), "AB1");
    EXPECT_EQ(platform::serialFromVpdPage(std::string("\x00\x80\x00\x40"
                                                      "SHORT",
                                                      9)),
              "SHORT");
    EXPECT_EQ(platform::serialFromVpdPage(std::string("\x00\x80\x00", 3)), "");
}

} // namespace
