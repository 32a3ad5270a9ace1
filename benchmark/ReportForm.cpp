#include "ReportForm.h"

#include "BenchmarkLog.h"
#include "CommandLine.h"
#include "DelFileEx.h"
#include "ProcessLayer.h"

#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace benchmark {

namespace {

constexpr int kParentPolls = 15;
constexpr int kParentPollMs = 1000;
constexpr int kParentUnknownWaitMs = 10000;
constexpr int kSettleMs = 500;

std::vector<std::string> splitFileList(const std::string &list)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    for (;;) {
        const auto bar = list.find('|', start);
        paths.push_back(list.substr(start, bar - start));
        if (bar == std::string::npos)
            return paths;
        start = bar + 1;
    }
}

std::string compressedName(const std::string &path, const std::tm &time)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.gz", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return path + stamp; // at full length: a shortened name could be another file
}

} // namespace

ReportClock ReportClock::real()
{
    return {[](int milliseconds) {
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            },
            [] {
                const std::time_t now = std::time(nullptr);
                std::tm local{};
                localtime_r(&now, &local);
                return local;
            }};
}

int compressFile(const std::string &source, const std::string &target)
{
    std::FILE *in = std::fopen(source.c_str(), "rb");
    if (!in)
        return errno;
    const gzFile out = gzopen(target.c_str(), "wb6f");
    if (!out) {
        std::fclose(in);
        return -1;
    }
    int result = 0;
    char block[16384];
    for (;;) {
        const size_t read = std::fread(block, 1, sizeof block, in);
        if (read > 0 && gzwrite(out, block, static_cast<unsigned>(read)) == 0)
            result = -2;
        if (read < sizeof block) {
            if (std::ferror(in))
                result = errno;
            break;
        }
    }
    std::fclose(in);
    gzclose(out);
    return result;
}

ReportForm::ReportForm(const ReportClock &clock)
    : m_clock(clock)
{}

void ReportForm::waitForParent(std::uint32_t pid)
{
    int error = 0;
    const auto parent = platform::ProcessLayer::instance()->open(pid, &error);
    if (!parent) {
        logError("open parent process failed, %d", error);
        m_clock.sleep(kParentUnknownWaitMs);
        return;
    }
    for (int poll = 0; poll < kParentPolls; ++poll) {
        if (parent->wait(kParentPollMs)) {
            logInfo("parent process exit.");
            return;
        }
    }
}

void ReportForm::run(const CommandLine &commandLine)
{
    logInfo("parent pid: %d", static_cast<int>(commandLine.parentPid));
    if (commandLine.parentPid != 0)
        waitForParent(commandLine.parentPid);

    logInfo("start send file...");
    const std::string &options = commandLine.options;
    const bool zip = options.find("zip") != std::string::npos;
    const bool del = options.find("del") != std::string::npos;
    const bool ren = options.find("ren") != std::string::npos;

    const std::vector<std::string> paths = splitFileList(commandLine.fileList);
    std::vector<std::string> compressed;
    for (const std::string &path : paths) {
        if (!zip) {
            m_sender.addFile(path);
            continue;
        }
        compressed.push_back(compressedName(path, m_clock.localTime()));
        m_sender.addFile(compressFile(path, compressed.back()) == 0 ? compressed.back() : path);
    }
    m_clock.sleep(kSettleMs);

    // '/' is already this platform's separator: the paths go as they are.
    m_sender.setBasicInfo(commandLine.basicInfo);
    const bool sent = m_sender.send();
    logDebug("post end. files=%s, basic_info=%s", commandLine.fileList.c_str(),
             commandLine.basicInfo.c_str());
    m_clock.sleep(kSettleMs);

    if (del) {
        // What the server did not take is all there is of the report: it stays for a later run.
        if (sent) {
            for (const std::string &path : paths)
                DelFileEx(path);
        } else {
            logError("report not sent, listed files kept");
        }
    } else if (ren) {
        for (const std::string &path : paths) {
            const std::string backup = path + ".bak";
            DelFileEx(backup);
            if (std::rename(path.c_str(), backup.c_str()) != 0)
                logError("rename [%s] fail, error code:%u", path.c_str(),
                         static_cast<unsigned>(errno));
        }
    }
    for (const std::string &name : compressed)
        DelFileEx(name);
}

} // namespace benchmark
