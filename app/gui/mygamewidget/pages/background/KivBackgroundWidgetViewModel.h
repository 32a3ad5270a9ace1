// What a native game page's background shows: the game's picture and background video, fetched
// once into the local cache and taken from there afterwards, and the background-video player,
// which plays only while the player can see it (game scene, background visible, no game loading
// or running, window not minimised) and is paused, suspended or released otherwise.
#pragma once

#include "PageBackgroundViewModel.h"
#include "ViewParams.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QTimer;

// The main window's Qt::WindowStates value as the log writes it: "WindowNoState" for 0, else the
// set flags among minimised, maximised, full screen and active, joined with "|".
std::string windowStateText(int status);

class KivBackgroundWidgetViewModel : public PageBackgroundViewModel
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
    void checkBgImageExist(const std::string &url);
    void checkBgVideoExist(const std::string &url);
    void startBgVideo(const QString &path) override;
    void updateVideo();
    void downloadBgImage(const std::string &url);

    // The cache files of this game for a picture and a video address.
    static QString imageCachePath(const std::string &url);
    QString videoCachePath(const std::string &url) const;

public slots:
    void onSwitchGame(int gameId);
    void onSwitchToGamePage(int gameId);
    void onUpdate(int gameId);
    void onBgImageDownloaded(bool success, const std::string &url, const std::string &content);
    void onBgVideoPlay();
    void retryDownloadBgImage();
    void retryDownloadBgVideo();
    void onVideoStatus(int gameId, int status);
    void onWindowState(int status);

protected:
    bool viewShown() override;
    void showVideoFrame(QImage frame) override;
    void showStillFrame(QImage still) override;
    void playStatusChanged() override;
    void videoDownloadFailed(const std::string &url) override;
    std::string videoWriteFailText(const QString &path) const override;

private:
    QTimer *retryTimer(std::unique_ptr<QTimer> &timer, void (KivBackgroundWidgetViewModel::*retry)());
    // Shows a cached picture; false when the file is no picture.
    bool showCachedImage(const QString &path);

    Delegate *m_delegate;
    std::string m_imageUrl;
    std::string m_videoUrl;
    std::unique_ptr<QTimer> m_imageRetryTimer;
    std::unique_ptr<QTimer> m_videoRetryTimer;
    std::string m_lastCheckedImageUrl;
};
