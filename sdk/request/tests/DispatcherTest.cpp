// The dispatcher against the local server, with the core's hooks: requests run on the net
// thread while the test's main thread, the game's UI thread, runs the Qt event loop.
#include "RequestHarness.h"

#include "base_model.h"
#include "init_parameters.h"
#include "order_model.h"
#include "request_builders.h"
#include "request_hooks.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "web_verify_handoff.h"

#include <thread>

using DispatcherTest = RequestTest;

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The web-verification window's stand-in: on the UI thread it records what it was asked to
// show, stores the result it is given (none for a window closed without one) and closes.
struct VerifyWindow
{
    void install(CTolvImp &core)
    {
        core.SetWebVerifyShower([this](const std::u16string &url, const std::string &ticket) {
            shown.push_back(url);
            tickets.push_back(ticket);
            onUiThread = std::this_thread::get_id() == uiThread;
            if (!result.empty())
                WebVerifyHandoff::Instance().SetResult(result);
            WebVerifyHandoff::Instance().Notify();
            return true;
        });
    }

    std::string result;
    std::vector<std::u16string> shown;
    std::vector<std::string> tickets;
    std::thread::id uiThread = std::this_thread::get_id();
    bool onUiThread = false;
};

} // namespace

TEST_F(DispatcherTest, BuildsTheUrlAndBodyFromPathAndParameters)
{
    struct Case
    {
        const char *name;
        bool use_get;
        std::vector<std::string> path;
        RequestParams params;
        QByteArray query;
        QByteArray body;
    };
    const Case cases[] = {
        {"get-after-a-path-with-a-query", true, {"api/build?un=QUJD"}, {{"a", "1"}}, "un=QUJD&a=1", ""},
        {"post-extra-info-in-the-url", false, {"api/build"},
         {{"b", "x y"}, {"_cloud_extra_base64", "e30="}, {"a", "1"}}, "_cloud_extra_base64=e30%3D",
         "a=1&b=x+y"},
        {"get-extra-info-first", true, {"api/build"}, {{"a", "1"}, {"_cloud_extra_base64", "e30="}},
         "_cloud_extra_base64=e30%3D&a=1", ""},
        {"names-in-byte-order", false, {"api", "build"}, {{"b", "2"}, {"B", "1"}, {"a", "3"}}, "",
         "B=1&a=3&b=2"},
        {"no-empty-body-item", false, {"api/build"}, {{"_cloud_extra_base64", "e30="}},
         "_cloud_extra_base64=e30%3D", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.script(c.use_get ? "GET" : "POST", "/tolv/api/build", reply(200, R"({"ticket":"t"})"));
        EXPECT_EQ(send(c.path, c.params, c.use_get).code, 0);
        const QList<DevServer::Request> requests = server.requestsTo("/tolv/api/build");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, c.use_get ? "GET" : "POST");
        EXPECT_EQ(requests[0].query, c.query);
        EXPECT_EQ(requests[0].body, c.body);
        EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

TEST_F(DispatcherTest, OutcomesOfTheReply)
{
    struct Case
    {
        const char *name;
        bool httpDns;
        std::vector<DevServer::Reply> replies;
        int code;
        std::string reason;
        std::string ticket;
        int requests;
    };
    const QByteArray record = R"({"ticket":"abc"})";
    const QByteArray second = R"({"ticket":"second"})";
    const QByteArray envelope = R"({"code":1304,"reason":"locked"})";
    const Case cases[] = {
        {"200", false, {reply(200, record)}, 0, kReasonSuccess, "abc", 1},
        {"201", false, {reply(201, record)}, 0, kReasonSuccess, "abc", 1},
        {"200-not-json", false, {reply(200, "<html>")}, -2, kReasonParseError, "", 1},
        {"400-envelope", false, {reply(400, envelope)}, 1304, "locked", "", 1},
        {"503-envelope-read", false, {reply(503, R"({"code":1500,"reason":"busy"})")}, 1500, "busy", "", 1},
        {"503-resent-through-httpdns", true, {reply(503, "busy"), reply(200, second)}, 0,
         kReasonSuccess, "second", 2},
        {"200-not-json-resent", true, {reply(200, "<html>"), reply(200, second)}, 0, kReasonSuccess,
         "second", 2},
        {"resent-once-only", true, {reply(400, "<html>"), reply(400, "<html>")}, -2,
         kReasonParseError, "", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        if (c.httpDns)
            resolveTo(QStringLiteral("127.0.0.1"));
        else
            withoutHttpDns();
        for (const DevServer::Reply &scripted : c.replies)
            server.script("POST", "/tolv/api/outcome", scripted);
        log->lines();
        const UserTicketResponse result = send({"api/outcome"}, {{"a", "1"}});
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.ticket, c.ticket);
        EXPECT_EQ(LastServiceCode.load(), c.code);
        EXPECT_EQ(LastTransportCode.load(), 0);
        EXPECT_EQ(server.requestsTo("/tolv/api/outcome").size(), c.requests);
        if (std::string(c.name) == "200-not-json") {
            const std::vector<std::string> lines = log->lines();
            EXPECT_TRUE(logged(lines, "reply not OK \n<html>"));
            EXPECT_TRUE(logged(lines, "reply not OK\n<html>"));
        }
    }
}

TEST_F(DispatcherTest, AResetConnectionIsResentOnceOnTheHttpDnsAddress)
{
    resolveTo(QStringLiteral("127.0.0.2"));
    DevServer::Reply reset;
    reset.reset = true;
    server.script("POST", "/tolv/api/reset", reset);
    server.script("POST", "/tolv/api/reset", reply(400, R"({"code":1304,"reason":"second"})"), 1,
                  QStringLiteral("127.0.0.2"));

    const auto serverApiRecords = [&] {
        int count = 0;
        for (const SlotCall &call : game.callsOf(25))
            count += call.arguments[0] == "server_api";
        return count;
    };
    drainUiThread();
    const int before = serverApiRecords(); // init's own requests are recorded too
    const UserTicketResponse result = send({"api/reset"}, {{"a", "1"}});
    EXPECT_EQ(result.code, 1304) << "the second outcome stands";
    EXPECT_EQ(result.reason, "second");
    const QList<DevServer::Request> requests = server.requestsTo("/tolv/api/reset");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].local, "127.0.0.2");
    EXPECT_EQ(requests[1].header("Host"), requests[0].header("Host"));
    EXPECT_EQ(requests[1].sni, "localhost");
    EXPECT_TRUE(pump([&] { return serverApiRecords() >= before + 2; }));
    drainUiThread();
    EXPECT_EQ(serverApiRecords(), before + 2);
}

// A payment (or an order's creation) that may have reached the service is never sent again: after
// a lost reply, a 5xx or a body that is not the service's, its caller reads the order instead.
TEST_F(DispatcherTest, APaymentThatMayHaveArrivedIsNotResentThroughHttpDns)
{
    resolveTo(QStringLiteral("127.0.0.1"));
    DevServer::Reply reset;
    reset.reset = true;
    const struct
    {
        const char *name;
        DevServer::Reply answer;
    } cases[] = {{"reset", reset}, {"503", reply(503, "busy")}, {"not json", reply(200, "<html>")}};
    const QByteArray path = "/tolv/games/" + QByteArray::fromStdString(GetInitParameters().game_id)
                            + "/orders/o-1/payments/ecard";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.script("GET", path, c.answer, 2);
        ApplyEcardOrMcPointPayResponse2 result;
        onNetThread([&] {
            RequestPayment(result, "d-1", "t-1", "o-1", "pw", "", "", "", "", {}, "ecard");
        });
        EXPECT_EQ(server.requestsTo(path).size(), 1);
        EXPECT_NE(result.code, 0);
    }
}

// Without a service address nothing goes out: the path's first segment is no host name.
TEST_F(DispatcherTest, WithoutAServiceAddressNothingIsSent)
{
    const std::size_t before = server.requests().size();
    UserTicketResponse record;
    RequestHeaders headers;
    onNetThread([&] {
        SendServiceRequest(&record, headers, {"api/users", "x"}, {{"token", "t"}}, true,
                           kRequestTimeoutMs, false, "localhost/");
    });
    EXPECT_EQ(record.code, -1);
    EXPECT_EQ(record.reason, kReasonNetwork);
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_TRUE(logged(log->lines(), "request refused, no service address: api/users"));
}

TEST_F(DispatcherTest, AHeldReplyTimesOutAsNetworkError)
{
    withoutHttpDns();
    server.script("POST", "/tolv/api/held", reply(200, R"({"ticket":"late"})", {}, "held"));
    const UserTicketResponse result = send({"api/held"}, {}, false, 1000);
    server.release(QStringLiteral("held"));
    EXPECT_EQ(result.code, -3);
    EXPECT_EQ(result.reason, kReasonNetwork);
    EXPECT_EQ(LastTransportCode.load(), 28);
    EXPECT_EQ(LastServiceCode.load(), -3);
}

TEST_F(DispatcherTest, Code1311ClearsTheStoredDevice)
{
    Device device;
    device.id = "device-1";
    device.key = "000102030405060708090a0b0c0d0e0f";
    ASSERT_TRUE(SaveDevice(device));
    server.script("POST", "/tolv/api/device", reply(400, R"({"code":1311,"reason":"invalid device"})"));
    EXPECT_EQ(send({"api/device"}, {}).code, 1311);
    Device stored;
    EXPECT_FALSE(LoadDeviceFromStorage(stored));
}

TEST_F(DispatcherTest, Code1314ShowsTheNoticeOnceOnTheUiThread)
{
    std::vector<std::string> notices;
    bool onUiThread = false;
    RequestHooks hooks = CurrentRequestHooks();
    hooks.showMessageAndLogout = [&, ui = std::this_thread::get_id()](const std::string &reason) {
        notices.push_back(reason);
        onUiThread = std::this_thread::get_id() == ui;
    };
    InstallRequestHooks(hooks);
    server.script("POST", "/tolv/api/ended", reply(400, R"({"code":1314,"reason":"signed in elsewhere"})"));

    const UserTicketResponse result = send({"api/ended"}, {});
    EXPECT_EQ(result.code, 1314);
    EXPECT_EQ(result.reason, "signed in elsewhere");
    drainUiThread();
    EXPECT_EQ(notices, std::vector<std::string>{"signed in elsewhere"});
    EXPECT_TRUE(onUiThread);
}

TEST_F(DispatcherTest, WebVerificationOnlyForTrustedPages)
{
    const std::string api = origin().toStdString();
    struct Case
    {
        const char *name;
        std::string url;
        std::string result; // what the page hands back; empty: closed without one
        bool shown;
        int code;
        std::string ticket;
    };
    const std::string verified = R"({"ticket":"verified"})";
    const Case cases[] = {
        {"api-host-verified", api + "/tolv/page/verify?s=1", verified, true, 0, "verified"},
        {"api-host-closed", api + "/tolv/page/verify", "", true, 1351, ""},
        {"extra-host", "https://verify.example/check", verified, true, 0, "verified"},
        {"unreadable-result", api + "/tolv/page/verify", "not json", true, 1351, ""},
        {"non-ascii-address", api + "/tolv/page/验证?名=值", verified, true, 0, "verified"},
        {"http", "http://localhost:" + std::to_string(server.httpsPort()) + "/tolv/page/verify",
         verified, false, 1351, ""},
        {"foreign-host", "https://evil.example/tolv/page/verify", verified, false, 1351, ""},
        {"look-alike-host", "https://localhost.evil.example/verify", verified, false, 1351, ""},
        {"user-info-trick", "https://localhost@evil.example/verify", verified, false, 1351, ""},
        {"not-a-url", "https://", verified, false, 1351, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VerifyWindow window;
        window.result = c.result;
        window.install(core);
        QJsonObject envelope{{"code", 1351},
                             {"reason", "verify please"},
                             {"verify_url", QString::fromStdString(c.url)},
                             {"two_step_verify_ticket", "step-ticket"}};
        server.script("POST", "/tolv/api/verify", reply(400, json(envelope)));
        const UserTicketResponse result = send({"api/verify"}, {});
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.reason, c.code == 1351 ? "verify please" : kReasonSuccess);
        EXPECT_EQ(result.ticket, c.ticket);
        EXPECT_EQ(LastServiceCode.load(), c.code);
        if (c.shown) {
            ASSERT_EQ(window.shown.size(), 1u);
            EXPECT_EQ(window.shown[0], Utf8ToWString(c.url)) << "the address arrives intact";
            EXPECT_EQ(window.tickets[0], "step-ticket");
            EXPECT_TRUE(window.onUiThread);
        } else {
            EXPECT_TRUE(window.shown.empty());
        }
    }
}

TEST_F(DispatcherTest, WebVerificationOnTheUiThreadReturnsAtOnce)
{
    VerifyWindow window;
    window.result = R"({"ticket":"verified"})";
    window.install(core);
    QJsonObject envelope{{"code", 1351},
                         {"reason", "verify please"},
                         {"verify_url", origin() + "/tolv/page/verify"}};
    server.script("POST", "/tolv/api/verify", reply(400, json(envelope)));
    UserTicketResponse result;
    RequestHeaders headers;
    AddFormContentType(headers);
    SendServiceRequest(&result, headers, {"api/verify"}, {}, false, kRequestTimeoutMs);
    EXPECT_EQ(result.code, 1351);
    EXPECT_EQ(result.reason, "verify please");
    EXPECT_TRUE(window.shown.empty());
    EXPECT_TRUE(logged(log->lines(), "web verification skipped"));
}

TEST_F(DispatcherTest, TheLogHoldsNoCredential)
{
    const std::vector<std::string> secrets = {"Pa55word", "T0kenValue", "Tick3tValue",
                                              "845126",   "0a1b2c3d4e", "Sso7oken"};
    server.script("POST", "/tolv/api/login",
                  reply(200, R"({"token":"T0kenValue","ticket":"Tick3tValue","user":{"sso_token":"Sso7oken"}})"));
    server.script("GET", "/tolv/api/code", reply(400, R"({"code":1304,"reason":"ticket=Tick3tValue"})"));
    send({"api/login?un=UGE1NXdvcmQ="},
         {{"password", "Pa55word"}, {"token", "T0kenValue"}, {"sms_code", "845126"},
          {"params", "0a1b2c3d4e"}, {"mcount_app_key", "0a1b2c3d4e"}});
    send({"api/code"}, {{"ticket", "Tick3tValue"}, {"smscode", "845126"}}, true);
    const std::vector<std::string> lines = log->lines();
    ASSERT_TRUE(logged(lines, "[request]body"));
    ASSERT_TRUE(logged(lines, "[request]reply"));
    for (const std::string &secret : secrets)
        EXPECT_FALSE(logged(lines, secret)) << secret;
}

TEST_F(DispatcherTest, HttpGetWithRetry)
{
    withoutHttpDns();
    server.script("GET", "/files/icon.png", reply(200, "PNG bytes"));
    server.script("GET", "/files/missing.png", reply(404, "missing"));
    server.script("GET", "/files/to-file", reply(302, "", {{"Location", "file:///etc/hostname"}}));
    const auto get = [&](const std::string &url, std::string &body) {
        bool ok = false;
        onNetThread([&] { ok = HttpGetWithRetry(url, body); });
        return ok;
    };
    std::string body;
    EXPECT_TRUE(get(origin().toStdString() + "/files/icon.png", body));
    EXPECT_EQ(body, "PNG bytes");
    body.clear();
    EXPECT_FALSE(get(origin().toStdString() + "/files/missing.png", body));

    QFile hostname(QStringLiteral("/etc/hostname"));
    const QByteArray local = hostname.open(QIODevice::ReadOnly) ? hostname.readAll().trimmed() : "";
    for (const std::string &url : {std::string("file:///etc/hostname"), origin().toStdString() + "/files/to-file"}) {
        SCOPED_TRACE(url);
        body.clear();
        EXPECT_FALSE(get(url, body));
        EXPECT_TRUE(local.isEmpty() || body.find(local.toStdString()) == std::string::npos);
        EXPECT_EQ(body, "");
    }

    resolveTo(QStringLiteral("127.0.0.2"));
    DevServer::Reply reset;
    reset.reset = true;
    server.script("GET", "/files/reset.png", reset);
    server.script("GET", "/files/reset.png", reply(200, "second"), 1, QStringLiteral("127.0.0.2"));
    body.clear();
    EXPECT_TRUE(get(origin().toStdString() + "/files/reset.png", body));
    EXPECT_EQ(body, "second");
    EXPECT_EQ(server.requestsTo("/files/reset.png").size(), 2);
}
