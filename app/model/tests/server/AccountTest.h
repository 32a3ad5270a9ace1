// The account SDK bridge and the session against the local platform server and the real account
// SDK stand-in, scripted through its test hooks.
#pragma once

#include "LibraryTest.h"
#include "LogCapture.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <string>
#include <vector>

class AccountTest : public LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues a script at the stand-in.
    static void script(const nlohmann::json &entries);
    // What the stand-in was asked so far.
    static nlohmann::json stubRecord();
    // The operations the stand-in saw, in order.
    static std::vector<std::string> stubCalls();

    // A new client run: every model is shut down, and the next request creates it afresh.
    void restartModels();
    // Lines of the bridge's own handlers holding `fragment` (the SDK's own lines, which reach the
    // log through its hook, are left out).
    int bridgeLines(const std::string &fragment) const;
    // Creates the bridge and waits until the SDK reported its start.
    std::shared_ptr<VarskModel> startBridge();
    // Signs the sample account in at the account SDK (the real account service); its SAUTH text.
    QByteArray sdkSignIn(VarskModel &bridge);
    // The platform sign-in with a SAUTH text; waits for sigUserDidLogin.
    void platformSignIn(const QByteArray &sauth);
    // The client configuration with these members.
    void configure(const QByteArray &members);
    // Usage events of that name posted so far, once at least `count` arrived.
    std::vector<nlohmann::json> events(const std::string &name, std::size_t count = 1);

    static constexpr const char *kAccount = "player@example.org";
    static constexpr const char *kPassword = "player-pass-1";
    static constexpr const char *kOwnedJfGameId = "jf_sample_201";
    static constexpr const char *kNotOwnedJfGameId = "jf_sample_901";

    LogCapture log;
    std::shared_ptr<UserSessionModel> session;
    int restored = 0;
};
