// The core on a Qt event loop as the game's UI thread, pointed at the local server: requests run
// on the net thread while the test's main thread pumps the UI thread's messages.
//
// RequestTest scripts the server's replies (the dispatcher on its own); RoleTest talks to the
// account-and-payment role, whose state is read and steered over its control channel.
#pragma once

#include "tolv_request.h"

#include "DevServer.h"
#include "LogPipe.h"
#include "Sandbox.h"
#include "account_model.h"
#include "ReleasedCore.h"
#include "fake_game.h"
#include "posted_message.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_model.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

inline constexpr const char kExtraVerifyHost[] = "verify.example";

// The catalogue's game and the account that signs in in most flows.
inline constexpr const char kGameId[] = "12";
inline constexpr const char kJfGameId[] = "jf_sample_12";
inline constexpr const char kUdid[] = "udid-1";
inline constexpr const char kPlayerName[] = "player@example.org";
inline constexpr const char kPlayerPassword[] = "player-one-pass";
inline constexpr const char kPlayerMobile[] = "13800001001";

// A game role as the role synchronisation and the data upload send it.
inline Json::Value SampleRole()
{
    Json::Value role(Json::objectValue);
    role["role_id"] = "r1";
    role["nickname"] = "勇者";
    role["grade"] = "9";
    role["host_id"] = "h1";
    role["host_name"] = "一区";
    return role;
}

inline DevServer::Reply reply(int status, const QByteArray &body,
                       QList<QPair<QByteArray, QByteArray>> headers = {}, const QString &hold = {})
{
    DevServer::Reply scripted;
    scripted.status = status;
    scripted.body = body;
    scripted.headers = std::move(headers);
    scripted.hold = hold;
    return scripted;
}

// The local server's certificates folder for the process: every case's server has the same CA at
// the same path, as a game's configuration names one CA file for good (the web-view helper takes
// it once, and the HTTP layer reads a file once).
inline QString ProcessServerStateDir()
{
    static QTemporaryDir folder;
    return folder.path();
}

class ServiceTest : public SandboxTest
{
protected:
    void TearDown() override
    {
        core.SetWebVerifyShower(nullptr);
        core.SetNoticeOperation(nullptr);
        ReleaseForTheNextCase(core);
    }

    // Starts the server with `roles` and loads its configuration, as `adjust` changes it.
    void startServer(const QString &roles, const std::function<void(QJsonObject &)> &adjust = {})
    {
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), roles, QStringLiteral("--state-dir"),
                                  ProcessServerStateDir()}))
            << server.errorString().toStdString();
        server.writeTolvConfig(path("tolv.json"));
        if (adjust) {
            QFile file(path("tolv.json"));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
            adjust(config);
            file.resize(0);
            file.write(QJsonDocument(config).toJson());
        }
        TolvConfig::LoadFrom(path("tolv.json").toStdString());
        ResetHostOptions(); // the hosts of this case's configuration
        ASSERT_TRUE(QDir().mkpath(path("data")));
        core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
    }

    // Init leaves the device, the configurations and the device report to the test, as it leaves
    // them to a login when told to defer them ("tolv_option_delay_init_device"); the fixtures open
    // the database themselves.
    void leaveTheSessionToTheTest()
    {
        const int deferred = 1;
        core.SetOption("tolv_option_delay_init_device", &deferred);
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

    static bool logged(const std::vector<std::string> &lines, const std::string &text)
    {
        for (const std::string &line : lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Among the lines the game's log hook received.
    static bool logged(const std::string &text) { return logged(loggedLines(), text); }

    DevServer server;
    CTolvImp &core = CTolvImp::GetInstance();
    FakeGame game;
};

// The dispatcher against scripted replies, with the hosts named "localhost" (so a resend keeps
// the TLS name), one extra verification host, and the process's log read back.
class RequestTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("httpdns"), [this](QJsonObject &config) {
            // The translation service, which init asks and this server does not play, keeps the
            // server's address: its failure and HTTP-DNS look-up leave "localhost" alone.
            for (const QString &key : config.keys()) {
                if (key.startsWith(QLatin1String("tolv/host/")) && key != QLatin1String("tolv/host/translation"))
                    config.insert(key, origin());
            }
            config.insert(QStringLiteral("tolv/verify/extraHosts"), QString::fromLatin1(kExtraVerifyHost));
        }));
        leaveTheSessionToTheTest();
        ASSERT_TRUE(core.Init("123", "udid-1", "channel", "reserved", "jf", &game, 0));
        ASSERT_TRUE(core.InitDatabase());
        onNetThread([] {}); // what init sent (the text-table update) is over before the test's
        log = std::make_unique<LogPipe>(16);
    }
    void TearDown() override
    {
        log.reset();
        ServiceTest::TearDown();
    }

    QString origin() const { return QStringLiteral("https://localhost:%1").arg(server.httpsPort()); }
    std::string api(const char *tail) const { return (origin() + "/tolv/" + tail).toStdString(); }

    UserTicketResponse send(const std::vector<std::string> &path, const RequestParams &params,
                            bool use_get = false, int timeout_ms = kRequestTimeoutMs)
    {
        UserTicketResponse record;
        record.code = 12345; // not a value any outcome gives
        RequestHeaders headers;
        AddFormContentType(headers);
        onNetThread([&] { SendServiceRequest(&record, headers, path, params, use_get, timeout_ms); });
        return record;
    }

    // HTTP-DNS gives no address for the service host, or the one given.
    void withoutHttpDns() { answerHttpDns({{QStringLiteral("none"), true}}); }
    void resolveTo(const QString &address)
    {
        answerHttpDns({{QStringLiteral("addrs"), QJsonArray{address}}});
    }
    void answerHttpDns(QJsonObject answer)
    {
        answer.insert(QStringLiteral("cmd"), QStringLiteral("httpdns.answer"));
        answer.insert(QStringLiteral("host"), QStringLiteral("localhost"));
        server.command(answer);
    }

    std::unique_ptr<LogPipe> log;
};

// The builders against the account-and-payment role, with the game's log hook recording.
class RoleTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("httpdns,tolv")));
        const int level = 16;
        core.SetOption("tolv_option_plog_level", &level);
        core.SetLogHook(&recordLogLine);
        clearLoggedLines();
        leaveTheSessionToTheTest();
        ASSERT_TRUE(init(0));
        onNetThread([] {}); // what init posted is over
    }

    // Init, and the database that init left to the test.
    bool init(int debug)
    {
        return core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, &game, debug)
               && core.InitDatabase();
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
    // How often the role answered `route` (its pattern, as "api/users/create_ticket").
    int callCount(const QString &route)
    {
        int count = 0;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray())
            count += call.toObject()[QStringLiteral("route")].toString() == route;
        return count;
    }
    // The player signed in, as the core keeps it: the stored device and the current user.
    void signInAndStore()
    {
        ASSERT_NO_FATAL_FAILURE(signIn());
        ASSERT_TRUE(SaveDevice(device));
        SetCurrentUser(user);
    }
    // A registered device and the player signed in on it by an SMS code.
    void signIn()
    {
        onNetThread([&] {
            const DeviceResponse registered = RequestGamesDevicesInitPelvDevice();
            ASSERT_EQ(registered.code, 0) << registered.reason;
            device = registered.device;
        });
        signInBySms();
    }
    // The player signed in by an SMS code on `device`.
    void signInBySms()
    {
        onNetThread([&] {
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

    Device device;
    User user;
};
