#include "KivBackgroundWidgetViewModel.h"

#include "BackgroundCache.h"
#include "PageTimings.h"
#include "PictureFetch.h"

#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "Downloader.h"
#include "File.h"

#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

constexpr int kEveryGame = 2147483647;
constexpr int kGameLoading = 0; // ui::GameState
constexpr int kGameClosed = 2;

QImage toScreenFormat(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

std::string windowStateText(int status)
{
    if (status == Qt::WindowNoState)
        return "WindowNoState";
    static const std::pair<int, const char *> kNames[] = {
        {Qt::WindowMinimized, "WindowMinimized"},
        {Qt::WindowMaximized, "WindowMaximized"},
        {Qt::WindowFullScreen, "WindowFullScreen"},
        {Qt::WindowActive, "WindowActive"},
    };
    std::string text;
    for (const auto &[flag, name] : kNames) {
        if (!(status & flag))
            continue;
        if (!text.empty())
            text += "|";
        text += name;
    }
    return text;
}

KivBackgroundWidgetViewModel::KivBackgroundWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
    SPDLOG_INFO("[me] init");
}

KivBackgroundWidgetViewModel::~KivBackgroundWidgetViewModel() = default;

void KivBackgroundWidgetViewModel::onAttached(const ViewParams &params)
{
    readGameIdParam(params);
    SPDLOG_INFO("[me] on attach with game id: {}", m_gameId);
    if (MainWindow *window = getMainWindow())
        onWindowState(int(window->windowState()));

    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigUpdate, this, &KivBackgroundWidgetViewModel::onUpdate);
    connect(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameStatus, this,
            &KivBackgroundWidgetViewModel::onVideoStatus);
    connect(games.get(), &MyGamesModel::sigSwitchGame, this,
            &KivBackgroundWidgetViewModel::onSwitchGame);
    connect(games.get(), &MyGamesModel::sigSwitchToOtherPage, this,
            &KivBackgroundWidgetViewModel::onSwitchToStore);
    connect(games.get(), &MyGamesModel::sigSwitchToGamePage, this,
            &KivBackgroundWidgetViewModel::onSwitchToGamePage);
    connect(games.get(), &MyGamesModel::sigAudioPause, this,
            &KivBackgroundWidgetViewModel::onAudioPause);
    connect(ModelProvider::getModel<GlobalSignalModel>().get(), &GlobalSignalModel::sigWindowState,
            this, &KivBackgroundWidgetViewModel::onWindowState);
}

void KivBackgroundWidgetViewModel::initBg()
{
    SPDLOG_INFO("[me] initBG, game id: {}", m_gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string video = games->getBackgroundVideo(m_gameId);
    const std::string image = games->getBackgroundImage(m_gameId);
    checkBgImageExist(image);
    checkBgVideoExist(video);
}

void KivBackgroundWidgetViewModel::updateVideo()
{
    SPDLOG_INFO("[me] updatevideo, game id: {}", m_gameId);
    checkBgVideoExist(ModelProvider::getModel<MyGamesModel>()->getBackgroundVideo(m_gameId));
}

QString KivBackgroundWidgetViewModel::imageCachePath(const std::string &url)
{
    return background::imageCachePath(url);
}

QString KivBackgroundWidgetViewModel::videoCachePath(const std::string &url) const
{
    return background::videoCachePath(m_gameId, url);
}

// ---- picture ----

void KivBackgroundWidgetViewModel::checkBgImageExist(const std::string &url)
{
    SPDLOG_INFO("[me] checkBgImageExist:{}, game id: {}", url, m_gameId);
    if (!m_lastCheckedImageUrl.empty() && m_lastCheckedImageUrl == url)
        return;
    m_imageUrl = url;
    m_lastCheckedImageUrl = url;
    const QString path = imageCachePath(url);
    if (path.isEmpty())
        return; // no picture: nothing is shown
    if (!QFileInfo(path).isFile()) {
        SPDLOG_INFO("[me] not exist, will download bg image:{}, game id: {}", url, m_gameId);
        downloadBgImage(url);
        return;
    }
    SPDLOG_INFO("[me] already exist, will updateView with image File: {}, game id: {}",
                path.toStdString(), m_gameId);
    if (showCachedImage(path))
        return;
    // A cut-off or damaged copy would otherwise be taken as cached for good.
    SPDLOG_ERROR("[me] cached image {} is no picture, will download it again", path.toStdString());
    Util::Net::DownloadCache::instance()->remove(url);
    downloadBgImage(url);
}

bool KivBackgroundWidgetViewModel::showCachedImage(const QString &path)
{
    QImage image;
    if (!image.load(path))
        return false;
    m_delegate->setPendingImage(toScreenFormat(image));
    return true;
}

void KivBackgroundWidgetViewModel::downloadBgImage(const std::string &url)
{
    SPDLOG_INFO("[me] download bg image: {}, game id: {}", url, m_gameId);
    if (!url.empty())
        fetchPicture(url, this, &KivBackgroundWidgetViewModel::onBgImageDownloaded);
}

void KivBackgroundWidgetViewModel::onBgImageDownloaded(bool success, const std::string &url,
                                                       const std::string &content)
{
    SPDLOG_INFO("[me] bg image downloaded, url: {}, game id: {}, succ: {}", url, m_gameId,
                success);
    if (!success) {
        retryTimer(m_imageRetryTimer, &KivBackgroundWidgetViewModel::retryDownloadBgImage)->start();
        return;
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar *>(content.data()), int(content.size()))) {
        SPDLOG_ERROR("[me] invalid downloaded image {}", url);
        return;
    }
    m_delegate->setPendingImage(toScreenFormat(image));
    writeToCache(url, content);
}

void KivBackgroundWidgetViewModel::retryDownloadBgImage()
{
    if (!QFileInfo::exists(videoCachePath(m_videoUrl)))
        downloadBgImage(m_imageUrl);
}

QTimer *KivBackgroundWidgetViewModel::retryTimer(std::unique_ptr<QTimer> &timer,
                                                 void (KivBackgroundWidgetViewModel::*retry)())
{
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setInterval(pages::PageTimings::current().backgroundRetryMs);
        connect(timer.get(), &QTimer::timeout, this, retry);
    }
    return timer.get();
}

// ---- video ----

void KivBackgroundWidgetViewModel::checkBgVideoExist(const std::string &url)
{
    SPDLOG_INFO("[me] checkBgVideoExist:{}, game id: {}", url, m_gameId);
    if (url.empty())
        return;
    m_videoUrl = url;
    const QString found = background::findCachedVideo(m_gameId, url);
    SPDLOG_INFO("[me] bgVideoFile file path:{}", found.toStdString());
    if (!found.isEmpty()) {
        SPDLOG_INFO("[me] already exist bgVideoFile file: {}, will start it, game id is: {}",
                    found.toStdString(), m_gameId);
        startBgVideo(found);
    } else {
        SPDLOG_INFO("[me] bgVideoFile file not exist, will download it, game id is: {}", m_gameId);
        downloadBgVideo(url);
    }
}

void KivBackgroundWidgetViewModel::videoDownloadFailed(const std::string &url)
{
    SPDLOG_ERROR("[me] download fail {}, will retry to download", url);
    retryTimer(m_videoRetryTimer, &KivBackgroundWidgetViewModel::retryDownloadBgVideo)->start();
}

std::string KivBackgroundWidgetViewModel::videoWriteFailText(const QString &path) const
{
    return fmt::format("[me] file open fail {} to write video cache", path.toStdString());
}

void KivBackgroundWidgetViewModel::retryDownloadBgVideo()
{
    downloadBgVideo(m_videoUrl);
}

// ---- player ----

void KivBackgroundWidgetViewModel::startBgVideo(const QString &path)
{
    SPDLOG_INFO("[me] start bg video: {}, game id: {}", path.toStdString(), m_gameId);
    if (!m_player.wrap())
        return;
    const bool muted = ModelProvider::getModel<RepositoryModel>()->audioMute(m_gameId);
    m_player.start(path, muted, 1.0f, m_delegate->wantsDirectFrames() ? this : nullptr, m_gameId);
    checkBgVideoNeedPlay();
}

void KivBackgroundWidgetViewModel::onBgVideoPlay()
{
    const bool playing = m_player.isPlaying();
    SPDLOG_INFO("[me] onBgVideoPlay, game id: {}, isPlaying: {}", m_gameId, playing);
    emit ModelProvider::getModel<MyGamesModel>()->sigBackgroundVideoPlay(m_gameId, playing);
}

void KivBackgroundWidgetViewModel::playStatusChanged()
{
    onBgVideoPlay();
}

// ---- the view ----

bool KivBackgroundWidgetViewModel::viewShown()
{
    return m_delegate && m_delegate->isBackgroundVisible();
}

void KivBackgroundWidgetViewModel::showVideoFrame(QImage frame)
{
    m_delegate->setPendingImage(std::move(frame));
}

void KivBackgroundWidgetViewModel::showStillFrame(QImage still)
{
    m_delegate->setPendingImage(std::move(still));
}

// ---- page and window events ----

void KivBackgroundWidgetViewModel::onSwitchGame(int gameId)
{
    SPDLOG_INFO("[me] on switch to game: {}, my game id: {}", gameId, m_gameId);
    if (gameId == m_gameId) {
        m_delegate->showPendingImage();
        createFfmpegWork();
        updateVideo();
        return;
    }
    m_player.stop();
    onReleaseFfmpegAndUpdateImage();
}

void KivBackgroundWidgetViewModel::onSwitchToGamePage(int gameId)
{
    SPDLOG_INFO("[me] on switch to game page: {}, my game id: {}", gameId, m_gameId);
    if (gameId != m_gameId)
        return;
    createFfmpegWork();
    updateVideo();
}

void KivBackgroundWidgetViewModel::onUpdate(int gameId)
{
    if (gameId != m_gameId && gameId != kEveryGame)
        return;
    SPDLOG_INFO("[me] on update, game id: {}", m_gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string video = games->getBackgroundVideo(m_gameId);
    if (!video.empty())
        checkBgVideoExist(video);
    else
        checkBgImageExist(games->getBackgroundImage(m_gameId));
}

void KivBackgroundWidgetViewModel::onVideoStatus(int, int status)
{
    SPDLOG_INFO("[me] on video status: {}, game id: {}", status, m_gameId);
    if (status == kGameLoading) {
        SPDLOG_INFO("[me] on video status: loading, game id: {}", m_gameId);
        m_gameRunning = true;
        checkBgVideoNeedPlay();
        checkBgImageExist(ModelProvider::getModel<MyGamesModel>()->getBackgroundImage(m_gameId));
    } else if (status == kGameClosed) {
        SPDLOG_INFO("[me] on video status: closed, game id: {}", m_gameId);
        if (ModelProvider::getModel<IpcModel>()->hasNoRunningGame()) {
            m_gameRunning = false;
            checkBgVideoNeedPlay();
        }
    }
}

void KivBackgroundWidgetViewModel::onWindowState(int status)
{
    SPDLOG_INFO("[me] on window state: {}, game id: {}", windowStateText(status), m_gameId);
    if (status == Qt::WindowMinimized) {
        m_player.setSuspended(true);
        return;
    }
    if (status == (Qt::WindowMinimized | Qt::WindowMaximized)) {
        onSwitchToOtherPage(); // the player goes: nothing to suspend
        return;
    }
    if (ModelProvider::getModel<RepositoryModel>()->lastGameId() == m_gameId)
        createFfmpegWork();
    m_player.setSuspended(false);
    checkBgVideoNeedPlay();
    updateVideo();
}
