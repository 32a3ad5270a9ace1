#include "SystemInfoLayer.h"

#include "ProcFiles.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <sys/utsname.h>
#include <unistd.h>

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

QString LinuxSystemInfoLayer::machine() const
{
    utsname names{};
    return ::uname(&names) == 0 ? QString::fromLatin1(names.machine) : QString();
}

int LinuxSystemInfoLayer::onlineProcessorCount() const
{
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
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
            info.name = pciName(info.vendorId,
                                hexNumber(procfs::readLine(device + QStringLiteral("device"))));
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
