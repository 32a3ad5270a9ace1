/*
 * Uploads one file to the address and with the token it is given, then turns the JSON reply into a
 * URL and a size. Parsing is a separate step on a plain response, so it can run without a network
 * exchange.
 */
#include "FPClient.h"

#include "FeedbackExceptions.h"
#include "FeedbackLogger.h"
#include "LogMask.h"

#include <nlohmann/json.hpp>

namespace feedback::fp {

FPUploadResult FPClient::Upload(const std::string &uploadUrl, const std::string &uploadToken,
                                const std::string &filePath)
{
    FeedbackHttpRequest request;
    request.url = uploadUrl;
    request.method = 1;
    request.SetHeader("Authorization", uploadToken);
    // The body stays empty, because Perform reads from the file only in that case.
    request.filePath = filePath;
    request.timeoutMs = kUploadTimeoutMs;
    return ParseUploadResponse(FeedbackHttp::Perform(request));
}

FPUploadResult FPClient::ParseUploadResponse(const FeedbackHttpResponse &response)
{
    auto &log = FeedbackLogger::Instance();
    const std::string summary =
        "http code: " + std::to_string(response.code) + ", response: " + response.body;
    const std::string masked = maskReply(summary);
    log.Debug("FPClient::ParseUploadResponse,", masked);
    // Also catches transport failures, which carry code -1.
    if (response.code < 100 || response.code > 399) {
        log.Error("FPClient::ParseUploadResponse, request failed,", masked);
        throw FPApiException("FPApiException: request failed, " + summary);
    }
    try {
        const nlohmann::json reply = nlohmann::json::parse(response.body);
        FPUploadResult result;
        result.url = reply.at("url").get<std::string>();
        // Taken as a double, so 1024 and 1024.0 both give 1024; a fraction is cut off, and whole
        // numbers are exact up to 2^53.
        result.fsize = static_cast<int64_t>(reply.at("fsize").get<double>());
        return result;
    } catch (const std::exception &error) {
        log.Error("FPClient::ParseUploadResponse, parse fp api response error:", error.what(),
                  ", req:", masked);
        throw FPApiException(std::string("FPApiException: parse fp api response error, ") +
                             error.what() + ", req: " + summary);
    }
}

} // namespace feedback::fp
