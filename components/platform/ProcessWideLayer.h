// The process-wide instance of a platform layer, which a test binary may replace with a fake.
#pragma once

#include <memory>
#include <mutex>

namespace platform {

// A layer interface derives from ProcessWideLayer<Interface, LinuxImplementation>. Callers keep
// the shared pointer for as long as they use the layer, so replacing it never pulls a layer from
// under a running call (or a detached worker).
template <class Layer, class Default>
class ProcessWideLayer
{
public:
    // The process-wide layer: the Linux one over "/" unless a test has set another.
    static std::shared_ptr<Layer> instance()
    {
        std::lock_guard<std::mutex> lock(slot().mutex);
        if (!slot().layer)
            slot().layer = std::make_shared<Default>();
        return slot().layer;
    }

    // Replaces the process-wide layer; null restores the Linux one.
    static void setInstance(std::shared_ptr<Layer> layer)
    {
        std::lock_guard<std::mutex> lock(slot().mutex);
        slot().layer = std::move(layer);
    }

private:
    struct Slot
    {
        std::mutex mutex;
        std::shared_ptr<Layer> layer;
    };
    static Slot &slot()
    {
        static Slot instance;
        return instance;
    }
};

} // namespace platform
