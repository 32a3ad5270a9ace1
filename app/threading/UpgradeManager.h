// The worker thread's manager of the client's own updates: it checks for a silent update,
// prepares it in the background (SilentUpgrade), reports the outcome and, when the player accepts
// the restart, hands over to the new version.
//
// Lives on the worker thread; its slots are reached by queued connections from MiscModel and
// UpgradeModel. It emits MiscModel::sigUpgradeResult and sigRestart on the worker thread.
#pragma once

#include "DistributionData.h"

#include <QObject>
#include <QString>
#include <QStringList>

class UpgradeManager : public QObject
{
    Q_OBJECT

public:
    // `programFolder` is the folder of the running program (the client's by default); the
    // version folders lie in the folder above it.
    explicit UpgradeManager(QString programFolder = {});

    void connectSignals();

    // Whether a record names a newer client or launcher that can be downloaded.
    static bool clientNeedsUpgrade(const CheckUpgradeData &info);
    static bool launcherNeedsUpgrade(const CheckUpgradeData &info);

    // Starts the program the stored record's hook names in "<root>/<latest>", detached, with the
    // hook's arguments split at single spaces. Refused unless latest is four dotted numbers and
    // processname a bare name of a regular executable file in that folder. Runs on the pool.
    void postUpdate();
    // The check of postUpdate: the program to start, empty when refused.
    static QString postUpdateProgram(const QString &root, const CheckUpgradeData &info);

    // Start the background job for the stored record's client or launcher item; the outcome is
    // reported as MiscModel::sigUpgradeResult. Nothing starts while a job runs.
    void upgradeInstaller() { startUpgrade(false); }
    void upgradeLauncher() { startUpgrade(true); }

public slots:
    void onCheckSilentVersion();
    void onSilentUpgrade();
    void onBeforeRestart();
    void onBeforeExit();
    void pauseAll();
    void resumeAll();

    // Log uploads: each packs its logs into one ZIP on the thread pool, uploads it with the
    // session's file-picker token and reports the outcome with uploadClientLog.
    // The platform's log folder.
    void onUploadLog(int logType);
    // One game's downloader log ("<gameId>_<gameContentId>.log" in the log folder, ".old" after
    // it for the previous one).
    void onUploadNativeLog(int gameId, int gameContentId, int logType, bool isOldFile);
    // The platform's log folder, acknowledged with MiscModel::sigUpload2GameLogAck.
    void onUpload2GameLog();
    void onLog2GameZip(bool silent);
    // The platform's log folder, without an acknowledgement.
    void onSilentUploadAllLog();
    // The emulator bridge's log.
    void onUploadNuboLog(int logType);

private:
    static void uploadLogs(const QString &source, int logType, bool acknowledge);
    void startUpgrade(bool launcher);
    void onUpgradeFinished(bool launcher, int code);
    QString root() const;

    QString m_programFolder;
};
