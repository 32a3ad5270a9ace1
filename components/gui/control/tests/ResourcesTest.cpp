// Every resource path the controls and the application style sheet name exists.
#include "ControlTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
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
        QDirIterator sources(QString::fromUtf8(folder),
                             {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qss")},
                             QDir::Files, QDirIterator::Subdirectories);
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

TEST_F(ResourcesTest, StyleSheetCarriesTheControlRules)
{
    const QString sheet = qApp->styleSheet();
    for (const char *selector : {"#feedbackButton", "#maxButton[isMax=\"true\"]", "#titleDockButton",
                                 "#moreGameButton", "#upgradeButton", "#menuItemTextLabel",
                                 "QMenu[blackbackground=\"true\"]", "#DarkText1", "#DarkText2"})
        EXPECT_TRUE(sheet.contains(QLatin1String(selector))) << selector;
}

} // namespace
