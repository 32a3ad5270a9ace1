// The platform's public web site: "https://" and the live host of the environment table's
// "publicWebSite" role in the platform's data file.
#pragma once

#include <QString>

namespace Util {

// Empty, after an error line, when the data file has no usable environment table.
QString publicWebSite();

} // namespace Util
