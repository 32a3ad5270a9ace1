// What the T8 page's background shows: the edition's background video from its cache (fetched
// once), played by the process's video engine while the page can be seen, or the still picture:
// the game's background image (cached in the images folder) while a game runs or when there is
// no video, and the first video frame whenever the player is dropped. The sound follows the
// edition's volume settings.
#pragma once

#include "PageBackgroundViewModel.h"
#include "ViewParams.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <string>

class T8BackgroundWidgetViewModel : public PageBackgroundViewModel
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

    // Reads the game id, follows the main window's state and connects to the models.
    void onAttached(const ViewParams &params);
    void startBgVideo(const QString &path) override;
    void refreshBgVideo();

public slots:
    void onUpdate(int gameId);
    void onSwitchGame(int gameId);
    void onSwitchToGamePage(int gameId);
    void onAudioUpdateVolume(int gameId, float level);
    void onWindowState(int status);
    void onGameStatus(int gameId, int status);
    void onBgImageDownloaded(bool success, const std::string &url, const std::string &content);
    void onBgVideoPlayStatusChanged();

protected:
    bool viewShown() override;
    void showVideoFrame(QImage frame) override;
    void showStillFrame(QImage still) override;
    void playStatusChanged() override;
    void videoDownloadFailed(const std::string &url) override;
    std::string videoWriteFailText(const QString &path) const override;

private:
    void prepareBgVideo(const std::string &url);
    void loadBgImage(const std::string &url);

    Delegate *m_delegate;
    const int m_edition;
};
