// Runs of the real fetchrelay as the platform client drives it, measured for the figures: wall
// time from its start to state 8, its peak RSS through the bench's wait4 wrapper, and the requests
// nginx served during the run.
#pragma once

#include "Nginx.h"

#include "RelayClient.h"

#include <QString>

class DevServer;

struct FetchrelayOutcome
{
    QString error; // empty when state 8 came
    double seconds = 0;
    double startedAt = 0; // seconds since the epoch, on the clock of nginx's log
    long maxRssKiB = 0;
    int peakThreads = 0;
    QList<Nginx::Entry> requests;
};

class FetchrelayRunner
{
public:
    // Runs the fetchrelay at `program`.
    FetchrelayRunner(DevServer &server, const Nginx &nginx, const QString &scratch,
                     const QString &program);

    // Installs `target` into `folder` (updating from `origin` when given) and ends the process
    // with the cancel command once it reports state 8.
    FetchrelayOutcome run(int contentId, const QString &folder, const QString &target,
                          const QString &origin, bool verify);

private:
    DevServer &m_server;
    const Nginx &m_nginx;
    QString m_scratch;
    QString m_program;
};
