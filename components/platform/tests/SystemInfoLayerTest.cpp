/*
 * Checks what the system layer reads from sysfs, procfs and os-release files: graphics cards,
 * driver versions, processor layout, memory, times and power supplies. Each test builds just the
 * files it needs below the sandbox root and passes that root to the layer, which adds it in front
 * of the system paths. Absent sources must give an empty result and not made-up values. The last
 * test uses the real root and checks only facts that hold on any running machine.
 */
#include "SystemInfoLayer.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::LinuxSystemInfoLayer;

namespace {

class SystemInfoLayerFixture : public SandboxTest
{
protected:
    // A DRM card whose device lies on `bus` and is driven by `driver`.
    void addCard(const QString &card, const QString &bus, const QString &driver)
    {
        const QString device = QStringLiteral("sys/class/drm/") + card + QStringLiteral("/device");
        QDir().mkpath(path(device));
        // From the device folder four steps up lead to sys, so the link points to sys/bus. Nothing
        // creates that folder here, so the links dangle and only the names in their targets can be
        // used.
        QFile::link(QStringLiteral("../../../../bus/") + bus,
                    path(device + QStringLiteral("/subsystem")));
        QFile::link(QStringLiteral("../../../../bus/") + bus + QStringLiteral("/drivers/") + driver,
                    path(device + QStringLiteral("/driver")));
    }
    void addPciCard(const QString &card, const QString &driver, const QByteArray &vendor,
                    const QByteArray &device)
    {
        addCard(card, QStringLiteral("pci"), driver);
        const QString folder = QStringLiteral("sys/class/drm/") + card + QStringLiteral("/device/");
        // The files end with a line end, as in sysfs, so the reader has to strip it before parsing
        // the hex number.
        writeFile(folder + QStringLiteral("vendor"), vendor + '\n');
        writeFile(folder + QStringLiteral("device"), device + '\n');
    }
};

TEST_F(SystemInfoLayerFixture, CardsInNumberOrderWithTheirConnectorCounts)
{
    // Created out of order on purpose: the result must be 0, 2, 10 by number, while text order
    // would give 0, 10, 2.
    addPciCard(QStringLiteral("card10"), QStringLiteral("amdgpu"), "0x1002", "0x73bf");
    writeFile(QStringLiteral("sys/class/drm/card10/device/mem_info_vram_total"), "17163091968\n");
    addCard(QStringLiteral("card0"), QStringLiteral("platform"),
            QStringLiteral("simple-framebuffer"));
    addPciCard(QStringLiteral("card2"), QStringLiteral("i915"), "0x8086", "0x5917");
    // Connectors lie beside the cards and share their prefix. They must be counted as outputs and
    // not listed as cards, and the version file is neither.
    QDir().mkpath(path(QStringLiteral("sys/class/drm/card2-eDP-1")));
    QDir().mkpath(path(QStringLiteral("sys/class/drm/card10-DP-1")));
    QDir().mkpath(path(QStringLiteral("sys/class/drm/card10-HDMI-A-1")));
    writeFile(QStringLiteral("sys/class/drm/version"), "drm 1.1.0 20060810\n");

    const auto cards = LinuxSystemInfoLayer(path()).graphicsCards();
    ASSERT_TRUE(cards.has_value());
    ASSERT_EQ(cards->size(), 3);

    // Without PCI ids there is nothing to look a name up by, so the driver name is used.
    EXPECT_EQ(cards->at(0).name, QStringLiteral("simple-framebuffer"));
    EXPECT_FALSE(cards->at(0).isPci);

    // No file written here holds this text: it is looked up from the ids 0x8086 and 0x5917.
    EXPECT_EQ(cards->at(1).name, QStringLiteral("Intel Corporation UHD Graphics 620"));
    EXPECT_TRUE(cards->at(1).isPci);
    EXPECT_EQ(cards->at(1).vendorId, 0x8086);
    // This card has no mem_info_vram_total file, so its video memory is reported as 0.
    EXPECT_EQ(cards->at(1).videoMemoryBytes, 0);
    EXPECT_EQ(cards->at(1).driver, QStringLiteral("i915"));

    EXPECT_EQ(
        cards->at(2).name,
        QStringLiteral(
            "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"));
    EXPECT_EQ(cards->at(2).vendorId, 0x1002);
    // The value needs more than 32 bits, so it must be parsed and kept as a 64-bit number.
    EXPECT_EQ(cards->at(2).videoMemoryBytes, 17163091968);

    // Display outputs per card: the connectors of its number only.
    EXPECT_EQ(cards->at(0).outputCount, 0);
    EXPECT_EQ(cards->at(1).outputCount, 1);
    EXPECT_EQ(cards->at(2).outputCount, 2);
}

TEST_F(SystemInfoLayerFixture, CardsCarryTheirPciDeviceId)
{
    addPciCard(QStringLiteral("card0"), QStringLiteral("i915"), "0x8086", "0x5917");
    addCard(QStringLiteral("card1"), QStringLiteral("platform"), QStringLiteral("simpledrm"));
    const auto cards = LinuxSystemInfoLayer(path()).graphicsCards();
    ASSERT_TRUE(cards.has_value());
    ASSERT_EQ(cards->size(), 2);
    EXPECT_EQ(cards->at(0).deviceId, 0x5917);
    // A card on another bus has no PCI id and reports 0.
    EXPECT_EQ(cards->at(1).deviceId, 0);
}

TEST_F(SystemInfoLayerFixture, UnreadableDrmFolderGivesNothing)
{
    // The sandbox has no drm folder at all. That gives no value, which differs from an empty list
    // of cards.
    EXPECT_FALSE(LinuxSystemInfoLayer(path()).graphicsCards().has_value());
}

TEST_F(SystemInfoLayerFixture, DriverVersionFromTheModuleOnly)
{
    writeFile(QStringLiteral("sys/module/nvidia/version"), "535.104.05\n");
    // Lies where sys/module/../../secret/version would lead, so a driver name used unchecked as a
    // path would return this text.
    writeFile(QStringLiteral("secret/version"), "not a module\n");
    const LinuxSystemInfoLayer layer(path());
    EXPECT_EQ(layer.driverVersion(QStringLiteral("nvidia")), QStringLiteral("535.104.05"));
    // A driver without a version file gives an empty string, the same as a refused name.
    EXPECT_EQ(layer.driverVersion(QStringLiteral("i915")), QString());
    EXPECT_EQ(layer.driverVersion(QStringLiteral("../../secret")), QString());
    EXPECT_EQ(layer.driverVersion(QStringLiteral("..")), QString());
}

TEST_F(SystemInfoLayerFixture, OsReleaseUnquotedWithFallbackFile)
{
    // With only the file in usr/lib present, that one is read. Once the file in etc exists it
    // wins, so ID changes from arch to debian.
    writeFile(QStringLiteral("usr/lib/os-release"), "ID=arch\n");
    EXPECT_EQ(LinuxSystemInfoLayer(path()).osRelease().value(QStringLiteral("ID")),
              QStringLiteral("arch"));

    // Covers a comment line, a bare value and both kinds of quotes. In the file the last value
    // reads 'Say \"hi\"', and both the outer quotes and the backslashes must go.
    writeFile(QStringLiteral("etc/os-release"),
              "# comment\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"
              "VERSION_ID=\"12\"\nNAME='Say \\\"hi\\\"'\n");
    const auto fields = LinuxSystemInfoLayer(path()).osRelease();
    EXPECT_EQ(fields.value(QStringLiteral("ID")), QStringLiteral("debian"));
    EXPECT_EQ(fields.value(QStringLiteral("VERSION_ID")), QStringLiteral("12"));
    EXPECT_EQ(fields.value(QStringLiteral("PRETTY_NAME")),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(fields.value(QStringLiteral("NAME")), QStringLiteral("Say \"hi\""));
}

TEST_F(SystemInfoLayerFixture, ProcFilesGiveProcessorMemoryAndTimes)
{
    writeFile(QStringLiteral("proc/cpuinfo"),
              "processor\t: 0\nvendor_id\t: Fake\nmodel name\t: Test CPU 3000 @ 3.00GHz\n");
    writeFile(QStringLiteral("proc/sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    writeFile(QStringLiteral("proc/meminfo"),
              "MemTotal:       16384000 kB\nMemFree:  100 kB\nMemAvailable:    8192000 kB\n");
    // The first line sums all processors, so the cpu0 line must not be added to it.
    writeFile(QStringLiteral("proc/stat"),
              "cpu  10 1 20 300 5 1 2 0 0 0\ncpu0 1 1 1 1 1 1 1 0 0 0\n");
    // The name holds blanks and parentheses, so fields can be counted only after the last closing
    // one. Fields 14 and 15, user and system time, are then 40 and 12.
    writeFile(QStringLiteral("proc/self/stat"),
              "77 (a (b) c) S 1 77 77 0 -1 4194304 100 0 0 0 40 12 0 0 20 0 1 0\n");
    const LinuxSystemInfoLayer layer(path());

    EXPECT_EQ(layer.cpuModelName(), QStringLiteral("Test CPU 3000 @ 3.00GHz"));
    EXPECT_EQ(layer.kernelRelease(), QStringLiteral("6.1.0-18-amd64"));
    const auto memory = layer.memory();
    ASSERT_TRUE(memory.has_value());
    // The file counts in kB, so values are multiplied by 1024. The LL suffix keeps the product
    // from overflowing an int.
    EXPECT_EQ(memory->totalBytes, 16384000LL * 1024);
    // Taken from MemAvailable, not from the much smaller MemFree.
    EXPECT_EQ(memory->availableBytes, 8192000LL * 1024);
    const auto system = layer.systemTimes();
    ASSERT_TRUE(system.has_value());
    // 10 + 1 + 20 + 300 + 5 + 1 + 2 = 339 over the whole line.
    EXPECT_EQ(system->total, 339u);
    // Waiting for input and output counts as idle: 300 + 5 = 305.
    EXPECT_EQ(system->idle, 305u);
    // 40 + 12 = 52; a missing value would compare as a default entry and fail.
    EXPECT_EQ(layer.ownProcessTimes().value_or(platform::CpuTimes()).total, 52u);
}

TEST_F(SystemInfoLayerFixture, MissingProcFilesGiveNothing)
{
    const LinuxSystemInfoLayer layer(path());
    EXPECT_EQ(layer.cpuModelName(), QString());
    EXPECT_EQ(layer.kernelRelease(), QString());
    EXPECT_FALSE(layer.memory().has_value());
    EXPECT_FALSE(layer.systemTimes().has_value());
    EXPECT_FALSE(layer.ownProcessTimes().has_value());
    // Lists and maps have no separate state for a missing source, so they just come back empty.
    EXPECT_TRUE(layer.osRelease().isEmpty());
    EXPECT_TRUE(layer.powerSupplies().isEmpty());
}

TEST_F(SystemInfoLayerFixture, PowerSuppliesWithTypeAndScope)
{
    writeFile(QStringLiteral("sys/class/power_supply/AC/type"), "Mains\n");
    writeFile(QStringLiteral("sys/class/power_supply/hidpp_battery_0/type"), "Battery\n");
    writeFile(QStringLiteral("sys/class/power_supply/hidpp_battery_0/scope"), "Device\n");
    const auto supplies = LinuxSystemInfoLayer(path()).powerSupplies();
    ASSERT_EQ(supplies.size(), 2);
    EXPECT_EQ(supplies[0].type, QStringLiteral("Mains"));
    // The scope file is optional, and a supply without one is still listed with an empty scope.
    EXPECT_EQ(supplies[0].scope, QString());
    EXPECT_EQ(supplies[1].type, QStringLiteral("Battery"));
    EXPECT_EQ(supplies[1].scope, QStringLiteral("Device"));
}

class CpuTopologyFixture : public SandboxTest
{
protected:
    void addCpu(int cpu, const QByteArray &coreCpus, const QByteArray &package)
    {
        // The same core list has to be written for every processor of a core, as sysfs repeats it
        // under each of them.
        const QString folder = QStringLiteral("sys/devices/system/cpu/cpu%1/topology/").arg(cpu);
        writeFile(folder + QStringLiteral("core_cpus_list"), coreCpus + '\n');
        writeFile(folder + QStringLiteral("physical_package_id"), package + '\n');
    }
    void addCache(int cpu, int index, const QByteArray &level, const QByteArray &type,
                  const QByteArray &size, const QByteArray &shared)
    {
        // One real cache appears under every processor that shares it; the shared list is what
        // lets the reader see that these folders mean the same cache.
        const QString folder
            = QStringLiteral("sys/devices/system/cpu/cpu%1/cache/index%2/").arg(cpu).arg(index);
        writeFile(folder + QStringLiteral("level"), level + '\n');
        writeFile(folder + QStringLiteral("type"), type + '\n');
        writeFile(folder + QStringLiteral("size"), size + '\n');
        writeFile(folder + QStringLiteral("shared_cpu_list"), shared + '\n');
    }
};

// Two packages of two cores with two threads each; cpu8 is offline (no topology folder).
TEST_F(CpuTopologyFixture, CoresPackagesAndCachesInTheOrderOfTheirLowestCpu)
{
    const QList<QByteArray> cores = {"0,4", "1,5", "2,6", "3,7"};
    for (int cpu = 0; cpu < 8; ++cpu) {
        // Processors n and n + 4 are threads of one core: cpu 5 gives core 1 with the list "1,5",
        // and cores 0 and 1 form package 0.
        const int core = cpu % 4;
        const QByteArray package = core < 2 ? "0" : "1";
        addCpu(cpu, cores[core], package);
        addCache(cpu, 0, "1", "Data", "48K", cores[core]);
        // Instruction caches are written but expected nowhere in the result, so the reader must
        // leave them out.
        addCache(cpu, 1, "1", "Instruction", "32K", cores[core]);
        addCache(cpu, 2, "2", "Unified", "1280K", cores[core]);
        // Index 10 rather than 3 brings out the order: sorted as text, index10 would come before
        // index2 and put L3 ahead of L2.
        addCache(cpu, 10, "3", "Unified", "30M", core < 2 ? "0-1,4-5" : "2-3,6-7");
    }
    QDir().mkpath(path(QStringLiteral("sys/devices/system/cpu/cpu8")));
    // Starts with "cpu" but has no number after it, so it must not be taken for a processor.
    QDir().mkpath(path(QStringLiteral("sys/devices/system/cpu/cpufreq")));
    writeFile(QStringLiteral("sys/devices/system/cpu/online"), "0-7\n");

    const auto topology = LinuxSystemInfoLayer(path()).cpuTopology();
    ASSERT_TRUE(topology.has_value());
    EXPECT_EQ(topology->packageCount, 2);
    ASSERT_EQ(topology->cores.size(), 4);
    EXPECT_EQ(topology->cores[0].logicalProcessors, (QList<int>{0, 4}));
    EXPECT_EQ(topology->cores[3].logicalProcessors, (QList<int>{3, 7}));

    struct Expected
    {
        int level;
        const char *type;
        qint64 size;
        QList<int> shared;
    };
    // cpu0: its L1 data, L2 and L3 (index10 after index2: numeric order); then each next core's.
    const QList<Expected> expected = {
        {1, "Data", 48 << 10, {0, 4}},   {2, "Unified", 1280 << 10, {0, 4}},
        {3, "Unified", 30 << 20, {0, 1, 4, 5}}, {1, "Data", 48 << 10, {1, 5}},
        {2, "Unified", 1280 << 10, {1, 5}},     {1, "Data", 48 << 10, {2, 6}},
        {2, "Unified", 1280 << 10, {2, 6}},     {3, "Unified", 30 << 20, {2, 3, 6, 7}},
        {1, "Data", 48 << 10, {3, 7}},          {2, "Unified", 1280 << 10, {3, 7}},
    };
    // The loops write 8 x 4 = 32 cache folders. Without instruction caches and repeats 10 remain:
    // four L1 data, four L2 and two L3. The size is asserted first because the loop below indexes
    // both lists.
    ASSERT_EQ(topology->caches.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(topology->caches[i].level, expected[i].level);
        EXPECT_EQ(topology->caches[i].type, QLatin1String(expected[i].type));
        // Sizes are written with a unit: "48K" becomes 48 << 10 = 49152 bytes and "30M" becomes 30
        // << 20 = 31457280.
        EXPECT_EQ(topology->caches[i].sizeBytes, expected[i].size);
        EXPECT_EQ(topology->caches[i].sharedCpus, expected[i].shared);
    }
}

TEST_F(CpuTopologyFixture, NoTopologyGivesNothing)
{
    EXPECT_FALSE(LinuxSystemInfoLayer(path()).cpuTopology().has_value());
    // Processor folders without topology (all offline) or with a malformed list count as none.
    QDir().mkpath(path(QStringLiteral("sys/devices/system/cpu/cpu0")));
    // The package id is readable, so the unfinished range "1-" alone must rule this processor out.
    addCpu(1, "1-", "0");
    EXPECT_FALSE(LinuxSystemInfoLayer(path()).cpuTopology().has_value());
}

TEST(SystemInfoLayer, RealMachineAnswers)
{
    const LinuxSystemInfoLayer layer;
    EXPECT_FALSE(layer.machine().isEmpty());
    EXPECT_GE(layer.onlineProcessorCount(), 1);
    EXPECT_FALSE(layer.kernelRelease().isEmpty());
    EXPECT_TRUE(layer.memory().has_value());
    EXPECT_TRUE(layer.systemTimes().has_value());
    EXPECT_TRUE(layer.ownProcessTimes().has_value());
    const auto topology = layer.cpuTopology();
    // An assert, because the topology is dereferenced right after it.
    ASSERT_TRUE(topology.has_value());
    int logical = 0;
    for (const platform::CpuCore &core : topology->cores)
        logical += core.logicalProcessors.size();
    // Each online processor must belong to exactly one core. A core listed twice or a thread left
    // out would break the sum.
    EXPECT_EQ(logical, layer.onlineProcessorCount());
    EXPECT_GE(topology->packageCount, 1);
}

} // namespace
