#include "utils/HttpsFetch.h"

#include "TrustedTls.h"
#include "utils/PipelineTiming.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// One GET with its time limit, a child of the context that owns it. It answers once, then goes.
class PendingFetch : public QObject
{
public:
    PendingFetch(QObject *context, const QString &address,
                 std::function<void(const HttpsFetch::Reply &)> done)
        : QObject(context)
        , m_done(std::move(done))
        , m_reply(m_network.get(Util::Net::withTrustedTls(QNetworkRequest(QUrl(address)))))
    {
        connect(m_reply, &QNetworkReply::finished, this, &PendingFetch::answer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &PendingFetch::answer);
        m_timer.start(pipelinePeriodMs(PipelinePeriod::Fetch));
    }

    // The network manager deletes the reply (aborting it) without calling back here.
    ~PendingFetch() override { m_reply->disconnect(this); }

private:
    void answer()
    {
        m_timer.stop();
        m_reply->disconnect(this);
        HttpsFetch::Reply result;
        if (!m_reply->isFinished()) {
            SPDLOG_ERROR("[HttpsGet] time out");
            result.timedOut = true;
            m_reply->abort();
        } else if (m_reply->error() != QNetworkReply::NoError) {
            result.error = m_reply->error();
            result.errorText = m_reply->errorString();
            SPDLOG_ERROR("[HttpsGet] error {}: {}", result.error, result.errorText.toStdString());
        } else {
            result.body = m_reply->readAll();
        }
        // Later: the reply is still in its own signal.
        deleteLater();
        m_done(result);
    }

    std::function<void(const HttpsFetch::Reply &)> m_done;
    QNetworkAccessManager m_network; // owns and deletes the reply
    QTimer m_timer;
    QNetworkReply *m_reply;
};

} // namespace

namespace HttpsFetch {

void getAsync(const QString &address, QObject *context, std::function<void(const Reply &)> done)
{
    SPDLOG_INFO("[HttpsGet] url:{}", address.toStdString());
    new PendingFetch(context, address, std::move(done));
}

Reply get(const QString &address)
{
    Reply result;
    bool answered = false;
    QEventLoop loop;
    getAsync(address, &loop, [&](const Reply &reply) {
        result = reply;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace HttpsFetch
