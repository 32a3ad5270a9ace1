#include "HardwareInfo.h"

#include "Sandbox.h"
#include "SystemInfoLayer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace benchmark;

namespace {

// Advances by `step` ticks at every reading; 10^9 ticks a second.
class FakeCounter : public PerformanceCounter
{
public:
    explicit FakeCounter(std::int64_t step)
        : m_step(step)
    {}
    std::int64_t now() const override { return m_time += m_step; }
    std::int64_t frequency() const override { return 1000000000; }
    std::int64_t current() const { return m_time; }

private:
    std::int64_t m_step;
    mutable std::int64_t m_time = 0;
};

// Gives `first`, then `first + cycles`, and notes the counter's time at each reading.
class FakeTsc : public TimeStampCounter
{
public:
    FakeTsc(const FakeCounter &counter, std::uint32_t first, std::uint32_t cycles)
        : m_counter(counter)
        , m_next(first)
        , m_cycles(cycles)
    {}
    std::uint32_t read() override
    {
        readAt.push_back(m_counter.current());
        const std::uint32_t value = m_next;
        m_next += m_cycles;
        return value;
    }
    std::vector<std::int64_t> readAt;

private:
    const FakeCounter &m_counter;
    std::uint32_t m_next;
    std::uint32_t m_cycles;
};

// A LinuxSystemInfoLayer over the sandbox is the process's layer while the test runs; the log
// lines are collected.
class HardwareFixture : public SandboxTest
{
protected:
    void SetUp() override
    {
        platform::SystemInfoLayer::setInstance(
            std::make_shared<platform::LinuxSystemInfoLayer>(path()));
        setHardwareLog([this](const std::string &line) { log += line; });
    }
    void TearDown() override
    {
        setHardwareLog({});
        platform::SystemInfoLayer::setInstance(nullptr);
    }

    void addCpu(int cpu, const QByteArray &coreCpus)
    {
        const QString folder = QStringLiteral("sys/devices/system/cpu/cpu%1/").arg(cpu);
        writeFile(folder + QStringLiteral("topology/core_cpus_list"), coreCpus + '\n');
        writeFile(folder + QStringLiteral("topology/physical_package_id"), "0\n");
    }
    void addCache(int cpu, int index, const QByteArray &level, const QByteArray &type,
                  const QByteArray &size, const QByteArray &shared)
    {
        const QString folder
            = QStringLiteral("sys/devices/system/cpu/cpu%1/cache/index%2/").arg(cpu).arg(index);
        writeFile(folder + QStringLiteral("level"), level + '\n');
        writeFile(folder + QStringLiteral("type"), type + '\n');
        writeFile(folder + QStringLiteral("size"), size + '\n');
        writeFile(folder + QStringLiteral("shared_cpu_list"), shared + '\n');
    }

    // One package of 8 cores with two threads each (CPUs n and n + 8); every core its own
    // 32 KiB L1 data cache, every pair of cores a 1 MiB L2, all a 16 MiB L3.
    void addEightCoreProcessor()
    {
        for (int cpu = 0; cpu < 16; ++cpu) {
            const int core = cpu % 8;
            const QByteArray threads = QByteArray::number(core) + ',' + QByteArray::number(core + 8);
            const int pair = core / 2 * 2;
            addCpu(cpu, threads);
            addCache(cpu, 0, "1", "Data", "32K", threads);
            addCache(cpu, 1, "1", "Instruction", "32K", threads);
            addCache(cpu, 2, "2", "Unified", "1024K",
                     QByteArray::number(pair) + '-' + QByteArray::number(pair + 1) + ','
                         + QByteArray::number(pair + 8) + '-' + QByteArray::number(pair + 9));
            addCache(cpu, 3, "3", "Unified", "16384K", "0-15");
        }
    }

    void addCard(int card, const QByteArray &vendor, const QByteArray &device,
                 const QByteArray &videoMemoryBytes, int connectors = 0)
    {
        const QString folder = QStringLiteral("sys/class/drm/card%1/device/").arg(card);
        QDir().mkpath(path(folder));
        QFile::link(QStringLiteral("../../../../bus/pci"), path(folder + QStringLiteral("subsystem")));
        writeFile(folder + QStringLiteral("vendor"), vendor + '\n');
        writeFile(folder + QStringLiteral("device"), device + '\n');
        if (!videoMemoryBytes.isEmpty())
            writeFile(folder + QStringLiteral("mem_info_vram_total"), videoMemoryBytes + '\n');
        for (int connector = 0; connector < connectors; ++connector)
            QDir().mkpath(path(QStringLiteral("sys/class/drm/card%1-DP-%2").arg(card).arg(connector)));
    }

    std::string log;
};

TEST_F(HardwareFixture, TopologyOfEightCoresWithSixteenThreads)
{
    addEightCoreProcessor();
    FakeCounter counter(250000);
    FakeTsc tsc(counter, 1000, 3600u * 500000);
    CpuRecord record;
    readCpuRecord(record, counter, tsc);

    EXPECT_TRUE(record.valid);
    EXPECT_EQ(record.packages, 1);
    EXPECT_EQ(record.cores, 8);
    EXPECT_EQ(record.logicalProcessors, 16);
    EXPECT_EQ(record.l2Total, 4 << 20);    // all four level-2 caches
    EXPECT_EQ(record.l2FirstTwo, 2 << 20); // the first two only
    EXPECT_EQ(record.l3Total, 16 << 20);   // level 1 adds nowhere
    EXPECT_EQ(record.speed, 3600u);
    EXPECT_FLOAT_EQ(cpuScore(record), 1620.0f);

    EXPECT_EQ(record.identification[64], '\0');
    EXPECT_EQ(std::strlen(record.vendor()), 12u); // "GenuineIntel", "AuthenticAMD", ...
    EXPECT_NE(log.find(std::string("CPU Vendor: ") + record.vendor() + "\n"), std::string::npos);
    EXPECT_NE(log.find("CPU Speed : 3600\n"), std::string::npos) << log;
    EXPECT_NE(log.find("CPU Package / Core / LogicalProcessor : 1 8 16\n"), std::string::npos);
    EXPECT_NE(log.find("CPU L2 / L3 Cache Size : 4096 16384\n"), std::string::npos);
}

TEST_F(HardwareFixture, NoTopologyScoresEighty)
{
    FakeCounter counter(250000);
    FakeTsc tsc(counter, 0, 3000u * 500000);
    CpuRecord record;
    record.cores = 99;
    readCpuRecord(record, counter, tsc);
    EXPECT_FALSE(record.valid);
    EXPECT_EQ(record.cores, 0);
    EXPECT_EQ(record.speed, 3000u);
    EXPECT_EQ(cpuScore(record), 80.0f);
    EXPECT_EQ(log.find("CPU Package"), std::string::npos);
}

TEST(CpuScore, FollowsSpeedThreadsAndCache)
{
    struct Case
    {
        const char *name;
        std::uint32_t speed;
        int logical;
        int l2FirstTwo;
        int l3Total;
        bool valid;
        float score;
    };
    const Case cases[] = {
        {"3600 MHz, 8 threads, 2 MiB L2 and 16 MiB L3", 3600, 8, 2 << 20, 16 << 20, true, 1620.0f},
        {"one logical processor halves it", 3600, 1, 2 << 20, 16 << 20, true, 810.0f},
        {"two logical processors do not", 3600, 2, 2 << 20, 16 << 20, true, 1620.0f},
        {"no cache gives 0", 3600, 8, 0, 0, true, 0.0f},
        {"2000 MHz and 2 MiB give 100", 2000, 4, 1 << 20, 1 << 20, true, 100.0f},
        {"no topology", 3600, 8, 2 << 20, 16 << 20, false, 80.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CpuRecord record;
        record.speed = c.speed;
        record.logicalProcessors = c.logical;
        record.l2FirstTwo = c.l2FirstTwo;
        record.l3Total = c.l3Total;
        record.valid = c.valid;
        EXPECT_FLOAT_EQ(cpuScore(record), c.score);
    }
}

TEST(MeasureCpuSpeed, CyclesOverFiveHundredMillisecondsAfterOne)
{
    struct Case
    {
        const char *name;
        std::int64_t step;
        std::uint32_t firstTsc;
        std::uint32_t cycles;
        std::uint32_t mhz;
        std::int64_t firstAt; // the first counter reading beyond 1 ms
        std::int64_t secondAt; // then the first beyond another 500 ms
    };
    const Case cases[] = {
        // The counter's first reading is one step.
        {"3.6 GHz", 250000, 1000, 3600u * 500000, 3600, 1500000, 501750000},
        {"the counter wraps between readings", 250000, 0xFFFFFF00u, 2400u * 500000, 2400, 1500000,
         501750000},
        {"exactly 1 ms and 500 ms are not beyond them", 1000000, 0, 1000u * 500000, 1000, 3000000,
         504000000},
        {"a partial MHz is cut", 300000, 0, 1999999u * 500, 1999, 1500000, 501600000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeCounter counter(c.step);
        FakeTsc tsc(counter, c.firstTsc, c.cycles);
        EXPECT_EQ(measureCpuSpeed(counter, tsc), c.mhz);
        EXPECT_EQ(tsc.readAt, (std::vector<std::int64_t>{c.firstAt, c.secondAt}));
    }
}

TEST_F(HardwareFixture, MemoryInMegabytesFromMemTotal)
{
    EXPECT_EQ(physicalMemoryMb(), 0);
    writeFile(QStringLiteral("proc/meminfo"),
              "MemTotal:       16384000 kB\nMemFree:  100 kB\nMemAvailable:    8192000 kB\n");
    EXPECT_EQ(physicalMemoryMb(), 16000); // 16,777,216,000 bytes >> 20
    EXPECT_NE(log.find("Mem Size : 16000 MB\n"), std::string::npos);
}

TEST(VendorTable, IndexAndName)
{
    const std::pair<std::uint32_t, const char *> rows[]
        = {{0x10DE, "NVIDIA"}, {0x1002, "AMD"}, {0x5333, "S3"}, {0x8086, "INTEL"},
           {0x1AF4, "OTHER"},  {0, "OTHER"}};
    int expectedIndex = 0;
    for (const auto &[vendor, name] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(vendorIndex(vendor), std::min(expectedIndex++, 4));
        EXPECT_STREQ(vendorName(vendorIndex(vendor)), name);
    }
}

TEST_F(HardwareFixture, OneRecordPerCardAtMostFour)
{
    addCard(0, "0x8086", "0x5917", "", 2); // two connectors, no dedicated memory
    addCard(1, "0x10de", "0x2684", "25757220864");
    addCard(2, "0x1002", "0x73bf", "4294967296");
    addCard(3, "0x1af4", "0x1050", "4294967296");
    addCard(4, "0x10de", "0x1b80", "68719476736"); // fifth card: not recorded
    QDir().mkpath(path(QStringLiteral("sys/class/drm/card9/device"))); // not on PCI: skipped

    DisplayAdapterList list;
    listDisplayAdapters(list);
    ASSERT_EQ(list.count, 4);
    const DisplayAdapter &intel = list.adapters[0];
    EXPECT_EQ(intel.vendorId, 0x8086u);
    EXPECT_EQ(intel.deviceId, 0x5917u);
    EXPECT_EQ(intel.vendorIndex, Intel);
    EXPECT_STREQ(intel.name, "Intel Corporation UHD Graphics 620");
    EXPECT_EQ(intel.videoMemoryMb, 0u);
    EXPECT_EQ(list.adapters[1].videoMemoryMb, 24564u);
    EXPECT_EQ(list.adapters[1].vendorIndex, Nvidia);
    EXPECT_EQ(list.adapters[2].videoMemoryMb, 4096u);
    EXPECT_EQ(list.adapters[3].vendorIndex, OtherVendor);
    EXPECT_EQ(list.mainIndex, 1);
    EXPECT_NE(log.find("  vender=8086  device=5917\n  vender=INTEL\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Main Device : 1 NVIDIA\n"), std::string::npos);
}

TEST_F(HardwareFixture, MainAdapterChoice)
{
    struct Case
    {
        const char *name;
        std::vector<QByteArray> memories; // per card, bytes; empty: none reported
        int mainIndex;
    };
    const std::vector<Case> cases = {
        {"no cards", {}, -1},
        {"0 MB is never main", {"", "0"}, -1},
        {"a card with memory after one without", {"", "536870912"}, 1},
        {"the first wins among equals", {"2147483648", "2147483648"}, 0},
        {"the largest wins", {"1073741824", "8589934592", "4294967296"}, 1},
        {"less than 1 MB counts as 0", {"1048575"}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path(QStringLiteral("sys"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("sys/class/drm")));
        for (std::size_t card = 0; card < c.memories.size(); ++card)
            addCard(int(card), "0x1002", "0x73bf", c.memories[card]);
        log.clear();
        DisplayAdapterList list;
        list.count = 7;
        listDisplayAdapters(list);
        EXPECT_EQ(list.count, int(c.memories.size()));
        EXPECT_EQ(list.mainIndex, c.mainIndex);
        EXPECT_EQ(list.mainAdapter() != nullptr, c.mainIndex >= 0);
        EXPECT_EQ(log.find("Main Device") != std::string::npos, c.mainIndex >= 0);
    }
}

// The identify block as the drive sends it: 512 bytes, each 16-bit word little-endian.
platform::IdentifyWords identifyBlock(const std::string &serialField, const std::string &modelField)
{
    unsigned char bytes[512] = {};
    std::memcpy(bytes + 20, serialField.data(), std::min<std::size_t>(serialField.size(), 20));
    std::memcpy(bytes + 54, modelField.data(), std::min<std::size_t>(modelField.size(), 40));
    platform::IdentifyWords words;
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
}

class FakeDisks : public DiskIdentifySource
{
public:
    std::optional<platform::IdentifyWords> identify(const std::string &devicePath) const override
    {
        asked.push_back(devicePath);
        const auto found = answers.find(devicePath);
        return found == answers.end() ? std::nullopt : std::make_optional(found->second);
    }
    std::map<std::string, platform::IdentifyWords> answers;
    mutable std::vector<std::string> asked;
};

TEST(DiskSerial, IdentifyBytesSwappedPerWord)
{
    FakeDisks disks;
    // Stored byte-swapped as ATA strings are: "1A2B" reads "A1B2" in memory.
    disks.answers[R"(\\.\PhysicalDrive0)"] = identifyBlock(
        "A1B2                ", "aMek roMed l21436587A CBEDGFIHKJMLONQPSR");
    std::string serial = "old";
    std::string model = "old";
    EXPECT_TRUE(readDiskSerial(disks, R"(\\.\PhysicalDrive0)", serial, model));
    EXPECT_EQ(serial, "1A2B                "); // padding kept for the caller to trim
    EXPECT_EQ(model, "Maker Model 12345678 ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(model.size(), 40u);

    EXPECT_FALSE(readDiskSerial(disks, R"(\\.\SCSI0)", serial, model));
    EXPECT_EQ(serial, "");
    EXPECT_EQ(model, "");
}

TEST(DiskSerial, FourPathsTriedInOrder)
{
    const std::vector<std::string> all
        = {R"(\\.\PhysicalDrive0)", R"(\\.\SCSI0)", R"(\\.\PhysicalDrive1)", R"(\\.\SCSI1)"};
    struct Case
    {
        const char *name;
        std::map<std::string, platform::IdentifyWords> answers;
        std::string serial;
        std::size_t asked;
    };
    const std::vector<Case> cases = {
        {"first answers", {{all[0], identifyBlock("0S", "")}}, "S0", 1},
        {"an empty serial goes on", {{all[1], identifyBlock("", "M")}, {all[3], identifyBlock("3S", "")}},
         "S3", 4},
        {"blanks are a serial", {{all[2], identifyBlock("  ", "")}}, "  ", 3},
        {"none answers", {}, "", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisks disks;
        disks.answers = c.answers;
        EXPECT_EQ(firstDiskSerial(disks), c.serial);
        EXPECT_EQ(disks.asked, std::vector<std::string>(all.begin(), all.begin() + c.asked));
    }
}

class DiskPathFixture : public SandboxTest
{
protected:
    // A whole disk of /sys/block with its device numbers and where its device link points.
    void addDisk(const QString &name, const QByteArray &numbers, const QString &device)
    {
        const QString block = QStringLiteral("sys/block/") + name;
        writeFile(block + QStringLiteral("/dev"), numbers + '\n');
        QDir().mkpath(path(QStringLiteral("sys/devices/") + device));
        QFile::link(QStringLiteral("../../devices/") + device, path(block + QStringLiteral("/device")));
    }
};

TEST_F(DiskPathFixture, DevicePathsNameDrivesAndScsiHosts)
{
    addDisk(QStringLiteral("nvme0n1"), "259:0", QStringLiteral("pci0/nvme/nvme0"));
    addDisk(QStringLiteral("sdb"), "8:16", QStringLiteral("pci0/ata1/host0/target0:0:0/0:0:0:0"));
    addDisk(QStringLiteral("sda"), "8:0", QStringLiteral("pci0/ata2/host1/target1:0:0/1:0:0:0"));
    addDisk(QStringLiteral("sdc"), "8:32", QStringLiteral("pci0/usb/host10/target10:0:0/10:0:0:0"));
    const LinuxDiskIdentifySource disks(path().toStdString());
    const std::pair<std::string, std::optional<int>> rows[] = {
        {R"(\\.\PhysicalDrive0)", 0}, // sda, 8:0
        {R"(\\.\PhysicalDrive3)", 3}, // nvme0n1 after the 8:n disks
        {R"(\\.\SCSI0)", 1},          // sdb behind host 0
        {R"(\\.\SCSI1)", 0},          // sda behind host 1, not sdc behind host 10
        {R"(\\.\SCSI10)", 2},
        {R"(\\.\SCSI2)", std::nullopt},
        {R"(\\.\PhysicalDrive)", std::nullopt},
        {R"(PhysicalDrive0)", std::nullopt},
        {R"(\\.\PhysicalDrive0x)", std::nullopt},
        {R"(\\.\CdRom0)", std::nullopt},
    };
    for (const auto &[devicePath, drive] : rows) {
        SCOPED_TRACE(devicePath);
        EXPECT_EQ(disks.driveIndex(devicePath), drive);
    }
    // No device node in the fixture: the disks do not answer.
    EXPECT_FALSE(disks.identify(R"(\\.\PhysicalDrive0)").has_value());
}

} // namespace
