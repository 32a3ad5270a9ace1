// Hands out free local TCP ports for aria2's RPC interface and the network check, and remembers
// them until they are released, so that two downloads of one client never share a port. One
// lock covers a whole allocation (the candidate walk included) and each release, so callers on
// the GUI thread and on pool threads never get the same port.
#pragma once

#include <QSet>

#include <mutex>

class PortManager
{
public:
    // The process's manager, made on first use.
    static PortManager &instance();

    // A port among the 5000 candidates from `base` (0 counts as 20000; the bases are 0, 20000,
    // 30000, 40000 and 50000) that is not handed out and that a test bind accepts, then recorded;
    // else a port the system assigns (not recorded); -1 when even that fails.
    int allocatePort(int base);
    // Takes a handed-out port back; any other port is ignored.
    void releasePort(int port);
    // For a port that another program took after it was handed out: a new port from `base` as
    // allocatePort gives it, and `taken` released; -1 (and `taken` kept) when there is none.
    int movePort(int taken, int base);
    // The first of `candidates` that can be bound (in the set's own order), else a port the
    // system assigns, or -1. A candidate returned is recorded as handed out.
    int getAvailablePort(const QSet<int> &candidates);

private:
    PortManager() = default;
    int availablePortLocked(const QSet<int> &candidates);

    std::mutex m_mutex;
    QSet<int> usedPorts;
};
