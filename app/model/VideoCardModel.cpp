#include "VideoCardModel.h"

#include <QDebug>

VideoCardModel::VideoCardModel(std::shared_ptr<platform::SystemInfoLayer> layer)
    : m_adapters(std::move(layer))
{}

QStringList VideoCardModel::displayDevices()
{
    return m_adapters.displayDevices();
}

QStringList VideoCardModel::gpuDriverVersions()
{
    return m_adapters.gpuDriverVersions();
}

bool VideoCardModel::hasNvidiaGpu()
{
    return hasGpuOfVendor(QStringLiteral("nvidia"));
}

bool VideoCardModel::hasAmdGpu()
{
    return hasGpuOfVendor(QStringLiteral("amd"));
}

bool VideoCardModel::hasGpuOfVendor(const QString &vendor)
{
    for (const Util::GpuAdapterInfo &adapter : m_adapters.facts().getGpuNames()) {
        qDebug() << QStringLiteral("video card: %1").arg(adapter.name);
        if (adapter.name.toLower().contains(vendor.toLower())) {
            qDebug() << QStringLiteral("catch %1 video card: %2").arg(vendor, adapter.name);
            return true;
        }
    }
    return false;
}
