#include "VideoControllerQuery.h"

namespace platform {

QString videoControllerVendorName(int vendorId)
{
    switch (vendorId) {
    case 0x10de:
        return QStringLiteral("NVIDIA");
    case 0x1002:
        return QStringLiteral("Advanced Micro Devices, Inc.");
    case 0x8086:
        return QStringLiteral("Intel Corporation");
    default:
        return {};
    }
}

std::optional<QList<VideoControllerProperties>>
queryVideoControllers(const std::shared_ptr<SystemInfoLayer> &layer)
{
    const std::optional<QList<GraphicsCard>> cards = layer->graphicsCards();
    if (!cards)
        return std::nullopt;
    QList<VideoControllerProperties> controllers;
    for (const GraphicsCard &card : *cards) {
        VideoControllerProperties properties;
        const auto put = [&properties](const char *name, const QString &value) {
            if (!value.isEmpty())
                properties.insert(QString::fromLatin1(name), value);
        };
        put("Name", card.name);
        put("AdapterCompatibility", videoControllerVendorName(card.vendorId));
        put("AdapterDACType", card.adapterDacType);
        controllers << properties;
    }
    return controllers;
}

} // namespace platform
