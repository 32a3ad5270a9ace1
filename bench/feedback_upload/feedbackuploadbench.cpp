// The feedback core's file upload (FeedbackHttp::Perform, POST with a file body) of 64 MiB and
// 512 MiB to the local platform server's feedback file store over loopback HTTPS, side by side
// with the curl program streaming the same file to the same address with the same upload token.
//
// Prints the core count, then per size: throughput in MB/s (10^6 bytes per second) and peak
// resident memory in MiB of each. The benchmark runs in a temporary home of its own; the server
// keeps the uploads in its state folder, which each size's run empties again.
#include "../common/PeakMemory.h"
#include "DevServer.h"
#include "FBApiClient.h"
#include "FeedbackHttp.h"
#include "FeedbackSdk.h"
#include "http.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

struct Figure
{
    double megabytesPerSecond = 0;
    double peakMiB = 0;
    bool intact = false;
};

double seconds(std::chrono::steady_clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

// A file of `size` pseudo-random bytes, written a piece at a time; returns its SHA-256 (hex).
QByteArray writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QRandomGenerator random(7);
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left > 0; left -= piece.size()) {
        piece.resize(static_cast<int>(std::min<qint64>(left, 1 << 20)));
        random.fillRange(reinterpret_cast<quint32 *>(piece.data()), piece.size() / 4);
        file.write(piece);
        hash.addData(piece);
    }
    return hash.result().toHex();
}

// The upload address and token, asked of the feedback service as the client asks: the guest
// feedback token of the web API, read by the core, then the service's upload token.
feedback::api::FPUploadToken uploadToken(DevServer &server)
{
    feedback::FeedbackHttpRequest request;
    request.url = server.httpsUrl(QStringLiteral("/app/v1/feedback/guest_token"),
                                  QStringLiteral("127.0.0.1"))
                      .toStdString();
    const feedback::FeedbackHttpResponse reply = feedback::FeedbackHttp::Perform(request);
    const QString token = QJsonDocument::fromJson(QByteArray::fromStdString(reply.body))
                              .object()
                              .value(QStringLiteral("data"))
                              .toObject()
                              .value(QStringLiteral("token"))
                              .toString();
    auto &sdk = feedback::FeedbackSdk::Instance();
    sdk.tokenProvider = [token] { return token.toStdString(); };
    sdk.GetToken();
    return feedback::api::FBApiClient(sdk.apiBaseUrl(), sdk.productTag(), token.toStdString())
        .GetUploadToken("user_log");
}

bool storedIntact(DevServer &server, qint64 size, const QByteArray &sha256)
{
    const QList<DevServer::Request> uploads = server.requestsTo("/fp/upload");
    return uploads.size() == 1 && uploads[0].replyStatus == 200 && uploads[0].bodySize == size
           && uploads[0].bodySha256 == sha256;
}

Figure ours(const feedback::api::FPUploadToken &upload, const QString &file, qint64 size)
{
    bench::resetOwnPeak();
    feedback::FeedbackHttpRequest request;
    request.url = upload.uploadUrl;
    request.method = 1;
    request.SetHeader("Authorization", upload.token);
    request.filePath = file.toStdString();
    const auto start = std::chrono::steady_clock::now();
    const feedback::FeedbackHttpResponse reply = feedback::FeedbackHttp::Perform(request);
    Figure figure;
    figure.megabytesPerSecond =
        static_cast<double>(size) / seconds(std::chrono::steady_clock::now() - start) / 1e6;
    figure.peakMiB = bench::ownPeakMiB();
    figure.intact = reply.code == 200;
    return figure;
}

// The curl program, timed here; its peak resident size comes from /usr/bin/time, since a child
// started from this process would also count this process's memory.
Figure curlProgram(const feedback::api::FPUploadToken &upload, const QString &file,
                   const QString &caFile, qint64 size)
{
    QProcess curl;
    const auto start = std::chrono::steady_clock::now();
    curl.start(QStringLiteral("/usr/bin/time"),
               {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("curl"),
                QStringLiteral("-sS"), QStringLiteral("--cacert"), caFile, QStringLiteral("-X"),
                QStringLiteral("POST"), QStringLiteral("-T"), file, QStringLiteral("-H"),
                QStringLiteral("Authorization: ") + QString::fromStdString(upload.token),
                QStringLiteral("-o"), QStringLiteral("/dev/null"),
                QString::fromStdString(upload.uploadUrl)});
    curl.waitForFinished(-1);
    Figure figure;
    figure.megabytesPerSecond =
        static_cast<double>(size) / seconds(std::chrono::steady_clock::now() - start) / 1e6;
    figure.peakMiB = curl.readAllStandardError().trimmed().split('\n').last().toDouble() / 1024.0;
    figure.intact = curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    return figure;
}

// Drops the server's stored uploads, so that the state folder holds one file at most.
void dropStored(DevServer &server)
{
    QDir store(server.stateDir() + QStringLiteral("/fp"));
    for (const QString &name : store.entryList(QDir::Files))
        store.remove(name);
    server.clear();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QCoreApplication app(argc, argv);

    DevServer server;
    if (!server.startWithSettings({QStringLiteral("webapi"), QStringLiteral("feedback")})) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    HTTP::globalInit();
    feedback::FeedbackHttp::SetCaFile(server.caFile().toStdString());
    feedback::api::FPUploadToken upload;
    try {
        upload = uploadToken(server);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "no upload token: %s\n", error.what());
        return 1;
    }

    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    std::printf("%-8s %14s %14s %14s %14s\n", "size", "ours MB/s", "ours peak MiB", "curl MB/s",
                "curl peak MiB");
    for (const qint64 mib : {64, 512}) {
        const qint64 size = mib * 1024 * 1024;
        const QString file = home.filePath(QStringLiteral("upload-%1.bin").arg(mib));
        const QByteArray sha256 = writeFile(file, size);
        // Warm-up: the fresh file's pages written back, for whichever upload comes first.
        curlProgram(upload, file, server.caFile(), size);
        dropStored(server);
        const Figure client = ours(upload, file, size);
        const bool intact = client.intact && storedIntact(server, size, sha256);
        dropStored(server);
        const Figure curl = curlProgram(upload, file, server.caFile(), size);
        const bool curlIntact = curl.intact && storedIntact(server, size, sha256);
        dropStored(server);
        QFile::remove(file);
        std::printf("%-8s %14.1f %14.1f %14.1f %14.1f%s\n",
                    qPrintable(QStringLiteral("%1 MiB").arg(mib)), client.megabytesPerSecond,
                    client.peakMiB, curl.megabytesPerSecond, curl.peakMiB,
                    intact && curlIntact ? "" : "  (transfer failed)");
    }
    return 0;
}
