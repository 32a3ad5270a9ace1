#include "SystemInfo.h"

#include "ProcessLayer.h"
#include "ProcessUtil.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <map>
#include <unistd.h>


namespace Util {
namespace {

// "6.1.0-18-amd64" -> "6.1.0"; missing parts read as 0.
QByteArray kernelVersionNumbers(const QString &release)
{
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto match = numbers.match(release);
    QByteArray text;
    for (int i = 1; i <= 3; ++i) {
        text += (i > 1 ? "." : "") + QByteArray::number(match.captured(i).toInt());
    }
    return text;
}

} // namespace

SystemFacts::SystemFacts(std::shared_ptr<platform::SystemInfoLayer> layer)
    : m_layer(std::move(layer))
{}

SystemFacts &SystemFacts::instance()
{
    static SystemFacts facts(nullptr);
    return facts;
}

std::shared_ptr<platform::SystemInfoLayer> SystemFacts::layer() const
{
    return m_layer ? m_layer : platform::SystemInfoLayer::instance();
}

CpuInfo SystemFacts::getCpuArch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cpu.brand.isEmpty())
        m_cpu = {cpuBrand(), architectureName(layer()->machine()), layer()->onlineProcessorCount()};
    return m_cpu;
}

QList<GpuAdapterInfo> SystemFacts::getGpuNames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_gpus.isEmpty())
        return m_gpus;
    const auto cards = layer()->graphicsCards();
    for (const platform::GraphicsCard &card : cards.value_or(QList<platform::GraphicsCard>())) {
        const bool known
            = std::any_of(m_gpus.cbegin(), m_gpus.cend(),
                          [&](const GpuAdapterInfo &gpu) { return gpu.name == card.name; });
        if (card.isPci && !known)
            m_gpus.append(
                {card.name, card.vendorId, static_cast<int>(card.videoMemoryBytes >> 20)});
    }
    return m_gpus;
}

QByteArray SystemFacts::getOsVersion()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_osVersion.isEmpty())
        return m_osVersion;
    const QMap<QString, QString> release = layer()->osRelease();
    QString name = release.value(QStringLiteral("ID"));
    const QString version = release.value(QStringLiteral("VERSION_ID"));
    if (name.isEmpty())
        name = QStringLiteral("linux");
    else if (!version.isEmpty())
        name += QLatin1Char(' ') + version;
    m_osVersion
        = name.toLower().toUtf8() + '[' + kernelVersionNumbers(layer()->kernelRelease()) + ']';
    return m_osVersion;
}

QString SystemFacts::cpuBrand() const
{
    const QString brand = layer()->cpuidBrand();
    return brand.isEmpty() ? layer()->cpuModelName() : brand;
}

CpuUsage SystemFacts::cpuUsage()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto system = layer()->systemTimes();
    if (!system) {
        qDebug() << "GetSystemTimes ret false, last error code: " << ENOENT;
        return {};
    }
    const qint64 total = static_cast<qint64>(system->total - m_lastSystem.total);
    const qint64 idle = static_cast<qint64>(system->idle - m_lastSystem.idle);
    m_lastSystem = *system;
    if (total <= 0)
        return {};

    CpuUsage usage;
    usage.systemPercent = static_cast<int>((total - idle) * 100 / total);
    const auto process = layer()->ownProcessTimes();
    if (!process) {
        qDebug() << "GetProcessTimes ret false, last error code: " << ENOENT;
        return usage;
    }
    const qint64 processDelta = static_cast<qint64>(process->total - m_lastProcess);
    m_lastProcess = process->total;
    if (processDelta > 0)
        usage.processPercent = static_cast<int>(processDelta * 100 / total);
    return usage;
}

QString SystemFacts::gpuDriverVersion(const QString &adapterName) const
{
    const auto cards = layer()->graphicsCards();
    if (!cards)
        return QStringLiteral("Unknown");
    for (const platform::GraphicsCard &card : *cards) {
        if (card.name != adapterName)
            continue;
        const QString version = layer()->driverVersion(card.driver);
        return version.isEmpty() ? layer()->kernelRelease() : version;
    }
    return {};
}

QString SystemFacts::gpuNamesText() const
{
    QString text;
    for (const platform::GraphicsCard &card :
         layer()->graphicsCards().value_or(QList<platform::GraphicsCard>()))
        text += card.name;
    return text;
}

QString SystemFacts::primaryGpuName() const
{
    const auto cards = layer()->graphicsCards();
    return cards && !cards->isEmpty() ? cards->first().name : QString();
}

int SystemFacts::getTotalMemoryGB() const
{
    const auto memory = layer()->memory();
    constexpr qint64 kGiB = qint64(1) << 30;
    return memory ? static_cast<int>((memory->totalBytes + kGiB - 1) / kGiB) : 0;
}

MemoryStatus SystemFacts::getMemoryStatus() const
{
    const auto memory = layer()->memory();
    if (!memory)
        return {};
    const int total = static_cast<int>(memory->totalBytes >> 20);
    const int available = static_cast<int>(memory->availableBytes >> 20);
    return {total, available, total - available};
}

bool SystemFacts::hasBattery() const
{
    const QList<platform::PowerSupply> supplies = layer()->powerSupplies();
    return std::any_of(supplies.cbegin(), supplies.cend(), [](const platform::PowerSupply &supply) {
        return supply.type == QLatin1String("Battery") && supply.scope != QLatin1String("Device");
    });
}

CpuInfo getCpuArch()
{
    return SystemFacts::instance().getCpuArch();
}

QList<GpuAdapterInfo> getGpuNames()
{
    return SystemFacts::instance().getGpuNames();
}

QByteArray getOsVersion()
{
    return SystemFacts::instance().getOsVersion();
}

QString cpuBrand()
{
    return SystemFacts::instance().cpuBrand();
}

CpuUsage cpuUsage()
{
    return SystemFacts::instance().cpuUsage();
}

QString gpuDriverVersion(const QString &adapterName)
{
    return SystemFacts::instance().gpuDriverVersion(adapterName);
}

QString gpuNamesText()
{
    return SystemFacts::instance().gpuNamesText();
}

QString primaryGpuName()
{
    return SystemFacts::instance().primaryGpuName();
}

int getTotalMemoryGB()
{
    return SystemFacts::instance().getTotalMemoryGB();
}

MemoryStatus getMemoryStatus()
{
    return SystemFacts::instance().getMemoryStatus();
}

bool hasBattery()
{
    return SystemFacts::instance().hasBattery();
}

QString architectureName(const QString &machine)
{
    static const QRegularExpression x86(QStringLiteral("^i[3-6]86$"));
    if (machine == QLatin1String("x86_64") || machine == QLatin1String("amd64"))
        return QStringLiteral("x64");
    if (x86.match(machine).hasMatch())
        return QStringLiteral("x86");
    if (machine == QLatin1String("aarch64") || machine == QLatin1String("arm64"))
        return QStringLiteral("arm64");
    if (machine.startsWith(QLatin1String("arm")))
        return QStringLiteral("arm");
    if (machine == QLatin1String("ia64"))
        return QStringLiteral("Intel Itanium-based");
    return QStringLiteral("unknown");
}

ProcessMemory processMemoryMB()
{
    const auto ownPid = static_cast<quint32>(::getpid());
    const auto memory
        = platform::ProcessLayer::instance()->memory(ownPid).value_or(platform::ProcessMemoryKiB());
    const qint64 workingSet = privateWorkingSet(ownPid);
    return {static_cast<int>((memory.residentAnonymous + memory.swapped) >> 10),
            static_cast<int>(workingSet > 0 ? workingSet : memory.resident >> 10)};
}

QByteArray osProductVersion()
{
    static const QByteArray version = QSysInfo::productVersion().toUtf8();
    return version;
}

namespace {

QString firstHardwareAddress()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return interface.hardwareAddress();
    }
    return {};
}

// A hardware address kept once found; looked up again while none was.
class StoredHardwareAddress
{
public:
    QString get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_address.isEmpty())
            m_address = firstHardwareAddress();
        return m_address;
    }

private:
    std::mutex m_mutex;
    QString m_address;
};

} // namespace

QString macAddress()
{
    static StoredHardwareAddress stored;
    return stored.get();
}

QString macAddresses()
{
    static StoredHardwareAddress stored;
    return stored.get();
}

namespace {

QString firstLocalAddress(QAbstractSocket::NetworkLayerProtocol protocol)
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (interface.type() != QNetworkInterface::Ethernet
            || interface.humanReadableName().contains(QLatin1String("VMware"), Qt::CaseInsensitive))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == protocol)
                return entry.ip().toString().section(QLatin1Char('%'), 0, 0);
        }
    }
    return QStringLiteral("0.0.0.0");
}

} // namespace

QString localIpAddress()
{
    return firstLocalAddress(QAbstractSocket::IPv4Protocol);
}

QString localIpv6Address()
{
    return firstLocalAddress(QAbstractSocket::IPv6Protocol);
}

namespace {

const std::map<std::string, std::string> &webLanguageMap()
{
    static const std::map<std::string, std::string> table = {
        {"en", "en-US"},      {"ja", "ja-JP"},        {"pt_BR", "pt-BR"},
        {"zh_Hans", "zh-CN"}, {"zh_Hant", "zh-Hant"}, {"th", "th-TH"},
    };
    return table;
}

} // namespace

void initWebLanguageMap()
{
    webLanguageMap();
}

std::string webLanguage(const std::string &code)
{
    const auto &table = webLanguageMap();
    const auto found = table.find(code);
    return found == table.end() ? code : found->second;
}

} // namespace Util
