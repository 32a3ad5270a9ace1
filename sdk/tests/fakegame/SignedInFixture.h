// The signed-in game for the windows' tests against the account-and-payment role: the core's
// device registered, the catalogue's player signed in through the service client and made the
// current user, the game configuration fetched, and a test main window that the core takes as
// the game's window.
//
// It needs the request tests' harness (sdk/request/tests) and the form tests' support
// (sdk/form/tests) on the include path.
#pragma once

#include "FormTestSupport.h"
#include "RequestHarness.h"

class SignedInTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
        ASSERT_NO_FATAL_FAILURE(signInBySms());
        SetCurrentUser(user);
        const QJsonObject members = gameConfigMembers();
        if (!members.isEmpty()) {
            control(QStringLiteral("tolv.config"),
                    {{QStringLiteral("name"), QStringLiteral("pc_config")},
                     {QStringLiteral("value"), members},
                     {QStringLiteral("merge"), true}});
        }
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetGameConfig(gameConfig, error, true)) << error;
        });
    }

    // The members of "pc_config" that the role gives before the core fetches and keeps the game
    // configuration (once per test process).
    virtual QJsonObject gameConfigMembers() const { return {}; }

    formtest::GameWindow gameWindow;
    GameConfig gameConfig;
};
