// What the game and the tool-app download models share: the engine registry, the per-id maps, the
// progress and reaction slots with one body for both, and the aria2 start's file tasks.
//
// Threads: the model, its engines, the registry and the maps belong to the model's thread. A start
// asked from another thread is posted to it (postToModelThread). isDownloading may be asked from
// any thread: it reads the registry under m_registryMutex, which every registry write holds, and
// the engine's own atomic state.
#pragma once

#include "AriaFileTask.h"
#include "DistributionData.h"
#include "DownloaderFactory.h"
#include "Model.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class AbstractDownloader;
class BehaviorModel;
class MyGamesModel;

// One registered engine: the loopback port taken for it from the port manager (0 for the
// downloader-program and patcher engines) and the engine, owned by the entry.
struct GameDownloaderEntry
{
    int port = 0;
    AbstractDownloader *downloader = nullptr;
};

// The last progress an engine reported.
struct DownloadProgressRecord
{
    QString currentSize;
    int percent = 0;
};

class RegularDownloadModel : public QObject, public Model
{
    Q_OBJECT

public:
    void init() override;
    void uninit() override {}

    // The id's engine is running (started, not paused, stopped or failed); false without one.
    // Safe from any thread.
    virtual bool isDownloading(int gameId) const;

    // pause true pauses the id's started engine (status 5), false resumes it (status 8).
    void pauseGame(int gameId, bool pause);
    // Cancels every engine: status 12 at once, each engine removed 1000 ms later.
    void cancelAllDownloads();
    // Drops the id's entry: the engine is disconnected from the model, deleted later and its port
    // given back. The number of entries erased.
    int removeGameDownloader(int gameId);
    // Makes each error file of an ended engine writable and removes it; one that stays is
    // remembered (isUndeletedErrorFile) until a later removal succeeds.
    void forceDelFiles(const QStringList &paths);

    // ---- dropped-file removal ----
    // Deletes, on the thread pool, the files that the id's version drops (op 3) below its install
    // folder, with each folder they leave empty up to the install folder; then runs `then` on the
    // model's thread while the model lives. The list and the folder are taken at the call; paths
    // that would leave the folder, and every path when the id has no install folder, are skipped
    // with an error line.
    void removeDeletedFiles(int gameId, std::function<void()> then = {});

    // Error files an engine reported at exit that could not be removed. Safe from any thread.
    bool isUndeletedErrorFile(const QString &path) const;
    void removeUndeletedErrorFile(const QString &path);

signals:
    void sigAfterUpdateActionFinish(int gameId, quint32 code);
    void sigDownloadProgressVersion2(int gameId, QString progress, QString tips, int stage,
                                     QString downloadStatus);
    void sigDownloadProgress(int gameId, QString progress, QString currentSize, QString totalSize,
                             QString speed, QString downloadStatus);
    void sigDownloadProgress(int gameId, QString progress, QString currentSize, QString totalSize,
                             QString speed);
    void sigBuildProgress(int gameId, QString progress, QString currentSize, QString totalSize,
                          QString speed, QString buildStatus);
    void sigInstallProgress(int gameId, QString progress);
    // status: a CGDownloadCode::DownloadStatus value.
    void sigUpdateStatus(int gameId, int status);
    void sigError(int errorCode, int gameId, int gameContentId);
    void sigInstallError(int errorCode, int gameId);
    void sigDownloadAlert(int gameId, QString title, QString text, int type);
    void sigDownloadComplete(int gameId);

public slots:
    void downloadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                          QString speed, QString downloadStatus);
    void buildProgress(int gameId, int percent, QString currentSize, QString totalSize,
                       QString speed, QString buildStatus);
    void downloadProgressVersion2(int gameId, float percent, QString tips, int stage,
                                  QString downloadStatus);
    virtual void installProgress(int gameId, int percent);
    virtual void downloadComplete(int gameId) = 0;
    // Every engine's completion, whichever model owns it: the protected-file list of the game's
    // version record, then sigDownloadComplete.
    void onAllTypeDownloadComplete(int gameId);
    virtual void downloadStart(int gameId) = 0;
    virtual void downloadPause(int gameId, bool ok);
    virtual void downloadResume(int gameId, bool ok);
    virtual void downloadVerify(int gameId);
    virtual void onTimeout(int gameId, int gameContentId, int logType);
    virtual void onExit(int errorCode, QStringList collect, int gameId, int gameContentId) = 0;
    void onDownloadProgressLag(int gameId, int gameContentId, int logType);
    int getDownloadType(int gameId);
    int getDownloadScene(int gameId);
    void onDownloadSpeedLimitChanged();
    void onAppExit();
    void onClearTouristGame();

protected slots:
    void onStarted();

protected:
    // The tag in front of the log lines the two models word alike ("" or "[td] ").
    virtual const char *logTag() const = 0;

    // The end of a silent-install process (the sender, with the id in its "GID" property): with
    // code 0 progress 100, status 11, the library's completion and the half-download flags
    // cleared, the process deleted later, and the id returned; otherwise nothing.
    std::optional<int> finishSilentInstall(int code);
    // Off the model's thread: posts `call` there and returns true. On it: returns false, and the
    // caller goes on itself.
    bool postToModelThread(std::function<void()> call);

    // The aria2 file tasks of the id's download data: op 3, empty url or md5 skipped, a later
    // entry with the same path replacing the earlier one, encrypted urls decrypted (an url that
    // cannot be decrypted is kept with an error line).
    QMap<QString, AriaFileTask> buildAriaTasks(int gameId);
    // The folder entries of the id's download data below its install folder: op 1 made when
    // missing, op 3 removed when an empty folder (not a link); paths that would leave the install
    // folder, and every path when the id has none, are skipped with an error line.
    void applyDirectoryEntries(int gameId);
    // Takes a loopback port from `portBase` on for the job's aria2 engine (none: status 4, the
    // port event and false), then makes the engine with the configured speed limit, connects,
    // registers and starts it.
    bool launchAriaDownloader(const DownloaderFactory &factory, DownloaderFactory::AriaJob job,
                              int portBase);
    // Connects the reports every aria2 engine sends, with the id bound where a signal has none.
    void connectEngine(int gameId, AbstractDownloader *engine);
    void registerEngine(int gameId, int port, AbstractDownloader *engine);
    AbstractDownloader *engineOf(int gameId) const;
    // Calls `read` with the id's engine (null without one) under the registry's lock, so that
    // another thread may ask the engine's state; `read` must not call into the model.
    void readEngine(int gameId, const std::function<void(AbstractDownloader *)> &read) const;
    // Engine cancel, status 12 at once, removal 1000 ms later.
    void cancelEngine(int gameId);
    // sigUploadLog, then the native log uploads of the old and the current file.
    void uploadLogs(int gameId, int gameContentId, int logType);
    // The two halves of an engine's exit that both models share: the reset progress text; then
    // the removal, status 10, the error files' removal after the current event and sigError.
    void emitExitProgress(int gameId);
    void finishExit(int errorCode, const QStringList &collect, int gameId, int gameContentId);
    // The registry's game library and usage-event models (null once the registry is gone); the
    // settings store is repository().
    static std::shared_ptr<MyGamesModel> library();
    static std::shared_ptr<BehaviorModel> events();
    // The speed limit the settings ask for (KB/s), 0 when it is off.
    static int configuredSpeedLimit();
    static QString progressText(int percent);

    QMap<int, DownloadData> m_downloadData;
    QMap<int, qint64> m_noVerifyMd5SizeLimit;
    QHash<int, GameDownloaderEntry> m_gameDownloader;
    QMap<int, DownloadProgressRecord> m_lastProgress;
    QMap<int, int> m_downloadType;
    QMap<int, int> m_downloadScene;

private:
    void releaseEntry(const GameDownloaderEntry &entry);

    mutable QMutex m_registryMutex;
    mutable std::mutex m_errorFilesMutex;
    QSet<QString> m_undeletedErrorFiles;
};
