#include "ClientDownloaderFactory.h"

#include "B27Downloader.h"
#include "B27FirstPackageDownloader.h"
#include "B27RepairDownloader.h"

namespace {

FRDownloader *makeFR(DownloaderFactory::FRVariant variant, QObject *parent)
{
    switch (variant) {
    case DownloaderFactory::FRVariant::Update:
        return new B27Downloader(parent);
    case DownloaderFactory::FRVariant::FirstPackage:
        return new B27FirstPackageDownloader(parent);
    case DownloaderFactory::FRVariant::Repair:
        break;
    }
    return new B27RepairDownloader(parent);
}

} // namespace

AbstractDownloader *ClientDownloaderFactory::createFRDownloader(FRVariant variant,
                                                                const FRJob &job,
                                                                QObject *parent) const
{
    FRDownloader *engine = makeFR(variant, parent);
    engine->setGameId(job.gameId);
    engine->setGameContentId(job.gameContentId);
    engine->setPath(job.path);
    engine->setVersion(job.targetVersion, job.originVersion);
    engine->setDlcs(job.targetDlcs, job.originDlcs);
    return engine;
}

bool ClientDownloaderFactory::startFRDownloader(AbstractDownloader *engine) const
{
    auto *downloader = qobject_cast<FRDownloader *>(engine);
    return downloader && downloader->start(true);
}
