// Byte counts as the texts the player sees, and back.
#pragma once

#include <QString>

namespace Util {

// KB below 1 MiB, MB below 1 GiB, else GB: the whole units plus the remainder in thousandths,
// written with `decimals` decimals and the unit after a blank ("1.50 GB").
QString formatSize(qint64 bytes, int decimals);

// B below 1 KiB, then KB, MB, GB, TB (powers of 1024), always with two decimals: cut down to
// hundredths, or rounded to them with `rounding` ("1023.99 KB" / "1024.00 KB").
QString formatBytes(qint64 bytes, bool rounding);

// Reads "<number> GB", " MB" or " KB" (the unit after a blank, in upper case) back into bytes,
// cut to a whole number; 0 for any other text and for a size beyond the range of qint64.
qint64 parseSizeText(const QString &text);

} // namespace Util
