/*
 * Runs a private nginx over a folder and reads back from its access log what it served. program()
 * finds the executable, installing the package when run as root; start() writes a configuration
 * below the prefix, launches nginx and returns true once it accepts a connection. To measure a
 * run, a caller notes logSize() before it and hands that offset to entriesSince() afterwards. The
 * log format in configText and the parsing in entriesSince depend on each other field by field.
 */
#include "Nginx.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {

QString findNginx()
{
    // Given explicit folders, findExecutable searches these and not PATH, where /usr/sbin is often
    // absent for ordinary users.
    return QStandardPaths::findExecutable(
        QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// Workers of an nginx started by root run as "nobody": they must reach the served folder.
void openPathToOthers(const QString &root)
{
    // Reaching a file takes execute permission on every folder above it, so the walk goes up to,
    // but not including, "/". Permissions are only added, and stop() does not take them back.
    for (QDir dir(root); !dir.isRoot(); dir.cdUp()) {
        QFile::setPermissions(dir.absolutePath(), QFile::permissions(dir.absolutePath())
                                                      | QFile::ReadOther | QFile::ExeOther);
    }
}

QString configText(const QString &prefix, const QString &root, int port)
{
    // "daemon off" keeps nginx the very process that m_process started, so state() and terminate()
    // act on it. Its files lie below the prefix, apart from those of an nginx the system runs. The
    // high keepalive_requests keeps nginx from closing a connection after a number of requests,
    // which would raise the count of connections.
    QString text = QStringLiteral(R"(daemon off;
worker_processes 4;
pid %1/nginx.pid;
error_log %1/error.log warn;
events { worker_connections 4096; }
http {
    log_format bench '$uri $status $body_bytes_sent $connection_requests $msec';
    access_log %1/access.log bench;
    client_body_temp_path %1/tmp/body;
    proxy_temp_path %1/tmp/proxy;
    fastcgi_temp_path %1/tmp/fastcgi;
    uwsgi_temp_path %1/tmp/uwsgi;
    scgi_temp_path %1/tmp/scgi;
    default_type application/octet-stream;
    sendfile on;
    tcp_nopush on;
    keepalive_requests 1000000;
    keepalive_timeout 120s;
    server {
        listen 127.0.0.1:%2;
        root %3;
        location / { }
    }
}
)")
                       .arg(prefix)
                       .arg(port)
                       .arg(root);
    // nginx can switch its workers to another user only when started by root, and ignores the
    // directive otherwise.
    if (geteuid() == 0)
        text.prepend(QStringLiteral("user nobody nogroup;\n"));
    return text;
}

} // namespace

QString Nginx::program(QString *error)
{
    QString found = findNginx();
    if (!found.isEmpty())
        return found;
    if (geteuid() != 0) {
        *error = QStringLiteral("nginx is missing; install the Debian package \"nginx\"");
        return {};
    }
    QProcess apt;
    // Shows apt-get's output in the bench's own, since the installation can take a while.
    apt.setProcessChannelMode(QProcess::ForwardedChannels);
    apt.start(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-y"),
                                          QStringLiteral("nginx")});
    if (!apt.waitForFinished(-1) || apt.exitCode() != 0) {
        *error = QStringLiteral("apt-get install nginx failed");
        return {};
    }
    found = findNginx();
    if (found.isEmpty())
        *error = QStringLiteral("nginx not found after its installation");
    return found;
}

int Nginx::freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free one. The probe gives it up on return, so that nginx can
    // bind it; a result of 0 means that none was found.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

Nginx::Nginx(const QString &prefix)
    : m_prefix(prefix)
{}

Nginx::~Nginx()
{
    stop();
}

bool Nginx::start(const QString &program, const QString &root, int port, QString *error)
{
    // nginx creates the last folder of each temp path but not its parents, so "tmp" has to exist
    // before the start.
    if (!QDir().mkpath(m_prefix + QStringLiteral("/tmp"))) {
        *error = QStringLiteral("cannot create %1").arg(m_prefix);
        return false;
    }
    if (geteuid() == 0)
        openPathToOthers(root);
    const QString config = m_prefix + QStringLiteral("/nginx.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(configText(m_prefix, root, port).toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    // Closing writes out what QFile still buffers; nginx reads the file next, so this must come
    // before the start.
    file.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_prefix + QStringLiteral("/output.log"));
    m_process.start(program, {QStringLiteral("-p"), m_prefix, QStringLiteral("-c"), config,
                              QStringLiteral("-e"), m_prefix + QStringLiteral("/error.log")});
    if (!m_process.waitForStarted()) {
        *error = QStringLiteral("nginx did not start: %1").arg(m_process.errorString());
        return false;
    }
    // waitForStarted only tells that the program runs, not that it listens, so connections are
    // tried until one succeeds. Where they are refused at once, 100 tries with pauses of 50 ms
    // allow about five seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    *error = QStringLiteral("nginx does not answer on port %1 (see %2/error.log)")
                 .arg(port)
                 .arg(m_prefix);
    stop();
    return false;
}

void Nginx::stop()
{
    // Returning early lets the destructor call this after an explicit stop or a start that failed.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // nginx gets ten seconds to end on SIGTERM before it is killed; the wait after that collects
    // the killed process.
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

qint64 Nginx::logSize() const
{
    // 0 while there is no log yet, which as an offset means reading from the beginning.
    return QFileInfo(m_prefix + QStringLiteral("/access.log")).size();
}

QList<Nginx::Entry> Nginx::entriesSince(qint64 offset) const
{
    QList<Entry> entries;
    QFile log(m_prefix + QStringLiteral("/access.log"));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(offset))
        return entries;
    while (!log.atEnd()) {
        const QList<QByteArray> fields = log.readLine().trimmed().split(' ');
        // The log format has five fields; a line with any other number is skipped.
        if (fields.size() != 5)
            continue;
        // "/small/f00000.bin 200 512 1 1000.250" becomes the path "small/f00000.bin" without its
        // slash, status 200, 512 bytes, a new connection and the time 1000.25. The fourth field
        // numbers the requests on a connection, so 1 marks its first.
        entries.append({QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0])).mid(1),
                        fields[1].toInt(), fields[2].toLongLong(), fields[3] == "1",
                        fields[4].toDouble()});
    }
    return entries;
}

// A connection has just one entry that is its first request, so counting those counts connections.
// One opened before the first of `entries` is not included.
int Nginx::connectionsOpened(const QList<Entry> &entries)
{
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const Entry &entry) { return entry.newConnection; }));
}
