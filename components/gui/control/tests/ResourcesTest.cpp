// Every resource path the controls and the application style sheet name exists.
#include "ControlTestSupport.h"

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

namespace {

class ResourcesTest : public ControlTest
{
};

QSet<QString> namedPaths()
{
    const QRegularExpression path(QStringLiteral(R"(:/[A-Za-z0-9_./-]+\.(svg|png|json|qss))"));
    QSet<QString> paths;
    // The client's own controls use the same resource file.
    for (const char *folder : {ZG_CONTROL_SOURCE_DIR, ZG_APP_CONTROL_SOURCE_DIR}) {
        QDirIterator sources(
            QString::fromUtf8(folder),
            {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qss")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto matches = path.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext())
                paths.insert(matches.next().captured(0));
        }
    }
    return paths;
}

TEST_F(ResourcesTest, EveryNamedPathExistsAndDecodes)
{
    const QSet<QString> paths = namedPaths();
    ASSERT_GT(paths.size(), 40);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::exists(path));
        if (path.endsWith(QLatin1String(".svg"))) {
            EXPECT_TRUE(QSvgRenderer(path).isValid());
        } else if (path.endsWith(QLatin1String(".png"))) {
            EXPECT_FALSE(QImage(path).isNull());
        }
    }
}

// Qt's SVG renderer reads colours as names, #hex or rgb(); anything else (rgba(), hsl()) paints
// black.
bool svgReadsColour(const QString &value)
{
    static const QRegularExpression rgb(
        QStringLiteral(R"(^rgb\(\s*\d+\s*,\s*\d+\s*,\s*\d+\s*\)$)"));
    return value == QLatin1String("none") || value == QLatin1String("currentColor")
           || value.startsWith(QLatin1String("url(")) || rgb.match(value).hasMatch()
           || QColor::isValidColor(value);
}

TEST_F(ResourcesTest, VectorArtUsesColoursTheRendererReads)
{
    const QRegularExpression colour(
        QStringLiteral(R"((?:fill|stroke|stop-color|color)\s*(?:=\s*"|:\s*)([^";]+))"));
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.svg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        auto matches = colour.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString value = matches.next().captured(1).trimmed();
            EXPECT_TRUE(svgReadsColour(value)) << path.toStdString() << ": " << value.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);

    // The tips' arrows continue their 85 % white bodies.
    for (const char *arrow : {":/svg/common/svg/common/tooltip_angle_right.svg",
                              ":/svg/common/svg/common/tooltip_angle_top.svg",
                              ":/svg/common/svg/common/tooltip_angle_down.svg"}) {
        SCOPED_TRACE(arrow);
        QSvgRenderer renderer(QString::fromLatin1(arrow));
        QImage image(renderer.defaultSize() * 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_EQ(centre.rgb(), qRgb(255, 255, 255));
        EXPECT_NEAR(centre.alpha(), 217, 2);
    }
}

TEST_F(ResourcesTest, StyleSheetCarriesTheControlRules)
{
    const QString sheet = qApp->styleSheet();
    for (const char *selector :
         {"#feedbackButton", "#maxButton[isMax=\"true\"]", "#titleDockButton", "#moreGameButton",
          "#upgradeButton", "#menuItemTextLabel", "QMenu[blackbackground=\"true\"]", "#DarkText1",
          "#DarkText2"})
        EXPECT_TRUE(sheet.contains(QLatin1String(selector))) << selector;
}

} // namespace
