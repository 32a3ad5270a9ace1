#include "HttpCall.h"

#include "CurlSupport.h"
#include "base/Http.h"

#include <fmt/format.h>

#include <memory>

namespace fetchrelay::utils {
namespace {

std::size_t appendBody(char *data, std::size_t size, std::size_t count, void *body)
{
    static_cast<std::string *>(body)->append(data, size * count);
    return size * count;
}

int stopWhenDone(void *ctx, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const Context *>(ctx)->done() ? 1 : 0;
}

} // namespace

CurlShare::CurlShare()
    : m_handle(curl_share_init())
{
    curl_share_setopt(m_handle, CURLSHOPT_LOCKFUNC, lock);
    curl_share_setopt(m_handle, CURLSHOPT_UNLOCKFUNC, unlock);
    curl_share_setopt(m_handle, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(m_handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlShare::~CurlShare()
{
    curl_share_cleanup(m_handle);
}

void CurlShare::lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
{
    static_cast<CurlShare *>(self)->m_mutexes[data % CURL_LOCK_DATA_LAST].lock();
}

void CurlShare::unlock(CURL *, curl_lock_data data, void *self)
{
    static_cast<CurlShare *>(self)->m_mutexes[data % CURL_LOCK_DATA_LAST].unlock();
}

Result<HttpCallReply> httpCall(const ContextPtr &ctx, const HttpCallRequest &request)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                               &curl_easy_cleanup);
    if (!handle)
        return Error("cannot make a transfer");
    const std::string label = request.method == "POST" ? "Post" : "Get";
    if (ctx->done())
        return ctx->err();

    HttpCallReply reply;
    char errorText[CURL_ERROR_SIZE] = {};
    const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();
    CurlList headers(request.headers);
    CURL *h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    roots->secure(h);
    if (request.timeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    else
        base::GuardWithoutDeadline(h);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenDone);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, ctx.get());
    if (request.setup)
        request.setup(h);

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        if (ctx->done())
            return ctx->err();
        return Error(fmt::format("{} \"{}\": {}", label, request.url,
                                 errorText[0] ? errorText : curl_easy_strerror(code)));
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

} // namespace fetchrelay::utils
