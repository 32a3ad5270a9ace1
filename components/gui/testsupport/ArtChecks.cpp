#include "ArtChecks.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

QSet<QString> namedResourcePaths(const QStringList &folders)
{
    const QRegularExpression path(QStringLiteral(R"(:/[A-Za-z0-9_./-]+\.(svg|png|json|qss))"));
    QSet<QString> paths;
    for (const QString &folder : folders) {
        QDirIterator sources(
            folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qss")},
            QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const QString name = sources.next();
            if (QDir(folder).relativeFilePath(name).split(QLatin1Char('/')).contains(
                    QLatin1String("tests")))
                continue;
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto matches = path.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext())
                paths.insert(matches.next().captured(0));
        }
    }
    return paths;
}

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
