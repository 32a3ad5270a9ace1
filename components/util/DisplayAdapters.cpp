#include "DisplayAdapters.h"

namespace Util {

DisplayAdapters::DisplayAdapters(std::shared_ptr<platform::SystemInfoLayer> layer)
    : m_layer(layer)
    , m_facts(std::move(layer))
{}

QStringList DisplayAdapters::displayDevices()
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

QStringList DisplayAdapters::gpuDriverVersions()
{
    const QStringList adapters = displayDevices();
    return m_driverVersions.get([&] {
        QStringList versions;
        for (const QString &adapter : adapters)
            versions << m_facts.gpuDriverVersion(adapter);
        return versions;
    });
}

} // namespace Util
