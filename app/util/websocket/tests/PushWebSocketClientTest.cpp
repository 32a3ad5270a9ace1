/*
 * Runs the push client against a local TLS server and compares both ends: the client's signals,
 * state and log lines with the server's record of each connection's pings, texts and close code.
 * The fixture starts the server and fetches tokens, and spinUntil keeps the event loop turning
 * while a condition is polled. Most clients get a number source that returns 0, which makes their
 * reconnects immediate. The last test needs no server and hands frames directly to the client's
 * slot.
 */
#include "PushWebSocketClient.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "http.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;
using ws::PushWebSocketClient;

// Runs the event loop until `done` holds (checked as events arrive); false if it never does.
template <class Predicate>
bool spinUntil(Predicate done)
{
    // A condition that already holds needs no event loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Polling every 2 ms also catches changes that raise no Qt event here, such as a new entry in
    // the server's record.
    check.start(2);
    guard.start(20000);
    loop.exec();
    // Asked again because either timer may have ended the loop; the condition decides the result,
    // not the timer.
    return done();
}

json postJson(const std::string &url, const json &body, const std::string &cookie = {})
{
    HTTP http;
    std::string reply;
    HTTP::HeaderList headers{"Content-Type: application/json"};
    if (!cookie.empty())
        headers.push_back("Cookie: sid=" + cookie);
    EXPECT_TRUE(http.post(url, headers, body.dump(), reply, false));
    // Without exceptions, a reply that is not JSON comes back as a discarded value.
    return json::parse(reply, nullptr, false);
}

class PushClientTest : public ::testing::Test
{
protected:
    // The server is a member of the fixture, so each test has its own and connection indexes start
    // at 0. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        HTTP::globalInit();
        ASSERT_TRUE(server.startWithSettings(
            {QStringLiteral("webapi"), QStringLiteral("sdkaccount"), QStringLiteral("pushgateway")}))
            << server.errorString().toStdString();
    }

    std::string https(const QString &path) { return server.httpsUrl(path, kHost).toStdString(); }

    // A websocket token of a signed-in session, as the web API issues it.
    QString wsToken()
    {
        // Three steps: the account login yields a data object, the app login turns it into a
        // session id, and that id, sent as a cookie, obtains the token.
        const json sauth = postJson(https("/b27/sdk/login"),
                                    {{"app_id", "k3m9q2x7v5n8w4ta-g-b27"},
                                     {"account", "player@example.org"},
                                     {"password", "player-pass-1"}})["data"];
        // The account data travels as JSON text inside a string field, hence dump() and not a
        // nested object.
        const json login = postJson(https("/app/v1/login"),
                                    {{"sauth_json", sauth.dump()}, {"state", ""}});
        HTTP http;
        std::string reply;
        EXPECT_TRUE(http.get(https("/app/v1/login/ws_token"),
                             {"Cookie: sid=" + login["data"]["sid"].get<std::string>()}, reply));
        return QString::fromStdString(json::parse(reply)["data"]["ws_token"].get<std::string>());
    }

    QString gatewayUrl(const QString &token, const DevServer &on)
    {
        // The token must be the last arg(). Encoded, "a+b" is "a%2Bb", and a later arg() would
        // take its "%2" for a place marker.
        return QStringLiteral("wss://%1:%2/ws?token=%3")
            .arg(kHost)
            .arg(on.httpsPort())
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(token)));
    }

    // Asks the server anew on each call. Closed connections stay in the list in their old place,
    // so index 0 is the first one opened even after a reconnect.
    QJsonArray connections()
    {
        return server.command({{"cmd", "pushgateway.connections"}})["connections"].toArray();
    }

    // An index past the end gives an empty object, so a poll may ask for a connection before it is
    // recorded.
    QJsonObject connection(int index) { return connections().at(index).toObject(); }

    // The text is sent as it stands, which lets tests push frames that are not JSON.
    void push(const QString &text)
    {
        server.command({{"cmd", "pushgateway.push"}, {"text", text}});
    }

    // Connects and waits for the open.
    void open(PushWebSocketClient &client)
    {
        // The spy has to exist before connectTo, or an early open could be missed. A failed ASSERT
        // here leaves only this helper, not the calling test.
        QSignalSpy connected(&client, &PushWebSocketClient::sigConnected);
        client.connectTo(gatewayUrl(wsToken(), server));
        ASSERT_TRUE(connected.wait(20000));
    }

    // The acknowledged ids in order of arrival; a message without an id appears as an empty
    // string.
    static std::vector<std::string> acknowledged(const QJsonObject &record)
    {
        std::vector<std::string> ids;
        for (const QJsonValue &text : record["texts"].toArray()) {
            const json ack = json::parse(text.toString().toStdString());
            EXPECT_EQ(ack["msg_type"], 1);
            ids.push_back(ack["data"]["message_id"]);
        }
        return ids;
    }

    static inline const QString kHost = QStringLiteral("127.0.0.1");
    DevServer server;
};

struct Received
{
    std::vector<std::pair<WsPushDataType::WsBasicMsg, json>> messages;

    void connect(PushWebSocketClient &client)
    {
        // There is no context object, so the connection lasts as long as the client; this object
        // has to be there whenever a message arrives.
        QObject::connect(&client, &PushWebSocketClient::sigWsReceived,
                         [this](const WsPushDataType::WsBasicMsg &msg, const json &data) {
                             messages.emplace_back(msg, data);
                         });
    }
    bool has(const QString &msg) const
    {
        for (const auto &m : messages) {
            if (m.first.msg == msg)
                return true;
        }
        return false;
    }
};

TEST_F(PushClientTest, HandshakeCarriesTheTokenAsEncoded)
{
    PushWebSocketClient client(nullptr, [] { return 0u; });
    QSignalSpy connected(&client, &PushWebSocketClient::sigConnected);
    const QString token = QStringLiteral("a+b&c#d e");
    client.connectTo(gatewayUrl(token, server));
    ASSERT_TRUE(connected.wait(20000));
    // The client can see the open before the server's record shows it, hence the poll.
    ASSERT_TRUE(spinUntil([&] { return connections().size() == 1; }));
    // The raw query shows that the client neither decoded nor encoded the token again: "+" stays
    // "%2B", "&" stays "%26", "#" stays "%23" and the space "%20". A bare "&" or "#" would have
    // cut the token short.
    EXPECT_EQ(connection(0)["query"].toString(), QStringLiteral("token=a%2Bb%26c%23d%20e"));
    EXPECT_EQ(connection(0)["token"].toString(), token) << "the server reads back the same token";
    EXPECT_EQ(client.state(), PushWebSocketClient::Connected);
}

TEST_F(PushClientTest, EnvelopesAreFilteredDeduplicatedAndAcknowledged)
{
    PushWebSocketClient client(nullptr, [] { return 0u; });
    Received received;
    received.connect(client);
    open(client);
    LogCapture log;
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch()); // ids unique per run
    // What becomes of each: the three empty frames leave no trace; "no-ack" is delivered but, with
    // event 0, not acknowledged; "ack" is both; "repeat" has the same id and is dropped. The two
    // without an id are both delivered, as an empty id is no repeat. The broken frame and the one
    // with a text for its code give one error line each.
    const QStringList texts = {
        "{}", "[]", "null",
        R"({"code":200,"event_type":0,"msg":"no-ack","message_id":"a)" + run + R"(","data":{"k":1}})",
        R"({"code":200,"event_type":7,"msg":"ack","message_id":"b)" + run + R"(","data":null})",
        R"({"code":200,"event_type":7,"msg":"repeat","message_id":"b)" + run + R"("})",
        R"({"code":200,"event_type":7,"msg":"no-id"})",
        R"({"code":200,"event_type":7,"msg":"no-id"})",
        "not json",
        R"({"code":"200","event_type":7,"msg":"wrong-type","message_id":"c)" + run + R"("})",
        R"({"code":200,"event_type":7,"msg":"last","message_id":"d)" + run + R"("})"};
    for (const QString &text : texts)
        push(text);
    // Frames of one connection arrive in order, so once "last" is in, all the others have been
    // handled.
    ASSERT_TRUE(spinUntil([&] { return received.has("last"); }));

    std::vector<std::string> seen;
    for (const auto &[msg, data] : received.messages)
        seen.push_back(msg.msg.toStdString());
    EXPECT_EQ(seen, (std::vector<std::string>{"no-ack", "ack", "no-id", "no-id", "last"}));
    EXPECT_EQ(received.messages[0].second, json::parse(R"({"k":1})"));
    // A data key that is null and one that is absent both arrive as JSON null.
    EXPECT_TRUE(received.messages[1].second.is_null());
    EXPECT_TRUE(received.messages[2].second.is_null());
    EXPECT_EQ(received.messages[1].first.message_id, "b" + run);

    const std::string b = ("b" + run).toStdString(), d = ("d" + run).toStdString();
    // Acknowledgements reach the server later than the signals reach this test. Four are due: one
    // for "ack", two with an empty id and one for "last".
    ASSERT_TRUE(spinUntil([&] { return connection(0)["texts"].toArray().size() == 4; }));
    EXPECT_EQ(acknowledged(connection(0)), (std::vector<std::string>{b, "", "", d}));
    EXPECT_EQ(log.count("repeat message with msgid=" + b + ", msg="), 1) << log.text();
    EXPECT_EQ(log.lines(spdlog::level::err).size(), 2u) << log.text();
    for (const auto &line : log.lines(spdlog::level::err))
        EXPECT_EQ(line.function, "ws::PushWebSocketClient::onTextMessageReceived");

    // After a reconnect the same id is still a repeat.
    server.command({{"cmd", "pushgateway.close"}, {"code", 1000}});
    // The closed connection still counts, so two means the old and the new one. The client must
    // also have seen the open before the test goes on.
    ASSERT_TRUE(spinUntil([&] { return connections().size() == 2 && client.state() == PushWebSocketClient::Connected; }));
    push(R"({"code":200,"event_type":7,"msg":"again","message_id":"b)" + run + R"("})");
    push(R"({"code":200,"event_type":7,"msg":"after","message_id":"e)" + run + R"("})");
    // "again" was sent first, so the arrival of "after" proves that it was dropped and is not
    // merely late.
    ASSERT_TRUE(spinUntil([&] { return received.has("after"); }));
    EXPECT_FALSE(received.has("again"));
    ASSERT_TRUE(spinUntil([&] { return connection(1)["texts"].toArray().size() == 1; }));
    EXPECT_EQ(acknowledged(connection(1)), (std::vector<std::string>{("e" + run).toStdString()}));
}

TEST_F(PushClientTest, OnlyThePongOfTheTimedPingIsAnswered)
{
    PushWebSocketClient client(nullptr, [] { return 0u; });
    Received received;
    received.connect(client);
    open(client);

    // Withheld pongs change nothing.
    server.command({{"cmd", "pushgateway.pongs"}, {"on", false}});
    client.onWsPing();
    // The server must have the ping before pongs are switched on again; one still under way would
    // be answered and upset the count.
    ASSERT_TRUE(spinUntil([&] { return connection(0)["pings"].toArray().size() == 1; }));
    server.command({{"cmd", "pushgateway.pongs"}, {"on", true}});

    client.onWsPing();
    // Three pings: the unanswered one, the second one, and the one its pong sets off. The pong of
    // that third ping must not cause a fourth, or the two sides would go on without end.
    ASSERT_TRUE(spinUntil([&] { return connection(0)["pings"].toArray().size() == 3; }));
    // A marker through the same connection: once its acknowledgement is in, every ping that the
    // pongs could have caused has arrived before it.
    push(R"({"code":200,"event_type":7,"msg":"marker"})");
    ASSERT_TRUE(spinUntil([&] { return connection(0)["texts"].toArray().size() == 1; }));
    const QJsonArray pings = connection(0)["pings"].toArray();
    ASSERT_EQ(pings.size(), 3);
    const json first = json::parse(pings[0].toString().toStdString());
    const json timed = json::parse(pings[1].toString().toStdString());
    const json afterPong = json::parse(pings[2].toString().toStdString());
    // The first ping got no pong, so neither it nor the second has a "last_time"; each holds a
    // single key.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(timed["x_request_time"].is_number_integer());
    EXPECT_EQ(timed.size(), 1u);
    // The follow-up ping hands back the request time of the ping whose pong it answers.
    EXPECT_EQ(afterPong["last_time"], timed["x_request_time"]);
    EXPECT_GE(afterPong["x_request_time"].get<qint64>(), timed["x_request_time"].get<qint64>());
    EXPECT_EQ(pings[2].toString().toStdString(), afterPong.dump()) << "compact, keys in order";
}

TEST_F(PushClientTest, ReconnectDelaysFollowTheSchedule)
{
    LogCapture log;
    // The source returns 13501, and 13501 modulo 9001 is 4500, the short delay expected below.
    PushWebSocketClient client(nullptr, [] { return 9001u + 4500u; });
    client.connectTo(QStringLiteral("wss://127.0.0.1:1/ws?token=x")); // not Idle from here
    // No event loop runs here, so neither a failed connection nor a reconnect timer can step in;
    // the count comes from these 23 calls alone.
    for (int i = 0; i < 23; ++i)
        client.tryReconnect();
    std::vector<std::string> delays;
    for (const auto &line : log.lines(spdlog::level::info)) {
        if (line.function == "ws::PushWebSocketClient::tryReconnect")
            delays.push_back(line.text);
    }
    // The schedule by attempt: 1 to 11 use the short delay from the number source, 12 to 21 wait
    // five minutes, and from 22 on it is an hour. 11 + 10 + 2 makes the 23 calls.
    std::vector<std::string> expected(11, "tryReconnect after 4500 ms.");
    expected.insert(expected.end(), 10, "tryReconnect after 300000 ms.");
    expected.insert(expected.end(), 2, "tryReconnect after 3600000 ms.");
    EXPECT_EQ(delays, expected);
    EXPECT_EQ(client.retryCount(), 23);

    client.close();
    client.tryReconnect();
    EXPECT_EQ(client.retryCount(), 23) << "nothing is scheduled while idle";
}

TEST_F(PushClientTest, ServerCloseReconnectsAndAnOpenResetsTheCount)
{
    PushWebSocketClient client(nullptr, [] { return 0u; });
    QSignalSpy disconnected(&client, &PushWebSocketClient::sigDisconnected);
    // Connected before open(), so this spy counts the first open as well as the one after the
    // reconnect.
    QSignalSpy connected(&client, &PushWebSocketClient::sigConnected);
    open(client);
    server.command({{"cmd", "pushgateway.close"}, {"code", 1001}});
    ASSERT_TRUE(spinUntil([&] { return connected.size() == 2; }));
    EXPECT_EQ(disconnected.size(), 1);
    // The reconnect had raised the count; the second open set it back.
    EXPECT_EQ(client.retryCount(), 0);
    EXPECT_EQ(connections().size(), 2);
    EXPECT_TRUE(spinUntil([&] { return connection(0)["close_code"].toInt() == 1001; }));
}

TEST_F(PushClientTest, CloseThenTheDropDoesNotReconnect)
{
    LogCapture log;
    PushWebSocketClient client(nullptr, [] { return 0u; });
    QSignalSpy disconnected(&client, &PushWebSocketClient::sigDisconnected);
    open(client);
    client.close();
    ASSERT_TRUE(disconnected.wait(20000));
    // The server notes the end on its own time, so its record is polled before the close code is
    // read.
    ASSERT_TRUE(spinUntil([&] { return connection(0)["open"] == false; }));
    EXPECT_EQ(connection(0)["close_code"].toInt(), 1000);
    EXPECT_EQ(client.state(), PushWebSocketClient::Idle);
    // With a delay of 0 a reconnect would have been logged by now, so its absence means that
    // close() prevented it.
    EXPECT_EQ(log.count("tryReconnect after"), 0) << log.text();

    // The next address opens as usual, and the old connection's end does not disturb it.
    QSignalSpy connected(&client, &PushWebSocketClient::sigConnected);
    client.connectTo(gatewayUrl(wsToken(), server));
    ASSERT_TRUE(connected.wait(20000));
    EXPECT_EQ(connections().size(), 2);
    client.connectTo(gatewayUrl(QStringLiteral("other"), server));
    EXPECT_TRUE(log.contains("websocket is valid already."));
}

TEST_F(PushClientTest, ServerWithAnotherCaFailsAndSchedulesAReconnect)
{
    DevServer stranger; // its own CA, which the client does not trust
    ASSERT_TRUE(stranger.start({QStringLiteral("--roles"), QStringLiteral("pushgateway")}));
    LogCapture log;
    PushWebSocketClient client(nullptr, [] { return 0u; });
    QSignalSpy connected(&client, &PushWebSocketClient::sigConnected);
    client.connectTo(gatewayUrl(QStringLiteral("t"), stranger));
    // The failed handshake has to end in a scheduled retry, just as a dropped connection does.
    ASSERT_TRUE(spinUntil([&] { return log.contains("tryReconnect after 0 ms."); })) << log.text();
    EXPECT_TRUE(log.contains("ws error=")) << log.text();
    EXPECT_EQ(connected.size(), 0);
    // Ends the retries, which would otherwise follow each other without a pause.
    client.close();
    // TLS fails before the websocket request is sent, so the stranger has no connection on record
    // and never sees the token.
    EXPECT_TRUE(stranger.command({{"cmd", "pushgateway.connections"}})["connections"].toArray().isEmpty());
}

TEST_F(PushClientTest, EmptyAddressIsRefused)
{
    LogCapture log;
    PushWebSocketClient client;
    client.connectTo(QString());
    // One error line and a state still Idle: the call ends there and no retry is set up.
    ASSERT_EQ(log.lines(spdlog::level::err).size(), 1u);
    EXPECT_EQ(log.lines(spdlog::level::err)[0].text, "url empty");
    EXPECT_EQ(log.lines(spdlog::level::err)[0].function, "ws::PushWebSocketClient::connectTo");
    EXPECT_EQ(client.state(), PushWebSocketClient::Idle);
}

// The frame that once ended the client (a copy and a dump of a payload nested 100,000 deep):
// dropped with one error line, and the payloads within the limit still pass.
TEST(PushClientFrames, DeeplyNestedPayloadsAreDroppedAndShallowOnesPass)
{
    // A depth of 3 gives "[[[]]]".
    const auto nested = [](int depth) {
        return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    };
    // Nothing is connected. The slot is called directly, so the results are there as soon as each
    // call returns.
    PushWebSocketClient client;
    Received received;
    received.connect(client);
    LogCapture log;
    client.onTextMessageReceived(QString::fromStdString(
        R"({"code":200,"event_type":0,"msg":"deep","data":)" + nested(100000) + "}"));
    // 63 arrays inside the envelope's object make 64 levels, which still pass.
    client.onTextMessageReceived(QString::fromStdString(
        R"({"code":200,"event_type":0,"msg":"deep-enough","data":)" + nested(63) + "}"));
    // Found by fuzzing: a floating number beyond an int was converted with undefined behaviour.
    client.onTextMessageReceived(R"({"code":200,"event_type":3.5e45,"msg":"huge","data":{"k":1}})");
    // A fraction that fits is cut toward zero, 7.9 to 7, whereas 3.5e45 fits no int and costs the
    // whole message.
    client.onTextMessageReceived(R"({"code":200,"event_type":7.9,"msg":"truncated","data":{"k":1}})");
    ASSERT_EQ(received.messages.size(), 2u);
    EXPECT_EQ(received.messages[0].first.msg, "deep-enough");
    EXPECT_EQ(received.messages[0].second.dump(), nested(63));
    EXPECT_EQ(received.messages[1].first.event_type, 7);
    const auto errors = log.lines(spdlog::level::err);
    ASSERT_EQ(errors.size(), 2u) << log.text();
    EXPECT_EQ(errors[0].text, "ws message is not JSON, dropped");
    // rfind with position 0 only matches at the start, so this is a prefix check.
    EXPECT_EQ(errors[1].text.rfind("ws message dropped: [json.exception.out_of_range.406]", 0), 0u)
        << errors[1].text;
}

} // namespace
