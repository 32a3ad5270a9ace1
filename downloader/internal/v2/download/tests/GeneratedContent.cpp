/*
 * Generates files on a local server's CDN and reads their objects back as plain bytes through a
 * download pool of two connections. start() has to succeed before the other methods are used, as
 * it fills the key, the CDN base, the table of index URLs and the pool. head() looks a file up in
 * that table and decodes its index with fetch(). Counters, faults and gates live in the server and
 * are reached by commands that name an object by its path below the CDN base.
 */
#include "GeneratedContent.h"

#include "base/Http.h"
#include "base/task/BoundedQueue.h"
#include "sumhead.pb.h"
#include "testsupport/SmallContent.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace fetchrelay::download {
namespace {

// Collects an object's bytes.
class Collect final : public downloader::DownloadWriter
{
public:
    Error Close() override
    {
        m_closed.close();
        return {};
    }
    // Drops what has arrived, so that an object sent again from its start is not appended to a
    // partial copy.
    void Reset() override { bytes.clear(); }
    Error Write(const char *data, std::size_t len) override
    {
        bytes.append(data, len);
        return {};
    }
    bool waitClosed(const ContextPtr &ctx)
    {
        // Nothing is ever pushed, so pop() comes back empty either when Close() closed the queue
        // or when the context ended. The second test tells them apart: a cancelled wait gives
        // false.
        return !m_closed.pop(ctx).has_value() && !ctx->done();
    }

    std::string bytes;

private:
    // Used only as a signal that can be waited for together with a context.
    BoundedQueue<bool> m_closed{1};
};

} // namespace

GeneratedContent::GeneratedContent()
{
    std::tie(m_ctx, m_cancel) = WithCancel(Context::background());
}

GeneratedContent::~GeneratedContent()
{
    // Cancelling first ends downloads still under way before the pool is closed. There is no pool
    // if start() failed or was never called.
    m_cancel();
    if (m_pool)
        m_pool->Close();
}

bool GeneratedContent::start(const std::vector<GeneratedFile> &files)
{
    if (!server.start()) {
        ADD_FAILURE() << server.errorString().toStdString();
        return false;
    }
    server.writeServiceSettings();
    QJsonArray list;
    for (const GeneratedFile &file : files)
        list.append(QJsonObject{{"name", QString::fromStdString(file.name)},
                                {"size", file.size},
                                {"compress_method", file.compressMethod},
                                {"cptb", file.cptb}});
    DevServer::ContentRequest request;
    request.description = testsupport::smallContentDescription(list);
    const DevServer::Content generated = server.generateContent(request);
    const QJsonObject a = generated.record(testsupport::kSmallContent, QStringLiteral("A"));
    key = a["aes_key"].toString().toStdString();
    m_cdnBase = generated.base.toStdString();
    Result<base::HttpResponse> manifest
        = base::HttpGet(a["manifest_url"].toString().toStdString(), false, 0);
    if (!manifest.ok()) {
        ADD_FAILURE() << manifest.error().text();
        return false;
    }
    const nlohmann::json parsed = nlohmann::json::parse(manifest.value().Body);
    // The order follows the fields of Indexes: index_url_v2 becomes the file's own index and
    // index_url the compatible one.
    for (const nlohmann::json &file : parsed["files"])
        m_indexes[file["name"]]
            = {file["index_url_v2"], file["index_url"], file["compress_method"]};
    m_pool = downloader::QueueDownloader::NewQueueDownloader("test-fetch", m_ctx, 2, m_meter);
    return true;
}

std::shared_ptr<common::SumHead> GeneratedContent::head(const std::string &name, bool compatible)
{
    // at() throws for a name that was not given to start().
    const Indexes &indexes = m_indexes.at(name);
    ::SumHead pb;
    // The compatible index is always read with method 1, the file's own with the method the
    // manifest names.
    EXPECT_TRUE(pb.ParseFromString(compatible ? fetch(indexes.compatible, 1)
                                              : fetch(indexes.own, indexes.compressMethod)));
    return common::ConvertPbToHead(pb);
}

std::string GeneratedContent::fetch(const std::string &url, int compressMethod)
{
    auto collect = std::make_shared<Collect>();
    m_pool->AddDownloadQueue(m_ctx, url, "obj", "obj", 0, key, compressMethod, collect);
    // A failed wait is reported but does not stop the call: the bytes collected so far are
    // returned.
    EXPECT_TRUE(collect->waitClosed(m_ctx));
    return collect->bytes;
}

std::string GeneratedContent::object(const std::string &url) const
{
    // The extra 1 skips the slash after the base, so the base followed by /x/y gives x/y. The URL
    // has to start with the base; this is not checked.
    return url.substr(m_cdnBase.size() + 1);
}

int GeneratedContent::requests(const std::string &url)
{
    return server
        .command(
            {{"cmd", "cdn.counters"}, {"object", QString::fromStdString(object(url))}})["requests"]
        .toInt();
}

void GeneratedContent::reset()
{
    server.command({{"cmd", "cdn.reset"}});
}

void GeneratedContent::hold(const std::string &url, const std::string &gate)
{
    // Has to be sent before the request it should stop. waitHeld() then tells whether a request
    // has arrived at the gate, and release() lets it go on.
    server.command({{"cmd", "cdn.fault"},
                    {"object", QString::fromStdString(object(url))},
                    {"hold", QString::fromStdString(gate)}});
}

bool GeneratedContent::waitHeld(const std::string &gate)
{
    return server.command({{"cmd", "wait_held"}, {"gate", QString::fromStdString(gate)}})["ok"]
        .toBool();
}

void GeneratedContent::release(const std::string &gate)
{
    server.command({{"cmd", "release"}, {"gate", QString::fromStdString(gate)}});
}

} // namespace fetchrelay::download
