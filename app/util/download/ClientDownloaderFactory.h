// The client's engine factory: makes the download engines for the models that own jobs.
#pragma once

#include "DownloaderFactory.h"

class ClientDownloaderFactory : public DownloaderFactory
{
public:
    AbstractDownloader *createFRDownloader(FRVariant variant, const FRJob &job,
                                           QObject *parent) const override;
    AbstractDownloader *createAriaDownloader(const AriaJob &job, QObject *parent) const override;
    AbstractDownloader *createPatcherDownloader(const PatcherJob &job,
                                                QObject *parent) const override;
    bool start(AbstractDownloader *engine) const override;
};
