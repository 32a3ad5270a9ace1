// Makes the download engines for the models that own jobs. The download library sits above the
// models, so the client installs its factory at start; until then there is none.
#pragma once

#include "AriaFileTask.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class AbstractDownloader;
class QObject;

class DownloaderFactory
{
public:
    // The three jobs of the downloader program: an update of an installed build, a first install
    // and a repair.
    enum class FRVariant { Update, FirstPackage, Repair };

    // What an owner gives a downloader-program engine before it starts it. The DLC lists are the
    // JSON texts of the lists; the target version comes first (a repair passes the installed one).
    struct FRJob
    {
        int gameId = 0;
        int gameContentId = 0;
        QString path;
        QString targetVersion;
        QString originVersion;
        QString targetDlcs;
        QString originDlcs;
    };

    // What an owner gives an aria2 engine: the job's file tasks by key, the loopback port it took
    // from the port manager, the job's total bytes (0: summed from aria2's reports) and whether
    // every file with an MD5 to check is checked by aria2.
    struct AriaJob
    {
        int gameId = 0;
        int gameContentId = 0;
        QString path;
        QMap<QString, AriaFileTask> downloadLinks;
        int rpcPort = 0;
        qint64 totalSize = 0;
        bool alwaysChecksum = true;
        // The port to use when aria2c could not take `rpcPort` (AriaDownloader::setPortSource).
        std::function<int(int takenPort)> portSource;
    };

    // The patcher's run: an update, or one of its three other modes.
    enum class PatcherMode { Update, OnlyCheck, Check, Compact };

    // What an owner gives a patcher engine; `path` is the game's install folder.
    struct PatcherJob
    {
        int gameId = 0;
        int gameContentId = 0;
        QString path;
        PatcherMode mode = PatcherMode::Update;
    };

    virtual ~DownloaderFactory() = default;

    // An engine set up for its job, not started: the owner connects its signals, then starts it
    // with start.
    virtual AbstractDownloader *createFRDownloader(FRVariant variant, const FRJob &job,
                                                   QObject *parent) const = 0;
    virtual AbstractDownloader *createAriaDownloader(const AriaJob &job,
                                                     QObject *parent) const = 0;
    virtual AbstractDownloader *createPatcherDownloader(const PatcherJob &job,
                                                        QObject *parent) const = 0;
    // The first start of an engine this factory made; false when its program could not be
    // started (a downloader-program engine's liveness check then tries again; the other engines
    // have emitted sigExit).
    virtual bool start(AbstractDownloader *engine) const = 0;

    static void install(std::unique_ptr<DownloaderFactory> factory);
    // Null until the client installed its factory.
    static const DownloaderFactory *installed();
};
