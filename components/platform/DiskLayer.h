// Stand-in for the Windows drive and volume queries: the drive list (QDir::drives over
// GetLogicalDriveStrings), GetDriveTypeW, GetDiskFreeSpaceExW, GetVolumeInformationW and the
// storage queries of IOCTL_STORAGE_QUERY_PROPERTY (seek penalty, bus type, device descriptor).
//
// On Linux a "drive" is a place on one volume where the player can create folders: a mounted,
// ready, read-write volume backed by a block device, by overlay or by a network file system, whose
// designation the user may write. The designation is the home folder for the volume that holds
// it and the mount point for any other volume; a drive-list entry is the designation with a
// trailing "/" ("/" stays "/"). tmpfs, ramfs and pseudo file systems are no drives: a game
// installed there would be gone at the next start of the machine. Codes kept: the drive types
// 0 DRIVE_UNKNOWN, 1 DRIVE_NO_ROOT_DIR, 2 DRIVE_REMOVABLE, 3 DRIVE_FIXED, 4 DRIVE_REMOTE,
// 5 DRIVE_CDROM, 6 DRIVE_RAMDISK, and the STORAGE_BUS_TYPE values 7 USB, 9 iSCSI, 11 SATA,
// 17 NVMe (0 for any other bus). Errors are errno values.
#pragma once

#include "ProcessWideLayer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

enum DriveType {
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdrom = 5,
    kDriveRamdisk = 6,
};

enum BusType { kBusUnknown = 0, kBusUsb = 7, kBusIscsi = 9, kBusSata = 11, kBusNvme = 17 };

// A mounted volume as the mount table reports it.
struct Volume
{
    QString mountPoint;
    QString device; // the mount source: "/dev/sda2", "overlay", "server:/export"
    QString fsType;
    QString label;
    bool readOnly = false;
    bool ready = true; // valid and answering (QStorageInfo::isValid && isReady)
};

struct VolumeInformation
{
    QString fsType;
    QString label;
};

// What the device descriptor of the disk under a path tells.
struct PhysicalDrive
{
    QString mountPoint;         // empty when no volume holds the path (`error` says why)
    QString source;             // the mount source
    bool isBlockDevice = false; // the source is a device node
    bool hasSysfsEntry = false; // the kernel knows the device (else `error` is ENOENT)
    QString model;              // each empty when the disk does not report it
    QString revision;
    QString serial;
    int error = 0;
};

class LinuxDiskLayer;

class DiskLayer : public ProcessWideLayer<DiskLayer, LinuxDiskLayer>
{
public:
    virtual ~DiskLayer() = default;

    // The drive-list entries in mount order.
    virtual QStringList drives() const = 0;
    // The entry of the volume mounted at QDir::rootPath().
    virtual QString systemDrive() const = 0;
    // The designation of the drive that holds an absolute path when the path lies under it,
    // otherwise the mount point of the path's volume; empty for a relative or empty path.
    virtual QString driveOf(const QString &path) const = 0;
    // The type of the volume that holds `path`. May block on a dead network mount.
    virtual int driveType(const QString &path) const = 0;
    // True when the disk under `path` does not rotate.
    virtual bool isSolidState(const QString &path) const = 0;
    virtual int busType(const QString &path) const = 0;
    // Total bytes and bytes free for the caller on the volume of `path`'s nearest existing
    // ancestor (a folder still to be created has a drive). False for a relative path or when the
    // volume does not answer.
    virtual bool diskSpace(const QString &path, qint64 *total, qint64 *available) const = 0;
    virtual VolumeInformation volumeInformation(const QString &path) const = 0;
    virtual PhysicalDrive physicalDrive(const QString &path) const = 0;

};

// Reads the mount table through QStorageInfo and the devices from /sys and /dev below a root
// folder (a fixture tree in tests, whose mount points then lie below that root too).
class LinuxDiskLayer : public DiskLayer
{
public:
    using MountTable = std::function<QList<Volume>()>;
    // QStorageInfo::mountedVolumes() as Volume records.
    static QList<Volume> mountedVolumes();

    LinuxDiskLayer();
    LinuxDiskLayer(QString root, QString home, MountTable mounts);

    QStringList drives() const override;
    QString systemDrive() const override;
    QString driveOf(const QString &path) const override;
    int driveType(const QString &path) const override;
    bool isSolidState(const QString &path) const override;
    int busType(const QString &path) const override;
    bool diskSpace(const QString &path, qint64 *total, qint64 *available) const override;
    VolumeInformation volumeInformation(const QString &path) const override;
    PhysicalDrive physicalDrive(const QString &path) const override;

private:
    struct Located;
    QString onDisk(const QString &path) const;
    QString resolved(const QString &path) const;
    Located locate(const QString &path) const;
    bool isDrive(const Volume &volume) const;
    QString designation(const Volume &volume, const QList<Volume> &volumes) const;
    QString blockName(const QString &device) const;
    QString diskFolder(const QString &blockName, int depth = 0) const;

    QString m_root;
    QString m_home;
    MountTable m_mounts;
};

} // namespace platform
