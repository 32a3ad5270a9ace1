// The downloader-program engine for a first install (scene 1). A hard stop or the engine's end
// asks the program to cancel; it ends itself.
#pragma once

#include "FRDownloader.h"

class B27FirstPackageDownloader : public FRDownloader
{
    Q_OBJECT

public:
    explicit B27FirstPackageDownloader(QObject *parent = nullptr);

    int scene() override { return 1; }
};
