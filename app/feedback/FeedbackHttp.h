// The feedback core's own HTTP transport: one synchronous exchange per call on a fresh libcurl
// easy handle. Redirects are followed only within the request's origin (scheme, host and port),
// since the headers carry the feedback and upload tokens. libcurl must be initialised by the
// process (HTTP::globalInit) before the first call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace feedback {

struct FeedbackHttpRequest
{
    std::string url;
    int method = 0; // 1 POST, anything else GET
    std::map<std::string, std::string> headers;
    std::string body;     // sent when not empty
    std::string filePath; // the body's source when the body is empty
    std::FILE *file = nullptr; // owned while the transfer runs; closed by Perform
    int64_t timeoutMs = 0;     // whole exchange; 0 or less: no limit

    void SetHeader(const std::string &name, const std::string &value) { headers[name] = value; }
};

struct FeedbackHttpResponse
{
    std::string body;
    int64_t code = -1; // -1 after a transport failure, the body then holds its text
    int result = 0;    // libcurl's result code
};

class FeedbackHttp
{
public:
    static FeedbackHttpResponse Perform(FeedbackHttpRequest &request);
    static std::string UrlEscape(const std::string &text);

    // The PEM file of extra roots every exchange trusts beside the system's (empty: none).
    static void SetCaFile(const std::string &path);

    static constexpr int kMaxRedirects = 5;
};

} // namespace feedback
