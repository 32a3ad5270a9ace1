// The page background over the real models, the local server, the real video engine and clips:
// its picture and video cache, and when its player plays, pauses, is suspended or released.
#include "KivBackgroundWidget.h"
#include "KivBackgroundWidgetViewModel.h"
#include "PagesTest.h"

#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "Clips.h"
#include "DevServer.h"
#include "FfmpegWorkWrap.h"
#include "File.h"
#include "LogCapture.h"
#include "MediaFakes.h"
#include "SaveShot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace {

// Backgrounds in these tests belong to this game; the other id stands for events of a game that is
// not the page's own.
constexpr int kPageGame = 42;
constexpr int kAnotherGame = 60;

// A file that cannot be opened reads as empty, just like an empty file, so callers compare with
// content that is known not to be empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A PNG with a diagonal blend from `from` to `to`: a picture a player could tell apart.
QByteArray picture(const QColor &from, const QColor &to, const QSize &size = {960, 540})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient blend(0, 0, size.width(), size.height());
    blend.setColorAt(0, from);
    blend.setColorAt(1, to);
    painter.fillRect(image.rect(), blend);
    // Painting has to end before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A test first fills the cache folders and scripts the server, then records the addresses and only
// then makes the background, because the background checks its addresses as soon as it is made.
// The log and the server's request counts then tell whether the cache or the network was used.
class BackgroundTest : public PagesTest
{
public:
    static void SetUpTestSuite()
    {
        PagesTest::SetUpTestSuite();
        // Before the process's one video engine is made: it keeps the audio output it found.
        static const auto audio = media::FakeAudio::install({});
    }

protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Both calls come before a background exists: the player plays only in the game scene, and
        // a new page gets its player at once when its game is the last game.
        enterGameScene();
        repository()->setLastGameId(kPageGame);
    }

    void TearDown() override
    {
        // The page goes first so that it can start no more work; the pool's remaining jobs then
        // finish before the base class tears down.
        background.reset();
        QThreadPool::globalInstance()->waitForDone();
        PagesTest::TearDown();
    }


    bool record(const QString &image, const QString &video)
    {
        return recordBackground(kPageGame, QStringLiteral("Saltmarsh"), image, video);
    }
    // Replies scripted for one path are given in order, one per request. A reply with a gate name
    // is held until the test releases that name.
    void serve(const QString &path, const QByteArray &body, int status = 200,
               const QString &gate = {})
    {
        serveStatic(path, body, status, gate);
    }
    // The connection breaks instead of giving an answer, which the download must report as a
    // failure.
    void serveReset(const QString &path)
    {
        DevServer::Reply reply;
        reply.reset = true;
        server->script("GET", "/static/" + path.toLatin1(), reply);
    }
    int requestsTo(const QString &path) { return staticRequests(path); }

    // The background of game 42 on the main window, as its page lays it out; shown unless not.
    KivBackgroundWidget *makeBackground(bool shown = true)
    {
        background = std::make_unique<KivBackgroundWidget>(
            main, ViewParams{{QStringLiteral("gameId"), QString::number(kPageGame)}});
        background->setGeometry(0, 40, 1280, 720);
        // A background left hidden still checks and downloads its files, so the cache can be
        // tested without a video playing.
        if (shown)
            background->show();
        return background.get();
    }
    KivBackgroundWidgetViewModel &model() { return *background->viewModel(); }

    static QString imagesFolder() { return Util::File::writeLocation(Util::File::kImages); }
    static QString videoFolder() { return Util::File::imageLocation(false, kPageGame); }
    // Every file of the video folder, also hidden and temporary ones.
    static QStringList videoFiles()
    {
        return QDir(videoFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    bool waitForImage()
    {
        // qWaitFor runs the event loop, so queued calls and network replies are delivered while it
        // waits.
        return QTest::qWaitFor([&] { return !background->currentImage().isNull(); }, kWaitMs);
    }
    static bool waitForFile(const QString &path)
    {
        return QTest::qWaitFor([&] { return QFileInfo::exists(path); }, kWaitMs);
    }
    bool waitForLog(const std::string &line)
    {
        return QTest::qWaitFor([&] { return log.contains(line); }, kWaitMs);
    }
    // A short clip, cached as game 42's video for the address …/bg/clip.mp4: the moving test
    // pattern (H.264), or with `numbered` pictures whose red tells their number.
    QString cacheClip(bool numbered = false)
    {
        const QString clip = numbered ? clips::colours(clipFolder.path(), clips::Audio::None)
                                      : clips::pattern(clipFolder.path());
        EXPECT_FALSE(clip.isEmpty());
        // The cached name is the prefix, the last part of the address and another ".mp4", so
        // clip.mp4 becomes backgroundVideo_clip.mp4.mp4.
        const QString cached = QDir(videoFolder()).filePath("backgroundVideo_clip.mp4.mp4");
        // QFile::copy neither overwrites a file nor creates a folder, so the video folder must
        // exist and not hold this clip yet.
        EXPECT_TRUE(QFile::copy(clip, cached));
        return cached;
    }

    QTemporaryDir clipFolder;
    // Collects over the whole test, so a later phase compares with a count taken just before it.
    LogCapture log;
    // Empty until makeBackground; tests reset it to end one page's life before they make a second
    // page.
    std::unique_ptr<KivBackgroundWidget> background;
};

TEST_F(BackgroundTest, APictureComesFromTheCacheOrIsFetchedOnceAndCached)
{
    const QByteArray cached = picture(Qt::darkRed, Qt::red);
    writeBytes(QDir(imagesFolder()).filePath("cached.png"), cached);
    ASSERT_TRUE(record(staticUrl("bg/cached.png"), {}));
    makeBackground();
    // Checked without running the event loop: a cached picture has to be there when the
    // constructor and show() return.
    EXPECT_FALSE(background->currentImage().isNull()) << "read from the cache at once";
    EXPECT_EQ(background->currentImage().format(), QImage::Format_RGB888);
    EXPECT_EQ(requestsTo("bg/cached.png"), 0);

    const QString fresh = staticUrl("bg/fresh.png");
    const QByteArray bytes = picture(Qt::darkGreen, Qt::green);
    serve("bg/fresh.png", bytes);
    model().checkBgImageExist(fresh.toStdString());
    // The pixel lies about 93% along the blend, where green is about 247 (128 + 0.93 × 127). The
    // red picture shown before has none there, so the test passes only once the new picture has
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qGreen(background->currentImage().pixel(900, 500)) > 200; }, kWaitMs));
    ASSERT_TRUE(waitForFile(QDir(imagesFolder()).filePath("fresh.png")));
    // The file may exist before its writer is done; the bytes are compared after the pool has
    // finished. They must equal the served ones, so the picture is cached as received and not
    // encoded again.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(contentOf(QDir(imagesFolder()).filePath("fresh.png")), bytes);

    const int downloads = log.count("[me] download bg image");
    model().checkBgImageExist(fresh.toStdString());
    EXPECT_EQ(log.count("[me] download bg image"), downloads) << "the same address is not checked";
    EXPECT_EQ(requestsTo("bg/fresh.png"), 1);
}

TEST_F(BackgroundTest, BytesThatAreNoPictureAreNeitherShownNorCached)
{
    // The server answers with status 200, so only decoding the bytes can tell that this is no
    // picture.
    serve("bg/junk.png", "<html>not a picture</html>");
    ASSERT_TRUE(record(staticUrl("bg/junk.png"), {}));
    makeBackground();
    ASSERT_TRUE(waitForLog("[me] invalid downloaded image")) << log.text();
    // A wrong write would still be under way in the pool; waiting for it gives the two checks for
    // absence their meaning.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(background->currentImage().isNull());
    EXPECT_FALSE(QFileInfo::exists(QDir(imagesFolder()).filePath("junk.png")));
}

TEST_F(BackgroundTest, AFailedPictureIsFetchedAgainLaterUnlessTheVideoIsCached)
{
    // The first request gets the 503 and the second the picture, so a count of 2 below shows
    // exactly one retry.
    serve("bg/late.png", "busy", 503);
    serve("bg/late.png", picture(Qt::darkBlue, Qt::cyan));
    ASSERT_TRUE(record(staticUrl("bg/late.png"), {}));
    makeBackground();
    ASSERT_TRUE(waitForImage()) << "the retry after the (shortened) delay fetched it";
    EXPECT_EQ(requestsTo("bg/late.png"), 2);

    background.reset();
    // Cached before the address is recorded, so the second page finds its video there and has no
    // need of the picture.
    cacheClip();
    ASSERT_TRUE(record(staticUrl("bg/other.png"), staticUrl("bg/clip.mp4")));
    serve("bg/other.png", "busy", 503);
    // The first half has already logged a failure, so the wait is for a count above this one.
    const int failures = log.count("succ: false");
    makeBackground(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("succ: false") > failures; }, kWaitMs));
    const int downloads = log.count("[me] download bg image");
    // Called directly rather than awaited: that nothing is fetched can be checked at once, without
    // sitting out the timer.
    model().retryDownloadBgImage();
    EXPECT_EQ(log.count("[me] download bg image"), downloads) << "the video is cached";
}

TEST_F(BackgroundTest, ACorruptCachedPictureIsRemovedAndFetchedAgain)
{
    const QByteArray whole = picture(Qt::darkYellow, Qt::yellow);
    const QString stored = QDir(imagesFolder()).filePath("cut.png");
    // The first third still begins like a PNG, so neither the file's existence nor its header
    // shows the damage; it has to fail when it is decoded.
    writeBytes(stored, whole.left(whole.size() / 3)); // a copy cut off while it was written
    serve("bg/cut.png", whole);
    ASSERT_TRUE(record(staticUrl("bg/cut.png"), {}));
    makeBackground();
    ASSERT_TRUE(waitForImage());
    // One request: the page fetched the picture once, after it had rejected the stored copy.
    EXPECT_EQ(requestsTo("bg/cut.png"), 1);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(contentOf(stored), whole) << "the cache holds the whole picture now";
}

// The wanted file is backgroundVideo_intro.mp4.mp4. The intro.mp42 file shares its beginning up to
// ".mp4" but is another video, so it must not count as cached. Both old background files are
// removed when the new one is stored, while trailer.mp4 lacks the prefix and stays.
TEST_F(BackgroundTest, AChangedVideoNameReplacesTheOldFileAndALongerNameIsNoMatch)
{
    const QByteArray clip = contentOf(clips::pattern(clipFolder.path()));
    ASSERT_FALSE(clip.isEmpty());
    const QDir folder(videoFolder());
    writeBytes(folder.filePath("backgroundVideo_old.mp4"), "older video");
    writeBytes(folder.filePath("backgroundVideo_intro.mp42.mp4"), "another video");
    writeBytes(folder.filePath("trailer.mp4"), "not a background");
    serve("bg/intro.mp4", clip, 200, "video");
    ASSERT_TRUE(record({}, staticUrl("bg/intro.mp4")));
    makeBackground(false);
    // The gate keeps the first download in flight, so the next call meets the downloading flag
    // while it is set and has to return without a request.
    ASSERT_TRUE(server->waitHeld("video"));
    model().downloadBgVideo(staticUrl("bg/intro.mp4").toStdString());
    server->release("video");

    const QString cached = folder.filePath("backgroundVideo_intro.mp4.mp4");
    ASSERT_TRUE(waitForFile(cached)) << log.text();
    EXPECT_EQ(contentOf(cached), clip);
    EXPECT_EQ(requestsTo("bg/intro.mp4"), 1) << "one video download at a time";
    // entryList sorts by name, so the order is fixed; hidden files are listed too, so a leftover
    // temporary file would fail this.
    EXPECT_EQ(videoFiles(), (QStringList{"backgroundVideo_intro.mp4.mp4", "trailer.mp4"}));
}

TEST_F(BackgroundTest, ACutTransferOrAnUnwritableFolderLeavesNoFileAndTheNextCheckFetches)
{
    const QByteArray clip = contentOf(clips::pattern(clipFolder.path()));
    const QString cached = QDir(videoFolder()).filePath("backgroundVideo_intro.mp4.mp4");
    serveReset("bg/intro.mp4");
    // The gate holds the retry's reply, so the folder can be checked for leftovers after the
    // failure and before the second download fills it.
    serve("bg/intro.mp4", clip, 200, "again");
    ASSERT_TRUE(record({}, staticUrl("bg/intro.mp4")));
    makeBackground(false);
    ASSERT_TRUE(waitForLog("[me] download fail")) << log.text();
    EXPECT_TRUE(videoFiles().isEmpty());
    server->release("again");
    ASSERT_TRUE(waitForFile(cached)) << "fetched again after the (shortened) delay";
    EXPECT_EQ(requestsTo("bg/intro.mp4"), 2);

    // A file where the folder should be: no write succeeds there, not even as root.
    background.reset();
    const QString folder = videoFolder();
    // The folder is replaced by a plain file of the same name, so the download succeeds and the
    // failure comes from opening the file to write.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeBytes(folder, "in the way");
    serve("bg/intro.mp4", clip);
    makeBackground(false);
    ASSERT_TRUE(waitForLog("[me] file open fail")) << log.text();
    QThreadPool::globalInstance()->waitForDone();
    // The parent folder holds just the blocking file, so the failed write left nothing beside it
    // either.
    EXPECT_EQ(QDir(QFileInfo(folder).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"background"});

    ASSERT_TRUE(QFile::remove(folder));
    serve("bg/intro.mp4", clip);
    // Asks for a new check at once instead of waiting for a retry; with the obstacle gone, the
    // same address is fetched and stored.
    model().updateVideo();
    ASSERT_TRUE(waitForFile(cached)) << log.text();
    EXPECT_EQ(contentOf(cached), clip);
}

TEST_F(BackgroundTest, ThePlayerFollowsWhatThePlayerCanSee)
{
    cacheClip();
    ASSERT_TRUE(record({}, staticUrl("bg/clip.mp4")));
    // Connected before the page exists, so that signals sent while it is being made are recorded
    // too.
    QSignalSpy plays(games().get(), &MyGamesModel::sigBackgroundVideoPlay);
    makeBackground();
    ASSERT_NE(model().player(), nullptr) << "shown while its game is the last game";
    ASSERT_TRUE(waitForImage()) << log.text();
    // The clip came from the cache alone.
    EXPECT_EQ(requestsTo("bg/clip.mp4"), 0);
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();

    // None means that the player was released; the other three are states of a player that exists.
    enum Player { None, Playing, Paused, Suspended };
    struct Step
    {
        const char *name;
        std::function<void()> event;
        Player expected;
        // False also where a player appears after None, since there was no earlier one to replace.
        bool newPlayer; // the player before the event is gone and another plays
    };
    // The steps build on each other and cannot be reordered: each starts from the state the one
    // before it left. Minimising alone suspends the player, whereas minimised together with
    // maximised releases it. In the status steps, games 60 and 42 both load; when 60 closes, 42
    // still holds the pause, status 3 changes nothing, and the player resumes only when 42 closes
    // as well.
    const Step steps[] = {
        {"own game", [&] { emit games()->sigSwitchGame(kPageGame); }, Playing, true},
        {"another game", [&] { emit games()->sigSwitchGame(kAnotherGame); }, None, false},
        {"own game page", [&] { emit games()->sigSwitchToGamePage(kPageGame); }, Playing, false},
        {"hidden", [&] { background->hide(); }, None, false},
        {"shown", [&] { background->show(); }, Playing, false},
        {"store", [&] { emit games()->sigSwitchToOtherPage(); }, None, false},
        {"restored", [&] { emit hub->sigWindowState(Qt::WindowNoState); }, Playing, false},
        {"minimised", [&] { emit hub->sigWindowState(Qt::WindowMinimized); }, Suspended, false},
        {"restored again", [&] { emit hub->sigWindowState(Qt::WindowNoState); }, Playing, true},
        {"minimised and maximised",
         [&] { emit hub->sigWindowState(Qt::WindowMinimized | Qt::WindowMaximized); }, None,
         false},
        {"active", [&] { emit hub->sigWindowState(Qt::WindowActive); }, Playing, false},
        {"a game loads", [&] { ipc->updateGameStatus(kAnotherGame, 0); }, Paused, false},
        {"a second one loads", [&] { ipc->updateGameStatus(kPageGame, 0); }, Paused, false},
        {"one closes, one runs", [&] { ipc->updateGameStatus(kAnotherGame, 2); }, Paused, false},
        {"another status", [&] { ipc->updateGameStatus(kPageGame, 3); }, Paused, false},
        {"the last closes", [&] { ipc->updateGameStatus(kPageGame, 2); }, Playing, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // A QPointer turns null when its object is deleted. Comparing addresses would not do,
        // since a new player may be given the old one's address.
        const QPointer<FfmpegWorkWrap> previous = model().player();
        step.event();
        // Read with no event loop in between: the page has to react within the signal itself.
        FfmpegWorkWrap *player = model().player();
        ASSERT_EQ(player != nullptr, step.expected != None);
        if (step.newPlayer)
            EXPECT_TRUE(previous.isNull());
        // With no player there is no state to compare.
        if (!player)
            continue;
        // A playing player must be neither paused nor suspended, so both flags are checked at each
        // step.
        EXPECT_EQ(player->paused(), step.expected == Paused);
        EXPECT_EQ(player->suspended(), step.expected == Suspended);
        // The player has to have its video open already, also when it is paused or suspended.
        EXPECT_FALSE(player->needsOpen());
    }
    // The steps send status 3 once and status 0, logged as loading, twice.
    EXPECT_EQ(log.count("[me] on video status: 3"), 1);
    EXPECT_EQ(log.count("[me] on video status: loading"), 2);

    // Lets queued signals arrive; only the last one is compared, since the steps above cause many.
    QCoreApplication::processEvents();
    ASSERT_FALSE(plays.isEmpty());
    EXPECT_EQ(plays.last(), (QList<QVariant>{kPageGame, true}));
    // The same signal has to report the stop as well, now with false.
    ipc->updateGameStatus(kPageGame, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(plays.last(), (QList<QVariant>{kPageGame, false}));
}

TEST_F(BackgroundTest, AnotherGameLeavesTheFirstFrameAndMuteActsOnlyOnTheOwnPlayer)
{
    // The numbered clip makes a frame recognisable: the picture kept must be number 0, not the one
    // playing at the moment of the switch.
    cacheClip(true);
    ASSERT_TRUE(record({}, staticUrl("bg/clip.mp4")));
    makeBackground();
    ASSERT_TRUE(waitForImage());

    // Sent to the page like its own signal, so the page has to filter by game id.
    emit games()->sigAudioPause(kAnotherGame, true);
    EXPECT_FALSE(model().player()->audioMuted());
    emit games()->sigAudioPause(kPageGame, true);
    EXPECT_TRUE(model().player()->audioMuted());

    emit games()->sigSwitchGame(kAnotherGame);
    EXPECT_EQ(model().player(), nullptr);
    EXPECT_EQ(clips::pictureNumber(background->currentImage()), 0) << "the first frame stays";
    emit games()->sigAudioPause(kPageGame, false); // no player: nothing to do
    // Three signals were sent but one line is logged: onAudioPause returns before logging for
    // another game's id and when there is no player.
    EXPECT_EQ(log.count("[me] mute audio"), 1);
}

// The engine is shared, so a new page's player can receive frames of a clip that the previous page
// opened. The page must drop them until its own video is open, and here it has none.
TEST_F(BackgroundTest, ABackgroundShowsNoFrameOfAVideoItDidNotStart)
{
    cacheClip(true);
    ASSERT_TRUE(record({}, staticUrl("bg/clip.mp4")));
    makeBackground();
    ASSERT_TRUE(waitForImage()) << "the engine plays game 42's clip";
    background.reset(); // the engine is paused with the clip still open

    // Held back so that the image stays null for as long as the page behaves; a picture arriving
    // early would hide a stray frame.
    serve("bg/late.png", picture(Qt::black, Qt::white), 200, "picture");
    ASSERT_TRUE(record(staticUrl("bg/late.png"), {}));
    makeBackground(); // its player resumes the shared engine
    ASSERT_NE(model().player(), nullptr);
    QSignalSpy frames(model().player(), &FfmpegWorkWrap::sigDecodedVideoData);
    // Three decoded frames show that the engine really is running, so the null image below means
    // that frames were refused and not that none came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 3; }, kWaitMs));
    EXPECT_TRUE(background->currentImage().isNull()) << "no other video's frame";
    server->release("picture");
    // The page's own picture still gets through once it is released.
    ASSERT_TRUE(waitForImage());
}

TEST_F(BackgroundTest, Gallery)
{
    writeBytes(QDir(imagesFolder()).filePath("gallery.png"), picture("#1d2b53", "#c2703d"));
    ASSERT_TRUE(record(staticUrl("bg/gallery.png"), {}));
    makeBackground();
    // No wait is needed for a cached picture, and a null image would make the saved shot
    // worthless.
    ASSERT_FALSE(background->currentImage().isNull());
    EXPECT_TRUE(saveShot(background.get(), "background-picture"));

    background.reset();
    cacheClip();
    ASSERT_TRUE(record({}, staticUrl("bg/clip.mp4")));
    makeBackground();
    ASSERT_TRUE(waitForImage());
    // Dropping the player puts the kept first frame on screen, so the shot does not depend on how
    // far the clip has played.
    emit games()->sigSwitchToOtherPage(); // the player goes, its first frame stays
    EXPECT_TRUE(saveShot(background.get(), "background-first-video-frame"));
}

TEST(BackgroundRules, TheCoverRectangleAndTheWindowStateTexts)
{
    // The arguments are the view's size and the picture's size; the result is the centred part of
    // the picture with the view's proportions. A 2:1 view takes 1000×500 from a 1000×1000 picture,
    // and half of the remaining 500 rows gives y = 250.
    EXPECT_EQ(coverSourceRect({1000, 500}, {1000, 1000}), QRect(0, 250, 1000, 500));
    EXPECT_EQ(coverSourceRect({500, 1000}, {1000, 1000}), QRect(250, 0, 500, 1000));
    // Both are 16:9, so nothing is cut off and the whole picture is used.
    EXPECT_EQ(coverSourceRect({1280, 720}, {1920, 1080}), QRect(0, 0, 1920, 1080));
    // A view with no width has no proportions to match; the whole picture is returned.
    EXPECT_EQ(coverSourceRect({0, 720}, {1920, 1080}), QRect(0, 0, 1920, 1080));
    // Zero has no flag set, so it needs a text of its own instead of an empty one.
    EXPECT_EQ(windowStateText(0), "WindowNoState");
    EXPECT_EQ(windowStateText(Qt::WindowMinimized | Qt::WindowActive),
              "WindowMinimized|WindowActive");
    EXPECT_EQ(windowStateText(Qt::WindowMaximized | Qt::WindowFullScreen),
              "WindowMaximized|WindowFullScreen");
}

} // namespace
