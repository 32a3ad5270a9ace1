/*
 * Gathers the logs for a feedback upload as ZIP archives in a temp folder. collect names and
 * empties that folder, picks the newest client log and the latest download logs and sends each
 * through pack, which calls the packer and adds one entry to the list. The entries are paths, so
 * the archives have to stay on disk until they are uploaded; cleanUp removes them afterwards.
 */
#include "FeedbackLogCollection.h"

#include "Bit7zHelper.h"
#include "Directories.h"
#include "File.h"
#include "RepositoryModel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

const QString kTempFolder = QStringLiteral(".feedback_tmp");
const QString kDownloadFolder = QStringLiteral(".dlstorage/downloading");

// A failed removal is only logged; mkpath still sees to it that the folder exists, possibly with
// files that could not be deleted.
void emptyFolder(const QString &path)
{
    if (!Util::removeTree(path))
        SPDLOG_WARN("[feedback] could not empty {}", path.toStdString());
    QDir().mkpath(path);
}

// Copies the source beside the archive first, so that a log being written stays as it is.
bool compressFileToZip(const QString &source, const QString &archive)
{
    const QString copy =
        QFileInfo(archive).absolutePath() + QLatin1Char('/') + QFileInfo(source).fileName();
    if (!QFile::copy(source, copy)) {
        SPDLOG_ERROR("[feedback-sdk] compressFileToZip: failed to copy {} to {}",
                     source.toStdString(), copy.toStdString());
        return false;
    }
    bool failed = false;
    try {
        const auto helper = std::make_shared<Bit7zHelper>();
        // Errors may come through this callback or as an exception; either sets the flag, and an
        // archive written in part is then deleted.
        helper->setExceptionCallback([&failed](const BitException &) { failed = true; });
        helper->run(Bit7zHelper::kCompress, copy, archive, QString());
    } catch (...) {
        failed = true;
    }
    // QFile::copy does not overwrite, so a copy left here would make the next one of that name
    // fail: both chosen games bring a "download.log".
    QFile::remove(copy);
    if (failed) {
        SPDLOG_ERROR("[feedback-sdk] compressFileToZip: bit7z exception for {}",
                     source.toStdString());
        QFile::remove(archive);
        return false;
    }
    // QFileInfo gives size 0 for a missing file, so this is also false when no archive was
    // written.
    return QFileInfo(archive).size() > 0;
}

} // namespace

FeedbackLogCollection::FeedbackLogCollection() : m_packer(compressFileToZip) {}

void FeedbackLogCollection::cleanUp()
{
    // No folder is set before a collection or after an earlier clean-up, so a task that gathered
    // no logs may end here too.
    if (m_tempFolder.isEmpty())
        return;
    emptyFolder(m_tempFolder);
    SPDLOG_INFO("[feedback-sdk] cleaned up temp dir");
    m_tempFolder.clear();
}

void FeedbackLogCollection::pack(const QString &source, const QString &name,
                                 std::vector<feedback::FBFile> &files)
{
    const QString archive = m_tempFolder + QLatin1Char('/') + name;
    const bool platformLog = name == QLatin1String("platform_log.zip");
    const std::string label = platformLog ? std::string("platform_log") : name.toStdString();
    if (m_packer(source, archive)) {
        files.push_back({name.toStdString(), archive.toStdString()});
        const QFileInfo info(archive);
        // A replaced packer may report success without writing a file; the log line then shows -1.
        const qint64 size = info.exists() ? info.size() : -1;
        if (platformLog)
            SPDLOG_INFO("[feedback-sdk] getUploadFiles: platform_log: {} -> {} ({} bytes)",
                        source.toStdString(), archive.toStdString(), size);
        else
            SPDLOG_INFO("[feedback-sdk] getUploadFiles: {}: {} -> {} ({} bytes)", label,
                        source.toStdString(), archive.toStdString(), size);
        return;
    }
    SPDLOG_ERROR("[feedback-sdk] getUploadFiles: compression failed for {}, fallback to original",
                 label);
    files.push_back({name.toStdString(), source.toStdString()});
}

std::vector<feedback::FBFile> FeedbackLogCollection::collect(RepositoryModel *repository)
{
    SPDLOG_INFO("[feedback-sdk] getUploadFiles called");
    const QString logs = Util::File::writeLocation(Util::File::kLogs);
    m_tempFolder = QDir(logs).absoluteFilePath(kTempFolder);
    // Leftovers of an earlier collection have to go first, as a file of the same name would stop
    // the copy in compressFileToZip.
    emptyFolder(m_tempFolder);

    std::vector<feedback::FBFile> files;
    // QDir::Time puts the file modified last first, so first() is the newest client log.
    const QFileInfoList clientLogs = QDir(logs).entryInfoList(
        {QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
    if (!clientLogs.isEmpty())
        pack(clientLogs.first().absoluteFilePath(), QStringLiteral("platform_log.zip"), files);

    // Newest download log first; games of one second keep the repository's order.
    struct Downloaded
    {
        qint64 second;
        int order;
        int gameId;
        QString folder;
    };
    std::vector<Downloaded> games;
    if (repository) {
        const QList<int> ids = repository->gameIds();
        for (int i = 0; i < ids.size(); ++i) {
            const QString folder =
                QDir(repository->installPath(ids[i])).absoluteFilePath(kDownloadFolder);
            const QFileInfo log(folder + QStringLiteral("/download.log"));
            if (log.isFile())
                games.push_back({log.lastModified().toSecsSinceEpoch(), i, ids[i], folder});
        }
    }
    // The negated second sorts newest first, the order breaks ties. Seconds 100, 200 and 200 at
    // orders 0, 1 and 2 give (-100, 0), (-200, 1) and (-200, 2), so orders 1 and 2 come first and
    // are the two kept.
    std::sort(games.begin(), games.end(), [](const Downloaded &a, const Downloaded &b) {
        return std::make_tuple(-a.second, a.order) < std::make_tuple(-b.second, b.order);
    });
    if (games.size() > kGames)
        games.resize(kGames);
    for (const Downloaded &game : games) {
        const QString id = QString::number(game.gameId);
        pack(game.folder + QStringLiteral("/download.log"),
             QStringLiteral("game_%1_log.zip").arg(id), files);
        const QString old = game.folder + QStringLiteral("/download_old.log");
        if (QFileInfo(old).isFile())
            pack(old, QStringLiteral("game_%1_old_log.zip").arg(id), files);
    }
    SPDLOG_INFO("[feedback-sdk] getUploadFiles: total {} files", files.size());
    return files;
}
