// The core's session against the account-and-payment role, with a Qt event loop on the main
// thread as the game's UI thread: the caches, one fetch at a time while a verification holds a
// request, the device report, the role synchronisation and the carriers to the game.
#include "RequestHarness.h"
#include "common_params.h"
#include "ticket_result.h"
#include "web_verify_handoff.h"

#include <QJsonArray>

#include <atomic>
#include <thread>

namespace {

// The fixture steers the role through `control` commands and plays the verification window itself:
// installWindowStandIn makes the core believe that a window opened, and completeVerification later
// delivers the result that window would have brought.
class SessionTest : public RoleTest
{
protected:
    // A login-method reply with one group and a country list of method 7; the list's hash.
    QString setLoginMethods(int expire_time)
    {
        // The order matters: the expiry test reads index 1 of the list and expects 852 there.
        const QJsonArray list{QJsonArray{86, QStringLiteral("中国")}, QJsonArray{852, QStringLiteral("香港")}};
        const QJsonObject entrance{{QStringLiteral("type"), 7}, {QStringLiteral("name"), QStringLiteral("手机登录")}};
        const QJsonObject codes{{QStringLiteral("list"), list}};
        // The key "7" under config has to match the type 7 of the entrance above; the tests read
        // the country list back through configs.at("7").
        const QJsonObject methods{
            {QStringLiteral("expire_time"), expire_time},
            {QStringLiteral("entrance"), QJsonArray{QJsonArray{entrance}}},
            {QStringLiteral("config"),
             QJsonObject{{QStringLiteral("7"), QJsonObject{{QStringLiteral("country_codes"), codes}}}}}};
        return control(QStringLiteral("tolv.login_methods"), {{QStringLiteral("value"), methods}})
            [QStringLiteral("hash")]
            .toString();
    }
    void demandVerification(const QString &route)
    {
        // One call holds one request of the route. In the common configuration test the first
        // fetch fails with 1351 and the next one succeeds without any further command.
        control(QStringLiteral("tolv.verify"), {{QStringLiteral("route"), route}});
    }
    QJsonArray verifications()
    {
        return control(QStringLiteral("tolv.verifications"))[QStringLiteral("verifications")].toArray();
    }
    // The verification window's stand-in: it opens for every page and, when told, passes back
    // the role's reply of the verified request and closes, as the window does.
    void installWindowStandIn()
    {
        // True tells the core that a window is open, so the held request goes on waiting. Nothing
        // is answered here. The function captures the fixture, so it must not be called after the
        // test has ended.
        core.SetWebVerifyShower([this](const std::u16string &, const std::string &) {
            ++shown;
            return true;
        });
    }
    void completeVerification(int id)
    {
        const QJsonObject done = control(QStringLiteral("tolv.complete_verification"),
                                         {{QStringLiteral("id"), id}});
        const std::string reply = done[QStringLiteral("reply")].toString().toStdString();
        // The result is set before Notify, since a waiter woken first would find none. Both run on
        // the UI thread, as they would from a real window, and the reply is captured by value
        // because the posted function can run after this method has returned.
        ASSERT_TRUE(core.PostToUiThread([reply] {
            WebVerifyHandoff::Instance().SetResult(reply);
            WebVerifyHandoff::Instance().Notify();
        }));
    }
    std::vector<SlotCall> slotCalls(int slot)
    {
        drainUiThread();
        return game.callsOf(slot);
    }

    // Atomic because the pump conditions read it while worker threads are in the middle of their
    // fetches.
    std::atomic<int> shown{0};
};

// ---- Caches ---------------------------------------------------------------------------------

TEST_F(SessionTest, GameConfigurationIsFetchedOnceAfterSuccessAndAgainAfterFailure)
{
    // Without a verification window the verification ends at once without a result.
    demandVerification(QStringLiteral("games/pc_config"));
    GameConfig config;
    std::string error;
    // Starts as true so that the check for false below cannot pass on an untouched variable.
    bool fetched = true;
    // The last argument gives leave to request. The fetch runs on the net thread because the
    // getters do not wait for a request when they are called on the UI thread.
    onNetThread([&] { fetched = core.GetGameConfig(config, error, true); });
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(logged("Get game config fail, code=1351"));

    QJsonObject pcConfig{{QStringLiteral("app_mode"), 1}, {QStringLiteral("version_id"), 7}};
    control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                            {QStringLiteral("value"), pcConfig}});
    // The first pass sends a request and the second is served from the cache. With the failed
    // attempt above, that makes the 2 calls counted below: a failure is not cached, a success is.
    for (int i = 0; i < 2; ++i) {
        onNetThread([&] { fetched = core.GetGameConfig(config, error, true); });
        EXPECT_TRUE(fetched) << error;
        EXPECT_EQ(config.version_id, 7);
    }
    EXPECT_EQ(callCount(QStringLiteral("games/pc_config")), 2);
    EXPECT_TRUE(logged("Game config app_mode==1, open debug mode"));

    // Debug mode is on from now: the next request says so.
    onNetThread([] { RequestConfigCommon(); });
    EXPECT_EQ(lastCall()[QStringLiteral("params")].toObject()[QStringLiteral("app_mode")].toString(),
              QStringLiteral("1"));

    // Without leave to request, an unfetched configuration is not fetched.
    ASSERT_TRUE(init(0));
    // A fresh object with leave to request withheld: true can only come from the configuration
    // already held, as no request may be sent.
    GameConfig other;
    EXPECT_TRUE(core.GetGameConfig(other, error, false)) << "the cache outlives a second init";
}

// A game that inits again after its release, with another data folder: the device is the new
// database's (none yet) and the game configuration is asked for again.
TEST_F(SessionTest, AReleaseForgetsTheCachedDeviceAndConfigurations)
{
    const auto setVersion = [this](int version) {
        control(QStringLiteral("tolv.config"),
                {{QStringLiteral("name"), QStringLiteral("pc_config")},
                 {QStringLiteral("value"), QJsonObject{{QStringLiteral("version_id"), version}}}});
    };
    setVersion(7);
    Device device;
    GameConfig config;
    std::string error;
    // An ASSERT inside the lambda leaves the lambda only, not the test. The version check after it
    // is what stops the test when the first fetch did not work.
    onNetThread([&] {
        ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
    });
    ASSERT_EQ(config.version_id, 7);

    core.Release();
    // The role changes its answer while the core is down. A version of 7 at the end would
    // therefore mean that the old cache had survived the release.
    setVersion(8);
    ASSERT_TRUE(QDir().mkpath(path("other-data")));
    // The new folder is set after the release and before the init, so the core starts its second
    // life on a database that holds no device.
    core.SetOption("tolv_option_data_path", path("other-data").toUtf8().constData());
    ASSERT_TRUE(init(0));

    Device again;
    // Without leave to request, the getters can answer only from what is held. Both must fail here
    // before the fetch below is allowed to fill the configuration again.
    EXPECT_FALSE(core.GetDeviceInfo(again, error, false)) << "held " << again.id;
    EXPECT_FALSE(core.GetGameConfig(config, error, false));
    onNetThread([&] { EXPECT_TRUE(core.GetGameConfig(config, error, true)) << error; });
    EXPECT_EQ(config.version_id, 8);
}

TEST_F(SessionTest, DuplicateInitReplacesTheIdentityValues)
{
    // The core is already running, so this is a second Init without a release. It succeeds, and
    // its values replace those of the first one in the requests that follow.
    ASSERT_TRUE(core.Init("201", "udid-2", "channel-2", "reserved", "jf_sample_201", &game, 1));
    EXPECT_TRUE(logged("Duplicate init"));
    onNetThread([] { RequestConfigCommon(); });
    const QJsonObject params = lastCall()[QStringLiteral("params")].toObject();
    EXPECT_EQ(params[QStringLiteral("game_id")].toString(), QStringLiteral("201"));
    EXPECT_EQ(params[QStringLiteral("jf_game_id")].toString(), QStringLiteral("jf_sample_201"));
    EXPECT_EQ(params[QStringLiteral("app_channel")].toString(), QStringLiteral("channel-2"));
    // This comes from the last argument of Init: the 1 given above appears as app_mode "1" in the
    // common parameters.
    EXPECT_EQ(params[QStringLiteral("app_mode")].toString(), QStringLiteral("1"));
}

TEST_F(SessionTest, FailedCommonConfigurationIsKeptAndAskedForAgain)
{
    demandVerification(QStringLiteral("config/common.json"));
    CommonJsonConfigResponse first, second, third;
    // The getter returns the failure itself, with its code and reason, instead of an empty reply.
    // The second call still sends a request, and only its success is kept for the third, which
    // gives the 2 calls counted at the end.
    onNetThread([&] { first = core.GetCommonJsonConfig(); });
    EXPECT_EQ(first.code, 1351);
    EXPECT_FALSE(first.reason.empty());
    onNetThread([&] { second = core.GetCommonJsonConfig(); });
    EXPECT_EQ(second.code, 0) << second.reason;
    EXPECT_EQ(second.polling_interval, 2);
    onNetThread([&] { third = core.GetCommonJsonConfig(); });
    EXPECT_EQ(third.code, 0);
    EXPECT_EQ(callCount(QStringLiteral("config/common.json")), 2);
}

TEST_F(SessionTest, LoginMethodsExpireAndKeepTheCountryListOfTheirHash)
{
    // An expiry of 0 makes a reply outdated as soon as it arrives, so both calls below have to
    // send a request.
    const QString hash = setLoginMethods(0);
    ASSERT_FALSE(hash.isEmpty());

    LoginMethodsResponse first, second;
    std::string error;
    onNetThread([&] { ASSERT_TRUE(core.GetLoginMethods(first, error)) << error; });
    // Nothing is held yet, so the first request carries an empty hash. The second carries the hash
    // of the first reply, which lets the role leave out a list that has not changed.
    EXPECT_TRUE(lastCall()[QStringLiteral("params")].toObject()[QStringLiteral("country_codes_hash")].toString().isEmpty());
    onNetThread([&] { ASSERT_TRUE(core.GetLoginMethods(second, error)) << error; });
    EXPECT_EQ(lastCall()[QStringLiteral("params")].toObject()[QStringLiteral("country_codes_hash")].toString(), hash)
        << "asked again after an expiry of 0, with the hash it holds";
    EXPECT_EQ(callCount(QStringLiteral("games/{game}/login_methods")), 2);
    // Both replies are checked for the same list, although only the first brought one; the core
    // fills the second from the list it holds under the same hash.
    for (const LoginMethodsResponse *reply : {&first, &second}) {
        const MobileLoginCountryCodes &codes = reply->configs.at("7").country_codes;
        EXPECT_EQ(codes.hash, hash.toStdString());
        ASSERT_EQ(codes.list.size(), 2u) << "a reply without a list gets the one of its hash";
        EXPECT_EQ(codes.list[1].first, 852);
    }
}

// ---- One fetch at a time --------------------------------------------------------------------

// The device registration and the login-method request are held by verifications: the UI
// thread's getters answer at once with their failures, a second worker waits for the running
// fetch and takes its outcome, and the machine is registered once.
TEST_F(SessionTest, UiThreadNeverWaitsForAFetchThatAVerificationHolds)
{
    installWindowStandIn();
    setLoginMethods(3600);
    demandVerification(QStringLiteral("games/{game}/devices"));
    demandVerification(QStringLiteral("games/{game}/login_methods"));

    // Each thread writes its plain result first and its flag afterwards. The flags are polled
    // while the threads run; the results are read only after the joins.
    std::atomic<bool> configDone{false}, methodsDone{false}, waiterDone{false};
    bool configOk = false, methodsOk = false, waiterOk = false;
    GameConfig config;
    LoginMethodsResponse methods;
    Device waited;
    std::string configError, methodsError, waiterError;
    std::thread fetcher([&] {
        configOk = core.GetGameConfig(config, configError, true);
        configDone = true;
    });
    // The configuration fetch needs a device, so its first step is the registration, and that is
    // the request held here. Waiting for the window before the other threads start makes sure that
    // this fetcher owns the registration and that `waiter` finds it running.
    ASSERT_TRUE(pump([&] { return shown == 1; })) << "the registration's verification shows";
    std::thread methodsFetcher([&] {
        methodsOk = core.GetLoginMethods(methods, methodsError);
        methodsDone = true;
    });
    std::thread waiter([&] {
        waiterOk = core.GetDeviceInfo(waited, waiterError, true);
        waiterDone = true;
    });
    // Both requests are now held at the role: the registration, asked for first, and the login
    // methods. The window for the second one is awaited only after the first has been completed.
    ASSERT_TRUE(pump([&] { return verifications().size() == 2; }));

    Device device;
    GameConfig uiConfig;
    LoginMethodsResponse uiMethods;
    std::string error;
    // These three calls run on the UI thread, the same thread that has to pump the completion
    // posted further down. A getter that waited here would never return, because nothing could
    // finish the request it waits for.
    EXPECT_FALSE(core.GetDeviceInfo(device, error, true));
    EXPECT_EQ(error, "device id init failed");
    EXPECT_FALSE(core.GetGameConfig(uiConfig, error, true));
    EXPECT_FALSE(core.GetLoginMethods(uiMethods, error));
    EXPECT_EQ(uiMethods.code, -1);
    EXPECT_EQ(uiMethods.reason, "网络错误");
    EXPECT_FALSE(waiterDone) << "the worker waits for the running registration";

    // Entry 0 is the registration, since it was held before the login-method fetch began.
    // Completing it releases the configuration fetch and the waiter together and lets the second
    // window open.
    ASSERT_NO_FATAL_FAILURE(completeVerification(verifications()[0].toObject()[QStringLiteral("id")].toInt()));
    ASSERT_TRUE(pump([&] { return configDone && waiterDone && shown == 2; }));
    ASSERT_NO_FATAL_FAILURE(completeVerification(verifications()[1].toObject()[QStringLiteral("id")].toInt()));
    ASSERT_TRUE(pump([&] { return methodsDone.load(); }));
    // The joins come after the flags are seen, so they do not block the UI thread for long, and
    // they make the threads' plain results visible to the checks below.
    fetcher.join();
    methodsFetcher.join();
    waiter.join();

    EXPECT_TRUE(configOk) << configError;
    EXPECT_TRUE(waiterOk) << waiterError;
    EXPECT_TRUE(methodsOk) << methodsError;
    Device stored;
    ASSERT_TRUE(LoadDeviceFromStorage(stored));
    EXPECT_EQ(waited.id, stored.id) << "the waiter took the running fetch's outcome";
    // Two workers needed the device and the role saw one registration, so the waiter did not send
    // its own.
    EXPECT_EQ(callCount(QStringLiteral("games/{game}/devices")), 1);
}

// ---- Device report --------------------------------------------------------------------------

TEST_F(SessionTest, DeviceReportIsSentUntilAcceptedAndThenOnlyOnChange)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    // Counts the reports the role has accepted. Attempts answered by the scripted failure do not
    // appear in it.
    const auto reports = [&] {
        return control(QStringLiteral("tolv.reports"))[QStringLiteral("reports")].toArray().size();
    };
    // The scripted reply is used up after 2 requests, so the next report reaches the role's normal
    // handling. With a count of 1 the resend would already succeed and no refusal would be left to
    // observe.
    server.script("POST", "/tolv/api/devices/upload", [] {
        DevServer::Reply failed;
        failed.status = 500;
        failed.body = R"({"code":500,"reason":"busy"})";
        return failed;
    }(), 2); // the first attempt and its HTTP-DNS resend
    onNetThread([&] { core.ReportDeviceInfo(); });
    EXPECT_EQ(reports(), 0);
    // The stored digest is what later suppresses an unchanged report, so storing it after a
    // refusal would keep the report from being sent again.
    EXPECT_TRUE(LoadDeviceInfoMd5().empty()) << "a refused report stores no digest";

    onNetThread([&] { core.ReportDeviceInfo(); });
    EXPECT_EQ(reports(), 1) << "the refused report is sent again";
    const std::string digest = LoadDeviceInfoMd5();
    // An MD5 digest written in hexadecimal has 32 digits.
    EXPECT_EQ(digest.size(), 32u);

    onNetThread([&] { core.ReportDeviceInfo(); });
    EXPECT_EQ(reports(), 1) << "an unchanged description sends nothing";

    std::string changed;
    Device other = device;
    other.id += "-other";
    // The description is the same as before and only the device id differs, so the digest covers
    // the id as well. The new digest is handed back in `changed`; the stored one stays as it was.
    EXPECT_TRUE(core.CheckDeviceInfoChanged(other, BuildDeviceInfoJson(), changed));
    EXPECT_NE(changed, digest);
    EXPECT_EQ(LoadDeviceInfoMd5(), digest) << "comparing stores nothing";
}

// ---- Role synchronisation -------------------------------------------------------------------

TEST_F(SessionTest, RoleSynchronisationSendsOnlyForTheSignedInUserWithADevice)
{
    const Json::Value role = SampleRole();
    const auto uploads = [&] {
        return control(QStringLiteral("tolv.reports"))[QStringLiteral("uploads")].toArray().size();
    };
    const auto sync = [&](const std::string &user_id) {
        // Clearing first ties each logged line to the synchronisation that follows and not to an
        // earlier one.
        clearLoggedLines();
        onNetThread([&] { core.SyncRole(user_id, role); });
    };

    // Each step adds one more condition: no user, then a user without a device, then a device but
    // another user's id, and at last all of them. The first three must leave the upload count at
    // 0.
    sync("1001");
    EXPECT_TRUE(logged("sync role failed, not login"));

    ASSERT_NO_FATAL_FAILURE(signIn());
    SetCurrentUser(user);
    sync(user.id);
    EXPECT_TRUE(logged("sync role failed, get device failed!"));

    ASSERT_TRUE(SaveDevice(device));
    sync("1002");
    EXPECT_TRUE(logged("set role failed, not current user"));
    EXPECT_EQ(uploads(), 0);

    sync(user.id);
    EXPECT_TRUE(logged("sync role successed!"));
    EXPECT_EQ(uploads(), 1);
}

// ---- Carriers -------------------------------------------------------------------------------

TEST(TicketResultTest, KindsByCode)
{
    const struct
    {
        int code;
        int kind;
        const char *ticket;
        const char *text;
    } rows[] = {
        {0, 0, "tk", "success"},   {-1, 2, "", "网络错误"}, {1304, 3, "", "网络错误"},
        {1306, 4, "", "网络错误"}, {-3, 5, "", "网络错误"}, {-2, 3, "", "网络错误"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        // The rows pass the same ticket and the same reason, so the differences come from the code
        // alone. The ticket gets through only with code 0, and the text is then "success" instead
        // of the reason; 1304 and -2 share kind 3.
        const TicketResult result = TicketResultOf(row.code, "tk", "网络错误");
        EXPECT_EQ(result.kind, row.kind);
        EXPECT_EQ(result.ticket, row.ticket);
        EXPECT_EQ(result.text, row.text);
    }
}

// Both ticket requests deliver on the UI thread, to slot 5 or 6, for a signed-in user, without
// one, with a token the service no longer knows, and when the reply is refused otherwise.
TEST_F(SessionTest, TicketResultsReachTheirSlotOnTheUiThread)
{
    struct Case
    {
        const char *name;
        // The cases build on each other and must stay in this order: the first needs a core
        // without a user, the second signs in, and the last two change or reuse the user of that
        // sign-in.
        std::function<void()> arrange;
        int kind;
        bool ticket;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no user", [] {}, 1, false, "no user login"},
        {"success", [&] { ASSERT_NO_FATAL_FAILURE(signInAndStore()); }, 0, true, "success"},
        {"token not valid",
         [&] {
             // The stale token goes into a copy, so the fixture's user keeps the valid one, which
             // the last case puts back.
             User stale = user;
             stale.token = "tk-stale";
             SetCurrentUser(stale);
         },
         4, false, {}},
        {"refused",
         [&] {
             SetCurrentUser(user);
             // One refusal is scripted for each of the two addresses, because each case asks for
             // both kinds of ticket.
             DevServer::Reply refused;
             refused.status = 400;
             refused.body = R"({"code":1304,"reason":"账号已锁定"})";
             server.script("POST", "/tolv/api/users/create_ticket", refused);
             server.script("POST", "/tolv/api/users/get_pelv_login_ticket_by_token", refused);
         },
         3, false, "账号已锁定"},
    };
    const std::thread::id uiThread = std::this_thread::get_id();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        for (int slot : {5, 6}) {
            // Results of earlier cases stay in the list, so the wait is for one more than before
            // and the newest entry is the one checked.
            const std::size_t before = game.callsOf(slot).size();
            if (slot == 5)
                core.GetUserTicket();
            else
                core.GetPelvLoginTicket();
            ASSERT_TRUE(pump([&] { return game.callsOf(slot).size() > before; }));
            const SlotCall call = game.callsOf(slot).back();
            EXPECT_EQ(call.thread, uiThread);
            ASSERT_EQ(call.arguments.size(), 3u);
            EXPECT_EQ(call.arguments[0], std::to_string(c.kind));
            // The role makes up the ticket, so only its presence can be compared, not its text.
            EXPECT_EQ(!call.arguments[1].empty(), c.ticket);
            if (c.kind != 4)
                EXPECT_EQ(call.arguments[2], c.text);
            else
                EXPECT_FALSE(call.arguments[2].empty()) << "the service's reason";
        }
    }
}

TEST_F(SessionTest, ContractStateReachesSlotFour)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    control(QStringLiteral("tolv.contract"), {{QStringLiteral("user_id"), QString::fromStdString(user.id)},
                                              {QStringLiteral("sign_type"), 1}});
    // The lambda refers to the fixture's device and user, which live longer than the task. The
    // state comes back on slot 4 on the UI thread, so the test has to pump for it.
    ASSERT_TRUE(core.PostToNetThread([&] { core.QuerySubscriptionStatus(device, user); }));
    ASSERT_TRUE(pump([&] { return game.callsOf(4).size() == 1; }));
    EXPECT_EQ(game.callsOf(4)[0].arguments, std::vector<std::string>{"1"});
    EXPECT_EQ(game.callsOf(4)[0].thread, std::this_thread::get_id());

    // A refused query is reported too: the game gets "2" where a signed contract gave "1", so it
    // does not wait for an answer in vain.
    DevServer::Reply refused;
    refused.status = 400;
    refused.body = R"({"code":9011,"reason":"no contract"})";
    server.script("GET", "/tolv/api/contract/query", refused);
    ASSERT_TRUE(core.PostToNetThread([&] { core.QuerySubscriptionStatus(device, user); }));
    ASSERT_TRUE(pump([&] { return game.callsOf(4).size() == 2; }));
    EXPECT_EQ(game.callsOf(4)[1].arguments, std::vector<std::string>{"2"});
}

TEST_F(SessionTest, WithoutACallbackObjectNothingIsSentOrDelivered)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    // Init again with a null callback object takes the place of the first one. `game` is no longer
    // told anything, which is why its slots can be checked for silence at the end.
    ASSERT_TRUE(core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, nullptr, 0));
    core.GetUserTicket();
    core.GetPelvLoginTicket();
    onNetThread([&] { core.QuerySubscriptionStatus(device, user); }); // the tickets ran before this
    drainUiThread();
    // The counts show that the requests themselves are left out, not only the delivery of their
    // results.
    EXPECT_EQ(callCount(QStringLiteral("api/users/create_ticket")), 0);
    EXPECT_EQ(callCount(QStringLiteral("api/users/get_pelv_login_ticket_by_token")), 0);
    EXPECT_EQ(callCount(QStringLiteral("api/contract/query")), 0);
    for (int slot : {4, 5, 6})
        EXPECT_TRUE(game.callsOf(slot).empty()) << slot;
}

// ---- The sign-out notice --------------------------------------------------------------------

TEST_F(SessionTest, SignOutNoticeRunsOnlyForASignedInUser)
{
    std::vector<std::u16string> notices;
    // This operation takes the place of the real box. It joins the three texts with bars and
    // confirms at once, so the sign-out follows without a player.
    core.SetNoticeOperation([&](const std::u16string &message, const std::u16string &cancel,
                                const std::u16string &confirm, CTolvImp::ConfirmAnswer answered) {
        notices.push_back(message + u"|" + cancel + u"|" + confirm);
        answered(true);
    });
    core.ShowMessageAndLogout("登录已失效");
    drainUiThread();
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(game.callsOf(2).empty());

    User signedIn;
    signedIn.id = "1001";
    SetCurrentUser(signedIn);
    core.ShowMessageAndLogout("登录已失效");
    drainUiThread();
    // The bars separate message, cancel and confirm. The empty part between them is the cancel
    // text, so the notice has one button only.
    EXPECT_EQ(notices, std::vector<std::u16string>{u"登录已失效||确定"});
    ASSERT_EQ(game.callsOf(2).size(), 1u);
    EXPECT_EQ(game.callsOf(2)[0].arguments, std::vector<std::string>{"1001"});
    User after;
    EXPECT_FALSE(GetCurrentUser(after));
}

} // namespace
