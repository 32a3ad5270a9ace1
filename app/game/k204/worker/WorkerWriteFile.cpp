#include "worker/WorkerWriteFile.h"

#include "LauncherConfig.h"
#include "LauncherTools.h"
#include "utils/PipelineTiming.h"
#include "worker/DownloadBlock.h"
#include "worker/PackageFiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr int kAttempts = 3;
constexpr int kCongested = 51;
constexpr int kRecovered = 30;
constexpr int kRecoveryBatches = 10;
constexpr qint64 kSpaceReserve = 536870912; // 512 MiB

int hundredths(qint64 part, qint64 whole)
{
    return whole > 0 ? static_cast<int>(part * 100.0 / whole * 100.0) : 0;
}

int hundredthsSingle(qint64 part, qint64 whole)
{
    return whole > 0 ? static_cast<int>(float(part) * 100.0f / float(whole) * 100.0f) : 0;
}

QStringList sortedText(const QSet<int> &indexes)
{
    QList<int> sorted = indexes.values();
    std::sort(sorted.begin(), sorted.end());
    QStringList text;
    for (int index : sorted)
        text.append(QString::number(index));
    return text;
}

} // namespace

WorkerWriteFile::WorkerWriteFile(int edition)
    : WorkerBase(edition, QStringLiteral("WorkerWriteFile"))
{}

WorkerWriteFile::~WorkerWriteFile()
{
    stopAndWait();
}

void WorkerWriteFile::setBlockList(QList<DownloadBlock *> *blocks, QMutex *lock)
{
    m_blocks = blocks;
    m_blockLock = lock;
}

void WorkerWriteFile::start()
{
    LauncherConfig *const edition = config();
    EditionSettings &records = edition->settings();
    m_totalSize = edition->getTotalSize();
    m_firstPackageSize = edition->getFirstPackageSize();
    m_pieceCount = edition->getPackageCount();
    m_sizes = edition->getGameSizeList();
    m_writtenBytes
        = records.value(EditionSettings::Download, QStringLiteral("main/receive_size"), 0)
              .toLongLong();
    updateProgress();
    m_pieces.assign(std::max(m_pieceCount, 0), Piece{});
    for (int i = 0; i < m_pieceCount; ++i) {
        Piece &piece = m_pieces[i];
        piece.expected
            = records.value(EditionSettings::Download, PackageFiles::key(i, "piece_count"), 0)
                  .toInt();
        for (const QString &index :
             records.value(EditionSettings::Download, PackageFiles::key(i, "finish_subs"))
                 .toStringList())
            piece.finished.insert(index.toInt());
    }
    WorkerBase::start();
}

void WorkerWriteFile::run()
{
    WorkerBase::run();
    SPDLOG_DEBUG("WorkerWriteThread :{}", reinterpret_cast<quintptr>(QThread::currentThreadId()));
    EditionSettings &records = config()->settings();
    const int count
        = records.value(EditionSettings::Download, QStringLiteral("main/dl_count")).toInt();
    m_version = records.value(EditionSettings::Download, QStringLiteral("main/version")).toString();
    m_folder = config()->getDownloadPath();
    // Every package of this download counts; with the first package set only, that is its size.
    m_target = 0;
    for (int i = 0; i < count; ++i)
        m_target += static_cast<qint64>(m_sizes.at(i).toDouble());

    if (!openFiles(count)) {
        finish();
        return;
    }
    completeLoadedPieces();
    if (status() != Stopped && checkCompletion()) {
        finish();
        return;
    }

    QElapsedTimer sinceSave;
    sinceSave.start();
    while (status() != Stopped) {
        std::vector<std::unique_ptr<DownloadBlock>> batch;
        {
            QMutexLocker lock(m_blockLock);
            if (!m_blocks->isEmpty()) {
                checkCongestion(m_blocks->size());
                for (DownloadBlock *block : *m_blocks)
                    batch.emplace_back(block);
                m_blocks->clear();
            }
        }
        if (batch.empty()) {
            QThread::msleep(pipelinePeriodMs(PipelinePeriod::WriterIdle));
            continue;
        }
        for (const auto &block : batch) {
            if (status() == Stopped)
                break;
            if (!writeBlock(*block)) {
                finish();
                return;
            }
            if (sinceSave.elapsed() > pipelinePeriodMs(PipelinePeriod::Save)) {
                saveProgress();
                sinceSave.restart();
            }
        }
        if (status() != Stopped && checkCompletion())
            break;
    }
    finish();
}

bool WorkerWriteFile::openFiles(int count)
{
    EditionSettings &records = config()->settings();
    for (int i = 0; i < count; ++i) {
        if (records.value(EditionSettings::Download, PackageFiles::key(i, "install_complete"))
                .toBool())
            continue;
        if (records.value(EditionSettings::Download, PackageFiles::key(i, "complete")).toBool()
            && QFileInfo::exists(PackageFiles::path(m_folder, m_version, i, true)))
            continue;
        auto file = std::make_unique<QFile>(PackageFiles::path(m_folder, m_version, i, false));
        if (!file->open(QIODevice::ReadWrite)) {
            SPDLOG_ERROR("[WorkerWriteFile] open {} fail: {}", file->fileName().toStdString(),
                         file->errorString().toStdString());
            postMessage(WorkerCode::FileOpenError, progressTotal(),
                        QStringLiteral("file open fail"), file->fileName());
            return false;
        }
        m_files[i] = std::move(file);
    }
    return true;
}

void WorkerWriteFile::completeLoadedPieces()
{
    // A run that ended between its save and the rename left packages with every block on disk.
    std::vector<int> loaded;
    for (const auto &entry : m_files) {
        if (entry.first < m_pieceCount && isComplete(m_pieces[entry.first]))
            loaded.push_back(entry.first);
    }
    for (int index : loaded)
        completePiece(index);
}

void WorkerWriteFile::checkCongestion(int waiting)
{
    if (waiting >= kCongested) {
        m_slow = true;
        m_recoveryCounter = 0;
        postMessage(WorkerCode::WriteSpeedSample, -1);
    } else if (m_slow && waiting < kRecovered && ++m_recoveryCounter > kRecoveryBatches) {
        postMessage(WorkerCode::WriteSpeedSample, 1);
    }
}

bool WorkerWriteFile::writeBlock(const DownloadBlock &block)
{
    const auto found = m_files.find(block.piece);
    if (found == m_files.end() || block.piece >= m_pieceCount)
        return true;
    if (!writeWithRetries(*found->second, block))
        return false;

    Piece &piece = m_pieces[block.piece];
    // A block delivered again (a retry re-fetches what the last save did not record) is
    // rewritten but counts once.
    if (piece.finished.contains(block.block))
        return true;
    piece.finished.insert(block.block);
    m_writtenBytes += block.length();
    updateProgress();
    SPDLOG_WARN("Worker Write File: {} = {} / {}", progressTotal(), m_writtenBytes.load(),
                m_totalSize);
    if (isComplete(piece))
        completePiece(block.piece);
    return true;
}

bool WorkerWriteFile::writeWithRetries(QFile &file, const DownloadBlock &block)
{
    const std::string fileName = file.fileName().toStdString();
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        file.unsetError();
        const bool positioned = file.seek(block.offset);
        const qint64 written = positioned ? file.write(block.data) : -1;
        if (written == block.length() && file.flush())
            return true;
        if (written >= 0 && written < block.length()) {
            SPDLOG_WARN("[WorkerWriteFile] writeLessError , file:{}", fileName);
            if (attempt == kAttempts) {
                postMessage(WorkerCode::WriteError, progressTotal(),
                            QStringLiteral("[WorkerWriteFile] write file less"), {},
                            QStringLiteral("WriteFileError"));
                return false;
            }
            continue;
        }
        SPDLOG_ERROR("[WorkerWriteFile] writeFileError, code:{}, reason:{} file:{}",
                     int(file.error()), file.errorString().toStdString(), fileName);
        if (attempt == kAttempts) {
            const QString text
                = QStringLiteral("reason:%1 file:%2").arg(file.errorString(), file.fileName());
            const bool noRoom = tools()->freeSpace(m_folder) < block.length() + kSpaceReserve;
            postMessage(noRoom ? WorkerCode::DiskSpaceError : WorkerCode::WriteError,
                        progressTotal(), text, QStringLiteral("WriteFileError"));
            return false;
        }
    }
    return false;
}

bool WorkerWriteFile::isComplete(const Piece &piece) const
{
    for (int i = 0; i < piece.expected; ++i) {
        if (!piece.finished.contains(i))
            return false;
    }
    return true;
}

void WorkerWriteFile::completePiece(int index)
{
    const auto found = m_files.find(index);
    std::unique_ptr<QFile> file = std::move(found->second);
    m_files.erase(found);
    file->close();
    QString name = file->fileName();
    const QString target = PackageFiles::path(m_folder, m_version, index, true);
    if (QFileInfo::exists(target)) {
        const bool removed = QFile::remove(target);
        SPDLOG_INFO("[Download] file: {} is exist, remove file:{}", name.toStdString(), removed);
    }
    if (file->rename(target)) {
        name = target;
    } else {
        SPDLOG_ERROR("[WorkerWriteFile] file:{} rename fail, code:{} reason:{}", name.toStdString(),
                     int(file->error()), file->errorString().toStdString());
        postMessage(WorkerCode::RenameDownloadedError, progressTotal(),
                    QStringLiteral("[WorkerWriteFile] file:%1 rename fail").arg(name), name,
                    QStringLiteral("RenameError"));
    }
    postMessage(WorkerCode::StartInstallSync, progressTotal(), {}, name);
    SPDLOG_INFO("[Download] file: {} finish", name.toStdString());
    config()->settings().setValue(EditionSettings::Download, PackageFiles::key(index, "complete"),
                                  1);
    saveProgress();
}

bool WorkerWriteFile::checkCompletion()
{
    if (m_writtenBytes.load() < m_target)
        return false;
    EditionSettings &records = config()->settings();
    for (int i = 0; i < m_pieceCount; ++i) {
        if (!records.value(EditionSettings::Download, PackageFiles::key(i, "complete")).toBool()) {
            SPDLOG_ERROR("[Worker] WorkerWriteFile no compelete");
            postMessage(WorkerCode::DownloadBadData, 100);
            return false;
        }
    }
    SPDLOG_INFO("[Worker] WorkerWriteFile success");
    postMessage(WorkerCode::Success, 100);
    return true;
}

void WorkerWriteFile::updateProgress()
{
    m_progressTotal = hundredths(m_writtenBytes.load(), m_totalSize);
    m_progressFirstPackage = hundredthsSingle(m_writtenBytes.load(), m_firstPackageSize);
}

void WorkerWriteFile::saveProgress()
{
    config()->settings().edit(EditionSettings::Download, [this](QSettings &records) {
        for (int i = 0; i < m_pieceCount; ++i) {
            if (!m_pieces[i].finished.isEmpty())
                records.setValue(PackageFiles::key(i, "finish_subs"),
                                 sortedText(m_pieces[i].finished));
        }
        records.setValue(QStringLiteral("main/receive_size"), m_writtenBytes.load());
    });
}

void WorkerWriteFile::clearFiles()
{
    for (auto &entry : m_files)
        entry.second->close();
    m_files.clear();
    SPDLOG_INFO("[WorkerWriteFile] clear Files");
}

void WorkerWriteFile::finish()
{
    saveProgress();
    config()->settings().sync(EditionSettings::Download);
    SPDLOG_INFO("[WorkerWriteFile] save settings");
    clearFiles();
    SPDLOG_INFO("[WorkerWriteFile] worker real quit");
    postMessage(WorkerCode::ThreadEnded, 999);
}
