// The machine's graphics hardware as the web API's common headers and the crash handling see it:
// the display adapters' names (one per display output, adjacent repeats removed), their driver
// versions, and whether a card of a vendor is present.
#pragma once

#include "Model.h"
#include "DisplayAdapters.h"
#include "SystemInfoLayer.h"

#include <QObject>
#include <QStringList>

#include <memory>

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
    Util::DisplayAdapters m_adapters;
};
