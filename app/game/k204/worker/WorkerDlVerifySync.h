// The verification while the download goes on: it waits for each package to complete, hashes it
// block by block (the 10 MiB blocks of the task list) and whole, marks it verified in the
// download records or records its bad blocks and the package in "download/verify_fails", so that
// the next preparation fetches only those again. Every run ends with 117 (after 0 unless stopped).
#pragma once

#include "worker/WorkerBase.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>

#include <atomic>

class EditionSettings;

class WorkerDlVerifySync : public WorkerBase
{
public:
    explicit WorkerDlVerifySync(int edition);
    // Stops the job and waits for its run before the members go.
    ~WorkerDlVerifySync() override;

    // Takes the launcher list's digests and sizes, then starts the job; may start again after
    // it ended.
    void start() override;
    void run() override;

    int progress() const { return m_progress.load(); }
    // Every package of the edition is marked verified.
    bool allVerified() const;

    // The whole file's 16-byte MD5, after its size is set to the package's "gameSize"; the bad
    // blocks go to the package's "error_subs". Null when stopped, when the file cannot be opened
    // (10 is posted) or its size cannot be set.
    QByteArray getFileMd5(const QString &path, int index);

private:
    void loadVerified();
    // The next package to verify, or -1; ready packages passed over join the handled list.
    int nextPackage();
    void addVerifyFail(int index);
    void addHandled(int index);
    bool isVerified(int index) const;

    EditionSettings &m_records;
    QJsonArray m_md5s;
    QJsonArray m_sizes;
    QString m_version;
    qint64 m_totalSize = 0;
    int m_packageCount = 0;
    qint64 m_hashed = 0;
    std::atomic<int> m_progress{0};
    QList<int> m_handled;
};
