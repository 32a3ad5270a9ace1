#include "NetWorkCheckModel.h"

#include "PortManager.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <spdlog/spdlog.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace netcheck {
namespace {

constexpr int kPingTimeoutMs = 30000;

// Drops empty texts, "0.0.0.0" and repeats, keeping the first of each.
QStringList cleaned(const QStringList &addresses)
{
    QStringList result;
    for (const QString &address : addresses) {
        if (!address.isEmpty() && address != QLatin1String("0.0.0.0") && !result.contains(address))
            result << address;
    }
    return result;
}

bool isAddressOf(int family, const QString &text)
{
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(family, text.toLatin1().constData(), buffer) == 1;
}

} // namespace

QStringList adapterAddresses()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QStringList adapters;
    QStringList addresses;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET
            || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const QString adapter = QString::fromLocal8Bit(entry->ifa_name);
        if (adapters.contains(adapter))
            continue; // only the first address of each adapter
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) {
            adapters << adapter;
            addresses << QString::fromLatin1(text);
        }
    }
    freeifaddrs(list);
    return cleaned(addresses);
}

QStringList defaultGateways(const QString &routeTable)
{
    QFile file(routeTable);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList gateways;
    file.readLine(); // the column names
    while (!file.atEnd()) {
        const QStringList columns
            = QString::fromLatin1(file.readLine())
                  .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (columns.size() < 3 || columns.at(1) != QLatin1String("00000000"))
            continue;
        bool ok = false;
        const quint32 word = columns.at(2).toUInt(&ok, 16);
        if (!ok)
            continue;
        gateways << QStringLiteral("%1.%2.%3.%4")
                        .arg(word & 0xff)
                        .arg((word >> 8) & 0xff)
                        .arg((word >> 16) & 0xff)
                        .arg((word >> 24) & 0xff);
    }
    return cleaned(gateways);
}

QStringList dnsServers(const QString &resolverConfig)
{
    QFile file(resolverConfig);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_WARN("GetAdaptersAddresses failed for dns");
        return {};
    }
    QStringList servers;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QStringList words = lines.readLine().simplified().split(QLatin1Char(' '));
        if (words.size() < 2 || words.at(0) != QLatin1String("nameserver"))
            continue;
        const QString &server = words.at(1);
        if (isAddressOf(AF_INET, server)) {
            SPDLOG_INFO("dns ipv4: {}", server.toStdString());
            servers << server;
        } else if (isAddressOf(AF_INET6, server)) {
            SPDLOG_INFO("dns ipv6: {}", server.toStdString());
        }
    }
    return cleaned(servers);
}

bool checkHostsFile(const QStringList &hosts, QString &matchedHost, const QString &hostsFile)
{
    QFile file(hostsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Unable to open hosts file:" << file.errorString();
        return false;
    }
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        for (const QString &host : hosts) {
            if (line.contains(host, Qt::CaseInsensitive)) {
                matchedHost = host;
                return false;
            }
        }
    }
    return true;
}

} // namespace netcheck

bool NetWorkCheckModel::checkHostsFile(const QStringList &hosts, QString &matchedHost)
{
    return netcheck::checkHostsFile(hosts, matchedHost, m_hostsFile);
}

NetworkSettings NetWorkCheckModel::getNetworkSettings()
{
    return {netcheck::adapterAddresses(), netcheck::defaultGateways(m_routeTable),
            netcheck::dnsServers(m_resolverConfig)};
}

bool NetWorkCheckModel::canAllocatePort()
{
    return PortManager::instance().allocatePort(0) != -1;
}

bool NetWorkCheckModel::runProcess(const QString &host)
{
    QProcess ping;
    // "--": a host that begins with "-" is still a host, never an option.
    ping.start(QStringLiteral("ping"),
               {QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("--"), host},
               QIODevice::ReadWrite);
    if (!ping.waitForFinished(netcheck::kPingTimeoutMs)) {
        ping.kill();
        ping.waitForFinished();
        return false;
    }
    return ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}
