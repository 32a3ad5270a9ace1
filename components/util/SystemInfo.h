// What the client tells its services about the machine: processor, operating system, graphics
// cards, memory, processor load and battery, and the web pages' language code.
//
// Some answers are computed once and kept: the first call that finds a non-empty answer stores
// it, and an empty answer is computed again on the next call. Everything is read through
// platform::SystemInfoLayer. Callable from any thread; cpuUsage is meant for one caller at a time.
#pragma once

#include "SystemInfoLayer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <string>

namespace Util {

struct CpuInfo
{
    QString brand;
    QString architecture; // "x64", "x86", "arm64", "arm", "Intel Itanium-based" or "unknown"
    int processorCount = 0;
};

struct GpuAdapterInfo
{
    QString name;
    int vendorId = 0;
    int dedicatedVideoMemoryMB = 0;
};

struct CpuUsage
{
    int systemPercent = 0;
    int processPercent = 0;
    // systemPercent in the low 32 bits, processPercent in the high 32 bits.
    quint64 packed() const
    {
        return static_cast<quint32>(systemPercent)
               | (static_cast<quint64>(static_cast<quint32>(processPercent)) << 32);
    }
};

struct MemoryStatus
{
    int totalMB = 0;
    int availableMB = 0;
    int usedMB = 0;
};

struct ProcessMemory
{
    int privateBytesMB = 0;
    int privateWorkingSetMB = 0;
};

// The facts over one layer, with their stored answers and the previous load readings. The free
// functions below use one process-wide instance that asks platform::SystemInfoLayer::instance()
// at each call, so that a layer set later (a test's fake) is the one read.
class SystemFacts
{
public:
    // Null: the process-wide layer of the moment.
    explicit SystemFacts(std::shared_ptr<platform::SystemInfoLayer> layer);
    static SystemFacts &instance();

    // Brand, architecture and processor count; stored once the brand is known.
    CpuInfo getCpuArch();
    // The PCI graphics cards, one entry per name (a firmware framebuffer is left out); stored
    // once not empty.
    QList<GpuAdapterInfo> getGpuNames();
    // "<ID> <VERSION_ID>" of os-release in lower case ("linux" without one), then the kernel's
    // "[major.minor.patch]", e.g. "debian 12[6.1.0]". Stored.
    QByteArray getOsVersion();

    // The processor's CPUID brand string, else the "model name" of /proc/cpuinfo.
    QString cpuBrand() const;
    // Load of the machine and of this process since the previous call (the first call: since
    // start); 0 for both when the interval is empty or the times cannot be read.
    CpuUsage cpuUsage();
    // The version of the driver of the card named `adapterName`: its kernel module's version,
    // else the kernel release. Empty when no card has that name, "Unknown" when the cards cannot
    // be listed.
    QString gpuDriverVersion(const QString &adapterName) const;
    // The names of all cards, the framebuffer included, joined without a separator.
    QString gpuNamesText() const;
    // The name of the first card; empty when there is none.
    QString primaryGpuName() const;
    // Installed memory in GiB, rounded up; 0 when unreadable.
    int getTotalMemoryGB() const;
    // All 0 when unreadable.
    MemoryStatus getMemoryStatus() const;
    // True when a battery powers the system (a peripheral's battery does not count).
    bool hasBattery() const;

private:
    std::shared_ptr<platform::SystemInfoLayer> layer() const;

    std::shared_ptr<platform::SystemInfoLayer> m_layer;
    std::mutex m_mutex;
    CpuInfo m_cpu;
    QList<GpuAdapterInfo> m_gpus;
    QByteArray m_osVersion;
    platform::CpuTimes m_lastSystem;
    quint64 m_lastProcess = 0;
};

CpuInfo getCpuArch();
QList<GpuAdapterInfo> getGpuNames();
QByteArray getOsVersion();
QString cpuBrand();
CpuUsage cpuUsage();
QString gpuDriverVersion(const QString &adapterName);
QString gpuNamesText();
QString primaryGpuName();
int getTotalMemoryGB();
MemoryStatus getMemoryStatus();
bool hasBattery();

// The architecture text of a uname machine name.
QString architectureName(const QString &machine);

// Memory of the client's own process: private bytes (anonymous resident + swapped) and the
// private working set (the whole working set when that cannot be read), in MiB.
ProcessMemory processMemoryMB();

// The toolkit's product version of the operating system (QSysInfo::productVersion), stored.
QByteArray osProductVersion();

// The hardware address of the first network interface that is up, running and not a loopback
// interface, as the network layer writes it; empty when there is none. Each keeps its own
// stored answer once one is found: the device id falls back on the first, usage events and the
// downloader's arguments use the second.
QString macAddress();
QString macAddresses();

// The first IPv4 (IPv6, without its scope) address of the first Ethernet interface, in the
// system's order, whose name does not contain "VMware" (any case); "0.0.0.0" when there is none,
// for both.
QString localIpAddress();
QString localIpv6Address();

// Prepares the language table of the web pages; called once at start.
void initWebLanguageMap();
// The web pages' code of an interface language ("zh_Hans" -> "zh-CN"); a code the table lacks
// comes back unchanged.
std::string webLanguage(const std::string &code);

} // namespace Util
