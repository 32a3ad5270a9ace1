#include "B27FirstPackageDownloader.h"

#include <spdlog/spdlog.h>

B27FirstPackageDownloader::B27FirstPackageDownloader(QObject *parent)
    : FRDownloader(Ending::Cancel, 0, parent)
{
    SPDLOG_INFO("[fr] init");
}
