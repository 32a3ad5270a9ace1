#include "DownloaderFactory.h"

namespace {

std::unique_ptr<DownloaderFactory> &installedFactory()
{
    static std::unique_ptr<DownloaderFactory> factory;
    return factory;
}

} // namespace

void DownloaderFactory::install(std::unique_ptr<DownloaderFactory> factory)
{
    installedFactory() = std::move(factory);
}

const DownloaderFactory *DownloaderFactory::installed()
{
    return installedFactory().get();
}
