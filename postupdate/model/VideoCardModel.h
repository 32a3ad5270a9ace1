// The display adapters for the common headers of the post-update program's requests.
#pragma once

#include "DisplayAdapters.h"
#include "Model.h"

#include <QObject>

namespace postupdate {

class VideoCardModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 3;

    explicit VideoCardModel(std::shared_ptr<platform::SystemInfoLayer> layer
                            = platform::SystemInfoLayer::instance());

    void init() override {}
    void uninit() override {}

    // Computed on first use and kept for the process; any thread.
    QStringList displayDevices() { return m_adapters.displayDevices(); }
    QStringList gpuDriverVersions() { return m_adapters.gpuDriverVersions(); }

private:
    Util::DisplayAdapters m_adapters;
};

} // namespace postupdate
