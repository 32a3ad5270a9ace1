// The client scans the process list every two seconds for its whole life. This bench measures
// one scan as the running-game model makes it (Util::enumProcessesAsync and
// IpcModel::checkGameStarted for ten watched games) with extra sleeping processes on the
// machine, side by side with `ps -e -o pid=,ppid=,comm=,args=`, which reads the same table.
// Reports wall and CPU milliseconds per scan (mean and median of the runs; CPU of the bench's
// threads, or of the ps child) and the processors. Figures only; nothing is asserted.
//
//   gamescanbench [extra processes, default 1000] [runs, default 20]
#include "AppModels.h"
#include "DevServer.h"
#include "IpcModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <numeric>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Sets up ten running games against a local server, then times a process scan and a ps run in turn
// and prints both. main() creates the server and the model registry first, because watchGames()
// fetches its models from the registry and fills them from scripted replies. Each timed callable
// goes through measure(), and report() turns the samples into figures. The game and sleeper
// processes are children that stay unreaped until endSleepers(), so they are present during the
// scans and their CPU time stays out of the figures for ps.
extern char **environ;

namespace {

constexpr int kWatchedGames = 10;
constexpr int kFirstGameId = 9001;

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
};

// User plus system time used so far. The value only grows, so measure() subtracts two readings.
// With RUSAGE_CHILDREN a child counts only once it has been waited for. For example, tv_sec 1 and
// tv_usec 500000 give 1500 ms.
double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// `who` must match where `run` does its work: RUSAGE_SELF takes in all threads of this process,
// RUSAGE_CHILDREN the children already reaped. The wall clock is read before the second CPU
// reading, so neither getrusage call is inside the timed span. A failed run gives -1 in both
// fields.
Sample measure(int who, const std::function<bool()> &run)
{
    const double cpuBefore = cpuMs(who);
    QElapsedTimer timer;
    timer.start();
    if (!run())
        return {-1, -1};
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs(who) - cpuBefore};
}

void report(const char *what, std::vector<Sample> samples)
{
    const auto summary = [&samples](double Sample::*field) {
        std::vector<double> values;
        for (const Sample &s : samples)
            values.push_back(s.*field);
        std::sort(values.begin(), values.end());
        const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
        // With 20 samples this takes index 10 of the sorted values, the upper of the two middle
        // ones, without averaging them. It needs at least one sample, which main() ensures by
        // holding `runs` at 1 or more.
        return std::make_pair(mean, values[values.size() / 2]);
    };
    const auto [wallMean, wallMedian] = summary(&Sample::wallMs);
    const auto [cpuMean, cpuMedian] = summary(&Sample::cpuMs);
    std::printf("%-34s wall %7.2f ms (median %7.2f)   cpu %7.2f ms (median %7.2f)\n", what,
                wallMean, wallMedian, cpuMean, cpuMedian);
}

// Runs this thread's event loop in short slices, so that callbacks delivered through it can set
// the flag that `done` reads. Gives up with false after 30 seconds.
bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer guard(30000);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString sleepProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("sleep"));
}

// `count` processes of `program` that sleep for an hour.
std::vector<pid_t> startSleepers(const QString &program, int count)
{
    std::vector<pid_t> pids;
    const QByteArray file = program.toLocal8Bit();
    // argv[0] is "sleep" whatever file is started, so a game's copy is told apart by its
    // executable and not by its arguments.
    char *argv[] = {const_cast<char *>("sleep"), const_cast<char *>("3600"), nullptr};
    for (int i = 0; i < count; ++i) {
        pid_t pid = 0;
        // The first failure ends the loop, so the result may be shorter than `count`; an empty
        // program path gives an empty list.
        if (file.isEmpty() || posix_spawn(&pid, file.constData(), nullptr, nullptr, argv, environ) != 0)
            break;
        pids.push_back(pid);
    }
    return pids;
}

// All are killed before the first wait, so they end side by side. The waitpid pass then removes
// the zombies, which would otherwise stay in the process table.
void endSleepers(const std::vector<pid_t> &pids)
{
    for (const pid_t pid : pids)
        ::kill(pid, SIGKILL);
    for (const pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
}

DevServer::Reply apiReply(const QByteArray &data)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = R"({"code":200,"msg":"ok","data":)" + data + "}";
    return reply;
}

// Ten library games with their jfGameIds (the brief list, then each one's entry), install
// folders and process names, watched.
bool watchGames(DevServer &server, const QString &root, std::vector<pid_t> &running)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    // For i = 3 this gives {"app_id":9004,"game_id":"jf_bench_3"}.
    const auto entry = [](int i) {
        return R"({"app_id":)" + QByteArray::number(kFirstGameId + i) + R"(,"game_id":"jf_bench_)"
               + QByteArray::number(i) + "\"}";
    };
    QByteArray brief = "[";
    for (int i = 0; i < kWatchedGames; ++i)
        brief += (i ? "," : "") + entry(i);
    server.script("GET", "/app/v1/game_library/app/brief_list", apiReply(brief + "]"));
    bool done = false;
    games->getInstalledGameListBrief(0, 0, [&done](auto &&...) { done = true; });
    if (!waitUntil([&done] { return done; }))
        return false;
    for (int i = 0; i < kWatchedGames; ++i) {
        // The path is the same for each game, so its answer is scripted anew before each request,
        // and the loop waits for that request to finish before it goes on to the next game.
        server.script("GET", "/app/v1/game_library/app", apiReply(entry(i)));
        done = false;
        games->getGameLibraryAppForce(kFirstGameId + i, 0, [&done](auto &&...) { done = true; });
        if (!waitUntil([&done] { return done; }))
            return false;
    }
    // One hour each, set before the first game is monitored, which keeps the model's own periodic
    // work out of the measured runs.
    IpcModel::Timing timing;
    timing.pingIntervalMs = 3600000;
    timing.checkFirstDelayMs = 3600000;
    timing.gameTickIntervalMs = 3600000;
    ipc->setTiming(timing);
    // Each game runs (a copy of sleep under the game's process name in its folder), so the
    // scans keep finding them instead of closing them.
    for (int i = 0; i < kWatchedGames; ++i) {
        const int gameId = kFirstGameId + i;
        const QString folder = QDir(root).filePath(QString::number(gameId));
        // "benchgame0.exe" has 14 characters and so fits in the 15 that Linux keeps as a process's
        // comm. QFile::copy carries the permissions over, which leaves the copy executable.
        const QString name = QStringLiteral("benchgame%1.exe").arg(i);
        if (!QDir().mkpath(folder) || !QFile::copy(sleepProgram(), QDir(folder).filePath(name)))
            return false;
        const std::vector<pid_t> game = startSleepers(QDir(folder).filePath(name), 1);
        // Recorded game by game, so that main() can end those already started when a later step
        // returns false.
        running.insert(running.end(), game.begin(), game.end());
        repo->setInstallPath(gameId, folder);
        repo->setRunningProcessName(gameId, name);
        ipc->startMonitorGameState(gameId, 0, false);
    }
    // Checks that the scripted replies reached the model: the first game must have the code from
    // its entry.
    return ipc->getGameProjectCode(kFirstGameId, 0) == "jf_bench_0";
}

// Blocks this thread without running its event loop, so the callback has to arrive on another
// thread. The wait also keeps `done` alive while the callback refers to it, and makes the matching
// part of the timed scan.
bool scanOnce(IpcModel &ipc)
{
    std::promise<void> done;
    Util::enumProcessesAsync([&ipc, &done](const QStringList &names, const QStringList &paths,
                                           const QStringList &pids, const QStringList &parentPids,
                                           unsigned long error) {
        ipc.checkGameStarted(names, paths, pids, parentPids, error);
        done.set_value();
    });
    done.get_future().wait();
    return true;
}

bool runPs()
{
    QProcess ps;
    ps.setStandardOutputFile(QProcess::nullDevice());
    ps.start(QStringLiteral("ps"), {QStringLiteral("-e"), QStringLiteral("-o"),
                                    QStringLiteral("pid=,ppid=,comm=,args=")});
    // waitForFinished() reaps the child, so its CPU time is already in RUSAGE_CHILDREN when
    // measure() takes its second reading.
    return ps.waitForFinished(-1) && ps.exitCode() == 0;
}

int processCount()
{
    // Entries of /proc that begin with a digit are the process directories.
    return int(QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs).size());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // The environment is changed before the application object and the models exist, so paths
    // derived from it lead into the temporary home.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 extra processes, and a negative count is raised to 0.
    const int extra = argc > 1 ? std::max(0, std::atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    spdlog::set_level(spdlog::level::warn);

    DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    server.writeServiceSettings();
    if (!HTTP::globalInit())
        return 1;
    ModelProvider registry(createAppModel);
    std::vector<pid_t> games;
    if (!watchGames(server, home.filePath(QStringLiteral("games")), games)) {
        std::fprintf(stderr, "the watched games could not be set up\n");
        endSleepers(games);
        return 1;
    }
    const auto ipc = ModelProvider::getModel<IpcModel>();

    int closedGames = 0;
    QObject::connect(ipc.get(), &IpcModel::sigGameClosed, [&closedGames] { ++closedGames; });
    const std::vector<pid_t> sleepers = startSleepers(sleepProgram(), extra);
    std::printf("processors: %d; extra sleeping processes: %zu; processes in /proc: %d; "
                "watched games: %d; runs: %d\n",
                int(sysconf(_SC_NPROCESSORS_ONLN)), sleepers.size(), processCount(),
                kWatchedGames, runs);
    scanOnce(*ipc); // warms the caches of both
    runPs();
    std::vector<Sample> scans;
    std::vector<Sample> psRuns;
    for (int i = 0; i < runs; ++i) {
        // Scan and ps alternate, so a slow spell of the machine falls on both and not on one
        // series.
        scans.push_back(measure(RUSAGE_SELF, [&ipc] { return scanOnce(*ipc); }));
        psRuns.push_back(measure(RUSAGE_CHILDREN, runPs));
    }
    report("scan (list + match, 10 games)", scans);
    report("ps -e -o pid=,ppid=,comm=,args=", psRuns);
    // Events still queued on this thread run before the count is printed. The games are ended only
    // after that, so their real end does not show up in it.
    QCoreApplication::processEvents();
    std::printf("watched games closed by the scans: %d (the games run throughout)\n", closedGames);
    endSleepers(sleepers);
    endSleepers(games);
    QCoreApplication::processEvents();
    registry.clear();
    return 0;
}
