// The network check of one game: the run of the four checks (gateway, DNS, hosts file, local
// ports) on the thread pool, their judgement per configured item and each item's text per state.
#pragma once

#include "ConfigData.h"
#include "ViewParams.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>

// The state a row of the check list shows.
enum class CurrentType : int { Init = 1, Checking = 2, Success = 3, Fail = 4 };

namespace netcheck {

inline constexpr const char *kGatewayDns = "check_gateway_dns";
inline constexpr const char *kSystemHosts = "check_system_hosts";
inline constexpr const char *kSystemPorts = "check_system_ports";

// A web page the server names (guide, browser probe): the address when it is http or https with
// a host, else the platform's public web site.
QUrl webPageOr(const std::string &url);
// The platform's public web site.
QUrl publicWebSite();
// `tip` with each %1, %2, %3 replaced by the address, gateway and DNS text, whichever of them it
// holds, in one pass (an argument holding "%2" stays as it is).
QString fillNetworkArgs(const QString &tip, const QString &address, const QString &gateway,
                        const QString &dns);

} // namespace netcheck

class KivNetWorkCheckDialogViewModel
    : public QObject,
      public std::enable_shared_from_this<KivNetWorkCheckDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // phase 0: a run has started; 1: it has ended with `anomalyCount` failed checks.
        virtual void updateStatus(std::string stepKey, int phase, unsigned anomalyCount,
                                  std::string subStepKey) = 0;
    };

    explicit KivNetWorkCheckDialogViewModel(Delegate *delegate);

    void init(ViewParams params);
    // The dialog is going: no further calls reach it.
    void clearDelegate() { m_delegate = nullptr; }
    int gameId() const { return m_gameId; }

    void startDetection();

    bool isItemPassed(const std::string &stepKey) const;
    QString gatewayDnsText(CurrentType type) const;
    QString hostsText(CurrentType type) const;
    QString portsText(CurrentType type) const;
    // Empty texts unless every network-settings list has an entry.
    void networkTextArgs(QString &address, QString &gateway, QString &dns) const;
    NetworkProbConfigData probeConfig() const;

    void openBrowserProbe();
    void openFeedback();

public slots:
    void onFinishDetection(int code);

private:
    static void runDetection(std::weak_ptr<KivNetWorkCheckDialogViewModel> weak,
                             NetworkProbConfigData config);
    void checkGateway();
    void checkHosts(const NetworkProbConfigData &config);
    void reportAll(int phase, unsigned anomalyCount);

    Delegate *m_delegate = nullptr;
    int m_gameId = 0;
    bool m_gatewayOk = false;
    bool m_dnsOk = false;
    bool m_hostsOk = true;
    bool m_portsOk = false;
    QString m_hostsHit;
    DNSFromNSToolData m_dnsInfo;
};
