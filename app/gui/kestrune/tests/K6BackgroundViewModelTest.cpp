// The K6 page's background view model with a recording view: the page's news and banner texts,
// the one-shot update, the picture and video caches, and the frames it hands on.
#include "K6BackgroundWidgetViewModel.h"

#include "BackgroundCache.h"

#include "Clips.h"
#include "DialogTest.h"
#include "Downloader.h"
#include "FfmpegWork.h"
#include "File.h"
#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "K6TestSupport.h"
#include "LogCapture.h"
#include "MyGamesModel.h"
#include "MyGamesTypes.h"
#include "RepositoryModel.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

// What the view model asked of its view, in order.
class RecordingBackground : public K6BackgroundWidgetViewModel::Delegate
{
public:
    // Read from the public flag below, so a test can hide the page between two calls on the view
    // model.
    bool isViewVisible() override { return visible; }
    // Keeps one entry per call in both lists, null pictures included, so the size of images counts
    // the calls and the two lists stay in step.
    void setBackgroundImage(QImage image, QString path) override
    {
        images.push_back(image);
        paths << path;
    }
    // Stores the text that newsJson makes of the tabs, which lets a test compare the exact
    // characters and use the list size as the number of news updates.
    void updateNews(std::vector<NewsTab> tabs) override
    {
        news << K6BackgroundWidgetViewModel::newsJson(tabs);
    }
    void updateBanner(std::vector<TitledLink> banners) override
    {
        banner << K6BackgroundWidgetViewModel::bannerJson(banners);
    }

    bool visible = true;
    std::vector<QImage> images;
    QStringList paths;
    QStringList news;
    QStringList banner;
};

// Game info for 37 with one tab, one headline and one banner. The headline's id has no counterpart
// in the JSON the page is expected to get.
const QString kNewsEntry = QStringLiteral(
    R"({"app_id": 37, "activities_and_news_tabs": [{"tab_name": "新闻", "tab_title_color": "#fff",)"
    R"( "more_url": "https://example.org/more", "tops": [{"id": 3, "title": "版本更新",)"
    R"( "url": "https://example.org/1", "action_type": 1, "release_time": 1533810354}]}],)"
    R"( "banners": [{"image": "https://example.org/b.png", "title_icon": "i", "title": "活动",)"
    R"( "url": "https://example.org/b"}]})");

// Encoded bytes of an 8 x 4 green picture, as the body of a downloaded image. The buffer writes
// straight into the byte array, so no file is needed.
QByteArray png()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lets the cache writes on the thread pool end and the GUI-thread steps they post run.
void finishCacheWrites()
{
    // The first wait lets the workers finish and post their steps, processEvents runs those steps
    // on this thread, and the second wait covers pool work that such a step may have started.
    // Without it a test could look at the folders too early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace

// The bases are constructed before the members, so the home of FreshHome exists by the time the
// models below are fetched.
class K6BackgroundViewModelTest : protected FreshHome, public DialogTest
{
protected:
    // Makes the view model for game 37 over the recording view. Setup already hands over news and
    // banners once, so a test that needs game info has to store it in the repository before
    // calling this, and the counts in the tests start at 1.
    std::shared_ptr<K6BackgroundWidgetViewModel> makeViewModel()
    {
        auto model = std::make_shared<K6BackgroundWidgetViewModel>(&view);
        model->setup({{"gameId", "37"}});
        return model;
    }

    // The view model gets the plain address of this member. The models made in the tests are
    // locals, or members of a derived fixture, and so are gone before it.
    RecordingBackground view;
    // Fetched from the provider instead of built here, so that a signal emitted on it is heard by
    // the view model under test.
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::shared_ptr<RepositoryModel> repository = ModelProvider::getModel<RepositoryModel>();
};

TEST_F(K6BackgroundViewModelTest, ThePageGetsItsNewsAndBannersAsCompactAsciiJson)
{
    // Has to come before makeViewModel, because the news checked below is the one sent during
    // setup.
    repository->setGameInfo(37, kNewsEntry);
    const auto model = makeViewModel();
    ASSERT_EQ(view.news.size(), 1);
    EXPECT_EQ(
        view.news.front(),
        "[\n{\n\"more_url\": \"https://example.org/more\",\n\"tab_name\": \"\\u65b0\\u95fb\",\n"
        "\"tab_title_color\": \"#fff\",\n\"tops\": [\n{\n\"action_type\": 1,\n"
        "\"release_time\": 1533810354,\n\"title\": \"\\u7248\\u672c\\u66f4\\u65b0\",\n"
        "\"url\": \"https://example.org/1\"\n}\n]\n}\n]");
    ASSERT_EQ(view.banner.size(), 1);
    EXPECT_EQ(view.banner.front(),
              "[\n{\n\"image\": \"https://example.org/b.png\",\n\"title\": \"\\u6d3b\\u52a8\",\n"
              "\"title_icon\": \"i\",\n\"url\": \"https://example.org/b\"\n}\n]");
    // An empty list is the bare pair of brackets, without the line breaks a filled one gets.
    EXPECT_EQ(K6BackgroundWidgetViewModel::newsJson({}), "[]");
}

TEST_F(K6BackgroundViewModelTest, AnUpdateIsFollowedOnceAndActivityNewsForThisGame)
{
    const auto model = makeViewModel();
    // Setup gave the first entry. The update for 28 adds none and the one for 37 makes it 2, after
    // which neither kEveryGame nor a second 37 adds another.
    emit games->sigUpdate(28);
    EXPECT_EQ(view.news.size(), 1) << "another game's update";
    emit games->sigUpdate(37);
    EXPECT_EQ(view.news.size(), 2);
    emit games->sigUpdate(K6BackgroundWidgetViewModel::kEveryGame);
    emit games->sigUpdate(37);
    EXPECT_EQ(view.news.size(), 2) << "later updates change nothing";
    // Activity news has no such one-time limit: 28 is ignored, while 37 and kEveryGame add one
    // entry each, which takes the count from 2 to 4.
    emit games->sigUpdateAppActivityNews(28);
    emit games->sigUpdateAppActivityNews(37);
    emit games->sigUpdateAppActivityNews(K6BackgroundWidgetViewModel::kEveryGame);
    EXPECT_EQ(view.news.size(), 4);
    // Banners are sent along with the news each time, so their count matches.
    EXPECT_EQ(view.banner.size(), 4);
}

TEST_F(K6BackgroundViewModelTest, ACachedPictureIsShownAndAnEmptyAddressShowsNothing)
{
    const auto model = makeViewModel();
    // The escapes are the UTF-8 bytes of 背景, so the file name in the cache shows whether the
    // address was decoded.
    const std::string url = "https://example.org/pics/%E8%83%8C%E6%99%AF.png";
    const QString path = background::imageCachePath(url);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("背景.png")) << "the decoded last segment";
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save does not create missing folders, so the cache folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(picture.save(path));
    // The file is already at the cache path, so the picture is there right after the call, with no
    // wait for a download.
    model->checkBgImageExist(url);
    ASSERT_EQ(view.images.size(), 1u);
    EXPECT_EQ(view.images.back().size(), QSize(8, 4));
    EXPECT_EQ(view.paths.back(), QString()) << "through the image provider";
    // An empty address still makes a call on the view, with a null picture, so the count goes from
    // 1 to 2.
    model->checkBgImageExist("");
    ASSERT_EQ(view.images.size(), 2u);
    EXPECT_TRUE(view.images.back().isNull());
}

TEST_F(K6BackgroundViewModelTest, TheVideoLookUpKeepsTheCachedVideoAndDeletesStaleOnes)
{
    const auto model = makeViewModel();
    // With 28 as the last game, the look-up for 37 has no reason to start the player, and the
    // dummy files below are never played.
    repository->setLastGameId(28);
    const std::string url = "https://cdn.example.org/v/clip%201.mp4";
    const QString cached = background::videoCachePath(37, url);
    // The name is the prefix, the decoded last segment "clip 1.mp4" and a further ".mp4", hence
    // the doubled ending.
    EXPECT_EQ(QFileInfo(cached).fileName(), QStringLiteral("backgroundVideo_clip 1.mp4.mp4"));
    const QDir folder(QFileInfo(cached).absolutePath());
    // One file with the video prefix but another name, one without the prefix, and the cached
    // video itself. Only the first may go, as the folder can hold files that are not background
    // videos.
    for (const QString &name : {QStringLiteral("backgroundVideo_old.mp4"),
                                QStringLiteral("other.mp4"), QFileInfo(cached).fileName()})
        writeFile(folder.filePath(name), "not a video");
    model->checkBgVideoExist(url);
    EXPECT_FALSE(folder.exists("backgroundVideo_old.mp4")) << "a stale video";
    EXPECT_TRUE(folder.exists("other.mp4"));
    EXPECT_TRUE(QFileInfo::exists(cached));
    EXPECT_FALSE(model->player()->isRunning()) << "another last game: the path only is stored";
    model->checkBgVideoExist("");
    EXPECT_FALSE(model->player()->isRunning());
}

TEST_F(K6BackgroundViewModelTest, FramesReachThePageOnlyWhileItCanBeSeen)
{
    const auto model = makeViewModel();
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    model->onNextVideoFrame(frame);
    ASSERT_EQ(view.images.size(), 1u);
    // The pixel shows that the picture handed on is the frame itself, not just that some picture
    // arrived.
    EXPECT_EQ(view.images.back().pixel(0, 0), QColor(Qt::blue).rgb());
    model->onNextVideoFrame(QImage());
    EXPECT_EQ(view.images.size(), 1u) << "a null frame";
    view.visible = false;
    model->onNextVideoFrame(frame);
    EXPECT_EQ(view.images.size(), 1u) << "a hidden page drops the frame";
    view.visible = true;
    // The signal names game 28 although the page belongs to 37, since loading any game is meant to
    // hold back the frames.
    emit ModelProvider::getModel<IpcModel>()->sigGameStatus(28, 0);
    // Counted after the signal, because its handling may itself show a picture; only the frame
    // sent next is under test.
    const size_t afterLoading = view.images.size();
    model->onNextVideoFrame(frame);
    EXPECT_EQ(view.images.size(), afterLoading) << "any game loading drops the frames";
}

// A server's addresses whose names, once decoded, would leave the cache folders: every file lands
// directly in the images folder or the game's video folder.
TEST_F(K6BackgroundViewModelTest, HostileAddressesStayInTheCacheFolders)
{
    const auto model = makeViewModel();
    repository->setLastGameId(28); // a written video is stored, not played
    // The short addresses serve only to learn the two folders; nothing is fetched from them.
    const QString images = QFileInfo(background::imageCachePath("https://x/a.png")).absolutePath();
    const QString videos = QFileInfo(background::videoCachePath(37, "https://x/a.mp4")).absolutePath();
    // Both folders are made beforehand. If they were missing, a write that left the cache would
    // fail for want of a folder and the test would pass for the wrong reason.
    const QStringList outside{QDir::cleanPath(images + "/../../../outside"),
                              QDir::cleanPath(videos + "/../../../outside")};
    for (const QString &folder : outside)
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    // The first row hides slashes as %2F, the second backslashes as %5C, and the third is nothing
    // but two dots once decoded, with a trailing slash for the video. So a%2F..%2Fx.png would turn
    // into a/../x.png if the whole decoded text were used as a name.
    const struct
    {
        const char *image;
        const char *video;
    } rows[] = {
        {"https://cdn.example.org/bg/a%2F..%2F..%2F..%2Foutside%2Fx.png",
         "https://cdn.example.org/bg/v%2F..%2F..%2F..%2Foutside%2Fy.mp4"},
        {"https://cdn.example.org/bg/..%5C..%5C..%5Coutside%5Cw.png",
         "https://cdn.example.org/bg/..%5C..%5Coutside%5Cz.mp4"},
        {"https://cdn.example.org/bg/%2E%2E", "https://cdn.example.org/bg/%2E%2E%2F"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.image);
        model->onBgImageDownloaded(true, row.image, png().toStdString());
        model->onBgVideoDownloaded(true, row.video, "not a video");
        // Ends the writes of this row before the next begins, so that all files are on disk when
        // the folders are searched.
        finishCacheWrites();
    }
    for (const QString &folder : outside)
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << folder.toStdString();
    int written = 0;
    // Searches the whole home and not just the two folders, hidden files included, so a file that
    // landed anywhere else in it is found too.
    QDirIterator all(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QFileInfo file(all.next());
        // Leaves out files the models may keep for themselves; pictures and background videos are
        // told by ending and prefix.
        if (!file.fileName().endsWith(QLatin1String(".png"))
            && !file.fileName().startsWith(QLatin1String("backgroundVideo")))
            continue;
        ++written;
        EXPECT_TRUE(file.absolutePath() == images || file.absolutePath() == videos)
            << file.absoluteFilePath().toStdString();
    }
    // The first two rows give a picture and a video each, so 4. The lower bound leaves open
    // whether the third row, which has no usable name, writes anything. It also keeps the loop
    // above from passing on no files.
    EXPECT_GE(written, 4) << "the named files are written, inside";
}

// A write cut off midway (a full disk) leaves nothing under the cached name, so that the next
// look-up fetches again; an uncut write then stores the whole content.
TEST_F(K6BackgroundViewModelTest, ACutWriteLeavesNoFileUnderTheCachedName)
{
    const auto model = makeViewModel();
    repository->setLastGameId(28);
    const std::string video = "https://cdn.example.org/v/intro.mp4";
    const std::string image = "https://cdn.example.org/bg/still.png";
    const QString cachedVideo = background::videoCachePath(37, video);
    const QString cachedImage = background::imageCachePath(image);
    const std::string content(64 * 1024, 'v');
    // Makes every write fail for as long as an object of this type lives. The destructor clears
    // the hook even when an ASSERT leaves the test early, so that later tests write normally.
    struct FaultScope
    {
        FaultScope() { Util::Net::setWriteWholeFault([](const QString &) { return true; }); }
        ~FaultScope() { Util::Net::setWriteWholeFault({}); }
    };
    {
        const FaultScope cut;
        LogCapture log;
        model->onBgVideoDownloaded(true, video, content);
        model->onBgImageDownloaded(true, image, png().toStdString());
        // Has to run while the fault is still set, because the writes happen on the thread pool
        // after the two calls have returned.
        finishCacheWrites();
        EXPECT_TRUE(log.contains("file open fail " + cachedVideo.toStdString()));
        EXPECT_FALSE(QFileInfo::exists(cachedImage));
        // Hidden and system files are listed as well, since a temporary file might be either.
        EXPECT_TRUE(QDir(QFileInfo(cachedVideo).absolutePath())
                        .entryList(QDir::Files | QDir::Hidden | QDir::System)
                        .isEmpty())
            << "no part and no temporary file";
        EXPECT_EQ(background::findCachedVideo(37, video), QString());
    }
    // The fault ended with the block above, so the same video now goes through whole. The picture
    // takes the direct way through writeToCache this time.
    model->onBgVideoDownloaded(true, video, content);
    model->writeToCache(image, png().toStdString());
    finishCacheWrites();
    QFile written(cachedVideo);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compares all 65536 bytes, so a shortened file would show as well as a missing one.
    EXPECT_EQ(written.readAll().toStdString(), content);
    EXPECT_TRUE(QFileInfo::exists(cachedImage));
    // The look-up that gave an empty path after the cut write now gives the cached one.
    EXPECT_EQ(background::findCachedVideo(37, video), cachedVideo);
}

// The page's own player over a cached clip of numbered pictures, with the main window in its
// game scene and 37 the last game.
class K6BackgroundPlayerTest : public K6BackgroundViewModelTest
{
protected:
    // The order matters: window, scene and last game are set before the view model exists, and the
    // clip is in the cache before updateVideo looks for it, so it plays without a download. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        main = showMainWindow();
        emit games->sigSwitchScene(ui::SceneTypeGame);
        repository->setLastGameId(37);
        const std::string url = "https://cdn.example.org/v/clip.mp4";
        const QString cached = background::videoCachePath(37, url);
        // QFile::copy neither creates folders nor replaces an existing file, so the folder is made
        // first and the result is checked.
        QDir().mkpath(QFileInfo(cached).absolutePath());
        ASSERT_TRUE(QFile::copy(clips::colours(clipFolder.path(), clips::Audio::None), cached));
        repository->setGameInfo(
            37, QStringLiteral(R"({"app_id": 37, "background_video": "%1"})").arg(url.c_str()));
        model = makeViewModel();
        player = model->player();
        model->updateVideo();
        ASSERT_TRUE(waitForPlaying());
    }

    // Keeps the event loop running, which the player's queued frames need, and returns as soon as
    // playing is seen or after ten seconds.
    bool waitForPlaying()
    {
        return QTest::qWaitFor([&] { return player->isPlaying(); }, 10000);
    }
    // Waits until the page has been shown a picture other than the first one.
    bool waitForALaterPicture()
    {
        return QTest::qWaitFor(
            [&] {
                // The size is tested first, so front and back are never read from an empty list.
                // Comparing picture numbers means that the first picture sent twice does not count
                // as a later one.
                return view.images.size() > 1
                       && clips::pictureNumber(view.images.back())
                              != clips::pictureNumber(view.images.front());
            },
            10000);
    }

    QTemporaryDir clipFolder;
    MainWindow *main = nullptr;
    std::shared_ptr<K6BackgroundWidgetViewModel> model;
    FfmpegWork *player = nullptr;
};

TEST_F(K6BackgroundPlayerTest, TheWindowStateSuspendsOrStopsThePlayerWithoutItsActiveBit)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    // The states are Qt's window state bits: 1 minimised, 2 maximised, 8 active. So 9 is 8 + 1 and
    // has to act like 1, and 11 is 8 + 2 + 1 and has to act like 3. A restore follows each
    // minimised row, so that every case starts from a playing clip.
    const struct
    {
        const char *name;
        int state;
        bool suspended;
        bool stopped; // with the first picture shown
    } rows[] = {
        {"minimised", 1, true, false},
        {"restored", 0, false, false},
        {"minimised and active", 9, true, false},
        {"restored", 0, false, false},
        {"minimised over maximised", 3, true, true},
        {"restored", 0, false, false},
        {"minimised over maximised and active", 11, true, true},
        {"restored", 0, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.stopped) {
            // Without a later picture on show, the check for picture 0 below would hold even if
            // the stop sent nothing.
            ASSERT_TRUE(waitForALaterPicture());
        }
        emit hub->sigWindowState(row.state);
        EXPECT_EQ(player->suspended(), row.suspended);
        if (row.stopped) {
            EXPECT_FALSE(player->isPlaying());
            EXPECT_FALSE(player->isRunning()) << "stopped by hand";
            EXPECT_EQ(clips::pictureNumber(view.images.back()), 0) << "the first picture";
        } else {
            // This branch also takes the rows that are minimised only: a suspended player still
            // reports that it is playing.
            EXPECT_TRUE(waitForPlaying()) << "a restore starts the cached video again";
        }
    }
}

TEST_F(K6BackgroundPlayerTest,
       OutsideTheGameSceneThePlayerStaysPausedAndLeavingShowsTheFirstPicture)
{
    emit games->sigSwitchScene(ui::SceneTypeStore);
    // The scene is switched first, since the page signal is what follows it here. The player is
    // then paused but still running, unlike after leaving the page, where it stops.
    emit games->sigSwitchToGamePage(37);
    EXPECT_TRUE(player->paused()) << "the store scene, the page visible";
    EXPECT_TRUE(player->isRunning());
    emit games->sigSwitchScene(ui::SceneTypeGame);
    emit games->sigSwitchToGamePage(37);
    EXPECT_FALSE(player->paused());

    ASSERT_TRUE(waitForALaterPicture());
    // Taken right before the signal, so that the one extra picture is the still and not a frame of
    // the running clip.
    const size_t shown = view.images.size();
    emit games->sigSwitchToOtherPage();
    EXPECT_FALSE(player->isRunning());
    ASSERT_EQ(view.images.size(), shown + 1);
    EXPECT_EQ(clips::pictureNumber(view.images.back()), 0) << "the first picture, as a still";
    emit games->sigSwitchToOtherPage();
    EXPECT_EQ(view.images.size(), shown + 1) << "a stopped player shows nothing more";
}
