#include "MultipartSender.h"

#include "CurlSupport.h"
#include "TrustedRoots.h"

#include <curl/curl.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace benchmark {

void SendStatus::record(std::string line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(std::move(line));
}

std::vector<std::string> SendStatus::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

void SendStatus::setPercent(int percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_percent = percent;
}

int SendStatus::percent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_percent;
}

void SendStatus::setCompletionCode(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_completionCode = code;
}

int SendStatus::completionCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_completionCode;
}

std::string partFileName(const std::string &path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto printable = [](unsigned char c) {
        return c >= 0x21 && c <= 0x7E;
    };
    if (std::all_of(name.begin(), name.end(), printable))
        return name;
    std::string kept = "invalid_";
    std::copy_if(name.begin(), name.end(), std::back_inserter(kept), printable);
    return kept;
}

namespace {

constexpr std::size_t kPieceSize = 1024;
constexpr std::size_t kAnswerLimit = 4095;
// The bounds of one exchange: the connection (name, TCP and TLS), a second in which no byte
// moves either way once it is under way, an average below 1 KiB/s over 30 s, and the whole.
constexpr long kConnectTimeoutMs = 10000;
constexpr auto kSilence = std::chrono::milliseconds(1000);
constexpr long kLowSpeedBytesPerSecond = 1024;
constexpr long kLowSpeedSeconds = 30;
constexpr long kTotalTimeoutMs = 15 * 60 * 1000;

// One stretch of the body: bytes held in memory or a file's bytes, with the status line of a
// failure while it is being written.
struct Segment
{
    std::string bytes;
    std::string filePath;
    std::uint64_t fileSize = 0;
    const char *uploadError = "";

    std::uint64_t size() const { return filePath.empty() ? bytes.size() : fileSize; }
};

std::optional<std::uint64_t> fileSize(const std::string &path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
    struct stat status;
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

// The body's segments in sending order; nothing when a file cannot be opened or sized.
std::optional<std::vector<Segment>> bodySegments(const MultipartRequest &request)
{
    const std::string boundary = MultipartSender::kBoundary;
    std::vector<Segment> segments;
    const auto add = [&](std::string bytes, const char *uploadError) {
        segments.push_back({std::move(bytes), {}, 0, uploadError});
    };
    for (const auto &[name, value] : request.textParts) {
        add("--" + boundary + "\r\nContent-disposition: form-data; name=\"" + name + "\"\r\n\r\n",
            "Error uploading text part header.");
        add(value, "Error uploading text part data.");
        add("\r\n", "Error uploading text part footer.");
    }
    for (const auto &[name, file] : request.fileParts) {
        const auto size = fileSize(file.first);
        if (!size)
            return std::nullopt;
        add("--" + boundary + "\r\nContent-disposition: form-data; name=\"" + name
                + "\"; filename=\"" + partFileName(file.first) + "\"\r\nContent-Type: "
                + file.second + "\r\nContent-Transfer-Encoding: binary\r\n\r\n",
            "Error uploading attachment part header.");
        segments.push_back({{}, file.first, *size, "Error uploading attachment part data."});
        add("\r\n", "Error uploading attachment part footer.");
    }
    add("--" + boundary + "--\r\n", "");
    return segments;
}

// Feeds the body to libcurl at most 1024 bytes at a time and keeps the percentage.
class BodyReader
{
public:
    BodyReader(std::vector<Segment> segments, SendStatus &status)
        : m_segments(std::move(segments))
        , m_status(status)
    {
        for (const Segment &segment : m_segments)
            m_total += segment.size();
    }

    std::uint64_t total() const { return m_total; }
    bool finished() const { return m_index == m_segments.size(); }
    // Every byte of the body went to libcurl (which then asks no more).
    bool allSent() const { return m_sent == m_total; }
    // The line of a failure while the current segment is written.
    const char *failure() const
    {
        if (m_failure)
            return m_failure;
        return finished() ? "" : m_segments[m_index].uploadError;
    }

    static size_t read(char *buffer, size_t size, size_t count, void *reader)
    {
        return static_cast<BodyReader *>(reader)->fill(buffer, std::min(size * count, kPieceSize));
    }

private:
    size_t fill(char *buffer, size_t room)
    {
        while (!finished()) {
            const Segment &segment = m_segments[m_index];
            const std::uint64_t left = segment.size() - m_offset;
            if (left == 0) {
                m_file.reset();
                ++m_index;
                m_offset = 0;
                continue;
            }
            const size_t piece = static_cast<size_t>(std::min<std::uint64_t>(left, room));
            if (segment.filePath.empty()) {
                std::memcpy(buffer, segment.bytes.data() + m_offset, piece);
            } else {
                if (!m_file) {
                    m_file.reset(std::fopen(segment.filePath.c_str(), "rb"));
                    if (!m_file)
                        return abort("Error opening attachment file.");
                }
                // A file that shrank since it was sized cannot fill its declared length.
                if (std::fread(buffer, 1, piece, m_file.get()) != piece)
                    return abort("Error reading data from attachment file.");
            }
            m_offset += piece;
            m_sent += piece;
            m_status.setPercent(static_cast<int>(m_sent * 100 / m_total));
            return piece;
        }
        return 0;
    }

    size_t abort(const char *line)
    {
        m_failure = line;
        return CURL_READFUNC_ABORT;
    }

    struct FileCloser
    {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    std::vector<Segment> m_segments;
    SendStatus &m_status;
    std::uint64_t m_total = 0;
    std::uint64_t m_sent = 0;
    std::size_t m_index = 0;
    std::uint64_t m_offset = 0;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    const char *m_failure = nullptr;
};

// The answer: its first 4095 body bytes; and the watch on the exchange, which ends it when no
// byte moved either way for a second once the request is under way (while the body goes out
// and while the answer is awaited alike).
struct Answer
{
    using Clock = std::chrono::steady_clock;

    std::string bytes;
    bool full = false;
    bool silent = false;
    std::optional<Clock::time_point> lastActivity;
    curl_off_t uploaded = 0;
    curl_off_t downloaded = 0;

    void heard() { lastActivity = Clock::now(); }

    static size_t write(char *data, size_t size, size_t count, void *answer)
    {
        auto *self = static_cast<Answer *>(answer);
        self->heard();
        const size_t length = size * count;
        const size_t taken = std::min(length, kAnswerLimit - self->bytes.size());
        self->bytes.append(data, taken);
        if (taken < length) {
            self->full = true;
            return 0; // one read of the answer is all that is kept
        }
        return length;
    }

    static size_t header(char *, size_t size, size_t count, void *answer)
    {
        static_cast<Answer *>(answer)->heard();
        return size * count;
    }

    static int progress(void *answer, curl_off_t, curl_off_t downloaded, curl_off_t,
                        curl_off_t uploaded)
    {
        auto *self = static_cast<Answer *>(answer);
        if (uploaded != self->uploaded || downloaded != self->downloaded) {
            self->uploaded = uploaded;
            self->downloaded = downloaded;
            self->heard();
            return 0;
        }
        // Before the first body byte the connection time-out bounds the wait.
        if (!self->lastActivity || Clock::now() - *self->lastActivity <= kSilence)
            return 0;
        self->silent = true;
        return 1;
    }
};

bool isConnectError(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return true;
    default:
        return false;
    }
}

struct CurlHandleFree
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};

} // namespace

bool MultipartSender::fail(const std::string &line)
{
    if (!line.empty())
        m_status.record(line);
    m_status.record("Error sending HTTP request.");
    m_status.setCompletionCode(1);
    return false;
}

bool MultipartSender::send(const MultipartRequest &request)
{
    m_status.record("Calculating size of data to send.");
    auto segments = bodySegments(request);
    if (!segments)
        return fail("Error calculating size of data to send!");
    BodyReader body(std::move(*segments), m_status);

    m_status.record("Opening Internet connection.");
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, CurlHandleFree> handle(initialised ? curl_easy_init() : nullptr);
    if (!handle)
        return fail("Error opening Internet session");
    // libcurl connects, opens, sends and ends the request in one call.
    m_status.record("Connecting to server");
    m_status.record("Opening HTTP request...");
    m_status.record("Sending HTTP request...");
    m_status.record("Ending HTTP request...");

    const auto roots = TrustedRoots::fromSettings();
    roots->secure(handle.get());
    CurlList headers({"Accept: */*",
                      std::string("Content-type: multipart/form-data; boundary=") + kBoundary,
                      "Expect:"});
    Answer answer;
    CURL *const h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "CrashRpt");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.total()));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &BodyReader::read);
    curl_easy_setopt(h, CURLOPT_READDATA, &body);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Answer::write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Answer::header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &answer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Answer::progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &answer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && answer.full)) {
        const bool timedOut = answer.silent || result == CURLE_OPERATION_TIMEDOUT;
        curl_off_t connected = 0;
        curl_easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &connected);
        if (isConnectError(result) || (timedOut && connected == 0))
            return fail("Error connecting to server");
        // A time-out while the body goes out is the failure of the write under way.
        if (timedOut)
            return fail(body.allSent() ? "HttpEndRequest has failed." : body.failure());
        if (result == CURLE_SEND_ERROR || result == CURLE_ABORTED_BY_CALLBACK
            || result == CURLE_READ_ERROR)
            return fail(body.failure());
        return fail("HttpEndRequest has failed.");
    }

    m_status.record("Reading server response...");
    long code = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code != 0) {
        char line[64];
        std::snprintf(line, sizeof line, "Server responce code: %u", static_cast<unsigned>(code));
        m_status.record(line);
    }
    m_status.record("Server responce body:" + answer.bytes);

    bool accepted;
    if (!answer.bytes.empty() && answer.bytes[0] >= '0' && answer.bytes[0] <= '9') {
        m_status.record("Assuming legacy method of determining delivery status (from HTTP "
                        "responce body).");
        accepted = std::strtol(answer.bytes.c_str(), nullptr, 10) == 200;
        if (!accepted)
            return fail("Failed (HTTP responce body doesn't start with code 200).");
    } else {
        accepted = code == 200;
        if (!accepted)
            return fail("Failed (HTTP responce code is not equal to 200).");
    }
    m_status.record("Error report was sent OK!");
    m_status.setCompletionCode(0);
    return true;
}

} // namespace benchmark
