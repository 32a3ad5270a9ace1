// The install step of a fully downloaded version: every package of the edition's current game
// version goes into the install folder, paks moved into place and archives unpacked in process,
// confined to the folder. Progress, the package in work and the outcome go to the install state
// through the message queue; failures and the finish also as launcher reports. Every run ends
// with message 117, after success, failure and stop alike, so the state that waits for it can go.
#pragma once

#include "worker/ExtractHandler.h"
#include "worker/WorkerBase.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <atomic>

class WorkerInstall : public WorkerBase, public ExtractHandler
{
public:
    // Reads the edition's version and package count as they are now.
    explicit WorkerInstall(int edition);
    // Aborts an extraction in progress and waits for the run to end.
    ~WorkerInstall() override;

    void run() override;
    // Sets the abort flag, which ends an extraction in progress, then stops.
    void stop() override;
    // Hundredths of a percent, 0 to 10000. Any thread.
    int progress() const { return m_progress.load(); }

    void onProgress(quint64 completed) override;
    void onTotalSize(quint64 total) override;
    void onFile(const QString &path) override;

private:
    bool sizePass(const QString &downloadFolder, int zipCount, int pakCount,
                  const QJsonArray &sizes);
    void installPak(const QString &package, const QString &target, qint64 size);
    // False when the run must end.
    bool installArchive(const QString &package, const QString &installFolder);
    void setProgressFor(quint64 completed);

    qint64 m_installed = 0;
    quint64 m_currentTotal = 0;
    qint64 m_overall = 0;
    QList<quint64> m_counted;
    std::atomic<int> m_progress{0};
    const QString m_version;
    const int m_packageCount;
};
