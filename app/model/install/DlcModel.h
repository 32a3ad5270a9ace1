// The downloadable add-ons (DLCs) of installed games: their lists from the web API, one aria2
// download per DLC into the DLC's own install folder, the progress and status relay to the DLC
// cards, the installed version, uninstall and the folder view.
//
// A DLC is the pair (game id, content id). Downloads, their engines and the relay run on the GUI
// thread; the lists and the progress entries are also read by the size queries, which may run on
// any thread. An uninstall removes the files on the global thread pool and always ends with
// MyGamesModel::sigUninstalled(gameId, contentId), raised from that thread.
#pragma once

#include "AbstractDownloader.h"
#include "DistributionData.h"
#include "Model.h"
#include "ModelResult.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace MyDlc::RiriVucs {
// A game's DLC list as the web API gave it, in the reply's order.
struct Res
{
    std::vector<AppDlc> dlcs;
};
} // namespace MyDlc::RiriVucs

class DlcModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 11;
    // The first of the loopback ports tried for a DLC's aria2.
    static constexpr int kPortBase = 40000;

    void init() override {}
    void uninit() override {}

    // Asks the web API for the game's DLCs; a successful reply replaces the stored list. The
    // callback (may be empty) gets the reply's result and its list (empty on error). A game id of
    // 0 or less sends nothing and never calls back.
    void fetchAppDlcs(int gameId, std::function<void(ModelResult, MyDlc::RiriVucs::Res)> callback);
    // Pauses (true) or resumes (false) a DLC's running download; nothing without one. The outcome
    // arrives through downloadPause / downloadResume.
    virtual void setDlcDownloadPaused(int gameId, int contentId, bool paused);
    // Stops the DLC's download, removes its files with the folders they leave empty (only below
    // its install folder), then its settings group, and raises the uninstalled notice.
    virtual void uninstallDlc(int gameId, int contentId);
    // Shows the DLC's install folder (the folder of a file) in the file browser.
    virtual void openDlcFolder(int gameId, int contentId);

    // Display name from the stored list; empty when unknown.
    QString getDlcName(int gameId, int contentId) const;
    // Bytes of the DLC's files that have both an MD5 and a URL (those a download fetches).
    std::int64_t getDlcDownloadSize(int gameId, int contentId) const;
    // (100 - last percent) x download size / 100; the full size before any progress.
    std::int64_t getDlcRemainingSize(int gameId, int contentId);
    // The last current-size text the engine reported; empty before any.
    QString getDlcCurrentSizeText(int gameId, int contentId);

signals:
    void sigRaise();
    void sigHide();
    void sigReport(int gameId, int game_content_id, QString progress, QString currentSize,
                   QString totalSize, QString speed);
    void sigDownloadProgress(int game_id, int game_content_id, QString progress,
                             QString currentSize, QString totalSize);
    void sigErrorOccur(int game_id, int game_content_id, QString url);
    // A CGDownloadCode::DownloadStatus value.
    void sigUpdateStatus(int game_id, int game_content_id, int status);
    void sigFromSubDialog(int gameId);

public slots:
    void downloadProgress(int gameId, int game_content_id, int percent, QString currentSize,
                          QString totalSize);
    void downloadComplete(int gameId, int game_content_id);
    void errorHappened(int gameId, int game_content_id, ErrorCode::code errorLevel,
                       QString errorMsg, QString url);
    void downloadStart(int gameId, int game_content_id, bool ok);
    // Starts the DLC's download. A DLC whose engine is running or paused keeps it (the start is
    // ignored with a warning); any other engine it has is released first.
    virtual void startDownloader(int gameId, int game_content_id);
    void downloadPause(int gameId, int game_content_id, bool ok);
    void downloadResume(int gameId, int game_content_id, bool ok);
    void exit(int errorCode, QStringList collector, int gameId, int gameContentId);

private:
    struct DownloadEntry
    {
        int port = 0;
        AbstractDownloader *downloader = nullptr;
    };
    struct ProgressEntry
    {
        QString currentSize;
        int percent = 0;
    };

    // The stored DLCs of the game with that content id.
    std::vector<AppDlc> dlcsOf(int gameId, int contentId) const;
    ProgressEntry progressOf(int gameId, int contentId);
    void connectEngine(AbstractDownloader *engine, int gameId, int contentId);
    // Returns the port, schedules the engine's deletion and erases the entry; nothing without one.
    void releaseDownload(int gameId, int contentId);

    mutable std::mutex m_mutex; // guards m_dlcLists and m_progress
    QHash<int, std::vector<AppDlc>> m_dlcLists;
    QHash<int, QHash<int, ProgressEntry>> m_progress;
    QHash<int, QHash<int, DownloadEntry>> m_downloads; // GUI thread only
};
