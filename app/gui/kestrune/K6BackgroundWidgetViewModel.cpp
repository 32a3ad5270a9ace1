#include "K6BackgroundWidgetViewModel.h"

#include "BackgroundCache.h"
#include "Downloader.h"
#include "FfmpegWork.h"
#include "GameIdParams.h"
#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PictureFetch.h"
#include "RepositoryModel.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

constexpr int kGameLoading = 0;
constexpr int kGameClosed = 2;

QString compactJson(const nlohmann::json &value)
{
    return QString::fromStdString(value.dump(0, ' ', true));
}

} // namespace

K6BackgroundWidgetViewModel::K6BackgroundWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_player(std::make_unique<FfmpegWork>())
{}

K6BackgroundWidgetViewModel::~K6BackgroundWidgetViewModel() = default;

void K6BackgroundWidgetViewModel::setup(const ViewParams &params)
{
    setGameIdFromParams(params, m_gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameStatus, this,
            &K6BackgroundWidgetViewModel::onGameStatus);
    connect(games.get(), &MyGamesModel::sigSwitchGame, this,
            &K6BackgroundWidgetViewModel::onSwitchGame);
    connect(games.get(), &MyGamesModel::sigSwitchToOtherPage, this,
            &K6BackgroundWidgetViewModel::onSwitchToOtherPage);
    connect(games.get(), &MyGamesModel::sigSwitchToGamePage, this,
            &K6BackgroundWidgetViewModel::onSwitchToGamePage);
    connect(m_player.get(), &FfmpegWork::sigDecodedVideoData, this,
            &K6BackgroundWidgetViewModel::onNextVideoFrame, Qt::QueuedConnection);
    connect(m_player.get(), &FfmpegWork::sigPlayStatusChanged, this,
            &K6BackgroundWidgetViewModel::onBgVideoPlay, Qt::QueuedConnection);
    connect(games.get(), &MyGamesModel::sigAudioPause, this,
            &K6BackgroundWidgetViewModel::onAudioPause);
    connect(games.get(), &MyGamesModel::sigUpdate, this, &K6BackgroundWidgetViewModel::onUpdate);
    connect(games.get(), &MyGamesModel::sigUpdateAppActivityNews, this,
            &K6BackgroundWidgetViewModel::onUpdateAppActivityNews);
    connect(ModelProvider::getModel<GlobalSignalModel>().get(), &GlobalSignalModel::sigWindowState,
            this, &K6BackgroundWidgetViewModel::onWindowState);
    initNewsAndBanners();
}

void K6BackgroundWidgetViewModel::initNewsAndBanners()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    m_delegate->updateNews(games->getActivitiesAndNews(m_gameId));
    m_delegate->updateBanner(games->getBanners(m_gameId));
}

QString K6BackgroundWidgetViewModel::newsJson(const std::vector<NewsTab> &tabs)
{
    nlohmann::json list = nlohmann::json::array();
    for (const NewsTab &tab : tabs) {
        nlohmann::json tops = nlohmann::json::array();
        for (const NewsTopItem &item : tab.tops)
            tops.push_back({{"title", item.title},
                            {"action_type", item.action_type},
                            {"release_time", item.release_time},
                            {"url", item.url}});
        list.push_back({{"more_url", tab.more_url},
                        {"tab_name", tab.tab_name},
                        {"tab_title_color", tab.tab_title_color},
                        {"tops", tops}});
    }
    return compactJson(list);
}

QString K6BackgroundWidgetViewModel::bannerJson(const std::vector<TitledLink> &banners)
{
    nlohmann::json list = nlohmann::json::array();
    for (const TitledLink &banner : banners)
        list.push_back({{"image", banner.image},
                        {"title_icon", banner.title_icon},
                        {"title", banner.title},
                        {"url", banner.url}});
    return compactJson(list);
}

// ---- news, banners and updates ----

void K6BackgroundWidgetViewModel::onUpdate(int gameId)
{
    if (gameId != m_gameId && gameId != kEveryGame)
        return;
    disconnect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUpdate, this,
               &K6BackgroundWidgetViewModel::onUpdate);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string video = games->getBackgroundVideo(m_gameId);
    checkBgImageExist(games->getBackgroundImage(m_gameId));
    checkBgVideoExist(video);
    initNewsAndBanners();
}

void K6BackgroundWidgetViewModel::onUpdateAppActivityNews(int gameId)
{
    if (gameId != m_gameId && gameId != kEveryGame)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    m_delegate->updateNews(games->getAppActivityNewsTabs(m_gameId));
    m_delegate->updateBanner(games->getAppActivityNews(m_gameId));
}

// ---- picture ----

void K6BackgroundWidgetViewModel::checkBgImageExist(const std::string &url)
{
    const QString path = background::imageCachePath(url);
    // An address without a file name (an empty one too) clears the picture.
    if (path.isEmpty() || QFileInfo::exists(path)) {
        m_delegate->setBackgroundImage(path.isEmpty() ? QImage() : QImage(path), {});
        return;
    }
    fetchPicture(url, this, &K6BackgroundWidgetViewModel::onBgImageDownloaded);
}

void K6BackgroundWidgetViewModel::onBgImageDownloaded(bool success, const std::string &url,
                                                      const std::string &content)
{
    if (!success)
        return;
    QPixmap picture;
    if (!decodePicture(content, picture)) {
        SPDLOG_ERROR("invalid downloaded image {}", url);
        return;
    }
    m_delegate->setBackgroundImage(picture.toImage(), {});
    writeToCache(url, content);
}

void K6BackgroundWidgetViewModel::writeToCache(const std::string &url, const std::string &content)
{
    Util::Net::DownloadCache::instance()->downloadToFile(url, content);
}

// ---- video ----

void K6BackgroundWidgetViewModel::updateVideo()
{
    checkBgVideoExist(ModelProvider::getModel<MyGamesModel>()->getBackgroundVideo(m_gameId));
}

void K6BackgroundWidgetViewModel::checkBgVideoExist(const std::string &url)
{
    if (url.empty())
        return;
    const QString found = background::findCachedVideo(m_gameId, url);
    SPDLOG_INFO("bgVideoFile file path:{}", found.toStdString());
    if (!found.isEmpty()) {
        startBgVideo(found);
        return;
    }
    if (!m_videoDownloading.exchange(true))
        fetchVideo(url, this, &K6BackgroundWidgetViewModel::onBgVideoDownloaded);
}

void K6BackgroundWidgetViewModel::onBgVideoDownloaded(bool success, const std::string &url,
                                                      const std::string &out_content)
{
    m_videoDownloading = false;
    if (!success) {
        SPDLOG_ERROR("download fail {}", url);
        return;
    }
    const QString path = background::videoCachePath(m_gameId, url);
    background::storeVideo(path, out_content, fmt::format("file open fail {}", path.toStdString()),
                           [weak = weak_from_this(), path] {
                               if (const auto self = weak.lock())
                                   self->startBgVideo(path);
                           });
}

void K6BackgroundWidgetViewModel::startBgVideo(const QString &path)
{
    m_player->setUrl(path.toStdString());
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository->lastGameId() != m_gameId)
        return;
    SPDLOG_INFO("m_ffWork start filePath:{},m_gameId:{}", path.toStdString(), m_gameId);
    m_player->setAudioMuted(repository->audioMute(m_gameId));
    if (!m_player->isRunning())
        m_player->start();
    checkBgVideoNeedPlay();
}

void K6BackgroundWidgetViewModel::checkBgVideoNeedPlay()
{
    const MainWindow *window = getMainWindow();
    if (window && window->isGameScene() && !m_gameRunning && m_delegate->isViewVisible())
        m_player->resume();
    else
        m_player->pause();
}

void K6BackgroundWidgetViewModel::onNextVideoFrame(const QImage &image)
{
    if (m_gameRunning || !m_delegate->isViewVisible()) {
        checkBgVideoNeedPlay();
        return;
    }
    if (image.isNull())
        return;
    if (m_firstFrame.isNull())
        m_firstFrame = image.copy();
    m_delegate->setBackgroundImage(image, {});
}

void K6BackgroundWidgetViewModel::onSwitchToOtherPage()
{
    if (!m_player->isPlaying())
        return;
    SPDLOG_INFO("m_ffWork stopByManual,this page:{}", m_gameId);
    m_player->stopByManual();
    if (!m_firstFrame.isNull())
        m_delegate->setBackgroundImage(m_firstFrame, {});
}

void K6BackgroundWidgetViewModel::onSwitchGame(int gameId)
{
    if (gameId != m_gameId) {
        onSwitchToOtherPage();
        return;
    }
    checkBgVideoNeedPlay();
    updateVideo();
}

void K6BackgroundWidgetViewModel::onSwitchToGamePage(int gameId)
{
    if (gameId != m_gameId)
        return;
    checkBgVideoNeedPlay();
    updateVideo();
}

void K6BackgroundWidgetViewModel::onWindowState(int status)
{
    const int state = status & ~Qt::WindowActive;
    if (state == Qt::WindowMinimized) {
        m_player->setSuspended(true);
    } else if (state == (Qt::WindowMinimized | Qt::WindowMaximized)) {
        onSwitchToOtherPage();
        m_player->setSuspended(true);
    } else {
        m_player->setSuspended(false);
        checkBgVideoNeedPlay();
        updateVideo();
    }
}

void K6BackgroundWidgetViewModel::onAudioPause(int gameId, bool pause)
{
    if (gameId == m_gameId)
        m_player->setAudioMuted(pause);
}

void K6BackgroundWidgetViewModel::onBgVideoPlay()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigBackgroundVideoPlay(m_gameId,
                                                                         m_player->isPlaying());
}

void K6BackgroundWidgetViewModel::onGameStatus(int, int status)
{
    if (status == kGameLoading) {
        m_gameRunning = true;
        checkBgVideoNeedPlay();
        checkBgImageExist(ModelProvider::getModel<MyGamesModel>()->getBackgroundImage(m_gameId));
    } else if (status == kGameClosed && ModelProvider::getModel<IpcModel>()->hasNoRunningGame()) {
        m_gameRunning = false;
        checkBgVideoNeedPlay();
    }
}
