#include "DownloaderSupport.h"

#include "FuzzSupport.h"

#include "EngineFiles.h"
#include "HeadGroupRecords.h"
#include "base/log/Log.h"

#include <google/protobuf/stubs/logging.h>
#include <spdlog/sinks/null_sink.h>

namespace fuzz {

DownloaderRun::DownloaderRun()
{
    fetchrelay::download::initGlobalHeadSaveVersion<fetchrelay::download::HeadGroupBrief,
                                                    fetchrelay::download::FileChunkGroup>(settings);
    state = std::make_unique<fetchrelay::download::DownloadState>(settings, isolate() + "/home/dl",
                                                                  70, "B", 7);
}

DownloaderRun &downloaderRun()
{
    static DownloaderRun *run = [] {
        isolate();
        quietLogs();
        // Lines are still formatted (hostile values pass through the formatting), then dropped.
        fetchrelay::log::process().setSinks({std::make_shared<spdlog::sinks::null_sink_mt>()});
        fetchrelay::log::debugLogger().setSinks({std::make_shared<spdlog::sinks::null_sink_mt>()});
        // The decoder's complaints about text fields that are not UTF-8.
        google::protobuf::SetLogHandler(nullptr);
        return new DownloaderRun;
    }();
    return *run;
}

} // namespace fuzz
