// The one implementation of AppEnvironment, over a host table read from the data file.
#pragma once

#include "AppEnvironment.h"
#include "EnvironmentTable.h"

#include <QJsonObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

class AppEnvironmentImpl : public AppEnvironment
{
public:
    // `csvFolder` holds the optional CSV table of page hosts per environment.
    AppEnvironmentImpl(EnvironmentTable table, QString csvFolder);

    void setEnvironment(int id) override;
    std::string apiBaseUrl() override;
    std::string webBaseUrl() override;
    std::string exchangeUrl(const std::string &code) override;
    std::string sessionCookie() override;
    std::string region() override;
    std::string locale() override;
    std::string deviceId() override;
    std::string feedbackMainUrl() override;
    std::string feedbackListUrl() override;
    std::string feedbackQaDetailUrl(int code) override;
    std::string feedbackHost() override;
    std::string analyticsApiUrl() override;
    std::string analyticsAppKey() override;
    std::string analyticsProject() override;
    std::string websocketUrl() override;
    std::string purchasePageUrl() override;
    std::string bindAccountPageUrl() override;
    std::string passportUrl() override;
    std::string accountSecurityUrl() override;
    std::string filePickerUrl() override;
    std::string communityDiscussionUrl(int appId) override;
    std::string communityDetailUrl(int appId, int sectionId, const std::string &momentId) override;
    std::string messageInteractiveUrl() override;
    std::string messageReviewUrl() override;
    std::string partnerPageUrl() override;
    std::string partnerShopUrl() override;
    std::string appGamePageUrl() override;
    std::string platformMessageUrl() override;
    std::string personPageUrl() override;
    std::string environmentName() override;
    std::string kidsProtectionUrl() override;
    std::string passwordRecoveryUrl() override;
    std::string driftwingHistoryUrl() override;
    std::string publicWebSiteUrl() override;
    std::string webLoginPageUrl() override;
    std::string mediaPageUrl() override;
    std::string r418PatchListUrl() override;
    std::string p731PatchMd5Url() override;
    std::string p731PatchListUrl() override;
    std::string t559LauncherInfoUrl() override;
    std::string t559LauncherConfigUrl() override;
    std::string k204GpuConfigUrl() override;
    std::string tarnfellSiteUrl() override;
    std::string gameAgreementUrl() override;
    std::string hardwareRequirementPageUrl() override;
    std::string clientWebHost() override;

private:
    // The role's entry of the current environment; empty for an id that is neither 0 nor 1.
    std::string entry(const EnvironmentHosts &role) const;
    const std::string &webHost();
    std::string pageHost();

    const EnvironmentTable m_table;
    const QString m_csvFolder;
    std::atomic<int> m_environment{0};
    std::once_flag m_webHostOnce;
    std::string m_webHost;
};
