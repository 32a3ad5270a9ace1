// The service environment table: the one place that knows, for each service role, the host of
// each environment (0 live, 1 qa), and builds every service address at the moment of use.
//
// The hosts are deployment settings: the "environments" object of the platform's data file
// (share/environments.json, or the user's copy in the config folder), read once before the
// first address is built. Getters never fail and may be called on any thread; results are
// UTF-8 texts. A "%1" in a result is filled in by the caller.
#pragma once

#include <string>

class AppEnvironment
{
public:
    // The process-wide table. A data file without a complete table ends the program with a
    // message naming the file and the fault.
    static AppEnvironment &instance();
    // The next instance() reads the data file anew, in the live environment (a process whose
    // settings folder changes, as the cases of a test binary do). Tables given out before stay
    // valid.
    static void reload();

    virtual ~AppEnvironment() = default;

    virtual void setEnvironment(int id) = 0;
    virtual std::string apiBaseUrl() = 0;
    // "https://" and the page host: the CSV table's host of the environment, else the web host.
    virtual std::string webBaseUrl() = 0;
    virtual std::string exchangeUrl(const std::string &code) = 0;
    virtual std::string sessionCookie() = 0;
    virtual std::string region() = 0;
    virtual std::string locale() = 0;
    virtual std::string deviceId() = 0;
    virtual std::string feedbackMainUrl() = 0;
    virtual std::string feedbackListUrl() = 0;
    virtual std::string feedbackQaDetailUrl(int code) = 0;
    virtual std::string feedbackHost() = 0;
    virtual std::string analyticsApiUrl() = 0;
    virtual std::string analyticsAppKey() = 0;
    virtual std::string analyticsProject() = 0;
    virtual std::string websocketUrl() = 0;
    virtual std::string purchasePageUrl() = 0;
    virtual std::string bindAccountPageUrl() = 0;
    virtual std::string passportUrl() = 0;
    virtual std::string accountSecurityUrl() = 0;
    virtual std::string filePickerUrl() = 0;
    virtual std::string communityDiscussionUrl(int appId) = 0;
    virtual std::string communityDetailUrl(int appId, int sectionId, const std::string &momentId)
        = 0;
    virtual std::string messageInteractiveUrl() = 0;
    virtual std::string messageReviewUrl() = 0;
    virtual std::string partnerPageUrl() = 0;
    // "https://" and the partner web shop's host; its completion page lies below it.
    virtual std::string partnerShopUrl() = 0;
    virtual std::string appGamePageUrl() = 0;
    virtual std::string platformMessageUrl() = 0;
    virtual std::string personPageUrl() = 0;
    virtual std::string environmentName() = 0;
    virtual std::string kidsProtectionUrl() = 0;
    // The account service's password-recovery page.
    virtual std::string passwordRecoveryUrl() = 0;
    // The Driftwing title's merged-server history page.
    virtual std::string driftwingHistoryUrl() = 0;
    // The platform's public web site: the network check's guide and browser-probe default, the
    // companion programs' download page.
    virtual std::string publicWebSiteUrl() = 0;
    virtual std::string webLoginPageUrl() = 0;
    virtual std::string mediaPageUrl() = 0;
    virtual std::string r418PatchListUrl() = 0;
    virtual std::string p731PatchMd5Url() = 0;
    virtual std::string p731PatchListUrl() = 0;
    virtual std::string t559LauncherInfoUrl() = 0;
    virtual std::string t559LauncherConfigUrl() = 0;
    virtual std::string k204GpuConfigUrl() = 0;
    // "https://" and the T8 title's web site host; its guide and news pages lie below it.
    virtual std::string tarnfellSiteUrl() = 0;
    // "https://" and the host of the account SDK's agreement service.
    virtual std::string gameAgreementUrl() = 0;
    // Title 37's hardware requirement page, on the web host.
    virtual std::string hardwareRequirementPageUrl() = 0;
    // "1" when the web host differs from the web-page host of the current environment.
    virtual std::string clientWebHost() = 0;
};
