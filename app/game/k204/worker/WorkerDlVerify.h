// The verification after a complete download: every package file is hashed whole and compared
// with the launcher list's "checkMD5". Missing files are reported all at once before hashing (11),
// mismatches all at once after (13); every run ends with 117.
#pragma once

#include "worker/WorkerBase.h"

#include <QByteArray>
#include <QJsonArray>

#include <atomic>

class WorkerDlVerify : public WorkerBase
{
public:
    explicit WorkerDlVerify(int edition);
    // Stops the job and waits for its run before the members go.
    ~WorkerDlVerify() override;

    // Takes the launcher list's digests and sizes, then starts the job.
    void start() override;
    void run() override;

    // Hundredths of a percent of the total size hashed so far. Any thread.
    int progress() const { return m_progress.load(); }

    // The file's 16-byte MD5; null when the worker is stopped or the file cannot be opened (then
    // 10 is posted).
    QByteArray fileMd5(const QString &path);

private:
    QJsonArray m_md5s;
    QString m_version;
    qint64 m_totalSize = 0;
    qint64 m_hashed = 0;
    std::atomic<int> m_progress{0};
};
