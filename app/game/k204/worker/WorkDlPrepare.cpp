#include "worker/WorkDlPrepare.h"

#include "Directories.h"
#include "LauncherConfig.h"
#include "LauncherTools.h"
#include "worker/DlTaskList.h"
#include "worker/PackageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <spdlog/spdlog.h>

namespace {

const QString kPreparing = QStringLiteral("正在初始化下载%1");
constexpr qint64 kSpaceMargin = 1073741824; // 1 GiB

} // namespace

WorkDlPrepare::WorkDlPrepare(int edition)
    : WorkerBase(edition, QStringLiteral("WorkDlPrepare"))
{}

WorkDlPrepare::~WorkDlPrepare()
{
    stopAndWait();
}

void WorkDlPrepare::start()
{
    LauncherConfig *const edition = config();
    m_packageCount = edition->getPackageCount();
    m_taskListPath = DlTaskList::path(*edition);
    m_totalSize = edition->getTotalSize();
    m_sizes = edition->getGameSizeList();
    postMessage(WorkerCode::PrepareProgress, -1, kPreparing);
    WorkerBase::start();
}

void WorkDlPrepare::judgeVersion(const QString &version, const QString &folder)
{
    EditionSettings &records = config()->settings();
    const QString stored
        = records.value(EditionSettings::Download, QStringLiteral("main/version")).toString();
    if (stored.isEmpty() || stored == version)
        return;
    SPDLOG_INFO("[WorkerDlPrepare] download version diff,new version:{} cur version:{}",
                version.toStdString(), stored.toStdString());
    if (folder.isEmpty()) {
        SPDLOG_WARN("[WorkerDlPrepare] no download folder set: no old file to remove");
    } else {
        const int count
            = records.value(EditionSettings::Download, QStringLiteral("main/dl_count")).toInt();
        for (int i = 0; i < count; ++i) {
            const bool complete
                = records.value(EditionSettings::Download, PackageFiles::key(i, "complete"))
                      .toBool();
            const QString path = PackageFiles::path(folder, stored, i, complete);
            const bool removed = QFile::remove(path);
            SPDLOG_INFO("[WorkerDlPrepare] remove old version file:{} result:{}",
                        path.toStdString(), removed);
        }
        for (const char *name : {"Client", "Engine"}) {
            const bool removed = Util::removeTree(QDir(folder).filePath(QLatin1String(name)));
            SPDLOG_INFO("[WorkerDlPrepare] del install dir:{}, {}", name, removed);
        }
    }
    records.clear(EditionSettings::Download);
}

int WorkDlPrepare::createTask(int index, qint64 size, QString &tasks)
{
    LauncherConfig *const edition = config();
    EditionSettings &records = edition->settings();
    records.setValue(EditionSettings::Download, PackageFiles::key(index, "piece_count"),
                     DlTaskList::blockCount(size));
    const QJsonValue md5s = edition->getCheckDataMd5s(index);
    const QString text = DlTaskList::md5ListError(md5s);
    if (!text.isEmpty()) {
        SPDLOG_ERROR("{}", text.toStdString());
        postMessage(WorkerCode::ReportRequest, -1, text, {}, QStringLiteral("Md5DataError"));
        return -1;
    }
    const QStringList finished
        = records.value(EditionSettings::Download, PackageFiles::key(index, "finish_subs"))
              .toStringList();
    return DlTaskList::appendPiece(tasks, DlTaskList::pieceUrl(*edition, index), index, size,
                                   md5s.toArray(), finished, &m_receivedSize);
}

void WorkDlPrepare::run()
{
    WorkerBase::run();
    LauncherConfig *const edition = config();
    edition->checkAndDealFailFiles(name());
    EditionSettings &records = edition->settings();

    const QString version = edition->getGameVersion(true);
    const QString folder = edition->getDownloadPath();
    judgeVersion(version, folder);
    m_receivedSize = 0;
    QString tasks;
    qint64 taskCount = 0;

    const auto installed = [&records](int index) {
        return records.value(EditionSettings::Download, PackageFiles::key(index, "install_complete"))
            .toBool();
    };
    for (int i = 0; i < m_packageCount; ++i) {
        const qint64 size = static_cast<qint64>(m_sizes.at(i).toDouble());
        if (installed(i)) {
            m_receivedSize += size;
            continue;
        }
        const QString tmp = PackageFiles::path(folder, version, i, false);
        const QString final = PackageFiles::path(folder, version, i, true);
        if (records.value(EditionSettings::Download, PackageFiles::key(i, "complete")).toBool()) {
            if (QFileInfo::exists(final)) {
                postMessage(WorkerCode::StartInstallSync, -1);
                m_receivedSize += size;
                continue;
            }
            if (QFileInfo::exists(tmp) && QFile::rename(tmp, final)) {
                m_receivedSize += size;
                continue;
            }
            // The installer of an earlier run, still ending, marks a package installed before
            // it removes the file: a file gone since the first look may be that.
            if (installed(i)) {
                m_receivedSize += size;
                continue;
            }
            for (const char *flag : {"complete", "verify_complete", "install_complete"})
                records.setValue(EditionSettings::Download, PackageFiles::key(i, flag), 0);
        }
        if (!QFileInfo::exists(tmp))
            records.remove(EditionSettings::Download, PackageFiles::key(i, "finish_subs"));
        const int lines = createTask(i, size, tasks);
        if (lines < 0) {
            postMessage(WorkerCode::UnknownError, 0, QStringLiteral("unkown error"));
            return;
        }
        taskCount += lines;
        postMessage(WorkerCode::PrepareProgress, -1, kPreparing);
    }

    tasks.chop(1);
    // Written even when nothing is left: the download must not fetch the previous list again.
    QSaveFile list(m_taskListPath);
    if (!list.open(QIODevice::WriteOnly) || list.write(tasks.toLocal8Bit()) < 0 || !list.commit()) {
        SPDLOG_ERROR("[WorkerDlPrepare] task list {} not written: {}", m_taskListPath.toStdString(),
                     list.errorString().toStdString());
        postMessage(WorkerCode::FileOpenError, 0, QStringLiteral("file open fail"), m_taskListPath,
                    QStringLiteral("OpenFileError"));
        return;
    }

    records.edit(EditionSettings::Download, [&](QSettings &download) {
        download.setValue(QStringLiteral("total_piece"), taskCount);
        download.setValue(QStringLiteral("main/receive_size"), m_receivedSize);
        download.remove(QStringLiteral("download/verify_fails"));
        download.setValue(QStringLiteral("main/version"), version);
        download.setValue(QStringLiteral("main/dl_count"), m_packageCount);
        download.sync();
    });

    const qint64 freeSpace = tools()->freeSpace(folder);
    const qint64 needed = m_totalSize - m_receivedSize + kSpaceMargin;
    if (freeSpace < needed) {
        const QString text = QStringLiteral("[WorkerDlPrepare] worker dl prepare no space")
                             + QChar(0xFF0C)
                             + QStringLiteral("free:%1 need:%2").arg(freeSpace).arg(needed);
        SPDLOG_INFO("{}", text.toStdString());
        postMessage(WorkerCode::DiskSpaceError, 0, text, {}, QStringLiteral("NoSpaceError"));
        return;
    }
    SPDLOG_INFO("[Worker] WorkerDlPrepare success");
    postMessage(WorkerCode::Success, 0, QStringLiteral("初始化下载完成%1"));
}
