// The downloader-program engine for an update of an installed build (scene 2). A hard stop or
// the engine's end terminates the program by its process id.
#pragma once

#include "FRDownloader.h"

class B27Downloader : public FRDownloader
{
    Q_OBJECT

public:
    explicit B27Downloader(QObject *parent = nullptr);

    int scene() override { return 2; }

    // Ends every running downloader process whose image is this client's own copy of the
    // downloader (strict path match), without waiting. For the client's start-up.
    static void killFetchrelayProcessByPath();
};
