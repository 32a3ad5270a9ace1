#include "SystemInfoLayer.h"

#include "ProcFiles.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <tuple>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

extern "C" {
#include <pci/pci.h>
}

namespace platform {
namespace {

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A shell-style value of os-release: quotes removed and backslash escapes undone.
QString unquote(QString value)
{
    if (value.size() >= 2
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    static const QRegularExpression escape(QStringLiteral(R"(\\([\\"$`]))"));
    return value.replace(escape, QStringLiteral("\\1"));
}

void ignorePciWarning(char *, ...) {}

// Vendor and device names from the PCI id database (pci.ids). Unknown ids come back as
// libpci's numeric texts ("Device 1234").
QString pciName(int vendorId, int deviceId)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static pci_access *access = [] {
        pci_access *created = pci_alloc(); // kept for the process: the name list loads once
        created->warning = ignorePciWarning;
        return created;
    }();
    char vendor[256];
    char device[256];
    const char *vendorName = pci_lookup_name(access, vendor, sizeof vendor,
                                             PCI_LOOKUP_VENDOR | PCI_LOOKUP_NO_HWDB, vendorId);
    const char *deviceName = pci_lookup_name(
        access, device, sizeof device, PCI_LOOKUP_DEVICE | PCI_LOOKUP_NO_HWDB, vendorId, deviceId);
    return QString::fromUtf8(vendorName) + QLatin1Char(' ') + QString::fromUtf8(deviceName);
}

int hexNumber(const QByteArray &text)
{
    return text.toInt(nullptr, 16); // "0x8086"
}

// A sysfs CPU list ("0-3,8,10-11"); nothing for a malformed one.
std::optional<QList<int>> cpuList(const QByteArray &text)
{
    QList<int> cpus;
    for (const QByteArray &range : text.split(',')) {
        const QList<QByteArray> ends = range.split('-');
        bool firstOk = false;
        bool lastOk = false;
        const int first = ends.front().toInt(&firstOk);
        const int last = ends.back().toInt(&lastOk);
        if (ends.size() > 2 || !firstOk || !lastOk || first < 0 || last < first)
            return std::nullopt;
        for (int cpu = first; cpu <= last; ++cpu)
            cpus.append(cpu);
    }
    return cpus;
}

// A cache size as sysfs writes it: "48K", "2048K", "32M".
qint64 cacheSize(const QByteArray &text)
{
    qint64 unit = 1;
    QByteArray digits = text;
    if (text.endsWith('K'))
        unit = qint64(1) << 10;
    else if (text.endsWith('M'))
        unit = qint64(1) << 20;
    else if (text.endsWith('G'))
        unit = qint64(1) << 30;
    if (unit != 1)
        digits.chop(1);
    return digits.toLongLong() * unit;
}

// The numbers of the entries called <prefix><number> in `folder`, ascending.
QList<int> numberedEntries(const QDir &folder, const QString &prefix)
{
    const QRegularExpression pattern(QStringLiteral("^%1(\\d+)$").arg(prefix));
    QList<int> numbers;
    for (const QString &entry :
         folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (const auto match = pattern.match(entry); match.hasMatch())
            numbers.append(match.captured(1).toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

LinuxSystemInfoLayer::LinuxSystemInfoLayer(QString root)
    : m_root(std::move(root))
{}

QString LinuxSystemInfoLayer::path(const QString &relative) const
{
    return QDir::cleanPath(m_root + QLatin1Char('/') + relative);
}

QString LinuxSystemInfoLayer::cpuModelName() const
{
    const auto content = procfs::readFile(path(QStringLiteral("proc/cpuinfo")));
    for (const QByteArray &line : content.value_or(QByteArray()).split('\n')) {
        if (line.startsWith("model name"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return {};
}

QString LinuxSystemInfoLayer::cpuidBrand() const
{
#if defined(__x86_64__) || defined(__i386__)
    if (__get_cpuid_max(0x80000000, nullptr) < 0x80000004)
        return {};
    QByteArray brand;
    for (unsigned leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
        unsigned registers[4] = {};
        __get_cpuid(leaf, &registers[0], &registers[1], &registers[2], &registers[3]);
        const QByteArray piece(reinterpret_cast<const char *>(registers), sizeof registers);
        brand += piece.left(piece.indexOf('\0') < 0 ? piece.size() : piece.indexOf('\0'));
    }
    return QString::fromLatin1(brand);
#else
    return {};
#endif
}

std::optional<CpuidLeaf> LinuxSystemInfoLayer::cpuid(quint32 leaf, quint32 subleaf) const
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(leaf, subleaf, &eax, &ebx, &ecx, &edx))
        return std::nullopt;
    return CpuidLeaf{eax, ebx, ecx, edx};
#else
    Q_UNUSED(leaf)
    Q_UNUSED(subleaf)
    return std::nullopt;
#endif
}

std::optional<quint64> LinuxSystemInfoLayer::extendedStateMask() const
{
#if defined(__x86_64__) || defined(__i386__)
    const std::optional<CpuidLeaf> features = cpuid(1, 0);
    if (!features || !(features->ecx & (1u << 27)))
        return std::nullopt;
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (quint64(high) << 32) | low;
#else
    return std::nullopt;
#endif
}

QString LinuxSystemInfoLayer::machine() const
{
    utsname names{};
    return ::uname(&names) == 0 ? QString::fromLatin1(names.machine) : QString();
}

int LinuxSystemInfoLayer::onlineProcessorCount() const
{
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

std::optional<CpuTopology> LinuxSystemInfoLayer::cpuTopology() const
{
    const QDir cpus(path(QStringLiteral("sys/devices/system/cpu")));
    CpuTopology topology;
    QList<QByteArray> coreLists;
    QList<QByteArray> packages;
    QList<std::tuple<QByteArray, QByteArray, QByteArray>> cacheKeys;
    // Walking the CPUs in ascending order meets every core and cache first at its lowest CPU.
    for (const int cpu : numberedEntries(cpus, QStringLiteral("cpu"))) {
        const QString folder = cpus.filePath(QStringLiteral("cpu%1/").arg(cpu));
        const QByteArray coreList = procfs::readLine(folder + QStringLiteral("topology/core_cpus_list"));
        const auto coreCpus = cpuList(coreList);
        if (coreList.isEmpty() || !coreCpus)
            continue; // offline: the kernel shows no topology for it
        if (!coreLists.contains(coreList)) {
            coreLists.append(coreList);
            topology.cores.append(CpuCore{*coreCpus});
        }
        const QByteArray package
            = procfs::readLine(folder + QStringLiteral("topology/physical_package_id"));
        if (!packages.contains(package))
            packages.append(package);

        const QDir caches(folder + QStringLiteral("cache"));
        for (const int index : numberedEntries(caches, QStringLiteral("index"))) {
            const QString cache = caches.filePath(QStringLiteral("index%1/").arg(index));
            const QByteArray level = procfs::readLine(cache + QStringLiteral("level"));
            const QByteArray type = procfs::readLine(cache + QStringLiteral("type"));
            const QByteArray shared = procfs::readLine(cache + QStringLiteral("shared_cpu_list"));
            const auto sharedCpus = cpuList(shared);
            if (type == "Instruction" || level.toInt() <= 0 || !sharedCpus)
                continue;
            const auto key = std::make_tuple(level, type, shared);
            if (cacheKeys.contains(key))
                continue;
            cacheKeys.append(key);
            topology.caches.append(
                CpuCache{level.toInt(), QString::fromUtf8(type),
                         cacheSize(procfs::readLine(cache + QStringLiteral("size"))), *sharedCpus});
        }
    }
    if (topology.cores.isEmpty())
        return std::nullopt;
    topology.packageCount = int(packages.size());
    return topology;
}

QMap<QString, QString> LinuxSystemInfoLayer::osRelease() const
{
    auto content = procfs::readFile(path(QStringLiteral("etc/os-release")));
    if (!content)
        content = procfs::readFile(path(QStringLiteral("usr/lib/os-release")));
    QMap<QString, QString> fields;
    for (const QByteArray &line : content.value_or(QByteArray()).split('\n')) {
        const int equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith('#'))
            continue;
        fields.insert(QString::fromUtf8(line.left(equals).trimmed()),
                      unquote(QString::fromUtf8(line.mid(equals + 1).trimmed())));
    }
    return fields;
}

QString LinuxSystemInfoLayer::kernelRelease() const
{
    return QString::fromUtf8(procfs::readLine(path(QStringLiteral("proc/sys/kernel/osrelease"))));
}

std::optional<QList<GraphicsCard>> LinuxSystemInfoLayer::graphicsCards() const
{
    const QDir drm(path(QStringLiteral("sys/class/drm")));
    if (!drm.exists() || !drm.isReadable())
        return std::nullopt;
    static const QRegularExpression cardName(QStringLiteral("^card(\\d+)$"));
    static const QRegularExpression connectorName(QStringLiteral("^card(\\d+)-"));
    QList<std::pair<int, QString>> cards;
    QMap<int, int> outputs; // connectors ("card0-HDMI-A-1") per card number
    for (const QString &entry :
         drm.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (const auto match = cardName.match(entry); match.hasMatch())
            cards.append({match.captured(1).toInt(), entry});
        else if (const auto connector = connectorName.match(entry); connector.hasMatch())
            ++outputs[connector.captured(1).toInt()];
    }
    std::sort(cards.begin(), cards.end());

    QList<GraphicsCard> result;
    for (const auto &card : cards) {
        const QString device = drm.filePath(card.second) + QStringLiteral("/device/");
        GraphicsCard info;
        info.outputCount = outputs.value(card.first);
        info.driver = lastComponent(procfs::readLink(device + QStringLiteral("driver")));
        info.isPci = lastComponent(procfs::readLink(device + QStringLiteral("subsystem")))
                     == QLatin1String("pci");
        if (info.isPci) {
            info.vendorId = hexNumber(procfs::readLine(device + QStringLiteral("vendor")));
            info.deviceId = hexNumber(procfs::readLine(device + QStringLiteral("device")));
            info.name = pciName(info.vendorId, info.deviceId);
            info.videoMemoryBytes
                = procfs::readLine(device + QStringLiteral("mem_info_vram_total")).toLongLong();
        } else {
            info.name = info.driver;
        }
        if (!info.name.isEmpty())
            result.append(info);
    }
    return result;
}

QString LinuxSystemInfoLayer::driverVersion(const QString &driver) const
{
    if (driver.isEmpty() || driver.contains(QLatin1Char('/'))
        || driver.startsWith(QLatin1Char('.')))
        return {};
    return QString::fromUtf8(
        procfs::readLine(path(QStringLiteral("sys/module/%1/version").arg(driver))));
}

std::optional<MemoryInfo> LinuxSystemInfoLayer::memory() const
{
    const auto content = procfs::readFile(path(QStringLiteral("proc/meminfo")));
    if (!content)
        return std::nullopt;
    const auto total = procfs::kibField(*content, "MemTotal");
    if (!total)
        return std::nullopt;
    return MemoryInfo{*total * 1024, procfs::kibField(*content, "MemAvailable").value_or(0) * 1024};
}

std::optional<CpuTimes> LinuxSystemInfoLayer::systemTimes() const
{
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice"
    const QByteArray line = procfs::readLine(path(QStringLiteral("proc/stat")));
    if (!line.startsWith("cpu "))
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
    if (fields.size() < 5)
        return std::nullopt;
    CpuTimes times;
    for (const QByteArray &field : fields)
        times.total += field.toULongLong();
    times.idle = fields[3].toULongLong() + fields[4].toULongLong();
    return times;
}

std::optional<CpuTimes> LinuxSystemInfoLayer::ownProcessTimes() const
{
    // After the name in parentheses: state is field 3 of the line, utime 14 and stime 15.
    const QByteArray stat = procfs::readLine(path(QStringLiteral("proc/self/stat")));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ');
    if (stat.lastIndexOf(')') < 0 || fields.size() < 13)
        return std::nullopt;
    return CpuTimes{0, fields[11].toULongLong() + fields[12].toULongLong()};
}

QList<PowerSupply> LinuxSystemInfoLayer::powerSupplies() const
{
    const QDir supplies(path(QStringLiteral("sys/class/power_supply")));
    QList<PowerSupply> result;
    for (const QString &entry :
         supplies.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString folder = supplies.filePath(entry) + QLatin1Char('/');
        result.append({QString::fromUtf8(procfs::readLine(folder + QStringLiteral("type"))),
                       QString::fromUtf8(procfs::readLine(folder + QStringLiteral("scope")))});
    }
    return result;
}

} // namespace platform
