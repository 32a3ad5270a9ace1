// Every picture the panels name exists in the client's resources and decodes; the panels' own
// drawings use only colours the SVG renderer reads.
#include "PanelTest.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

class PanelsResourcesTest : public PanelTest
{
};

TEST_F(PanelsResourcesTest, EveryNamedPictureExistsAndDecodes)
{
    const char *const paths[] = {
        ":/svg/svg/mygame/dot_normal.svg",
        ":/svg/svg/mygame/dot_hight.svg",
        ":/svg/svg/mygame/tooltip_angle_down.svg",
        ":/svg/svg/notification/mygame_news_circle.svg",
        ":/svg/svg/vsep/vert_separator_black.svg",
        ":/svg/svg/socials/default.svg",
        ":/svg/svg/socials/hover.svg",
        ":/svg/svg/socials/press.svg",
        ":/tarnfell/icon/tarnfell/social_bg_normal.png",
        ":/tarnfell/icon/tarnfell/social_bg_hover.png",
        ":/png/icon/slideview/tab_normal.png",
        ":/svg/svg/volume/volume_normal.svg",
        ":/svg/svg/volume/volume_hover.svg",
        ":/svg/svg/volume/silent_normal.svg",
        ":/svg/svg/volume/silent_hover.svg",
        ":/png/icon/webview/pattern.png",
        ":/png/icon/webview/light.png",
        ":/png/icon/slideview/tab_hover.png",
        ":/png/icon/slideview/tab_selected.png",
        ":/png/icon/quickAccess/quickAccess_normal.png",
        ":/png/icon/quickAccess/quickAccess_hover.png",
        ":/png/icon/quickAccess/quickAccess_press.png",
        ":/png/icon/quickAccess/quickAccess_hight_normal.png",
        ":/png/icon/quickAccess/quickAccess_hight_hover.png",
        ":/png/icon/quickAccess/quickAccess_hight_press.png",
        ":/png/icon/quickAccess/quickAccess_more_normal.png",
        ":/png/icon/quickAccess/quickAccess_more_hover.png",
        ":/png/icon/quickAccess/quickAccess_more_press.png",
    };
    const QRegularExpression colour(
        QStringLiteral(R"((fill|stroke)="(?!#[0-9A-Fa-f]{6}"|none"|[a-z]+")[^"]*")"));
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        const QString name = QString::fromLatin1(path);
        ASSERT_TRUE(QFile::exists(name));
        if (name.endsWith(QLatin1String(".svg"))) {
            EXPECT_TRUE(QSvgRenderer(name).isValid());
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(colour.match(QString::fromUtf8(file.readAll())).hasMatch());
        } else {
            EXPECT_FALSE(QImage(name).isNull());
        }
    }
}

} // namespace
