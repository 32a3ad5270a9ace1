// Stand-in for the Windows system-information sources: GetNativeSystemInfo, RtlGetNtVersionNumbers
// and IsWindows10OrGreater, GetLogicalProcessorInformation, DXGI's adapter list and the display driver's class key,
// GlobalMemoryStatusEx, GetSystemTimes and GetProcessTimes, and GetSystemPowerStatus.
//
// Everything is read from /proc, /sys and /etc below a root folder (a fixture tree in tests);
// graphics cards are the DRM cards of /sys/class/drm, named through libpci's PCI id database.
// Processor times are in clock ticks.
#pragma once

#include "ProcessWideLayer.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

struct GraphicsCard
{
    // PCI cards: libpci's vendor and device names joined by a blank; other cards (a firmware
    // framebuffer such as simpledrm): the kernel driver's name.
    QString name;
    bool isPci = false;
    int vendorId = 0;
    int deviceId = 0;
    // Dedicated video memory in bytes where the driver reports it, else 0.
    qint64 videoMemoryBytes = 0;
    QString driver;
    // The card's display outputs: its DRM connectors ("card0-HDMI-A-1").
    int outputCount = 0;
    // The digital-to-analogue converter's type as the display driver names it ("Internal");
    // Linux drivers report none, so it stays empty here.
    QString adapterDacType;
};

// The processor topology as GetLogicalProcessorInformation gives it: one record per core, per
// package and per data or unified cache (instruction caches are not listed).
struct CpuCore
{
    QList<int> logicalProcessors; // the CPU numbers that share the core
};

struct CpuCache
{
    int level = 0;
    QString type;          // "Data" or "Unified"
    qint64 sizeBytes = 0;
    QList<int> sharedCpus; // the CPU numbers that share the cache
};

struct CpuTopology
{
    QList<CpuCore> cores;   // in the order of their lowest CPU
    int packageCount = 0;   // distinct physical package ids
    QList<CpuCache> caches; // in the order of their lowest CPU, then of their cache index
};

struct MemoryInfo
{
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
};

struct CpuTimes
{
    quint64 idle = 0;  // idle + iowait (system times only)
    quint64 total = 0; // all fields of the system line; utime + stime of a process
};

struct PowerSupply
{
    QString type;  // "Battery", "Mains", "USB", ...
    QString scope; // "Device" for a peripheral's battery; empty when not reported
};

// The four registers one CPUID leaf answers.
struct CpuidLeaf
{
    quint32 eax = 0;
    quint32 ebx = 0;
    quint32 ecx = 0;
    quint32 edx = 0;
};

class LinuxSystemInfoLayer;

class SystemInfoLayer : public ProcessWideLayer<SystemInfoLayer, LinuxSystemInfoLayer>
{
public:
    virtual ~SystemInfoLayer() = default;

    // "model name" of /proc/cpuinfo (for processors without a CPUID brand string).
    virtual QString cpuModelName() const = 0;
    // The 48-byte brand string of CPUID leaves 0x80000002 to 0x80000004, each 16-byte piece up to
    // its first zero; empty when the processor has none (or is not an x86 processor).
    virtual QString cpuidBrand() const = 0;
    // CPUID `leaf` with `subleaf`; nothing when the leaf lies above the highest one of its range
    // (or the processor is not an x86 processor).
    virtual std::optional<CpuidLeaf> cpuid(quint32 leaf, quint32 subleaf) const = 0;
    // The state components the system saves for programs (XCR0, read with XGETBV); nothing
    // when the system has not enabled XSAVE (CPUID leaf 1, ECX bit 27) or is not an x86 system.
    virtual std::optional<quint64> extendedStateMask() const = 0;
    // uname's machine ("x86_64", "aarch64", ...).
    virtual QString machine() const = 0;
    virtual int onlineProcessorCount() const = 0;
    // From /sys/devices/system/cpu: one core per distinct topology/core_cpus_list, packages per
    // physical_package_id, caches per distinct (level, type, shared_cpu_list) of cache/index*.
    // Nothing when no processor shows its topology.
    virtual std::optional<CpuTopology> cpuTopology() const = 0;

    // The fields of /etc/os-release (or /usr/lib/os-release), quotes removed; empty when absent.
    virtual QMap<QString, QString> osRelease() const = 0;
    // The kernel release ("6.1.0-18-amd64"); empty when unreadable.
    virtual QString kernelRelease() const = 0;
    // Whether the system is one that the games' Windows 10 gates let through: always here.
    virtual bool isWindows10OrGreater() const = 0;

    // The DRM cards in card-number order; nothing when /sys/class/drm cannot be read.
    virtual std::optional<QList<GraphicsCard>> graphicsCards() const = 0;
    // /sys/module/<driver>/version; empty when the module reports none.
    virtual QString driverVersion(const QString &driver) const = 0;

    virtual std::optional<MemoryInfo> memory() const = 0;
    virtual std::optional<CpuTimes> systemTimes() const = 0;
    virtual std::optional<CpuTimes> ownProcessTimes() const = 0;
    virtual QList<PowerSupply> powerSupplies() const = 0;

};

class LinuxSystemInfoLayer : public SystemInfoLayer
{
public:
    explicit LinuxSystemInfoLayer(QString root = QStringLiteral("/"));

    QString cpuModelName() const override;
    QString cpuidBrand() const override;
    std::optional<CpuidLeaf> cpuid(quint32 leaf, quint32 subleaf) const override;
    std::optional<quint64> extendedStateMask() const override;
    QString machine() const override;
    int onlineProcessorCount() const override;
    std::optional<CpuTopology> cpuTopology() const override;
    QMap<QString, QString> osRelease() const override;
    QString kernelRelease() const override;
    bool isWindows10OrGreater() const override { return true; }
    std::optional<QList<GraphicsCard>> graphicsCards() const override;
    QString driverVersion(const QString &driver) const override;
    std::optional<MemoryInfo> memory() const override;
    std::optional<CpuTimes> systemTimes() const override;
    std::optional<CpuTimes> ownProcessTimes() const override;
    QList<PowerSupply> powerSupplies() const override;

private:
    QString path(const QString &relative) const;

    QString m_root;
};

} // namespace platform
