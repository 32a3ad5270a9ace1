/*
 * Lays a fixed list of invented processes over the real process layer. A lookup or open for a
 * listed id is answered from that list, and other ids go to the base class. The handles and the
 * layer share one locked set of signalled ids, so a signal sent through a handle removes that
 * process from later snapshots and lookups.
 */
#include "AddedProcesses.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

class AddedProcesses::Handle : public platform::ProcessHandle
{
public:
    Handle(quint32 pid, std::shared_ptr<Ended> ended)
        : m_pid(pid)
        , m_ended(std::move(ended))
    {}
    // The timeout is ignored: the answer comes at once, true after a signal was recorded.
    bool wait(int) override { return done(); }
    // The signal number makes no difference; whichever is sent, the process counts as ended.
    bool sendSignal(int) override
    {
        QMutexLocker locker(&m_ended->lock);
        m_ended->pids.insert(m_pid);
        return true;
    }
    quint32 exitCode() override { return done() ? 0 : platform::kStillActive; }

private:
    bool done() const
    {
        QMutexLocker locker(&m_ended->lock);
        return m_ended->pids.contains(m_pid);
    }

    quint32 m_pid;
    std::shared_ptr<Ended> m_ended;
};

AddedProcesses::AddedProcesses(QList<platform::ProcessEntry> added)
    : m_added(std::move(added))
{}

platform::ProcessEntry AddedProcesses::entry(quint32 pid, const QString &image, qint64 uid)
{
    platform::ProcessEntry process;
    process.pid = pid;
    process.parentPid = 1;
    process.exeName = QFileInfo(image).fileName();
    process.imagePath = image;
    process.uid = uid;
    return process;
}

bool AddedProcesses::isAdded(quint32 pid) const
{
    return std::any_of(m_added.cbegin(), m_added.cend(),
                       [pid](const platform::ProcessEntry &entry) { return entry.pid == pid; });
}

std::optional<QList<platform::ProcessEntry>> AddedProcesses::snapshot(int *error) const
{
    auto entries = LinuxProcessLayer::snapshot(error);
    // A failed base snapshot stays empty, so the added entries can't hide the failure.
    if (entries) {
        const QSet<quint32> gone = ended();
        for (const platform::ProcessEntry &entry : m_added)
            if (!gone.contains(entry.pid))
                entries->append(entry);
    }
    return entries;
}

std::optional<platform::ProcessEntry> AddedProcesses::process(quint32 pid) const
{
    if (!isAdded(pid))
        return LinuxProcessLayer::process(pid);
    // An ended process is reported as missing without asking the base class about its id.
    if (ended().contains(pid))
        return std::nullopt;
    return *std::find_if(m_added.cbegin(), m_added.cend(),
                         [pid](const platform::ProcessEntry &entry) { return entry.pid == pid; });
}

std::unique_ptr<platform::ProcessHandle> AddedProcesses::open(quint32 pid, int *error) const
{
    if (!isAdded(pid))
        return LinuxProcessLayer::open(pid, error);
    // The handle co-owns the set of ended ids, so it stays usable after this layer is destroyed.
    return std::make_unique<Handle>(pid, m_ended);
}

std::unique_ptr<platform::ProcessHandle> AddedProcesses::open(const platform::ProcessEntry &entry,
                                                              int *error) const
{
    return open(entry.pid, error);
}

QSet<quint32> AddedProcesses::ended() const
{
    QMutexLocker locker(&m_ended->lock);
    return m_ended->pids;
}
