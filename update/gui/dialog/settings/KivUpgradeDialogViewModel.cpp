/*
 * Drives the update from a package link to the exit code. beginUpgrade decodes the file name, and
 * startDownloader connects and starts an engine, kept in m_downloaders under kGameId with its
 * port. Completion removes the engine, tells the delegate and runs the installer on a pool thread;
 * the outcome comes back to the main thread. The object must be held by a shared_ptr, because the
 * install steps take shared_from_this(). Apart from that flow, byte counts are turned into
 * rate-limited install percentages.
 */
#include "KivUpgradeDialogViewModel.h"

#include "ModelProvider.h"
#include "PackageInstaller.h"
#include "PortManager.h"
#include "ProcessEnd.h"
#include "RepositoryModel.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <cmath>

namespace update {
namespace {

constexpr int kDownloadFailed = 2;
constexpr qint64 kEmissionGapMs = 400;

} // namespace

// An empty clock is replaced by the system clock; a given one lets the caller control the emission
// gap.
KivUpgradeDialogViewModel::KivUpgradeDialogViewModel(Delegate *delegate, AriaLaunch launch,
                                                     Clock clock)
    : m_delegate(delegate)
    , m_downloadFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
    , m_launch(std::move(launch))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{}

AriaDownloader *KivUpgradeDialogViewModel::downloader() const
{
    // value() gives a default Engine for a missing key, hence null before the start and after
    // removal.
    return m_downloaders.value(kGameId).downloader;
}

void KivUpgradeDialogViewModel::beginUpgrade(const QString &url, const QString &md5,
                                             const QString &encodedFileName)
{
    m_installerFileName = QUrl::fromPercentEncoding(encodedFileName.toUtf8());
    startDownloader(url, md5);
}

void KivUpgradeDialogViewModel::startDownloader(const QString &packageUrl,
                                                const QString &packageMd5)
{
    DownloadLinks links;
    // Both parts are needed: with an empty link or an empty MD5 no engine is made and StartError
    // is sent.
    if (!packageUrl.isEmpty() && !packageMd5.isEmpty())
        links.insert(packageUrl,
                     DownloadLink{packageUrl.toStdString(), packageMd5.toStdString(), {}, 0});
    if (links.isEmpty()) {
        SPDLOG_WARN("[upgrade] no file need to download, quiting.");
        emit sigUpdateStatus(kGameId, StartError);
        return;
    }
    m_packageUrl = packageUrl;
    SPDLOG_INFO("[upgrade] {} files need to download", links.size());
    const int port
        = m_launch.port > 0 ? m_launch.port : PortManager::instance().allocatePort(20000);
    auto *engine = new AriaDownloader(links, port, this, m_launch);
    engine->setDownloadPath(m_downloadFolder);
    engine->setGameId(kGameId);
    connect(engine, &AriaDownloader::started, this, [this] { downloadStart(kGameId); });
    connect(engine, &AriaDownloader::downloadComplete, this,
            &KivUpgradeDialogViewModel::downloadComplete);
    connect(engine, &AriaDownloader::downloadProgress, this, [this](int, int percent) {
        SPDLOG_INFO("download update:{}", percent);
        m_delegate->showDownloadProgress(percent);
    });
    connect(engine, &AriaDownloader::errorHappened, this,
            [this](int gameId, int code, const QString &message) {
                errorHappened(gameId, code, message);
            });
    connect(engine, &AriaDownloader::sigExit, this, [this](int code) { downloadStopped(code); });
    engine->start(true);
    SPDLOG_INFO("upgrade: start downloading.");
    m_downloaders.insert(kGameId, Engine{port, engine});
}

void KivUpgradeDialogViewModel::downloadStart(int gameId)
{
    emit sigUpdateStatus(gameId, Start);
    if (m_downloaders.contains(gameId))
        SPDLOG_INFO("[upgrade] downloader started");
}

// The delegate sees 100 before showInstalling, so the dialog's bar is at half when its ticks
// begin. The captured shared pointer keeps this object alive while the pool thread works.
void KivUpgradeDialogViewModel::downloadComplete(int gameId)
{
    SPDLOG_INFO("[upgrade] download complete");
    m_delegate->showDownloadProgress(100);
    removeDownloader(gameId);
    m_delegate->showInstalling();
    Runner::runInThreadPool([self = shared_from_this()] { self->startInstall(); });
}

void KivUpgradeDialogViewModel::startInstall()
{
    const PackageInstaller::Outcome outcome
        = PackageInstaller(m_downloadFolder, m_installerFileName, m_packageUrl).run();
    // The delegate's widgets belong to the main thread, so the outcome is copied and handled
    // there. Anything but Finished becomes the exit code as it is.
    Runner::runInMainThread([self = shared_from_this(), outcome] {
        if (outcome != PackageInstaller::Finished) {
            terminateProcess(outcome);
            return;
        }
        self->m_delegate->showInstallFinished();
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->removeNeedUpgrade();
        QCoreApplication::exit(0);
    });
}

void KivUpgradeDialogViewModel::errorHappened(int gameId, int code, const QString &message)
{
    // The code decides just the log line: 5, for one, logs nothing here, and the exit code is 2
    // all the same.
    if ((code >= 1 && code <= 4) || code == 13)
        SPDLOG_ERROR("[upgrade] download error, level={}, msg={}", code, message.toStdString());
    else if (code >= 6 && code <= 9)
        SPDLOG_ERROR("[upgrade] install error, level={}, msg={}", code, message.toStdString());
    removeDownloader(gameId);
    terminateProcess(kDownloadFailed);
}

void KivUpgradeDialogViewModel::downloadStopped(int code)
{
    SPDLOG_ERROR("[upgrade] download stopped, aria2 code={}", code);
    removeDownloader(kGameId);
    terminateProcess(kDownloadFailed);
}

void KivUpgradeDialogViewModel::removeDownloader(int gameId)
{
    const auto it = m_downloaders.find(gameId);
    if (it == m_downloaders.end())
        return;
    // Deleted later because the callers run inside a signal of this very engine. A failed
    // submission can emit both errorHappened and sigExit; the second call finds no entry.
    it->downloader->deleteLater();
    PortManager::instance().releasePort(it->port);
    m_downloaders.erase(it);
}

void KivUpgradeDialogViewModel::installProgress(int gameId, int percent)
{
    emit sigInstallProgress(gameId, QStringLiteral("%1%").arg(percent));
}

void KivUpgradeDialogViewModel::totalSizeNotify(qulonglong size, int key)
{
    m_totalSizes.insert(key, size);
}

// Rounds up: 1 of 3 bytes gives 34. The percentage is stored even when no signal goes out. Two
// signals for a key need more than 400 ms between them: at 400 the second is held back, at 401 it
// is sent. A size equal to the known total passes at once, so the final 100% isn't lost.
void KivUpgradeDialogViewModel::progressNotfiy(qulonglong size, int key)
{
    const quint64 total = m_totalSizes.value(key);
    if (m_totalSizes.contains(key) && total > 0)
        m_installPercents.insert(key, int(std::ceil(double(size) * 100 / double(total))));
    const qint64 now = m_clock();
    const bool whole = m_totalSizes.contains(key) && size == total;
    if (!whole && m_lastEmissions.contains(key)
        && now - m_lastEmissions.value(key) <= kEmissionGapMs)
        return;
    m_lastEmissions.insert(key, now);
    emit sigInstallProgress(key, QStringLiteral("%1%").arg(m_installPercents.value(key)));
}

} // namespace update
