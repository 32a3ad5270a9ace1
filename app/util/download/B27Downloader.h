// The download engine that drives the downloader program. This holds what the client's start-up
// uses of it; the download engines bring the rest.
#pragma once

class B27Downloader
{
public:
    // Ends every running downloader process whose image is this client's own copy of the
    // downloader (strict path match), without waiting.
    static void killFetchrelayProcessByPath();
};
