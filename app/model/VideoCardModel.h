// The machine's graphics hardware as the web API's common headers and the crash handling see it:
// the display adapters' names (one per display output, adjacent repeats removed), their driver
// versions, and whether a card of a vendor is present.
#pragma once

#include "Model.h"
#include "SystemInfo.h"
#include "SystemInfoLayer.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <mutex>

class VideoCardModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 21;

    explicit VideoCardModel(std::shared_ptr<platform::SystemInfoLayer> layer
                            = platform::SystemInfoLayer::instance());

    void init() override {}
    void uninit() override {}

    // The adapter of each display output, in card order, without adjacent repeats. Computed
    // once (the client has one model); an empty answer is looked up again. Any thread.
    QStringList displayDevices();
    // The driver version of each entry of displayDevices, entry by entry. Computed once like it.
    QStringList gpuDriverVersions();

    bool hasNvidiaGpu();
    bool hasAmdGpu();
    // Whether a graphics card's name holds the vendor word, compared without regard to case.
    bool hasGpuOfVendor(const QString &vendor);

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
    Util::SystemFacts m_facts;
    ListCache m_adapterNames;
    ListCache m_driverVersions;
};
