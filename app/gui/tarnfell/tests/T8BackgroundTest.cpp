// The T8 page's background over the real models, the local server, the real video engine and
// clips: the video and picture caches (hostile names and cut writes included), when the player
// plays, pauses, is suspended or dropped, the sound settings, the masks and the crop.
#include "TarnfellTest.h"

#include "T8BackgroundWidget.h"
#include "T8BackgroundWidgetViewModel.h"

#include "GlobalSignalModel.h"
#include "KivBackgroundWidget.h"
#include "IpcModel.h"
#include "K204Model.h"
#include "LauncherConfig.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "MyGamesTypes.h"
#include "RepositoryModel.h"

#include "Clips.h"
#include "Downloader.h"
#include "FfmpegWorkImpl.h"
#include "FfmpegWorkWrap.h"
#include "File.h"
#include "LogCapture.h"
#include "SaveShot.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

constexpr int kEdition = 1;
constexpr int kGame = 46;

// A file that can't be opened reads as empty, just like an empty one, so comparing with non-empty
// bytes also proves that the file exists.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG of `size`: its left half `left`, its right half `right`.
QByteArray picture(const QColor &left, const QColor &right, const QSize &size = {960, 540})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), left);
    // The right half takes the remaining width, so an odd width leaves no unpainted column: 961
    // splits into 480 and 481. This matters because a new QImage starts with undefined pixels.
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each test first serves and records a picture or video address, then creates the widget and
// drives it through the models' signals. What the widget did is read from its current image, the
// player, the log, the request counts and the cache folders.
class T8BackgroundTest : public TarnfellTest
{
protected:
    void SetUp() override
    {
        TarnfellTest::SetUp();
        emit games()->sigSwitchScene(ui::SceneTypeGame);
        repository()->setLastGameId(kGame);
    }

    // The order matters: the widget goes first so that it starts no more work, then the write
    // fault is lifted so that it can't reach the next test. Waiting for the thread pool lets
    // running cache writes finish before the base class tears down what they use.
    void TearDown() override
    {
        background.reset();
        Util::Net::setWriteWholeFault({});
        QThreadPool::globalInstance()->waitForDone();
        TarnfellTest::TearDown();
    }

    bool record(const QString &image, const QString &video)
    {
        return recordBackground(kGame, QStringLiteral("Tarnfell PTR"), image, video);
    }

    // A second call builds the new widget before the assignment destroys the old one, so both
    // exist for a moment. Tests that need the old one gone first call background.reset()
    // themselves. The height of 720 is what the mask test's pixel rows rely on.
    T8BackgroundWidget *makeBackground(bool shown = true)
    {
        background = std::make_unique<T8BackgroundWidget>(kEdition, main);
        background->setGeometry(0, 40, 1280, 720);
        if (shown)
            background->show();
        return background.get();
    }
    // Valid only while a widget exists; a reference taken before a reset or another
    // makeBackground() dangles.
    T8BackgroundWidgetViewModel &model() { return *background->viewModel(); }

    static QString imagesFolder() { return Util::File::writeLocation(Util::File::kImages); }
    static QString videoFolder() { return Util::File::imageLocation(false, kGame); }
    // Hidden and system files are listed too, so a leftover temporary file would show up. QDir
    // sorts by name by default, which lets a test compare the whole list.
    static QStringList videoFiles()
    {
        return QDir(videoFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Runs the event loop until an image is there, so downloads and queued signals make progress
    // meanwhile. After a picture was shown once it returns at once, so it can't detect a change
    // from one picture to another.
    bool waitForImage()
    {
        return QTest::qWaitFor([&] { return !background->currentImage().isNull(); }, kWaitMs);
    }
    bool waitForLog(const std::string &line)
    {
        return QTest::qWaitFor([&] { return log.contains(line); }, kWaitMs);
    }
    QByteArray clip() { return contentOf(clips::pattern(clipFolder.path())); }

    QTemporaryDir clipFolder;
    LogCapture log;
    std::unique_ptr<T8BackgroundWidget> background;
};

} // namespace

// Follows one video from the server to the cache and the player, then opens a second widget to
// show that the cached file is enough.
TEST_F(T8BackgroundTest, TheVideoIsFetchedOnceCachedAndPlayedAfterTheWrite)
{
    const QByteArray video = clip();
    ASSERT_FALSE(video.isEmpty());
    serveStatic("bg/intro.mp4", video);
    ASSERT_TRUE(record({}, staticUrl("bg/intro.mp4")));
    // The cache name is the prefix, the address's last segment and a further .mp4, so intro.mp4
    // becomes backgroundVideo_intro.mp4.mp4.
    const QString cached = QDir(videoFolder()).filePath("backgroundVideo_intro.mp4.mp4");
    makeBackground();
    // Connected before waitForImage() runs the event loop, as a signal emitted during that wait
    // would otherwise be missed.
    QSignalSpy played(background.get(), &T8BackgroundWidget::sigBgVideoPlayed);
    ASSERT_TRUE(waitForImage()) << log.text();
    EXPECT_EQ(contentOf(cached), video) << "written whole before it plays";
    EXPECT_TRUE(log.contains("m_ffWork start filePath:" + cached.toStdString() + ",m_gameId:46"));
    EXPECT_FALSE(model().keptFrame().isNull()) << "the first frame is kept for the still";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !played.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(played.last().at(0).toBool());
    EXPECT_EQ(staticRequests("bg/intro.mp4"), 1);

    // The old widget is destroyed before the new one is made, so the second image can't come from
    // the first player.
    background.reset();
    makeBackground();
    ASSERT_TRUE(waitForImage());
    EXPECT_EQ(staticRequests("bg/intro.mp4"), 1) << "the next show plays the cached file";
}

TEST_F(T8BackgroundTest, AChangedAddressDeletesOnlyTheOlderBackgroundVideos)
{
    const QDir folder(videoFolder());
    // Just the first name carries the backgroundVideo prefix and must go; the other video and the
    // text file share the folder but must survive.
    for (const char *name : {"backgroundVideo_old.mp4", "trailer.mp4", "notes.txt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older");
    }
    serveStatic("bg/new.mp4", clip());
    ASSERT_TRUE(record({}, staticUrl("bg/new.mp4")));
    makeBackground();
    ASSERT_TRUE(waitForImage()) << log.text();
    EXPECT_EQ(videoFiles(),
              (QStringList{"backgroundVideo_new.mp4.mp4", "notes.txt", "trailer.mp4"}));
}

// One hidden widget goes through three sources in turn, and each step starts with the picture the
// previous one left. The update signal, not a show, triggers the loading.
TEST_F(T8BackgroundTest, WithoutAVideoThePictureComesFromTheCacheOrTheWeb)
{
    // Cached: read at once, nothing fetched, no player.
    QFile stored(QDir(imagesFolder()).filePath("still.png"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(picture(Qt::darkRed, Qt::red));
    stored.close();
    ASSERT_TRUE(record(staticUrl("bg/still.png"), {}));
    makeBackground(false);
    emit games()->sigUpdate(kGame);
    // Checked without running the event loop, so the cached picture has to be loaded within the
    // emit itself.
    ASSERT_FALSE(background->currentImage().isNull());
    EXPECT_EQ(background->currentImage().format(), QImage::Format_RGB888);
    EXPECT_EQ(staticRequests("bg/still.png"), 0);
    EXPECT_TRUE(!model().player() || model().player()->needsOpen()) << "no video is opened";

    // From the web: shown, then cached.
    const QByteArray fresh = picture(Qt::darkGreen, Qt::green);
    serveStatic("bg/fresh.png", fresh);
    ASSERT_TRUE(record(staticUrl("bg/fresh.png"), {}));
    emit games()->sigUpdate(2147483647); // every page
    // In the 960-pixel-wide picture, x = 900 lies in the right half, where Qt::green has a green
    // value of 255. The earlier red picture has 0 there, so passing 200 proves that the new one
    // replaced it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qGreen(background->currentImage().pixel(900, 300)) > 200; }, kWaitMs));
    // A separate wait, because the picture may be on screen before its file is written. The cached
    // bytes must equal the served ones, not a re-encoded copy.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return contentOf(QDir(imagesFolder()).filePath("fresh.png")) == fresh; }, kWaitMs));

    // Not a picture: the error line, nothing shown or cached.
    serveStatic("bg/junk.png", "<html>not a picture</html>");
    ASSERT_TRUE(record(staticUrl("bg/junk.png"), {}));
    emit games()->sigUpdate(kGame);
    ASSERT_TRUE(waitForLog("invalid downloaded image " + staticUrl("bg/junk.png").toStdString()));
    // The log line alone doesn't prove that no write is under way; draining the pool lets a
    // pending one finish before the file is looked for.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFileInfo::exists(QDir(imagesFolder()).filePath("junk.png")));
    emit games()->sigUpdate(64);
    EXPECT_EQ(staticRequests("bg/junk.png"), 1) << "another game's update";
}

// Hostile addresses name files that would lie outside the caches once decoded: every file lands
// directly in the two cache folders, and none is looked up elsewhere.
TEST_F(T8BackgroundTest, HostileAddressesStayInTheCacheFolders)
{
    const QString outside = sandbox.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    const QByteArray image = picture(Qt::darkBlue, Qt::blue);
    // In these addresses %2F decodes to a slash, %5C to a backslash and %2E to a dot. The first
    // image name thus becomes a/../../../outside/x.png, and the second becomes just two dots.
    const struct
    {
        const char *image;
        const char *video;
    } rows[] = {
        {"bg/a%2F..%2F..%2F..%2Foutside%2Fx.png", "bg/v%2F..%2F..%2F..%2Foutside%2Fy.mp4"},
        {"bg/%2E%2E", "bg/..%5C..%5Coutside%5Cz.mp4"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.image);
        serveStatic(QString::fromLatin1(row.image), image);
        serveStatic(QString::fromLatin1(row.video), clip());
        ASSERT_TRUE(record(staticUrl(QString::fromLatin1(row.image)), {}));
        makeBackground(false);
        emit games()->sigUpdate(kGame);
        ASSERT_TRUE(record({}, staticUrl(QString::fromLatin1(row.video))));
        makeBackground();
        // The result is deliberately not asserted: the test is about where files land, whether or
        // not the address is requested.
        QTest::qWaitFor([&] { return staticRequests(QString::fromLatin1(row.video)) > 0; }, kWaitMs);
        // Finished pool work may queue events, and handling those may start more pool work, so the
        // pool is drained on both sides of the event run.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
    }
    background.reset();
    EXPECT_TRUE(QDir(outside).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Every file written lies directly in one of the two folders.
    QDirIterator all(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Walks the whole home folder, so a stray file is found wherever it landed. Other kinds of
    // files are skipped by name, as they may lie elsewhere.
    while (all.hasNext()) {
        const QFileInfo file(all.next());
        if (file.fileName().endsWith(QLatin1String(".png"))
            || file.fileName().startsWith(QLatin1String("backgroundVideo")))
            EXPECT_TRUE(file.absolutePath() == QDir(imagesFolder()).absolutePath()
                        || file.absolutePath() == QDir(videoFolder()).absolutePath())
                << file.absoluteFilePath().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(imagesFolder()).filePath(QStringLiteral("../x.png"))));
}

TEST_F(T8BackgroundTest, AWriteCutOffMidwayLeavesNoFileAndTheNextShowFetchesAgain)
{
    const QByteArray video = clip();
    // Registered twice because two fetches are expected: the one whose write is cut off and the
    // one after it.
    serveStatic("bg/intro.mp4", video);
    serveStatic("bg/intro.mp4", video);
    ASSERT_TRUE(record({}, staticUrl("bg/intro.mp4")));
    const QString cached = QDir(videoFolder()).filePath("backgroundVideo_intro.mp4.mp4");
    // The fault hits just this one path. The path is captured by value because the hook stays set
    // until TearDown() if an assertion leaves the test early, when the local string is already
    // gone.
    Util::Net::setWriteWholeFault([cached](const QString &path) { return path == cached; });
    makeBackground();
    ASSERT_TRUE(waitForLog("file open fail " + cached.toStdString())) << log.text();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(videoFiles().isEmpty()) << "nothing partial, no temporary file";

    // Lifted before the next widget is made, or its write of the same path would fail as well.
    Util::Net::setWriteWholeFault({});
    background.reset();
    makeBackground();
    ASSERT_TRUE(waitForImage()) << log.text();
    EXPECT_EQ(staticRequests("bg/intro.mp4"), 2);
    EXPECT_EQ(contentOf(cached), video);
}

// The steps build on each other: each signal meets the player in the state that the one before
// left it in.
TEST_F(T8BackgroundTest, ThePlayerFollowsGamesPagesAndTheWindowState)
{
    serveStatic("bg/intro.mp4", clip());
    ASSERT_TRUE(record({}, staticUrl("bg/intro.mp4")));
    makeBackground();
    ASSERT_TRUE(waitForImage()) << log.text();
    ASSERT_NE(model().player(), nullptr);
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();

    // Any game's Loading pauses the player and shows the still picture; Closed resumes it.
    emit ipc->sigGameStatus(7, 0);
    EXPECT_TRUE(model().player()->paused());
    emit ipc->sigGameStatus(7, 2);
    EXPECT_FALSE(model().player()->paused()) << "no game runs any more";

    // The states are Qt::WindowStates bits: 1 minimised, 2 maximised, 8 active. So 9 is minimised
    // and active, and 11 is all three. Minimising a normal window suspends the player, but
    // minimising a maximised one drops it, so the row after such a drop must bring a player back.
    // Reordering the rows changes what they test.
    const struct
    {
        const char *name;
        int state;
        bool player;
        bool suspended;
    } rows[] = {
        {"minimised", 1, true, true},
        {"restored", 0, true, false},
        {"minimised and active", 9, true, true},
        {"restored and active", 8, true, false},
        {"minimised over maximised", 3, false, false},
        {"restored maximised", 2, true, false},
        {"minimised over maximised and active", 11, false, false},
        {"restored again", 8, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        emit hub->sigWindowState(row.state);
        // An assertion rather than an expectation, since the next check dereferences the player.
        ASSERT_EQ(model().player() != nullptr, row.player);
        if (row.player) {
            EXPECT_EQ(model().player()->suspended(), row.suspended);
        } else {
            EXPECT_EQ(background->currentImage(), model().keptFrame()) << "the kept first frame";
        }
    }

    // The store drops the player and keeps the still; the game page brings it back.
    emit games()->sigSwitchToOtherPage();
    EXPECT_EQ(model().player(), nullptr);
    EXPECT_EQ(background->currentImage(), model().keptFrame());
    emit games()->sigSwitchToGamePage(kGame);
    EXPECT_NE(model().player(), nullptr);
    emit games()->sigSwitchToGamePage(28);
    emit games()->sigSwitchGame(28);
    EXPECT_EQ(model().player(), nullptr) << "another game's page";
}

TEST_F(T8BackgroundTest, TheSoundFollowsTheEditionsSettingsAndItsOwnGame)
{
    serveStatic("bg/intro.mp4", clip());
    ASSERT_TRUE(record({}, staticUrl("bg/intro.mp4")));
    const QString cached = QDir(videoFolder()).filePath("backgroundVideo_intro.mp4.mp4");
    // The volume is read from the engine's shared instance, so the checks see what reached the
    // engine and not just what the view model stored.
    FfmpegWorkImpl *engine = FfmpegWorkImpl::instance();
    // The stored level is a percentage that is clamped to 0 to 100 and then divided by 100: 150
    // gives 1.0, -5 gives 0.0 and 40 gives 0.4. The last row's 0.4 is the level that the check
    // after the loop expects to find unchanged.
    const struct
    {
        int stored;
        float volume;
    } rows[] = {{150, 1.0f}, {-5, 0.0f}, {40, 0.4f}};
    makeBackground();
    ASSERT_TRUE(waitForImage());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stored);
        config(kEdition)->setLauncherSound(row.stored);
        // Starting the video again makes the newly stored level take effect on the engine.
        model().startBgVideo(cached);
        EXPECT_FLOAT_EQ(engine->volume(), row.volume);
    }
    emit games()->sigUpdateAudioVolume(64, 0.9f);
    EXPECT_FLOAT_EQ(engine->volume(), 0.4f) << "another edition's level";
    emit games()->sigUpdateAudioVolume(kGame, 0.7f);
    EXPECT_FLOAT_EQ(engine->volume(), 0.7f);
    emit games()->sigAudioPause(kGame, true);
    EXPECT_TRUE(model().player()->audioMuted());
    // Sends false, which would lift the mute if the game id were ignored.
    emit games()->sigAudioPause(64, false);
    EXPECT_TRUE(model().player()->audioMuted()) << "another game's pause";
}

TEST_F(T8BackgroundTest, TheBottomMaskShowsWhileThePipelineWorksAndThePictureCovers)
{
    makeBackground(false);
    const auto title = K204Model::modelForEdition(kEdition);
    // The rows run in sequence on one widget. The other game's loading expects the mask still
    // shown from the row before, which proves that the signal was ignored; the widget's own game
    // then hides it.
    const struct
    {
        const char *name;
        std::function<void()> event;
        bool shown;
    } rows[] = {
        {"download prepared", [&] { emit title->sigDLPrepareInit(); }, true},
        {"cancel acknowledged", [&] { emit title->sigCancelDownloadAck(); }, false},
        {"patch", [&] { emit title->sigPatchInit(); }, true},
        {"patch complete", [&] { emit title->sigPatchComplete(); }, false},
        {"extend download", [&] { emit title->sigExtendDownloadInit(); }, true},
        {"another game loading", [&] { emit ModelProvider::getModel<IpcModel>()->sigGameLoading(28); }, true},
        {"its game loading", [&] { emit ModelProvider::getModel<IpcModel>()->sigGameLoading(kGame); }, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.event();
        EXPECT_EQ(background->bottomMaskShown(), row.shown);
    }

    // A 4:3 picture in the 16:9 widget loses its top and bottom; a 21:9 one its sides.
    EXPECT_EQ(coverSourceRect({1280, 720}, {800, 600}), QRect(0, 75, 800, 450));
    EXPECT_EQ(coverSourceRect({1280, 720}, {2520, 1080}),
              QRect(300, 0, 1920, 1080));

    // The picture as a player sees it: the masks darken the top and, while working, the bottom.
    QFile stored(QDir(imagesFolder()).filePath("still.png"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(picture(QColor("#D8C9A8"), QColor("#B8A888"), {800, 600}));
    stored.close();
    ASSERT_TRUE(record(staticUrl("bg/still.png"), {}));
    emit games()->sigUpdate(kGame);
    background->show();
    // The table's last row left the mask hidden, so it is switched on again for the grab.
    emit title->sigDLPrepareInit();
    const QImage shown = background->grab().toImage();
    // x = 200 stays within the picture's left half, which is one flat colour, so a difference in
    // grey can only come from a mask. Row 5 lies under the top mask, row 715 under the bottom one,
    // and row 360 in the middle serves as the reference.
    EXPECT_LT(qGray(shown.pixel(200, 5)), qGray(shown.pixel(200, 360))) << "top mask";
    EXPECT_LT(qGray(shown.pixel(200, 715)), qGray(shown.pixel(200, 360))) << "bottom mask";
    EXPECT_TRUE(saveShot(background.get(), QStringLiteral("t8_background_still")));
    emit title->sigPatchComplete();
    const QImage unmasked = background->grab().toImage();
    // With the bottom mask gone, the same two points must match exactly, which shows that the
    // darkening came from the mask and not from the picture.
    EXPECT_EQ(qGray(unmasked.pixel(200, 715)), qGray(unmasked.pixel(200, 360)));
}
