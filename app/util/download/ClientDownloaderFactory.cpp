#include "ClientDownloaderFactory.h"

#include "AriaDownloader.h"
#include "B27Downloader.h"
#include "B27FirstPackageDownloader.h"
#include "B27RepairDownloader.h"
#include "CommonDownloader.h"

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

AbstractDownloader *ClientDownloaderFactory::createAriaDownloader(const AriaJob &job,
                                                                  QObject *parent) const
{
    auto *engine = new AriaDownloader(job.downloadLinks, job.rpcPort, parent, job.alwaysChecksum);
    engine->m_totalSize = job.totalSize;
    engine->setGameId(job.gameId);
    engine->setGameContentId(job.gameContentId);
    engine->setPath(job.path);
    engine->setPortSource(job.portSource);
    return engine;
}

AbstractDownloader *ClientDownloaderFactory::createPatcherDownloader(const PatcherJob &job,
                                                                     QObject *parent) const
{
    auto *engine = new CommonDownloader(parent);
    engine->setGameId(job.gameId);
    engine->setGameContentId(job.gameContentId);
    engine->setPath(job.path);
    engine->setOnlyCheck(job.mode == PatcherMode::OnlyCheck);
    engine->setCheck(job.mode == PatcherMode::Check);
    engine->setCompact(job.mode == PatcherMode::Compact);
    return engine;
}

bool ClientDownloaderFactory::start(AbstractDownloader *engine) const
{
    if (auto *downloader = qobject_cast<FRDownloader *>(engine))
        return downloader->start(true);
    if (auto *aria = qobject_cast<AriaDownloader *>(engine))
        return aria->start(true);
    if (auto *patcher = qobject_cast<CommonDownloader *>(engine))
        return patcher->startPatcher();
    return false;
}
