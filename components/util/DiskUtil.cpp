#include "DiskUtil.h"

#include "DiskLayer.h"

#include <QDebug>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace Util {
namespace {

using platform::DiskLayer;

// The answer of one drive-type query, shared by the caller and its worker.
struct DriveTypeSlot
{
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<int> type;
};

qint64 freeBytes(const DiskLayer &layer, const QString &path)
{
    qint64 total = 0;
    qint64 available = 0;
    if (!layer.diskSpace(path, &total, &available))
        total = available = 0;
    SPDLOG_INFO("total size {}", total);
    SPDLOG_INFO("remain size {}", available);
    return available;
}

} // namespace

int GetDriveTypeWithTimeout(const QString &path, int timeoutMs)
{
    auto slot = std::make_shared<DriveTypeSlot>();
    std::thread([weak = std::weak_ptr<DriveTypeSlot>(slot), layer = DiskLayer::instance(), path] {
        const auto held = weak.lock();
        if (!held)
            return; // the caller has given up already
        const int type = layer->driveType(path);
        std::lock_guard<std::mutex> lock(held->mutex);
        held->type = type;
        held->answered.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock(slot->mutex);
    if (slot->answered.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return slot->type.has_value(); }))
        return *slot->type;
    SPDLOG_ERROR("GetDriveTypeW: timeout to get drive type, about to jump it.");
    return platform::kDriveUnknown;
}

bool isSSD(const QString &path)
{
    return DiskLayer::instance()->isSolidState(path);
}

bool hasSsdDrive()
{
    const auto layer = DiskLayer::instance();
    for (const QString &drive : layer->drives()) {
        if (layer->driveType(drive) != platform::kDriveRemovable && layer->isSolidState(drive))
            return true;
    }
    return false;
}

int driveBusType(const QString &path)
{
    return DiskLayer::instance()->busType(path);
}

QString driveOf(const QString &path)
{
    return DiskLayer::instance()->driveOf(path);
}

qint64 getDiskStatus(const QString &path)
{
    if (path.isEmpty())
        return 0;
    return freeBytes(*DiskLayer::instance(), path);
}

void getDiskStatus(const QString &drive, qint64 &total, qint64 &remain)
{
    if (drive.isEmpty())
        return;
    total = remain = 0;
    if (!QFileInfo(drive).isDir() || !DiskLayer::instance()->diskSpace(drive, &total, &remain))
        total = remain = 0;
    SPDLOG_INFO("total size {}", total);
    SPDLOG_INFO("remain size {}", remain);
}

bool findSuitableDisk(QString &path, qint64 needSize, qint64 reserveSize, bool wantSsd,
                      bool excludeIscsi)
{
    const auto layer = DiskLayer::instance();
    const QString systemDrive = layer->systemDrive();
    bool isEnough = false;
    bool isSystemDriveEnough = false;
    QString best;
    qint64 bestFree = 0;
    for (const QString &drive : layer->drives()) {
        SPDLOG_INFO("findSuitableDisk path={0}", drive.toStdString());
        const int type = GetDriveTypeWithTimeout(drive, 100);
        if (type == platform::kDriveUnknown || type == platform::kDriveRemovable)
            continue;
        if (excludeIscsi && layer->busType(drive) == platform::kBusIscsi)
            continue;
        const bool ssd = layer->isSolidState(drive);
        SPDLOG_INFO("findSuitableDisk isSSD={0}", ssd);
        if (ssd != wantSsd)
            continue;
        const qint64 free = freeBytes(*layer, drive);
        const bool lacksSpace = needSize + reserveSize >= free;
        SPDLOG_INFO("findSuitableDisk needSize={0},reserveSize={1},spaceSize={2},ret={3}", needSize,
                    reserveSize, free, lacksSpace);
        if (lacksSpace)
            continue;
        if (drive == systemDrive) {
            isSystemDriveEnough = true;
        } else {
            isEnough = true;
            if (free > bestFree) {
                best = drive;
                bestFree = free;
            }
        }
    }
    const QString chosen = isEnough ? best : isSystemDriveEnough ? systemDrive : QString();
    if (chosen.isEmpty())
        return false;
    path = chosen == QLatin1String("/") ? chosen : chosen.chopped(1);
    return true;
}

bool findSuitableDisk(QString &path, qint64 needSize, bool excludeIscsi, qint64 reserveSize)
{
    if (findSuitableDisk(path, needSize, reserveSize, true, excludeIscsi))
        return true;
    SPDLOG_INFO("ssd not find");
    return findSuitableDisk(path, needSize, reserveSize, false, excludeIscsi);
}

QString driveTypeName(const QString &path)
{
    switch (DiskLayer::instance()->driveType(path)) {
    case platform::kDriveRemovable:
        return QStringLiteral("DRIVE_REMOVABLE");
    case platform::kDriveFixed:
        return QStringLiteral("DRIVE_FIXED");
    case platform::kDriveRemote:
        return QStringLiteral("DRIVE_REMOTE");
    case platform::kDriveCdrom:
        return QStringLiteral("DRIVE_CDROM");
    case platform::kDriveRamdisk:
        return QStringLiteral("DRIVE_RAMDISK");
    default:
        return QStringLiteral("DRIVE_UNKNOWN");
    }
}

QString volumeDescription(const QString &path)
{
    const platform::VolumeInformation info = DiskLayer::instance()->volumeInformation(path);
    return info.fsType + QStringLiteral(" on volume label ") + info.label;
}

QString GetPhysicalDriveInfo(const QString &path)
{
    const platform::PhysicalDrive drive = DiskLayer::instance()->physicalDrive(path);
    if (drive.mountPoint.isEmpty()) {
        SPDLOG_ERROR("{}", QStringLiteral("GetVolumePathName failed with error: %1")
                               .arg(drive.error)
                               .toStdString());
        return {};
    }
    qDebug() << QStringLiteral("Volume Path: %1").arg(drive.mountPoint);
    qDebug() << QStringLiteral("Volume Name: %1").arg(drive.source);
    if (!drive.isBlockDevice)
        return QStringLiteral("Its Not PhysicalDrive: %1").arg(drive.source);
    if (!drive.hasSysfsEntry) {
        SPDLOG_ERROR(
            "{}",
            QStringLiteral("CreateFile failed with error: %1").arg(drive.error).toStdString());
        return QStringLiteral("Cloud Disk Maybe");
    }
    QString text;
    if (!drive.model.isEmpty())
        text += QStringLiteral("Product ID: %1").arg(drive.model);
    if (!drive.revision.isEmpty())
        text += QStringLiteral("Product Revision: %1").arg(drive.revision);
    if (!drive.serial.isEmpty())
        text += QStringLiteral("Serial Number: %1").arg(drive.serial);
    return text;
}

} // namespace Util
