/*
 * Runs one game's checks on a pool thread and turns their outcome into pass flags and row texts.
 * startDetection clears the flags, reports phase 0 and queues runDetection, which fills the flags
 * one after another and emits the shared model's sigFinishDetection. The signal leaves from the
 * pool thread while this object lives on the thread that made it, so Qt queues the call and
 * onFinishDetection reports phase 1 there. The text methods combine those flags with a fresh copy
 * of the configuration.
 */
#include "KivNetWorkCheckDialogViewModel.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetWorkCheckModel.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace netcheck {

QUrl publicWebSite()
{
    return QUrl(QString::fromStdString(AppEnvironment::instance().publicWebSiteUrl()));
}

// Strict parsing rejects malformed text instead of repairing it. An address with another scheme,
// such as ftp, or without a host gives the public site, so callers always get something to open.
QUrl webPageOr(const std::string &url)
{
    const QUrl page(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = page.scheme().toLower();
    if (page.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !page.host().isEmpty())
        return page;
    return publicWebSite();
}

} // namespace netcheck

namespace {

// The pointer leads into `config`, so the caller must keep that object alive while using it; null
// means no step has the key.
const NetworkProbStep *findStep(const NetworkProbConfigData &config, const std::string &key)
{
    const auto step = std::find_if(config.config.begin(), config.config.end(),
                                   [&key](const NetworkProbStep &s) { return s.step_key == key; });
    return step == config.config.end() ? nullptr : &*step;
}

QString text(const std::string &tip)
{
    return QString::fromStdString(tip);
}

} // namespace

namespace netcheck {

QString fillNetworkArgs(const QString &tip, const QString &address, const QString &gateway,
                        const QString &dns)
{
    // Digits outside 1 to 3 are not markers: "%4" stays as text, and "%12" is the address followed
    // by "2".
    static const QRegularExpression marker(QStringLiteral("%([1-3])"));
    const QString args[] = {address, gateway, dns};
    QString filled;
    int from = 0;
    // Copies the text before each marker, then the argument, and moves past the marker. For "%3
    // via %2" with gateway G and DNS D, the first match adds D, the second adds " via " and G,
    // giving "D via G".
    for (auto it = marker.globalMatch(tip); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += tip.midRef(from, match.capturedStart() - from);
        filled += args[match.capturedRef(1).toInt() - 1];
        from = match.capturedEnd();
    }
    return filled + tip.midRef(from);
}

} // namespace netcheck

namespace {

// The item's tip for `type` as the server wrote it; empty for a key the configuration lacks.
QString plainStepText(const NetworkProbConfigData &config, const char *key, CurrentType type)
{
    const NetworkProbStep *step = findStep(config, key);
    if (!step)
        return {};
    switch (type) {
    case CurrentType::Checking:
        return text(step->checking_tip);
    case CurrentType::Success:
        return text(step->success_tip);
    case CurrentType::Fail:
        return text(step->fail_tip);
    case CurrentType::Init:
        break;
    }
    return {};
}

QString withArgs(const QString &tip, const QString &address, const QString &gateway,
                 const QString &dns)
{
    return netcheck::fillNetworkArgs(tip, address, gateway, dns);
}

} // namespace

KivNetWorkCheckDialogViewModel::KivNetWorkCheckDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

// Without a "gameId" entry the id stays 0. Must run once before startDetection, since the end of a
// run is heard through the connection made here.
void KivNetWorkCheckDialogViewModel::init(ViewParams params)
{
    const auto id = params.constFind(QStringLiteral("gameId"));
    if (id != params.constEnd())
        m_gameId = id.value().toInt();
    connect(ModelProvider::getModel<NetWorkCheckModel>().get(),
            &NetWorkCheckModel::sigFinishDetection, this,
            &KivNetWorkCheckDialogViewModel::onFinishDetection);
}

NetworkProbConfigData KivNetWorkCheckDialogViewModel::probeConfig() const
{
    return ModelProvider::getModel<MyGamesModel>()->getNetworkProbConfig(m_gameId);
}

void KivNetWorkCheckDialogViewModel::startDetection()
{
    // The worker writes these same fields, so they are reset before it is queued; a check that
    // leaves early then counts as failed rather than keeping the last run's result.
    m_gatewayOk = m_dnsOk = m_hostsOk = m_portsOk = false;
    m_hostsHit.clear();
    m_dnsInfo = DNSFromNSToolData();
    reportAll(0, 0);
    // The copy is taken here, on the GUI thread, where the game library stores fresh ones.
    Runner::runInThreadPool([weak = weak_from_this(), config = probeConfig()] {
        runDetection(weak, config);
    });
}

void KivNetWorkCheckDialogViewModel::runDetection(std::weak_ptr<KivNetWorkCheckDialogViewModel> weak,
                                                  NetworkProbConfigData config)
{
    // The strong pointer is held to the end of the function, so the view model outlives a dialog
    // closed in mid-run. If it is already gone when the task starts, nothing is checked and no
    // signal is sent.
    const auto self = weak.lock();
    if (!self)
        return;
    self->checkGateway();
    self->m_dnsOk = ModelProvider::getModel<MyGamesModel>()->getDNSInfoFromNSTool(
        [raw = self.get()](DNSFromNSToolData info) { raw->m_dnsInfo = std::move(info); });
    self->checkHosts(config);
    const auto networkCheck = ModelProvider::getModel<NetWorkCheckModel>();
    self->m_portsOk = networkCheck->canAllocatePort();
    // Gateway and DNS share one row and so count once: if both fail and the ports fail too, the
    // count is 1 + 0 + 1 = 2. It ranges from 0 to 3.
    const int count = int(!(self->m_gatewayOk && self->m_dnsOk)) + int(!self->m_hostsOk)
                      + int(!self->m_portsOk);
    emit networkCheck->sigFinishDetection(count);
}

void KivNetWorkCheckDialogViewModel::checkGateway()
{
    const auto networkCheck = ModelProvider::getModel<NetWorkCheckModel>();
    const NetworkSettings settings = networkCheck->getNetworkSettings();
    // The DNS list is required here although its servers are not tried below; with any list empty
    // the flag stays false.
    if (settings.ipAddresses.isEmpty() || settings.gateways.isEmpty()
        || settings.dnsServers.isEmpty())
        return;
    const auto anyAnswers = [&networkCheck](const QStringList &hosts) {
        return std::any_of(hosts.begin(), hosts.end(),
                           [&networkCheck](const QString &host) { return networkCheck->runProcess(host); });
    };
    // One answer per list is enough: of two addresses, the second may answer for both. If no
    // address answers, the gateways are not tried.
    m_gatewayOk = anyAnswers(settings.ipAddresses) && anyAnswers(settings.gateways);
}

void KivNetWorkCheckDialogViewModel::checkHosts(const NetworkProbConfigData &config)
{
    QStringList domains;
    for (const NetworkProbStep &step : config.config) {
        if (step.step_key != netcheck::kSystemHosts)
            continue;
        // Domains are gathered from all steps with this key, leaving out empty entries, and are
        // checked in a single call.
        for (const std::string &domain : step.step_data)
            if (!domain.empty())
                domains << text(domain);
    }
    if (!domains.isEmpty())
        m_hostsOk = ModelProvider::getModel<NetWorkCheckModel>()->checkHostsFile(domains, m_hostsHit);
}

void KivNetWorkCheckDialogViewModel::onFinishDetection(int code)
{
    SPDLOG_INFO("[prob] network check {} ended, {} failed", m_gameId, code);
    reportAll(1, unsigned(code));
}

void KivNetWorkCheckDialogViewModel::reportAll(int phase, unsigned anomalyCount)
{
    // The delegate gets one call per row, all with the same phase and total count. The pointer is
    // tested each time because clearDelegate() may have set it to null.
    for (const char *key : {netcheck::kGatewayDns, netcheck::kSystemPorts, netcheck::kSystemHosts})
        if (m_delegate)
            m_delegate->updateStatus(key, phase, anomalyCount, std::string());
}

bool KivNetWorkCheckDialogViewModel::isItemPassed(const std::string &stepKey) const
{
    // Must agree with the count made in runDetection, where gateway and DNS are also judged
    // together. An unknown key counts as not passed.
    if (stepKey == netcheck::kGatewayDns)
        return m_gatewayOk && m_dnsOk;
    if (stepKey == netcheck::kSystemPorts)
        return m_portsOk;
    if (stepKey == netcheck::kSystemHosts)
        return m_hostsOk;
    return false;
}

void KivNetWorkCheckDialogViewModel::networkTextArgs(QString &address, QString &gateway,
                                                     QString &dns) const
{
    address.clear();
    gateway.clear();
    dns.clear();
    const NetworkSettings settings =
        ModelProvider::getModel<NetWorkCheckModel>()->getNetworkSettings();
    // All three lists must have an entry, or all three texts stay empty; gatewayDnsText takes an
    // empty address as the sign of that.
    if (settings.ipAddresses.isEmpty() || settings.gateways.isEmpty()
        || settings.dnsServers.isEmpty())
        return;
    address = settings.ipAddresses.first();
    gateway = settings.gateways.first();
    // Without a server from the DNS tool, the first one in the system's settings is shown, with no
    // place after it.
    if (m_dnsInfo.dns.empty()) {
        dns = settings.dnsServers.first();
        return;
    }
    dns = text(m_dnsInfo.dns);
    for (const std::string *place : {&m_dnsInfo.dns_province, &m_dnsInfo.dns_city, &m_dnsInfo.dns_isp})
        if (!place->empty())
            dns += QLatin1Char(' ') + text(*place);
}

QString KivNetWorkCheckDialogViewModel::gatewayDnsText(CurrentType type) const
{
    // Kept in a local because `step` points into it until the text is built.
    const NetworkProbConfigData config = probeConfig();
    const NetworkProbStep *step = findStep(config, netcheck::kGatewayDns);
    if (!step)
        return {};
    QString address, gateway, dns;
    networkTextArgs(address, gateway, dns);
    switch (type) {
    case CurrentType::Checking:
    case CurrentType::Success:
        if (address.isEmpty())
            return {};
        return withArgs(text(type == CurrentType::Checking ? step->checking_tip : step->success_tip),
                        address, gateway, dns);
    case CurrentType::Fail:
        if (!step->is_multi_steps)
            return {};
        // The first failed sub-step with a tip decides the text, so when gateway and DNS both
        // fail, their order in the configuration chooses. A failed one with an empty tip is passed
        // over.
        for (const NetworkProbSubStep &sub : step->sub_steps) {
            const bool failed = (sub.step_key == "check_connection" && !m_gatewayOk)
                                || (sub.step_key == "check_dns" && !m_dnsOk);
            // The tip is used as a translation key; Qt returns the key itself when it finds no
            // translation. Arguments are filled in afterwards, so the key is looked up with its
            // markers intact.
            if (failed && !sub.fail_tip.empty())
                return withArgs(QCoreApplication::translate("KIV", sub.fail_tip.c_str()), address,
                                gateway, dns);
        }
        return {};
    case CurrentType::Init:
        break;
    }
    return {};
}

QString KivNetWorkCheckDialogViewModel::hostsText(CurrentType type) const
{
    QString tip = plainStepText(probeConfig(), netcheck::kSystemHosts, type);
    // Only the failure text names the entry found in the hosts file; a tip without "%1" is left as
    // it is.
    if (type == CurrentType::Fail)
        tip.replace(QLatin1String("%1"), m_hostsHit);
    return tip;
}

QString KivNetWorkCheckDialogViewModel::portsText(CurrentType type) const
{
    return plainStepText(probeConfig(), netcheck::kSystemPorts, type);
}

void KivNetWorkCheckDialogViewModel::openBrowserProbe()
{
    Util::openExternalLink(netcheck::webPageOr(probeConfig().cdn_probe_url));
}

void KivNetWorkCheckDialogViewModel::openFeedback()
{
    ModelProvider::getModel<BehaviorModel>()->reportEvent("network_detect_feedback_button_click");
    emit ModelProvider::getModel<MyGamesModel>()->sigFeedback();
}
