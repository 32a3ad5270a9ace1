// Steps through which copies that run at the same time meet: one creates a file, another waits
// for it. Paths are relative to the running copy's folder ("../other.started" names a file beside
// a copy one folder up).
//
//   touch PATH           creates the file PATH (empty; an existing one is left as it is)
//   await PATH MS        waits until the file PATH exists, at most MS milliseconds; past the
//                        deadline the copy ends with code 2 and a line on standard error
#include "FileSteps.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kStepFailed = 2;

[[noreturn]] void failFileStep(const std::string &message)
{
    std::fprintf(stderr, "posthook: %s\n", message.c_str());
    // No static destructors: the copy may serve bus windows from other threads.
    _exit(kStepFailed);
}

std::filesystem::path besideCopy(const std::string &program, std::istringstream &words,
                                 const char *step)
{
    std::string relative;
    if (!(words >> relative))
        failFileStep(std::string(step) + " needs a path");
    return (std::filesystem::path(program).parent_path() / relative).lexically_normal();
}

void touchFile(const std::filesystem::path &file)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        failFileStep("cannot create " + file.string() + ": " + std::strerror(errno));
    close(fd);
}

// Watches the file's folder before looking, so that a file created in between is not missed.
void awaitFile(const std::filesystem::path &file, long deadlineMs)
{
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0
        || inotify_add_watch(watch, file.parent_path().c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        failFileStep("cannot watch " + file.parent_path().string() + ": " + std::strerror(errno));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    std::error_code error;
    while (!std::filesystem::exists(file, error)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd events{watch, POLLIN, 0};
        if (left.count() <= 0 || poll(&events, 1, int(left.count())) == 0)
            failFileStep(file.string() + " did not appear within " + std::to_string(deadlineMs)
                         + " ms");
        char buffer[4096];
        while (read(watch, buffer, sizeof buffer) > 0) {
        }
    }
    close(watch);
}

} // namespace

bool runFileStep(const std::string &program, const std::string &step, std::istringstream &words)
{
    if (step == "touch") {
        touchFile(besideCopy(program, words, "touch"));
    } else if (step == "await") {
        const std::filesystem::path file = besideCopy(program, words, "await");
        long deadlineMs = -1;
        if (!(words >> deadlineMs) || deadlineMs < 0)
            failFileStep("await needs a path and a deadline in milliseconds");
        awaitFile(file, deadlineMs);
    } else {
        return false;
    }
    return true;
}
