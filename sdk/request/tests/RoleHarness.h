// The core pointed at the local server's account-and-payment role, on a Qt event loop as the
// game's UI thread: builders run on the net thread while the test's main thread pumps the UI
// thread's messages, and the role's state is read and steered over its control channel.
#pragma once

#include "DevServer.h"
#include "Sandbox.h"
#include "fake_game.h"
#include "posted_message.h"
#include "qlog.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "request_builders.h"
#include "tolv_imp.h"
#include "tolv_model.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <functional>
#include <map>
#include <string>

// The catalogue's game and the account that signs in in most flows.
inline constexpr const char kGameId[] = "12";
inline constexpr const char kJfGameId[] = "jf_sample_12";
inline constexpr const char kUdid[] = "udid-1";
inline constexpr const char kPlayerName[] = "player@example.org";
inline constexpr const char kPlayerPassword[] = "player-one-pass";
inline constexpr const char kPlayerMobile[] = "13800001001";

class RoleTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns,tolv")}))
            << server.errorString().toStdString();
        server.writeTolvConfig(path("tolv.json"));
        TolvConfig::LoadFrom(path("tolv.json").toStdString());
        ASSERT_TRUE(QDir().mkpath(path("data")));
        core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
        const int level = 16;
        core.SetOption("tolv_option_plog_level", &level);
        core.SetLogHook(&recordLogLine);
        clearLoggedLines();
        ASSERT_TRUE(init(0));
    }
    void TearDown() override
    {
        core.SetWebVerifyShower(nullptr);
        core.SetNoticeOperation(nullptr);
        core.SetSignOutOperation(nullptr);
        core.Release();
    }

    bool init(int debug)
    {
        return core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, &game, debug);
    }

    static bool pump(const std::function<bool()> &done)
    {
        return pumpUntil([](int ms) { tkit::PumpPostedMessages(ms); }, done);
    }
    // Runs `work` on the net thread while this thread pumps the UI thread's messages.
    void onNetThread(const std::function<void()> &work)
    {
        std::atomic<bool> done{false};
        ASSERT_TRUE(core.PostToNetThread([&] {
            work();
            done = true;
        }));
        ASSERT_TRUE(pump([&] { return done.load(); }));
    }
    // Every task posted to the UI thread so far has run.
    void drainUiThread()
    {
        std::atomic<bool> reached{false};
        ASSERT_TRUE(core.PostToUiThread([&] { reached = true; }));
        ASSERT_TRUE(pump([&] { return reached.load(); }));
    }

    QJsonObject control(const QString &cmd, QJsonObject message = {})
    {
        message.insert(QStringLiteral("cmd"), cmd);
        return server.command(message);
    }
    // The role's record of its latest call: prefix, route, method and parameters.
    QJsonObject lastCall()
    {
        const QJsonArray calls = control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray();
        return calls.isEmpty() ? QJsonObject() : calls.last().toObject();
    }
    // A registered device and the player signed in on it by an SMS code.
    void signIn()
    {
        onNetThread([&] {
            const DeviceResponse registered = RequestGamesDevicesInitPelvDevice();
            ASSERT_EQ(registered.code, 0) << registered.reason;
            device = registered.device;
            MobileLoginGetSmsResponse sent;
            RequestUsersLoginMobile2SendVerifySms(sent, device.id, kPlayerMobile);
            ASSERT_EQ(sent.code, 0) << sent.reason;
        });
        const std::string code = smsCode(kPlayerMobile);
        onNetThread([&] {
            MobileLoginFinishResponse login;
            RequestUsersLoginMobile2LoginBySms(login, device.id, kPlayerMobile, code, "");
            ASSERT_EQ(login.code, 0) << login.reason;
            user = login.user;
        });
        ASSERT_FALSE(user.token.empty());
    }
    std::string smsCode(const std::string &target)
    {
        return control(QStringLiteral("tolv.sms"), {{QStringLiteral("target"), QString::fromStdString(target)}})
            [QStringLiteral("code")]
            .toString()
            .toStdString();
    }
    // The parameters of the latest call as the role read them.
    std::map<std::string, std::string> lastParams()
    {
        std::map<std::string, std::string> params;
        const QJsonObject recorded = lastCall()[QStringLiteral("params")].toObject();
        for (auto it = recorded.begin(); it != recorded.end(); ++it)
            params[it.key().toStdString()] = it.value().toString().toStdString();
        return params;
    }
    DevServer::Request lastRequest()
    {
        const QList<DevServer::Request> requests = server.requests();
        return requests.isEmpty() ? DevServer::Request() : requests.last();
    }

    static bool logged(const std::string &text)
    {
        for (const std::string &line : loggedLines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    DevServer server;
    CTolvImp &core = CTolvImp::GetInstance();
    FakeGame game;
    Device device;
    User user;
};
