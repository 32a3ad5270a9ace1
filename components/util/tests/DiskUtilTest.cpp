#include "DiskUtil.h"

#include "DiskLayer.h"
#include "FakeDiskLayer.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "TestLog.h"

#include <gtest/gtest.h>


using platform::DiskLayer;
using platform::FakeDiskLayer;
using platform::FakeDrive;

namespace {

class DiskUtilTest : public SandboxTest
{
protected:
    void TearDown() override { DiskLayer::setInstance(nullptr); }

    std::shared_ptr<FakeDiskLayer> useDrives(QList<FakeDrive> drives, QString systemDrive = "/")
    {
        auto layer = std::make_shared<FakeDiskLayer>(std::move(drives), std::move(systemDrive));
        DiskLayer::setInstance(layer);
        return layer;
    }
};

constexpr qint64 kReserve = 10485760;

TEST_F(DiskUtilTest, FindSuitableDiskTable)
{
    using platform::kDriveCdrom;
    using platform::kDriveNoRootDir;
    using platform::kDriveRemote;
    using platform::kDriveRemovable;
    struct Case
    {
        const char *name;
        QList<FakeDrive> drives;
        QString systemDrive;
        qint64 need;
        bool excludeIscsi;
        QString expected; // empty: none found
    };
    const qint64 gib = qint64(1) << 30;
    const QList<Case> cases = {
        {"of two SSDs the freer wins",
         {{"/", 3, true, 90 * gib}, {"/mnt/a/", 3, true, 20 * gib}, {"/mnt/b/", 3, true, 30 * gib}},
         "/",
         gib,
         true,
         "/mnt/b"},
        {"the earlier on a tie",
         {{"/mnt/a/", 3, true, 30 * gib}, {"/mnt/b/", 3, true, 30 * gib}},
         "/",
         gib,
         true,
         "/mnt/a"},
        {"another drive before the roomier system drive",
         {{"/home/p/", 3, true, 90 * gib}, {"/mnt/a/", 3, true, 2 * gib}},
         "/home/p/",
         gib,
         true,
         "/mnt/a"},
        {"the system drive when it alone has room",
         {{"/home/p/", 3, true, 90 * gib}, {"/mnt/a/", 3, true, gib / 2}},
         "/home/p/",
         gib,
         true,
         "/home/p"},
        {"the system root stays /", {{"/", 3, false, 90 * gib}}, "/", gib, true, "/"},
        {"an SSD beats a larger hard disk",
         {{"/mnt/hdd/", 3, false, 900 * gib}, {"/mnt/ssd/", 3, true, 2 * gib}},
         "/",
         gib,
         true,
         "/mnt/ssd"},
        {"a hard disk when no SSD has room",
         {{"/mnt/hdd/", 3, false, 900 * gib}, {"/mnt/ssd/", 3, true, gib / 2}},
         "/",
         gib,
         true,
         "/mnt/hdd"},
        {"removable drives never",
         {{"/media/usb/", kDriveRemovable, true, 90 * gib}},
         "/",
         gib,
         true,
         ""},
        {"iSCSI never with the exclusion",
         {{"/mnt/iscsi/", 3, true, 90 * gib, platform::kBusIscsi}},
         "/",
         gib,
         true,
         ""},
        {"iSCSI without the exclusion",
         {{"/mnt/iscsi/", 3, true, 90 * gib, platform::kBusIscsi}},
         "/",
         gib,
         false,
         "/mnt/iscsi"},
        {"a network drive can be",
         {{"/mnt/nas/", kDriveRemote, false, 90 * gib}},
         "/",
         gib,
         true,
         "/mnt/nas"},
        {"an optical drive can be",
         {{"/mnt/cd/", kDriveCdrom, false, 90 * gib}},
         "/",
         gib,
         true,
         "/mnt/cd"},
        {"a drive without root folder goes on",
         {{"/mnt/x/", kDriveNoRootDir, false, 90 * gib}},
         "/",
         gib,
         true,
         "/mnt/x"},
        {"need + reserve == free is not enough",
         {{"/mnt/a/", 3, true, gib + kReserve}},
         "/",
         gib,
         true,
         ""},
        {"one byte more is", {{"/mnt/a/", 3, true, gib + kReserve + 1}}, "/", gib, true, "/mnt/a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useDrives(c.drives, c.systemDrive);
        QString path = QStringLiteral("untouched");
        EXPECT_EQ(Util::findSuitableDisk(path, c.need, c.excludeIscsi, kReserve),
                  !c.expected.isEmpty());
        EXPECT_EQ(path, c.expected.isEmpty() ? QStringLiteral("untouched") : c.expected);
    }
}

TEST_F(DiskUtilTest, DriveWhoseTypeDoesNotAnswerIsSkipped)
{
    const qint64 gib = qint64(1) << 30;
    const auto layer = useDrives({{"/mnt/dead/", platform::kDriveRemote, true, 90 * gib, 0, true},
                                  {"/mnt/slow/", platform::kDriveFixed, false, 90 * gib, 0, true}});
    TestLog log;
    QString path;
    EXPECT_FALSE(Util::findSuitableDisk(path, gib, true, kReserve));
    // The SSD pass queries both drives, and so does the pass for other drives.
    EXPECT_EQ(
        log.count(QStringLiteral("GetDriveTypeW: timeout to get drive type, about to jump it.")),
        4);
    EXPECT_EQ(log.count(QStringLiteral("ssd not find")), 1);
    layer->releaseBlockedQueries(4);
}

TEST_F(DiskUtilTest, DriveTypeWithTimeoutAnswersWhenInTime)
{
    useDrives({{"/mnt/nas/", platform::kDriveRemote}});
    EXPECT_EQ(Util::GetDriveTypeWithTimeout(QStringLiteral("/mnt/nas/"), 60000),
              platform::kDriveRemote);
}

TEST_F(DiskUtilTest, DriveTypeNames)
{
    const QList<std::pair<int, QString>> cases = {
        {0, "DRIVE_UNKNOWN"}, {1, "DRIVE_UNKNOWN"}, {2, "DRIVE_REMOVABLE"}, {3, "DRIVE_FIXED"},
        {4, "DRIVE_REMOTE"},  {5, "DRIVE_CDROM"},   {6, "DRIVE_RAMDISK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        useDrives({{"/d/", c.first}});
        EXPECT_EQ(Util::driveTypeName(QStringLiteral("/d/")), c.second);
    }
}

TEST_F(DiskUtilTest, HasSsdDriveIgnoresRemovableOnes)
{
    useDrives({{"/media/usb/", platform::kDriveRemovable, true}, {"/", 3, false}});
    EXPECT_FALSE(Util::hasSsdDrive());
    useDrives({{"/media/usb/", platform::kDriveRemovable, true}, {"/mnt/nas/", 4, true}});
    EXPECT_TRUE(Util::hasSsdDrive());
}

TEST_F(DiskUtilTest, DiskStatusOverloads)
{
    const QString folder = path();
    useDrives({{folder, 3, false, 1234}});
    TestLog log;
    EXPECT_EQ(Util::getDiskStatus(folder), 1234);
    EXPECT_EQ(Util::getDiskStatus(QString()), 0);
    EXPECT_EQ(log.lines(), QStringList({"info|total size 2468", "info|remain size 1234"}));

    qint64 total = -1, remain = -1;
    Util::getDiskStatus(QString(), total, remain);
    EXPECT_EQ(QList<qint64>({total, remain}), QList<qint64>({-1, -1}));
    Util::getDiskStatus(folder, total, remain);
    EXPECT_EQ(QList<qint64>({total, remain}), QList<qint64>({2468, 1234}));
    Util::getDiskStatus(folder + QStringLiteral("/missing"), total, remain);
    EXPECT_EQ(QList<qint64>({total, remain}), QList<qint64>({0, 0}));
}

TEST_F(DiskUtilTest, PhysicalDriveTexts)
{
    const auto layer = useDrives({});
    struct Case
    {
        const char *name;
        platform::PhysicalDrive drive;
        QString expected;
    };
    const QList<Case> cases = {
        {"SATA",
         {"/", "/dev/sda2", true, true, "Samsung SSD 860", "4B6Q", "S3Z1"},
         "Product ID: Samsung SSD 860Product Revision: 4B6QSerial Number: S3Z1"},
        {"NVMe without serial",
         {"/mnt/data", "/dev/nvme0n1p1", true, true, "WDC SN730", "11170101", ""},
         "Product ID: WDC SN730Product Revision: 11170101"},
        {"overlay root",
         {"/", "overlay", false, false, {}, {}, {}},
         "Its Not PhysicalDrive: overlay"},
        {"device the kernel does not list",
         {"/", "/dev/root", true, false, {}, {}, {}},
         "Cloud Disk Maybe"},
        {"no volume", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        layer->physical = c.drive;
        EXPECT_EQ(Util::GetPhysicalDriveInfo(QStringLiteral("/x")), c.expected);
    }
    EXPECT_EQ(Util::volumeDescription(QStringLiteral("/x")),
              QStringLiteral("ext4 on volume label Games"));
}

TEST_F(DiskUtilTest, RealMachineGivesItsSystemDriveSomeRoom)
{
    EXPECT_GT(Util::getDiskStatus(path(QStringLiteral("not/yet/created"))), 0);
    EXPECT_NE(Util::driveTypeName(path()), QStringLiteral("DRIVE_UNKNOWN"));
    EXPECT_EQ(Util::driveOf(QStringLiteral("relative")), QString());
}

} // namespace
