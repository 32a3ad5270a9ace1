// Message bus figures between two processes, beside a bare AF_UNIX stream ping-pong of the same
// payloads (the floor): send round trips of a 100-byte WM_SETTEXT and a 512-byte WM_COPYDATA
// (p50, p99), posts per second, and a look-up by class and title among 200 windows.
//
// Then a flood: one peer posts as fast as it can to a window that a Qt event loop serves (as the
// client's GUI thread does), while another peer sends to it every 20 ms. Reported: the posts
// taken and refused, the other peer's send times and failures, the serving process's memory
// (resident before, peak, and after the backlog is served) and its longest event-loop stall.
//
//   busbench [rounds] [flood posts]      (defaults 20000 and 3000000; 0 posts skips the flood)
#include "WindowBus.h"
#include "zgbus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Asks serverProc for its running total of ZG_WM_APP + 2 posts.
constexpr uint32_t kCountMessage = ZG_WM_APP + 1;
// Counts the target window too, so serveBus adds 199 fillers to it.
constexpr int kLookupWindows = 200;

double micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Carries the unit of its samples: microseconds for round trips and look-ups, milliseconds for the
// flood's sends.
struct Figures
{
    double p50;
    double p99;
};

// Sorts its own copy, so the caller's samples keep their order. It picks by index without
// interpolating: 20000 samples give entries 10000 and 19800. There must be at least one sample.
Figures percentiles(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

// ---- the serving process ----

long postsSeen;

// Answers the count query from postsSeen, which lives in the serving process; the measuring
// process has its own copy after the fork and must ask by message.
zg_lresult serverProc(void *, const zg_msg *msg)
{
    if (msg->message == kCountMessage)
        return postsSeen;
    if (msg->message == ZG_WM_APP + 2)
        ++postsSeen;
    if (msg->message == ZG_WM_SETTEXT || msg->message == ZG_WM_COPYDATA)
        return 1;
    return 0;
}

// Runs in the forked child and never returns, so the child cannot fall through into the measuring
// code in main.
void serveBus(int readyFd)
{
    zg_window_spec spec
        = {ZG_WINDOW_MESSAGE, "BenchServer", "bench", 0, 0, {}, 0, serverProc, nullptr};
    const zg_hwnd hwnd = zgbus_create_window(&spec);
    for (int i = 0; i < kLookupWindows - 1; ++i) {
        const std::string title = "filler " + std::to_string(i);
        zg_window_spec filler
            = {ZG_WINDOW_MESSAGE, "BenchFiller", title.c_str(), 0, 0, {}, 0, nullptr, nullptr};
        zgbus_create_window(&filler);
    }
    // Written after the fillers are created, so the parent, which blocks on this pipe, starts
    // measuring with the full set of windows in place.
    if (write(readyFd, &hwnd, sizeof hwnd) != sizeof hwnd)
        _exit(1);
    zg_msg msg;
    // Waits without a time limit; the ZG_WM_QUIT that main posts at the end is what is meant to
    // end the loop.
    while (zgbus_get_message(&msg, -1) > 0)
        zgbus_dispatch_message(&msg);
    std::exit(0); // the normal exit removes the windows' records and sockets
}

// Reads frames of a 4-byte size followed by that many payload bytes, and answers with 8 bytes
// unless the size's top bit is set. Like serveBus it never returns: it exits when the stream
// closes or fails.
void serveFloor(int fd)
{
    // Payload contents are discarded, so each read starts at the front again. A read may ask for
    // all that remains of a payload, so a frame's payload has to fit here; the largest sent is 512
    // bytes.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        uint32_t size;
        if (read(fd, &size, sizeof size) != sizeof size)
            _exit(0);
        const bool oneWay = size & 0x80000000u; // a post: no answer
        // Clears the flag to leave the length: 0x80000038 becomes 56.
        size &= 0x7FFFFFFFu;
        for (size_t got = 0; got < size;) {
            const ssize_t n = read(fd, buffer.data(), size - got);
            if (n <= 0)
                _exit(0);
            got += size_t(n);
        }
        const int64_t answer = 1;
        if (!oneWay && write(fd, &answer, sizeof answer) != sizeof answer)
            _exit(0);
    }
}

// ---- the measuring process ----

bool readFull(int fd, void *data, size_t size)
{
    // A stream or pipe may hand over fewer bytes than asked, so reading goes on until the object
    // is complete. End of file and errors both give false.
    for (size_t got = 0; got < size;) {
        const ssize_t n = read(fd, static_cast<char *>(data) + got, size - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// Builds the frame once outside the timed part and sends size and payload in a single write. The
// clock covers that write and the full 8-byte answer, whose value is ignored. A payload of 0 is
// valid and still gets an answer.
Figures floorRoundTrip(int fd, size_t payload, int rounds)
{
    std::vector<char> frame(4 + payload, 'x');
    const uint32_t size = uint32_t(payload);
    std::memcpy(frame.data(), &size, 4);
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        int64_t answer;
        if (write(fd, frame.data(), frame.size()) != ssize_t(frame.size())
            || !readFull(fd, &answer, sizeof answer))
            std::exit(1);
        samples.push_back(micros(Clock::now() - start));
    }
    return percentiles(samples);
}

// Times any callable whose result tests true on success. A failed send ends the program, so the
// percentiles never mix in time-outs.
template<class Send>
Figures busRoundTrip(int rounds, Send send)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        if (!send()) {
            std::fprintf(stderr, "send failed: %u %s\n", zgbus_get_last_error(),
                         zgbus_failure_text());
            std::exit(1);
        }
        samples.push_back(micros(Clock::now() - start));
    }
    return percentiles(samples);
}

// Measures posts until they are handled, not merely queued: the clock stops when the server
// answers a count query sent after the last post. The count taken beforehand is subtracted, so
// earlier posts don't distort the loss check.
double busPostsPerSecond(zg_hwnd hwnd, int count)
{
    zg_lresult before = 0;
    zgbus_send_message_timeout(hwnd, kCountMessage, 0, 0, 5000, &before);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        // A full queue refuses the post until the server has caught up: try again.
        while (!zgbus_post_message(hwnd, ZG_WM_APP + 2, zg_wparam(i), 0)) {
            // A full queue is the one refusal worth retrying; other errors end the program. The
            // retries spin without sleeping and their time is part of the measured rate.
            if (zgbus_get_last_error() != ZG_ERROR_NOT_ENOUGH_QUOTA)
                std::exit(1);
        }
    }
    zg_lresult seen = 0;
    zgbus_send_message_timeout(hwnd, kCountMessage, 0, 0, 60000, &seen);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seen - before != count)
        std::fprintf(stderr, "posts lost: %lld of %d\n", static_cast<long long>(seen - before),
                     count);
    return count / seconds;
}

double floorPostsPerSecond(int fd, int count)
{
    // One-way 56-byte frames (the bus header's size), then one round trip once all are read.
    std::vector<char> frame(4 + 56, 'p');
    // The top bit marks the frame as one-way, so serveFloor reads its 56 bytes and sends nothing
    // back.
    const uint32_t size = 56 | 0x80000000u;
    std::memcpy(frame.data(), &size, 4);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (write(fd, frame.data(), frame.size()) != ssize_t(frame.size()))
            std::exit(1);
    }
    // The stream keeps order, so the answer to this empty frame proves that the server has read
    // all the one-way frames before it.
    floorRoundTrip(fd, 0, 1);
    return count / std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- the flood ----

constexpr uint32_t kFloodMessage = ZG_WM_APP + 10;
// Sent by the other peer during the flood; its answer time shows how long a send waits while the
// server is busy.
constexpr uint32_t kProbeMessage = ZG_WM_APP + 11;
constexpr uint32_t kFloodCountMessage = ZG_WM_APP + 12;
constexpr uint32_t kStallMessage = ZG_WM_APP + 13;

// The serving process: a main-thread window served by the Qt event loop, and a 10 ms timer whose
// longest gap is the longest time the loop did nothing else.
void serveFromQt(int readyFd)
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
    // locals that outlive app.
    int argc = 1;
    char name[] = "busbench-server";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    long floodSeen = 0;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    // restart() returns the milliseconds since the previous tick. An idle loop already gives gaps
    // of about 10, so a figure near that means no real stall; ticks at 10, 20 and 360 ms record
    // 340.
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    platform::WindowSpec spec;
    spec.kind = platform::WindowKind::MessageOnly;
    spec.className = QStringLiteral("BenchFlood");
    // The handler captures the counters by reference, which holds because this function stays in
    // app.exec() while messages are served.
    const HWND hwnd = platform::WindowBus::createWindow(spec, [&](const MSG &msg) -> LRESULT {
        switch (msg.message) {
        case kFloodMessage:
            ++floodSeen;
            return 0;
        case kProbeMessage:
            return 1;
        case kFloodCountMessage:
            return floodSeen;
        case kStallMessage:
            // Reading also resets the maximum, so each query reports the longest gap since the one
            // before.
            return std::exchange(longestGap, 0);
        default:
            return platform::WindowBus::defWindowProc(msg);
        }
    });
    // Started before the ticker, because the tick handler calls restart(), which needs a timer
    // already running.
    sinceTick.start();
    ticker.start(10);
    // The parent reads this into a zg_hwnd, so HWND must have the same size and meaning.
    if (write(readyFd, &hwnd, sizeof hwnd) != sizeof hwnd)
        _exit(1);
    app.exec();
    std::exit(0);
}

// The accepted count and the refused counts add up to the number of posts tried.
struct FloodResult
{
    long accepted = 0;
    std::map<uint32_t, long> refused; // by last error
    double seconds = 0;
};

// Unlike busPostsPerSecond, a refused post is not retried but counted under its error code, so the
// flooder never waits for the server to catch up.
FloodResult flood(zg_hwnd hwnd, long posts)
{
    FloodResult r;
    const auto start = Clock::now();
    for (long i = 0; i < posts; ++i) {
        if (zgbus_post_message(hwnd, kFloodMessage, zg_wparam(i), 0))
            ++r.accepted;
        else
            ++r.refused[zgbus_get_last_error()];
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return r;
}

// Requires the colon right after the name, so a longer field with the same beginning does not
// match. From "VmRSS:   5120 kB" atol skips the blanks and stops at the unit, giving 5120. A
// missing field or an ended process gives -1.
long kibFromStatus(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

// Each entry starts with a space, so callers put the text straight after a colon: 3 refusals with
// error 5 print as " 3 x 5".
std::string errorCounts(const std::map<uint32_t, long> &counts)
{
    std::string text;
    for (const auto &[error, count] : counts)
        text += " " + std::to_string(count) + " x " + std::to_string(error);
    return text.empty() ? " none" : text;
}

// Uses three processes: a forked server, a forked flooder, and this one as the peer that probes
// and reports. It relies on the runtime folder that main has put in the environment.
int runFlood(long posts)
{
    int ready[2];
    if (pipe(ready) != 0)
        return 1;
    std::fflush(stdout); // children must not print what the parent has buffered
    const pid_t server = fork();
    if (server == 0)
        serveFromQt(ready[1]);
    zg_hwnd hwnd = 0;
    if (!readFull(ready[0], &hwnd, sizeof hwnd) || !hwnd)
        return 1;
    zg_lresult value = 0;
    zgbus_send_message_timeout(hwnd, kStallMessage, 0, 0, 5000, &value); // starts a fresh gap
    // Taken after the server has created its window and been sent a first message, so start-up
    // memory belongs to the baseline.
    const long rssBefore = kibFromStatus(server, "VmRSS");

    int done[2];
    if (pipe(done) != 0)
        return 1;
    const pid_t flooder = fork();
    if (flooder == 0) {
        const FloodResult r = flood(hwnd, posts);
        std::printf("flood: %ld posts in %.1f s: %ld taken, refused:%s\n", posts, r.seconds,
                    r.accepted, errorCounts(r.refused).c_str());
        std::fflush(stdout);
        // The accepted count doubles as the signal that the flood is over. _exit skips the
        // flushing of stdio, hence the explicit fflush before it.
        _exit(write(done[1], &r.accepted, sizeof r.accepted) == sizeof r.accepted ? 0 : 1);
    }
    // With this copy closed the flooder holds the last write end. If it dies without reporting,
    // poll wakes on the hang-up, readFull fails and the function returns 1 instead of probing
    // forever.
    close(done[1]);

    // The other peer: a send every 20 ms until the flooder is done.
    std::vector<double> sendTimes;
    std::map<uint32_t, long> sendFailures;
    long accepted = 0;
    for (;;) {
        pollfd finished = {done[0], POLLIN, 0};
        // Serves as both the 20 ms pause and the stop check. The pause starts after the previous
        // send has finished, so slow sends space the probes further apart.
        if (poll(&finished, 1, 20) > 0) {
            if (!readFull(done[0], &accepted, sizeof accepted))
                return 1;
            break;
        }
        const auto start = Clock::now();
        // Answered sends are stored in milliseconds. Failed ones, including those that reach the
        // 2-second limit, go to the failure counts and leave the percentiles untouched.
        if (zgbus_send_message_timeout(hwnd, kProbeMessage, 0, 0, 2000, &value))
            sendTimes.push_back(micros(Clock::now() - start) / 1000);
        else
            ++sendFailures[zgbus_get_last_error()];
    }
    waitpid(flooder, nullptr, 0);
    // VmHWM is the kernel's high-water mark, so reading it after the flood still shows the peak
    // reached during it.
    const long rssPeak = kibFromStatus(server, "VmHWM");

    // Once the backlog is served: every taken post counted, and the memory that stays.
    zg_lresult seen = 0;
    const auto drainStart = Clock::now();
    // Sent behind the backlog, so the wait for its answer is taken as the time to serve what the
    // flood left queued. The long limit leaves room for millions of posts.
    zgbus_send_message_timeout(hwnd, kFloodCountMessage, 0, 0, 600000, &seen);
    const double drainSeconds = std::chrono::duration<double>(Clock::now() - drainStart).count();
    zg_lresult stall = 0;
    // Asked after the count query, so the figure also covers the time spent on the backlog.
    zgbus_send_message_timeout(hwnd, kStallMessage, 0, 0, 5000, &stall);
    const long rssAfter = kibFromStatus(server, "VmRSS");

    std::printf("flood served: %lld of %ld taken posts, backlog served %.1f s after the flood\n",
                static_cast<long long>(seen), accepted, drainSeconds);
    // percentiles and max_element both need at least one sample, so a flood during which no send
    // was answered is reported separately.
    if (sendTimes.empty()) {
        std::printf("other peer's sends: none answered, failures:%s\n",
                    errorCounts(sendFailures).c_str());
    } else {
        const Figures f = percentiles(sendTimes);
        std::printf("other peer's sends: %zu answered (p50 %.1f ms, p99 %.1f ms, max %.1f ms), "
                    "failures:%s\n",
                    sendTimes.size(), f.p50, f.p99,
                    *std::max_element(sendTimes.begin(), sendTimes.end()),
                    errorCounts(sendFailures).c_str());
    }
    std::printf("serving process: resident %ld KiB before, peak %ld KiB, %ld KiB after; longest "
                "event-loop stall %lld ms\n",
                rssBefore, rssPeak, rssAfter, static_cast<long long>(stall));

    zgbus_post_message(hwnd, ZG_WM_QUIT, 0, 0);
    // Waiting here ensures the server has finished with the runtime folder before main deletes it.
    waitpid(server, nullptr, 0);
    return 0;
}

void printRow(const char *what, Figures bus, Figures floor)
{
    std::printf("%-34s bus p50 %8.1f us  p99 %8.1f us   | floor p50 %6.1f us  p99 %6.1f us\n", what,
                bus.p50, bus.p99, floor.p50, floor.p99);
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
    const long floodPosts = argc > 2 ? std::atol(argv[2]) : 3000000;
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/zg-busbench.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    // Set before the first fork and before any bus call, so the servers and this process share the
    // same private folder.
    setenv("ZORVA_RUNTIME_DIR", folder, 1);

    int ready[2];
    int floorPair[2];
    if (pipe(ready) != 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, floorPair) != 0)
        return 1;
    const pid_t busServer = fork();
    if (busServer == 0)
        serveBus(ready[1]);
    const pid_t floorServer = fork();
    if (floorServer == 0) {
        // The child must drop its copy of the parent's end, or its own open descriptor would keep
        // read from ever reporting end of file.
        close(floorPair[0]);
        serveFloor(floorPair[1]);
    }
    close(floorPair[1]);
    zg_hwnd hwnd = 0;
    if (!readFull(ready[0], &hwnd, sizeof hwnd) || !hwnd)
        return 1;

    const std::string text(99, 't'); // 99 bytes and the terminating zero: 100 bytes
    std::vector<char> block(512, 'b');
    zg_lresult result;
    const Figures setText = busRoundTrip(
        rounds, [&] { return zgbus_send_text(hwnd, 0, text.c_str(), 2000, &result); });
    const Figures copyData = busRoundTrip(rounds, [&] {
        return zgbus_send_copydata(hwnd, 0, 0, block.data(), uint32_t(block.size()), 2000, &result);
    });
    const Figures setTextFloor = floorRoundTrip(floorPair[0], 100, rounds);
    const Figures copyDataFloor = floorRoundTrip(floorPair[0], 512, rounds);

    // Ten posts per round: the default 20000 rounds give 200,000 posts for both the bus and the
    // floor.
    const int posts = rounds * 10;
    const double busPosts = busPostsPerSecond(hwnd, posts);
    const double floorPosts = floorPostsPerSecond(floorPair[0], posts);

    std::vector<double> lookups;
    for (int i = 0; i < 1000; ++i) {
        const auto start = Clock::now();
        // The handle is compared on each look-up, so a wrong or missing match ends the run instead
        // of being timed.
        if (zgbus_find_window(ZG_WINDOW_MESSAGE, "BenchServer", "bench") != hwnd)
            return 1;
        lookups.push_back(micros(Clock::now() - start));
    }
    const Figures lookup = percentiles(lookups);

    std::printf("message bus, %d rounds, two processes\n", rounds);
    printRow("send WM_SETTEXT 100 bytes", setText, setTextFloor);
    printRow("send WM_COPYDATA 512 bytes", copyData, copyDataFloor);
    std::printf("%-34s bus %10.0f /s           | floor %10.0f /s\n", "posts", busPosts, floorPosts);
    std::printf("%-34s p50 %8.1f us  p99 %8.1f us\n", "find by class and title, 200 windows",
                lookup.p50, lookup.p99);

    zgbus_post_message(hwnd, ZG_WM_QUIT, 0, 0);
    close(floorPair[0]);
    // The bus server was forked with both ends of floorPair open and keeps them until it exits. It
    // has to be gone before the floor server can see end of file, so the two waits must stay in
    // this order.
    waitpid(busServer, nullptr, 0);
    waitpid(floorServer, nullptr, 0);
    // Runs once both earlier servers have exited, so they take no processor time from the flood.
    const int flooded = floodPosts > 0 ? runFlood(floodPosts) : 0;
    std::filesystem::remove_all(folder); // with the lock and class index folders the bus leaves
    return flooded;
}
