#include "SystemInfo.h"

#include "FakeSystemInfoLayer.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

using Util::SystemFacts;

namespace {

class SystemFactsTest : public SandboxTest
{
protected:
    SystemFacts facts() const
    {
        return SystemFacts(std::make_shared<platform::LinuxSystemInfoLayer>(path()));
    }
    std::unique_ptr<SystemFacts> sharedFacts() const
    {
        return std::make_unique<SystemFacts>(
            std::make_shared<platform::LinuxSystemInfoLayer>(path()));
    }
    void addCard(const QString &card, bool pci, const QString &driver,
                 const QByteArray &vendor = {}, const QByteArray &device = {})
    {
        const QString folder = QStringLiteral("sys/class/drm/") + card + QStringLiteral("/device/");
        QDir().mkpath(path(folder));
        const QString bus = pci ? QStringLiteral("pci") : QStringLiteral("platform");
        QFile::link(QStringLiteral("/sys/bus/") + bus, path(folder + QStringLiteral("subsystem")));
        QFile::link(QStringLiteral("/sys/bus/") + bus + QStringLiteral("/drivers/") + driver,
                    path(folder + QStringLiteral("driver")));
        if (pci) {
            writeFile(folder + QStringLiteral("vendor"), vendor);
            writeFile(folder + QStringLiteral("device"), device);
        }
    }
};

const QString kIntel620 = QStringLiteral("Intel Corporation UHD Graphics 620");

TEST_F(SystemFactsTest, OsVersionIsDistributionAndKernelNumbers)
{
    writeFile(QStringLiteral("etc/os-release"),
              "NAME=\"Debian GNU/Linux\"\nID=Debian\nVERSION_ID=\"12\"\n");
    writeFile(QStringLiteral("proc/sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    auto shared = sharedFacts();
    EXPECT_EQ(shared->getOsVersion(), QByteArray("debian 12[6.1.0]"));

    QFile::remove(path(QStringLiteral("etc/os-release")));
    EXPECT_EQ(shared->getOsVersion(), QByteArray("debian 12[6.1.0]")) << "stored";
}

TEST_F(SystemFactsTest, OsVersionWithoutOsReleaseOrVersion)
{
    writeFile(QStringLiteral("proc/sys/kernel/osrelease"), "5.10\n");
    EXPECT_EQ(sharedFacts()->getOsVersion(), QByteArray("linux[5.10.0]"));
    writeFile(QStringLiteral("etc/os-release"), "ID=arch\n");
    EXPECT_EQ(sharedFacts()->getOsVersion(), QByteArray("arch[5.10.0]"));
}

TEST_F(SystemFactsTest, MemoryInGiBRoundedUpAndZerosOnFailure)
{
    EXPECT_EQ(facts().getTotalMemoryGB(), 0);
    const Util::MemoryStatus none = facts().getMemoryStatus();
    EXPECT_EQ(QList<int>({none.totalMB, none.availableMB, none.usedMB}), QList<int>({0, 0, 0}));

    // 15.9 GiB in KiB.
    writeFile(QStringLiteral("proc/meminfo"), "MemTotal: 16672358 kB\nMemAvailable: 4194304 kB\n");
    EXPECT_EQ(facts().getTotalMemoryGB(), 16);
    const Util::MemoryStatus status = facts().getMemoryStatus();
    EXPECT_EQ(status.totalMB, 16281);
    EXPECT_EQ(status.availableMB, 4096);
    EXPECT_EQ(status.usedMB, 16281 - 4096);
}

TEST_F(SystemFactsTest, CpuUsageOverTheIntervalSinceThePreviousCall)
{
    struct Reading
    {
        const char *name;
        QByteArray systemLine; // user nice system idle iowait irq softirq steal guest guest_nice
        QByteArray ownTimes;   // utime stime
        int systemPercent;
        int processPercent;
    };
    const QList<Reading> readings = {
        {"first call: since start", "cpu  100 0 100 600 200 0 0 0 0 0", "30 20", 20, 5},
        {"equal readings", "cpu  100 0 100 600 200 0 0 0 0 0", "30 20", 0, 0},
        {"busy interval", "cpu  200 0 150 650 200 0 0 0 0 0", "40 30", 75, 10},
        {"idle interval, process unchanged", "cpu  200 0 150 750 300 0 0 0 0 0", "40 30", 0, 0},
    };
    auto shared = sharedFacts();
    for (const Reading &reading : readings) {
        SCOPED_TRACE(reading.name);
        writeFile(QStringLiteral("proc/stat"), reading.systemLine + "\ncpu0 0 0 0 0 0 0 0 0 0 0\n");
        writeFile(QStringLiteral("proc/self/stat"),
                  "9 (x) S 1 9 9 0 -1 0 0 0 0 0 " + reading.ownTimes + " 0 0 20 0 1 0\n");
        const Util::CpuUsage usage = shared->cpuUsage();
        EXPECT_EQ(usage.systemPercent, reading.systemPercent);
        EXPECT_EQ(usage.processPercent, reading.processPercent);
    }
    QFile::remove(path(QStringLiteral("proc/self/stat")));
    writeFile(QStringLiteral("proc/stat"), "cpu  300 0 150 750 300 0 0 0 0 0\n");
    EXPECT_EQ(shared->cpuUsage().packed(), 100u) << "process times unreadable: system part only";
    QFile::remove(path(QStringLiteral("proc/stat")));
    EXPECT_EQ(shared->cpuUsage().packed(), 0u);
}

TEST_F(SystemFactsTest, CpuUsagePacksSystemLowAndProcessHigh)
{
    EXPECT_EQ((Util::CpuUsage{20, 5}).packed(), (quint64(5) << 32) | 20u);
}

TEST_F(SystemFactsTest, SameNamedCardsGiveOneAdapter)
{
    addCard(QStringLiteral("card0"), true, QStringLiteral("i915"), "0x8086", "0x5917");
    addCard(QStringLiteral("card1"), true, QStringLiteral("i915"), "0x8086", "0x5917");
    const QList<Util::GpuAdapterInfo> gpus = sharedFacts()->getGpuNames();
    ASSERT_EQ(gpus.size(), 1);
    EXPECT_EQ(gpus[0].name, kIntel620);
    EXPECT_EQ(gpus[0].vendorId, 0x8086);
    EXPECT_EQ(facts().gpuNamesText(), kIntel620 + kIntel620);
}

TEST_F(SystemFactsTest, FramebufferAloneIsNoAdapterButIsNamed)
{
    addCard(QStringLiteral("card0"), false, QStringLiteral("simple-framebuffer"));
    auto shared = sharedFacts();
    EXPECT_TRUE(shared->getGpuNames().isEmpty());
    EXPECT_EQ(shared->gpuNamesText(), QStringLiteral("simple-framebuffer"));
    EXPECT_EQ(shared->primaryGpuName(), QStringLiteral("simple-framebuffer"));

    addCard(QStringLiteral("card1"), true, QStringLiteral("i915"), "0x8086", "0x5917");
    ASSERT_EQ(shared->getGpuNames().size(), 1) << "an empty list is looked up again";
    EXPECT_EQ(shared->getGpuNames()[0].name, kIntel620);
}

TEST_F(SystemFactsTest, GpuDriverVersionCases)
{
    EXPECT_EQ(facts().gpuDriverVersion(kIntel620), QStringLiteral("Unknown"));
    EXPECT_EQ(facts().primaryGpuName(), QString());

    addCard(QStringLiteral("card0"), true, QStringLiteral("nvidia"), "0x10de", "0x2684");
    addCard(QStringLiteral("card1"), true, QStringLiteral("i915"), "0x8086", "0x5917");
    writeFile(QStringLiteral("sys/module/nvidia/version"), "535.104.05\n");
    writeFile(QStringLiteral("proc/sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    const QString nvidia = facts().primaryGpuName();
    EXPECT_TRUE(nvidia.startsWith(QStringLiteral("NVIDIA Corporation "))) << nvidia.toStdString();

    EXPECT_EQ(facts().gpuDriverVersion(nvidia), QStringLiteral("535.104.05"));
    EXPECT_EQ(facts().gpuDriverVersion(kIntel620), QStringLiteral("6.1.0-18-amd64"));
    EXPECT_EQ(facts().gpuDriverVersion(QStringLiteral("Other Card")), QString());
}

TEST_F(SystemFactsTest, BatteryTable)
{
    struct Supply
    {
        QString name;
        QByteArray type;
        QByteArray scope;
    };
    struct Case
    {
        const char *name;
        QList<Supply> supplies;
        bool expected;
    };
    const QList<Case> cases = {
        {"none", {}, false},
        {"mains only", {{"AC", "Mains", ""}}, false},
        {"system battery", {{"AC", "Mains", ""}, {"BAT0", "Battery", ""}}, true},
        {"battery with system scope", {{"BAT1", "Battery", "System"}}, true},
        {"mouse battery only", {{"hidpp_battery_0", "Battery", "Device"}}, false},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("case%1/").arg(round++);
        QDir().mkpath(path(root + QStringLiteral("sys/class/power_supply")));
        for (const Supply &supply : c.supplies) {
            const QString folder = root + QStringLiteral("sys/class/power_supply/") + supply.name;
            writeFile(folder + QStringLiteral("/type"), supply.type + '\n');
            if (!supply.scope.isEmpty())
                writeFile(folder + QStringLiteral("/scope"), supply.scope + '\n');
        }
        const SystemFacts facts(std::make_shared<platform::LinuxSystemInfoLayer>(path(root)));
        EXPECT_EQ(facts.hasBattery(), c.expected);
    }
}

TEST(SystemInfo, ArchitectureTable)
{
    const QList<std::pair<QString, QString>> cases = {
        {"x86_64", "x64"},      {"i386", "x86"},   {"i686", "x86"},
        {"aarch64", "arm64"},   {"armv7l", "arm"}, {"ia64", "Intel Itanium-based"},
        {"riscv64", "unknown"}, {"", "unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(Util::architectureName(c.first), c.second);
    }
}

TEST(SystemInfo, WebLanguageTable)
{
    Util::initWebLanguageMap();
    const QList<std::pair<std::string, std::string>> cases = {
        {"en", "en-US"},        {"ja", "ja-JP"}, {"pt_BR", "pt-BR"}, {"zh_Hans", "zh-CN"},
        {"zh_Hant", "zh-Hant"}, {"th", "th-TH"}, {"ko", "ko"},       {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Util::webLanguage(c.first), c.second);
    }
}

TEST(SystemInfo, TheProcessorBrandComesFromTheLayer)
{
    auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
    layer->setCpuidBrand(QStringLiteral("Test Processor 9000"));
    const SystemFacts withBrand(layer);
    EXPECT_EQ(withBrand.cpuBrand(), QStringLiteral("Test Processor 9000"));

    // Without a CPUID brand the layer's model name stands in; the fake has none.
    layer->setCpuidBrand({});
    EXPECT_EQ(withBrand.cpuBrand(), QString());
}

TEST(SystemInfo, HeaderTextsOfThisMachineHaveTheirShapes)
{
    static const QRegularExpression osShape(
        QStringLiteral(R"(^[a-z0-9._+~-]+( [a-z0-9._+~-]+)?\[\d+\.\d+\.\d+\]$)"));
    const QString os = QString::fromUtf8(Util::getOsVersion());
    EXPECT_TRUE(osShape.match(os).hasMatch()) << os.toStdString();
    EXPECT_FALSE(Util::cpuBrand().isEmpty());
    EXPECT_GT(Util::getTotalMemoryGB(), 0);
    const Util::CpuInfo cpu = Util::getCpuArch();
    EXPECT_EQ(cpu.brand, Util::cpuBrand());
    EXPECT_NE(cpu.architecture, QStringLiteral("unknown"));
    EXPECT_GE(cpu.processorCount, 1);
    const Util::MemoryStatus memory = Util::getMemoryStatus();
    EXPECT_GT(memory.totalMB, 0);
    EXPECT_EQ(memory.usedMB, memory.totalMB - memory.availableMB);
    EXPECT_FALSE(Util::osProductVersion().isEmpty());
}

TEST(SystemInfo, LocalAddressesHaveTheirShapes)
{
    const QHostAddress v4(Util::localIpAddress());
    EXPECT_EQ(v4.protocol(), QAbstractSocket::IPv4Protocol) << Util::localIpAddress().toStdString();
    const QString v6 = Util::localIpv6Address();
    EXPECT_FALSE(v6.contains(QLatin1Char('%')));
    EXPECT_FALSE(QHostAddress(v6).isNull()) << v6.toStdString();
}

TEST(SystemInfo, OwnProcessMemory)
{
    std::vector<char> touched(32 << 20, 1); // 32 MiB of private, resident memory
    const Util::ProcessMemory memory = Util::processMemoryMB();
    EXPECT_GE(memory.privateBytesMB, 32);
    EXPECT_GE(memory.privateWorkingSetMB, 32);
    EXPECT_EQ(touched.back(), 1);
}

} // namespace
