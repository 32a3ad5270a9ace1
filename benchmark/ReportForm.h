// The report form: waits a bounded time for the parent process, optionally compresses each listed
// file, sends the report, then deletes the listed files (only when the server took the report)
// or moves them to ".bak" names, and removes the compressed copies.
#pragma once

#include "ReportSender.h"

#include <ctime>
#include <functional>

namespace benchmark {

struct CommandLine;

// The waits and the local time of the report form; tests fire them.
class ReportClock
{
public:
    std::function<void(int milliseconds)> sleep;
    std::function<std::tm()> localTime;

    static ReportClock real();
};

class ReportForm
{
public:
    explicit ReportForm(const ReportClock &clock);

    // Options are the substrings "zip", "del" and "ren" of the options word.
    void run(const CommandLine &commandLine);

    const ReportSender &sender() const { return m_sender; }

private:
    void waitForParent(std::uint32_t pid);

    ReportClock m_clock;
    ReportSender m_sender;
};

// gzip of `source` into `target` (level 6, filtered): 0 on success, errno when the source cannot
// be read, -1 when the target cannot be opened, -2 when a write failed.
int compressFile(const std::string &source, const std::string &target);

} // namespace benchmark
