/*
 * Decides whether the background shows a video or a picture, and reacts to page, game and window
 * events. A video address goes through prepareBgVideo, which plays the cached file or downloads
 * it; a picture address goes through loadBgImage, which does the same for stills. Starting a video
 * needs an existing player, so the handlers that bring the page back call createFfmpegWork before
 * they refresh. The game id, the running flag and the player are inherited and shared with the
 * base class.
 */
#include "T8BackgroundWidgetViewModel.h"

#include "BackgroundCache.h"
#include "PictureFetch.h"

#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "K204Model.h"
#include "KivMainViewManager.h"
#include "LauncherConfig.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "FfmpegWorkImpl.h"
#include "FfmpegWorkWrap.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// An update carrying this id reloads the background whichever game the page belongs to.
constexpr int kEveryGame = 2147483647;
constexpr int kGameLoading = 0; // ui::GameState
constexpr int kGameClosed = 2;
constexpr int kMinimised = Qt::WindowMinimized;
constexpr int kMinimisedOverMaximised = Qt::WindowMinimized | Qt::WindowMaximized;

// Drops any alpha channel, so cached and downloaded pictures reach the view in one format.
QImage toScreenFormat(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

T8BackgroundWidgetViewModel::T8BackgroundWidgetViewModel(int edition, Delegate *delegate)
    : m_delegate(delegate)
    , m_edition(edition)
{}

void T8BackgroundWidgetViewModel::onAttached(const ViewParams &params)
{
    readGameIdParam(params);
    // The current state is applied by hand, so a page attached to a minimised window starts out
    // suspended. The game id must be read before this, because onWindowState compares it with the
    // last game and loads its video.
    if (MainWindow *window = getMainWindow())
        onWindowState(int(window->windowState()));

    const auto games = ModelProvider::getModel<MyGamesModel>();
    const MyGamesModel *g = games.get();
    connect(g, &MyGamesModel::sigUpdate, this, &T8BackgroundWidgetViewModel::onUpdate);
    connect(g, &MyGamesModel::sigSwitchGame, this, &T8BackgroundWidgetViewModel::onSwitchGame);
    connect(g, &MyGamesModel::sigSwitchToOtherPage, this,
            &T8BackgroundWidgetViewModel::onSwitchToStore);
    connect(g, &MyGamesModel::sigSwitchToGamePage, this,
            &T8BackgroundWidgetViewModel::onSwitchToGamePage);
    const auto ipc = ModelProvider::getModel<IpcModel>();
    connect(ipc.get(), &IpcModel::sigGameStatus, this, &T8BackgroundWidgetViewModel::onGameStatus);
    connect(ipc.get(), &IpcModel::sigGameLoading, this, [this](int gameId) {
        if (gameId == m_gameId)
            m_delegate->setBottomMaskVisible(false);
    });
    const auto title = K204Model::modelForEdition(m_edition);
    // These signals come from this edition's own model, so the handlers need no game id check,
    // unlike those on the shared models.
    for (auto ends : {&K204Model::sigCancelDownloadAck, &K204Model::sigPatchComplete,
                      &K204Model::sigExtendDownloadComplete})
        connect(title.get(), ends, this, [this] { m_delegate->setBottomMaskVisible(false); });
    for (auto begins : {&K204Model::sigPatchInit, &K204Model::sigExtendDownloadInit,
                        &K204Model::sigDLPrepareInit})
        connect(title.get(), begins, this, [this] { m_delegate->setBottomMaskVisible(true); });
    connect(g, &MyGamesModel::sigAudioPause, this, &T8BackgroundWidgetViewModel::onAudioPause);
    connect(g, &MyGamesModel::sigUpdateAudioVolume, this,
            &T8BackgroundWidgetViewModel::onAudioUpdateVolume);
    connect(ModelProvider::getModel<GlobalSignalModel>().get(), &GlobalSignalModel::sigWindowState,
            this, &T8BackgroundWidgetViewModel::onWindowState);
}

// ---- the media ----

void T8BackgroundWidgetViewModel::onUpdate(int gameId)
{
    if (gameId != m_gameId && gameId != kEveryGame)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string video = games->getBackgroundVideo(m_gameId);
    // A video address wins, and the picture is then not loaded here; onGameStatus still loads it
    // when a game starts.
    if (!video.empty())
        prepareBgVideo(video);
    else
        loadBgImage(games->getBackgroundImage(m_gameId));
}

void T8BackgroundWidgetViewModel::refreshBgVideo()
{
    prepareBgVideo(ModelProvider::getModel<MyGamesModel>()->getBackgroundVideo(m_gameId));
}

void T8BackgroundWidgetViewModel::prepareBgVideo(const std::string &url)
{
    // An edition without a video leaves the view as it is, so a refresh does not disturb a picture
    // already shown.
    if (url.empty())
        return;
    const QString cached = background::findCachedVideo(m_gameId, url);
    if (!cached.isEmpty()) {
        startBgVideo(QFileInfo(cached).absoluteFilePath());
        return;
    }
    downloadBgVideo(url);
}

void T8BackgroundWidgetViewModel::videoDownloadFailed(const std::string &url)
{
    SPDLOG_ERROR("download fail {}", url);
}

std::string T8BackgroundWidgetViewModel::videoWriteFailText(const QString &path) const
{
    return fmt::format("file open fail {}", path.toStdString());
}

void T8BackgroundWidgetViewModel::loadBgImage(const std::string &url)
{
    const QString file = background::imageCachePath(url);
    QImage image;
    // A cached file that cannot be decoded is treated like a missing one and falls through to the
    // fetch.
    if (!file.isEmpty() && QFileInfo(file).isFile() && image.load(file)) {
        m_delegate->setImage(toScreenFormat(image));
        return;
    }
    if (url.empty())
        return;
    fetchPicture(url, this, &T8BackgroundWidgetViewModel::onBgImageDownloaded);
}

void T8BackgroundWidgetViewModel::onBgImageDownloaded(bool success, const std::string &url,
                                                      const std::string &content)
{
    if (!success)
        return;
    QImage image;
    // Decoding comes before caching, so bytes that are not a picture are never stored and the view
    // keeps what it had.
    if (!image.loadFromData(reinterpret_cast<const uchar *>(content.data()), int(content.size()))) {
        SPDLOG_ERROR("invalid downloaded image {}", url);
        return;
    }
    m_delegate->setImage(toScreenFormat(image));
    writeToCache(url, content);
}

// ---- the player ----

void T8BackgroundWidgetViewModel::startBgVideo(const QString &path)
{
    // Without a player the path is dropped; the handlers that create one refresh afterwards and
    // come back here.
    if (!m_player.wrap())
        return;
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    // The stored percentage is clamped before scaling: 80 gives 0.8, 130 gives 1.0 and -5 gives 0.
    const float volume = float(std::clamp(config->getLauncherSound(), 0, 100)) / 100.0f;
    m_player.start(path, config->getLauncherSoundMute(), volume,
                   m_delegate->takesFrameSink() ? this : nullptr, m_gameId);
    checkBgVideoNeedPlay();
}

void T8BackgroundWidgetViewModel::onBgVideoPlayStatusChanged()
{
    m_delegate->notifyVideoPlayed(m_player.isPlaying());
}

void T8BackgroundWidgetViewModel::onAudioUpdateVolume(int gameId, float level)
{
    // Without a player the change is not kept here; startBgVideo reads the volume from the
    // edition's settings when a video starts.
    if (gameId == m_gameId && m_player.wrap())
        m_player.wrap()->engine()->setVolume(level);
}

void T8BackgroundWidgetViewModel::playStatusChanged()
{
    onBgVideoPlayStatusChanged();
}

// ---- the view ----

bool T8BackgroundWidgetViewModel::viewShown()
{
    return m_delegate->isShown();
}

void T8BackgroundWidgetViewModel::showVideoFrame(QImage frame)
{
    m_delegate->setImage(std::move(frame));
}

void T8BackgroundWidgetViewModel::showStillFrame(QImage still)
{
    m_delegate->showStill(std::move(still));
}

// ---- page, game and window events ----

void T8BackgroundWidgetViewModel::onSwitchGame(int gameId)
{
    // Selecting another game counts as leaving this page.
    if (gameId != m_gameId) {
        onSwitchToOtherPage();
        return;
    }
    createFfmpegWork();
    checkBgVideoNeedPlay();
    refreshBgVideo();
}

void T8BackgroundWidgetViewModel::onSwitchToGamePage(int gameId)
{
    if (gameId != m_gameId)
        return;
    createFfmpegWork();
    refreshBgVideo();
}

void T8BackgroundWidgetViewModel::onGameStatus(int, int status)
{
    // The game id is ignored on purpose of the signature: a loading game of any edition sets the
    // flag. It is set before the playback check, and the still picture is loaded after it.
    if (status == kGameLoading) {
        m_gameRunning = true;
        checkBgVideoNeedPlay();
        loadBgImage(ModelProvider::getModel<MyGamesModel>()->getBackgroundImage(m_gameId));
    } else if (status == kGameClosed && ModelProvider::getModel<IpcModel>()->hasNoRunningGame()) {
        m_gameRunning = false;
        checkBgVideoNeedPlay();
    }
}

void T8BackgroundWidgetViewModel::onWindowState(int status)
{
    // Whether the window is active changes nothing here.
    const int state = status & ~int(Qt::WindowActive);
    // With the active bit (8) removed, status 9 becomes 1, a plain minimise that only suspends the
    // player. Status 11 becomes 3, a minimised window that was maximised, which also leaves the
    // page first.
    if (state == kMinimisedOverMaximised)
        onSwitchToOtherPage(); // the player goes: nothing is left to suspend
    if (state == kMinimised || state == kMinimisedOverMaximised) {
        m_player.setSuspended(true);
        return;
    }
    // The window belongs to all pages, so only the page of the last selected game creates a player
    // on restore.
    if (ModelProvider::getModel<RepositoryModel>()->lastGameId() == m_gameId)
        createFfmpegWork();
    // The suspension is lifted before playback is checked and the video refreshed.
    m_player.setSuspended(false);
    checkBgVideoNeedPlay();
    refreshBgVideo();
}
