#include "T8BackgroundWidgetViewModel.h"

#include "BackgroundCache.h"
#include "GameIdParams.h"

#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "K204Model.h"
#include "KivMainViewManager.h"
#include "LauncherConfig.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "Downloader.h"
#include "FfmpegWorkImpl.h"
#include "Runner.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr int kEveryGame = 2147483647;
constexpr int kGameLoading = 0; // ui::GameState
constexpr int kGameClosed = 2;
constexpr int kMinimised = Qt::WindowMinimized;
constexpr int kMinimisedOverMaximised = Qt::WindowMinimized | Qt::WindowMaximized;

QImage toScreenFormat(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

T8BackgroundWidgetViewModel::T8BackgroundWidgetViewModel(int edition, Delegate *delegate)
    : m_delegate(delegate)
    , m_edition(edition)
{}

T8BackgroundWidgetViewModel::~T8BackgroundWidgetViewModel()
{
    releaseFfmpegWork();
}

void T8BackgroundWidgetViewModel::onAttached(const ViewParams &params)
{
    setGameIdFromParams(params, m_gameId);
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

void T8BackgroundWidgetViewModel::onDestroy()
{
    SPDLOG_INFO("[me] on destroy, game id: {}", m_gameId);
    releaseFfmpegWork();
}

// ---- the media ----

void T8BackgroundWidgetViewModel::onUpdate(int gameId)
{
    if (gameId != m_gameId && gameId != kEveryGame)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string video = games->getBackgroundVideo(m_gameId);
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
    if (url.empty())
        return;
    const QString cached = background::findCachedVideo(m_gameId, url);
    if (!cached.isEmpty()) {
        startBgVideo(QFileInfo(cached).absoluteFilePath());
        return;
    }
    if (m_videoDownloading.exchange(true))
        return;
    auto *downloader = new Util::Net::Downloader();
    connect(downloader, &Util::Net::Downloader::finishSig, this,
            &T8BackgroundWidgetViewModel::onBgVideoDownloaded);
    downloader->download(url, true);
}

void T8BackgroundWidgetViewModel::onBgVideoDownloaded(bool success, const std::string &url,
                                                      const std::string &out_content)
{
    m_videoDownloading.exchange(false);
    if (!success) {
        SPDLOG_ERROR("download fail {}", url);
        return;
    }
    const QString path = background::videoCachePath(m_gameId, url);
    Runner::runInThreadPool([weak = weak_from_this(), path, out_content] {
        // The whole file or none: a cut-off copy would be played as cached for good.
        if (!Util::Net::writeWhole(path, out_content)) {
            SPDLOG_ERROR("file open fail {}", path.toStdString());
            return;
        }
        Runner::runInMainThread([weak, path] {
            const auto self = weak.lock();
            if (!self)
                return;
            self->onSwitchToOtherPage();
            if (self->m_delegate->isShown() && !self->m_gameRunning) {
                self->createFfmpegWork();
                self->startBgVideo(path);
            }
        });
    });
}

void T8BackgroundWidgetViewModel::loadBgImage(const std::string &url)
{
    const QString file = background::imageCachePath(url);
    QImage image;
    if (!file.isEmpty() && QFileInfo(file).isFile() && image.load(file)) {
        m_delegate->setImage(toScreenFormat(image));
        return;
    }
    if (url.empty())
        return;
    auto *downloader = new Util::Net::Downloader();
    connect(downloader, &Util::Net::Downloader::finishSig, this,
            &T8BackgroundWidgetViewModel::onBgImageDownloaded);
    downloader->download(url, false);
}

void T8BackgroundWidgetViewModel::onBgImageDownloaded(bool success, const std::string &url,
                                                      const std::string &content)
{
    if (!success)
        return;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar *>(content.data()), int(content.size()))) {
        SPDLOG_ERROR("invalid downloaded image {}", url);
        return;
    }
    m_delegate->setImage(toScreenFormat(image));
    writeToCache(url, content);
}

void T8BackgroundWidgetViewModel::writeToCache(const std::string &url, const std::string &content)
{
    Util::Net::DownloadCache::instance()->downloadToFile(url, content);
}

// ---- the player ----

void T8BackgroundWidgetViewModel::createFfmpegWork()
{
    SPDLOG_INFO("[me] create ffmpeg, game id: {}", m_gameId);
    m_player.create(this, &T8BackgroundWidgetViewModel::onNextVideoFrame,
                    &T8BackgroundWidgetViewModel::onBgVideoPlayStatusChanged);
}

void T8BackgroundWidgetViewModel::releaseFfmpegWork()
{
    m_player.release(this);
}

void T8BackgroundWidgetViewModel::startBgVideo(const QString &path)
{
    if (!m_player.wrap())
        return;
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    const float volume = float(std::clamp(config->getLauncherSound(), 0, 100)) / 100.0f;
    m_player.start(path, config->getLauncherSoundMute(), volume,
                   m_delegate->takesFrameSink() ? this : nullptr, m_gameId);
    checkBgVideoNeedPlay();
}

void T8BackgroundWidgetViewModel::checkBgVideoNeedPlay()
{
    SPDLOG_INFO("[me] checkBgVideoNeedPlay, game id: {}", m_gameId);
    const MainWindow *window = getMainWindow();
    const bool play = window && window->isGameScene() && !m_gameRunning && m_delegate->isShown();
    m_player.setPlaying(play, m_gameId);
}

void T8BackgroundWidgetViewModel::onBgVideoPlayStatusChanged()
{
    m_delegate->notifyVideoPlayed(m_player.isPlaying());
}

void T8BackgroundWidgetViewModel::onAudioPause(int gameId, bool pause)
{
    if (gameId == m_gameId)
        m_player.setAudioMuted(pause);
}

void T8BackgroundWidgetViewModel::onAudioUpdateVolume(int gameId, float level)
{
    if (gameId == m_gameId && m_player.wrap())
        m_player.wrap()->engine()->setVolume(level);
}

// ---- frames ----

void T8BackgroundWidgetViewModel::onNextVideoFrame(const QImage &image)
{
    // Until this player opened its own video the shared engine may still play another's.
    if (!m_player.showsItsMedia())
        return;
    if (m_gameRunning || !m_delegate->isShown()) {
        checkBgVideoNeedPlay();
        return;
    }
    if (image.isNull())
        return;
    if (m_keptFrame.isNull())
        m_keptFrame = image.copy();
    m_delegate->setImage(image);
}

void T8BackgroundWidgetViewModel::pushFrame(QImage image)
{
    if (FfmpegWorkImpl::isAlive())
        return; // no frame buffer yet: the picture is stale
    // Everything but the copy happens on the GUI thread, which owns the player and the view.
    Runner::runInMainThread([weak = weak_from_this(), copy = image.copy()] {
        const auto self = weak.lock();
        if (!self || !self->m_player.showsItsMedia())
            return;
        if (self->m_gameRunning || !self->m_delegate->isShown())
            self->checkBgVideoNeedPlay();
        else if (!copy.isNull())
            self->m_delegate->showStill(copy);
    });
}

// ---- page, game and window events ----

void T8BackgroundWidgetViewModel::onSwitchGame(int gameId)
{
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

void T8BackgroundWidgetViewModel::onSwitchToOtherPage()
{
    SPDLOG_INFO("[me] on switch to other page, my game id: {}", m_gameId);
    m_player.stop();
    onReleaseFfmpegAndUpdateImage();
}

void T8BackgroundWidgetViewModel::onReleaseFfmpegAndUpdateImage()
{
    SPDLOG_INFO("[me] onReleaseFfmpegAndUpdateImage, game id: {}", m_gameId);
    releaseFfmpegWork();
    if (!m_keptFrame.isNull())
        m_delegate->showStill(m_keptFrame);
}

void T8BackgroundWidgetViewModel::onSwitchToStore()
{
    SPDLOG_INFO("[me] onSwitchToStore, from game id: {}", m_gameId);
    m_player.stop();
    releaseFfmpegWork();
    if (!m_keptFrame.isNull())
        m_delegate->showStill(m_keptFrame);
}

void T8BackgroundWidgetViewModel::onGameStatus(int, int status)
{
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
    if (state == kMinimisedOverMaximised)
        onSwitchToOtherPage(); // the player goes: nothing is left to suspend
    if (state == kMinimised || state == kMinimisedOverMaximised) {
        m_player.setSuspended(true);
        return;
    }
    if (ModelProvider::getModel<RepositoryModel>()->lastGameId() == m_gameId)
        createFfmpegWork();
    m_player.setSuspended(false);
    checkBgVideoNeedPlay();
    refreshBgVideo();
}
