// The fixture of the feedback core's tests: the core's log collected in memory, a fake clock,
// and every process-wide value the tests touch restored through the core's own operations.
#pragma once

#include "FeedbackLogger.h"
#include "FeedbackSdk.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

class FeedbackCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &logger = feedback::FeedbackLogger::Instance();
        logger.output = feedback::FB_CALLBACK;
        logger.minLevel = feedback::FB_DEBUG;
        logger.pattern = "%l %v";
        logger.callback = [this](const std::string &line) { lines.push_back(line); };
        m_clock = sdk().clock;
        sdk().clock = [this] { return now; };
        sdk().scriptExecutor = [this](const std::string &script) { scripts.push_back(script); };
    }

    void TearDown() override
    {
        auto &logger = feedback::FeedbackLogger::Instance();
        logger = feedback::FeedbackLogger();
        auto &core = sdk();
        core.ClearToken();
        const auto headers = core.headers();
        for (const auto &entry : headers)
            core.SetHeader(entry.first, {});
        const auto extra = core.extraInfo();
        for (const auto &entry : extra)
            core.SetExtraInfo(entry.first.substr(kExtraPrefix.size()), {});
        core.tokenProvider = nullptr;
        core.scriptExecutor = nullptr;
        core.uploadFilesProvider = nullptr;
        core.clock = m_clock;
    }

    static feedback::FeedbackSdk &sdk() { return feedback::FeedbackSdk::Instance(); }

    // A token as the service issues it: a prefix, ":" and the Base64 of the payload.
    static std::string makeToken(const nlohmann::json &payload, const std::string &prefix = "fbt")
    {
        const std::string base64 =
            QByteArray::fromStdString(payload.dump()).toBase64().toStdString();
        return prefix.empty() ? base64 : prefix + ":" + base64;
    }
    static nlohmann::json payload(int64_t expiry, const std::string &api = "https://api.test",
                                  const std::string &web = "https://web.test/fb")
    {
        nlohmann::json value{{"fb_domain", api}, {"product_tag", "tag-1"}, {"timestamp", expiry}};
        if (!web.empty())
            value["web_domain"] = web;
        return value;
    }

    // The provider answers `token` and counts its calls.
    void provideToken(const std::string &token)
    {
        sdk().tokenProvider = [this, token] {
            ++tokenRequests;
            return token;
        };
    }

    bool logged(const std::string &line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool loggedStart(const std::string &start) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string &l) { return l.rfind(start, 0) == 0; });
    }

    inline static const std::string kExtraPrefix = "Fb-Extra-Info-";

    int64_t now = 1000;
    int tokenRequests = 0;
    std::vector<std::string> lines;
    std::vector<std::string> scripts;

private:
    std::function<int64_t()> m_clock;
};
