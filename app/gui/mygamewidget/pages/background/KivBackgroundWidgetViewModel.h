// What a native game page's background shows: the game's picture and background video, fetched
// once into the local cache and taken from there afterwards, and the background-video player,
// which plays only while the player can see it (game scene, background visible, no game loading
// or running, window not minimised) and is paused, suspended or released otherwise.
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
class QTimer;

// The main window's Qt::WindowStates value as the log writes it: "WindowNoState" for 0, else the
// set flags among minimised, maximised, full screen and active, joined with "|".
std::string windowStateText(int status);

class KivBackgroundWidgetViewModel : public QObject,
                                     public OpenGLContex,
                                     public std::enable_shared_from_this<KivBackgroundWidgetViewModel>
{
    Q_OBJECT

public:
    // The view: called on the GUI thread.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Moves a waiting image to the screen once something is shown already.
        virtual void showPendingImage() = 0;
        virtual bool isBackgroundVisible() = 0;
        virtual void setPendingImage(QImage image) = 0;
        // True makes this view model the engine's frame sink; false takes the frames as signals.
        virtual bool wantsDirectFrames() = 0;
    };

    explicit KivBackgroundWidgetViewModel(Delegate *delegate);
    ~KivBackgroundWidgetViewModel() override;

    // Reads the game id, follows the main window's state and connects to the models.
    void onAttached(const ViewParams &params);
    // Checks the game's picture and video against the cache.
    void initBg();
    // The widget goes: releases the player.
    void onDestroy();
    // "gameId" of `params`, when present, becomes the game id.
    void readGameIdParam(const ViewParams &params);
    void checkBgImageExist(const std::string &url);
    void checkBgVideoExist(const std::string &url);
    // Resumes the player while it can be seen, pauses it otherwise.
    void checkBgVideoNeedPlay();
    // A new player in place of the current one.
    void createFfmpegWork();
    // Deletes the player; the engine is paused and plays on for nobody.
    void releaseFfmpegWork();
    void startBgVideo(const QString &path);
    void updateVideo();
    void downloadBgImage(const std::string &url);
    void downloadBgVideo(const std::string &url);

    // The cache files of this game for a picture and a video address.
    static QString imageCachePath(const std::string &url);
    QString videoCachePath(const std::string &url) const;

    int gameId() const { return m_gameId; }
    FfmpegWorkWrap *player() const { return m_player.wrap(); }

    // The engine's frame sink: on its decoding thread.
    void pushFrame(QImage image) override;

public slots:
    void onSwitchGame(int gameId);
    void onSwitchToGamePage(int gameId);
    void onSwitchToOtherPage();
    void onReleaseFfmpegAndUpdateImage();
    void onSwitchToStore();
    void onUpdate(int gameId);
    void writeToCache(const std::string &url, const std::string &content);
    void onBgImageDownloaded(bool success, const std::string &url, const std::string &content);
    void onBgVideoDownloaded(bool success, const std::string &url,
                             const std::string &out_content);
    void onNextVideoFrame(const QImage &image);
    void onBgVideoPlay();
    void retryDownloadBgImage();
    void retryDownloadBgVideo();
    void onAudioPause(int gameId, bool pause);
    void onVideoStatus(int gameId, int status);
    void onWindowState(int status);

private:
    QTimer *retryTimer(std::unique_ptr<QTimer> &timer, void (KivBackgroundWidgetViewModel::*retry)());
    // Shows a cached picture; false when the file is no picture.
    bool showCachedImage(const QString &path);

    Delegate *m_delegate;
    int m_gameId = 0;
    BackgroundPlayer m_player;
    QImage m_firstFrame;
    std::atomic<bool> m_videoDownloading{false};
    bool m_gameRunning = false;
    std::string m_imageUrl;
    std::string m_videoUrl;
    std::unique_ptr<QTimer> m_imageRetryTimer;
    std::unique_ptr<QTimer> m_videoRetryTimer;
    std::string m_lastCheckedImageUrl;
};
