// Version A of a generated content on the local platform server's CDN (1 KiB blocks, 3 blocks a
// chunk), and the plain bytes of its objects.
#pragma once

#include "QueueDownloader.h"
#include "RateCalculator.h"
#include "SumHead.h"

#include "DevServer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::download {

struct GeneratedFile
{
    std::string name;
    int size = 0;
    int compressMethod = 0;
    // Gzip copies of the chunks ("_cptb"), named by the compatible checksum index.
    bool cptb = false;
};

class GeneratedContent
{
public:
    GeneratedContent();
    ~GeneratedContent();

    // Starts the server and generates the files; false with a test failure when either fails.
    bool start(const std::vector<GeneratedFile> &files);

    // The decoded checksum index of a file: its own, or the compatible one (gzip chunks).
    std::shared_ptr<common::SumHead> head(const std::string &name, bool compatible = false);
    // The plain (decrypted, decompressed) bytes of an object.
    std::string fetch(const std::string &url, int compressMethod = 0);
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
    struct Indexes
    {
        std::string own, compatible;
        int compressMethod = 0;
    };
    std::map<std::string, Indexes> m_indexes;
    downloader::RateCalculator m_meter;
    ContextPtr m_ctx;
    CancelFunc m_cancel;
    std::shared_ptr<downloader::QueueDownloader> m_pool;
};

} // namespace fetchrelay::download
