// What the downloader's fuzz targets share: its logger silenced, and one run's engine objects
// (settings, an app state in the private home, a background context) made once.
#pragma once

#include "DownloadState.h"
#include "EngineSettings.h"

#include "base/task/Context.h"

#include <memory>

namespace fuzz {

struct DownloaderRun
{
    DownloaderRun();

    fetchrelay::download::EngineSettings settings;
    fetchrelay::ContextPtr ctx = fetchrelay::Context::background();
    std::unique_ptr<fetchrelay::download::DownloadState> state;
};

// Isolates the process, silences the downloader's logs and makes the run on first call.
DownloaderRun &downloaderRun();

} // namespace fuzz
