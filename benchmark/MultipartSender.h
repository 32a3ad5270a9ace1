// One multipart/form-data POST of text and file parts over libcurl, with the progress record of
// its steps. The body is built here from fixed templates (boundary "AaB03x5fs1045fcc7"); parts go
// out in byte-wise name order, text parts first.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// The sender's progress: the status lines in the order recorded, the percentage of body bytes
// sent and the completion code.
class SendStatus
{
public:
    void record(std::string line);
    std::vector<std::string> lines() const;
    void setPercent(int percent);
    int percent() const;
    void setCompletionCode(int code);
    int completionCode() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    int m_percent = 0;
    int m_completionCode = 0;
};

struct MultipartRequest
{
    std::string url;
    std::map<std::string, std::string> textParts;
    // part name → (file path, content type)
    std::map<std::string, std::pair<std::string, std::string>> fileParts;
};

class MultipartSender
{
public:
    static constexpr const char *kBoundary = "AaB03x5fs1045fcc7";

    // True when the server accepted the report: a body that starts with a number decides by
    // that number being 200, else the status code must be 200. The trust is the system roots
    // plus the service/caFile setting, whatever the port. Every phase is bounded: the
    // connection takes at most 10 s, a second without a byte moving either way ends the
    // exchange, as does an average below 1 KiB/s over 30 s or 15 minutes in all.
    bool send(const MultipartRequest &request);

    SendStatus &status() { return m_status; }
    const SendStatus &status() const { return m_status; }

private:
    bool fail(const std::string &line);

    SendStatus m_status;
};

// The file name a part carries: the path's text after its last '/', or "invalid_" followed by
// its printable ASCII characters when it holds any other byte.
std::string partFileName(const std::string &path);

} // namespace benchmark
