// The Driftwing title's graphics settings over a real bin/Vexa.ini: what an empty file shows and
// gets written, a stored maximised mode kept, resolutions refused beyond the desktop, the screen
// size in device pixels, the presets, an unknown install folder, and the dialog's placing and drag.
#include "PanelsTest.h"

#include "GameSettings.h"

#include "FakeMonitors.h"
#include "MainWindow.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <map>

namespace {

// The tests act on the dialog through its widgets and through the ini file: writeVexa() prepares
// the file, vexa() reads back what the dialog left there. Several tests build the dialog more than
// once over the same file, so what one dialog wrote is the next one's input.
class GameSettingsTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        m_folder = installDriftwing();
        // At 96 DPI the ratio is 1, so device pixels and logical pixels agree unless a test sets
        // another screen.
        useScreen(QSize(1920, 1080), 96);
    }

    // The primary screen in device pixels at a DPI (144 for a ratio of 1.5).
    void useScreen(const QSize &pixels, int dpi)
    {
        // Assigning the list replaces every earlier monitor, so there is exactly one, with its top
        // left corner at the origin. A test that needs another screen calls this before it builds
        // its dialog.
        m_monitors->monitors = {{QStringLiteral("fake"), QRect(QPoint(0, 0), pixels),
                                 QRect(QPoint(0, 0), pixels), dpi}};
    }

    QString vexaPath() const { return m_folder + QStringLiteral("/bin/Vexa.ini"); }

    // Only the given keys change and the others stay in the file. A key such as
    // Engine/TerrainDetail lands in the group Engine.
    void writeVexa(const std::map<QString, QVariant> &values)
    {
        // The local object writes its pending changes when it is destroyed, so the file is
        // complete once the function returns.
        QSettings file(vexaPath(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            file.setValue(key, value);
    }

    // Values come back as text, so a boolean compares as "true" or "false" and a number as "14".
    // Keys inside a group keep its name in front, as in Engine/ObjectRange. The result is a copy
    // and does not follow later writes.
    std::map<QString, QString> vexa() const
    {
        QSettings file(vexaPath(), QSettings::IniFormat);
        std::map<QString, QString> values;
        for (const QString &key : file.allKeys())
            values[key] = file.value(key).toString();
        return values;
    }

    // The text must match an entry exactly, with spaces and a capital X: findText() gives -1
    // otherwise, and setCurrentIndex(-1) would clear the choice instead of failing.
    static void choose(GameSettings &dialog, const char *resolution)
    {
        dialog.resolutions()->setCurrentIndex(
            dialog.resolutions()->findText(QLatin1String(resolution)));
    }

    platform::FakeMonitorsScope m_monitors;

private:
    QString m_folder;
};

TEST_F(GameSettingsTest, AnEmptyFileShowsTheDefaultsAndBuildingWritesThem)
{
    // The dialog is never shown here; its construction alone fills the file.
    GameSettings dialog(getMainWindow());
    EXPECT_EQ(dialog.windowModes()->checkedId(), 0);
    EXPECT_EQ(dialog.resolutions()->currentText(), QStringLiteral("1024 X 768"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.level(i)->currentText(), QStringLiteral("中"));
        EXPECT_TRUE(dialog.level(i)->isEnabled());
    }
    // The whole map is compared, so an additional key would fail the test too. The render pipeline
    // and filter keys must therefore stay absent until a preset is clicked.
    const std::map<QString, QString> expected{
        {"fullscreen", "false"},     {"windowmode", "0"},          {"width", "1024"},
        {"height", "768"},           {"resolution", "1"},          {"Engine/TerrainDetail", "1"},
        {"Engine/ObjectRange", "1"}, {"Engine/ObjectDetail", "1"}, {"Engine/TextureQuality", "1"},
    };
    EXPECT_EQ(vexa(), expected);
}

TEST_F(GameSettingsTest, AStoredMaximisedModeIsShownAndKept)
{
    struct Case
    {
        const char *name;
        bool fullscreen;
        int windowMode;
        int checked;
    };
    // The maximised row has fullscreen false like the window row, so only windowmode tells the two
    // apart. Each row overwrites both keys of the row before.
    const Case cases[] = {
        {"maximised", false, 2, 2},
        {"full screen", true, 1, 1},
        {"window", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeVexa({{"fullscreen", c.fullscreen}, {"windowmode", c.windowMode}});
        GameSettings dialog(getMainWindow());
        EXPECT_EQ(dialog.windowModes()->checkedId(), c.checked);
        // Construction writes the settings back, as the empty file shows, so a mode the dialog
        // could not represent would be lost here.
        EXPECT_EQ(vexa()["windowmode"], QString::number(c.windowMode));
        EXPECT_EQ(vexa()["fullscreen"], c.fullscreen ? "true" : "false");
    }
}

TEST_F(GameSettingsTest, AWindowResolutionBeyondTheDesktopIsRefusedWithOneWarning)
{
    // Starts at exactly the size of the fake desktop, so both resolutions chosen below are too
    // large. Neither mode key is written, which leaves the dialog in window mode.
    writeVexa({{"resolution", 14}, {"width", 1920}, {"height", 1080}});
    GameSettings dialog(getMainWindow());
    dialog.show();
    // Taken after construction, because building the dialog adds the missing default keys; an
    // earlier copy would differ from the file without any choice being made.
    const std::map<QString, QString> before = vexa();
    choose(dialog, "2560 X 1600");
    ASSERT_NE(dialog.resolutionWarning(), nullptr);
    EXPECT_TRUE(dialog.resolutionWarning()->isVisible());
    EXPECT_EQ(dialog.resolutions()->currentText(), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(vexa(), before);
    // A QPointer turns null when its object is destroyed, so the comparison below also shows that
    // closing the warning did not delete it and that the second refusal reuses it.
    const QPointer<ResolutionWarning> first = dialog.resolutionWarning();
    first->close();
    choose(dialog, "2880 X 1800");
    EXPECT_EQ(dialog.resolutionWarning(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(vexa(), before);
}

TEST_F(GameSettingsTest, TheDesktopCountsInDevicePixels)
{
    // 1280 x 720 at a ratio of 1.5.
    useScreen(QSize(1920, 1080), 144);
    GameSettings dialog(getMainWindow());
    // Equal to the desktop in device pixels, so it is accepted. Measured against 1280 x 720 it
    // would be refused.
    choose(dialog, "1920 X 1080");
    EXPECT_EQ(vexa()["resolution"], "14");
    EXPECT_EQ(dialog.resolutionWarning(), nullptr);
    // The width fits and only the height, 1200 against 1080, is too large; one side is enough for
    // a refusal.
    choose(dialog, "1920 X 1200");
    EXPECT_NE(dialog.resolutionWarning(), nullptr);
    EXPECT_EQ(vexa()["resolution"], "14");
}

TEST_F(GameSettingsTest, FullScreenTakesTheDesktopsResolutionElse1280By800)
{
    struct Case
    {
        const char *name;
        QSize desktop;
        const char *shown;
        const char *width;
        const char *height;
        const char *code;
    };
    // The fallback of 1280 x 800 is larger than the 1000 x 700 desktop in both directions, so the
    // limit for window resolutions does not apply to full screen.
    const Case cases[] = {
        {"a listed desktop", {1920, 1080}, "1920 X 1080", "1920", "1080", "14"},
        {"an unlisted desktop", {1000, 700}, "1280 X 800", "1280", "800", "4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.desktop, 96);
        GameSettings dialog(getMainWindow());
        dialog.windowModes()->button(1)->click();
        EXPECT_EQ(dialog.resolutions()->currentText(), QLatin1String(c.shown));
        EXPECT_FALSE(dialog.resolutions()->isEnabled());
        EXPECT_EQ(vexa()["width"], c.width);
        EXPECT_EQ(vexa()["height"], c.height);
        EXPECT_EQ(vexa()["resolution"], c.code);
        EXPECT_EQ(vexa()["fullscreen"], "true");
        // Returns the file to window mode. The next row's dialog reads the same file and would
        // otherwise open in full screen, and its click would change nothing.
        dialog.windowModes()->button(0)->click();
    }
}

TEST_F(GameSettingsTest, ThePresetsSetTheLevelsAndTheRenderPipeline)
{
    GameSettings dialog(getMainWindow());
    dialog.show();
    // This preset sets all four levels to their first entry and locks them, and it is the one that
    // turns the pipeline key to True.
    dialog.preset(3)->click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.level(i)->currentIndex(), 0);
        EXPECT_FALSE(dialog.level(i)->isEnabled());
    }
    std::map<QString, QString> file = vexa();
    EXPECT_EQ(file["Engine/TerrainDetail"], "0");
    EXPECT_EQ(file["Engine/TextureQuality"], "0");
    EXPECT_EQ(file["Engine/UseNewRenderPipeline"], "True");
    EXPECT_EQ(file["Engine/AntiAliasing"], "0");
    EXPECT_EQ(file["Engine/TexFilterType"], "0");
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("game-settings-ultra")));

    dialog.preset(0)->click();
    // Read again after each click, since the map holds the values of the earlier call.
    file = vexa();
    EXPECT_EQ(file["Engine/UseNewRenderPipeline"], "False");
    EXPECT_EQ(file["Engine/AntiAliasing"], "0") << "the key was there: only the pipeline changes";
    EXPECT_EQ(file["Engine/ObjectDetail"], "2");
    EXPECT_TRUE(dialog.level(0)->isEnabled());

    // Without the pipeline key an ordinary preset also writes the ordinary filters.
    QSettings(vexaPath(), QSettings::IniFormat).remove(QStringLiteral("Engine"));
    // The temporary settings object above is gone by now, so its removal has taken effect.
    // Removing a group drops every key in it, the four levels included.
    dialog.preset(1)->click();
    file = vexa();
    EXPECT_EQ(file["Engine/UseNewRenderPipeline"], "False");
    EXPECT_EQ(file["Engine/AntiAliasing"], "2");
    EXPECT_EQ(file["Engine/TexFilterType"], "1");
}

TEST_F(GameSettingsTest, AnUnknownInstallFolderReadsDefaultsAndWritesNothing)
{
    // Must come before the dialog is built, because construction would already write the file in
    // the known folder.
    repository()->setInstallPath(43, QString());
    GameSettings dialog(getMainWindow());
    dialog.preset(3)->click();
    EXPECT_EQ(dialog.resolutions()->currentText(), QStringLiteral("1024 X 768"));
    // The path still names the folder from SetUp(), so this looks where the file would have
    // appeared.
    EXPECT_FALSE(QFile::exists(vexaPath()));
}

TEST_F(GameSettingsTest, ShowingCentresOnTheContentAndReadsTheFileAgainAndTheTitleBarDrags)
{
    GameSettings dialog(getMainWindow());
    // Written after construction, when the dialog has already read the default level 1; index 2
    // can only show up if showDialog() reads the file again.
    writeVexa({{"Engine/TerrainDetail", 2}});
    dialog.showDialog();
    const QRect content = getMainWindow()->contentGeometry();
    // The dialog is 740 x 660, and half of the spare room goes on each side: a content width of
    // 1000 would give an offset of (1000 - 740) / 2 = 130.
    EXPECT_EQ(dialog.pos(), QPoint(content.x() + (content.width() - 740) / 2,
                                   content.top() + (content.height() - 660) / 2));
    EXPECT_EQ(dialog.level(0)->currentIndex(), 2);
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("game-settings-window-mode")));

    const QPoint start = dialog.pos();
    // Translated into the dialog's coordinates, because the events are sent to the dialog and not
    // to the title bar.
    const QPoint grip = dialog.titleBar()->mapTo(&dialog, QPoint(200, 20));
    QTest::mousePress(&dialog, Qt::LeftButton, {}, grip);
    // A move event names no changed button but lists the left one as held, as during a real drag.
    // Local and global position are shifted by the same 30 and 12 pixels, the distance the dialog
    // must travel.
    QMouseEvent move(QEvent::MouseMove, grip + QPoint(30, 12),
                     dialog.mapToGlobal(grip) + QPoint(30, 12), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, grip + QPoint(30, 12));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 12));
}

} // namespace
