// A system-information layer with facts a test sets; install it with
// SystemInfoLayer::setInstance. Unset facts read as unreadable; the system counts as Windows 10 or
// later until a test says otherwise.
#pragma once

#include "SystemInfoLayer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

class FakeSystemInfoLayer : public SystemInfoLayer
{
public:
    void setCards(std::optional<QList<GraphicsCard>> cards) { set(m_cards, std::move(cards)); }
    void setMemory(std::optional<MemoryInfo> memory) { set(m_memory, std::move(memory)); }
    void setPowerSupplies(QList<PowerSupply> supplies) { set(m_supplies, std::move(supplies)); }
    void setCpuidBrand(QString brand) { set(m_brand, std::move(brand)); }
    void setWindows10OrGreater(bool newer) { m_windows10OrGreater = newer; }
    // The leaf's answer; leaves never set read as above the processor's highest leaf.
    void setCpuid(quint32 leaf, quint32 subleaf, CpuidLeaf registers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_leaves[{leaf, subleaf}] = registers;
    }

    std::optional<QList<GraphicsCard>> graphicsCards() const override { return get(m_cards); }
    std::optional<MemoryInfo> memory() const override { return get(m_memory); }
    QList<PowerSupply> powerSupplies() const override { return get(m_supplies); }
    QString cpuidBrand() const override { return get(m_brand); }
    // Nothing until set: the system has not enabled XSAVE.
    void setExtendedStateMask(std::optional<quint64> mask) { set(m_stateMask, mask); }
    std::optional<quint64> extendedStateMask() const override { return get(m_stateMask); }
    bool isWindows10OrGreater() const override { return m_windows10OrGreater; }
    std::optional<CpuidLeaf> cpuid(quint32 leaf, quint32 subleaf) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_leaves.find({leaf, subleaf});
        return found != m_leaves.end() ? std::optional<CpuidLeaf>(found->second) : std::nullopt;
    }

    QString cpuModelName() const override { return {}; }
    QString machine() const override { return {}; }
    int onlineProcessorCount() const override { return 1; }
    std::optional<CpuTopology> cpuTopology() const override { return std::nullopt; }
    QMap<QString, QString> osRelease() const override { return {}; }
    QString kernelRelease() const override { return {}; }
    QString driverVersion(const QString &) const override { return {}; }
    std::optional<CpuTimes> systemTimes() const override { return std::nullopt; }
    std::optional<CpuTimes> ownProcessTimes() const override { return std::nullopt; }

private:
    template <class T>
    void set(T &field, T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        field = std::move(value);
    }
    template <class T>
    T get(const T &field) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return field;
    }

    mutable std::mutex m_mutex;
    std::optional<QList<GraphicsCard>> m_cards;
    std::optional<MemoryInfo> m_memory;
    QList<PowerSupply> m_supplies;
    QString m_brand;
    std::map<std::pair<quint32, quint32>, CpuidLeaf> m_leaves;
    std::optional<quint64> m_stateMask;
    std::atomic<bool> m_windows10OrGreater{true};
};

} // namespace platform
