// The downloader-program engine for a repair (scene 3, repair mode): the program rebuilds the
// files of the repair list, or checks the whole installed version. It ends like the first-install
// engine.
#pragma once

#include "FRDownloader.h"

class B27RepairDownloader : public FRDownloader
{
    Q_OBJECT

public:
    explicit B27RepairDownloader(QObject *parent = nullptr);

    int scene() override { return 3; }
    int isRepairMode() override { return 1; }
};
