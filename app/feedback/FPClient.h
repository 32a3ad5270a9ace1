// The feedback file store: one raw-body upload per file. Failures raise FPApiException.
#pragma once

#include "FeedbackHttp.h"

#include <cstdint>
#include <string>

namespace feedback::fp {

struct FPUploadResult
{
    std::string url;
    int64_t fsize = 0;
};

class FPClient
{
public:
    static FPUploadResult Upload(const std::string &uploadUrl, const std::string &uploadToken,
                                 const std::string &filePath);
    static FPUploadResult ParseUploadResponse(const FeedbackHttpResponse &response);

    static constexpr int64_t kUploadTimeoutMs = 300000;
};

} // namespace feedback::fp
