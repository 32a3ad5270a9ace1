// The core: options, the release order with a verification waiting on the net thread, and a
// second init after release.
#include "CoreHarness.h"

#include "DevServer.h"
#include "common_params.h"
#include "global_service.h"
#include "host_config.h"
#include "http.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_config.h"
#include "waitable_event.h"
#include "web_verify_handoff.h"

#include <atomic>
#include <optional>
#include <thread>

TEST_F(CoreTest, OptionsAndTheirLogLines)
{
    const int fifteen = 15;
    const int two = 2;
    core.SetOption("tolv_option_environment", &two);
    core.SetOption("tolv_option_environment", &fifteen);
    EXPECT_EQ(HostConfig::GetInstance().GetClientVersion(), "c4.17.2");
    core.SetOption("tolv_option_data_path", path("missing").toUtf8().constData());
    EXPECT_EQ(WStringToUtf8(GetDataPath()), path("data/").toStdString()) << "the old folder stays";
    const bool on = true;
    core.SetOption("tolv_option_delay_init_device", &on);
    EXPECT_EQ(core.GetIntOption("tolv_option_delay_init_device"), 1);

    ASSERT_TRUE(init(&game));
    EXPECT_TRUE(logged("Delay db and device init to login"));
    EXPECT_FALSE(QFile::exists(path("data/123-64-tolv.db"))) << "set-up deferred to the login";
    clearLoggedLines();
    core.SetOption("tolv_option_environment", &fifteen);
    EXPECT_TRUE(logged("--- setOption params : key[tolv_option_environment] value[15]"));
    EXPECT_TRUE(logged("--- current client version : [c4.17.2]"));
    core.SetOption("tolv_option_login_title", nullptr);
    core.SetOption("tolv_option_unknown", &two);
    core.SetOption("tolv_option_hide_register_pelv_in_login", &two);
    EXPECT_EQ(core.GetBindMobileParentWindowOption(), 1) << "until the game sets it";
    const int zero = 0;
    core.SetOption(CTolvImp::kBindMobileParentWindowOption, &zero);
    EXPECT_EQ(core.GetBindMobileParentWindowOption(), 0);
    for (const char *line : {"--- setOption key or value is NULL",
                             "--- setOption params unsupported: key[tolv_option_unknown]",
                             "[tolv_option_hide_register_pelv_in_login] deprecated"})
        EXPECT_TRUE(logged(line)) << line;
}

TEST_F(CoreTest, TheAudioPlayerOptionTurnsTheSoundsOff)
{
    for (const int disabled : {1, 2, 0}) {
        SCOPED_TRACE(disabled);
        core.SetOption("tolv_option_disable_audio_player", &disabled);
        clearLoggedLines();
        ASSERT_TRUE(init(&game));
        EXPECT_EQ(logged("disable audio player"), disabled == 1);
        core.Release();
    }
}

// Init's probe of the web views: a failure sends verifications to the system browser through
// the option, which the requests then carry; an option already at 1 skips the probe.
TEST_F(CoreTest, AFailedWebViewProbeSendsVerificationsToTheSystemBrowser)
{
    constexpr char kOption[] = "tolv_option_web_verify_is_outer_browser_open";
    struct Case
    {
        const char *name;
        int before;
        std::optional<bool> probe; // none: no probe installed
        int after;
        int probes;
    };
    const Case cases[] = {
        {"no helper", 0, false, 1, 1},
        {"helper", 0, true, 0, 1},
        {"option already set", 1, false, 1, 0},
        {"no web views", 0, std::nullopt, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core.SetOption(kOption, &c.before);
        int probes = 0;
        if (c.probe) {
            core.SetWebViewProbe([&probes, result = *c.probe] {
                ++probes;
                return result;
            });
        } else {
            core.SetWebViewProbe(nullptr);
        }
        ASSERT_TRUE(init(&game));
        EXPECT_EQ(probes, c.probes);
        EXPECT_EQ(core.GetIntOption(kOption), c.after);
        RequestParams params;
        AddCommonParams(params);
        EXPECT_EQ(params.count("is_outer_browser_open"), c.after == 1 ? 1u : 0u);
        core.Release();
    }
    core.SetWebViewProbe(nullptr);
}

TEST_F(CoreTest, ReleaseEndsAVerificationWaitOnTheNetThreadFirst)
{
    ASSERT_TRUE(init(&game));
    std::atomic<bool> shown{false};
    core.SetWebVerifyShower([&](const std::u16string &, const std::string &) {
        shown = true;
        return true; // a window that never closes
    });
    std::string result = "unset";
    ASSERT_TRUE(core.PostToNetThread([&] {
        result = WebVerifyHandoff::Instance().ShowAndWait(u"https://verify.example/", "");
    }));
    ASSERT_TRUE(pump([&] { return shown.load(); }));
    core.Release(); // returns: the waiter was cancelled before the net thread was stopped
    EXPECT_EQ(result, "");
    EXPECT_FALSE(core.PostToNetThread([] {}));
    EXPECT_TRUE(core.RunOnDbThread([] { return true; })) << "the database thread stays";
    core.SetWebVerifyShower(nullptr);
}

// The hand-off shows through the core's UI thread: no show operation ends the wait at once
// with an empty result; a window that stores a result and closes hands it over.
TEST_F(CoreTest, VerificationsShowOnTheUiThreadThroughTheHandOff)
{
    ASSERT_TRUE(init(&game));
    const auto verify = [&](const std::string &ticket) {
        std::atomic<bool> done{false};
        std::string result = "unset";
        EXPECT_TRUE(core.PostToNetThread([&] {
            result = WebVerifyHandoff::Instance().ShowAndWait(u"https://verify.example/", ticket);
            done = true;
        }));
        EXPECT_TRUE(pump([&] { return done.load(); }));
        return result;
    };
    EXPECT_EQ(verify("ticket"), "") << "no show operation";

    std::thread::id shownOn;
    core.SetWebVerifyShower([&](const std::u16string &url, const std::string &ticket) {
        shownOn = std::this_thread::get_id();
        WebVerifyHandoff::Instance().SetResult(WStringToUtf8(url) + " " + ticket);
        WebVerifyHandoff::Instance().Notify();
        return true;
    });
    EXPECT_EQ(verify("ticket"), "https://verify.example/ ticket");
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    EXPECT_EQ(WebVerifyHandoff::Instance().ShowAndWait(u"https://verify.example/", ""), "")
        << "on the UI thread it returns at once";
    core.SetWebVerifyShower(nullptr);
}

TEST_F(CoreTest, ASecondInitAfterReleaseTransfersAgain)
{
    DevServer server;
    ASSERT_TRUE(server.startWithSettings()) << server.errorString().toStdString();
    server.writeTolvConfig(path("tolv.json"));
    TolvConfig::LoadFrom(path("tolv.json").toStdString());
    const std::string url = server.httpsUrl(QStringLiteral("/hdserver"), "127.0.0.1").toStdString();
    const auto transfer = [&] {
        int result = -1;
        qbase::WaitableEvent done(false, false);
        EXPECT_TRUE(core.PostToNetThread([&] {
            qbase::Http http;
            std::string body;
            result = http.RequestBody(url, body, true);
            done.Signal();
        }));
        done.Wait();
        return result;
    };
    ASSERT_TRUE(init(&game));
    EXPECT_EQ(transfer(), 0);
    core.Release();
    ASSERT_TRUE(init(&game));
    EXPECT_EQ(transfer(), 0) << "libcurl's global state was kept";
}
