/*
 * Carries a background video from its address to the screen. A finished download is stored as a
 * file, and the callback then replaces the player and starts that file. Decoded frames come back
 * through onNextVideoFrame or, from the decoding thread, through pushFrame. Both ignore frames
 * until the player shows its own media, and both turn into a pause check while the page is out of
 * sight. Only onNextVideoFrame keeps a first frame, which the page switches show again after they
 * release the player.
 */
#include "PageBackgroundViewModel.h"

#include "BackgroundCache.h"
#include "GameIdParams.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"

#include "Downloader.h"
#include "FfmpegWorkImpl.h"
#include "PictureFetch.h"
#include "Runner.h"

#include <spdlog/spdlog.h>

#include <map>

PageBackgroundViewModel::~PageBackgroundViewModel()
{
    // The derived view model is already gone here, so its hooks must not be called: this path only
    // releases and shows no still.
    releaseFfmpegWork();
}

void PageBackgroundViewModel::readGameIdParam(const ViewParams &params)
{
    setGameIdFromParams(params, m_gameId);
}

void PageBackgroundViewModel::onDestroy()
{
    SPDLOG_INFO("[me] on destroy, game id: {}", m_gameId);
    releaseFfmpegWork();
}

// ---- player ----

void PageBackgroundViewModel::createFfmpegWork()
{
    SPDLOG_INFO("[me] create ffmpeg, game id: {}", m_gameId);
    m_player.create(this, &PageBackgroundViewModel::onNextVideoFrame,
                    &PageBackgroundViewModel::playStatusChanged);
}

void PageBackgroundViewModel::releaseFfmpegWork()
{
    m_player.release(this);
}

void PageBackgroundViewModel::checkBgVideoNeedPlay()
{
    SPDLOG_INFO("[me] checkBgVideoNeedPlay, game id: {}", m_gameId);
    const MainWindow *window = getMainWindow();
    // Without a main window the page counts as unseen, and the player is paused.
    const bool play = window && window->isGameScene() && !m_gameRunning && viewShown();
    m_player.setPlaying(play, m_gameId);
}

void PageBackgroundViewModel::onAudioPause(int gameId, bool pause)
{
    if (gameId != m_gameId || !m_player.wrap())
        return;
    SPDLOG_INFO("[me] mute audio: {}, game id: {}", pause, m_gameId);
    m_player.setAudioMuted(pause);
}

void PageBackgroundViewModel::onSwitchToOtherPage()
{
    SPDLOG_INFO("[me] on switch to other page, my game id: {}", m_gameId);
    m_player.stop();
    onReleaseFfmpegAndUpdateImage();
}

void PageBackgroundViewModel::onReleaseFfmpegAndUpdateImage()
{
    SPDLOG_INFO("[me] onReleaseFfmpegAndUpdateImage, game id: {}", m_gameId);
    releaseFfmpegWork();
    if (!m_firstFrame.isNull())
        showStillFrame(m_firstFrame);
}

void PageBackgroundViewModel::onSwitchToStore()
{
    SPDLOG_INFO("[me] onSwitchToStore, from game id: {}", m_gameId);
    m_player.stop();
    releaseFfmpegWork();
    if (!m_firstFrame.isNull())
        showStillFrame(m_firstFrame);
}

// ---- video download ----

void PageBackgroundViewModel::downloadBgVideo(const std::string &url)
{
    SPDLOG_INFO("[me] download bg video: {}, game id: {}", url, m_gameId);
    // The address is tested first because an empty one must not set the flag, which only
    // onBgVideoDownloaded clears. Of two calls in a row, the first reads false and fetches, the
    // second reads true and returns.
    if (url.empty() || m_videoDownloading.exchange(true))
        return;
    fetchVideo(url, this, &PageBackgroundViewModel::onBgVideoDownloaded);
}

void PageBackgroundViewModel::onBgVideoDownloaded(bool success, const std::string &url,
                                                  const std::string &out_content)
{
    SPDLOG_INFO("[me] bg vidoe downloaded, url: {}, game id: {}, succ: {}", url, m_gameId, success);
    // Cleared before the failure hook runs, so that a retry started there is not turned away by
    // the flag.
    m_videoDownloading.exchange(false);
    if (!success) {
        videoDownloadFailed(url);
        return;
    }
    const QString path = background::videoCachePath(m_gameId, url);
    background::storeVideo(path, out_content, videoWriteFailText(path),
                           [weak = weak_from_this(), path] {
                               const auto self = weak.lock();
                               if (!self)
                                   return;
                               // Runs even if the new video will not start now: the old player
                               // goes and the kept frame stands in.
                               self->onSwitchToOtherPage();
                               if (self->viewShown() && !self->m_gameRunning) {
                                   self->createFfmpegWork();
                                   self->startBgVideo(path);
                               }
                           });
}

void PageBackgroundViewModel::writeToCache(const std::string &url, const std::string &content)
{
    SPDLOG_INFO("[me] wirte to cache, url: {}, game id: {}", url, m_gameId);
    Util::Net::DownloadCache::instance()->downloadToFile(url, content);
}

// ---- frames ----

void PageBackgroundViewModel::onNextVideoFrame(const QImage &image)
{
    static std::map<int, int> frames; // GUI thread only
    // Logs calls 1, 1001, 2001 and so on, counted per game id.
    if (++frames[m_gameId] % 1000 == 1)
        SPDLOG_INFO("[me] onNextVideoFrame, game id: {}", m_gameId);
    // Until this player opened its own video the shared engine may still play another's.
    if (!m_player.showsItsMedia())
        return;
    if (m_gameRunning || !viewShown()) {
        SPDLOG_INFO("[me] will check bg video need play, game id: {}", m_gameId);
        // One of the conditions for playing has just failed, so this call pauses the player.
        checkBgVideoNeedPlay();
        return;
    }
    if (image.isNull())
        return;
    // A deep copy, so the kept frame does not depend on the engine's buffer.
    if (m_firstFrame.isNull())
        m_firstFrame = image.copy();
    showVideoFrame(image);
}

void PageBackgroundViewModel::pushFrame(QImage image)
{
    if (FfmpegWorkImpl::isAlive())
        return; // no frame buffer: the picture is stale
    // Everything but the copy happens on the GUI thread, which owns the player and the view.
    Runner::runInMainThread([weak = weak_from_this(), copy = image.copy()] {
        // Checked when the call runs, not when it was posted: the page may have been hidden or
        // destroyed in between.
        const auto self = weak.lock();
        if (!self || !self->m_player.showsItsMedia())
            return;
        if (self->m_gameRunning || !self->viewShown())
            self->checkBgVideoNeedPlay();
        else if (!copy.isNull())
            self->showStillFrame(copy);
    });
}
