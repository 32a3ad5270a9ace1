#include "worker/WorkerInstall.h"

#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "LauncherTools.h"
#include "utils/PathJoin.h"
#include "worker/ExtractCallback.h"
#include "worker/PackageFiles.h"
#include "worker/PackageKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

const QString kStateInstall = QStringLiteral("StateInstall");
constexpr int kReportIndex = 70;

} // namespace

WorkerInstall::WorkerInstall(int edition)
    : WorkerBase(edition, QStringLiteral("WorkerInstall"))
    , m_version(config()->getGameVersion(true))
    , m_packageCount(config()->getPackageCount())
{}

WorkerInstall::~WorkerInstall()
{
    abortFlag = true;
    stopAndWait();
}

void WorkerInstall::stop()
{
    abortFlag = true;
    WorkerBase::stop();
}

void WorkerInstall::setProgressFor(quint64 completed)
{
    if (m_overall <= 0)
        return;
    const float done = float(completed + quint64(m_installed)) * 100.0f / float(m_overall);
    m_progress.store(int(done * 100.0f));
}

void WorkerInstall::onProgress(quint64 completed)
{
    setProgressFor(completed);
    if (!m_counted.contains(completed) && completed == m_currentTotal) {
        m_installed += qint64(completed);
        m_counted.append(completed);
    }
}

void WorkerInstall::onTotalSize(quint64 total)
{
    m_currentTotal = total;
}

void WorkerInstall::onFile(const QString &path)
{
    SPDLOG_INFO("[Extract] file:{} Progress:{}", path.toStdString(), m_progress.load() / 100.0);
}

bool WorkerInstall::sizePass(const QString &downloadFolder, int zipCount, int pakCount,
                             const QJsonArray &sizes)
{
    for (int i = 0; i < m_packageCount; ++i) {
        if (PackageKinds::pakEntry(i, zipCount, pakCount) >= 0) {
            m_overall += qint64(sizes.at(i).toDouble());
            continue;
        }
        const QString package = PackageFiles::path(downloadFolder, m_version, i, true);
        qint64 fileSize = 0;
        qint64 unpacked = 0;
        qint64 position = 0;
        if (!tools()->get7zSize(package, fileSize, unpacked, position)) {
            postMessage(WorkerCode::SevenZipSizeError, float(m_progress.load()),
                        QStringLiteral("get 7z size error!"), package);
            SPDLOG_ERROR("WorkerInstall get7zSize fail, file: {}", package.toStdString());
            postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"),
                               QStringLiteral("[WorkerInstall] WorkerInstall get7zSize fail, "
                                              "file: %1")
                                   .arg(package),
                               kStateInstall, kReportIndex, QStringLiteral("ExtractError"));
            return false;
        }
        m_overall += unpacked;
    }
    return true;
}

void WorkerInstall::installPak(const QString &package, const QString &target, qint64 size)
{
    QDir().mkpath(QFileInfo(target).path());
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        const bool removed = QFile::remove(target);
        SPDLOG_INFO("[WorkerInstall] file:{} exist, remove:{}", target.toStdString(), removed);
    }
    QFile file(package);
    if (file.rename(target)) {
        m_installed += size;
        setProgressFor(0);
        return;
    }
    const QString name = QFileInfo(package).fileName();
    SPDLOG_ERROR("[WorkerInstall] file:{} rename fail, code:{} reason:{}", name.toStdString(),
                 int(file.error()), file.errorString().toStdString());
    postMessage(WorkerCode::RenameDownloadedError, float(m_progress.load()),
                QStringLiteral("[WorkerInstall] file:%1 rename fail").arg(name), name,
                QStringLiteral("RenameError"));
}

bool WorkerInstall::installArchive(const QString &package, const QString &installFolder)
{
    bool corrupt = false;
    QString message;
    const int32_t result = extractArchiveWithCallback(package, installFolder, corrupt, message,
                                                      std::make_unique<CExtractCallbackImp>(this));
    if (result == ExtractResult::kOk) {
        SPDLOG_INFO("[WorkerInstall] fhinishExtract, file: {}", package.toStdString());
        return true;
    }
    const QString text
        = QStringLiteral("[WorkerInstall] extract fail, error code: %1 error msg: %2")
              .arg(result)
              .arg(extractResultText(result));
    SPDLOG_ERROR("{} ({})", text.toStdString(), message.toStdString());
    // The state that stopped the worker is leaving: the abort it caused is no failure to show.
    if (result == ExtractResult::kAborted && status() == Stopped)
        return false;
    // The archive layer's code says that the disk is full; no system text is looked at.
    if (result == ExtractResult::kDiskFull) {
        postMessage(WorkerCode::DiskSpaceError, float(m_progress.load()),
                    QStringLiteral("extract file fail no spaces"));
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"), text, kStateInstall,
                           kReportIndex, QStringLiteral("NoSpaceError"));
        return false;
    }
    postMessage(WorkerCode::ExtractError, float(m_progress.load()),
                QStringLiteral("extract file fail error"), package);
    SPDLOG_ERROR("[WorkerInstall] extract fail, file: {}", package.toStdString());
    postLauncherReport(
        edition(), QStringLiteral("LAUNCHER_ERROR"),
        QStringLiteral("[WorkerInstall] extract fail, file: %1 , reason:%2").arg(package, text),
        kStateInstall, kReportIndex, QStringLiteral("ExtractError"));
    return false;
}

void WorkerInstall::run()
{
    WorkerBase::run();
    LauncherConfig *const edition = config();
    const QString installFolder = edition->getInstallPath(true);
    const QJsonArray sizes = edition->getGameSizeList();
    const QString downloadFolder = edition->getDownloadPath();
    const QJsonArray paks = edition->getPaks();
    const int zipCount = edition->getFirstPackageZipCount();
    const int pakCount = paks.size();

    if (sizePass(downloadFolder, zipCount, pakCount, sizes)) {
        SPDLOG_INFO("WorkerInstall downloadPath: {}", downloadFolder.toStdString());
        SPDLOG_INFO("WorkerInstall extractPath: {}", installFolder.toStdString());
        bool ended = false;
        for (int i = 0; i < m_packageCount && !ended; ++i) {
            postMessage(WorkerCode::InstallFileNumber, float(m_progress.load()), {},
                        QString::number(i + 1));
            if (status() == Stopped) {
                ended = true;
                break;
            }
            const QString package = PackageFiles::path(downloadFolder, m_version, i, true);
            SPDLOG_INFO("[WorkerInstall] startExtract file: {}", package.toStdString());
            const int entry = PackageKinds::pakEntry(i, zipCount, pakCount);
            if (entry >= 0)
                installPak(package, joinPath(installFolder, paks.at(entry).toString()),
                           qint64(sizes.at(i).toDouble()));
            else
                ended = !installArchive(package, installFolder);
        }
        if (!ended) {
            SPDLOG_INFO("[Worker] WorkerInstall success");
            postMessage(WorkerCode::Success, float(m_progress.load()),
                        QStringLiteral("正在安装(<span style='color:#dd8927;'>%1</span>/%2)%3"));
            postLauncherReport(this->edition(), QStringLiteral("LAUNCHER_INSTALL"),
                               QStringLiteral("WorkerInstall Finish"));
        }
    }
    postMessage(WorkerCode::ThreadEnded, -1);
}
