// Every resource path the T8 page's code names exists and decodes, and its vector art uses
// colours Qt's renderer reads.
#include "TarnfellTest.h"

#include "ArtChecks.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>

namespace {

using T8ResourcesTest = TarnfellTest;

} // namespace

TEST_F(T8ResourcesTest, EveryNamedPathExistsAndDecodes)
{
    const QSet<QString> paths
        = namedResourcePaths({QString::fromUtf8(ZG_TARNFELL_SOURCE_DIR)});
    ASSERT_GT(paths.size(), 20);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::exists(path));
        if (path.endsWith(QLatin1String(".svg")))
            EXPECT_TRUE(QSvgRenderer(path).isValid());
        else if (path.endsWith(QLatin1String(".png")))
            EXPECT_FALSE(QImage(path).isNull());
    }
}

TEST_F(T8ResourcesTest, VectorArtUsesColoursTheRendererReads)
{
    int checked = 0;
    for (const QString &root :
         {QStringLiteral(":/tarnfell"), QStringLiteral(":/svg/svg/text/tarnfell")}) {
        QDirIterator files(root, {QStringLiteral("*.svg")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            EXPECT_EQ(unreadableSvgColours(path), QStringList()) << path.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}
