/*
 * Keeps one fixed entry per graphics vendor and picks it by crash type, both for display and for
 * opening the driver page.
 */
#include "GraphicsVendors.h"

#include "LinkOpener.h"

namespace {

const GraphicsVendor kNvidia{"NVIDIA", ":/png/icon/drive/nvidia.png",
                             "https://www.nvidia.com/Download/index.aspx"};
const GraphicsVendor kIntel{"Intel", ":/png/icon/drive/intel.png",
                            "https://www.intel.com/content/www/us/en/download-center/home.html"};
const GraphicsVendor kAmd{"AMD", ":/png/icon/drive/amd.png",
                          "https://www.amd.com/en/support/download/drivers.html"};

} // namespace

// The default branch gives every number an entry: 0, 3 and -1 all get the same one as an unknown
// type. The reference points to a constant that lasts as long as the program, so callers may keep
// it.
const GraphicsVendor &graphicsVendorOf(int crashType)
{
    switch (crashType) {
    case 1:
        return kIntel;
    case 2:
        return kAmd;
    default:
        return kNvidia;
    }
}

void openDriverPage(int crashType)
{
    Util::openExternalLink(QUrl(QString::fromLatin1(graphicsVendorOf(crashType).driverPage)));
}
