// The title pipeline's HTTPS GET: one request that trusts the system roots plus the client's
// extra CA file and is limited to the pipeline's fetch period (PipelinePeriod::Fetch), logged as
// "[HttpsGet] ...". The configuration fetches the launcher and patch lists through it. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace HttpsFetch {

// What a GET brought: the body of an answer in time; otherwise whether the fetch period ran out
// first, or the network, TLS or HTTP error (a QNetworkReply::NetworkError) with its text.
struct Reply
{
    bool timedOut = false;
    int error = 0;
    QString errorText;
    QByteArray body;
};

// `done` gets the reply on the calling thread, which must run an event loop; the fetch belongs
// to `context`, and when `context` goes first the request is aborted and `done` never runs.
// `done` must not delete `context` itself.
void getAsync(const QString &address, QObject *context, std::function<void(const Reply &)> done);
// The same GET, blocking in a local event loop until its reply: for threads that have nothing
// else to serve meanwhile (a worker's own, a tool's).
Reply get(const QString &address);

} // namespace HttpsFetch
