// The process-wide instance of a platform layer, which a test binary may replace with a fake.
#pragma once

#include <memory>
#include <mutex>

namespace platform {

// Holds the layer that the utilities use; creates `Default` on first use. Callers keep the
// shared pointer for as long as they use the layer, so replacing it never pulls a layer from
// under a running call (or a detached worker).
template <class Layer, class Default>
class LayerSlot
{
public:
    std::shared_ptr<Layer> get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_layer)
            m_layer = std::make_shared<Default>();
        return m_layer;
    }

    void set(std::shared_ptr<Layer> layer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_layer = std::move(layer);
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<Layer> m_layer;
};

} // namespace platform
