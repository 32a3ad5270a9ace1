// The client's engine factory: makes the download engines for the models that own jobs.
#pragma once

#include "DownloaderFactory.h"

class ClientDownloaderFactory : public DownloaderFactory
{
public:
    AbstractDownloader *createFRDownloader(FRVariant variant, const FRJob &job,
                                           QObject *parent) const override;
    bool startFRDownloader(AbstractDownloader *engine) const override;
};
