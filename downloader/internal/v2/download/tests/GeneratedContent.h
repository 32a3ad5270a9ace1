// Version A of a generated content on the local platform server's CDN (plain files, no
// compression, 1 KiB blocks, 3 blocks a chunk), and the plain bytes of its objects.
#pragma once

#include "QueueDownloader.h"
#include "RateCalculator.h"
#include "SumHead.h"

#include "DevServer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::download {

class GeneratedContent
{
public:
    GeneratedContent();
    ~GeneratedContent();

    // Starts the server and generates files of these names and sizes; false with a test
    // failure when either fails.
    bool start(const std::vector<std::pair<std::string, int>> &files);

    // The decoded checksum index of a file.
    std::shared_ptr<common::SumHead> head(const std::string &name);
    // The plain (decrypted, decompressed) bytes of an object.
    std::string fetch(const std::string &url);
    // Requests of an object since the last reset.
    int requests(const std::string &url);
    // Forgets faults and counters.
    void reset();
    // The object's next request waits at `gate` until released.
    void hold(const std::string &url, const std::string &gate);
    bool waitHeld(const std::string &gate);
    void release(const std::string &gate);

    DevServer server;
    std::string key;

private:
    std::string object(const std::string &url) const;

    std::string m_cdnBase;
    std::map<std::string, std::string> m_indexUrls;
    downloader::RateCalculator m_meter;
    ContextPtr m_ctx;
    CancelFunc m_cancel;
    std::shared_ptr<downloader::QueueDownloader> m_pool;
};

} // namespace fetchrelay::download
