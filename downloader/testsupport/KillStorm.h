// A kill storm on an install: the real fetchrelay started again and again and ended with SIGKILL
// while its fetches are in flight, each time once the local server has taken a number of
// further chunk requests drawn from a fixed seed. The end-to-end tests and the downloader bench
// run it; the caller then runs the install to its end and compares the chunk bytes served.
#pragma once

#include "DevServer.h"
#include "RelayClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <memory>
#include <random>
#include <vector>

namespace fetchrelay::testsupport {

// The storm's content, version "A" of `contentId`: one large file of 256 chunks of 64 KiB, one
// of 2 MiB and six small ones, bytes that do not compress.
constexpr qint64 kKillStormChunkBytes = 16 * 4096;

inline QJsonObject killStormContent(qint64 contentId)
{
    QJsonArray files{QJsonObject{{"name", "data"}, {"dir", true}},
                     QJsonObject{{"name", "data/large.pak"},
                                 {"size", 256 * kKillStormChunkBytes},
                                 {"compress_method", 2},
                                 {"incompressible", true}},
                     QJsonObject{{"name", "data/medium.pak"},
                                 {"size", 2 * 1024 * 1024 + 1000},
                                 {"incompressible", true}}};
    for (int i = 0; i < 6; ++i) {
        files.append(QJsonObject{{"name", QStringLiteral("data/small%1.bin").arg(i)},
                                 {"size", 70000 + 9000 * i},
                                 {"incompressible", true}});
    }
    return QJsonObject{{"content_id", contentId},
                       {"app_id", contentId},
                       {"seed", 59},
                       {"block_length", 4096},
                       {"blocks_per_chunk", 16},
                       {"versions", QJsonArray{QJsonObject{{"version", "A"},
                                                           {"downloadable_id", contentId * 100 + 1},
                                                           {"files", files}}}}};
}

struct KillStormOutcome
{
    QString error;             // empty when every kill came with the process still running
    std::vector<int> failures; // coded failures any killed run sent
};

// `kills` runs of `program` with `options`, each killed after `fewest` to `most` further chunk
// requests; the local server's counters are left for the caller.
inline KillStormOutcome runKillStorm(DevServer &server, const QString &program,
                                     const relayclient::LaunchOptions &options, unsigned seed,
                                     int kills, int fewest, int most)
{
    KillStormOutcome outcome;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> requestsBeforeKill(fewest, most);
    for (int kill = 0; kill < kills && outcome.error.isEmpty(); ++kill) {
        const qint64 target = server.cdnCounters().chunks.requests + requestsBeforeKill(random);
        relayclient::RelayClient client;
        std::unique_ptr<QProcess> process = client.start(program, client.signedArguments(options));
        if (!process) {
            outcome.error = QStringLiteral("fetchrelay did not start");
            break;
        }
        // Waits for the server's count (or the process's end), a minute at most.
        const QDeadlineTimer limit(60000);
        while (server.cdnCounters().chunks.requests < target
               && process->state() == QProcess::Running && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (process->state() != QProcess::Running)
            outcome.error = QStringLiteral("run %1 ended before its kill").arg(kill);
        else if (limit.hasExpired())
            outcome.error = QStringLiteral("run %1 made no progress").arg(kill);
        process->kill();
        process->waitForFinished(20000);
        for (const relayclient::Message &message : client.messages()) {
            if (message.code() >= 100 && message.code() < 400)
                outcome.failures.push_back(message.code());
        }
    }
    return outcome;
}

} // namespace fetchrelay::testsupport
