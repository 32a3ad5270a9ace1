/*
 * Answers disk queries from a list of scripted drives. Queries about a path go through one lookup
 * that copies the matching drive under the mutex, so a test can change free bytes while other
 * threads ask. The same mutex and one condition variable hold blocked type queries back and tell
 * the releasing test when they have ended.
 */
#include "FakeDiskLayer.h"

namespace platform {

FakeDiskLayer::FakeDiskLayer(QList<FakeDrive> drives, QString systemDrive)
    : m_drives(std::move(drives))
    , m_systemDrive(std::move(systemDrive))
{}

QStringList FakeDiskLayer::drives() const
{
    QStringList entries;
    for (const FakeDrive &drive : m_drives)
        entries << drive.entry;
    return entries;
}

QString FakeDiskLayer::driveOf(const QString &path) const
{
    const QString entry = find(path).entry;
    // The length check keeps the root: "/mnt/games/" becomes "/mnt/games", while "/" is not cut to
    // nothing.
    return entry.size() > 1 && entry.endsWith(QLatin1Char('/')) ? entry.chopped(1) : entry;
}

int FakeDiskLayer::driveType(const QString &path) const
{
    // The lookup takes and drops the mutex itself, so it must come before the lock below; the
    // mutex is not recursive.
    const FakeDrive drive = find(path);
    if (drive.typeQueryBlocks) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The release is permanent: a query that comes later passes straight through, yet is still
        // counted.
        m_releasedSignal.wait(lock, [&] { return m_released; });
        ++m_blockedQueriesEnded;
        // Wakes the releasing thread, which waits on the same condition variable for the count.
        m_releasedSignal.notify_all();
    }
    return drive.type;
}

bool FakeDiskLayer::diskSpace(const QString &path, qint64 *total, qint64 *available) const
{
    // With no matching drive this is a default one, so both sizes are set to 0 before false is
    // returned.
    const FakeDrive drive = find(path);
    *available = drive.free;
    *total = drive.free * 2;
    return !drive.entry.isEmpty();
}

VolumeInformation FakeDiskLayer::volumeInformation(const QString &) const
{
    return {QStringLiteral("ext4"), QStringLiteral("Games")};
}

void FakeDiskLayer::setFree(const QString &entry, qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (FakeDrive &drive : m_drives) {
        if (drive.entry == entry)
            drive.free = bytes;
    }
}

void FakeDiskLayer::releaseBlockedQueries(int count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released = true;
    m_releasedSignal.notify_all();
    // `count` is the total since construction, not since this call, and must be met exactly.
    m_releasedSignal.wait(lock, [&] { return m_blockedQueriesEnded == count; });
}

// Returns a copy, so callers use the drive without holding the lock.
FakeDrive FakeDiskLayer::find(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const FakeDrive *best = nullptr;
    for (const FakeDrive &drive : m_drives) {
        // With drives "/" and "/mnt/games/", the path "/mnt/games/a" matches both and the longer
        // entry wins. "/mnt/games" matches the second only through the added slash, and
        // "/mnt/games2" falls to "/".
        const bool under = path.startsWith(drive.entry) || path + QLatin1Char('/') == drive.entry;
        if (under && (!best || drive.entry.size() > best->entry.size()))
            best = &drive;
    }
    return best ? *best : FakeDrive{};
}

} // namespace platform
