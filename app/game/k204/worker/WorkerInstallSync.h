// Installs each package of the edition while the rest still downloads: once the sync verifier
// has marked a package verified, paks are moved into the install folder here and archives are
// unpacked by the title's extractor program, one run per archive, which reports its progress and
// outcome to the edition's message window. Each installed package is marked in the edition's
// download records, so that an interrupted install resumes where it stopped.
//
// An archive counts as installed only when its own extractor ended with 0 and reported no
// failure; reports from any other process, and from an extractor that is no longer running, are
// dropped. Every run ends with message 117. While an extractor runs, the registry knows its pid
// and whoever receives the reports hands them to this worker (when the worker is shared-owned, as
// states hold it).
#pragma once

#include "WindowBus.h"
#include "worker/ExtractorReports.h"
#include "worker/WorkerBase.h"

#include <QJsonArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class WorkerInstallSync : public WorkerBase,
                          public ExtractorReports,
                          public std::enable_shared_from_this<WorkerInstallSync>
{
public:
    // `reportWindow` is the edition's message window, to which the extractor reports; `registry`
    // hears of each extractor (none: nobody hands its reports over).
    WorkerInstallSync(int edition, HWND reportWindow, ExtractorRegistry registry = {});
    ~WorkerInstallSync() override;

    void run() override;
    // Stops; a running extractor is killed from the worker's thread within one tick.
    void stop() override;
    // Hundredths of a percent. Any thread.
    int progress() const { return m_progress.load(); }
    // True while an extractor process runs. Any thread.
    bool isExtractorRunning() const { return m_extractorRunning.load(); }
    // Whether `pid` is the extractor that this worker runs now. Any thread.
    bool isExtractor(qint64 pid) const;
    // An outcome report of the extractor `senderPid` (status 1 success, 0 failure with the
    // archive layer's code); kept for the decision once the extractor has ended. Other statuses,
    // other senders and late reports change nothing. Any thread.
    void updateInstall7zStatus(qint64 senderPid, int status, int code);

    // The manager's hand-over of the extractor's reports; its progress is the manager's own.
    void onExtractorProgress(quint32, int) override {}
    void onExtractorStatus(quint32 pid, int status, int value) override
    {
        updateInstall7zStatus(pid, status, value);
    }

private:
    struct Outcome
    {
        bool succeeded = false;
        bool failed = false;
        qint64 code = 0;
    };

    void restore();
    int findNextPackage() const;
    bool allInstalled() const;
    bool isMarked(int index, const char *field) const;
    void markInstalled(int index, const QString &path);
    void credit(int index);
    void take(int index);
    void installPak(int index, const QString &path, const QString &target);
    void installArchive(int index, const QString &path);
    void failArchive(const QString &path, qint64 code);
    void waitForWork(int ms);

    const HWND m_reportWindow;
    const ExtractorRegistry m_registry;
    int m_packageCount = 0;
    int m_zipCount = 0;
    qint64 m_overall = 0;
    qint64 m_installed = 0;
    QJsonArray m_paks;
    QJsonArray m_sizes;
    QString m_version;
    QString m_installFolder;
    QString m_downloadFolder;
    QList<int> m_taken;
    QList<int> m_failed;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_extractorRunning{false};

    mutable QMutex m_lock; // guards the extractor's pid and outcome
    QWaitCondition m_wake; // a report, or a stop
    qint64 m_extractorPid = 0;
    Outcome m_outcome;
};
