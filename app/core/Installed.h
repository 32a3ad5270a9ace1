// One process-wide implementation of an interface that a layer calls and a layer above it
// provides (the application installs it at start; tests install fakes). Safe from any thread.
#pragma once

#include <memory>
#include <mutex>

template<class Interface>
class Installed
{
public:
    // Replaces the implementation; null removes it.
    static void set(std::shared_ptr<Interface> implementation)
    {
        std::lock_guard<std::mutex> lock(mutex());
        slot() = std::move(implementation);
    }

    // The implementation, or null when none is installed.
    static std::shared_ptr<Interface> get()
    {
        std::lock_guard<std::mutex> lock(mutex());
        return slot();
    }

    // The implementation, or one shared Interface object when none is installed: for interfaces
    // whose base class answers as the client would without the layer that provides them.
    static std::shared_ptr<Interface> current()
    {
        static const auto base = std::make_shared<Interface>();
        const auto installed = get();
        return installed ? installed : base;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex instance;
        return instance;
    }
    static std::shared_ptr<Interface> &slot()
    {
        static std::shared_ptr<Interface> instance;
        return instance;
    }
};
