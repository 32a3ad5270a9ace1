// An nginx of the bench's own: its prefix, configuration and logs in one folder, serving one
// folder on a loopback port, with an access log of one line per request ("object status bytes
// requests-on-its-connection end") that the bench reads back per run.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>

class Nginx
{
public:
    struct Entry
    {
        QString object; // the path below the served folder, without the leading "/"
        int status = 0;
        qint64 bytes = 0; // body bytes sent
        bool newConnection = false; // the first request of its connection
        double end = 0; // when the answer was sent, seconds since the epoch (ms resolution)
    };

    // The connections that `entries` opened.
    static int connectionsOpened(const QList<Entry> &entries);

    // The nginx program; installs the Debian package with apt-get when it is missing. Empty,
    // with `error` set, when that fails.
    static QString program(QString *error);
    // A loopback port that was free a moment ago.
    static int freePort();

    explicit Nginx(const QString &prefix);
    ~Nginx();
    Nginx(const Nginx &) = delete;
    Nginx &operator=(const Nginx &) = delete;

    // Serves `root` on 127.0.0.1:`port` and returns once it accepts connections.
    bool start(const QString &program, const QString &root, int port, QString *error);
    void stop();

    // The access log's size now, and the requests logged after such a size.
    qint64 logSize() const;
    QList<Entry> entriesSince(qint64 offset) const;

private:
    QString m_prefix;
    QProcess m_process;
};
