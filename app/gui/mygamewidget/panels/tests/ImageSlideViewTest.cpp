// The picture carousel: its strip with the end copies, the slides at both ends, a segment's
// hover, the timer, the rounded copies, and positions that follow the picture list through
// insertions and removals out of order.
#include "KivSlideView.h"

#include "KivDirectionButtonContainer.h"
#include "KivIndicatorButton.h"
#include "KivIndicatorContainer.h"
#include "KivMaskWidget.h"
#include "KivShadowDirectionWidget.h"
#include "PanelsTest.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Distinct colours let one pixel identify a picture. Picture i of openView() has colour i: 0 is
// red, 1 green, 2 blue, 3 yellow.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// The default size has the 16:9 ratio that openView() gives the view.
QPixmap solid(const QColor &colour, const QSize &size = {960, 540})
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// The event is sent straight to the widget and handled before the call returns, so the real cursor
// plays no part.
void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Most checks go by colour: strip() reads the prepared strip, shown() what is really painted, and
// slidePath() the offsets an animation runs between. Picture i rests at offset -(i + 1) times the
// view's width, since slot 0 of the strip holds the copy of the last picture.
class ImageSlideViewTest : public PanelsTest
{
protected:
    // The images panel's carousel: 398 x 223, arrows, indicator, auto-play, radius 2.
    std::unique_ptr<KivSlideView> openView(int pictures = 0)
    {
        // The height follows from the width and the ratio: 398 x 9 / 16 = 223.875, of which the
        // view keeps 223.
        auto view = std::make_unique<KivSlideView>(main, 398, true, true, true, 16.0f / 9.0f,
                                                   398, 960, 4000.0f, 2, ViewParams());
        // At most five pictures, the length of kColours; a larger count would read past its end.
        for (int i = 0; i < pictures; ++i)
            view->addImage(solid(kColours[i]));
        place(view.get(), view->size());
        return view;
    }

    // The colours of the strip's slots, left to right.
    static QList<QColor> strip(const KivSlideView &view)
    {
        const QImage image = view.stripLabel()->pixmap(Qt::ReturnByValue).toImage();
        QList<QColor> colours;
        // Samples the middle of each slot. With two pictures the strip is 1592 wide, so x takes
        // 199, 597, 995 and 1393 and gives four colours.
        for (int x = view.width() / 2; x < image.width(); x += view.width())
            colours << image.pixelColor(x, image.height() / 2);
        return colours;
    }

    // The colour the player sees in the middle of the view.
    static QColor shown(KivSlideView &view)
    {
        // Grabbing the view paints its children too, so this includes whatever lies above the
        // strip. In the middle of a slide the result depends on the moment.
        const QImage image = view.grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Needs a running slide, because slide() is null at rest.
    static std::pair<QPoint, QPoint> slidePath(const KivSlideView &view)
    {
        return {view.slide()->startValue().toPoint(), view.slide()->endValue().toPoint()};
    }

    static bool slideEnds(KivSlideView &view)
    {
        // The end is recognised by the deletion of the animation, which turns the QPointer null; a
        // plain pointer would be left dangling. Without a running slide this returns true at once.
        QPointer<QPropertyAnimation> slide = view.slide();
        return QTest::qWaitFor([&] { return slide.isNull(); }, kWaitMs);
    }

    // The number each segment carries, in list order. After any insertion or removal it must again
    // count up from 0.
    static QList<int> segmentIndexes(const KivSlideView &view)
    {
        QList<int> indexes;
        for (const KivIndicatorButton *segment : view.indicator()->items())
            indexes << segment->index();
        return indexes;
    }
};

TEST_F(ImageSlideViewTest, TheStripHoldsTheEndCopiesOnlyFromTwoPictures)
{
    auto none = openView(0);
    EXPECT_EQ(none->size(), QSize(398, 223));
    EXPECT_TRUE(none->stripLabel()->isHidden());
    EXPECT_EQ(none->currentIndex(), -1);

    auto one = openView(1);
    EXPECT_EQ(strip(*one), (QList<QColor>{Qt::red}));
    EXPECT_TRUE(one->indicator()->isHidden());
    one->slideToRight();
    EXPECT_EQ(one->slide(), nullptr) << "one picture never animates";
    enter(one.get());
    EXPECT_TRUE(one->arrows()->left()->isHidden());

    auto two = openView(2);
    // Four slots for two pictures: a copy of the last, the two themselves, a copy of the first. At
    // rest the view shows slot 1, which is red.
    EXPECT_EQ(strip(*two), (QList<QColor>{Qt::green, Qt::red, Qt::green, Qt::red}));
    EXPECT_EQ(two->stripLabel()->width(), 4 * 398);
    EXPECT_EQ(shown(*two), QColor(Qt::red));
    EXPECT_TRUE(shot(two.get(), QStringLiteral("image-slide-view-rest")));
    enter(two.get());
    EXPECT_TRUE(two->arrows()->left()->isVisible());
    EXPECT_TRUE(two->arrows()->right()->isVisible());
    EXPECT_TRUE(shot(two.get(), QStringLiteral("image-slide-view-hovered")));
}

TEST_F(ImageSlideViewTest, SlidesPastEitherEndUseTheEndCopies)
{
    auto view = openView(3);
    const int w = view->width();
    // The slots are blue, red, green, blue, red. Going left from picture 0 starts on the red copy
    // in slot 4 and ends on the real blue in slot 3, so the movement stays one width long.
    view->slideToLeft();
    ASSERT_NE(view->slide(), nullptr);
    EXPECT_EQ(slidePath(*view), std::make_pair(QPoint(-w * 4, 0), QPoint(-w * 3, 0)));
    // The index already names the target while the animation is still running.
    EXPECT_EQ(view->currentIndex(), 2);
    ASSERT_TRUE(slideEnds(*view));
    EXPECT_EQ(shown(*view), QColor(Qt::blue));

    // The mirror case: from picture 2 the slide starts on the blue copy in slot 0 and ends on the
    // real red in slot 1.
    view->slideToRight();
    ASSERT_NE(view->slide(), nullptr);
    EXPECT_EQ(slidePath(*view), std::make_pair(QPoint(0, 0), QPoint(-w, 0)));
    ASSERT_TRUE(slideEnds(*view));
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_EQ(shown(*view), QColor(Qt::red));

    view->slideToRight();
    EXPECT_EQ(slidePath(*view), std::make_pair(QPoint(-w, 0), QPoint(-w * 2, 0)));
    ASSERT_TRUE(slideEnds(*view));
}

TEST_F(ImageSlideViewTest, ASegmentsHoverSlidesStraightToItsPictureAndItsLeaveClearsIt)
{
    auto view = openView(4);
    const int w = view->width();
    KivIndicatorButton *last = view->indicator()->items().at(3);
    enter(last);
    ASSERT_NE(view->slide(), nullptr);
    // From picture 0 to picture 3 in one animation over three widths; the shorter way over the end
    // copy is not taken.
    EXPECT_EQ(slidePath(*view), std::make_pair(QPoint(-w, 0), QPoint(-w * 4, 0)));
    EXPECT_EQ(view->currentIndex(), 3);
    EXPECT_TRUE(last->isActive());
    ASSERT_TRUE(slideEnds(*view));
    EXPECT_EQ(shown(*view), QColor(Qt::yellow));
    leave(last);
    EXPECT_FALSE(last->isActive()) << "even on the current picture";
}

TEST_F(ImageSlideViewTest, TheTimerStartsOnlyForANewIntervalAndStopsAtZero)
{
    auto view = openView(2);
    EXPECT_EQ(view->slideTimer()->interval(), 4000);
    view->setAutoSlideInterval(4000);
    EXPECT_FALSE(view->slideTimer()->isActive()) << "the stored interval starts nothing";
    view->setAutoSlideInterval(3000);
    EXPECT_TRUE(view->slideTimer()->isActive());
    EXPECT_EQ(view->slideTimer()->interval(), 3000);
    enter(view.get());
    EXPECT_FALSE(view->slideTimer()->isActive()) << "hovering pauses the auto-play";
    leave(view.get());
    // Leaving resumes the auto-play that hovering paused, so the timer is running when the
    // interval of 0 has to stop it.
    EXPECT_TRUE(view->slideTimer()->isActive());
    view->setAutoSlideInterval(0);
    EXPECT_FALSE(view->slideTimer()->isActive());
}

TEST_F(ImageSlideViewTest, RestingPicturesAreRoundedForTheViewsHeight)
{
    struct Case
    {
        const char *name;
        QSize picture;
        QPoint corner; // inside the picture, outside a corner of radius 9 at this scale
        bool cornerTransparent;
    };
    // The radius of 2 on screen is scaled up to the picture: 2 x 1080 / 223 is about 9.7, cut to
    // 9. For a height of 20 the result is below 1, so the corner stays opaque.
    const Case cases[] = {
        {"1920 x 1080 shown at 223 gets radius 9", {1920, 1080}, {1, 1}, true},
        {"a small picture stays unrounded", {100, 20}, {0, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = openView();
        view->addImage(solid(Qt::red, c.picture));
        const QImage rounded = view->restingPictures().first()->pixmap().toImage();
        // Rounding only clears corners; the picture keeps its full size.
        EXPECT_EQ(rounded.size(), c.picture);
        EXPECT_EQ(rounded.pixelColor(c.corner).alpha() == 0, c.cornerTransparent);
        EXPECT_EQ(rounded.pixelColor(c.picture.width() / 2, c.picture.height() / 2),
                  QColor(Qt::red));
    }
}

TEST_F(ImageSlideViewTest, PositionsFollowThePictureListThroughInsertionsAndRemovals)
{
    auto view = openView();
    QSignalSpy clicks(view.get(), &KivSlideView::signalImageClicked);
    // An index past the end is the end: on an empty view position 0, segment 0.
    view->insertImage(5, solid(Qt::red));
    EXPECT_EQ(segmentIndexes(*view), (QList<int>{0}));
    EXPECT_EQ(shown(*view), QColor(Qt::red)) << "the picture rests at its position";

    // The current position stays 0 while the list shifts under it, so the view changes from red to
    // green.
    view->insertImage(0, solid(Qt::green)); // green, red
    view->insertImage(1, solid(Qt::blue));  // green, blue, red
    EXPECT_EQ(segmentIndexes(*view), (QList<int>{0, 1, 2}));
    EXPECT_EQ(strip(*view), (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::red, Qt::green}));
    EXPECT_EQ(shown(*view), QColor(Qt::green));

    view->removeImage(0); // blue, red
    EXPECT_EQ(view->count(), 2);
    EXPECT_EQ(segmentIndexes(*view), (QList<int>{0, 1}));
    EXPECT_EQ(shown(*view), QColor(Qt::blue));

    // This segment must carry its renumbered index; an outdated one would slide to the wrong
    // picture or to none.
    enter(view->indicator()->items().at(1));
    EXPECT_EQ(view->currentIndex(), 1);
    ASSERT_TRUE(slideEnds(*view));
    EXPECT_EQ(shown(*view), QColor(Qt::red)) << "the segment reaches its own picture";
    // The click is sent to the picture's own widget, and the signal must report its present
    // position, 1, although red was the first picture inserted.
    QWidget *resting = view->restingPictures().at(1);
    QTest::mouseClick(resting, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().first().toInt(), 1);

    // With two pictures left, -1 and 2 are both outside the list and are ignored. Insertion
    // differs: an index past the end appends, while a negative one does nothing.
    view->removeImage(-1);
    view->removeImage(2);
    EXPECT_EQ(view->count(), 2);
    EXPECT_EQ(view->restingPictures().size(), 2);
    view->insertImage(-1, solid(Qt::yellow));
    EXPECT_EQ(view->count(), 2);
}

} // namespace

namespace {

TEST_F(ImageSlideViewTest, TheIndicatorsNormalColourIsHalfWhiteUnlessAMapIsGiven)
{
    KivIndicatorContainer plain(main, {});
    plain.applyAttributes();
    EXPECT_EQ(plain.normalColour(), QColor(255, 255, 255, 128));
    // A map without the key reads the default name as alpha, red, green, blue: opaque yellow.
    KivIndicatorContainer mapped(main, {{QStringLiteral("indicator_btn_width"), QStringLiteral("30")}});
    mapped.applyAttributes();
    // The bytes of half-transparent white in another order: the 0x80 that was the alpha above
    // falls on blue, and the alpha becomes 0xFF.
    EXPECT_EQ(mapped.normalColour(), QColor(0xFF, 0xFF, 0x80, 0xFF));
    mapped.insertItem(0);
    mapped.insertItem(1);
    // The width was given as text and arrives as a number.
    EXPECT_EQ(mapped.items().first()->width(), 30);
}

} // namespace
