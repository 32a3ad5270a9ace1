// What the K6 page's background shows: the game's background picture and video, fetched once
// into the local cache and taken from there afterwards, and its own background-video player,
// which plays only while the page can be seen (game scene, page visible, no game loading or
// running) and is paused, suspended or stopped otherwise. It also hands the page its news and
// banners. The view (K6BackgroundWidget) implements the delegate. GUI thread.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class FfmpegWork;

class K6BackgroundWidgetViewModel : public QObject,
                                    public std::enable_shared_from_this<K6BackgroundWidgetViewModel>
{
    Q_OBJECT

public:
    static constexpr int kEveryGame = 2147483647;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool isViewVisible() = 0;
        // An empty path: show `image` (the page reloads image 0 of its provider).
        virtual void setBackgroundImage(QImage image, QString path) = 0;
        virtual void updateNews(std::vector<NewsTab> tabs) = 0;
        virtual void updateBanner(std::vector<TitledLink> banners) = 0;
    };

    explicit K6BackgroundWidgetViewModel(Delegate *delegate);
    // Stops the player's threads and deletes it.
    ~K6BackgroundWidgetViewModel() override;

    // Reads the game id, connects to the models and the player, and hands the page its news and
    // banners.
    void setup(const ViewParams &params);

    // The texts the page's functions take: the records as a JSON array, indent 0, non-ASCII
    // characters escaped.
    static QString newsJson(const std::vector<NewsTab> &tabs);
    static QString bannerJson(const std::vector<TitledLink> &banners);

    int gameId() const { return m_gameId; }
    FfmpegWork *player() const { return m_player.get(); }

    void checkBgImageExist(const std::string &url);
    void checkBgVideoExist(const std::string &url);
    // Resumes the player while the page can be seen, pauses it otherwise.
    void checkBgVideoNeedPlay();
    void updateVideo();
    void startBgVideo(const QString &path);

public slots:
    void onGameStatus(int gameId, int status);
    void onSwitchGame(int gameId);
    void onSwitchToOtherPage();
    void onSwitchToGamePage(int gameId);
    void onNextVideoFrame(const QImage &image);
    void onBgVideoPlay();
    void onAudioPause(int gameId, bool pause);
    // Followed once: the first update for this game (or every game) disconnects the slot.
    void onUpdate(int gameId);
    void onUpdateAppActivityNews(int gameId);
    // The main window's Qt::WindowStates; the active bit does not count.
    void onWindowState(int status);
    void writeToCache(const std::string &url, const std::string &content);
    void onBgImageDownloaded(bool success, const std::string &url, const std::string &content);
    void onBgVideoDownloaded(bool success, const std::string &url, const std::string &out_content);

private:
    void initNewsAndBanners();

    Delegate *m_delegate;
    int m_gameId = 0;
    std::unique_ptr<FfmpegWork> m_player;
    QImage m_firstFrame;
    std::atomic<bool> m_videoDownloading{false};
    bool m_gameRunning = false;
};
