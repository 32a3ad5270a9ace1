#include "VectorArt.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>

bool svgReadsColour(const QString &value)
{
    static const QRegularExpression rgb(
        QStringLiteral(R"(^rgb\(\s*\d+\s*,\s*\d+\s*,\s*\d+\s*\)$)"));
    return value == QLatin1String("none") || value == QLatin1String("currentColor")
           || value.startsWith(QLatin1String("url(")) || rgb.match(value).hasMatch()
           || QColor::isValidColor(value);
}

QStringList unreadableSvgColours(const QString &path)
{
    static const QRegularExpression colour(
        QStringLiteral(R"((?:fill|stroke|stop-color|color)\s*(?:=\s*"|:\s*)([^";]+))"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList unreadable;
    auto matches = colour.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) {
        const QString value = matches.next().captured(1).trimmed();
        if (!svgReadsColour(value))
            unreadable << value;
    }
    return unreadable;
}
