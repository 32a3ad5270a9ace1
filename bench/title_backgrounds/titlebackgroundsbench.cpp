// The title pages' backgrounds playing a generated 1920 x 1080, 25 fps H.264 clip offscreen over
// the test main window in the game scene, for a bounded 20 s each: the T8 page's
// (T8BackgroundWidget, the shared video engine, a label) and the K6 page's (K6BackgroundWidget:
// each frame through the page's image provider and a QML reload, software backend). Reports the
// frames painted per second and the GUI thread's milliseconds per painted frame, and the peak
// resident set; beside them the clip's 25 fps and the engine's decode-only rate with a sink that
// keeps nothing (as bench/video_engine drives it).
//
//   TITLE_BACKGROUNDS_SECONDS=<seconds, default and at most 20> titlebackgroundsbench
#include "../common/RunProgram.h"

#include "K6BackgroundWidget.h"
#include "K6BackgroundWidgetViewModel.h"
#include "T8BackgroundWidget.h"
#include "T8BackgroundWidgetViewModel.h"
#include "TarnfellResources.h"

#include "DialogTest.h"
#include "MediaFakes.h"

#include "FfmpegWorkImpl.h"
#include "FfmpegWorkWrap.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "MyGamesTypes.h"
#include "OpenGLContex.h"
#include "RepositoryModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QQuickWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kEdition = 1;

int runSeconds()
{
    const int seconds = std::atoi(qgetenv("TITLE_BACKGROUNDS_SECONDS").constData());
    return seconds > 0 ? std::min(seconds, 20) : 20;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the widget's paints and the GUI thread's time spent in them.
class PaintMeter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    long paints = 0;
};

class CountingSink : public OpenGLContex
{
public:
    void pushFrame(QImage) override { ++pictures; }
    std::atomic<long> pictures{0};
};

class TitleBackgroundsBench : public DialogTest
{
public:
    static void SetUpTestSuite()
    {
        DialogTest::SetUpTestSuite();
        initTarnfellResources();
        static const auto audio = media::FakeAudio::install({});
    }
};

struct Playback
{
    long painted = 0;
    double guiMs = 0;
    double wall = 0;
};

// Plays the clip through `start` for the run's seconds, counting the paints of `painted`.
template<class Start>
Playback play(QWidget *painted, int seconds, Start start)
{
    PaintMeter meter;
    painted->installEventFilter(&meter);
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = threadCpuMs();
    start();
    const long paintsStart = meter.paints;
    QTest::qWait(seconds * 1000); // the measured run itself: a bench, not a test's wait
    Playback run{meter.paints - paintsStart, threadCpuMs() - cpuStart, double(wall.nsecsElapsed()) / 1e9};
    painted->removeEventFilter(&meter);
    return run;
}

void report(const char *name, const Playback &run)
{
    std::printf("%-14s %6.1f frames painted per s  %6.2f GUI-thread ms per frame (%.1f s)\n", name,
                double(run.painted) / run.wall, run.painted ? run.guiMs / double(run.painted) : 0.0,
                run.wall);
}

} // namespace

TEST_F(TitleBackgroundsBench, PlaysTheClipOffscreen)
{
    const int seconds = runSeconds();
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(bench::runProgram(
        QStringLiteral("ffmpeg"),
        {"-v", "error", "-f", "lavfi", "-i",
         QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2")
             .arg(kFramesPerSecond)
             .arg(seconds),
         "-c:v", "libx264", "-pix_fmt", "yuv420p", clip}))
        << "the clip could not be made with ffmpeg";

    MainWindow *window = showMainWindow();
    emit ModelProvider::getModel<MyGamesModel>()->sigSwitchScene(ui::SceneTypeGame);
    ModelProvider::getModel<RepositoryModel>()->setLastGameId(46);
    auto background = std::make_unique<T8BackgroundWidget>(kEdition, window);
    background->setGeometry(0, 0, 1920, 1080);
    background->show();
    T8BackgroundWidgetViewModel &model = *background->viewModel();
    model.createFfmpegWork();
    const Playback t8 = play(background.get(), seconds, [&] { model.startBgVideo(clip); });
    background.reset();

    ModelProvider::getModel<RepositoryModel>()->setLastGameId(37);
    auto page = std::make_unique<K6BackgroundWidget>(window, ViewParams{{"gameId", "37"}});
    page->setGeometry(0, 0, 1920, 1080);
    page->show();
    const Playback k6 = play(page->quickWidget(), seconds,
                        [&] { page->viewModel().startBgVideo(clip); });
    page.reset();

    // The engine alone: decoding into a sink that keeps nothing.
    FfmpegWorkWrap handle;
    FfmpegWorkImpl *engine = handle.engine();
    CountingSink sink;
    engine->setFrameSink(&sink);
    handle.setUrl(clip.toStdString());
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(engine->allocateFrame());
    engine->resume();
    QTest::qWait(std::min(seconds, 10) * 1000);
    const double decodeWall = double(wall.nsecsElapsed()) / 1e9;
    const long decoded = sink.pictures;
    engine->pause();
    engine->closeInput();
    engine->setFrameSink(nullptr);

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("clip: %d s, 1920x1080 %d fps H.264, widgets 1920x1080 offscreen\n", seconds,
                kFramesPerSecond);
    report("T8 background", t8);
    report("K6 page", k6);
    std::printf("clip           %6.1f frames per s\n", double(kFramesPerSecond));
    std::printf("engine alone   %6.1f frames per s decoded into a sink (%.1f s)\n",
                double(decoded) / decodeWall, decodeWall);
    std::printf("peak RSS       %6.1f MiB (both pages in one process)\n",
                double(self.ru_maxrss) / 1024.0);
}
