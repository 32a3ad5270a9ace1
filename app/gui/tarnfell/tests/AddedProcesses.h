// The machine's real processes and a few of a test's own beside them, which only this layer
// lists: programs that the T8 page looks for or ends. An added process ends when it is signalled,
// and the layer records which did.
#pragma once

#include "ProcessLayer.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>

class AddedProcesses : public platform::LinuxProcessLayer
{
public:
    // Ids above any real process id, for the added processes.
    static constexpr quint32 kFirstPid = 0x7ffffff0;

    explicit AddedProcesses(QList<platform::ProcessEntry> added);
    // A process that runs `image` as the user `uid`.
    static platform::ProcessEntry entry(quint32 pid, const QString &image, qint64 uid);

    std::optional<QList<platform::ProcessEntry>> snapshot(int *error) const override;
    std::optional<platform::ProcessEntry> process(quint32 pid) const override;
    std::unique_ptr<platform::ProcessHandle> open(quint32 pid, int *error) const override;
    std::unique_ptr<platform::ProcessHandle> open(const platform::ProcessEntry &entry,
                                                  int *error) const override;

    // The added processes that were signalled.
    QSet<quint32> ended() const;

private:
    struct Ended
    {
        QMutex lock;
        QSet<quint32> pids;
    };
    class Handle;

    bool isAdded(quint32 pid) const;

    QList<platform::ProcessEntry> m_added;
    std::shared_ptr<Ended> m_ended = std::make_shared<Ended>();
};
