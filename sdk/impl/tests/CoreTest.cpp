// The core: options, the release order with a verification waiting on the net thread, and a
// second init after release.
#include "CoreHarness.h"

#include "DevServer.h"
#include "global_service.h"
#include "host_config.h"
#include "http.h"
#include "init_parameters.h"
#include "tolv_config.h"
#include "waitable_event.h"

#include <condition_variable>
#include <mutex>

TEST_F(CoreTest, OptionsAndTheirLogLines)
{
    const int fifteen = 15;
    const int two = 2;
    core.SetOption("tolv_option_environment", &two);
    core.SetOption("tolv_option_environment", &fifteen);
    EXPECT_EQ(HostConfig::GetInstance().GetClientVersion(), "c4.17.2");
    core.SetOption("tolv_option_data_path", path("missing").toUtf8().constData());
    EXPECT_EQ(GetInitParameters().data_path, path("data/").toStdString()) << "the old folder stays";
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
    for (const char *line : {"--- setOption key or value is NULL",
                             "--- setOption params unsupported: key[tolv_option_unknown]",
                             "[tolv_option_hide_register_pelv_in_login] deprecated"})
        EXPECT_TRUE(logged(line)) << line;
}

TEST_F(CoreTest, ReleaseEndsAVerificationWaitOnTheNetThreadFirst)
{
    ASSERT_TRUE(init(&game));
    std::mutex lock;
    std::condition_variable changed;
    bool answered = false;
    std::string result = "unset";
    core.SetWebVerifyShower([](const std::u16string &, const std::string &) { return true; });
    core.SetVerificationCanceller([&] {
        std::lock_guard<std::mutex> guard(lock);
        answered = true;
        result.clear();
        changed.notify_all();
    });
    qbase::WaitableEvent waiting(false, false);
    ASSERT_TRUE(core.PostToNetThread([&] {
        core.ShowWebVerify(u"https://verify.example/", "");
        waiting.Signal();
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return answered; });
    }));
    waiting.Wait();
    core.Release(); // returns: the waiter was cancelled before the net thread was stopped
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, "");
    EXPECT_FALSE(core.PostToNetThread([] {}));
    EXPECT_TRUE(core.RunOnDbThread([] { return true; })) << "the database thread stays";
    core.SetVerificationCanceller(nullptr);
    core.SetWebVerifyShower(nullptr);
}

TEST_F(CoreTest, WithoutAShowOperationAVerificationCannotBeShown)
{
    ASSERT_TRUE(init(&game));
    EXPECT_FALSE(core.ShowWebVerify(u"https://verify.example/", "ticket"));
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
