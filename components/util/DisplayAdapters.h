// The display adapters as the web API's common headers name them: one name per display output
// in card order, adjacent repeats removed, and the driver version of each. Shared by the client's
// and the post-update program's graphics-card models.
#pragma once

#include "SystemInfo.h"
#include "SystemInfoLayer.h"

#include <QStringList>

#include <memory>
#include <mutex>

namespace Util {

class DisplayAdapters
{
public:
    explicit DisplayAdapters(std::shared_ptr<platform::SystemInfoLayer> layer);

    // Computed on the first call that finds an adapter and kept; an empty answer is looked up
    // again. Any thread.
    QStringList displayDevices();
    // One driver version per entry of displayDevices, in the same order; kept like it.
    QStringList gpuDriverVersions();

    // The facts over the same layer (driver versions, card names).
    SystemFacts &facts() { return m_facts; }

private:
    // A list, filled under its lock on the first call that finds something.
    class ListCache
    {
    public:
        template<class Fill>
        QStringList get(Fill fill)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_list.isEmpty())
                m_list = fill();
            return m_list;
        }

    private:
        std::mutex m_mutex;
        QStringList m_list;
    };

    std::shared_ptr<platform::SystemInfoLayer> m_layer;
    SystemFacts m_facts;
    ListCache m_adapterNames;
    ListCache m_driverVersions;
};

} // namespace Util
