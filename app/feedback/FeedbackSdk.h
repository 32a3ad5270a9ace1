// The feedback core's one process-wide object: the feedback token with the addresses and expiry
// it carries, the page parameters and extra information the feedback pages ask for, and the
// three callbacks through which it reaches the client. Not locked: every call after the
// start-up set-up runs under the page adapter's task lock. Failures raise FeedbackSdkException,
// FBApiException, FPApiException or the JSON library's errors.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace feedback {

class FBInfoGenerator;

struct FBFile
{
    std::string name;
    std::string path;
};

enum FeedbackPage : int {
    FB_PAGE_MAIN = 0,
    FB_PAGE_ADD = 1,
    FB_PAGE_LIST = 2,
    FB_PAGE_DETAIL = 3,
    FB_PAGE_QA_DETAIL = 4,
};

class FeedbackSdk
{
public:
    static FeedbackSdk &Instance();

    std::function<std::string()> tokenProvider;
    std::function<void(const std::string &)> scriptExecutor;
    std::function<std::vector<FBFile>()> uploadFilesProvider;
    // Seconds since the epoch; tests replace it.
    std::function<int64_t()> clock;

    void SetHeader(const std::string &name, const std::string &value);
    void SetExtraInfo(const std::string &name, const std::string &value);
    void SetScreenSize(int width, int height);
    void ApplyInfoGenerator(FBInfoGenerator &generator);
    void InitDefaultInfo();

    // The current token, refreshed through the token provider from 10 s before its expiry on.
    std::string GetToken();
    bool ClearToken();

    std::string BuildUrl(int page, std::map<std::string, std::string> params);
    std::string DispatchJS(const std::string &request);
    std::string FBGetToken(const std::string &params);
    std::string FBGetClientExtraInfo(const std::string &params);
    std::string FBGetFPUrls(const std::string &params);
    void ExecuteJS(const std::string &script);

    const std::string &webBaseUrl() const { return m_webBaseUrl; }
    const std::string &apiBaseUrl() const { return m_apiBaseUrl; }
    const std::string &productTag() const { return m_productTag; }
    int64_t tokenExpiry() const { return m_tokenExpiry; }
    const std::map<std::string, std::string> &headers() const { return m_headers; }
    const std::map<std::string, std::string> &extraInfo() const { return m_extraInfo; }

    static constexpr int64_t kRefreshMarginSeconds = 10;

private:
    FeedbackSdk();
    friend bool ParseFBToken(FeedbackSdk &sdk, const std::string &token);

    std::string m_webBaseUrl;
    std::string m_apiBaseUrl;
    std::string m_productTag;
    int64_t m_tokenExpiry = 0;
    std::map<std::string, std::string> m_headers;
    std::map<std::string, std::string> m_extraInfo;
};

// Reads the token's addresses, tag and expiry into `sdk`, all together or, on failure, none of
// them; raises FeedbackSdkException "ParseFBToken error" after logging the cause.
bool ParseFBToken(FeedbackSdk &sdk, const std::string &token);

} // namespace feedback
