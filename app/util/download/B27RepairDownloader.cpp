#include "B27RepairDownloader.h"

#include <spdlog/spdlog.h>

B27RepairDownloader::B27RepairDownloader(QObject *parent)
    : FRDownloader(Ending::Cancel, 2, parent)
{
    SPDLOG_INFO("[fr] init");
}
