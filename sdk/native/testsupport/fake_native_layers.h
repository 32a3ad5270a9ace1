// Scripted stand-ins of the library's platform layers: the game's windows, the screen's DPI and a
// COM apartment that fails. Each installs itself process-wide for its lifetime.
#pragma once

#include "com_apartment.h"
#include "dpi_source.h"
#include "game_windows.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

// Replaces the layer L with a shared fake for as long as the scope lives.
template <class Layer, class Fake>
class ScopedLayer
{
public:
    ScopedLayer()
        : m_fake(std::make_shared<Fake>())
    {
        Layer::setInstance(m_fake);
    }
    ~ScopedLayer() { Layer::setInstance(nullptr); }
    ScopedLayer(const ScopedLayer &) = delete;
    ScopedLayer &operator=(const ScopedLayer &) = delete;
    Fake *operator->() const { return m_fake.get(); }
    Fake &operator*() const { return *m_fake; }

private:
    std::shared_ptr<Fake> m_fake;
};

class FakeGameWindows : public GameWindows
{
public:
    void SetWindows(std::vector<GameWindow> windows)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_windows = std::move(windows);
    }
    std::vector<GameWindow> List() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_windows;
    }
    std::optional<GameWindow> Describe(std::uint64_t handle) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                        [handle](const GameWindow &w) { return w.handle == handle; });
        return found == m_windows.end() ? std::nullopt : std::optional<GameWindow>(*found);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<GameWindow> m_windows;
};

class FakeDpiSource : public DpiSource
{
public:
    void SetDpi(int dpi) { m_dpi = dpi; }
    int LogicalDpiX() const override { return m_dpi; }

private:
    std::atomic<int> m_dpi{96};
};

// Both initialisation attempts fail, as when the thread cannot enter any apartment.
class FailingComApartment : public ComApartment
{
public:
    long Initialize(Model) override
    {
        ++m_attempts;
        return kFailure;
    }
    void Uninitialize() override { ++m_uninitialized; }
    int Attempts() const { return m_attempts; }
    int Uninitialized() const { return m_uninitialized; }
    static constexpr long kFailure = -2147417850; // RPC_E_CHANGED_MODE

private:
    std::atomic<int> m_attempts{0};
    std::atomic<int> m_uninitialized{0};
};

using ScopedGameWindows = ScopedLayer<GameWindows, FakeGameWindows>;
using ScopedDpiSource = ScopedLayer<DpiSource, FakeDpiSource>;
using ScopedFailingCom = ScopedLayer<ComApartment, FailingComApartment>;
