/*
 * Sends JSON requests to the feedback service and unwraps its replies. SendRequest adds the token
 * and product tag headers, runs the exchange through FeedbackHttp, then checks the HTTP code and
 * the reply's own status before it returns the "data" part. GetUploadToken builds on it and picks
 * out the two values that a file upload needs.
 */
#include "FBApiClient.h"

#include "FeedbackExceptions.h"
#include "FeedbackHttp.h"
#include "FeedbackLogger.h"
#include "LogMask.h"

namespace feedback::api {

FBApiClient::FBApiClient(std::string host, std::string productTag, std::string token)
    : m_host(std::move(host)), m_productTag(std::move(productTag)), m_token(std::move(token))
{
    // Paths begin with "/", so one trailing slash is dropped here to avoid a double one in the
    // joined address.
    if (!m_host.empty() && m_host.back() == '/')
        m_host.pop_back();
}

int64_t FBApiClient::TransportTimeout(int64_t timeoutMs)
{
    // The transport reads 0 as no limit, so a caller's 0 has to become the default first: 0 gives
    // 5000, -1 gives 0 and 1500 stays 1500.
    return timeoutMs == 0 ? kDefaultTimeoutMs : (timeoutMs < 0 ? 0 : timeoutMs);
}

nlohmann::json FBApiClient::SendRequest(int method, const std::string &path,
                                        const std::string &body, int64_t timeoutMs)
{
    FeedbackHttpRequest request;
    request.url = m_host + path;
    request.method = method;
    request.SetHeader("Content-Type", "application/json");
    request.SetHeader("FB-Authorization", m_token);
    request.SetHeader("FB-ProductTag", m_productTag);
    request.timeoutMs = TransportTimeout(timeoutMs);
    request.body = body;
    const FeedbackHttpResponse response = FeedbackHttp::Perform(request);

    auto &log = FeedbackLogger::Instance();
    const std::string summary = maskReply("path: " + path + ", http code: " +
                                          std::to_string(response.code) +
                                          ", response: " + response.body);
    log.Debug("FBApiClient::SendRequest,", summary);
    // A transport failure has code -1 and ends here too, with libcurl's text as its body.
    if (response.code < 100 || response.code > 399) {
        log.Error("FBApiClient::SendRequest, request failed,", summary);
        throw FBApiException("FBApiException: request failed, " + std::to_string(response.code) +
                             ", response: " + response.body);
    }
    try {
        const nlohmann::json reply = nlohmann::json::parse(response.body);
        // A missing "status", or a missing "msg" below, makes at() throw a JSON error, which the
        // last handler reports as a parse error.
        if (reply.at("status").get<std::string>() != "ok") {
            log.Error("FBApiClient::SendRequest, response status not ok,", summary);
            throw FBApiException("FBApiException: status not ok, msg: " +
                                 reply.at("msg").get<std::string>());
        }
        // The reply is const, and operator[] on a const object requires the key to exist, hence
        // the contains() check.
        return reply.contains("data") ? reply["data"] : nlohmann::json();
    } catch (const FBApiException &) {
        // FBApiException is itself a std::exception; without this handler the next one would
        // rewrap it as a parse error.
        throw;
    } catch (const std::exception &error) {
        const std::string what = error.what();
        log.Error("FBApiClient::SendRequest, parse fb api response error:", what, ", req:",
                  summary);
        throw FBApiException(what.empty() ? "FBApiException: parse fb api response error"
                                          : "FBApiException: parse fb api response error, " +
                                                what);
    }
}

FPUploadToken FBApiClient::GetUploadToken(const std::string &type)
{
    const nlohmann::json data = SendRequest(0, "/v1/filepicker/token/?type=" + type, {}, 0);
    return {data.at("fp_upload_url").get<std::string>(), data.at("token").get<std::string>()};
}

} // namespace feedback::api
