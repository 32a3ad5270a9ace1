// The two edition choices of title V63 beside the install selector: the picture buttons, whose
// every display is a click that reports and stores, and the native page's titled drop-down.
#include "PanelsTest.h"

#include "SwitchStyleVolumeSelectView.h"
#include "VolumeSelectView.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds nothing to PanelsTest and only gives these tests a suite name of their own.
class EditionSelectorsTest : public PanelsTest
{
};

// Counts the presses that reach the selector's parent.
class PressCounter : public QWidget
{
public:
    using QWidget::QWidget;
    // Stays 0 as long as the selector accepts the press, because Qt hands an ignored mouse press
    // on to the parent widget.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

TEST_F(EditionSelectorsTest, ThePictureButtonsShowTheStoredEditionByClickingIt)
{
    struct Case
    {
        const char *name;
        int stored;
        int reported;
    };
    const Case cases[] = {{"nothing stored", 0, 81}, {"1 stored", 1, 1}, {"81 stored", 81, 81}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first row has to run before the others, since updateContent() stores an edition and
        // the repository is not reset between rows.
        if (c.stored)
            repository()->setV63CurrentVolume(c.stored);
        SwitchStyleVolumeSelectView selector(1, getMainWindow());
        // Checked even when 1 is stored: the stored edition has no effect on the buttons until
        // updateContent() runs.
        EXPECT_TRUE(selector.emberStoneButton()->property("CheckStatus").toBool());
        // The spy is attached after construction, so the single signal counted below belongs to
        // updateContent().
        QSignalSpy changed(&selector, &SwitchStyleVolumeSelectView::selectChanged);
        selector.updateContent();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toInt(), c.reported);
        EXPECT_EQ(repository()->v63CurrentVolume(), c.reported);
        EXPECT_EQ(selector.oakClassicButton()->property("CheckStatus").toBool(), c.reported == 1);
        EXPECT_EQ(selector.emberStoneButton()->property("CheckStatus").toBool(), c.reported == 81);
    }
}

TEST_F(EditionSelectorsTest, ClicksReportAgainAndOtherIdsDoNothing)
{
    SwitchStyleVolumeSelectView selector(1, getMainWindow());
    selector.show();
    QSignalSpy changed(&selector, &SwitchStyleVolumeSelectView::selectChanged);
    // Clicking the same edition twice must give two signals, as a click is not compared with the
    // stored value.
    selector.clickVolume(81);
    selector.clickVolume(81);
    EXPECT_EQ(changed.count(), 2);
    selector.clickVolume(5);
    EXPECT_EQ(changed.count(), 2);
    // This goes through the button itself instead of clickVolume(), and is the third signal, hence
    // index 2 below.
    QTest::mouseClick(selector.oakClassicButton(), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 1);
    EXPECT_EQ(repository()->v63CurrentVolume(), 1);
    EXPECT_TRUE(saveShot(&selector, QStringLiteral("edition-picture-buttons")));
}

TEST_F(EditionSelectorsTest, APressOnTheStripBesideThePicturesStaysInTheSelector)
{
    // Declared before the selector so that the selector is destroyed first; a parent destroyed
    // earlier would delete its child, which lives on the stack.
    PressCounter parent(getMainWindow());
    parent.resize(400, 200);
    SwitchStyleVolumeSelectView selector(1, &parent);
    parent.show();
    QSignalSpy changed(&selector, &SwitchStyleVolumeSelectView::selectChanged);
    // Press and release at the same point make a complete click at the left edge, which must
    // neither reach the parent nor choose an edition.
    QTest::mousePress(&selector, Qt::LeftButton, {}, QPoint(1, 60));
    QTest::mouseRelease(&selector, Qt::LeftButton, {}, QPoint(1, 60));
    EXPECT_EQ(parent.presses, 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(EditionSelectorsTest, TheTitledDropDownSwitchesOnlyBetweenTheTwoEditions)
{
    const auto host = darkHost();
    VolumeSelectView selector(1, host.get());
    selector.show();
    QSignalSpy changed(&selector, &VolumeSelectView::selectChanged);
    LogCapture log;
    // The refused id comes first, so the one signal counted after the next switch can only come
    // from 81.
    selector.switchTo(28);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(log.contains("[my] gameId 28 is not support multi volume"));
    selector.switchTo(81);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 81);
    EXPECT_EQ(repository()->v63CurrentVolume(), 81);
    EXPECT_TRUE(saveShot(host.get(), QStringLiteral("edition-drop-down")));
}

} // namespace
