// The graphics vendor a driver-related crash names, and that vendor's driver download page. The
// crash dialog's card and the page its opener opens come from this one table.
#pragma once

#include <QString>
#include <QUrl>

struct GraphicsVendor
{
    const char *name;
    const char *image;      // the vendor card's resource path
    const char *driverPage; // the vendor's public driver download page
};

// 1 Intel, 2 AMD, any other crash type NVIDIA.
const GraphicsVendor &graphicsVendorOf(int crashType);

// Opens the driver download page of the crash type's vendor through the link opener.
void openDriverPage(int crashType);
