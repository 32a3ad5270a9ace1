#include "QueueDownloader.h"

#include "RateLimiter.h"
#include "Random.h"

#include "AesKey.h"
#include "BytesPool.h"
#include "CurlSupport.h"
#include "cdn_failover/CdnFailOver.h"
#include "compress/Compress.h"
#include "helvo/Helvo.h"
#include "http_dns/HttpDns.h"

#include "base/ErrorCollector.h"
#include "base/Http.h"
#include "base/log/Log.h"
#include "base/task/Go.h"
#include "base/task/OnExit.h"
#include "base/task/SharedListeners.h"

#include <deque>
#include <exception>

#include <sched.h>

namespace fetchrelay::downloader {
namespace {

constexpr int kHelvoMaxRetry = 5;
constexpr long kMaxRedirects = 10;
constexpr long kIdleSeconds = 30;
constexpr long kMaxIdleConnections = 50;
constexpr auto kRetryPause = std::chrono::seconds(1);
constexpr auto kWatchdogPeriod = std::chrono::seconds(1);
constexpr auto kMonitorPeriod = std::chrono::seconds(3);
constexpr int kIdleLogEvery = 20;
// Fetch threads per usable processor: a fetch mostly waits on its socket.
constexpr int kFetchThreadsPerCore = 4;
// The coded failure of an object that could not be downloaded after all tries.
constexpr int kObjectMissingCode = 304;

std::string randomId()
{
    std::string id(5, 'a');
    for (char &c : id)
        c = char('a' + Util::randomBetween(0, 25));
    return id;
}

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
           && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string durationText(Duration d)
{
    return fmt::format("{:.3f}s", std::chrono::duration<double>(d).count());
}

// The system resolver with the fetch queue's trace lines.
class SystemLookup final : public http_dns::HostLookup
{
public:
    explicit SystemLookup(std::string name)
        : m_name(std::move(name))
    {}
    Result<std::vector<std::string>> LookupHost(const ContextPtr &,
                                                const std::string &host) override
    {
        FR_LOG.infof("DNS Start: {{Host:{}}} {}\n", host, m_name);
        http_dns::SystemAddresses found = http_dns::systemLookup(host);
        FR_LOG.infof("DNS Done: {{Addrs:{} Err:{} Coalesced:false}} {}\n",
                     log::goList(found.addrs), found.err, m_name);
        if (!found.ok())
            return Error("lookup " + host + ": " + found.err);
        return std::move(found.addrs);
    }

private:
    std::string m_name;
};

// The connection cache of every pool of the process, one per kind of dial, so that objects reuse
// warm connections whichever pool fetches them; connections dialled through HTTP-DNS and through
// the system resolver never mix. Never destroyed: detached workers may still run at exit.
utils::CurlShare &sharedConnections(bool httpDns)
{
    static utils::CurlShare *const shares = new utils::CurlShare[2];
    return shares[httpDns ? 1 : 0];
}

} // namespace

QueueSettings &queueSettings()
{
    static QueueSettings settings;
    return settings;
}

bool isNormalGoAway(const std::string &errorText)
{
    return errorText.find("GOAWAY") != std::string::npos
           && errorText.find("NO_ERROR") != std::string::npos;
}

Error DownloadFile::CloseWriter()
{
    if (isClosed) {
        FR_LOG.info("download file is already closed, name:", name, path);
        return {};
    }
    Error err = w->Close();
    if (!err) {
        isClosed = true;
        return {};
    }
    FR_LOG.withError(err).errorf("[download file] close error: {} {}\n", name, path);
    return err;
}

// One attempt of one item: its context, the decoding chain, and the last-read time that the
// watchdog reads.
struct QueueDownloader::Attempt
{
    QueueDownloader &pool;
    DownloadFile &file;
    std::string url;
    ContextPtr ctx;
    CancelFunc cancel;
    std::unique_ptr<utils::AesCtr> aes;
    compress::DecoderPool::Lease decoder;
    utils::Bytes scratch;
    std::atomic<std::int64_t> lastReadMs{0};
    Error failure;
    // A failure raised inside a libcurl callback: held there (it must not unwind through the
    // library's frames) and raised again once the transfer returned.
    std::exception_ptr raised;
    CURL *handle = nullptr;
    bool anyBody = false;
    bool statusChecked = false;
    bool statusFailed = false;
    long status = 0;

    Attempt(QueueDownloader &pool, DownloadFile &file, std::string url)
        : pool(pool)
        , file(file)
        , url(std::move(url))
        // libcurl hands a body over in pieces of at most this size; the acceleration path's
        // larger pieces grow it.
        , scratch(utils::BytesPool().Get(CURL_MAX_WRITE_SIZE))
    {
        auto [c, cancelFn] = WithCancel(pool.m_ctx);
        ctx = c;
        cancel = cancelFn;
        touch();
    }
    ~Attempt()
    {
        cancel();
        utils::BytesPool().Put(std::move(scratch));
    }

    void touch()
    {
        lastReadMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         pool.m_clock.now().time_since_epoch())
                         .count();
    }

    // The "download canceled" error when either context ended; none otherwise.
    Error canceled() const
    {
        if (pool.m_ctx->done())
            return Error("download canceled, cause global context canceled: " + file.path);
        if (ctx->done())
            return Error("download canceled: " + file.path);
        return {};
    }

    // Sets up the decryption and decompression; the set-up errors are logged.
    Error setUp()
    {
        Result<std::unique_ptr<utils::AesCtr>> made = utils::AesCtr::create(file.aesKey);
        if (!made.ok()) {
            FR_LOG.withError(made.error())
                .error("get base decrypt reader failed, url:", url, file.path);
            return made.error();
        }
        aes = std::move(made.value());
        decoder = compress::Decoders().take(file.compressMethod);
        return {};
    }

    // CURLOPT_WRITEFUNCTION: the body's next bytes through the chain.
    static std::size_t writeBody(char *data, std::size_t size, std::size_t count, void *self)
    {
        auto *attempt = static_cast<Attempt *>(self);
        const std::size_t len = size * count;
        attempt->touch();
        if (!attempt->statusChecked) {
            // The first bytes of the body: judge the status before decoding anything.
            attempt->statusChecked = true;
            curl_easy_getinfo(attempt->handle, CURLINFO_RESPONSE_CODE, &attempt->status);
            if (attempt->status != 200) {
                attempt->statusFailed = true;
                return 0;
            }
        }
        if (Error err = attempt->canceled()) {
            attempt->failure = err;
            return 0;
        }
        try {
            if (Error err = attempt->process(data, len, true)) {
                attempt->failure = err;
                return 0;
            }
        } catch (...) {
            attempt->raised = std::current_exception();
            return 0;
        }
        return len;
    }

    // CURLOPT_XFERINFOFUNCTION: ends the transfer once either context ended.
    static int stopWhenCanceled(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return bool(static_cast<Attempt *>(self)->canceled()) ? 1 : 0;
    }

    // The chain past the network: limit (HTTP only), count, decrypt, decompress, write.
    Error process(const char *data, std::size_t len, bool limited)
    {
        anyBody = true;
        if (limited) {
            if (Error err = waitWithLimiter(GlobalRateLimiter(), ctx, len).second)
                return Error("download read failed, err: " + err.text());
        }
        pool.m_rc.Add(std::int64_t(len));
        scratch.clear();
        utils::append(scratch, data, len);
        aes->apply(scratch.data(), len);
        const bool headerBefore = decoder->headerRead();
        Error err = decoder->feed(scratch.data(), len, [&](const char *out, std::size_t n) {
            for (std::size_t at = 0; at < n; at += kReadPiece) {
                if (Error writeErr = file.w->Write(out + at, std::min(kReadPiece, n - at)))
                    return writeErr;
            }
            return Error();
        });
        if (err && !headerBefore && !decoder->headerRead()) {
            FR_LOG.withError(err).error("new zstd reader failed, url:", url, file.path);
            return err;
        }
        return err;
    }
};

// An attempt in the watchdog's list for as long as it lives in this scope.
class QueueDownloader::WatchedAttempt
{
public:
    WatchedAttempt(QueueDownloader &pool, Attempt &attempt)
        : m_pool(pool)
        , m_attempt(attempt)
    {
        std::lock_guard<std::mutex> lock(m_pool.m_attemptsMutex);
        m_pool.m_attempts.push_back(&m_attempt);
    }
    ~WatchedAttempt()
    {
        std::lock_guard<std::mutex> lock(m_pool.m_attemptsMutex);
        m_pool.m_attempts.remove(&m_attempt);
    }
    WatchedAttempt(const WatchedAttempt &) = delete;
    WatchedAttempt &operator=(const WatchedAttempt &) = delete;

private:
    QueueDownloader &m_pool;
    Attempt &m_attempt;
};

std::shared_ptr<QueueDownloader> QueueDownloader::NewQueueDownloader(const std::string &name,
                                                                     const ContextPtr &ctx,
                                                                     int worker, RateCalculator &rc,
                                                                     Clock &clock)
{
    std::shared_ptr<QueueDownloader> pool(new QueueDownloader(name, ctx, worker, rc, clock));
    FR_LOG.info("start download monitor:", pool->m_nameWithId);
    return pool;
}

QueueDownloader::QueueDownloader(const std::string &name, const ContextPtr &ctx, int worker,
                                 RateCalculator &rc, Clock &clock)
    : m_name(name)
    , m_downloaderId(randomId())
    , m_nameWithId(fmt::format("{}-{}", name, m_downloaderId))
    , m_ctx(ctx)
    , m_rc(rc)
    , m_clock(clock)
    , m_roots(TrustedRoots::fromSettings())
    , m_userAgentHeader("User-Agent: " + base::HttpUserAgent())
    , m_fileChan(std::size_t(std::max(worker, 1)))
    , m_worker(worker)
    , m_monitor(clock, kMonitorPeriod, [this] { whileRunning(&QueueDownloader::monitorTick); })
    , m_watchdog(clock, kWatchdogPeriod,
                 [this] { whileRunning(&QueueDownloader::watchdogTick); })
{}

QueueDownloader::~QueueDownloader() = default;

// The threads that run fetches, shared by every pool of the process: a few per processor, since
// a fetch mostly waits on its socket. A pool whose items wait while all of them are busy gets
// the next one that frees up, in the order the pools asked.
class QueueDownloader::FetchThreads
{
public:
    static FetchThreads &instance()
    {
        static FetchThreads *const threads = new FetchThreads(fetchThreadCount());
        return *threads;
    }

    // A place for one more thread; when none is free, `pool` waits for one.
    bool take(const std::shared_ptr<QueueDownloader> &pool)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running < m_limit) {
            ++m_running;
            return true;
        }
        m_waiting.push_back(pool);
        return false;
    }

    // The next pool that waits for a thread; none, and the place is free, when no pool waits.
    std::shared_ptr<QueueDownloader> next()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.empty()) {
            --m_running;
            return nullptr;
        }
        std::shared_ptr<QueueDownloader> pool = std::move(m_waiting.front());
        m_waiting.pop_front();
        return pool;
    }

    // A thread that could not start.
    void giveBack()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
    }

    // The most threads that ever run at once.
    int limit() const { return m_limit; }

private:
    explicit FetchThreads(int limit)
        : m_limit(limit)
    {}

    static int fetchThreadCount()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
        return kFetchThreadsPerCore * std::max(cores, 1);
    }

    const int m_limit;
    std::mutex m_mutex;
    int m_running = 0;
    std::deque<std::shared_ptr<QueueDownloader>> m_waiting;
};

void QueueDownloader::wakeWorker()
{
    std::shared_ptr<QueueDownloader> self = shared_from_this();
    {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        if (m_waitingForThread || m_threads >= m_worker.load() || m_fileChan.size() == 0)
            return;
        // Close waits for the thread this pool is about to get as for a running one.
        m_wait.add();
        if (!FetchThreads::instance().take(self)) {
            m_waitingForThread = true;
            return;
        }
        ++m_threads;
    }
    startFetchThread(self, false);
}

void QueueDownloader::startFetchThread(const std::shared_ptr<QueueDownloader> &pool, bool waited)
{
    try {
        go("queue-worker", [pool, waited] { runFetchThread(pool, waited); });
    } catch (...) {
        // No thread: the place is free again, and the pool no longer counts on it.
        FetchThreads::instance().giveBack();
        {
            std::lock_guard<std::mutex> lock(pool->m_threadsMutex);
            if (waited)
                pool->m_waitingForThread = false;
            else
                --pool->m_threads;
        }
        pool->m_wait.done();
        throw;
    }
}

void QueueDownloader::runFetchThread(std::shared_ptr<QueueDownloader> pool, bool waited)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                               &curl_easy_cleanup);
    for (; pool; pool = FetchThreads::instance().next(), waited = true) {
        if (waited && !pool->claimThread())
            continue;
        try {
            pool->work(handle.get());
        } catch (...) {
            // A failure ends this thread: another one serves the pools that wait.
            if (std::shared_ptr<QueueDownloader> next = FetchThreads::instance().next())
                base::ErrorHandle([&] { startFetchThread(next, true); });
            throw;
        }
    }
}

bool QueueDownloader::claimThread()
{
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    m_waitingForThread = false;
    if (m_threads >= m_worker.load() || m_fileChan.size() == 0) {
        m_wait.done();
        return false;
    }
    ++m_threads;
    return true;
}

void QueueDownloader::work(CURL *handle)
{
    // The thread leaves the pool when it finds the queue empty (and stops counting under the
    // same lock, so that an item queued next starts a thread), or with a failure of an item.
    bool counted = true;
    const OnExit leave([&] {
        if (counted) {
            std::lock_guard<std::mutex> lock(m_threadsMutex);
            --m_threads;
        }
        m_wait.done();
    });
    for (;;) {
        std::shared_ptr<DownloadFile> file;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(m_threadsMutex);
            std::optional<std::shared_ptr<DownloadFile>> next = m_fileChan.tryPop();
            if (!next) {
                --m_threads;
                counted = false;
                return;
            }
            file = std::move(*next);
            more = m_fileChan.size() > 0;
        }
        // More items wait: one more thread, while the pool has workers for it.
        if (more)
            base::ErrorHandle([this] { wakeWorker(); });
        runItem(handle, file);
    }
}

void QueueDownloader::runItem(CURL *handle, const std::shared_ptr<DownloadFile> &filePtr)
{
    DownloadFile &file = *filePtr;
    ++m_currentDownloadingNum;
    const TimePoint start = m_clock.now();
    bool complete = false;
    for (;;) {
        if (m_ctx->done()) {
            file.CloseWriter();
            FR_LOG.infof("[{}] download get task canceled, path: {}\n", m_nameWithId, file.path);
            break;
        }
        const base::FailOverAdvice advice
            = cdn_failover::GetManager().GetAdvice(file.Url, true, file.retryTime);
        const bool useHelvo = helvo::IsHelvoOpen() && file.retryTime <= kHelvoMaxRetry
                              && !endsWith(file.Url, ".index");
        const Error err = simpleDownload(handle, file, advice.Url, advice.UseHttpDns, useHelvo);
        ++file.retryTime;
        if (m_ctx->done()) {
            file.CloseWriter();
            FR_LOG.infof("[{}] download return canceled, path: {}\n", m_nameWithId, file.path);
            complete = !err;
            break;
        }
        if (!err) {
            cdn_failover::GetManager().ReportSuccess(advice);
            complete = true;
            break;
        }
        // Every domain of a whole turn of the ring says the object does not exist: the run
        // cannot finish, so it ends with the failure of an object that cannot be fetched.
        file.missingAnswers = err.is(kObjectMissing) ? file.missingAnswers + 1 : 0;
        if (file.missingAnswers >= cdn_failover::GetManager().AttemptsPerTurn(true)) {
            cdn_failover::GetManager().ReportFailure(advice);
            base::ErrorCollector.Panic(
                err,
                fmt::format("{}, try count exceeded (name: {}, url: {})", err.text(), file.name,
                            file.Url),
                kObjectMissingCode);
        }
        if (isNormalGoAway(err.text())) {
            FR_LOG.infof("[{}] http2 normal go away, retryTime not incremented, path: {}",
                         m_nameWithId, file.path);
            --file.retryTime;
        } else {
            cdn_failover::GetManager().ReportFailure(advice);
        }
        FR_LOG.withError(err).errorf(
            "[{}] download failed, retry, url: {}, name:{}, path: {}, advice domain: {}, "
            "useHttpDns: {}, single read time out: {} seconds\n",
            m_nameWithId, advice.Url, file.name, file.path, advice.Domain, advice.UseHttpDns,
            file.singleReadTimeout.load());
        m_clock.sleepFor(Context::background(), kRetryPause);
    }
    --m_currentDownloadingNum;
    FR_LOG.infof("[{}] download {}: {}, path: {}, compressMethod: {}, usage time: {}\n",
                 m_nameWithId, complete ? "complete" : "canceled", file.name, file.path,
                 file.compressMethod, durationText(m_clock.now() - start));
}

Error QueueDownloader::helvoDownload(Attempt &attempt, DownloadFile &file, const std::string &url)
{
    Result<std::shared_ptr<helvo::DownloadTask>> task
        = helvo::Download(attempt.ctx, url, file.size, file.path);
    if (!task.ok())
        return task.error();
    Result<std::string> content = task.value()->WaitForResult();
    task.value()->Close();
    if (!content.ok())
        return content.error();
    attempt.touch();
    const std::string &body = content.value();
    for (std::size_t at = 0; at < body.size(); at += kReadPiece) {
        if (Error err = attempt.canceled())
            return err;
        if (Error err
            = attempt.process(body.data() + at, std::min(kReadPiece, body.size() - at), false))
            return err;
    }
    if (Error err = attempt.canceled())
        return err;
    if (Error err = attempt.decoder->finish())
        return Error("download read failed, err: " + err.text());
    return file.CloseWriter();
}

Error QueueDownloader::simpleDownload(CURL *handle, DownloadFile &file, const std::string &url,
                                      bool httpDns, bool useHelvo)
{
    Attempt attempt(*this, file, url);
    if (Error err = attempt.setUp())
        return err;
    file.w->Reset();
    if (useHelvo)
        return helvoDownload(attempt, file, url);

    curl_easy_reset(handle);
    char errorText[CURL_ERROR_SIZE] = {};
    CurlList headers({m_userAgentHeader});
    CurlList resolve;
    std::string host, port;
    {
        std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
        if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
            const Error err("parse \"" + url + "\": invalid URL");
            FR_LOG.withError(err).error("simple request get failed, url:", url, file.path);
            return err;
        }
        char *h = nullptr;
        char *p = nullptr;
        curl_url_get(parts.get(), CURLUPART_HOST, &h, 0);
        curl_url_get(parts.get(), CURLUPART_PORT, &p, CURLU_DEFAULT_PORT);
        host = h ? h : "";
        port = p ? p : "";
        curl_free(h);
        curl_free(p);
    }
    if (host.size() > 2 && host.front() == '[')
        host = host.substr(1, host.size() - 2);
    SystemLookup lookup(file.name);
    const std::string name = file.name;
    http_dns::DialTarget target{
        attempt.ctx, http_dns::JoinHostPort(host, port),
        [&](const ContextPtr &ctx, const std::string &network, const std::string &address) {
            auto connect
                = [&name](const ContextPtr &c, const std::string &net, const std::string &addr) {
                      FR_LOG.infof("Connect Start: Network={}, Addr={}, {}\n", net, addr, name);
                      return http_dns::ordinaryDial(c, net, addr);
                  };
            if (httpDns)
                return http_dns::RandomDialContext(ctx, network, address);
            return http_dns::randomDial(ctx, network, address, lookup, connect,
                                        http_dns::kSystemDialTexts);
        },
        {}};
    if (httpDns) {
        const std::string pin = http_dns::HttpDnsPin().pin(url);
        if (!pin.empty())
            resolve.append(pin);
    }

    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // curl's own SIGPIPE toggling would walk every thread of the process on each transfer.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_SHARE, sharedConnections(httpDns).handle());
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(queueSettings().DownloadTimeoutSeconds.load()));
    curl_easy_setopt(handle, CURLOPT_MAXAGE_CONN, kIdleSeconds);
    // The limit counts the connections in use too, and the cache is shared: beyond one busy
    // connection for each fetch thread of the process, it keeps the idle ones wanted. A smaller
    // limit closes each connection as its transfer ends while many threads fetch.
    curl_easy_setopt(handle, CURLOPT_MAXCONNECTS,
                     long(FetchThreads::instance().limit()) + kMaxIdleConnections);
    curl_easy_setopt(handle, CURLOPT_CERTINFO, 1L);
    m_roots->secure(handle);
    if (!resolve.empty())
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());
    http_dns::installDialer(handle, &target);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    attempt.handle = handle;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Attempt::writeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &attempt);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Attempt::stopWhenCanceled);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &attempt);

    CURLcode code;
    {
        const WatchedAttempt watched(*this, attempt);
        code = curl_easy_perform(handle);
    }
    curl_easy_setopt(handle, CURLOPT_SHARE, nullptr);
    if (attempt.raised)
        std::rethrow_exception(attempt.raised);
    if (target.raised)
        std::rethrow_exception(target.raised);
    if (!attempt.statusChecked)
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &attempt.status);

    if (attempt.statusFailed || (code == CURLE_OK && attempt.status != 200)) {
        m_clock.sleepFor(Context::background(), kRetryPause);
        return Error(fmt::format("download status code not 200, status code: {}", attempt.status),
                     0, attempt.status == 404 ? &kObjectMissing : nullptr);
    }
    if (code == CURLE_OK) {
        if (Error err = attempt.canceled())
            return err;
        if (Error err = attempt.decoder->finish())
            return Error("download read failed, err: " + err.text());
        return file.CloseWriter();
    }
    if (attempt.failure)
        return attempt.failure;
    if (Error err = attempt.canceled()) {
        FR_LOG.info(m_ctx->done() ? "download read canceled, cause global context canceled:"
                                  : "download read canceled:",
                    file.path);
        return err;
    }
    const std::string reason = errorText[0] ? errorText : curl_easy_strerror(code);
    if (attempt.anyBody)
        return Error("download read failed, err: " + reason);
    base::LogHttpCertInfo(handle);
    FR_LOG.error("simple download get failed, url:", url, file.path);
    return Error(fmt::format("Get \"{}\": {}", url, reason));
}

void QueueDownloader::AddDownloadQueue(const ContextPtr &ctx, const std::string &url,
                                       const std::string &name, const std::string &path,
                                       std::int64_t size, const std::string &aesKey,
                                       int compressMethod, std::shared_ptr<DownloadWriter> writer)
{
    auto file = std::make_shared<DownloadFile>();
    file->name = name;
    file->Url = url;
    file->singleReadTimeout = queueSettings().SingleReadTimeoutMin.load();
    file->path = path;
    file->size = size;
    file->aesKey = aesKey;
    file->compressMethod = compressMethod;
    file->w = std::move(writer);
    if (!m_fileChan.push(ctx, file)) {
        FR_LOG.infof("download worker add queue canceled, id: {}, path: {}\n", m_nameWithId, path);
        file->w->Close();
        return;
    }
    wakeWorker();
}

void QueueDownloader::whileRunning(void (QueueDownloader::*tick)())
{
    if (!m_ctx->done())
        (this->*tick)();
}

void QueueDownloader::watchdogTick()
{
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   m_clock.now().time_since_epoch())
                                   .count();
    std::lock_guard<std::mutex> lock(m_attemptsMutex);
    for (Attempt *attempt : m_attempts) {
        DownloadFile &file = attempt->file;
        const std::int64_t limit = file.singleReadTimeout.load();
        if (attempt->ctx->done() || nowMs - attempt->lastReadMs.load() <= limit * 1000)
            continue;
        FR_LOG.errorf("detect download read time out, exceed {} seconds, retry download, retry "
                      "times: {}, name: {}, path: {}\n",
                      limit, file.retryTime, file.name, file.path);
        attempt->cancel();
        file.singleReadTimeout
            = std::min<std::int64_t>(limit + queueSettings().SingleReadTimeoutInc.load(),
                                     queueSettings().SingleReadTimeoutMax.load());
    }
}

void QueueDownloader::monitorTick()
{
    try {
        const int downloading = m_currentDownloadingNum.load();
        if (downloading == 0 && m_idleTicks++ % kIdleLogEvery != 0)
            return;
        FR_LOG.infof("current downloading num: {}/{}, id: {}", downloading, m_worker.load(),
                     m_nameWithId);
    } catch (const std::exception &e) {
        FR_LOG.withError(Error(e.what())).error("panic recover in downloader monitor");
    }
}

void QueueDownloader::StartListenAddWorker(const ContextPtr &ctx,
                                           std::shared_ptr<BoundedQueue<bool>> addWorkerChan)
{
    m_addWorkerChan = addWorkerChan;
    auto [listening, stop] = WithCancel(ctx);
    {
        std::lock_guard<std::mutex> lock(m_listenMutex);
        m_stopListening = stop;
    }
    std::weak_ptr<QueueDownloader> weak = weak_from_this();
    listenShared(addWorkerChan, listening, [weak, addWorkerChan] {
        const std::shared_ptr<QueueDownloader> self = weak.lock();
        if (self)
            return self->takeLentWorker();
        addWorkerChan->tryPush(true);
        return false;
    });
}

bool QueueDownloader::takeLentWorker()
{
    if (m_isAddWorkerMonitorStopped) {
        sendAddWorker("give back worker, cause monitor is stopped");
    } else if (!AddWorker()) {
        sendAddWorker("give back worker, cause downloader is closed");
    } else {
        return true;
    }
    stopListening();
    return false;
}

// Ends the listening (without waiting for a lent worker being taken at this moment).
void QueueDownloader::stopListening()
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    if (m_stopListening)
        m_stopListening();
}

bool QueueDownloader::AddWorker()
{
    std::unique_lock<std::mutex> lock(m_addWorkerLock, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    const int workers = ++m_worker;
    wakeWorker();
    FR_LOG.infof("add worker received, id: {}, current worker: {}\n", m_nameWithId, workers);
    return true;
}

void QueueDownloader::sendAddWorker(const std::string &reason)
{
    if (m_addWorkerChan && m_addWorkerChan->tryPush(true))
        FR_LOG.infof("[queue downloader] {}: add download worker, id: {}\n", reason, m_nameWithId);
    else
        FR_LOG.infof("[queue downloader] {}: add worker full, id: {}\n", reason, m_nameWithId);
}

void QueueDownloader::RecycleWorker(const ContextPtr &)
{
    if (!m_addWorkerChan)
        return;
    stopListening();
    m_isAddWorkerMonitorStopped = true;
    const int workers = m_worker.load();
    for (int i = 0; i < workers; ++i)
        sendAddWorker("recycle worker");
}

void QueueDownloader::Close()
{
    std::lock_guard<std::mutex> lock(m_addWorkerLock);
    m_fileChan.close();
    m_wait.wait();
    m_monitor.stop();
    m_watchdog.stop();
    stopListening();
    m_isAddWorkerMonitorStopped = true;
    FR_DEBUG_LOG.debug("[queue downloader] close");
}

} // namespace fetchrelay::downloader
