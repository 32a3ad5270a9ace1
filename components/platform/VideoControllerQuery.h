// Stand-in for the WMI query of the Win32_VideoController class: one property map per graphics
// card of platform::SystemInfoLayer, in card order. Properties: "Name" (the card's name),
// "AdapterCompatibility" (the vendor's name, from the PCI vendor id) and "AdapterDACType"; a
// property without a value is left out, as WMI leaves out null values.
#pragma once

#include "SystemInfoLayer.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

using VideoControllerProperties = QMap<QString, QString>;

// Nothing when the cards cannot be listed.
std::optional<QList<VideoControllerProperties>>
queryVideoControllers(const std::shared_ptr<SystemInfoLayer> &layer = SystemInfoLayer::instance());

// The vendor's name as display drivers report it ("NVIDIA" for 0x10de); empty for an unknown id.
QString videoControllerVendorName(int vendorId);

} // namespace platform
