/*
 * Loads animations and still images into a KivLottieLabel, directly or through a KivLottieButton,
 * and checks what is shown against the view model's timer and frame number. The tests call
 * onTimeout() themselves to move frames on, so they need no event loop and no waiting. Whole
 * images are compared, with the picture right after loading serving as the first frame. Pausing,
 * hiding and showing are checked on the button, which passes them on to its label.
 */
#include "ControlTestSupport.h"
#include "GuiUtil.h"
#include "KivLottieLabel.h"
#include "LogCapture.h"
#include "svgbutton/KivLottieButton.h"

#include <QFile>
#include <QImage>
#include <QTimer>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder that is
// removed when it ends.
class LottieTest : public ControlTest
{
protected:
    QTemporaryDir dir;
};

// Converts to QImage because QPixmap has no comparison of its own, while QImage compares size and
// pixels.
QImage shown(const QLabel &label)
{
    return label.pixmap(Qt::ReturnByValue).toImage();
}

TEST_F(LottieTest, TimerIntervalFollowsTheFrameRate)
{
    // The interval is 1000 / fps cut down to whole milliseconds: 25 fps gives 40, and 60 fps gives
    // 16.67, so 16.
    struct Case
    {
        double fps;
        int interval;
    } cases[] = {{25, 40}, {60, 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fps);
        KivLottieLabel label(QSize(24, 24));
        label.setLottieFile(writeAnimation(dir, QStringLiteral("a.json"), c.fps, 10));
        EXPECT_EQ(label.viewModel()->timer()->interval(), c.interval);
        EXPECT_TRUE(label.viewModel()->timer()->isActive());
        EXPECT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    }
}

TEST_F(LottieTest, StopShowsTheFirstFrameAndIgnoresLaterOnes)
{
    KivLottieLabel label(QSize(24, 24));
    label.setLottieFile(writeAnimation(dir, QStringLiteral("a.json"), 25, 10));
    const QImage first = shown(label);
    // Called directly, each timeout is one step; the timer cannot add steps of its own because no
    // events are processed here.
    label.viewModel()->onTimeout();
    label.viewModel()->onTimeout();
    // If the animation looked the same after two steps, the comparisons with the first frame below
    // would prove nothing.
    ASSERT_NE(shown(label), first);

    label.stop();
    EXPECT_EQ(shown(label), first);
    EXPECT_EQ(label.viewModel()->frame(), 0);
    EXPECT_FALSE(label.viewModel()->timer()->isActive());
    label.viewModel()->onTimeout(); // a late frame
    EXPECT_EQ(shown(label), first);
    label.stop(); // twice: nothing
    EXPECT_TRUE(label.isStopped());

    label.start();
    EXPECT_FALSE(label.isStopped());
    EXPECT_TRUE(label.viewModel()->timer()->isActive());
    // Stopping the timer behind the label's back leaves a mark: a second start() that did any work
    // would make it active again.
    label.viewModel()->timer()->stop();
    label.start(); // without a stop: nothing
    EXPECT_FALSE(label.viewModel()->timer()->isActive());
}

TEST_F(LottieTest, ShowingOnTheSameRatioDoesNotRestart)
{
    KivLottieLabel label(QSize(24, 24));
    label.setLottieFile(writeAnimation(dir, QStringLiteral("a.json"), 25, 10));
    label.viewModel()->onTimeout();
    label.viewModel()->onTimeout();
    const QTimer *timer = label.viewModel()->timer();
    label.show();
    // The same timer object and an unchanged frame number together rule out both a rebuilt player
    // and a rewound one.
    EXPECT_EQ(label.viewModel()->timer(), timer);
    // Loading accounts for one frame and the two timeouts for two more, which makes 3.
    EXPECT_EQ(label.viewModel()->frame(), 3);
}

TEST_F(LottieTest, PausedButtonStaysOnTheFirstFrameWhenShown)
{
    const QString animation = writeAnimation(dir, QStringLiteral("a.json"), 25, 10);
    // A separate label supplies the expected picture. The comparison also needs the button's label
    // to draw at the same 24 x 24 size.
    KivLottieLabel reference(QSize(24, 24));
    reference.setLottieFile(animation);
    const QImage first = shown(reference);
    KivLottieButton button;
    button.setLottieFile(animation);
    EXPECT_EQ(button.objectName(), QStringLiteral("KivLottieButton"));
    button.label()->viewModel()->onTimeout();
    button.label()->viewModel()->onTimeout();
    ASSERT_NE(shown(*button.label()), first);
    // Paused before it is first shown, so that the show event gets the chance to start the
    // animation wrongly.
    button.onPaused(true);
    button.show();
    EXPECT_EQ(shown(*button.label()), first);
    EXPECT_TRUE(button.label()->isStopped());
    EXPECT_FALSE(button.label()->viewModel()->timer()->isActive());
    button.onPaused(false);
    EXPECT_TRUE(button.label()->viewModel()->timer()->isActive());
    // Hiding stops the animation without a pause, so the next show has to start it again.
    button.hide();
    EXPECT_TRUE(button.label()->isStopped());
    button.show();
    EXPECT_FALSE(button.label()->isStopped());
}

TEST_F(LottieTest, StillImagesRenderAsVectorOrScaledKeepingTheirAspect)
{
    // The upper-case suffix checks that the choice of the vector path does not depend on case.
    const QString svg = QDir(dir.path()).filePath(QStringLiteral("icon.SVG"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/svg/svg/ic/ic_more.svg"), svg));
    KivLottieLabel label(QSize(20, 20));
    label.setImageFile(svg);
    const QPixmap vector = label.pixmap(Qt::ReturnByValue);
    // Pixel equality with a direct rendering at 20 x 20 and ratio 1.0 shows that the file was
    // drawn as a vector.
    EXPECT_EQ(vector.toImage(), Util::svgPixmap(svg, QSize(20, 20), 1.0).toImage());

    const QString png = QDir(dir.path()).filePath(QStringLiteral("wide.png"));
    QImage wide(80, 40, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(png));
    label.setImageFile(png);
    // The scale is the smaller of 20/80 and 20/40, so 80 x 40 shrinks by 0.25 to 20 x 10 instead
    // of filling the square.
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(20, 10));
    EXPECT_EQ(label.alignment(), Qt::AlignCenter);
}

TEST_F(LottieTest, UnusableAnimationsPlayNothing)
{
    // An empty json means that no file is written. In "no-frames" the range from 0 to 0 holds
    // nothing to play, and in "no-frame-rate" a rate of 0 allows no interval of 1000 / fps.
    struct Case
    {
        const char *name;
        QByteArray json;
    } cases[] = {
        {"broken-json", "{\"v\":\"5.5.2\",\"fr\":25,"},
        {"no-frames", "{\"v\":\"5.5.2\",\"fr\":25,\"ip\":0,\"op\":0,\"w\":24,\"h\":24,"
                      "\"layers\":[]}"},
        {"no-frame-rate", "{\"v\":\"5.5.2\",\"fr\":0,\"ip\":0,\"op\":10,\"w\":24,\"h\":24,"
                          "\"layers\":[]}"},
        {"missing-file", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + ".json");
        if (!c.json.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.json);
        }
        // Created anew in each round and before the label, so the count below covers just this one
        // load.
        LogCapture log;
        KivLottieLabel label(QSize(24, 24));
        label.setLottieFile(path);
        EXPECT_FALSE(label.viewModel()->timer()->isActive());
        EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull());
        // One line per failed load: neither silence nor a repeated message passes.
        EXPECT_EQ(log.count("[KivLottieLabel]"), 1) << log.text();
        label.stop(); // and nothing fails afterwards
        label.start();
    }
}

TEST_F(LottieTest, ShippedAnimationsPlay)
{
    for (const char *path : {":/lottie/lottie/loading.json", ":/lottie/lottie/lottie_start.json",
                             ":/lottie/lottie/logomark.json"}) {
        SCOPED_TRACE(path);
        KivLottieLabel label(QSize(24, 24));
        // These paths are compiled-in resources, so this also fails when one of them is renamed or
        // left out of the binary.
        label.setLottieFile(QString::fromLatin1(path));
        EXPECT_TRUE(label.viewModel()->timer()->isActive());
        EXPECT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    }
}

} // namespace
