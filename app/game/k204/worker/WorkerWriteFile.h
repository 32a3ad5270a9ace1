// The package writer of the download: it takes the finished blocks that the download worker
// appends to the shared list, writes each at its offset into its package's ".tmp" file, renames a
// package to ".7z" once all of its blocks are on disk, and keeps the progress in the download
// records so that a later run resumes where this one stopped.
//
// A block counts once per package however often it is delivered; a package whose blocks are all
// on disk is completed when the run starts. Every run ends with 117, after the files are closed:
// on success (after 0), on a stop, and after a failure (10, 5 or 6).
#pragma once

#include "worker/WorkerBase.h"

#include <QFile>
#include <QJsonArray>
#include <QList>
#include <QSet>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class QMutex;
struct DownloadBlock;

class WorkerWriteFile : public WorkerBase
{
public:
    explicit WorkerWriteFile(int edition);
    // Stops the job and waits for its run, which saves the progress and closes the files after
    // its last result, before the members go.
    ~WorkerWriteFile() override;

    // The download state's shared list and its lock; set before start.
    void setBlockList(QList<DownloadBlock *> *blocks, QMutex *lock);

    // Loads the progress from the download records, then starts the job.
    void start() override;
    void run() override;

    // Written bytes in hundredths of a percent of the total size and of the first-package size.
    // Any thread.
    int progressTotal() const { return m_progressTotal.load(); }
    int progressFirstPackage() const { return m_progressFirstPackage.load(); }
    qint64 writtenBytes() const { return m_writtenBytes.load(); }

private:
    struct Piece
    {
        int expected = 0;   // the package's block count
        QSet<int> finished; // indexes of the blocks on disk
    };

    bool openFiles(int count);
    void completeLoadedPieces();
    void checkCongestion(int waiting);
    // Writes the block into its package's file, or drops it when the package has none; false
    // after a failure, which is posted.
    bool writeBlock(const DownloadBlock &block);
    bool writeWithRetries(QFile &file, const DownloadBlock &block);
    void completePiece(int index);
    bool isComplete(const Piece &piece) const;
    // Posts 0 and returns true when every package is complete once the target is reached.
    bool checkCompletion();
    void updateProgress();
    void saveProgress();
    void clearFiles();
    void finish();

    QList<DownloadBlock *> *m_blocks = nullptr;
    QMutex *m_blockLock = nullptr;

    std::vector<Piece> m_pieces;
    std::map<int, std::unique_ptr<QFile>> m_files;
    QJsonArray m_sizes;
    QString m_folder;
    QString m_version;
    std::atomic<qint64> m_writtenBytes{0};
    qint64 m_totalSize = 0;
    qint64 m_firstPackageSize = 0;
    qint64 m_target = 0;
    int m_pieceCount = 0;
    bool m_slow = false;
    int m_recoveryCounter = 0;
    std::atomic<int> m_progressTotal{0};
    std::atomic<int> m_progressFirstPackage{0};
};
