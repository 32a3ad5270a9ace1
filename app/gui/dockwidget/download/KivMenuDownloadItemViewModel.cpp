/*
 * Feeds one entry of the download list from three shared models and passes the results to the
 * delegate. attach() comes first: it sets the game id, starts the icon fetch and makes the
 * connections. The models signal for other games too, so their handlers compare the id with
 * m_gameId before touching the delegate. Two values outlive a signal: the last total size, which
 * fills the figures while installing, and the installing flag, which lets build progress show its
 * percentage. A shared_ptr must own the object, since status signals reach it through a weak
 * pointer.
 */
#include "KivMenuDownloadItemViewModel.h"

#include "AppRegularModel.h"
#include "ControlStyle.h"
#include "Downloader.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <spdlog/spdlog.h>

namespace {

// GameRegularModel::getDownloadType for a download of the separate downloader program.
constexpr int kDownloaderProgram = 2;

QString orDashes(const QString &speed)
{
    return speed.isEmpty() ? QStringLiteral("--") : speed;
}

} // namespace

KivMenuDownloadItemViewModel::KivMenuDownloadItemViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivMenuDownloadItemViewModel::attach(const ViewParams &params)
{
    // toInt() gives 0 when the parameter is absent or not a number.
    m_gameId = params.value(QStringLiteral("gameId")).toInt();
    const QString icon = params.value(QStringLiteral("icon"));
    if (!icon.isEmpty()) {
        auto *downloader = new Util::Net::Downloader;
        // Connected before download() starts, so that even a quick finish reaches the slot.
        connect(downloader, &Util::Net::Downloader::finishSig, this,
                &KivMenuDownloadItemViewModel::onIconDownloaded);
        downloader->download(icon.toStdString(), false);
    }

    const auto state = ModelProvider::getModel<GameStateModel>();
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    const auto apps = ModelProvider::getModel<AppRegularModel>();
    connect(state.get(),
            QOverload<int, QString, QString, QString, QString, QString>::of(
                &GameStateModel::sigDownloadProgress),
            this, &KivMenuDownloadItemViewModel::onDownloadProgress);
    connect(state.get(), &GameStateModel::sigDownloadVerifyProgress, this,
            &KivMenuDownloadItemViewModel::onDownloadVerify);
    connect(regular.get(), &GameRegularModel::sigBuildProgress, this,
            &KivMenuDownloadItemViewModel::onBuildProgress);
    // weak_from_this() is empty until a shared_ptr owns the object, and the status handler would
    // then drop every signal. That is why this runs in attach() and not in the constructor.
    const std::weak_ptr<KivMenuDownloadItemViewModel> weak = weak_from_this();
    const auto onStatus = [weak](int gameId, int status) {
        // The locked pointer keeps the view model alive until the delegate call returns.
        const auto self = weak.lock();
        if (self && self->m_delegate && gameId == self->m_gameId)
            self->m_delegate->updateStatus(status);
    };
    connect(regular.get(), &GameRegularModel::sigUpdateStatus, this, onStatus);
    connect(apps.get(), &AppRegularModel::sigUpdateStatus, this, onStatus);
    connect(state.get(), &GameStateModel::sigError, this,
            [this](int errorCode, int gameId, int) { onError(errorCode, gameId); });

    // Read once: onDownloadProgress() picks the bar's layer from this flag for the rest of the
    // entry's life.
    m_downloaderProgram = regular->getDownloadType(m_gameId) == kDownloaderProgram;
    if (m_delegate)
        m_delegate->setDiskInfoVisible(m_downloaderProgram);
}

QString KivMenuDownloadItemViewModel::statusText(const QString &status) const
{
    const QString version = QString::fromStdString(
        ModelProvider::getModel<MyGamesModel>()->getGameVersionText(m_gameId));
    // With a version text of "1.2", a status "paused" comes back as "1.2", while the
    // "download-begin" text passes unchanged. Without a version text the status is returned as it
    // came, even when empty.
    if (status != kivTr("download-begin") && !version.isEmpty())
        return version;
    return status;
}

void KivMenuDownloadItemViewModel::onDownloadProgress(int gameId, const QString &progress,
                                                      const QString &currentSize,
                                                      const QString &totalSize,
                                                      const QString &speed,
                                                      const QString &downloadStatus)
{
    if (gameId != m_gameId || !m_delegate)
        return;
    const QString status = statusText(downloadStatus);
    const bool mainBar = !m_downloaderProgram;
    if (status == kivTr("game-installing-status")) {
        // Nothing in this class resets the flag, so build progress keeps its percentage from here
        // on.
        m_installingSeen = true;
        // The current size repeats the total, so after a report of "3.3 GB" the figures read as
        // complete. Both are empty when no ordinary report came before.
        m_delegate->setDownloadProgress(QStringLiteral("100"), m_lastTotalSize, m_lastTotalSize,
                                        status, QStringLiteral("--"), mainBar, false);
        return;
    }
    if (m_downloaderProgram)
        m_delegate->setDiskInfoVisible(status != kivTr("begin-downloading-index-file"));
    // Kept only on this path, because the installing branch above shows this value in place of its
    // own signal's sizes.
    m_lastTotalSize = totalSize;
    m_delegate->setDownloadProgress(progress, currentSize, totalSize, status, orDashes(speed),
                                    mainBar, true);
}

void KivMenuDownloadItemViewModel::onBuildProgress(int gameId, const QString &progress,
                                                   const QString &currentSize,
                                                   const QString &totalSize, const QString &speed,
                                                   const QString &downloadStatus)
{
    if (gameId != m_gameId || !m_delegate)
        return;
    m_delegate->setBuildProgress(progress, currentSize, totalSize, statusText(downloadStatus),
                                 orDashes(speed), m_installingSeen);
}

void KivMenuDownloadItemViewModel::onDownloadVerify(int gameId, float progress)
{
    if (gameId == m_gameId && m_delegate)
        m_delegate->setVerifyProgress(progress);
}

void KivMenuDownloadItemViewModel::onError(int errorCode, int gameId)
{
    if (gameId == m_gameId && m_delegate)
        m_delegate->showError(errorCode);
}

void KivMenuDownloadItemViewModel::onIconDownloaded(bool success, const std::string &url,
                                                    const std::string &out_content)
{
    if (!success || !m_delegate)
        return;
    const QImage image = QImage::fromData(
        reinterpret_cast<const uchar *>(out_content.data()), int(out_content.size()));
    // A transfer can succeed and still deliver bytes that are no picture. Returning here keeps the
    // entry's present icon and keeps such bytes out of the cache.
    if (image.isNull()) {
        SPDLOG_ERROR("invalid downloaded image {}", url);
        return;
    }
    m_delegate->setIcon(image);
    Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
}
