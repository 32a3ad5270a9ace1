#include "VideoCardModel.h"

#include <QDebug>

VideoCardModel::VideoCardModel(std::shared_ptr<platform::SystemInfoLayer> layer)
    : m_layer(layer)
    , m_facts(std::move(layer))
{}

QStringList VideoCardModel::displayDevices()
{
    return m_adapterNames.get([this] {
        QStringList names;
        const auto cards = m_layer->graphicsCards();
        for (const platform::GraphicsCard &card : cards.value_or(QList<platform::GraphicsCard>())) {
            for (int output = 0; output < card.outputCount; ++output) {
                // An adapter is listed once per output, its outputs one after another.
                if (names.isEmpty() || names.last() != card.name)
                    names << card.name;
            }
        }
        return names;
    });
}

QStringList VideoCardModel::gpuDriverVersions()
{
    const QStringList adapters = displayDevices();
    return m_driverVersions.get([&] {
        QStringList versions;
        for (const QString &adapter : adapters)
            versions << m_facts.gpuDriverVersion(adapter);
        return versions;
    });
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
    for (const Util::GpuAdapterInfo &adapter : m_facts.getGpuNames()) {
        qDebug() << QStringLiteral("video card: %1").arg(adapter.name);
        if (adapter.name.toLower().contains(vendor.toLower())) {
            qDebug() << QStringLiteral("catch %1 video card: %2").arg(vendor, adapter.name);
            return true;
        }
    }
    return false;
}
