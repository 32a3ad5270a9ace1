#include "DiskLayer.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <gtest/gtest.h>

using platform::LinuxDiskLayer;
using platform::Volume;

namespace {

const QString kSata
    = QStringLiteral("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block");
const QString kNvme = QStringLiteral("devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0");
const QString kUsb = QStringLiteral(
    "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block");
const QString kOptical
    = QStringLiteral("devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block");
const QString kIscsi = QStringLiteral("devices/platform/host3/session1/target3:0:0/3:0:0:0/block");

// A machine below the sandbox: its /sys and /dev, and folders for the mount points of a table
// that the test hands over in place of the system's.
class DiskLayerFixture : public SandboxTest
{
protected:
    void SetUp() override
    {
        addDisk(QStringLiteral("sda"), kSata, "0", "0");
        addPartition(QStringLiteral("sda"), kSata, QStringLiteral("sda2"));
        addPartition(QStringLiteral("sda"), kSata, QStringLiteral("sda3"));
        writeFile(sysDevice(kSata, QStringLiteral("sda")) + QStringLiteral("model"),
                  "Samsung SSD 860 EVO 500GB\n");
        writeFile(sysDevice(kSata, QStringLiteral("sda")) + QStringLiteral("rev"), "4B6Q\n");
        writeFile(sysDevice(kSata, QStringLiteral("sda")) + QStringLiteral("vpd_pg80"),
                  QByteArray("\0\x80\0\x0fS3Z1NB0K123456A", 19));

        addDisk(QStringLiteral("nvme0n1"), kNvme, "0", "0");
        addPartition(QStringLiteral("nvme0n1"), kNvme, QStringLiteral("nvme0n1p1"));
        writeFile(sysDevice(kNvme, QStringLiteral("nvme0n1")) + QStringLiteral("model"),
                  "WDC PC SN730  \n");
        writeFile(sysDevice(kNvme, QStringLiteral("nvme0n1")) + QStringLiteral("firmware_rev"),
                  "11170101\n");
        writeFile(sysDevice(kNvme, QStringLiteral("nvme0n1")) + QStringLiteral("serial"),
                  "  20163C800123\n");

        addDisk(QStringLiteral("sdc"), kUsb, "1", "1");
        addPartition(QStringLiteral("sdc"), kUsb, QStringLiteral("sdc1"));
        addDisk(QStringLiteral("sr0"), kOptical, "1", "1");
        addDisk(QStringLiteral("sdd"), kIscsi, "1", "0");

        addDisk(QStringLiteral("dm-0"), QStringLiteral("devices/virtual/block"), "0", "0");
        writeFile(QStringLiteral("sys/devices/virtual/block/dm-0/slaves/sda3"), {});
        QDir().mkpath(path(QStringLiteral("dev/mapper")));
        QFile::link(QStringLiteral("../dm-0"), path(QStringLiteral("dev/mapper/vg-games")));

        for (const char *folder : {"home/player", "mnt/data", "mnt/usb", "mnt/nas", "mnt/cd",
                                   "mnt/iscsi", "tmp", "proc", "snap/core", "srv/vg", "ovl"})
            QDir().mkpath(path(folder));
        // Tests run as root in CI, where no file mode stops a write: a file where the mount
        // point's folder should be stands for a mount point the user cannot create folders in.
        writeFile(QStringLiteral("mnt/locked"), {});
    }

    QList<Volume> mounts() const
    {
        return {
            {"/", "/dev/sda2", "ext4", "system", false, true},
            {"/proc", "proc", "proc", "", false, true},
            {"/tmp", "tmpfs", "tmpfs", "", false, true},
            {"/mnt/data", "/dev/nvme0n1p1", "ext4", "Games", false, true},
            {"/snap/core", "/dev/loop0", "squashfs", "", true, true},
            {"/mnt/locked", "/dev/sda3", "ext4", "", false, true},
            {"/mnt/nas", "server:/export", "nfs4", "", false, true},
            {"/mnt/usb", "/dev/sdc1", "vfat", "STICK", false, true},
            {"/mnt/cd", "/dev/sr0", "iso9660", "DISC", true, true},
            {"/mnt/iscsi", "/dev/sdd", "ext4", "", false, true},
            {"/srv/vg", "/dev/mapper/vg-games", "xfs", "", false, true},
            {"/ovl", "overlay", "overlay", "", false, true},
        };
    }

    LinuxDiskLayer layer() const
    {
        const QList<Volume> table = mounts();
        return LinuxDiskLayer(path(), QStringLiteral("/home/player"), [table] { return table; });
    }

private:
    static QString sysDevice(const QString &parent, const QString &disk)
    {
        return QStringLiteral("sys/") + parent + QLatin1Char('/') + disk
               + QStringLiteral("/device/");
    }
    void addDisk(const QString &disk, const QString &parent, const QByteArray &rotational,
                 const QByteArray &removable)
    {
        const QString folder = QStringLiteral("sys/") + parent + QLatin1Char('/') + disk;
        writeFile(folder + QStringLiteral("/queue/rotational"), rotational + '\n');
        writeFile(folder + QStringLiteral("/removable"), removable + '\n');
        linkBlock(disk, folder);
    }
    void addPartition(const QString &disk, const QString &parent, const QString &partition)
    {
        const QString folder = QStringLiteral("sys/") + parent + QLatin1Char('/') + disk
                               + QLatin1Char('/') + partition;
        writeFile(folder + QStringLiteral("/partition"), "1\n");
        linkBlock(partition, folder);
    }
    void linkBlock(const QString &name, const QString &folder)
    {
        QDir().mkpath(path(QStringLiteral("sys/class/block")));
        QFile::link(QStringLiteral("../../") + folder.mid(4),
                    path(QStringLiteral("sys/class/block/") + name));
        writeFile(QStringLiteral("dev/") + name, {});
    }
};

TEST_F(DiskLayerFixture, DriveListKeepsVolumesWherePlayersCreateFolders)
{
    EXPECT_EQ(layer().drives(), QStringList({"/home/player/", "/mnt/data/", "/mnt/nas/",
                                             "/mnt/usb/", "/mnt/iscsi/", "/srv/vg/", "/ovl/"}));
    EXPECT_EQ(layer().systemDrive(), QStringLiteral("/home/player/"));
}

TEST_F(DiskLayerFixture, DriveTypeTable)
{
    const QList<std::pair<QString, int>> cases = {
        {"/home/player/games", platform::kDriveFixed},
        {"/home/player/not/yet/created", platform::kDriveFixed},
        {"/mnt/data", platform::kDriveFixed},
        {"/mnt/usb/x", platform::kDriveRemovable},
        {"/mnt/nas/games", platform::kDriveRemote},
        {"/mnt/cd", platform::kDriveCdrom},
        {"/tmp/x", platform::kDriveRamdisk},
        {"/srv/vg", platform::kDriveFixed},
        {"games", platform::kDriveNoRootDir},
        {"", platform::kDriveNoRootDir},
    };
    const LinuxDiskLayer disks = layer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(disks.driveType(c.first), c.second);
    }
}

TEST_F(DiskLayerFixture, SolidStateAndBusThroughPartitionsAndDeviceMapper)
{
    struct Case
    {
        QString path;
        bool solidState;
        int bus;
    };
    const QList<Case> cases = {
        {"/home/player", true, platform::kBusSata},  // a partition of sda
        {"/srv/vg/games", true, platform::kBusSata}, // dm-0 over sda3
        {"/mnt/data", true, platform::kBusNvme},     {"/mnt/usb", false, platform::kBusUsb},
        {"/mnt/iscsi", false, platform::kBusIscsi},  {"/mnt/nas", false, platform::kBusUnknown},
        {"/ovl", false, platform::kBusUnknown},      {"relative", false, platform::kBusUnknown},
    };
    const LinuxDiskLayer disks = layer();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(disks.isSolidState(c.path), c.solidState);
        EXPECT_EQ(disks.busType(c.path), c.bus);
    }
}

TEST_F(DiskLayerFixture, DriveOfTable)
{
    const QList<std::pair<QString, QString>> cases = {
        {"/home/player/games/x", "/home/player"},
        {"/home/player", "/home/player"},
        {"/opt/other", "/"},
        {"/mnt/data/ZorvaApps", "/mnt/data"},
        {"/tmp/x", "/tmp"},
        {"/mnt/data/../usb/a", "/mnt/usb"},
        {"relative/path", ""},
        {"", ""},
    };
    const LinuxDiskLayer disks = layer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(disks.driveOf(c.first), c.second);
    }
}

TEST_F(DiskLayerFixture, PathsThroughSymbolicLinksBelongToTheTargetsVolume)
{
    QFile::link(QStringLiteral("../../mnt/data"), path(QStringLiteral("home/player/Games")));
    EXPECT_EQ(layer().driveOf(QStringLiteral("/home/player/Games/new")),
              QStringLiteral("/mnt/data"));
    EXPECT_EQ(layer().busType(QStringLiteral("/home/player/Games")), platform::kBusNvme);
}

TEST_F(DiskLayerFixture, PhysicalDriveDescriptors)
{
    const LinuxDiskLayer disks = layer();
    const platform::PhysicalDrive sata = disks.physicalDrive(QStringLiteral("/home/player"));
    EXPECT_EQ(sata.mountPoint, QStringLiteral("/"));
    EXPECT_EQ(sata.source, QStringLiteral("/dev/sda2"));
    EXPECT_TRUE(sata.isBlockDevice);
    EXPECT_TRUE(sata.hasSysfsEntry);
    EXPECT_EQ(sata.model, QStringLiteral("Samsung SSD 860 EVO 500GB"));
    EXPECT_EQ(sata.revision, QStringLiteral("4B6Q"));
    EXPECT_EQ(sata.serial, QStringLiteral("S3Z1NB0K123456A"));

    const platform::PhysicalDrive nvme = disks.physicalDrive(QStringLiteral("/mnt/data"));
    EXPECT_EQ(nvme.model, QStringLiteral("WDC PC SN730"));
    EXPECT_EQ(nvme.revision, QStringLiteral("11170101"));
    EXPECT_EQ(nvme.serial, QStringLiteral("20163C800123"));

    const platform::PhysicalDrive overlay = disks.physicalDrive(QStringLiteral("/ovl"));
    EXPECT_EQ(overlay.source, QStringLiteral("overlay"));
    EXPECT_FALSE(overlay.isBlockDevice);
    EXPECT_FALSE(overlay.hasSysfsEntry);

    EXPECT_EQ(disks.physicalDrive(QStringLiteral("rel")).mountPoint, QString());
}

TEST_F(DiskLayerFixture, SpaceOfAFolderStillToBeCreatedIsItsAncestorsVolume)
{
    const LinuxDiskLayer disks = layer();
    qint64 total = 0, available = 0, totalMissing = 0, availableMissing = 0;
    ASSERT_TRUE(disks.diskSpace(QStringLiteral("/mnt/data"), &total, &available));
    ASSERT_TRUE(
        disks.diskSpace(QStringLiteral("/mnt/data/not/yet"), &totalMissing, &availableMissing));
    EXPECT_GT(total, 0);
    EXPECT_EQ(totalMissing, total);
    EXPECT_GT(availableMissing, 0);
    EXPECT_FALSE(disks.diskSpace(QStringLiteral("relative"), &total, &available));
}

TEST_F(DiskLayerFixture, VolumeInformationIsTypeAndLabel)
{
    const platform::VolumeInformation info
        = layer().volumeInformation(QStringLiteral("/mnt/data/x"));
    EXPECT_EQ(info.fsType, QStringLiteral("ext4"));
    EXPECT_EQ(info.label, QStringLiteral("Games"));
}

TEST(DiskLayer, RealMountTableHasTheRootVolume)
{
    const QList<Volume> volumes = LinuxDiskLayer::mountedVolumes();
    EXPECT_TRUE(std::any_of(volumes.cbegin(), volumes.cend(), [](const Volume &volume) {
        return volume.mountPoint == QDir::rootPath() && volume.ready;
    }));
    const LinuxDiskLayer disks;
    EXPECT_FALSE(disks.systemDrive().isEmpty());
    EXPECT_NE(disks.driveType(QDir::homePath()), platform::kDriveNoRootDir);
}

} // namespace
