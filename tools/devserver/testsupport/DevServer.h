// Starts the local platform server for one test and steers it over its control channel.
//
// The server runs under /usr/bin/python3 with a fresh state folder and free ports. Control
// commands go to its standard input and are answered on its standard output, so a test never
// steers it through the code under test. The destructor closes the server's standard input and
// waits for it to exit.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class DevServer
{
public:
    // One request as the server received it.
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QList<QByteArray> headerLines; // "Name: value" as sent, in arrival order
        QByteArray body;               // kept up to 1 MiB
        qint64 bodySize = 0;
        QByteArray bodySha256; // hex, for bodies above 1 MiB
        QString local;         // the address the connection arrived on
        int localPort = 0;
        QString sni; // empty without a server name
        QString scheme;
        int replyStatus = 0; // 0 when the connection was reset or is still held
        QList<QPair<QByteArray, QByteArray>> replyHeaders;

        // The value of the first header of that name (any case), trimmed; empty when absent.
        QByteArray header(const QByteArray &name) const;
        QList<QByteArray> headerNames() const;
        QByteArray replyHeader(const QByteArray &name) const;
    };

    // A scripted reply: a status, headers and body; or a connection reset; optionally held at
    // a gate first.
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool reset = false;
        QString hold;
    };

    DevServer();
    ~DevServer();
    DevServer(const DevServer &) = delete;
    DevServer &operator=(const DevServer &) = delete;

    // Starts the server and reads its ready line. False, with an error text, when it does not
    // come up in time.
    bool start(const QStringList &extraArguments = {});
    QString errorString() const { return m_error; }
    // Starts the server with only these roles and writes the service settings (below): what the
    // tests of the HTTP layer need.
    bool startWithSettings(const QStringList &roles = {QStringLiteral("httpdns")});

    int httpsPort() const { return m_httpsPort; }
    int pinnedPort() const { return m_pinnedPort; }
    int httpPort() const { return m_httpPort; }
    QString caFile() const { return m_caFile; }
    QString stateDir() const;

    // "https://<host>:<https port><pathAndQuery>", and the same for the other listeners.
    QString httpsUrl(const QString &pathAndQuery,
                     const QString &host = QStringLiteral("localhost")) const;
    QString pinnedUrl(const QString &pathAndQuery,
                      const QString &host = QStringLiteral("localhost")) const;
    QString httpUrl(const QString &pathAndQuery) const;

    // Points the test's programs at this server: the trusted CA file, the HTTP-DNS server lists
    // and the hosts of the server lists go into the settings store, and a copy of the platform's
    // data file whose environment hosts name this server goes into the user's config folder.
    // Call it before the data file is first read in the test's process.
    void writeServiceSettings() const;

    // Sends one control command and returns its answer. A failed or missing answer is reported
    // as a test failure and gives {"ok": false}.
    QJsonObject command(const QJsonObject &message);

    QList<Request> requests();
    // The recorded requests for one path (query ignored).
    QList<Request> requestsTo(const QByteArray &path);
    // Forgets the recorded requests and the queued scripts.
    void clear();
    // Queues `reply` for the next `count` requests of that method and path (query ignored),
    // optionally only for connections that arrived on `local`.
    void script(const QByteArray &method, const QByteArray &path, const Reply &reply, int count = 1,
                const QString &local = {});
    void release(const QString &gate);
    // Returns once a request waits at the gate (false after 30 s).
    bool waitHeld(const QString &gate);
    // The server's own decoding of a request-cipher text; empty with a test failure when the
    // text is not in the format.
    QByteArray decipher(const QByteArray &text);

private:
    void writeEnvironmentHosts(const QString &host) const;

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    QString m_caFile;
    int m_httpsPort = 0;
    int m_pinnedPort = 0;
    int m_httpPort = 0;
};
