#include "LauncherReport.h"

#include "DiskUtil.h"
#include "LauncherConfig.h"
#include "ServiceSettings.h"
#include "SystemInfo.h"
#include "TrustedTls.h"
#include "VideoControllerQuery.h"
#include "utils/PipelineTiming.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslSocket>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct Formats
{
    std::mutex mutex;
    QString text[4];
};

Formats &formats()
{
    static Formats instance;
    return instance;
}

int formatIndex(int edition)
{
    return edition >= 1 && edition <= 3 ? edition : 0;
}

// The one sender of the process: a thread with an event loop and one network access object,
// made on that thread at its first report. The workers' threads have no event loop, so a network
// object made there would never send; one object for every report keeps a burst of reports from
// queueing behind the set-up of a new one each. Reports go one at a time, so that the service
// receives them in the order they happened.
class ReportPoster : public QObject
{
public:
    void post(const QUrl &endpoint, const QByteArray &body)
    {
        if (m_pending.size() >= kReportQueueLimit) {
            m_pending.pop_front();
            if (!m_dropping)
                spdlog::warn("[LauncherReport] {} reports wait for the service: the oldest are "
                             "dropped",
                             kReportQueueLimit);
            m_dropping = true;
        }
        m_pending.emplace_back(endpoint, body);
        if (!m_sending)
            sendNext();
    }

private:
    void sendNext()
    {
        m_sending = !m_pending.empty();
        if (!m_sending) {
            m_dropping = false;
            return;
        }
        const auto [endpoint, body] = std::move(m_pending.front());
        m_pending.pop_front();
        if (!m_manager)
            m_manager = new QNetworkAccessManager(this);
        // A kept connection keeps the trust it was opened with: a changed CA file needs new ones.
        const QString caFile = ServiceSettings::text(QStringLiteral("service/caFile"));
        if (caFile != m_caFile) {
            m_caFile = caFile;
            m_manager->clearConnectionCache();
        }
        QNetworkRequest request = Util::Net::withTrustedTls(QNetworkRequest(endpoint));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        // A service that does not answer holds the later reports no longer than a fetch.
        request.setTransferTimeout(pipelinePeriodMs(PipelinePeriod::Fetch));
        QNetworkReply *reply = m_manager->post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError)
                spdlog::warn("[LauncherReport] a report was not delivered: {}",
                             reply->errorString().toStdString());
            sendNext();
        });
    }

    QNetworkAccessManager *m_manager = nullptr;
    QString m_caFile; // the trusted CA file of the kept connections
    std::deque<std::pair<QUrl, QByteArray>> m_pending;
    bool m_sending = false;
    bool m_dropping = false; // reports were dropped since the queue last ran empty
};

class ReportSender
{
public:
    static ReportSender &instance()
    {
        static ReportSender *sender = new ReportSender; // ended by the application's post routine
        return *sender;
    }

    void send(const QByteArray &body)
    {
        const QUrl endpoint(ServiceSettings::text(QStringLiteral("service/k204/reportEndpoint")));
        std::lock_guard<std::mutex> lock(m_posterLock);
        if (!m_poster) {
            spdlog::warn("[LauncherReport] the sender has stopped, report dropped");
            return;
        }
        ReportPoster *poster = m_poster;
        QMetaObject::invokeMethod(poster, [poster, endpoint, body] { poster->post(endpoint, body); });
    }

private:
    ReportSender()
    {
        m_thread.setObjectName(QStringLiteral("k204-reports"));
        m_poster = new ReportPoster;
        m_poster->moveToThread(&m_thread);
        m_thread.start();
        qAddPostRoutine(&ReportSender::stop);
    }

    static void stop()
    {
        ReportSender &sender = instance();
        ReportPoster *poster = nullptr;
        {
            // A report posted after this point is dropped instead of reaching a deleted poster.
            std::lock_guard<std::mutex> lock(sender.m_posterLock);
            poster = std::exchange(sender.m_poster, nullptr);
        }
        QMetaObject::invokeMethod(poster, [&sender, poster] {
            delete poster; // with the reports still in flight
            sender.m_thread.quit();
        });
        sender.m_thread.wait();
    }

    QThread m_thread;
    std::mutex m_posterLock;
    ReportPoster *m_poster = nullptr;
};

QString diskText(const QString &installPath)
{
    if (installPath.isEmpty())
        return QStringLiteral("DriverSSD-0,DriverFormat-,DriverType-,PhyInfo-");
    return QStringLiteral("DriverSSD-%1,DriverFormat-%2,DriverType-%3,PhyInfo-%4")
        .arg(Util::isSSD(installPath) ? 1 : 0)
        .arg(Util::volumeDescription(installPath), Util::driveTypeName(installPath),
             Util::GetPhysicalDriveInfo(installPath));
}

} // namespace

QString reportValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void postLauncherReport(int edition, const QString &type, const QString &message,
                        const QString &state, int index, const QString &error)
{
    SPDLOG_INFO("[k204] report edition={} type={} message={} state={} index={} error={}", edition,
                type.toStdString(), message.toStdString(), state.toStdString(), index,
                error.toStdString());
    QString body;
    if (edition >= 0 && edition <= 3) {
        const QString format = reportFormat(edition);
        if (!format.isEmpty())
            body = QStringLiteral("type=Install&sub_type=") + reportValue(type)
                   + QStringLiteral("&source=orlimar_k204&project=k204&logContent=")
                   + reportValue(message) + QStringLiteral("&state=") + reportValue(state)
                   + QStringLiteral("&index=") + QString::number(index)
                   + QStringLiteral("&error_reason=") + reportValue(error) + format;
    }
    ReportSender::instance().send(body.toUtf8());
}

void initReportFormat(const QString &extra, int edition, const QString &installPath)
{
    const QString device = buildDeviceInfo(installPath);
    std::lock_guard<std::mutex> lock(formats().mutex);
    formats().text[formatIndex(edition)] = device + extra;
}

void appendReportFormat(const QString &extra, int edition)
{
    std::lock_guard<std::mutex> lock(formats().mutex);
    formats().text[formatIndex(edition)] += extra;
}

QString reportFormat(int edition)
{
    std::lock_guard<std::mutex> lock(formats().mutex);
    return formats().text[formatIndex(edition)];
}

QString getBranchTagParam(int edition)
{
    static const char *const tags[4] = {"2.0_online", "2.0ptr", "2.0cbtpay", "2.0cbtpay"};
    const QString tag =
        edition >= 0 && edition <= 3 ? QLatin1String(tags[edition]) : QLatin1String("");
    return QStringLiteral("&branch_tag=") + reportValue(tag);
}

QString buildDeviceInfo(const QString &installPath)
{
    SPDLOG_INFO("QSslSocket{}=", QSslSocket::sslLibraryBuildVersionString().toStdString());
    SPDLOG_INFO("OpenSSL:{}", QSslSocket::supportsSsl() ? 1 : 0);
    const QString address = firstAdapterAddress(systemAdapters());
    setDeviceHash(md5Text(address.toStdString()));
    return QStringLiteral("&system=") + reportValue(QSysInfo::prettyProductName())
           + QStringLiteral("&udid=") + QString::fromStdString(getMacAddressText())
           + QStringLiteral("&HostName=") + reportValue(QSysInfo::machineHostName())
           + QStringLiteral("&mac_addr=") + reportValue(address)
           + QStringLiteral("&device_mode=")
           + reportValue(queryVideoControllerName() + QLatin1Char(',') + Util::cpuBrand())
           + QStringLiteral("&Disk=") + reportValue(diskText(installPath));
}

QString queryVideoControllerName()
{
    QString name;
    const auto controllers = platform::queryVideoControllers();
    for (const platform::VideoControllerProperties &controller : controllers.value_or(
             QList<platform::VideoControllerProperties>{})) {
        const QString text = controller.value(QStringLiteral("Name")).trimmed();
        if (!text.isEmpty()) {
            SPDLOG_INFO("GPU Name:{}", text.toStdString());
            name = text;
        }
    }
    return name;
}
