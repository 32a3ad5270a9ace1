// Start-up figures of the client's main window on a virtual display against the local platform
// server: the time from process start to the main window being viewable and to the store page's
// js-ready, and the resident memory of the client and its web engine processes after 10 s idle;
// beside a bare web view with the client's engine switches loading the same store page.
//
//   shellstartup [--runs N]      (medians over N runs, 3 by default)
#include "DevServer.h"
#include "AppIdentity.h"
#include "VirtualDisplay.h"
#include "XWindowFinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Length of the idle pause before memory is sampled; main also divides it by 1000 to print the
// seconds.
constexpr int kIdleMs = 10000;
// Counted from process start, so the wait for the window and the wait for the output marker share
// one budget of 90 s.
constexpr int kDeadlineMs = 90000;

// The children of `pid` and theirs, from /proc.
std::vector<qint64> descendants(qint64 pid)
{
    // Holds the descendants alone; callers that want the whole tree add `pid` themselves.
    std::vector<qint64> found;
    std::vector<qint64> parents{pid};
    while (!parents.empty()) {
        const qint64 parent = parents.back();
        parents.pop_back();
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
        // A process may end between being listed and being read; it then simply contributes no
        // children.
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // The list is separated by spaces and may end in one: "12 34 " splits into "12", "34" and
        // "", and the empty piece fails the number conversion and is dropped.
        for (const QByteArray &child : children.readAll().split(' ')) {
            bool ok = false;
            const qint64 id = child.trimmed().toLongLong(&ok);
            if (ok) {
                found.push_back(id);
                parents.push_back(id);
            }
        }
    }
    return found;
}

// VmRSS of one process in KiB; 0 when it is gone.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   123456 kB" loses its six-character label and the padding, and
        // the first word left, 123456, is the figure.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    // Also reached for a process that has no VmRSS line, such as one that has exited but is not
    // yet reaped.
    return 0;
}

// Sums VmRSS over the process and its descendants. Memory shared between them is counted once in
// each process that has it resident, so the total can exceed the physical memory in use.
qint64 treeResidentKiB(qint64 pid)
{
    qint64 total = residentKiB(pid);
    for (const qint64 child : descendants(pid))
        total += residentKiB(child);
    return total;
}

// Waits until the process's output file holds `text`; the time since `clock` started, or -1.
// The output goes to a file so that a process never waits on a full pipe.
qint64 waitForLine(QProcess &process, const QString &outputFile, const QByteArray &text,
                   const QElapsedTimer &clock, QByteArray *output = nullptr)
{
    QFile file(outputFile);
    QByteArray seen;
    while (!seen.contains(text)) {
        // The limit is measured on the caller's clock, not from this call, so time already spent
        // before it counts too.
        if (clock.elapsed() > kDeadlineMs || process.state() == QProcess::NotRunning)
            return -1;
        // Serves as the polling pause and lets QProcess notice an exit, since no event loop runs
        // here. The returned time is therefore only as fine as this 20 ms step.
        process.waitForFinished(20);
        // The open is retried until the file exists. Later reads return just the newly added
        // bytes, and collecting them in `seen` finds a text that was split across two reads.
        if (file.isOpen() || file.open(QIODevice::ReadOnly))
            seen += file.readAll();
    }
    // Filled on success only; after -1 the caller's buffer is unchanged.
    if (output)
        *output = seen;
    return clock.elapsed();
}

// One run's results. A time of -1 means the moment was not reached; the bare view leaves shownMs
// at -1 because its window is not watched.
struct Figures
{
    qint64 shownMs = -1;
    qint64 readyMs = -1;
    qint64 residentKiB = 0;
};

// Asks the process to end and gives it 20 s before killing it. The next program starts only after
// this returns, so the two are not measured against each other.
void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
}

// Takes both times from one clock, first polling for the window and then for the output marker.
// Because the marker is looked for second, readyMs is never below shownMs when both are set: a
// marker written at 900 ms with a window seen at 1200 ms gives at least 1200.
Figures runClient(const QString &program, const QProcessEnvironment &environment,
                  const std::string &display, const QString &outputFile)
{
    Figures figures;
    const XWindowFinder windows(display);
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.setStandardOutputFile(outputFile);
    client.setProcessEnvironment(environment);
    QElapsedTimer clock;
    // Started before the process, so the cost of launching it is part of both figures.
    clock.start();
    client.start(program, QStringList());
    while (figures.shownMs < 0 && clock.elapsed() < kDeadlineMs
           && client.state() != QProcess::NotRunning) {
        if (windows.find("ZorvaGames", client.processId()).viewable)
            figures.shownMs = clock.elapsed();
        else
            client.waitForFinished(10);
    }
    figures.readyMs = waitForLine(client, outputFile, "[ws] receive js ready signal", clock);
    QThread::msleep(kIdleMs);
    // Must come before stop(), as the figures are read from the live processes under /proc.
    figures.residentKiB = treeResidentKiB(client.processId());
    stop(client);
    return figures;
}

// Same procedure as runClient without the window search, but the load time is the one the view
// prints about itself.
Figures runBareView(const QString &program, const QProcessEnvironment &environment,
                    const QString &outputFile)
{
    Figures figures;
    QProcess view;
    view.setProcessChannelMode(QProcess::MergedChannels);
    view.setStandardOutputFile(outputFile);
    view.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    view.start(program, QStringList());
    QByteArray output;
    // The returned time only tells success from failure here. The figure used comes from the
    // view's own clock, which starts in its main, so process launch is not in it.
    if (waitForLine(view, outputFile, "loaded ", clock, &output) >= 0) {
        const int at = output.indexOf("loaded ");
        // Skips the seven characters of "loaded " and takes the next word: "loaded 812 ok" gives
        // 812.
        figures.readyMs = output.mid(at + 7).split(' ').first().toLongLong();
    }
    QThread::msleep(kIdleMs);
    figures.residentKiB = treeResidentKiB(view.processId());
    stop(view);
    return figures;
}

// Sorts its own copy, so the caller's vector keeps run order. With an even count it takes the
// upper middle value: 100, 200, 300, 400 gives 300. Failed runs stay in as -1 and sort to the
// front.
qint64 median(std::vector<qint64> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf(QStringLiteral("--runs"));
    // The option counts only when a value follows it. Zero, a negative number or text that is not
    // a number becomes one run, so the medians have at least one value.
    if (at > 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments.at(at + 1).toInt());

    QTemporaryDir home;
    // Set before the settings calls below, so that paths taken from HOME lead into the temporary
    // folder and not the user's own.
    qputenv("HOME", home.path().toLocal8Bit());
    platform::setDefaultSettingsFormat();
    platform::setApplicationNames();
    DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "shellstartup: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    server.writeServiceSettings();
    DevServer::Reply config;
    config.headers = {{"Content-Type", "application/json"}};
    config.body = R"({"code":200,"msg":"ok","data":{"version":{"windows":{"latest":"1.18.40.14"}}}})";
    server.script("GET", "/app/v1/config/init", config, 1000);

    VirtualDisplay display(QSize(1920, 1080));
    if (!display.ready()) {
        std::fprintf(stderr, "shellstartup: no virtual display (Xvfb)\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Qt use X11, so the windows open on the virtual display even if the caller's session
    // selects another platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.name()));
    environment.insert(QStringLiteral("HOME"), home.path());

    const QString folder = QCoreApplication::applicationDirPath();
    std::vector<qint64> shown, ready, resident, bareReady, bareResident;
    for (int run = 0; run < runs; ++run) {
        // Each process gets a log of its own, so a marker from an earlier run cannot satisfy
        // waitForLine.
        const QString logs = home.filePath(QStringLiteral("run-%1").arg(run));
        const Figures client = runClient(QStringLiteral(ZG_CLIENT_PROGRAM), environment,
                                         display.name(), logs + QStringLiteral("-client.txt"));
        const Figures bare = runBareView(folder + QStringLiteral("/shellstartup_bareview"),
                                         environment, logs + QStringLiteral("-bare.txt"));
        std::printf("run %d: client shown %lld ms, js-ready %lld ms, %lld KiB; bare view loaded "
                    "%lld ms, %lld KiB\n",
                    run + 1, static_cast<long long>(client.shownMs),
                    static_cast<long long>(client.readyMs), static_cast<long long>(client.residentKiB),
                    static_cast<long long>(bare.readyMs), static_cast<long long>(bare.residentKiB));
        // Shows each run's line at once, even when the output goes to a pipe or file.
        std::fflush(stdout);
        shown.push_back(client.shownMs);
        ready.push_back(client.readyMs);
        resident.push_back(client.residentKiB);
        bareReady.push_back(bare.readyMs);
        bareResident.push_back(bare.residentKiB);
    }
    std::printf("median of %d: main window shown %lld ms; store js-ready %lld ms (bare view "
                "loaded %lld ms); resident after %d s idle %lld MiB (bare view %lld MiB)\n",
                runs, static_cast<long long>(median(shown)), static_cast<long long>(median(ready)),
                static_cast<long long>(median(bareReady)), kIdleMs / 1000,
                static_cast<long long>(median(resident) / 1024),
                static_cast<long long>(median(bareResident) / 1024));
    return 0;
}
