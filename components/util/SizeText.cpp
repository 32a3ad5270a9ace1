#include "SizeText.h"

#include <cmath>

namespace Util {

QString formatSize(qint64 bytes, int decimals)
{
    constexpr qint64 kGiB = 1073741824;
    constexpr qint64 kMiB = 1048576;
    const auto [unitBytes, unit] = bytes / kGiB > 0   ? std::pair(kGiB, " GB")
                                   : bytes / kMiB > 0 ? std::pair(kMiB, " MB")
                                                      : std::pair(qint64(1024), " KB");
    const QString text = QStringLiteral("%1.%2")
                             .arg(bytes / unitBytes)
                             .arg((bytes % unitBytes) * 1000 / unitBytes, 3, 10, QLatin1Char('0'));
    return QString::number(static_cast<double>(text.toFloat()), 'f', decimals)
           + QLatin1String(unit);
}

QString formatBytes(qint64 bytes, bool rounding)
{
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    for (int power = 4; power > 0; --power) {
        const double unitBytes = std::ldexp(1.0, 10 * power);
        if (value >= unitBytes) {
            value /= unitBytes;
            unit = power;
            break;
        }
    }
    if (!rounding)
        value = std::floor(value * 100) / 100;
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

qint64 parseSizeText(const QString &text)
{
    static const std::pair<const char *, int> units[] = {{" GB", 3}, {" MB", 2}, {" KB", 1}};
    for (const auto &[unit, powers] : units) {
        if (!text.contains(QLatin1String(unit)))
            continue;
        float value = QString(text).remove(QLatin1String(unit)).toFloat();
        for (int i = 0; i < powers; ++i)
            value *= 1024;
        // Beyond the byte count's range (infinity and "nan" too) the text names no size.
        const float limit = std::ldexp(1.0f, 63);
        if (!(value >= -limit && value < limit))
            return 0;
        return static_cast<qint64>(value);
    }
    return 0;
}

} // namespace Util
