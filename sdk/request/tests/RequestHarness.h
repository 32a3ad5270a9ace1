// The core on a Qt event loop as the game's UI thread, pointed at the local server: requests run
// on the net thread while the test's main thread pumps the UI thread's messages.
#pragma once

#include "tolv_request.h"

#include "DevServer.h"
#include "LogPipe.h"
#include "Sandbox.h"
#include "account_model.h"
#include "fake_game.h"
#include "posted_message.h"
#include "tolv_config.h"
#include "tolv_imp.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <memory>

inline constexpr const char kExtraVerifyHost[] = "verify.example";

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

class RequestTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("httpdns")}))
            << server.errorString().toStdString();
        writeConfig();
        ASSERT_TRUE(QDir().mkpath(path("data")));
        core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
        ASSERT_TRUE(core.Init("123", "udid-1", "channel", "reserved", "jf", &game, 0));
        log = std::make_unique<LogPipe>(16);
    }
    void TearDown() override
    {
        core.SetWebVerifyShower(nullptr);
        log.reset();
        core.Release();
    }

    // The server's configuration with its hosts named "localhost" (so a resend keeps the TLS
    // name) and one extra verification host.
    void writeConfig()
    {
        server.writeTolvConfig(path("tolv.json"));
        QFile file(path("tolv.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
        for (const QString &key : config.keys()) {
            if (key.startsWith(QLatin1String("tolv/host/")))
                config.insert(key, origin());
        }
        config.insert(QStringLiteral("tolv/verify/extraHosts"), QString::fromLatin1(kExtraVerifyHost));
        file.resize(0);
        file.write(QJsonDocument(config).toJson());
        file.close();
        TolvConfig::LoadFrom(path("tolv.json").toStdString());
    }
    QString origin() const { return QStringLiteral("https://localhost:%1").arg(server.httpsPort()); }
    std::string api(const char *tail) const { return (origin() + "/tolv/" + tail).toStdString(); }

    bool pump(const std::function<bool()> &done)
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

    bool logged(const std::vector<std::string> &lines, const std::string &text)
    {
        for (const std::string &line : lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    DevServer server;
    CTolvImp &core = CTolvImp::GetInstance();
    FakeGame game;
    std::unique_ptr<LogPipe> log;
};
