// The SDK logger against spdlog's basic file sink, writing the same 100-byte lines.
//
// Prints: the caller's cost per qbase::LogPrint at level 14 from 4 threads (formatting and one
// post to the log thread), the log thread's records per second (AES, Base64, open/append/close
// per record), and for spdlog's basic_file_sink_mt the cost per call from 4 threads and its lines
// per second. Files go to a temporary folder that is removed afterwards.
//
//   tolv_logger [lines per thread]      (default 50000)
#include "log_impl.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kThreads = 4;
const std::string kKey = "bench-key-of-thirty-two-bytes-..";

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A 100-byte message.
const std::string kLine(100, 'x');

// Runs `call` `lines` times on each of 4 threads; the mean wall time per call in microseconds.
template<typename Call>
double perCallMicros(int lines, Call call)
{
    std::vector<std::thread> threads;
    std::vector<double> means(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const auto start = Clock::now();
            for (int i = 0; i < lines; ++i)
                call();
            means[t] = seconds(Clock::now() - start) * 1e6 / lines;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    double sum = 0;
    for (double mean : means)
        sum += mean;
    return sum / kThreads;
}

} // namespace

int main(int argc, char **argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int total = lines * kThreads;
    static char folderTemplate[] = "/tmp/tolv_logger.XXXXXX";
    const std::string folder = std::string(::mkdtemp(folderTemplate)) + "/";
    // Registered before the process's logger exists, so it runs after that logger has written
    // its backlog at exit.
    std::atexit([] { std::filesystem::remove_all(folderTemplate); });

    // The log thread alone: queue every line first, then time the drain.
    double tolvRecordsPerSecond = 0;
    {
        auto log = std::make_unique<qbase::Log_Impl>();
        log->SetDirectory(folder.c_str());
        log->SetName("drain");
        log->SetFlags(qbase::Log_Impl::kNoDateInName);
        log->SetKey(kKey);
        log->SetLevel(14);
        const auto start = Clock::now();
        for (int i = 0; i < total; ++i)
            log->Write(14, "bench\\tolv_logger", __LINE__, "%s", kLine.c_str());
        log.reset(); // writes every queued record, then stops the log thread
        tolvRecordsPerSecond = total / seconds(Clock::now() - start);
    }

    // The callers' side through the process's logger, while its thread writes.
    qbase::LogSetDirectory(folder.c_str());
    qbase::LogSetName("callers");
    qbase::LogSetFlags(qbase::Log_Impl::kNoDateInName);
    qbase::LogSetKey(kKey);
    qbase::LogSetLevel(14);
    const double tolvCall = perCallMicros(
        lines, [] { qbase::LogPrint(14, "bench\\tolv_logger", __LINE__, "%s", kLine.c_str()); });

    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(folder + "spdlog.log", true);
    spdlog::logger spd("bench", sink);
    spd.set_pattern("[%Y-%m-%d %H:%M:%S] %v");
    const auto spdStart = Clock::now();
    const double spdCall = perCallMicros(lines, [&spd] { spd.info("{}", kLine); });
    spd.flush();
    const double spdLinesPerSecond = total / seconds(Clock::now() - spdStart);

    std::printf("lines: %d per thread, %d threads, 100-byte messages\n", lines, kThreads);
    std::printf("%-34s %14s %16s\n", "", "us per call", "records per s");
    std::printf("%-34s %14.3f %16.0f\n", "qbase::LogPrint (level 14)", tolvCall,
                tolvRecordsPerSecond);
    std::printf("%-34s %14.3f %16.0f\n", "spdlog basic_file_sink_mt", spdCall, spdLinesPerSecond);
    std::fflush(stdout);
    return 0;
}
