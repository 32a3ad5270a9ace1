// A small client of the feedback service's JSON API; one object per operation. Failures raise
// FBApiException.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace feedback::api {

struct FPUploadToken
{
    std::string uploadUrl;
    std::string token;
};

class FBApiClient
{
public:
    FBApiClient(std::string host, std::string productTag, std::string token);

    // One request; `path` begins with "/". Timeout 0 means 5000 ms, a negative one none.
    // Returns the reply's "data" (null when absent).
    nlohmann::json SendRequest(int method, const std::string &path, const std::string &body,
                               int64_t timeoutMs);
    FPUploadToken GetUploadToken(const std::string &type);

    // The transport's limit for a request's timeout: 0 gives 5000 ms, a negative one none (0).
    static int64_t TransportTimeout(int64_t timeoutMs);

    static constexpr int64_t kDefaultTimeoutMs = 5000;

private:
    std::string m_host;
    std::string m_productTag;
    std::string m_token;
};

} // namespace feedback::api
