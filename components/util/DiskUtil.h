// Drive and volume questions: the type of a path's drive without risking a hang, solid-state
// disks, storage buses, free space, the choice of a drive for a new installation, and short texts
// about a path's volume and disk. A "drive" is what platform::DiskLayer calls one: a designation
// such as "/home/player" or "/mnt/data" where the player can create folders. Nothing is kept
// between calls; every function may run on any thread.
#pragma once

#include <QString>

namespace Util {

// The drive type of `path` (platform::DriveType codes), or 0 when no answer came within
// `timeoutMs`. The query runs on a detached thread, which is left to end on its own.
int GetDriveTypeWithTimeout(const QString &path, int timeoutMs);

// True when the disk under `path` is a solid-state disk; false when that cannot be told.
bool isSSD(const QString &path);
// True when any drive that is not removable is a solid-state disk.
bool hasSsdDrive();
// The storage bus type of the disk under `path`; 0 when unknown.
int driveBusType(const QString &path);
// The drive of an absolute path ("/home/player" for "/home/player/Games/x"); the mount point
// when the path lies outside its volume's designation; empty for a relative or empty path.
QString driveOf(const QString &path);

// Bytes free for the caller on the volume of `path` (a folder still to be created counts as on
// its ancestor's volume); 0 for an empty or relative path or when the volume does not answer.
// Logs the total and the free bytes.
qint64 getDiskStatus(const QString &path);
// Fills the total and the free bytes of the volume of the existing folder `drive`; 0 for both
// when `drive` names no existing folder; both untouched for an empty text. Logs both.
void getDiskStatus(const QString &drive, qint64 &total, qint64 &remain);

// Chooses the drive for a new installation: a solid-state drive with room for needSize +
// reserveSize (strictly more free bytes), else any drive with room; other drives before the
// system drive, the freest first, the earlier on a tie. Removable drives, drives whose type does
// not come within 100 ms and (with `excludeIscsi`) iSCSI drives never. `path` receives the
// drive without its trailing "/" ("/" stays "/").
bool findSuitableDisk(QString &path, qint64 needSize, bool excludeIscsi, qint64 reserveSize);
// One pass of that choice over the drives whose solid-state answer equals `wantSsd`.
bool findSuitableDisk(QString &path, qint64 needSize, qint64 reserveSize, bool wantSsd,
                      bool excludeIscsi);

// "DRIVE_REMOVABLE", "DRIVE_FIXED", "DRIVE_REMOTE", "DRIVE_CDROM", "DRIVE_RAMDISK", or
// "DRIVE_UNKNOWN" for any other answer.
QString driveTypeName(const QString &path);
// "<file system> on volume label <label>" of the path's volume.
QString volumeDescription(const QString &path);
// "Product ID: ...Product Revision: ...Serial Number: ..." of the disk under `path` (each part
// only when the disk reports it), "Its Not PhysicalDrive: <source>" for a volume without a
// device node, "Cloud Disk Maybe" for a device the kernel does not list; empty when no volume
// holds the path.
QString GetPhysicalDriveInfo(const QString &path);

} // namespace Util
