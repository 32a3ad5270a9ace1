// Makes the download engines for the models that own jobs. The download library sits above the
// models, so the client installs its factory at start; until then there is none.
#pragma once

#include <QString>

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

    virtual ~DownloaderFactory() = default;

    // A downloader-program engine set up for `job`, not started: the owner connects its signals,
    // then starts it with startFRDownloader.
    virtual AbstractDownloader *createFRDownloader(FRVariant variant, const FRJob &job,
                                                   QObject *parent) const = 0;
    // The first start of an engine createFRDownloader made; false when the program could not be
    // started (the engine's liveness check tries again).
    virtual bool startFRDownloader(AbstractDownloader *engine) const = 0;

    static void install(std::unique_ptr<DownloaderFactory> factory);
    // Null until the client installed its factory.
    static const DownloaderFactory *installed();
};
