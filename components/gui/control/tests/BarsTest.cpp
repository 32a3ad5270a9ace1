/*
 * Checks the progress bars and the radio group by what they leave behind: style sheet text, the
 * dot's position, signal counts and grabbed pixels. The single-bar tests mostly fix a width, show
 * the bar, set a value and search the generated sheet, so the expected strings depend on width and
 * value together. The disabled radio look is checked on a rendered helper window, sampled at
 * chosen points. The widgets are built anew inside each test.
 */
#include "ControlTestSupport.h"
#include "KivProgressBar.h"

#include <QButtonGroup>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

class BarsTest : public ControlTest
{
};

// Cuts the sheet from the first ::chunk selector to its end, so a corner radius written in an
// earlier rule cannot satisfy a check meant for the filled part.
QString chunkOf(const QString &sheet)
{
    return sheet.mid(sheet.indexOf(QLatin1String("::chunk")));
}

TEST_F(BarsTest, HalfFullBarFadesOverItsLast32PixelsWithTheDotAtTheEnd)
{
    KivProgressBar bar;
    bar.setFixedSize(200, 12);
    bar.show();
    bar.setStyleKey(QStringLiteral("#1B91FF"));
    // Half of 200 px fills F = 100 px. The fade covers the last 32, so it starts at (100 - 32) /
    // 100 = 0.68 of the chunk. The dot's left edge is at 94, 6 px short of the fill's end.
    bar.setValue(50);
    const QString sheet = bar.bar()->styleSheet();
    EXPECT_TRUE(sheet.contains(QLatin1String("qlineargradient(x1: 0.68, y1: 0, x2: 1, y2: 0, "
                                             "stop: 0 #1B91FF, stop: 1 #FFFFFF)")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QLatin1String("border-top-left-radius: 3px 3px;")));
    EXPECT_TRUE(sheet.contains(QLatin1String("border-top-right-radius: 3px 3px;")));
    EXPECT_TRUE(bar.dot()->isVisible());
    EXPECT_EQ(bar.dot()->pos(), QPoint(94, 3));
}

TEST_F(BarsTest, SmallValuesRoundTheEndsLess)
{
    // At 200 px one step of value fills 2 px, so the cases cover fills of 0, 2, 4 and 6 px. The
    // right end is square up to 2 px, has a 2 px radius at 4 and the full 3 px at 6, where the dot
    // shows too.
    struct Case
    {
        int value, left, right;
        bool dot;
    } cases[] = {{0, 2, 0, false}, {1, 2, 0, false}, {2, 2, 2, false}, {3, 3, 3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        KivProgressBar bar;
        bar.setFixedSize(200, 12);
        bar.show();
        bar.setValue(c.value);
        const QString chunk = chunkOf(bar.bar()->styleSheet());
        EXPECT_TRUE(chunk.contains(QStringLiteral("border-top-left-radius: %1px").arg(c.left)));
        EXPECT_TRUE(chunk.contains(QStringLiteral("border-top-right-radius: %1px").arg(c.right)));
        EXPECT_EQ(bar.dot()->isVisible(), c.dot);
    }
}

TEST_F(BarsTest, GradientStartsAtZeroUpTo32FilledPixels)
{
    // The fade starts at (F - 32) / F: 0 for F = 32 and 1 / 33 = 0.030303 for F = 33. The comma in
    // the searched text ends the number, so "x1: 0," cannot match "x1: 0.030303,".
    struct Case
    {
        int width;
        const char *x1;
    } cases[] = {{64, "x1: 0,"}, {66, "x1: 0.030303,"}}; // F = 32 and F = 33 at 50
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        KivProgressBar bar;
        bar.setFixedSize(c.width, 12);
        bar.show();
        bar.setValue(50);
        EXPECT_TRUE(bar.bar()->styleSheet().contains(QLatin1String(c.x1)))
            << bar.bar()->styleSheet().toStdString();
    }
}

TEST_F(BarsTest, RestylesOnlyOnAChangedValue)
{
    KivProgressBar first;
    KivProgressBar second;
    EXPECT_TRUE(first.bar()->styleSheet().isEmpty());
    first.setValue(0); // the first value always restyles
    EXPECT_FALSE(first.bar()->styleSheet().isEmpty());
    // A marker sheet replaces the generated one. If a repeated value restyled the bar, the marker
    // would be overwritten.
    first.bar()->setStyleSheet(QStringLiteral("/* untouched */"));
    first.setValue(0);
    EXPECT_EQ(first.bar()->styleSheet(), QStringLiteral("/* untouched */"));
    second.setValue(0); // each bar keeps its own last value
    EXPECT_FALSE(second.bar()->styleSheet().isEmpty());
    first.setValue(10);
    EXPECT_NE(first.bar()->styleSheet(), QStringLiteral("/* untouched */"));
}

TEST_F(BarsTest, TwoLayerBarRestylesOnlyTheDarkBar)
{
    KivTwoProgressBar bar(QStringLiteral("#1B91FF"), QStringLiteral("#0F3A66"));
    // Snapshots from before a value is set. setProgressValue goes to the light bar as a plain
    // value, so neither sheet may change; setValue drives the dark bar by rewriting its sheet.
    const QString light = bar.lightBar()->styleSheet();
    const QString dark = bar.darkBar()->styleSheet();
    bar.setProgressValue(70);
    EXPECT_EQ(bar.lightBar()->value(), 70);
    EXPECT_EQ(bar.lightBar()->styleSheet(), light);
    EXPECT_EQ(bar.darkBar()->styleSheet(), dark);
    // A value of 1 gives the square right end of small fills, in the first constructor colour. The
    // dark bar is a child of the light one, so it is painted on top of it.
    bar.setValue(1);
    const QString chunk = chunkOf(bar.darkBar()->styleSheet());
    EXPECT_TRUE(chunk.contains(QLatin1String("background: #1B91FF;")));
    EXPECT_TRUE(chunk.contains(QLatin1String("border-top-right-radius: 0px 3px;")));
    EXPECT_EQ(bar.darkBar()->parentWidget(), bar.lightBar());
}

TEST_F(BarsTest, RadioGroupReportsOneIndexPerChange)
{
    KivRadioGroupWidget group({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QSignalSpy clicked(&group, &KivRadioGroupWidget::clickedAtIndex);
    // Three buttons have indexes 0 to 2, so 3 and -1 fall just outside and must neither check a
    // button nor send a signal.
    group.setChecked(3, true);
    group.setChecked(-1, true);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(group.group()->checkedButton(), nullptr);

    group.setChecked(1, true);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    group.setChecked(2, true); // two toggles, one report
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 2);
    // The checkstatus property has to follow both toggles: cleared on the button that lost the
    // check, set on the one that gained it.
    EXPECT_FALSE(group.group()->buttons().at(1)->property("checkstatus").toBool());
    EXPECT_TRUE(group.group()->buttons().at(2)->property("checkstatus").toBool());

    group.setEnabled(false);
    for (QAbstractButton *button : group.group()->buttons())
        EXPECT_FALSE(button->isEnabled());
}

// The radio indicators of a group inside a dialog that styles itself, sampled at the indicator's
// centre and at the middle of the button (which the labels leave empty).
struct RadioHost
{
    RadioHost()
    {
        host.setObjectName(QStringLiteral("radioHost"));
        host.setStyleSheet(QStringLiteral("#radioHost{background:#1c1d22}"));
        host.setAttribute(Qt::WA_StyledBackground);
        auto *layout = new QVBoxLayout(&host);
        // Created without a parent. Adding it to the host's layout makes it a child of the host,
        // which deletes it, so the struct needs no destructor.
        group = new KivRadioGroupWidget({QStringLiteral("a"), QStringLiteral("b")});
        group->setFixedWidth(300);
        layout->addWidget(group);
        host.show();
    }
    // Renders the whole host and reads one pixel. The point is in logical pixels and the image in
    // device pixels, hence the multiplication: at a ratio of 1.5, x = 8 becomes 12.
    QColor at(int button, bool indicator)
    {
        QAbstractButton *radio = group->group()->buttons().at(button);
        const QPoint point
            = radio->mapTo(&host, QPoint(indicator ? 8 : radio->width() / 2, radio->height() / 2));
        const QImage shot = host.grab().toImage();
        return shot.pixelColor(point * shot.devicePixelRatio());
    }
    QWidget host;
    KivRadioGroupWidget *group;
};

// Allows a difference of up to 7 per channel: red 21 to 35 can count as background, while the
// checked dot's red of 220 cannot.
bool isBackground(const QColor &colour)
{
    const QColor background(0x1c, 0x1d, 0x22);
    return qAbs(colour.red() - background.red()) < 8
           && qAbs(colour.green() - background.green()) < 8
           && qAbs(colour.blue() - background.blue()) < 8;
}

TEST_F(BarsTest, RadioIndicatorsFollowTheCheckStatusWhenDisabled)
{
    RadioHost radios;
    radios.group->setChecked(0, true);
    EXPECT_EQ(radios.at(0, true), QColor(0xDC, 0x18, 0x33)) << "the checked dot";
    EXPECT_TRUE(isBackground(radios.at(1, true))) << "no dot";

    radios.group->setEnabled(false);
    // The exact disabled colour is left open. It must differ from the background, so a dot is
    // still drawn, and from the enabled red, so the state can be told apart.
    const QColor selectedDisabled = radios.at(0, true);
    EXPECT_FALSE(isBackground(selectedDisabled)) << "the selected-disabled dot";
    EXPECT_NE(selectedDisabled, QColor(0xDC, 0x18, 0x33));
    EXPECT_TRUE(isBackground(radios.at(1, true))) << "the regular-disabled ring only";
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(isBackground(radios.at(button, false))) << "nothing drawn over the label";
    }
}

} // namespace
