// What the page backgrounds that play their video on the process's one video engine share (the
// client's page background and the title pages'): the game id, the player and the first frame it
// showed, the game-running flag, the video's download into the cache, and the steps that pause,
// drop and feed the player. What the view shows, and the texts of a failed download, come from
// the page's own view model through the hooks below. GUI thread, but for `pushFrame`.
#pragma once

#include "BackgroundPlayer.h"
#include "OpenGLContex.h"
#include "ViewParams.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

class FfmpegWorkWrap;

class PageBackgroundViewModel : public QObject,
                                public OpenGLContex,
                                public std::enable_shared_from_this<PageBackgroundViewModel>
{
    Q_OBJECT

public:
    // A player still held is released.
    ~PageBackgroundViewModel() override;

    // "gameId" of `params`, when present, becomes the game id.
    void readGameIdParam(const ViewParams &params);
    // A new player in place of the current one.
    void createFfmpegWork();
    // Deletes the player; the engine is paused and plays on for nobody.
    void releaseFfmpegWork();
    // Resumes the player while it can be seen, pauses it otherwise.
    void checkBgVideoNeedPlay();
    // Plays the video file at `path` on the player, when there is one.
    virtual void startBgVideo(const QString &path) = 0;
    // Downloads the video unless one download runs already; it is played once it is cached.
    void downloadBgVideo(const std::string &url);
    // The widget goes: releases the player.
    void onDestroy();

    int gameId() const { return m_gameId; }
    FfmpegWorkWrap *player() const { return m_player.wrap(); }
    // The first video frame shown: the still whenever the player is dropped.
    const QImage &keptFrame() const { return m_firstFrame; }

    // The engine's frame sink: on its decoding thread.
    void pushFrame(QImage image) override;

public slots:
    void onSwitchToOtherPage();
    void onReleaseFfmpegAndUpdateImage();
    void onSwitchToStore();
    void onAudioPause(int gameId, bool pause);
    void onNextVideoFrame(const QImage &image);
    void onBgVideoDownloaded(bool success, const std::string &url, const std::string &out_content);
    // Keeps a downloaded picture in the images folder.
    void writeToCache(const std::string &url, const std::string &content);

protected:
    PageBackgroundViewModel() = default;

    // Whether the page's background can be seen.
    virtual bool viewShown() = 0;
    // A video frame to show.
    virtual void showVideoFrame(QImage frame) = 0;
    // A still to show: the kept frame, or a frame that the engine handed over directly.
    virtual void showStillFrame(QImage still) = 0;
    // The player started or stopped playing.
    virtual void playStatusChanged() = 0;
    // A video download failed.
    virtual void videoDownloadFailed(const std::string &url) = 0;
    // The error line of a video file that cannot be written.
    virtual std::string videoWriteFailText(const QString &path) const = 0;

    int m_gameId = 0;
    BackgroundPlayer m_player;
    QImage m_firstFrame;
    std::atomic<bool> m_videoDownloading{false};
    bool m_gameRunning = false;
};
