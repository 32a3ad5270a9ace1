/*
 * Checks the label classes and the flow layout through what they leave behind: style sheets,
 * signal counts, crop rectangles, painted pixels and item geometry. The hover tests send events
 * straight to one label and follow its state from step to step, so their order matters. The crop
 * is tested twice, first as plain arithmetic and then on pixels grabbed from a window. The layout
 * tests set a rectangle by hand and never show the host.
 */
#include "ControlTestSupport.h"
#include "FlowLayout.h"
#include "KivLabels.h"

#include <QSignalSpy>
#include <QWidget>

namespace {

class LabelsTest : public ControlTest
{
};

// There is no entry for the pressed state, which is what the press-with-empty-style step relies
// on: the press emits its signal but leaves the hover style in place.
const ViewParams kStyles{
    {QStringLiteral("normalstyle"), QStringLiteral("color: white;")},
    {QStringLiteral("hoverstyle"), QStringLiteral("color: grey;")},
    {QStringLiteral("disabledstyle"), QStringLiteral("color: black;")},
};

TEST_F(LabelsTest, HoverLabelStateTable)
{
    KivHoverLabel label(kStyles);
    QSignalSpy in(&label, &KivHoverLabel::hoverIn);
    QSignalSpy out(&label, &KivHoverLabel::hoverOut);
    QSignalSpy pressed(&label, &KivHoverLabel::pressed);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("color: white;"));

    // The steps run on one label and the counts are running totals, so a row holds only after
    // those before it.
    struct Step
    {
        const char *name;
        void (*send)(QWidget *);
        const char *sheet;
        int in, out, pressed;
    } steps[] = {
        {"enter", sendEnter, "color: grey;", 1, 0, 0},
        {"press-with-empty-style", sendPress, "color: grey;", 1, 0, 1},
        {"release", sendRelease, "color: grey;", 1, 0, 1},
        {"leave", sendLeave, "color: white;", 1, 1, 1},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.send(&label);
        EXPECT_EQ(label.styleSheet(), QLatin1String(s.sheet));
        EXPECT_EQ(in.count(), s.in);
        EXPECT_EQ(out.count(), s.out);
        EXPECT_EQ(pressed.count(), s.pressed);
    }
}

TEST_F(LabelsTest, DisabledHoverLabelShowsOnlyItsDisabledStyle)
{
    KivHoverLabel label(kStyles);
    QSignalSpy in(&label, &KivHoverLabel::hoverIn);
    QSignalSpy out(&label, &KivHoverLabel::hoverOut);
    QSignalSpy pressed(&label, &KivHoverLabel::pressed);
    label.setEnabled(false);
    for (auto send : {sendEnter, sendLeave}) {
        // Cleared before each event, so the black found afterwards was set by that event and is
        // not a leftover.
        label.setStyleSheet(QString());
        send(&label);
        EXPECT_EQ(label.styleSheet(), QStringLiteral("color: black;"));
    }
    sendPress(&label); // Qt keeps button events from a disabled widget
    sendRelease(&label);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("color: black;"));
    EXPECT_EQ(in.count() + out.count() + pressed.count(), 0);

    // Enabling alone does not restyle the label: it stays black until the next Enter.
    label.setEnabled(true);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("color: black;"));
    sendEnter(&label);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("color: grey;"));
}

TEST_F(LabelsTest, MaskLabelCropsToTheCentre)
{
    // The crop is the label's size times the factor, centred: for factor 2 that is 200 x 200 out
    // of 300 x 300, so it starts at (300 - 200) / 2 = 50. A pixmap smaller than the crop is used
    // whole.
    struct Case
    {
        const char *name;
        QSize pixmap, label;
        float factor;
        QRect source;
    } cases[] = {
        {"twice-as-wide", QSize(200, 100), QSize(100, 100), 1.0f, QRect(50, 0, 100, 100)},
        {"smaller-is-scaled-up", QSize(40, 30), QSize(100, 100), 1.0f, QRect(0, 0, 40, 30)},
        {"factor-2", QSize(300, 300), QSize(100, 100), 2.0f, QRect(50, 50, 200, 200)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KivMaskLabel::sourceRect(c.pixmap, c.label, c.factor), c.source);
    }
}

TEST_F(LabelsTest, MaskLabelPaintsTheCentreOfItsPixmap)
{
    // Four vertical bands; a label half as wide with factor 1 shows the two inner ones.
    QImage bands(200, 100, QImage::Format_RGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int band = 0; band < 4; ++band) {
        for (int x = band * 50; x < (band + 1) * 50; ++x) {
            for (int y = 0; y < 100; ++y)
                bands.setPixel(x, y, colours[band].rgb());
        }
    }
    QWidget window;
    window.setFixedSize(100, 100);
    auto *label = new KivMaskLabel(1.0f, &window);
    label->setFixedSize(100, 100);
    label->setPixmap(QPixmap::fromImage(bands));
    window.show();
    const QImage shot = window.grab().toImage();
    // grab() returns device pixels, so logical positions are multiplied by the ratio. The crop
    // starts at x = 50: label x 10 reads source x 60, in the green band, and 90 reads 140, in the
    // blue one.
    const int ratio = int(window.devicePixelRatioF());
    EXPECT_EQ(QColor(shot.pixel(10 * ratio, 50 * ratio)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(90 * ratio, 50 * ratio)), QColor(Qt::blue));
}

// Returns a box without a parent; adding it to a layout that is installed on a host passes it to
// that host.
QWidget *fixedBox(int width, int height)
{
    auto *widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

TEST_F(LabelsTest, FlowLayoutWrapsWhenTheNextItemDoesNotFit)
{
    QWidget host;
    auto *layout = new FlowLayout(0, 8, 8);
    host.setLayout(layout);
    QList<QWidget *> items;
    for (int i = 0; i < 4; ++i) {
        items << fixedBox(100, 40);
        layout->addWidget(items.last());
    }
    // Items start at 0, 108 and 216, so the third ends at 316. The fourth would run from 324 to
    // 424, past 330, and drops to y = 40 + 8 = 48; the total height is 48 + 40 = 88.
    layout->setGeometry(QRect(0, 0, 330, 200));
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 100, 40));
    EXPECT_EQ(items[2]->geometry(), QRect(216, 0, 100, 40));
    EXPECT_EQ(items[3]->geometry(), QRect(0, 48, 100, 40));
    EXPECT_EQ(layout->heightForWidth(330), 88);
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->expandingDirections(), Qt::Orientations());
}

TEST_F(LabelsTest, FlowLayoutEdges)
{
    FlowLayout empty(-1, 8, 8);
    empty.setContentsMargins(3, 5, 7, 11);
    // Without items only the top and bottom margins remain: 5 + 11 = 16.
    EXPECT_EQ(empty.heightForWidth(300), 16);

    QWidget host;
    auto *layout = new FlowLayout(0, 8, 8);
    host.setLayout(layout);
    layout->addWidget(fixedBox(10, 10));
    // An index outside the range yields null and removes nothing, as the count below confirms.
    EXPECT_EQ(layout->takeAt(-1), nullptr);
    EXPECT_EQ(layout->takeAt(layout->count()), nullptr);
    EXPECT_EQ(layout->itemAt(1), nullptr);
    EXPECT_EQ(layout->count(), 1);
    // An item wider than the line starts a line of its own and overflows it.
    layout->addWidget(fixedBox(500, 10));
    // The second line starts at 10 + 8 = 18, the first item's height plus the spacing.
    layout->setGeometry(QRect(0, 0, 100, 100));
    EXPECT_EQ(layout->itemAt(1)->geometry(), QRect(0, 18, 500, 10));
}

} // namespace
