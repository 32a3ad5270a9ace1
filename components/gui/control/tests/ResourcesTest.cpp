// Every resource path the controls, the application style sheet and the main window's shell name
// exists.
#include "ControlTestSupport.h"
#include "ArtChecks.h"

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

class ResourcesTest : public ControlTest
{
};

// The folders whose sources name resource paths: the controls, the client's own controls (same
// resource file) and the main window's shell, whose art its own libraries hold.
QStringList sourceFolders()
{
    // The folders are fixed when the test is compiled, so the source tree has to be in place when
    // it runs.
    const QString gui = QString::fromUtf8(ZG_APP_SOURCE_DIR) + QStringLiteral("/gui");
    return {QString::fromUtf8(ZG_CONTROL_SOURCE_DIR), QString::fromUtf8(ZG_APP_CONTROL_SOURCE_DIR),
            gui + QStringLiteral("/mainwindow"), gui + QStringLiteral("/dockwidget"),
            gui + QStringLiteral("/tray")};
}

QSet<QString> namedPaths()
{
    // The set drops duplicates, so a path named in several sources is checked and reported once.
    return namedResourcePaths(sourceFolders());
}

// The client's resource files are built into its libraries, not into this binary: each path they
// give, with the source file it is made from.
QHash<QString, QString> clientResourceFiles()
{
    QHash<QString, QString> files;
    QDirIterator lists(QString::fromUtf8(ZG_APP_SOURCE_DIR), {QStringLiteral("*.qrc")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (lists.hasNext()) {
        QFile list(lists.next());
        // An ASSERT would not compile here, because it returns without a value from a function
        // that has to give one.
        EXPECT_TRUE(list.open(QIODevice::ReadOnly)) << list.fileName().toStdString();
        // Entries in a .qrc file are relative to the folder of that file.
        const QString base = QFileInfo(list).absolutePath() + QLatin1Char('/');
        QXmlStreamReader xml(&list);
        QString prefix;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
                // Makes "/svg", "/svg/" and a missing prefix join alike: "/svg" with
                // "svg/ic/a.svg" gives ":/svg/svg/ic/a.svg".
                if (!prefix.endsWith(QLatin1Char('/')))
                    prefix += QLatin1Char('/');
            } else if (xml.name() == QLatin1String("file")) {
                // Read before the text, since readElementText() moves the reader on to the end
                // tag, where the attributes are gone.
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                const QString source = xml.readElementText();
                // An alias replaces the name in the resource path only; the file on disk is still
                // found under its source name.
                files.insert(QLatin1Char(':') + prefix + (alias.isEmpty() ? source : alias),
                             base + source);
            }
        }
        // The loop also ends when the XML is malformed, so without this check a broken list would
        // just give fewer files.
        EXPECT_FALSE(xml.hasError()) << list.fileName().toStdString();
    }
    return files;
}

TEST_F(ResourcesTest, EveryNamedPathExistsAndDecodes)
{
    const QSet<QString> paths = namedPaths();
    const QHash<QString, QString> clientFiles = clientResourceFiles();
    // Guards against an empty scan: with wrong folders the loop below would have nothing to check
    // and would pass.
    ASSERT_GT(paths.size(), 40);
    ASSERT_GT(clientFiles.size(), 10);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // A resource in this binary comes first, then the source file of a client resource. An
        // unknown path gives an empty string.
        const QString file = QFile::exists(path) ? path : clientFiles.value(path);
        // A list can name a file that is no longer on disk, so a match in the table is not enough.
        if (file.isEmpty() || !QFile::exists(file)) {
            ADD_FAILURE() << "in no resource file";
            continue;
        }
        // The kind is judged by the resource path, as an alias may end differently from its
        // source. Names with other endings are only checked for existence.
        if (path.endsWith(QLatin1String(".svg"))) {
            EXPECT_TRUE(QSvgRenderer(file).isValid());
        } else if (path.endsWith(QLatin1String(".png"))) {
            EXPECT_FALSE(QImage(file).isNull());
        }
    }
}

TEST_F(ResourcesTest, VectorArtUsesColoursTheRendererReads)
{
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.svg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        // Qt's own resources appear under the same root and are not held to these rules.
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        ASSERT_TRUE(QFile(path).exists()) << path.toStdString();
        EXPECT_EQ(unreadableSvgColours(path), QStringList()) << path.toStdString();
        ++checked;
    }
    // Shows that the walk really found the art, since an empty one would pass every check inside
    // the loop.
    EXPECT_GT(checked, 40);

    // The tips' arrows continue their 85 % white bodies.
    for (const char *arrow : {":/svg/common/svg/common/tooltip_angle_right.svg",
                              ":/svg/common/svg/common/tooltip_angle_top.svg",
                              ":/svg/common/svg/common/tooltip_angle_down.svg"}) {
        SCOPED_TRACE(arrow);
        QSvgRenderer renderer(QString::fromLatin1(arrow));
        // Drawn at eight times its size so that the middle pixel lies well inside the arrow, away
        // from its smoothed edges.
        QImage image(renderer.defaultSize() * 8, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, which would show through the partly transparent
        // arrow.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        // rgb() leaves the alpha out, so the colour is compared by itself and the opacity in the
        // next check.
        EXPECT_EQ(centre.rgb(), qRgb(255, 255, 255));
        // 85 % of 255 is 216.75, so 217; the margin of 2 allows for rounding while drawing.
        EXPECT_NEAR(centre.alpha(), 217, 2);
    }
}

TEST_F(ResourcesTest, StyleSheetCarriesTheControlRules)
{
    const QString sheet = qApp->styleSheet();
    // A plain text search, so quotes and spacing must match the sheet exactly. It shows that a
    // rule is there, not that it applies.
    for (const char *selector :
         {"#feedbackButton", "#maxButton[isMax=\"true\"]", "#titleDockButton", "#moreGameButton",
          "#upgradeButton", "#menuItemTextLabel", "QMenu[blackbackground=\"true\"]", "#DarkText1",
          "#DarkText2"})
        EXPECT_TRUE(sheet.contains(QLatin1String(selector))) << selector;
}

} // namespace
