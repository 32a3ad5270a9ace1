// Child processes measured as the figures need them: exit code, wall time, the peak resident
// set size that wait4 reports (ru_maxrss, in KiB) and the peak thread count, sampled from
// /proc/<pid>/status while the child runs.
#pragma once

#include <QString>
#include <QStringList>

struct Measured
{
    int exitCode = -1; // -1 when the child did not start or did not exit normally
    double seconds = 0;
    long maxRssKiB = 0;
    int peakThreads = 0;
};

// Runs `argv` (argv[0] is the program's path) with its output in `logFile` and waits for it.
Measured runMeasured(const QStringList &argv, const QString &logFile);

// The wrapper mode of the bench, for a child that another library starts:
// "--measure-child RSSFILE LOGFILE PROGRAM ARGS..." runs PROGRAM with ARGS and its output in
// LOGFILE, waits for it with wait4, writes its ru_maxrss (KiB) and peak thread count into RSSFILE
// and exits with its exit code.
constexpr const char *kMeasureChildSwitch = "--measure-child";
int measureChildMain(int argc, char **argv);

// The figures a wrapper wrote; zeros when the file is missing.
Measured readMeasured(const QString &rssFile);
