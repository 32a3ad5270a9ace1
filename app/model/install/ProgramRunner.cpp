#include "ProgramRunner.h"

#include "ChildStarter.h"
#include "DistributionData.h"
#include "InstallPaths.h"
#include "JobLayer.h"
#include "ProcFiles.h"
#include "RepairModel.h"
#include "ShellLayer.h"

#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProcessFacts
{
    char state = 0;
    qint64 parent = 0;
    qint64 group = 0;
};

std::optional<ProcessFacts> factsOf(qint64 pid)
{
    const auto text = platform::procfs::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!text)
        return std::nullopt;
    const auto fields = platform::procfs::statFields(*text);
    if (!fields || fields->size() < 3 || fields->at(0).isEmpty())
        return std::nullopt;
    return ProcessFacts{fields->at(0).at(0), fields->at(1).toLongLong(),
                        fields->at(2).toLongLong()};
}

quint32 codeOf(const platform::ExitStatus &status)
{
    return status.crashed ? quint32(128 + status.code) : quint32(status.code);
}

// Waits for the child `pid` without a limit; its code, or nothing when it cannot be waited for.
std::optional<quint32> waitForChild(qint64 pid)
{
    siginfo_t info = {};
    int result;
    do
        result = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED);
    while (result < 0 && errno == EINTR);
    if (result != 0)
        return std::nullopt;
    return info.si_code == CLD_EXITED ? quint32(info.si_status) : quint32(128 + info.si_status);
}

// The entry of `files` that names the file `canonical` below `folder`; null when none does.
const DownloadFileEntry *listedEntry(const QString &canonical, const QString &folder,
                                     const std::vector<DownloadFileEntry> &files)
{
    for (const DownloadFileEntry &entry : files) {
        if (entry.op == 3)
            continue;
        const QString joined =
            InstallPaths::confinedJoin(folder, QString::fromStdString(entry.path));
        if (!joined.isEmpty() && QFileInfo(joined).canonicalFilePath() == canonical)
            return &entry;
    }
    return nullptr;
}

} // namespace

bool ProgramRunner::checkProgram(const QString &path, const QString &folder,
                                 const std::vector<DownloadFileEntry> &files)
{
    QString reason;
    const QString canonical = InstallPaths::fileWithin(path, folder, &reason);
    if (canonical.isEmpty()) {
        SPDLOG_ERROR("program check: \"{}\" refused ({}), folder \"{}\"", path.toStdString(),
                     reason.toStdString(), folder.toStdString());
        return false;
    }
    if (const DownloadFileEntry *entry
        = listedEntry(canonical, QFileInfo(folder).canonicalFilePath(), files)) {
        const QString xxh = QString::fromStdString(entry->xxh).toLower();
        const QString md5 = QString::fromStdString(entry->md5);
        const bool matches = !xxh.isEmpty() ? RepairModel::xxhChecksum(canonical, xxh)
                             : !md5.isEmpty() ? RepairModel::checksum(canonical, md5)
                                              : true;
        if (!matches) {
            SPDLOG_ERROR("program check: \"{}\" does not match its listed checksum",
                         path.toStdString());
            return false;
        }
    }
    if (!InstallPaths::addOwnerExecute(canonical, &reason)) {
        SPDLOG_ERROR("program check: \"{}\" cannot be made executable: {}", path.toStdString(),
                     reason.toStdString());
        return false;
    }
    return true;
}

ProgramRunner::ProgramRunner(QString program, QStringList arguments, QString workingFolder)
    : m_program(std::move(program)),
      m_arguments(std::move(arguments)),
      m_workingFolder(std::move(workingFolder))
{
}

ProgramRunner::~ProgramRunner() = default;

int ProgramRunner::start()
{
    return platform::ShellLayer::instance()->startElevatedKept(m_program, m_arguments,
                                                               m_workingFolder, m_process);
}

qint64 ProgramRunner::pid() const
{
    return m_process ? m_process->pid() : 0;
}

quint32 ProgramRunner::waitForExit(int ms)
{
    if (!m_process)
        return kUnreadableCode;
    if (const auto status = m_process->waitForExit(ms))
        return codeOf(*status);
    // Not reaped: either it still runs, or its status was lost to another waiter.
    const auto facts = factsOf(m_process->pid());
    return facts && facts->state != 'Z' ? kStillRunning : kUnreadableCode;
}

QList<quint32> ProgramRunner::waitForChildren()
{
    QList<quint32> codes;
    const qint64 group = pid();
    if (group <= 0)
        return codes;
    const qint64 self = ::getpid();
    QList<qint64> children;
    for (const qint64 child : platform::procfs::childrenOf(self)) {
        const auto facts = factsOf(child);
        if (facts && facts->group == group && facts->parent == self)
            children.append(child);
        if (children.size() == kMaxChildren)
            break;
    }
    platform::Job &job = platform::Job::instance();
    for (const qint64 child : children) {
        job.claim(child);
        const auto facts = factsOf(child);
        if (!facts || facts->state == 'Z') {
            waitForChild(child);
        } else if (const auto code = waitForChild(child)) {
            codes.append(*code);
        }
        job.release(child);
    }
    return codes;
}

quint32 ProgramRunner::run(const FinishCodes &codes, int waitMs, int *startCode)
{
    const int started = start();
    if (startCode)
        *startCode = started;
    switch (started) {
    case platform::kErrorCancelled:
        return codes.refused;
    case platform::kErrorFileNotFound:
        return codes.notFound;
    default:
        return waitForExit(waitMs);
    }
}
