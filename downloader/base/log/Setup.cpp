/*
 * Chooses, opens and installs the log file of a process. Setup sets the level, has the current log
 * either continued or moved aside, and then gives one shared set of sinks to both loggers. File
 * access goes through two replaceable functions, whose defaults retry with blocking pauses, so a
 * set-up can take several seconds. The steps log their own progress and failures through the
 * process logger, which still writes to its earlier sinks until the new ones are installed at the
 * end.
 */
#include "Setup.h"

#include "FdSink.h"
#include "Log.h"
#include "base/task/Clock.h"
#include "env/Env.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fetchrelay::log {

OpenFunction OpenFunc = OpenFileAutoCreate;
RenameFunction RenameFunc = RenameFile;

namespace {

// 20971520 bytes; the comparison is strict, so a log of exactly this size is moved away. The age
// below counts from the last modification, not from creation.
constexpr std::int64_t kReuseMaxBytes = 20 * 1024 * 1024;
constexpr auto kReuseMaxAge = std::chrono::hours(72);

std::string parentFolder(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Waits on the background context instead of a caller's, so the retry delays are not tied to the
// cancellation of a task.
void pause(std::chrono::milliseconds delay)
{
    Clock::real().sleepFor(Context::background(), delay);
}

// The missing-file branch of OpenFileAutoCreate: create the file once, empty, and close it.
Error createMissingFile(const std::string &path, unsigned perm)
{
    FR_LOG.error("file auto create failed, file not exists, try create file:", path);
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) == 0) {
        FR_LOG.error("check file exists:", path, ", is dir:", S_ISDIR(st.st_mode));
        return {};
    }
    // Any other stat error also returns success: it doesn't prove the file missing, so the
    // caller's next open decides.
    if (errno != ENOENT) {
        FR_LOG.withError(Error::fromErrno("stat", path, errno)).error("check file error:", path);
        return {};
    }
    FR_LOG.error("creating file:", path);
    // O_EXCL makes the creation fail with EEXIST if another process was faster, so O_TRUNC can
    // never empty a file that already has content.
    Result<File> created = File::open(path, O_RDWR | O_CREAT | O_TRUNC | O_EXCL, perm);
    if (!created.ok()) {
        if (created.error().sysErrno() != EEXIST) {
            FR_LOG.withError(created.error()).error("create file failed, path:", path);
            return created.error();
        }
        FR_LOG.error("file already exists, path:", path);
        return {};
    }
    FR_LOG.info("create file success, close file:", path);
    return created.value().close();
}

// Continues the current log or starts a new one. With `reuse`, a 5 MiB log last written 10 hours
// ago is appended to; the same log last written 80 hours ago is renamed to "_old" first, replacing
// the previous one.
Result<File> openLogFile(const std::string &folder, const std::string &name, bool reuse)
{
    const std::string current = folder + '/' + name + ".log";
    const std::string old = folder + '/' + name + "_old.log";
    FR_LOG.infof("日志路径: {}", current);

    struct stat st
    {
    };
    const bool exists = ::stat(current.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        FR_LOG.errorf("failed to stat log file {}, err: {}", current,
                      Error::fromErrno("stat", current, errno));

    if (exists && reuse && st.st_size < kReuseMaxBytes
        && std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime)
               < kReuseMaxAge) {
        Result<File> appended = OpenFunc(current, O_WRONLY | O_APPEND, 0666);
        if (appended.ok()) {
            // The blank lines set this run apart from the previous one; failing to write them
            // doesn't prevent reuse.
            if (const Error err = appended.value().write(std::string(30, '\n')))
                FR_LOG.errorf("failed to write new line to log file {}, err: {}", current, err);
            return appended;
        }
        // Every failure to append falls through to the rename and open below; only a path that has
        // vanished since the stat goes unreported.
        if (appended.error().sysErrno() != ENOENT)
            FR_LOG.errorf("failed to open log file {} for appending, err: {}", current,
                          appended.error());
    }

    // Kept so that, if the open below fails too, the returned error tells both failures. When the
    // open succeeds, the rename failure is only logged.
    std::string renameText;
    if (exists) {
        if (const Error err = RenameFunc(current, old)) {
            renameText
                = fmt::format("failed to rename log file {} to {}, err: {}", current, old, err);
            FR_LOG.withError(err).error(renameText);
        }
    }
    // Appending keeps the old content whole when it could not be moved away.
    Result<File> opened = OpenFunc(current, O_WRONLY | O_APPEND, 0666);
    if (!opened.ok())
        return Error::wrap(
            renameText
                + fmt::format("failed to open log file {}, err: {}", current, opened.error()),
            opened.error());
    return opened;
}

} // namespace

// A failure to make the folder is only logged, since the open that follows reports the real
// outcome. In the longest case, six busy tries of 0.5 s and two pauses of 1 s take about 5 s and
// make eight opens.
Result<File> OpenFileAutoCreate(const std::string &path, int flags, unsigned perm)
{
    const std::string folder = parentFolder(path);
    if (const Error err = makeDirectories(folder, 0755))
        FR_LOG.withError(err).error("[auto] failed to create dir:", folder);
    FR_LOG.info("[auto] create dir:", folder);

    for (int attempt = 0; attempt < 6; ++attempt) {
        Result<File> file = File::open(path, flags | O_CREAT, perm);
        if (file.ok())
            return file;
        if (file.error().text().find("is being used by another process") != std::string::npos) {
            FR_LOG.info("find open file used by another process, sleep and retry:", path);
            pause(std::chrono::milliseconds(500));
            continue;
        }
        // A missing path leaves the loop for the separate creation below; an error that is neither
        // this nor the busy one goes straight back to the caller.
        if (file.error().sysErrno() == ENOENT)
            break;
        return file;
    }
    if (const Error err = createMissingFile(path, perm))
        return err;
    pause(std::chrono::seconds(1));
    Result<File> file = File::open(path, flags | O_CREAT, perm);
    if (file.ok())
        return file;
    FR_LOG.withError(file.error()).error("open file retry failed, try not using create flag");
    pause(std::chrono::seconds(1));
    // Last try without O_CREAT, for a file that exists by now but cannot be opened with that flag.
    file = File::open(path, flags, perm);
    if (file.ok())
        FR_LOG.info("open file with not using create flag success:", path);
    return file;
}

Error RenameFile(const std::string &oldPath, const std::string &newPath)
{
    Error last;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        if (::rename(oldPath.c_str(), newPath.c_str()) == 0)
            return {};
        last = Error::fromErrno("rename", oldPath + ' ' + newPath, errno);
        if (last.text().find("file already exists") != std::string::npos) {
            FR_LOG.withError(last).error(
                "rename failed, file already exists, try delete and rename:", newPath);
            if (::unlink(newPath.c_str()) != 0 && errno != ENOENT)
                return Error::fromErrno("remove", newPath, errno);
            if (::rename(oldPath.c_str(), newPath.c_str()) == 0)
                return {};
            // Replaces the earlier error, so the check below and the final return see the result
            // of the newest rename.
            last = Error::fromErrno("rename", oldPath + ' ' + newPath, errno);
        }
        if (last.sysErrno() == ENOENT)
            break;
        FR_LOG.withError(last).errorf(
            "rename file failed, old path: {}, new path: {}, retry time: {}", oldPath, newPath,
            attempt);
        // Also runs after the sixth failed try, so a lasting failure returns after about 3 s.
        pause(std::chrono::milliseconds(500));
    }
    return last;
}

Error Setup(const std::string &folder, const std::string &name, bool reuse, bool enableStdout)
{
    // Set before the file is opened, so the messages of the opening already follow the new level;
    // it stays changed even when Setup fails.
    const Level level = env::ENV().EnvName == env::kLive ? Level::Info : Level::Debug;
    process().setLevel(level);

    Result<File> file = openLogFile(folder, name, reuse);
    if (!file.ok())
        return file.error();

    // release() hands the descriptor to the sink, which closes it when the last logger lets go of
    // it. Standard output is not owned and stays open.
    std::vector<spdlog::sink_ptr> sinks{makeFdSink(file.value().release(), true, false)};
    if (enableStdout)
        sinks.push_back(makeFdSink(STDOUT_FILENO, false, true));
    // Both loggers hold the same sink objects, so one write mutex per sink keeps their lines from
    // mixing.
    process().setSinks(sinks);
    debugLogger().setSinks(sinks);
    // Independent of the environment, so debug lines of this logger reach the file in live too.
    debugLogger().setLevel(Level::Debug);

    FR_LOG.infof("[log-setup] enableStdout={}", enableStdout);
    return {};
}

} // namespace fetchrelay::log
