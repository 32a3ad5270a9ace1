// The DLC option, package and edition drop-downs: what each shows and reports from the stored
// choice and the game's record, the fallbacks, the menus' rows and points, and the button's
// signals held back from the menu's opening until shortly after it hid.
#include "PanelsTest.h"

#include "dlcswitch/DlcSwitchView.h"
#include "sizeswitch/SizeSwitchView.h"
#include "volumeswitch/VolumeSwitchLightArrowView.h"
#include "volumeswitch/VolumeSwitchView.h"

#include "ControlStyle.h"
#include "KivSvgWidget.h"
#include "LogCapture.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "menu/KivMenu.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

namespace {

// Two static helpers serve the cases below: one reads a menu's rows back as text, the other
// measures a string so that eliding can be checked in pixels.
class SwitchViewsTest : public PanelsTest
{
protected:
    // The text of each menu row.
    static QStringList rowTexts(const QMenu *menu)
    {
        QStringList texts;
        for (QAction *action : menu->actions()) {
            // Each action must be a QWidgetAction whose default widget is a KivPureTextMenuItem:
            // static_cast does not check the type and the row is used without a null test, so pass
            // only menus built of such rows.
            const auto *row = qobject_cast<KivPureTextMenuItem *>(
                static_cast<QWidgetAction *>(action)->defaultWidget());
            // A row with a subtitle reads as "The classic realm | 2 GB", a row without one as its
            // text alone.
            texts << row->textLabel()->text()
                         + (row->subtitleLabel() ? " | " + row->subtitleLabel()->text()
                                                 : QString());
        }
        return texts;
    }

    // Width in pixels of the text at a pixel size of 14, measured apart from the view so that the
    // eliding test does not depend on the view's own sums.
    static int menuFaceWidth(const QString &text)
    {
        QFont font(QStringLiteral("Microsoft YaHei, Microsoft Sans Serif"));
        font.setPixelSize(14);
        return QFontMetrics(font).horizontalAdvance(text);
    }
};

TEST_F(SwitchViewsTest, EditionViewsShowTheStoredEditionElseTheDefaultWithoutStoringIt)
{
    // stored and defaultIndex are the inputs; title, gameId and index are what the view must then
    // show and report.
    struct Case
    {
        const char *name;
        int stored; // 0: nothing stored
        int defaultIndex;
        const char *title;
        int gameId;
        int index;
    };
    // With two editions the valid default indexes are 0 and 1: 2 lies past the end and -1 before
    // the start, so both fall to index 0, while 1 picks oakclassic.
    const Case cases[] = {
        {"nothing stored", 0, 0, "emberstone", 81, 0},
        {"nothing stored, default index 1", 0, 1, "oakclassic", 1, 1},
        {"81 stored whatever the default", 81, 1, "emberstone", 81, 0},
        {"1 stored", 1, 0, "oakclassic", 1, 1},
        {"default index 2 counts as 0", 0, 2, "emberstone", 81, 0},
        {"default index -1 counts as 0", 0, -1, "emberstone", 81, 0},
        {"an unknown edition stands for none", 5, 0, "emberstone", 81, 0},
    };
    // If both titles had the same translation, the label checks below could not tell one edition
    // from the other.
    ASSERT_NE(kivTr("emberstone"), kivTr("oakclassic"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Zero removes the key instead of storing 0, so the case starts with no choice at all;
        // v63CurrentVolume reads that as 0, which the last check on the view relies on.
        if (c.stored != 0)
            repository()->setV63CurrentVolume(c.stored);
        else
            settings::SettingsStore().remove(QStringLiteral("game/V63CurrentVolume"));
        VolumeSwitchView view(getMainWindow(), paramsOf(1));
        // The spy is attached after construction, so the one report counted is the one that
        // updateContent makes.
        QSignalSpy reports(&view, &VolumeSwitchView::pkgIndexChanged);
        view.updateContent(c.defaultIndex);
        ASSERT_EQ(reports.count(), 1);
        EXPECT_EQ(reports.at(0), (QVariantList{c.gameId, c.index}));
        EXPECT_EQ(view.mainLabel()->text(), kivTr(c.title));
        // A default that stands in is only displayed: the stored value stays as it was, even when
        // it is 5, the id of no edition.
        EXPECT_EQ(repository()->v63CurrentVolume(), c.stored);

        VolumeSwitchLightArrowView light(getMainWindow(), {});
        QSignalSpy lightReports(&light, &VolumeSwitchLightArrowView::pkgIndexChanged);
        light.viewModel().updateContent();
        // The native page's drop-down has no default index of its own: the first edition.
        EXPECT_EQ(lightReports.at(0).at(0).toInt(), c.stored == 1 ? 1 : 81);
    }
}

TEST_F(SwitchViewsTest, APickedEditionRowIsStoredAndReportedAtOnce)
{
    VolumeSwitchView view(getMainWindow(), paramsOf(81));
    view.show();
    QSignalSpy reports(&view, &VolumeSwitchView::pkgIndexChanged);
    view.click();
    // The click creates the menu before it returns, so the menu can be read without running the
    // event loop.
    KivMenu *menu = view.viewModel().menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowTexts(menu), (QStringList{kivTr("emberstone"), kivTr("oakclassic")}));
    EXPECT_TRUE(saveShot(menu, QStringLiteral("volume-switch-menu")));
    // Triggering the action stands for the user's pick. Row 1 is oakclassic with game id 1, so the
    // report is {1, 1}: the game id first, then the row's index.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(repository()->v63CurrentVolume(), 1);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0), (QVariantList{1, 1}));
    EXPECT_EQ(view.mainLabel()->text(), kivTr("oakclassic"));

    // Both views share one stored choice. The first half left edition 1 there, so picking row 0
    // here has to bring 81 back.
    VolumeSwitchLightArrowView light(getMainWindow(), {});
    light.show();
    QSignalSpy lightReports(&light, &VolumeSwitchLightArrowView::pkgIndexChanged);
    light.click();
    ASSERT_NE(light.viewModel().menu(), nullptr);
    EXPECT_TRUE(saveShot(light.viewModel().menu(), QStringLiteral("volume-light-arrow-menu")));
    light.viewModel().menu()->actions().at(0)->trigger();
    EXPECT_EQ(repository()->v63CurrentVolume(), 81);
    EXPECT_EQ(lightReports.count(), 1);
}

TEST_F(SwitchViewsTest, SwitchingToAnotherTitleLogsTheErrorAndChangesNothing)
{
    VolumeSwitchLightArrowView light(getMainWindow(), {});
    QSignalSpy reports(&light, &VolumeSwitchLightArrowView::pkgIndexChanged);
    LogCapture log;
    // 28 is the id of neither edition, so the call must end at the logged error, with no report
    // and nothing stored. The later call with 1 shows that the same view still switches after a
    // refusal.
    light.switchTo(28);
    EXPECT_TRUE(log.contains("[my] gameId 28 is not support multi volume")) << log.text();
    EXPECT_EQ(reports.count(), 0);
    // Looks for the key itself, because v63CurrentVolume gives 0 when nothing is stored and would
    // not show that the key is absent.
    EXPECT_FALSE(hasSetting(QStringLiteral("game/V63CurrentVolume")));
    light.switchTo(1);
    EXPECT_EQ(repository()->v63CurrentVolume(), 1);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toInt(), 1);
}

TEST_F(SwitchViewsTest, MenuPointsFromTheAnchor)
{
    const QPoint anchor(500, 400);
    const QSize hint(300, 172);
    // Both points put x at the anchor less the menu's width, 500 - 300 = 200. They differ in
    // height: the first lies 14 above the anchor's y, the second 140, which is 32 less than the
    // menu's height of 172.
    EXPECT_EQ(DlcSwitchViewModel::menuPoint(anchor, hint, 4), QPoint(200, 386));
    EXPECT_EQ(switchbutton::pointAbove(anchor, hint), QPoint(200, 260));
}

TEST_F(SwitchViewsTest, TheDlcViewShowsTheStoredOptionElseTheFirstAndReportsItsDlcs)
{
    fetchRecord(24);
    struct Case
    {
        const char *name;
        const char *stored;
        const char *shownName;
        QList<int> ids;
        const char *optionId;
    };
    // In game 24's record "base" holds no DLCs and "towns" holds two. "gone" is the id of no
    // option, so the first option is shown and reported in its place.
    const Case cases[] = {
        {"nothing stored", "", "Base game only", {}, "base"},
        {"a stored option", "towns", "Base game and towns", {2402, 2403}, "towns"},
        {"a vanished option falls back to the first", "gone", "Base game only", {}, "base"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        repository()->setDlcOptionId(24, QString::fromLatin1(c.stored));
        DlcSwitchView view(getMainWindow(), paramsOf(24));
        EXPECT_EQ(view.mainLabel()->text(), QLatin1String(c.shownName));
        QSignalSpy reports(&view, &DlcSwitchView::dlcIndexChanged);
        // The constructor has already filled the label, as checked above; this call makes the
        // report that the spy counts.
        view.viewModel().initData();
        ASSERT_EQ(reports.count(), 1);
        EXPECT_EQ(reports.at(0).at(0).value<QList<int>>(), c.ids);
        EXPECT_EQ(reports.at(0).at(1).toString(), QLatin1String(c.optionId));
        // The view stores nothing itself.
        EXPECT_EQ(repository()->dlcOptionId(24), QLatin1String(c.stored));
    }
}

TEST_F(SwitchViewsTest, ANewRecordReplacesTheOptionsAndShowsOneOnlyWhileNoDlcsAreChosen)
{
    fetchRecord(24);
    DlcSwitchView view(getMainWindow(), paramsOf(24));
    QSignalSpy reports(&view, &DlcSwitchView::dlcIndexChanged);
    // A copy, so the model's own entry keeps its options while the signal carries a record with a
    // single new one.
    AppInfo record = *games()->findEntry(24);
    record.dlc_options = {{"solo", "Solo pack", {2405}}};

    // With a DLC list stored, the new record still replaces the options, but nothing is reported
    // and the label keeps the old option's name.
    repository()->setDlcs(24, "[{\"app_content_id\":2402}]");
    emit games()->sigInstalledGame(record);
    EXPECT_EQ(view.viewModel().options().size(), 1u);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(view.mainLabel()->text(), QStringLiteral("Base game only"));

    AppInfo other = record;
    // The record of game 25 has no options: if the view took it for its own game, the count
    // checked below would drop from 1 to 0.
    other.app_id = 25;
    other.dlc_options = {};
    repository()->removeDlcs(24);
    emit games()->sigInstalledGame(other);
    EXPECT_EQ(view.viewModel().options().size(), 1u);

    // The same record as the first time, but the stored DLC list is gone by now, so its first
    // option is shown and reported.
    emit games()->sigInstalledGame(record);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(1).toString(), QStringLiteral("solo"));
    EXPECT_EQ(view.mainLabel()->text(), QStringLiteral("Solo pack"));
}

TEST_F(SwitchViewsTest, TheDlcMenuListsTheOptionsAndAPickedRowIsReported)
{
    fetchRecord(24);
    DlcSwitchView view(getMainWindow(), paramsOf(24));
    view.show();
    QSignalSpy reports(&view, &DlcSwitchView::dlcIndexChanged);
    view.click();
    KivMenu *menu = view.viewModel().menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowTexts(menu), (QStringList{"Base game only", "Base game and towns", "Everything"}));
    EXPECT_TRUE(saveShot(menu, QStringLiteral("dlc-switch-menu")));
    // Only the report and the label are checked here: PathAndDlcSelectWidget::onDlcChosen listens
    // to this signal and stores the option id and the DLC list.
    menu->actions().at(2)->trigger();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).value<QList<int>>(), (QList<int>{2402, 2403, 2404, 2405}));
    EXPECT_EQ(view.mainLabel()->text(), QStringLiteral("Everything"));
}

TEST_F(SwitchViewsTest, TheSizeViewShowsTheStoredPackageElseTheRecommendedOneNotStored)
{
    fetchRecord(1);
    fetchRecord(81);
    struct Case
    {
        const char *name;
        int gameId;
        const char *stored;
        const char *description;
        const char *size;
    };
    // Sizes appear in whole gigabytes, so 1.6 GiB reads "2 GB" and is not cut down to 1. "gone"
    // matches no package, which leaves the choice to the record's recommendation.
    const Case cases[] = {
        {"the stored package; 1.6 GiB shows whole", 1, "std", "The classic realm", "2 GB"},
        {"a vanished package: the recommended one", 1, "gone", "Every expansion", "3 GB"},
        {"another game's recommended package", 81, "gone", "Emberstone for small disks", "1 GB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        repository()->setPkgIndex(c.gameId, QString::fromLatin1(c.stored));
        SizeSwitchView view(getMainWindow(), paramsOf(c.gameId));
        EXPECT_EQ(view.mainLabel()->text(), QLatin1String(c.description));
        EXPECT_EQ(view.sizeLabel()->text(), QLatin1String(c.size));
        // The recommended package is not written back: "gone" must still be the stored index
        // afterwards.
        EXPECT_EQ(repository()->pkgIndex(c.gameId), QLatin1String(c.stored));
    }
}

TEST_F(SwitchViewsTest, WithoutAMatchingOrRecommendedPackageNothingIsShownOrReported)
{
    // A variant of the catalogue's record: no package is recommended.
    repository()->setGameInfo(
        1, QStringLiteral("{\"app_id\": 1, \"multi_pkg_support\": true, \"multi_pkg_info\": ["
                          "{\"pkg_desc\": \"A\", \"pkg_index\": \"a\", \"pkg_size\": 1},"
                          "{\"pkg_desc\": \"B\", \"pkg_index\": \"b\", \"pkg_size\": 2}]}"));
    // The index matches neither "a" nor "b" and neither package is recommended, so both ways of
    // finding one fail. Unlike the edition and DLC drop-downs, this one does not fall back to the
    // first entry but stays blank.
    repository()->setPkgIndex(1, QStringLiteral("gone"));
    SizeSwitchView view(getMainWindow(), paramsOf(1));
    QSignalSpy reports(&view, &SizeSwitchView::pkgIndexChanged);
    view.viewModel().updateContent();
    EXPECT_EQ(reports.count(), 0);
    EXPECT_TRUE(view.mainLabel()->text().isEmpty());
    EXPECT_TRUE(view.sizeLabel()->text().isEmpty());
}

TEST_F(SwitchViewsTest, ALongPackageDescriptionIsElidedToFit)
{
    fetchRecord(81);
    repository()->setPkgIndex(81, QStringLiteral("full"));
    SizeSwitchView view(getMainWindow(), paramsOf(81));
    const QString shown = view.mainLabel()->text();
    // U+2026 is the ellipsis character that Qt puts in when it elides text. Its presence proves
    // that the description was cut; the width check alone would also pass for a short one.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(menuFaceWidth(shown), 202);
    EXPECT_EQ(view.sizeLabel()->text(), QStringLiteral("4 GB"));
}

TEST_F(SwitchViewsTest, APickedPackageIsStoredAndShown)
{
    fetchRecord(1);
    repository()->setPkgIndex(1, QStringLiteral("std"));
    SizeSwitchView view(getMainWindow(), paramsOf(1));
    view.show();
    QSignalSpy reports(&view, &SizeSwitchView::pkgIndexChanged);
    view.click();
    KivMenu *menu = view.viewModel().menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowTexts(menu), (QStringList{"The classic realm | 2 GB", "Every expansion | 3 GB"}));
    EXPECT_TRUE(saveShot(menu, QStringLiteral("size-switch-menu")));
    // This view stores the pick itself. PathAndSizeSelectWidget depends on that when it reads the
    // package back from the repository on pkgIndexChanged.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(repository()->pkgIndex(1), QStringLiteral("all"));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(view.sizeLabel()->text(), QStringLiteral("3 GB"));
}

TEST_F(SwitchViewsTest, TheClickThatDismissesTheMenuOpensNothingALaterOneOpensIt)
{
    VolumeSwitchView view(getMainWindow(), paramsOf(81));
    view.show();
    view.click();
    // A QPointer becomes null if the menu is deleted, so the final comparison holds whether the
    // old menu is gone or still exists beside the new one.
    QPointer<KivMenu> first = view.viewModel().menu();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(view.styleSheet().contains("unfold_normal.svg"));

    first->hide();
    // The arrow folds at once; the click right after the hide reaches nothing.
    EXPECT_TRUE(view.styleSheet().contains("/fold_normal.svg"));
    view.click();
    // An unchanged pointer shows that the click built no second menu.
    EXPECT_EQ(view.viewModel().menu(), first.data());

    // Waits for the blocking itself to end, with 5 s as the upper limit, instead of a fixed delay;
    // qWaitFor processes events meanwhile, so the view can release its signals.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.signalsBlocked(); }, 5000));
    view.click();
    ASSERT_NE(view.viewModel().menu(), nullptr);
    EXPECT_NE(view.viewModel().menu(), first.data());
    EXPECT_TRUE(view.viewModel().menu()->isVisible());
}

} // namespace
