/*
 * Reads a text file into a list of lines, from a folder that callers can replace through the
 * reference folder() returns.
 */
#include "HardwareLists.h"

#include <QFile>
#include <QRegularExpression>

namespace fsm {

QString &HardwareLists::folder()
{
    static QString path = QStringLiteral(":/config/config/37");
    return path;
}

QStringList HardwareLists::read(const QString &fileName)
{
    QFile file(folder() + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Splitting at either character leaves empty pieces between paired breaks, which
    // SkipEmptyParts drops.
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    return QString::fromUtf8(file.readAll()).split(lineBreak, Qt::SkipEmptyParts);
}

} // namespace fsm
