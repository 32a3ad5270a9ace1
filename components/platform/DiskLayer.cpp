#include "DiskLayer.h"

#include "DriveIdentify.h"
#include "ProcFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

const QStringList kNetworkTypes
    = {QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
       QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs")};
const QStringList kRamTypes = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
const QStringList kOpticalTypes = {QStringLiteral("iso9660"), QStringLiteral("udf")};

bool isUnder(const QString &path, const QString &folder)
{
    return folder == QLatin1String("/") || path == folder
           || path.startsWith(folder + QLatin1Char('/'));
}

QString parentOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The volume whose mount point is the longest that holds `path`.
std::optional<Volume> volumeOf(const QString &path, const QList<Volume> &volumes)
{
    std::optional<Volume> found;
    for (const Volume &volume : volumes) {
        if (isUnder(path, volume.mountPoint)
            && (!found || volume.mountPoint.size() > found->mountPoint.size()))
            found = volume;
    }
    return found;
}

QString entryOf(const QString &designation)
{
    return designation.endsWith(QLatin1Char('/')) ? designation : designation + QLatin1Char('/');
}

QString firstOf(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        const QByteArray value = procfs::readLine(folder + name);
        if (!value.isEmpty())
            return QString::fromLatin1(value);
    }
    return {};
}

} // namespace

struct LinuxDiskLayer::Located
{
    QString path; // absolute, clean, symbolic links resolved
    std::optional<Volume> volume;
    QList<Volume> volumes;
};

QList<Volume> LinuxDiskLayer::mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        volumes.append({info.rootPath(), QString::fromLocal8Bit(info.device()),
                        QString::fromLatin1(info.fileSystemType()), info.name(), info.isReadOnly(),
                        info.isValid() && info.isReady()});
    }
    return volumes;
}

LinuxDiskLayer::LinuxDiskLayer()
    : LinuxDiskLayer(QStringLiteral("/"), QDir::homePath(), &LinuxDiskLayer::mountedVolumes)
{}

LinuxDiskLayer::LinuxDiskLayer(QString root, QString home, MountTable mounts)
    : m_root(QFileInfo(root).canonicalFilePath())
    , m_home(QDir::cleanPath(home))
    , m_mounts(std::move(mounts))
{}

QString LinuxDiskLayer::onDisk(const QString &path) const
{
    return m_root == QLatin1String("/") ? path : m_root + path;
}

QString LinuxDiskLayer::resolved(const QString &path) const
{
    if (!QDir::isAbsolutePath(path))
        return {};
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (existing != QLatin1String("/") && !QFileInfo::exists(onDisk(existing))) {
        rest.prepend(existing.mid(existing.lastIndexOf(QLatin1Char('/'))));
        existing = parentOf(existing);
    }
    QString canonical = QFileInfo(onDisk(existing)).canonicalFilePath();
    if (m_root != QLatin1String("/")) {
        // A link that leaves the fixture tree is taken as it is written.
        canonical = isUnder(canonical, m_root) ? canonical.mid(m_root.size()) : existing;
        if (canonical.isEmpty())
            canonical = QStringLiteral("/");
    }
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

LinuxDiskLayer::Located LinuxDiskLayer::locate(const QString &path) const
{
    Located located;
    located.path = resolved(path);
    if (located.path.isEmpty())
        return located;
    located.volumes = m_mounts();
    located.volume = volumeOf(located.path, located.volumes);
    return located;
}

QString LinuxDiskLayer::blockName(const QString &device) const
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    const QFileInfo node(onDisk(device));
    const QString name
        = node.exists() ? QFileInfo(node.canonicalFilePath()).fileName() : node.fileName();
    return QFileInfo::exists(onDisk(QStringLiteral("/sys/class/block/") + name)) ? name : QString();
}

QString LinuxDiskLayer::diskFolder(const QString &blockName, int depth) const
{
    if (blockName.isEmpty() || depth > 8)
        return {};
    const QString folder
        = QFileInfo(onDisk(QStringLiteral("/sys/class/block/") + blockName)).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    if (QFileInfo::exists(folder + QStringLiteral("/partition")))
        return parentOf(folder);
    if (blockName.startsWith(QLatin1String("dm-")) || blockName.startsWith(QLatin1String("md"))) {
        const QStringList slaves
            = QDir(folder + QStringLiteral("/slaves"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (!slaves.isEmpty())
            return diskFolder(slaves.first(), depth + 1);
    }
    return folder;
}

bool LinuxDiskLayer::isDrive(const Volume &volume) const
{
    if (!volume.ready || volume.readOnly || kRamTypes.contains(volume.fsType))
        return false;
    return volume.fsType == QLatin1String("overlay") || kNetworkTypes.contains(volume.fsType)
           || !blockName(volume.device).isEmpty();
}

QString LinuxDiskLayer::designation(const Volume &volume, const QList<Volume> &volumes) const
{
    const auto homeVolume = volumeOf(m_home, volumes);
    return homeVolume && homeVolume->mountPoint == volume.mountPoint ? m_home : volume.mountPoint;
}

QStringList LinuxDiskLayer::drives() const
{
    const QList<Volume> volumes = m_mounts();
    QStringList entries;
    for (const Volume &volume : volumes) {
        if (!isDrive(volume))
            continue;
        const QString folder = designation(volume, volumes);
        const QByteArray native = QFile::encodeName(onDisk(folder));
        if (!QFileInfo(onDisk(folder)).isDir() || ::access(native.constData(), W_OK) != 0)
            continue;
        if (!entries.contains(entryOf(folder)))
            entries.append(entryOf(folder));
    }
    return entries;
}

QString LinuxDiskLayer::systemDrive() const
{
    const QList<Volume> volumes = m_mounts();
    for (const Volume &volume : volumes) {
        if (volume.mountPoint == QDir::rootPath())
            return entryOf(designation(volume, volumes));
    }
    return {};
}

QString LinuxDiskLayer::driveOf(const QString &path) const
{
    const Located located = locate(path);
    if (!located.volume)
        return {};
    const QString folder = designation(*located.volume, located.volumes);
    return isUnder(located.path, folder) ? folder : located.volume->mountPoint;
}

int LinuxDiskLayer::driveType(const QString &path) const
{
    const Located located = locate(path);
    if (!located.volume)
        return kDriveNoRootDir;
    const Volume &volume = *located.volume;
    struct statvfs stats
    {
    };
    if (::statvfs(QFile::encodeName(onDisk(volume.mountPoint)).constData(), &stats) != 0)
        return kDriveNoRootDir;
    const QString name = blockName(volume.device);
    if (kNetworkTypes.contains(volume.fsType))
        return kDriveRemote;
    if (kOpticalTypes.contains(volume.fsType) || name.startsWith(QLatin1String("sr")))
        return kDriveCdrom;
    if (kRamTypes.contains(volume.fsType))
        return kDriveRamdisk;
    if (procfs::readLine(diskFolder(name) + QStringLiteral("/removable")) == "1")
        return kDriveRemovable;
    return kDriveFixed;
}

bool LinuxDiskLayer::isSolidState(const QString &path) const
{
    const Located located = locate(path);
    if (!located.volume)
        return false;
    const QString disk = diskFolder(blockName(located.volume->device));
    return !disk.isEmpty() && procfs::readLine(disk + QStringLiteral("/queue/rotational")) == "0";
}

int LinuxDiskLayer::busType(const QString &path) const
{
    const Located located = locate(path);
    if (!located.volume)
        return kBusUnknown;
    const QString disk = diskFolder(blockName(located.volume->device));
    static const QRegularExpression iscsiSession(QStringLiteral("/session\\d+/"));
    if (disk.isEmpty())
        return kBusUnknown;
    if (iscsiSession.match(disk).hasMatch())
        return kBusIscsi;
    if (disk.contains(QLatin1String("/usb")))
        return kBusUsb;
    if (disk.contains(QLatin1String("/nvme")))
        return kBusNvme;
    if (disk.contains(QLatin1String("/ata")))
        return kBusSata;
    return kBusUnknown;
}

bool LinuxDiskLayer::diskSpace(const QString &path, qint64 *total, qint64 *available) const
{
    QString existing = resolved(path);
    if (existing.isEmpty())
        return false;
    while (existing != QLatin1String("/") && !QFileInfo::exists(onDisk(existing)))
        existing = parentOf(existing);
    struct statvfs stats
    {
    };
    if (::statvfs(QFile::encodeName(onDisk(existing)).constData(), &stats) != 0)
        return false;
    *total = static_cast<qint64>(stats.f_blocks) * static_cast<qint64>(stats.f_frsize);
    *available = static_cast<qint64>(stats.f_bavail) * static_cast<qint64>(stats.f_frsize);
    return true;
}

VolumeInformation LinuxDiskLayer::volumeInformation(const QString &path) const
{
    const Located located = locate(path);
    if (!located.volume)
        return {};
    return {located.volume->fsType, located.volume->label};
}

PhysicalDrive LinuxDiskLayer::physicalDrive(const QString &path) const
{
    PhysicalDrive drive;
    const Located located = locate(path);
    if (!located.volume) {
        drive.error = located.path.isEmpty() ? EINVAL : ENOENT;
        return drive;
    }
    drive.mountPoint = located.volume->mountPoint;
    drive.source = located.volume->device;
    drive.isBlockDevice = drive.source.startsWith(QLatin1String("/dev/"));
    const QString name = blockName(drive.source);
    drive.hasSysfsEntry = !name.isEmpty();
    if (!drive.hasSysfsEntry) {
        drive.error = ENOENT;
        return drive;
    }
    const QString device = diskFolder(name) + QStringLiteral("/device/");
    drive.model = firstOf(device, {QStringLiteral("model")});
    drive.revision = firstOf(device, {QStringLiteral("rev"), QStringLiteral("firmware_rev")});
    const std::string serial = sysfsDriveSerial(QFile::encodeName(device).toStdString());
    drive.serial = QString::fromLatin1(serial.data(), int(serial.size()));
    return drive;
}

} // namespace platform
