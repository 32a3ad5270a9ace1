// A disk layer with scripted drives, installed with DiskLayer::setInstance. A path belongs to the
// drive whose entry is its longest prefix, as under a mount table. Free bytes may change while
// other threads ask. A drive whose type query blocks holds its caller until the test releases
// it, as a dead network mount would.
#pragma once

#include "DiskLayer.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>

namespace platform {

struct FakeDrive
{
    QString entry; // with its trailing '/'
    int type = kDriveFixed;
    bool ssd = false;
    qint64 free = 0;
    int bus = kBusSata;
    bool typeQueryBlocks = false;
};

class FakeDiskLayer : public DiskLayer
{
public:
    FakeDiskLayer(QList<FakeDrive> drives, QString systemDrive);

    QStringList drives() const override;
    QString systemDrive() const override { return m_systemDrive; }
    // The drive's entry without its trailing '/' ("/" stays "/"); empty on no drive.
    QString driveOf(const QString &path) const override;
    int driveType(const QString &path) const override;
    bool isSolidState(const QString &path) const override { return find(path).ssd; }
    int busType(const QString &path) const override { return find(path).bus; }
    // The drive's free bytes and twice that as its size; false on no drive.
    bool diskSpace(const QString &path, qint64 *total, qint64 *available) const override;
    VolumeInformation volumeInformation(const QString &) const override;
    PhysicalDrive physicalDrive(const QString &) const override { return physical; }

    void setFree(const QString &entry, qint64 bytes);
    // Lets blocked type queries answer and waits until `count` of them have.
    void releaseBlockedQueries(int count);

    PhysicalDrive physical;

private:
    FakeDrive find(const QString &path) const;

    QList<FakeDrive> m_drives;
    QString m_systemDrive;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_releasedSignal;
    bool m_released = false;
    mutable int m_blockedQueriesEnded = 0;
};

} // namespace platform
