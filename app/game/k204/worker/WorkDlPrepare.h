// The worker of the download preparation: it discards another version's half-done download,
// recovers packages that are already on disk, writes the task list of the 10 MiB blocks still to
// fetch, keeps the bookkeeping in the edition's download records and checks the free space. It
// ends with one message: 0 (ready), 6 (no space) or 10 (the task list cannot be written).
#pragma once

#include "worker/WorkerBase.h"

#include <QJsonArray>
#include <QString>

class WorkDlPrepare : public WorkerBase
{
public:
    explicit WorkDlPrepare(int edition);
    // Stops the job and waits for its run before the members go.
    ~WorkDlPrepare() override;

    // Takes the launcher list's figures, posts the first progress text and starts the job.
    void start() override;
    void run() override;

private:
    // Removes the files, the Client and Engine folders and the records of a preparation made for
    // another version than `version`; nothing when none was stored or it is the same.
    void judgeVersion(const QString &version, const QString &folder);
    // Appends the task lines of package `index` to `tasks`; returns the number of blocks still
    // to fetch, and adds the finished ones to the received size.
    int createTask(int index, qint64 size, QString &tasks);

    int m_packageCount = 0;
    QString m_taskListPath;
    qint64 m_totalSize = 0;
    qint64 m_receivedSize = 0;
    QJsonArray m_sizes;
};
