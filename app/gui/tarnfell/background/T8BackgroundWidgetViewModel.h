// What the T8 page's background shows: the edition's background video from its cache (fetched
// once), played by the process's video engine while the page can be seen, or the still picture:
// the game's background image (cached in the images folder) while a game runs or when there is
// no video, and the first video frame whenever the player is dropped. The sound follows the
// edition's volume settings.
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

class T8BackgroundWidgetViewModel : public QObject,
                                    public OpenGLContex,
                                    public std::enable_shared_from_this<T8BackgroundWidgetViewModel>
{
    Q_OBJECT

public:
    // The view; called on the GUI thread.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setImage(QImage image) = 0;
        virtual bool isShown() = 0;
        virtual void setBottomMaskVisible(bool shown) = 0;
        virtual void notifyVideoPlayed(bool play) = 0;
        virtual void showStill(QImage image) = 0;
        // True makes this view model the engine's frame sink; false takes frames as signals.
        virtual bool takesFrameSink() = 0;
    };

    T8BackgroundWidgetViewModel(int edition, Delegate *delegate);
    ~T8BackgroundWidgetViewModel() override;

    // Reads the game id, follows the main window's state and connects to the models.
    void onAttached(const ViewParams &params);
    // Resumes the player while the page can be seen, pauses it otherwise.
    void checkBgVideoNeedPlay();
    // A new player in place of the current one.
    void createFfmpegWork();
    void startBgVideo(const QString &path);
    void refreshBgVideo();
    // The widget goes: the player is released.
    void onDestroy();

    int gameId() const { return m_gameId; }
    FfmpegWorkWrap *player() const { return m_player.wrap(); }
    const QImage &keptFrame() const { return m_keptFrame; }

    // The engine's frame sink, on its decoding thread.
    void pushFrame(QImage image) override;

public slots:
    void onUpdate(int gameId);
    void onSwitchGame(int gameId);
    void onSwitchToGamePage(int gameId);
    void onSwitchToOtherPage();
    void onReleaseFfmpegAndUpdateImage();
    void onSwitchToStore();
    void onAudioPause(int gameId, bool pause);
    void onAudioUpdateVolume(int gameId, float level);
    void onWindowState(int status);
    void onGameStatus(int gameId, int status);
    void onBgImageDownloaded(bool success, const std::string &url, const std::string &content);
    void onBgVideoDownloaded(bool success, const std::string &url, const std::string &out_content);
    void onNextVideoFrame(const QImage &image);
    void onBgVideoPlayStatusChanged();
    void writeToCache(const std::string &url, const std::string &content);

private:
    void prepareBgVideo(const std::string &url);
    void loadBgImage(const std::string &url);
    void releaseFfmpegWork();

    Delegate *m_delegate;
    const int m_edition;
    int m_gameId = 0;
    BackgroundPlayer m_player;
    QImage m_keptFrame;
    std::atomic<bool> m_videoDownloading{false};
    bool m_gameRunning = false;
};
