/*
 * Runs one HTTP exchange over libcurl and follows redirects itself, hop by hop. Perform opens the
 * body file, builds the header list and notes the origin of the first address, then loops: reset
 * the handle, set the options, transfer, and either return the response or check the next address.
 * All hops share one deadline, one header list and one file. Failures come back as a response with
 * code -1 and a text, not as an exception. The path of the extra roots is the only state shared
 * between calls.
 */
#include "FeedbackHttp.h"

#include "FeedbackLogger.h"
#include "TrustedRoots.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace feedback {

namespace {

// Guards caFile, which one thread may set while others are starting an exchange.
std::mutex caMutex;
std::string caFile;

// Returns a copy made under the lock, so a running exchange keeps the path it started with and a
// change applies from the next one.
std::string currentCaFile()
{
    std::lock_guard<std::mutex> lock(caMutex);
    return caFile;
}

// libcurl may call this many times per response. It must return the full byte count, as any other
// value aborts the transfer.
size_t AppendBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

size_t ReadFile(char *buffer, size_t size, size_t count, void *file)
{
    return std::fread(buffer, size, count, static_cast<std::FILE *>(file));
}

// What two addresses must share for the request's headers to be sent on to the second.
struct Origin
{
    std::string scheme, host, port;
    bool operator==(const Origin &other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

std::string urlPart(CURLU *url, CURLUPart part, unsigned flags = 0)
{
    char *text = nullptr;
    // libcurl allocates the text, so it is copied and then released with curl_free. A part that is
    // absent gives an empty string.
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return {};
    std::string value(text);
    curl_free(text);
    return value;
}

bool originOf(const std::string &address, Origin &origin)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return false;
    origin.scheme = urlPart(url.get(), CURLUPART_SCHEME);
    origin.host = urlPart(url.get(), CURLUPART_HOST);
    // Fills in the scheme's default port when the address names none, so an https address with
    // ":443" and one without it compare equal.
    origin.port = urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    return !origin.scheme.empty() && !origin.host.empty();
}

FeedbackHttpResponse failure(CURLcode result, std::string text = {})
{
    FeedbackHttpResponse response;
    response.result = result;
    // Lies outside the 100 to 399 range that the feedback clients accept, so they need no separate
    // test for transport errors.
    response.code = -1;
    response.body = text.empty() ? curl_easy_strerror(result) : std::move(text);
    return response;
}

// One hop of the exchange: the request's options on a reset handle (FeedbackHttp::Prepare).
void Prepare(CURL *handle, const std::string &url, bool post, const FeedbackHttpRequest &request,
             curl_slist *headers, int64_t fileSize, int64_t timeoutMs, std::string *body,
             const TrustedRoots *roots)
{
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (post)
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
    else
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    // With no limit the option is left alone, as the reset handle has no timeout.
    if (timeoutMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    // libcurl must not follow redirects by itself, because Perform has to compare origins before
    // the headers go out again.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, body);
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    if (post && !request.body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // libcurl keeps only the pointer, so request.body must stay unchanged until the transfer
        // ends. The size set before it lets the body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    } else if (post && request.file) {
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadFile);
        curl_easy_setopt(handle, CURLOPT_READDATA, request.file);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(fileSize));
    } else if (post) {
        // An explicit empty body: a POST without one would make libcurl read from its default
        // source, standard input.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    }
    if (roots)
        roots->secure(handle);
}

} // namespace

void FeedbackHttp::SetCaFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(caMutex);
    caFile = path;
}

FeedbackHttpResponse FeedbackHttp::Perform(FeedbackHttpRequest &request)
{
    // Closes the file on every return path and clears the pointer. It is declared before the curl
    // handle and so destroyed after it, which keeps the file open as long as the handle exists.
    struct FileCloser
    {
        FeedbackHttpRequest &request;
        ~FileCloser()
        {
            if (request.file)
                std::fclose(request.file);
            request.file = nullptr;
        }
    } closer{request};

    int64_t fileSize = 0;
    if (request.body.empty() && !request.filePath.empty()) {
        request.file = std::fopen(request.filePath.c_str(), "rb");
        if (!request.file)
            return failure(CURLE_READ_ERROR, "cannot open file: " + request.filePath);
        // The size is needed in advance for the POST length. Measuring leaves the position at the
        // end, hence the rewind below.
        if (std::fseek(request.file, 0, SEEK_END) != 0 || (fileSize = ftello(request.file)) < 0)
            return failure(CURLE_READ_ERROR, "cannot measure file: " + request.filePath);
        FeedbackLogger::Instance().Debug("file size:", fileSize);
        std::rewind(request.file);
    }

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr,
                                                                        curl_slist_free_all);
    for (const auto &[name, value] : request.headers) {
        const std::string line = name + ":" + value;
        curl_slist *grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown)
            return failure(CURLE_OUT_OF_MEMORY);
        // Append returns the head of the list, which is the pointer already held from the second
        // header on. Without the release, reset would free the list just extended. If append
        // fails, the old list is still owned and gets freed.
        headers.release();
        headers.reset(grown);
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                               curl_easy_cleanup);
    if (!handle)
        return failure(CURLE_FAILED_INIT);
    const std::string ca = currentCaFile();
    const std::shared_ptr<const TrustedRoots> roots =
        ca.empty() ? nullptr : TrustedRoots::fromFile(ca);

    Origin origin;
    if (!originOf(request.url, origin))
        return failure(CURLE_URL_MALFORMAT);

    using Clock = std::chrono::steady_clock;
    // Fixed once for all hops: with 5000 ms, a first hop of 1200 ms leaves 3800 ms for the rest.
    // It is not consulted when timeoutMs is 0 or less.
    const auto deadline = Clock::now() + std::chrono::milliseconds(request.timeoutMs);
    std::string url = request.url;
    bool post = request.method == 1;
    for (int redirects = 0;; ++redirects) {
        int64_t timeoutMs = 0;
        if (request.timeoutMs > 0) {
            timeoutMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              Clock::now())
                            .count();
            // The remainder is cut to whole milliseconds and may reach 0, which Prepare would take
            // as no limit.
            if (timeoutMs <= 0)
                return failure(CURLE_OPERATION_TIMEDOUT);
        }
        FeedbackHttpResponse response;
        // Drops the options of the previous hop, including the pointer to its response body, but
        // keeps live connections for reuse. Prepare therefore has to set everything again, roots
        // included.
        curl_easy_reset(handle.get());
        Prepare(handle.get(), url, post, request, headers.get(), fileSize, timeoutMs,
                &response.body, roots.get());
        const CURLcode result = curl_easy_perform(handle.get());
        if (result != CURLE_OK)
            return failure(result);
        long code = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &code);
        const char *next = nullptr;
        curl_easy_getinfo(handle.get(), CURLINFO_REDIRECT_URL, &next);
        // A 3xx reply without a target address is handed to the caller like any other response.
        if (code < 300 || code > 399 || !next) {
            response.code = code;
            response.result = CURLE_OK;
            return response;
        }
        // The counter starts at 0, so five redirects are followed and a sixth is refused, after at
        // most six requests.
        if (redirects == kMaxRedirects)
            return failure(CURLE_TOO_MANY_REDIRECTS);
        Origin target;
        // libcurl reports the target as an absolute address even when the server sent a relative
        // one, so it can be parsed alone. Each hop is compared with the first address.
        if (!originOf(next, target) || !(target == origin))
            return failure(CURLE_TOO_MANY_REDIRECTS, "redirect to another origin refused");
        // The text belongs to the handle and is copied here, before the next round resets it.
        url = next;
        // Only 307 and 308 keep the POST and its body; after 301, 302 or 303 the remaining hops
        // are GETs. A file that is sent again must be read from its start, since the previous hop
        // has used it up.
        if (post && code != 307 && code != 308)
            post = false;
        else if (post && request.file)
            std::rewind(request.file);
    }
}

std::string FeedbackHttp::UrlEscape(const std::string &text)
{
    // libcurl allocates the result, so it is copied and freed; a failed call gives an empty
    // string.
    char *escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped)
        return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

} // namespace feedback
