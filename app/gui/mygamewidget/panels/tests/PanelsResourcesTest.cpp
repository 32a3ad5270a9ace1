// Every picture the panels name is shipped and decodes, at its designed size where it has one;
// the panels' own drawings use only colours the SVG renderer reads.
#include "PanelsTest.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSize>
#include <QSvgRenderer>

namespace {

// Adds nothing of its own, but the base is needed: its suite set-up calls initPanelsResources
// before the ":/" paths are opened.
class PanelsResourcesTest : public PanelsTest
{
};

TEST_F(PanelsResourcesTest, EveryNamedPictureExistsAndDecodesAtItsSize)
{
    struct Art
    {
        QString path;
        QSize size; // empty: any
    };
    std::vector<Art> art;
    // The switch backgrounds follow one naming pattern, so their paths are built: 2 folders, 2
    // states and 3 looks make 12 pictures. The size belongs to the folder, so a fold and an unfold
    // picture must have equal dimensions.
    for (const auto &[folder, size] :
         {std::pair{"sizeswitch", QSize(230, 26)}, std::pair{"volumeswitch", QSize(222, 32)}}) {
        for (const char *state : {"fold", "unfold"}) {
            for (const char *look : {"normal", "hover", "press"})
                art.push_back(
                    {QStringLiteral(":/svg/svg/mygame/%1/%2_%3.svg").arg(folder, state, look),
                     size});
        }
    }
    // An entry with {} for its size must still exist and decode; it merely skips the size
    // comparison. Give a new picture its size here when the panels' layout counts on it.
    const Art fixed[] = {
        {":/png/icon/mygame/path_to_show_normal.png", {230, 26}},
        {":/png/icon/mygame/path_to_show_hover.png", {230, 26}},
        {":/png/icon/mygame/path_to_show_press.png", {230, 26}},
        {":/tarnfell/icon/tarnfell/path_title.png", {70, 22}},
        {":/tarnfell/icon/tarnfell/path_to_show_normal.png", {216, 26}},
        {":/tarnfell/icon/tarnfell/path_to_show_hover.png", {216, 26}},
        {":/tarnfell/icon/tarnfell/path_to_show_press.png", {216, 26}},
        {":/png/icon/mygame/v63/emberstone_normal.png", {146, 136}},
        {":/png/icon/mygame/v63/emberstone_hover.png", {146, 136}},
        {":/png/icon/mygame/v63/emberstone_pressed.png", {146, 136}},
        {":/png/icon/mygame/v63/oak_normal.png", {148, 136}},
        {":/png/icon/mygame/v63/oak_hover.png", {148, 136}},
        {":/png/icon/mygame/v63/oak_pressed.png", {148, 136}},
        {":/svg/svg/account/ic_switch_normal.svg", {290, 32}},
        {":/svg/svg/account/ic_switch_hover.svg", {290, 32}},
        {":/svg/svg/account/ic_switch_press.svg", {290, 32}},
        {":/svg/svg/account/ic_switch.svg", {16, 16}},
        {":/svg/svg/mygame/ic_repostion_game_bg.svg", {192, 26}},
        {":/svg/svg/mygame/nubo_icon.svg", {18, 18}},
        {":/svg/svg/mygame/server_list_down.svg", {16, 16}},
        {":/svg/svg/mygame/server_list_up.svg", {16, 16}},
        {":/svg/svg/ic/ic_repeat.svg", {}},
        {":/svg/svg/ic/ic_branch_close.svg", {}},
        {":/svg/svg/ic/ic_branch_openup.svg", {}},
        {":/svg/svg/ic/ic_check.svg", {16, 16}},
        {":/svg/svg/mygame/dot_normal.svg", {}},
        {":/svg/svg/mygame/dot_hight.svg", {}},
        {":/svg/svg/mygame/tooltip_angle_down.svg", {}},
        {":/svg/svg/notification/mygame_news_circle.svg", {}},
        {":/svg/svg/vsep/vert_separator_black.svg", {}},
        {":/svg/svg/socials/default.svg", {}},
        {":/svg/svg/socials/hover.svg", {}},
        {":/svg/svg/socials/press.svg", {}},
        {":/tarnfell/icon/tarnfell/social_bg_normal.png", {}},
        {":/tarnfell/icon/tarnfell/social_bg_hover.png", {}},
        {":/png/icon/slideview/tab_normal.png", {}},
        {":/svg/svg/volume/volume_normal.svg", {}},
        {":/svg/svg/volume/volume_hover.svg", {}},
        {":/svg/svg/volume/silent_normal.svg", {}},
        {":/svg/svg/volume/silent_hover.svg", {}},
        {":/png/icon/webview/pattern.png", {}},
        {":/png/icon/webview/light.png", {}},
        {":/png/icon/slideview/tab_hover.png", {}},
        {":/png/icon/slideview/tab_selected.png", {}},
        {":/png/icon/quickAccess/quickAccess_normal.png", {}},
        {":/png/icon/quickAccess/quickAccess_hover.png", {}},
        {":/png/icon/quickAccess/quickAccess_press.png", {}},
        {":/png/icon/quickAccess/quickAccess_hight_normal.png", {}},
        {":/png/icon/quickAccess/quickAccess_hight_hover.png", {}},
        {":/png/icon/quickAccess/quickAccess_hight_press.png", {}},
        {":/png/icon/quickAccess/quickAccess_more_normal.png", {}},
        {":/png/icon/quickAccess/quickAccess_more_hover.png", {}},
        {":/png/icon/quickAccess/quickAccess_more_press.png", {}},
    };
    art.insert(art.end(), std::begin(fixed), std::end(fixed));
    // Finds a fill or stroke value that is not allowed, so a match means failure. "#16171A",
    // "none" and lower-case names such as "white" pass. "#FFF", "#16171AFF" and "rgba(0,0,0,0.5)"
    // match, because the closing quote is part of each allowed form. The equals sign must follow
    // the word directly, which leaves stroke-width out of it.
    const QRegularExpression colour(
        QStringLiteral(R"((fill|stroke)="(?!#[0-9A-Fa-f]{6}"|none"|[a-z]+")[^"]*")"));
    for (const Art &a : art) {
        // Adds the path to the failures below, which would otherwise not tell which picture of the
        // long list was meant.
        SCOPED_TRACE(a.path.toStdString());
        const QString &path = a.path;
        // A missing file ends the whole test here, while a wrong size or colour is recorded and
        // the loop goes on to the next picture.
        ASSERT_TRUE(QFile::exists(path));
        QSize size;
        if (path.endsWith(QLatin1String(".svg"))) {
            QSvgRenderer renderer(path);
            EXPECT_TRUE(renderer.isValid());
            // An SVG has no pixels to measure, so the size the document declares is taken without
            // drawing it.
            size = renderer.defaultSize();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The file's text is searched as well, because isValid speaks of the document as a
            // whole and not of single colours.
            EXPECT_FALSE(colour.match(QString::fromUtf8(file.readAll())).hasMatch());
        } else {
            const QImage image(path);
            // QImage reports bytes it cannot decode as a null image. Its size is then 0 x 0, so a
            // picture with an expected size fails the comparison below too.
            EXPECT_FALSE(image.isNull());
            size = image.size();
        }
        // A default QSize is -1 x -1 and counts as empty, which is how the {} entries get past
        // this check.
        if (!a.size.isEmpty()) {
            EXPECT_EQ(size, a.size);
        }
    }
}

} // namespace
