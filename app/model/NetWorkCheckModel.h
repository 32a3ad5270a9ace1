// The facts behind the player's network diagnosis: service hosts redirected by the hosts file,
// the machine's addresses, default gateways and DNS servers, whether an address answers a ping,
// and whether a local port can be had. The operations block (a ping may take 30 s), so the
// diagnosis runs them on the thread pool.
#pragma once

#include "Model.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Each list without duplicates (the first kept), empty texts or "0.0.0.0", in system order.
struct NetworkSettings
{
    // The first IPv4 address of each network adapter; loopback left out.
    QStringList ipAddresses;
    // The next hops of the IPv4 default routes.
    QStringList gateways;
    // The IPv4 name servers (IPv6 ones are logged only).
    QStringList dnsServers;
};

// The readers behind getNetworkSettings and checkHostsFile; each takes the file it reads.
namespace netcheck {

inline const QString kHostsFile = QStringLiteral("/etc/hosts");
inline const QString kRouteTable = QStringLiteral("/proc/net/route");
inline const QString kResolverConfig = QStringLiteral("/etc/resolv.conf");

QStringList adapterAddresses();
// Rows of the kernel's IPv4 routing table whose destination is 00000000; the gateway column is
// a little-endian hexadecimal word.
QStringList defaultGateways(const QString &routeTable = kRouteTable);
// The "nameserver" lines of the resolver configuration.
QStringList dnsServers(const QString &resolverConfig = kResolverConfig);
// True when no line of the hosts file, comments left out, mentions one of `hosts` (a substring
// without regard to case); otherwise false with the first host found in `matchedHost`. An
// unreadable file fails the check, `matchedHost` untouched.
bool checkHostsFile(const QStringList &hosts, QString &matchedHost,
                    const QString &hostsFile = kHostsFile);

} // namespace netcheck

class NetWorkCheckModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 38;

    void init() override {}
    void uninit() override {}

    // The system files the checks read (netcheck::kHostsFile, kRouteTable, kResolverConfig
    // unless set). Set them before a check starts; the check's job reads them.
    void setHostsFile(const QString &path) { m_hostsFile = path; }
    void setRouteTable(const QString &path) { m_routeTable = path; }
    void setResolverConfig(const QString &path) { m_resolverConfig = path; }

    bool checkHostsFile(const QStringList &hosts, QString &matchedHost);
    NetworkSettings getNetworkSettings();
    // Whether `host` answers "ping -c 2 -- <host>" within 30000 ms; a ping still running then is
    // ended.
    bool runProcess(const QString &host);
    // Whether the port manager can hand out a local port (which stays handed out).
    bool canAllocatePort();

signals:
    // Emitted by the diagnosis when it has finished, with the number of failed checks (0 to 3).
    void sigFinishDetection(int failedChecks);

private:
    QString m_hostsFile = netcheck::kHostsFile;
    QString m_routeTable = netcheck::kRouteTable;
    QString m_resolverConfig = netcheck::kResolverConfig;
};
