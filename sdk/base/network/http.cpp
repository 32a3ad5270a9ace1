#include "http.h"

#include "TrustedRoots.h"
#include "qlog.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace qbase {
namespace {

const char kHttpSource[] = "base\\network\\http";

std::mutex g_rootsLock;
std::string g_rootsFile; // guarded by g_rootsLock

std::shared_ptr<const TrustedRoots> CurrentRoots()
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(g_rootsLock);
        path = g_rootsFile;
    }
    if (path.empty())
        return TrustedRoots::none();
    std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromFile(path);
    if (!roots) {
        LogPrint(8, kHttpSource, __LINE__, "the trusted CA file cannot be read; system roots only");
        return TrustedRoots::none();
    }
    return roots;
}

// Where one exchange's body or header lines go, up to the reply limit.
struct Sink
{
    std::string *text;
    std::size_t taken = 0;
    bool overflow = false;
};

size_t WriteToSink(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<Sink *>(target);
    const std::size_t bytes = size * count;
    if (!sink || sink->taken + bytes > Http::kMaxReplyBytes) {
        if (sink)
            sink->overflow = true;
        return 0; // ends the exchange
    }
    sink->text->append(data, bytes);
    sink->taken += bytes;
    return bytes;
}

struct SlistFree
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

Http::Http()
    : m_handle(curl_easy_init())
{
    if (!m_handle) {
        m_lastResult = CURLE_FAILED_INIT;
        LogPrint(6, kHttpSource, __LINE__, "qbase::Http: curl_easy_init() error");
    }
}

Http::~Http()
{
    ReleaseHandle();
}

void Http::GlobalInit(long flags)
{
    static std::once_flag once;
    std::call_once(once, [flags] { curl_global_init(flags); });
}

void Http::SetTrustedRootsFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(g_rootsLock);
    g_rootsFile = path;
}

void Http::ReleaseHandle()
{
    curl_slist_free_all(m_headers);
    m_headers = nullptr;
    if (m_handle)
        curl_easy_cleanup(m_handle);
    m_handle = nullptr;
}

int Http::AddHeader(const std::string &name, const std::string &value)
{
    // libcurl drops "name:" with nothing after it; "name;" sends the header with an empty value.
    const std::string line = value.empty() ? name + ';' : name + ": " + value;
    if (curl_slist *longer = curl_slist_append(m_headers, line.c_str()))
        m_headers = longer;
    return 0;
}

std::int64_t Http::SetTimeout(std::int64_t timeout_us)
{
    const std::int64_t previous = m_timeout;
    m_timeout = timeout_us;
    return previous;
}

void Http::SetResolveList(const std::vector<std::string> &entries)
{
    m_resolve = entries;
}

int Http::Request(const std::string &url, std::string &body, std::string &headers, bool release)
{
    return Perform(url, nullptr, body, &headers, release);
}

int Http::RequestBody(const std::string &url, std::string &body, bool release)
{
    return Perform(url, nullptr, body, nullptr, release);
}

int Http::RequestWithHeaders(const std::string &url, const std::string &request_body,
                             std::string &body, std::string &headers, bool release)
{
    return Perform(url, &request_body, body, &headers, release);
}

int Http::Perform(const std::string &url, const std::string *post_body, std::string &body,
                  std::string *headers, bool release)
{
    m_url = url;
    if (m_handle)
        curl_easy_reset(m_handle); // nothing of a kept handle's last exchange carries over
    else
        m_handle = curl_easy_init();
    if (!m_handle) {
        m_lastResult = CURLE_FAILED_INIT;
        LogPrint(6, kHttpSource, __LINE__, "qbase::Http: curl_easy_init() error");
        return m_lastResult;
    }
    CURL *handle = m_handle;
    // Kept for the transfer: the store callback reads them.
    const std::shared_ptr<const TrustedRoots> roots = CurrentRoots();
    std::unique_ptr<curl_slist, SlistFree> resolve;

    m_lastResult = curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_error);
    if (m_lastResult != CURLE_OK) {
        LogPrint(6, kHttpSource, __LINE__,
                 "qbase::Http: curl_easy_setopt() CURLOPT_ERRORBUFFER error:%d", m_lastResult);
        ReleaseHandle();
        return m_lastResult;
    }
    m_error[0] = '\0';
    const auto set = [this](CURLcode result, const char *name) {
        m_lastResult = result;
        if (result == CURLE_OK)
            return true;
        LogPrint(6, kHttpSource, __LINE__, "qbase::Http: curl_easy_setopt() %s error:%s", name,
                 m_error[0] ? m_error : curl_easy_strerror(result));
        ReleaseHandle();
        return false;
    };
    if (!set(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L), "CURLOPT_SSL_VERIFYPEER"))
        return m_lastResult;
    roots->secure(handle);
    if (m_headers
        && !set(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headers), "CURLOPT_HTTPHEADER"))
        return m_lastResult;
    if (!set(curl_easy_setopt(handle, CURLOPT_URL, url.c_str()), "CURLOPT_URL"))
        return m_lastResult;
    if (post_body) {
        if (!set(curl_easy_setopt(handle, CURLOPT_POST, 1L), "CURLOPT_POST"))
            return m_lastResult;
        // Also for an empty body: without one libcurl would read the body from standard input.
        if (!set(curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, post_body->c_str()),
                 "CURLOPT_COPYPOSTFIELDS"))
            return m_lastResult;
    }
    if (!set(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L), "CURLOPT_FOLLOWLOCATION"))
        return m_lastResult;
    Sink bodySink{&body};
    Sink headerSink{headers};
    if (!set(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToSink),
             "CURLOPT_WRITEFUNCTION"))
        return m_lastResult;
    if (!set(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &bodySink), "CURLOPT_WRITEDATA"))
        return m_lastResult;
    if (!set(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxReplyBytes)),
             "CURLOPT_MAXFILESIZE_LARGE"))
        return m_lastResult;
    if (headers) {
        if (!set(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &WriteToSink),
                 "CURLOPT_WRITEHEADER")
            || !set(curl_easy_setopt(handle, CURLOPT_HEADERDATA, &headerSink),
                    "CURLOPT_WRITEHEADER"))
            return m_lastResult;
    }
    if (m_timeout > 0
        && !set(curl_easy_setopt(handle, CURLOPT_TIMEOUT, std::max(1L, long(m_timeout / 1000000))),
                "CURLOPT_TIMEOUT"))
        return m_lastResult;
    if (!m_resolve.empty()) {
        curl_slist *list = nullptr;
        for (const std::string &entry : m_resolve) {
            if (curl_slist *longer = curl_slist_append(list, entry.c_str()))
                list = longer;
        }
        resolve.reset(list);
        if (!set(curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get()), "CURLOPT_RESOLVE"))
            return m_lastResult;
    }

    m_lastResult = curl_easy_perform(handle);
    if (bodySink.overflow || headerSink.overflow || m_lastResult == CURLE_FILESIZE_EXCEEDED) {
        m_lastResult = CURLE_FILESIZE_EXCEEDED;
        LogPrint(6, kHttpSource, __LINE__, "qbase::Http: reply refused, over %zu bytes",
                 kMaxReplyBytes);
    }
    if (resolve)
        curl_easy_setopt(handle, CURLOPT_RESOLVE, nullptr); // the list goes with this exchange
    long status = 0;
    double total = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(handle, CURLINFO_TOTAL_TIME, &total);
    m_status = int(status);
    m_totalTime = total;
    LogPrint(14, kHttpSource, __LINE__, "[Http::CurlHelper] code=%d cost=%dms", m_status,
             int(total * 1000));
    if (m_lastResult != CURLE_OK) {
        LogPrint(6, kHttpSource, __LINE__, "qbase::Http: curl_easy_perform() failed error %d: %s",
                 m_lastResult, m_error[0] ? m_error : curl_easy_strerror(CURLcode(m_lastResult)));
        ReleaseHandle();
        return m_lastResult;
    }
    if (release)
        ReleaseHandle();
    return CURLE_OK;
}

} // namespace qbase
