/*
 * Runs XmlRpcClient against a real HTTP server that the whole suite shares and that is reset
 * before each test. A test first scripts the server's answer to a method, then sends the call and
 * turns the event loop until the call object has deleted itself, and last checks the Outcome its
 * handlers filled. Where timing matters, the script holds an answer under a name until the test
 * releases it. What the server recorded of the requests is compared as well, so both directions
 * are covered.
 */
#include "XmlRpcClient.h"

#include "DevServer.h"
#include "QtPrinters.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using platform::XmlRpcClient;
using namespace std::chrono_literals;

namespace {

// Upper bound for one wait, in milliseconds. The waits return as soon as their condition holds, so
// only a failing test takes this long.
constexpr int kWaitMs = 30000;

// Equal values of equal types, all the way down (QVariant's own == converts numbers).
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Settles number types before == can convert them: an int 7 and a qlonglong 7 differ here.
    if (a.userType() != b.userType())
        return false;
    // Lists and maps are walked by hand, because == on the whole container would compare the
    // elements with conversion again.
    if (a.userType() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i]))
                return false;
        }
        return true;
    }
    if (a.userType() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // keys() comes in sorted order, so equal lists mean equal key sets, and each lookup below
        // finds its key.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    return a == b;
}

// What one call handed on.
struct Outcome
{
    // Counters rather than flags, so that a second delivery for the same call shows.
    int replies = 0;
    int faults = 0;
    QVariant result;
    int code = 0;
    QString message;
    QString tag;
    QThread *thread = nullptr;

    bool done() const { return replies + faults > 0; }
};

class XmlRpcClientTest : public ::testing::Test
{
protected:
    // Starting the server once saves a start per test; in return tests share it and must not rely
    // on what an earlier one left there.
    static void SetUpTestSuite()
    {
        server = new DevServer;
        ASSERT_TRUE(server->start({QStringLiteral("--roles"), QStringLiteral("aria2rpc")}))
            << server->errorString().toStdString();
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // Tests compare the exact number of recorded calls, which works only if those of earlier tests
    // are gone.
    void SetUp() override { server->command({{"cmd", "aria2rpc.reset"}}); }

    static QUrl rpcUrl() { return QUrl(server->httpUrl(QStringLiteral("/rpc"))); }

    // The reply has to be scripted before the call it is meant for; `count` says how many calls it
    // serves.
    static void script(const QString &method, const QJsonObject &reply, int count = 1)
    {
        server->command({{"cmd", "aria2rpc.script"},
                         {"method", method},
                         {"reply", reply},
                         {"count", count}});
    }

    static QJsonArray calls(const QString &method = {})
    {
        // Without a method name the request carries no filter, which is how the secret test gets
        // the calls of three methods in one list.
        QJsonObject message{{"cmd", "aria2rpc.calls"}};
        if (!method.isEmpty())
            message.insert(QStringLiteral("method"), method);
        return server->command(message).value(QStringLiteral("calls")).toArray();
    }

    // Sends one call whose handlers fill `outcome`.
    static QObject *send(XmlRpcClient &client, const QString &method, const QVariantList &params,
                         QObject *context, Outcome &outcome, const QString &tag = {})
    {
        // Both handlers hold `outcome` by reference, so it has to live until they have run or the
        // context is gone.
        return client.call(
            method, params, context,
            [&outcome](QVariant &result) {
                ++outcome.replies;
                outcome.result = result;
                outcome.thread = QThread::currentThread();
            },
            [&outcome](int code, const QString &message, const QString &tag) {
                ++outcome.faults;
                outcome.code = code;
                outcome.message = message;
                outcome.tag = tag;
                outcome.thread = QThread::currentThread();
            },
            tag);
    }

    static Outcome callAndWait(XmlRpcClient &client, const QString &method,
                               const QVariantList &params = {}, const QString &tag = {})
    {
        // Declared before `context` and so destroyed after it: once the context is gone, no late
        // handler can write to a dead Outcome.
        Outcome outcome;
        QObject context;
        // The call deletes itself after handing on its answer, which clears this pointer. Waiting
        // for that, not for a handler, also ends when no handler runs, and the count below then
        // reports it.
        QPointer<QObject> call = send(client, method, params, &context, outcome, tag);
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.isNull(); }, kWaitMs))
            << method.toStdString();
        QCoreApplication::processEvents(); // the handler's queued turn, if not yet run
        // Checks the promise of one handler per call: neither silence nor a reply together with a
        // fault passes.
        EXPECT_EQ(outcome.replies + outcome.faults, 1) << method.toStdString();
        return outcome;
    }

    static DevServer *server;
};

DevServer *XmlRpcClientTest::server = nullptr;

TEST_F(XmlRpcClientTest, ValuesTravelBothWaysWithTheirTypes)
{
    // A list with mixed types inside a map, so that the recursion is tried in both the writer and
    // the reader.
    QVariantMap nested{{"gid", "0000000000000001"}, {"files", QVariantList{1, "two"}}};
    // `sent` and `back` differ in one case only: a QStringList returns as a QVariantList, as
    // XML-RPC has a single array type.
    struct Case
    {
        const char *name;
        QVariant sent;
        QVariant back;
    } cases[] = {
        {"int", 7, 7},
        {"int-min", std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {"i8", qlonglong(1) << 40, qlonglong(1) << 40},
        {"true", true, true},
        {"false", false, false},
        {"double", 2.5, 2.5},
        {"string", QStringLiteral("a<b&c \u00fc \"q\""), QStringLiteral("a<b&c \u00fc \"q\"")},
        {"empty-string", QString(), QString()},
        {"base64", QByteArray("\x00\xff\x10", 3), QByteArray("\x00\xff\x10", 3)},
        {"struct", nested, nested},
        {"array", QVariantList{1, QVariantList{true, 0.25}}, QVariantList{1, QVariantList{true, 0.25}}},
        {"string-list", QStringList{"a", "b"}, QVariantList{"a", "b"}},
    };
    XmlRpcClient client(rpcUrl());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted afresh in each round, since one script serves one call.
        script(QStringLiteral("echo"), {{"echo", true}});
        const Outcome outcome = callAndWait(client, QStringLiteral("echo"), {c.sent});
        ASSERT_EQ(outcome.replies, 1) << outcome.message.toStdString();
        // The echo returns the whole parameter list, so a sent 7 comes back as a list holding 7.
        EXPECT_TRUE(sameValue(outcome.result, QVariantList{c.back}))
            << ::testing::PrintToString(outcome.result);
    }
    // What the server read of the types JSON has no word for.
    const QJsonArray recorded = calls(QStringLiteral("echo"));
    ASSERT_EQ(recorded.size(), int(std::size(cases)));
    // The indexes here and below are positions in `cases`: 2 is "i8", 5 is "double" and 8 is
    // "base64". Inserting a case before them shifts these checks. A double holds 2 to the 40th
    // exactly, so comparing as double loses nothing.
    EXPECT_EQ(recorded[2].toObject()["params"].toArray()[0].toDouble(), double(qlonglong(1) << 40));
    EXPECT_EQ(recorded[5].toObject()["params"].toArray()[0].toObject()["$double"].toDouble(), 2.5);
    EXPECT_EQ(recorded[8].toObject()["params"].toArray()[0].toObject()["$base64"].toString(),
              QStringLiteral("AP8Q"));

    script(QStringLiteral("untyped"),
           {{"body", "<?xml version=\"1.0\"?><methodResponse><params><param><value> plain "
                     "text</value></param></params></methodResponse>"}});
    const Outcome untyped = callAndWait(client, QStringLiteral("untyped"));
    // The leading blank has to survive, as text without a type element is taken as it stands.
    EXPECT_TRUE(sameValue(untyped.result, QStringLiteral(" plain text")));
}

// The tag is the client's own and is not part of the request's parameters; the test passes the
// same id as parameter and as tag, and looks for it unchanged in the fault.
TEST_F(XmlRpcClientTest, ServerFaultGivesItsCodeMessageAndTheCallsTag)
{
    script(QStringLiteral("aria2.tellStatus"),
           {{"fault", QJsonObject{{"code", 1}, {"message", "GID 7 is not found"}}}});
    XmlRpcClient client(rpcUrl());
    const Outcome outcome = callAndWait(client, QStringLiteral("aria2.tellStatus"),
                                        {QStringLiteral("0000000000000007")},
                                        QStringLiteral("0000000000000007"));
    EXPECT_EQ(outcome.faults, 1);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.message, QStringLiteral("GID 7 is not found"));
    EXPECT_EQ(outcome.tag, QStringLiteral("0000000000000007"));
}

TEST_F(XmlRpcClientTest, UnusableAnswersGiveTheClientsOwnCodes)
{
    // The cases follow the order in which an answer is judged. A status other than 200 wins even
    // over a well-formed body. Then syntax decides: "bad-tags" closes params with the wrong tag
    // and gives -32700. What is left is sound XML of the wrong shape or with an unreadable value,
    // such as "html" or "int-text", and gives -32600.
    struct Case
    {
        const char *name;
        QJsonObject reply;
        int code;
    } cases[] = {
        {"status-500", {{"body", "<methodResponse/>"}, {"status", 500}}, XmlRpcClient::TransportError},
        {"status-404", {{"body", ""}, {"status", 404}}, XmlRpcClient::TransportError},
        {"empty-body", {{"body", ""}}, XmlRpcClient::NotWellFormed},
        {"plain-text", {{"body", "OK"}}, XmlRpcClient::NotWellFormed},
        {"cut-short", {{"body", "<methodResponse><params><param><value>"}}, XmlRpcClient::NotWellFormed},
        {"bad-tags", {{"body", "<methodResponse><params></param></methodResponse>"}},
         XmlRpcClient::NotWellFormed},
        {"html", {{"body", "<html><body>502 Bad Gateway</body></html>"}}, XmlRpcClient::NotXmlRpc},
        {"no-param", {{"body", "<methodResponse><params/></methodResponse>"}}, XmlRpcClient::NotXmlRpc},
        {"int-text",
         {{"body", "<methodResponse><params><param><value><int>x</int></value></param></params>"
                   "</methodResponse>"}},
         XmlRpcClient::NotXmlRpc},
        {"unknown-type",
         {{"body", "<methodResponse><params><param><value><date>1</date></value></param></params>"
                   "</methodResponse>"}},
         XmlRpcClient::NotXmlRpc},
        {"fault-without-string",
         {{"body", "<methodResponse><fault><value><struct><member><name>faultCode</name><value>"
                   "<int>4</int></value></member></struct></value></fault></methodResponse>"}},
         XmlRpcClient::NotXmlRpc},
        {"bad-base64",
         {{"body", "<methodResponse><params><param><value><base64>*?</base64></value></param>"
                   "</params></methodResponse>"}},
         XmlRpcClient::NotXmlRpc},
    };
    XmlRpcClient client(rpcUrl());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script(QStringLiteral("aria2.getVersion"), c.reply);
        const Outcome outcome = callAndWait(client, QStringLiteral("aria2.getVersion"), {},
                                            QStringLiteral("-1"));
        EXPECT_EQ(outcome.faults, 1);
        EXPECT_EQ(outcome.code, c.code) << outcome.message.toStdString();
        // The wording is left open; a fault only has to say something.
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_EQ(outcome.tag, QStringLiteral("-1"));
    }
}

TEST_F(XmlRpcClientTest, ClosedPortAndHeldAnswerAreTransportErrors)
{
    // The pinned listener's port refuses connections on 127.0.0.1.
    XmlRpcClient refused(QUrl(QStringLiteral("http://127.0.0.1:%1/rpc").arg(server->pinnedPort())));
    // No HTTP status ever arrives here, so the fault takes its text from the network error.
    const Outcome closed = callAndWait(refused, QStringLiteral("aria2.getVersion"));
    EXPECT_EQ(closed.code, XmlRpcClient::TransportError) << closed.message.toStdString();

    script(QStringLiteral("aria2.pauseAll"), {{"hold", "held-pause"}});
    XmlRpcClient client(rpcUrl());
    // Far below the default of 30 s, so the held answer runs into the bound quickly.
    client.setTimeout(200ms);
    const Outcome held = callAndWait(client, QStringLiteral("aria2.pauseAll"));
    EXPECT_EQ(held.code, XmlRpcClient::TransportError);
    // The text tells the time bound apart from other transport errors, which share its code.
    EXPECT_EQ(held.message, QStringLiteral("no answer within 200 ms"));
    // The call has ended by now; this only lets go of the answer the server still holds.
    server->release(QStringLiteral("held-pause"));
}

TEST_F(XmlRpcClientTest, AnswersOutOfOrderReachTheirOwnCallsAndNoneAGoneContext)
{
    constexpr int kCalls = 20;
    // Each held answer gets a name of its own from the call's first parameter: call 7 waits under
    // "order-7", the name released further down.
    script(QStringLiteral("order"), {{"echo", true}, {"hold", "order-{0}"}}, kCalls);
    XmlRpcClient client(rpcUrl());
    // Sized at once, because the handlers keep references to the elements and a growing vector
    // would move them.
    std::vector<Outcome> outcomes(kCalls);
    std::vector<std::unique_ptr<QObject>> contexts;
    std::vector<QPointer<QObject>> callObjects;
    for (int i = 0; i < kCalls; ++i) {
        contexts.push_back(std::make_unique<QObject>());
        callObjects.emplace_back(send(client, QStringLiteral("order"), {i}, contexts.back().get(),
                                      outcomes[i], QString::number(i)));
    }
    // True for the calls 3, 8, 13 and 18.
    const auto gone = [](int i) { return i % 5 == 3; };
    // The contexts go before the event loop has turned, so none of these four calls can have had
    // its answer yet.
    for (int i = 0; i < kCalls; ++i) {
        if (gone(i))
            contexts[i].reset();
    }

    // The client keeps a few connections open at once; each round answers the latest-sent call
    // of those the server holds, so answers overtake the calls sent before them.
    std::vector<int> answered;
    std::vector<bool> released(kCalls, false);
    while (int(answered.size()) < kCalls) {
        // At least 1 inside the loop, so each round has a call to wait for.
        const int remaining = kCalls - int(answered.size());
        int latest = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                int waiting = 0;
                // The condition is tried many times, so the result of the last try must not
                // linger.
                latest = -1;
                for (const QJsonValue &call : calls(QStringLiteral("order"))) {
                    const int index = call.toObject()["params"].toArray()[0].toInt();
                    if (!released[index]) {
                        ++waiting;
                        latest = std::max(latest, index);
                    }
                }
                // With two or more waiting, the latest always has an earlier one to overtake. In
                // the last round only one call is left, and min(2, 1) = 1 keeps the wait from
                // hanging.
                return waiting >= std::min(2, remaining);
            },
            kWaitMs));
        // From now on the call no longer counts as waiting, although the server's record still
        // lists it.
        released[latest] = true;
        server->release(QStringLiteral("order-%1").arg(latest));
        const QPointer<QObject> call = callObjects[latest];
        // For a call whose context is gone, the deletion of the call object is the only sign that
        // its answer came in.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return call.isNull() && (gone(latest) || outcomes[latest].done()); }, kWaitMs));
        answered.push_back(latest);
    }
    // One more turn, so that a handler wrongly queued for a gone context would show in the counts
    // below.
    QCoreApplication::processEvents();

    for (int i = 0; i < kCalls; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].faults, 0);
        EXPECT_EQ(outcomes[i].replies, gone(i) ? 0 : 1);
        if (!gone(i)) {
            // The value ties each answer to its own call: call 7 has to get the list holding 7.
            EXPECT_TRUE(sameValue(outcomes[i].result, QVariantList{i}));
        }
    }
    // Guards the test itself: if the answers had gone out in sending order, the checks above would
    // prove nothing about overtaking.
    EXPECT_FALSE(std::is_sorted(answered.begin(), answered.end()));
}

TEST_F(XmlRpcClientTest, HandlersRunOnTheContextsThread)
{
    QThread worker;
    worker.start();
    QObject context;
    // The context lives on the worker from here on, while the client and its calls stay on the
    // test's thread.
    context.moveToThread(&worker);
    XmlRpcClient client(rpcUrl());
    // Atomic, because the worker writes them while this thread polls them.
    QAtomicPointer<QThread> replyThread, faultThread;
    // Each call is expected to fill one of the two pointers: the known method the reply's, the
    // unknown one the fault's.
    const auto handlers = [&](const QString &method) {
        client.call(
            method, {}, &context, [&](QVariant &) { replyThread.storeRelease(QThread::currentThread()); },
            [&](int, const QString &, const QString &) {
                faultThread.storeRelease(QThread::currentThread());
            });
    };
    handlers(QStringLiteral("aria2.getVersion"));
    handlers(QStringLiteral("no.such.method"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return replyThread.loadAcquire() && faultThread.loadAcquire(); }, kWaitMs));
    // The worker has to be stopped before the end of the scope, as destroying a running QThread
    // aborts the program and `context` may only be destroyed once its thread is idle.
    worker.quit();
    worker.wait();
    EXPECT_EQ(replyThread.loadAcquire(), &worker);
    EXPECT_EQ(faultThread.loadAcquire(), &worker);
}

TEST_F(XmlRpcClientTest, SecretGoesFirstInEveryCallAndLeavesTagsAlone)
{
    // Makes the last call fault, since a tag comes back only with a fault.
    script(QStringLiteral("aria2.tellStatus"), {{"fault", QJsonObject{{"code", 1}, {"message", "x"}}}});
    XmlRpcClient client(rpcUrl());
    client.setSecret(QStringLiteral("0123abcd"));
    callAndWait(client, QStringLiteral("aria2.getVersion"));
    // A list and a map as parameters show that the secret is put in front of them and not into
    // them.
    callAndWait(client, QStringLiteral("aria2.addUri"),
                {QStringList{QStringLiteral("http://h/a")}, QVariantMap{{"dir", "d"}}});
    const Outcome fault = callAndWait(client, QStringLiteral("aria2.tellStatus"),
                                      {QStringLiteral("00000000000000aa"), QStringList{"status"}},
                                      QStringLiteral("00000000000000aa"));
    EXPECT_EQ(fault.tag, QStringLiteral("00000000000000aa"));

    // All methods together, in the order sent; each call was waited for, so that order is fixed.
    const QJsonArray recorded = calls();
    ASSERT_EQ(recorded.size(), 3);
    // The secret is one more string at the front, and the caller's own parameters follow
    // unchanged, lists still nested.
    const QJsonArray expected[] = {
        {"token:0123abcd"},
        {"token:0123abcd", QJsonArray{"http://h/a"}, QJsonObject{{"dir", "d"}}},
        {"token:0123abcd", "00000000000000aa", QJsonArray{"status"}},
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(recorded[i].toObject()["params"].toArray(), expected[i]) << i;
}

TEST_F(XmlRpcClientTest, DestroyingTheClientEndsOpenCallsWithoutAHandler)
{
    // The held answer keeps the call open until the client is destroyed.
    script(QStringLiteral("aria2.pauseAll"), {{"hold", "client-gone"}});
    Outcome outcome;
    QObject context;
    // On the heap, so that the test can destroy it while `context` and `outcome` live on.
    auto client = std::make_unique<XmlRpcClient>(rpcUrl());
    QPointer<QObject> call = send(*client, QStringLiteral("aria2.pauseAll"), {}, &context, outcome);
    // The client sends from this thread's event loop, so the wait turns it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !calls().isEmpty(); }, kWaitMs));
    client.reset();
    // The destructor deletes open calls directly, so the pointer is clear without a turn of the
    // event loop.
    EXPECT_TRUE(call.isNull());
    // Only now may the server answer, with nobody left to hear it.
    server->release(QStringLiteral("client-gone"));
    // A later call on a new client is answered after anything the old one could still hear.
    XmlRpcClient next(rpcUrl());
    callAndWait(next, QStringLiteral("aria2.getVersion"));
    // The context is still alive, so silence here comes from the client's destruction and not from
    // a missing receiver.
    EXPECT_FALSE(outcome.done());
}

} // namespace
