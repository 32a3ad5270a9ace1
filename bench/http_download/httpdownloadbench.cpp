// HTTP::download of 64 MiB and 512 MiB over loopback HTTPS from the local platform server, side
// by side with the curl program fetching the same address in the same run.
//
// Prints, per size: throughput in MB/s (10^6 bytes per second) and peak resident memory in MiB.
// The benchmark runs in a temporary home of its own, so it never touches the user's settings.
#include "../common/PeakMemory.h"
#include "DevServer.h"
#include "http.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <QProcess>

#include <chrono>
#include <cstdio>

namespace {

struct Figure
{
    double megabytesPerSecond = 0;
    double peakMiB = 0;
    bool intact = false;
    QByteArray sha256; // of the body, hex
};

double seconds(std::chrono::steady_clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

Figure ours(const std::string &url, qint64 size)
{
    bench::resetOwnPeak();
    Figure figure;
    {
        HTTP http;
        std::string body;
        const auto start = std::chrono::steady_clock::now();
        const bool arrived = http.download(url, {}, body);
        const double took = seconds(std::chrono::steady_clock::now() - start);
        figure.megabytesPerSecond = static_cast<double>(body.size()) / took / 1e6;
        figure.peakMiB = bench::ownPeakMiB();
        figure.intact = arrived && static_cast<qint64>(body.size()) == size;
        figure.sha256 = QCryptographicHash::hash(
                            QByteArray::fromRawData(body.data(), static_cast<int>(body.size())),
                            QCryptographicHash::Sha256)
                            .toHex();
    }
    return figure;
}

// The curl program, timed here; its peak resident size comes from /usr/bin/time, since a child
// started from this process would also count this process's memory.
Figure curlProgram(const std::string &url, const QString &caFile, qint64 size)
{
    QProcess curl;
    const auto start = std::chrono::steady_clock::now();
    curl.start(QStringLiteral("/usr/bin/time"),
               {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("curl"),
                QStringLiteral("-sS"), QStringLiteral("--cacert"), caFile, QStringLiteral("-o"),
                QStringLiteral("/dev/null"), QString::fromStdString(url)});
    curl.waitForFinished(-1);
    const double took = seconds(std::chrono::steady_clock::now() - start);
    Figure figure;
    figure.megabytesPerSecond = static_cast<double>(size) / took / 1e6;
    figure.peakMiB = curl.readAllStandardError().trimmed().split('\n').last().toDouble() / 1024.0;
    figure.intact = curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    return figure;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QCoreApplication app(argc, argv);

    DevServer server;
    if (!server.startWithSettings()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    HTTP::globalInit();

    std::printf("%-8s %14s %14s %14s %14s\n", "size", "ours MB/s", "ours peak MiB", "curl MB/s",
                "curl peak MiB");
    for (const qint64 mib : {64, 512}) {
        const qint64 size = mib * 1024 * 1024;
        const std::string url
            = server.httpsUrl(QStringLiteral("/__devserver/bytes?size=%1&seed=7").arg(size))
                  .toStdString();
        curlProgram(url, server.caFile(), size); // warm-up: the server keeps the digest
        server.clear();
        const Figure client = ours(url, size);
        const bool intact = client.intact
                            && client.sha256
                                   == server.requestsTo("/__devserver/bytes")
                                          .value(0)
                                          .replyHeader("X-Devserver-Sha256");
        const Figure curl = curlProgram(url, server.caFile(), size);
        std::printf("%-8s %14.1f %14.1f %14.1f %14.1f%s\n",
                    qPrintable(QStringLiteral("%1 MiB").arg(mib)), client.megabytesPerSecond,
                    client.peakMiB, curl.megabytesPerSecond, curl.peakMiB,
                    intact && curl.intact ? "" : "  (transfer failed)");
    }
    return 0;
}
