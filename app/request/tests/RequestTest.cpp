// The web API exchange against the local platform server: headers, bodies, queries, outcomes,
// log lines and the completion on the GUI thread.
#include "AppModels.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "MakeRequest.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "RequestHelpers.h"
#include "Runner.h"
#include "ServiceSettings.h"
#include "SystemInfoLayer.h"
#include "UserSessionModel.h"
#include "VideoCardModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <set>

namespace {

constexpr int kGuardMs = 30000; // only against a hang

// A machine with the graphics cards a test gives it, otherwise the real one.
class FakeGraphics : public platform::LinuxSystemInfoLayer
{
public:
    explicit FakeGraphics(QList<platform::GraphicsCard> cards)
        : m_cards(std::move(cards))
    {}
    std::optional<QList<platform::GraphicsCard>> graphicsCards() const override { return m_cards; }
    QString driverVersion(const QString &) const override { return QStringLiteral("5.1"); }

private:
    QList<platform::GraphicsCard> m_cards;
};

platform::GraphicsCard card(const QString &name)
{
    platform::GraphicsCard card;
    card.name = name;
    card.isPci = true;
    card.driver = QStringLiteral("drv");
    card.outputCount = 1;
    return card;
}

// A typed response of the pattern every endpoint's response follows: base members, then the
// "data" record, a failing member logged with the type's name.
struct ItemData
{
    int count = 0;
    std::string name;
};

struct ItemResp : ResponseBase
{
    ItemData data;

    void parseResp(const nlohmann::json &document) override
    {
        ResponseBase::parseResp(document);
        if (!document.is_object() || !document.contains("data") || document["data"].is_null())
            return;
        try {
            const nlohmann::json &value = document["data"];
            if (value.contains("count"))
                value["count"].get_to(data.count);
            if (value.contains("name"))
                value["name"].get_to(data.name);
        } catch (const std::exception &e) {
            spdlog::default_logger_raw()->log(
                spdlog::source_loc{__FILE__, __LINE__, "ItemResp::parseResp"}, spdlog::level::err,
                e.what());
        }
    }
};

// The record the file upload's completion receives.
struct UploadResp : ResponseBase
{
    nlohmann::json record;
    void parseResp(const nlohmann::json &document) override { record = document; }
};

class RequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.startWithSettings()) << server.errorString().toStdString();
        ASSERT_TRUE(HTTP::globalInit());
        makeProvider({card(QStringLiteral("A"))});
    }
    // The settings store outlives the case: the switch a case turns on goes off again.
    void TearDown() override
    {
        ServiceSettings::setValue(QStringLiteral("setting/channel/innerUsage"), false);
    }

    void makeProvider(QList<platform::GraphicsCard> cards)
    {
        auto graphics = std::make_shared<FakeGraphics>(std::move(cards));
        provider = std::make_unique<ModelProvider>([graphics](int id) -> std::shared_ptr<Model> {
            if (id == VideoCardModel::kModelId)
                return std::make_shared<VideoCardModel>(graphics);
            return createAppModel(id);
        });
    }

    void signIn(const std::string &token)
    {
        UserInfo user;
        user.token = token;
        user.userId = "u1";
        ModelProvider::getModel<RepositoryModel>()->setTokenInfo(user);
        ModelProvider::getModel<UserSessionModel>()->loadSession();
    }

    // Runs `send` with a completion that records the copy, and waits for the completion.
    template<class Resp>
    Resp exchange(const std::function<void(Request &)> &send)
    {
        std::optional<Resp> got;
        QEventLoop loop;
        Request request = makeRequest<Resp>([&](Resp response) {
            got = std::move(response);
            loop.quit();
        });
        send(request);
        if (!got) {
            QTimer::singleShot(kGuardMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        EXPECT_TRUE(got.has_value()) << "no completion";
        return got.value_or(Resp());
    }

    // Lets every job on the pool end and every posted completion run.
    static void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }

    DevServer::Request only(const QByteArray &path)
    {
        const auto received = server.requestsTo(path);
        EXPECT_EQ(received.size(), 1);
        return received.value(0);
    }

    DevServer server;
    ModelSources sources;
    std::unique_ptr<ModelProvider> provider;
};

const QList<QByteArray> kCommonOrder{
    "Authorization", "Content-Type", "Cookie", "channel",     "cpu",       "cv",
    "deviceid",      "gpu-drivers",  "gpus",   "inner-usage", "is-laptop", "is-preview",
    "locale",        "memorysize",   "os-ver", "region",      "timestamp", "vsk-mac"};

TEST_F(RequestTest, EveryCommonHeaderGoesOutInOrderWithoutABlankAfterTheColon)
{
    // The inner-usage switch has no setter; it is the settings store's key.
    ServiceSettings::setValue(QStringLiteral("setting/channel/innerUsage"), true);
    signIn("tok-123");
    server.script("POST", "/app/x/api/v2/item", {200, {}, R"({"code":200})", false, {}});
    LogCapture log;
    exchange<ResponseBase>([](Request &r) { r.setJson({{"a", 1}}).post("/app/x/api/v2/item"); });

    const DevServer::Request sent = only("/app/x/api/v2/item");
    QList<QByteArray> names;
    for (const QByteArray &name : sent.headerNames()) {
        if (kCommonOrder.contains(name))
            names.append(name);
    }
    EXPECT_EQ(names, kCommonOrder);
    for (const QByteArray &line : sent.headerLines) {
        if (kCommonOrder.contains(line.left(line.indexOf(':')))) {
            EXPECT_NE(line.at(line.indexOf(':') + 1), ' ') << line.toStdString();
        }
    }
    EXPECT_EQ(sent.header("gpus"), "[\"A\"]");
    EXPECT_EQ(sent.header("gpu-drivers"), "[\"5.1\"]");
    EXPECT_EQ(sent.header("inner-usage"), "1");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(sent.header("Cookie"), "sid=tok-123");
    EXPECT_EQ(sent.header("cv"), "w1.18.40.14");
    EXPECT_EQ(sent.header("vsk-mac").size(), 32);

    ASSERT_EQ(log.count("headers:{"), 1) << log.text();
    EXPECT_FALSE(log.contains("Cookie"));
    EXPECT_FALSE(log.contains("Authorization"));
    EXPECT_FALSE(log.contains("tok-123")) << log.text();
}

TEST_F(RequestTest, AppPathsCarryTheCookieAndAJsonContentTypeEvenOnAGet)
{
    signIn("tok-9");
    exchange<ResponseBase>([](Request &r) { r.get("/app/v1/games"); });
    const DevServer::Request sent = only("/app/v1/games");
    EXPECT_EQ(sent.header("Cookie"), "sid=tok-9");
    EXPECT_FALSE(sent.headerNames().contains("Authorization"));
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_FALSE(sent.headerNames().contains("inner-usage"));
}

TEST_F(RequestTest, WithoutAdaptersNeitherGraphicsHeaderIsSent)
{
    makeProvider({});
    exchange<ResponseBase>([](Request &r) { r.get("/app/v1/games"); });
    const DevServer::Request sent = only("/app/v1/games");
    EXPECT_FALSE(sent.headerNames().contains("gpus"));
    EXPECT_FALSE(sent.headerNames().contains("gpu-drivers"));
}

TEST_F(RequestTest, ExtraHeadersReplaceCommonOnesAndAFullAddressSendsNoCommonHeaders)
{
    exchange<ResponseBase>([](Request &r) {
        r.impl()->headers = {{"channel", "mine"}, {"X-Extra", "1"}};
        r.get("/app/v1/games");
    });
    const DevServer::Request merged = only("/app/v1/games");
    EXPECT_EQ(merged.header("channel"), "mine");
    EXPECT_EQ(merged.header("X-Extra"), "1");
    EXPECT_FALSE(merged.header("cv").isEmpty());

    const std::string full = server.httpsUrl(QStringLiteral("/full")).toStdString();
    exchange<ResponseBase>([&](Request &r) {
        r.impl()->headers = {{"X-Extra", "2"}};
        r.post(full, true);
    });
    const DevServer::Request bare = only("/full");
    for (const QByteArray &name : kCommonOrder) {
        if (name != "Content-Type") {
            EXPECT_FALSE(bare.headerNames().contains(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(bare.header("Content-Type"), "application/json");
    EXPECT_EQ(bare.header("X-Extra"), "2");
}

TEST_F(RequestTest, BearerPathsSendTheBodyCiphered)
{
    const nlohmann::json body = {{"app_id", "12"}, {"name", "\xc3\xa9t\xc3\xa9"}};
    exchange<ResponseBase>([&](Request &r) { r.setJson(body).post("/x/api/v2/report"); });
    const DevServer::Request sent = only("/x/api/v2/report");
    EXPECT_EQ(sent.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(server.decipher(sent.body).toStdString(), body.dump());

    exchange<ResponseBase>([&](Request &r) { r.setJson(body).post("/app/v1/report"); });
    EXPECT_EQ(only("/app/v1/report").body.toStdString(), body.dump());
}

TEST_F(RequestTest, QueryValuesAreEncodedAndKeysAreNot)
{
    struct Case
    {
        const char *value;
        const char *encoded;
    };
    const Case cases[] = {
        {"a b", "a+b"},   {"a=b", "a=b"},       {"a&b", "a%26b"}, {"\xc3\xa9", "%C3%A9"},
        {"-_.~", "-_.~"}, {"a/b?", "a%2Fb%3F"}, {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(urlEncode(c.value), c.encoded);
    }

    exchange<ResponseBase>([](Request &r) {
        r.setParams({{"page%20size", "1 0"}, {"q", "x&y=z"}, {"app_id", "12"}})
            .get("/app/v1/search");
    });
    const QList<QByteArray> pairs = only("/app/v1/search").query.split('&');
    EXPECT_EQ(std::set<QByteArray>(pairs.begin(), pairs.end()),
              (std::set<QByteArray>{"page%20size=1+0", "q=x%26y=z", "app_id=12"}));

    exchange<ResponseBase>([](Request &r) { r.get("/app/v1/plain"); });
    EXPECT_EQ(only("/app/v1/plain").query, "");
}

TEST_F(RequestTest, OutcomesByStatusAndBody)
{
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        bool ok;
        int code;
        std::string msgStart;
    };
    const Case cases[] = {
        {"200 envelope", 200, R"({"code":200,"msg":"fine"})", true, 200, "fine"},
        {"server refusal", 200, R"({"code":1002})", true, 1002, "Request Error"},
        {"300 is ok", 300, R"({"code":200})", true, 200, "Request Error"},
        {"301 with JSON", 301, R"({"code":7,"msg":"moved"})", false, 7, "moved"},
        {"404 with JSON", 404, R"({"code":404,"msg":"nope"})", false, 404, "nope"},
        {"500 with JSON", 500, R"({"code":500,"msg":"down"})", false, 500, "down"},
        {"not JSON", 200, "<html>", false, -1, "[json.exception.parse_error"},
        {"empty", 502, "", false, -1, "[json.exception.parse_error"},
        {"ok and a blank", 200, "ok ", false, -1, "[json.exception.parse_error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("GET", "/app/v1/outcome", {c.status, {}, c.body, false, {}});
        LogCapture log;
        const auto got = exchange<ResponseBase>([](Request &r) { r.get("/app/v1/outcome"); });
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.msg.rfind(c.msgStart, 0), 0u) << got.msg;
        const bool parsed = c.code != -1;
        EXPECT_EQ(log.count("server error "), parsed && !c.ok ? 1 : 0) << log.text();
    }

    LogCapture log;
    const auto failed = exchange<ResponseBase>([&](Request &r) {
        r.post(server.pinnedUrl(QStringLiteral("/refused")).toStdString(), true);
    });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.code, 7);
    EXPECT_EQ(log.count("request error https://localhost:"), 1) << log.text();
}

TEST_F(RequestTest, TypedResponsesKeepWhatWasReadBeforeABadMember)
{
    server.script("GET", "/app/v1/item",
                  {200, {}, R"({"code":200,"msg":"m","data":{"count":5,"name":7}})", false, {}});
    LogCapture log;
    const auto got = exchange<ItemResp>([](Request &r) { r.get("/app/v1/item"); });
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.code, 200);
    EXPECT_EQ(got.msg, "m");
    EXPECT_EQ(got.data.count, 5);
    EXPECT_EQ(got.data.name, "");
    int typeLines = 0;
    for (const auto &line : log.lines())
        typeLines += line.function == "ItemResp::parseResp" ? 1 : 0;
    EXPECT_EQ(typeLines, 1);
}

TEST_F(RequestTest, TheCompletionRunsOnceOnTheGuiThreadAfterTheSenderReturnedWithACopy)
{
    server.script("GET", "/app/v1/once", {200, {}, R"({"code":200,"msg":"shared"})", false, {}});
    int calls = 0;
    bool senderReturned = false;
    bool returnedBeforeCompletion = false;
    QThread *completionThread = nullptr;
    QEventLoop loop;
    Request request = makeRequest<ResponseBase>([&](ResponseBase copy) {
        ++calls;
        returnedBeforeCompletion = senderReturned;
        completionThread = QThread::currentThread();
        copy.msg = "changed";
        loop.quit();
    });
    request.get("/app/v1/once");
    senderReturned = true;
    QTimer::singleShot(kGuardMs, &loop, &QEventLoop::quit);
    loop.exec();
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(returnedBeforeCompletion);
    EXPECT_EQ(completionThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(request.impl()->response->msg, "shared");
}

TEST_F(RequestTest, ARefusedMethodCodeSendsNothingAndCompletesAsAFailure)
{
    LogCapture log;
    const auto got = exchange<ResponseBase>(
        [](Request &r) { r.impl()->doRequest(kMethodPatch, "/app/v1/p", false); });
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.code, -1);
    EXPECT_EQ(got.msg, "");
    EXPECT_EQ(log.count("request error "), 1);
    EXPECT_TRUE(server.requestsTo("/app/v1/p").isEmpty());
}

// A bare "ok" is the server's acknowledgement: every envelope sender completes it, once, as an
// envelope with code 200 would.
TEST_F(RequestTest, AReplyOfExactlyOkCompletesOnceAsAnAcknowledgement)
{
    struct Case
    {
        const char *name;
        QByteArray method;
        QByteArray path;
        int status;
        std::function<void(Request &)> send;
    };
    const Case cases[] = {
        {"doRequest", "POST", "/app/v1/ok", 200,
         [](Request &r) {
             r.post("/app/v1/ok");
         }},
        {"doRequestEx", "GET", "/app/v1/ok", 200,
         [](Request &r) {
             r.getEx("/app/v1/ok");
         }},
        {"doRequestTolv", "POST", "/tolv/api/qrcode/ok", 200,
         [](Request &r) {
             r.impl()->doRequestTolv(kMethodPost, "/tolv/api/qrcode/ok");
         }},
        {"server error status", "POST", "/app/v1/ok", 500,
         [](Request &r) {
             r.post("/app/v1/ok");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script(c.method, c.path, {c.status, {}, "ok", false, {}});
        int calls = 0;
        std::optional<ResponseBase> got;
        QEventLoop loop;
        Request request = makeRequest<ResponseBase>([&](ResponseBase response) {
            ++calls;
            got = response;
            loop.quit();
        });
        c.send(request);
        QTimer::singleShot(kGuardMs, &loop, &QEventLoop::quit);
        if (!got)
            loop.exec();
        settle();
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, c.status == 200);
        EXPECT_EQ(got->code, 200);
        EXPECT_EQ(got->msg, "ok");
        EXPECT_EQ(server.requestsTo(c.path).size(), 1);
        server.clear();
    }
}

// A reply above 2 MiB fails as a transport failure with its own code and text; whatever the
// size, a log line shows only the masked start of a reply, with its size when it was cut.
TEST_F(RequestTest, RepliesAboveTwoMebibytesFailAndLogsShowABoundedExcerpt)
{
    const auto replyOfSize = [](size_t size) {
        const std::string frame = R"({"code":200,"msg":""})";
        std::string reply = frame;
        reply.insert(reply.size() - 2, size - frame.size(), 'x');
        return QByteArray::fromStdString(reply);
    };
    const std::string start = replyOfSize(2097152).left(4096).toStdString();
    for (const size_t size : {size_t(2097152), size_t(2097153), size_t(8 << 20)}) {
        SCOPED_TRACE(size);
        server.script("GET", "/app/v1/big", {200, {}, replyOfSize(size), false, {}});
        LogCapture log;
        const auto got = exchange<ResponseBase>([](Request &r) { r.getEx("/app/v1/big"); });
        if (size <= 2097152) {
            EXPECT_TRUE(got.ok);
            EXPECT_EQ(got.code, 200);
            EXPECT_EQ(got.msg.size(), size - 21);
            EXPECT_EQ(log.count("response " + start + "... (2097152 bytes)"), 1) << log.text();
        } else {
            EXPECT_FALSE(got.ok);
            EXPECT_EQ(got.code, 63);
            EXPECT_EQ(got.msg, "reply larger than 2097152 bytes");
            EXPECT_EQ(log.count("request error "), 1);
            EXPECT_FALSE(log.contains("xxxx"));
        }
        for (const auto &line : log.lines())
            EXPECT_LE(line.text.size(), 4096u + 200) << line.text.substr(0, 200);
    }

    // A credential that runs across the cut is masked as far as it goes.
    const std::string secret(10000, 's');
    server.script("GET", "/app/v1/secret",
                  {200,
                   {},
                   QByteArray::fromStdString(R"({"data":{"token":")" + secret + R"("}})"),
                   false,
                   {}});
    server.script(
        "GET", "/pure/secret",
        {200, {}, QByteArray::fromStdString(R"({"ticket":")" + secret + R"("})"), false, {}});
    LogCapture log;
    exchange<ResponseBase>([](Request &r) { r.get("/app/v1/secret"); });
    exchange<ResponseBase>([&](Request &r) {
        r.getPure(server.httpsUrl(QStringLiteral("/pure/secret")).toStdString());
    });
    EXPECT_EQ(log.count(R"({"data":{"token":"***"... (10021 bytes))"), 1) << log.text();
    EXPECT_EQ(log.count(R"({"ticket":"***"... (10013 bytes))"), 1) << log.text();
    EXPECT_FALSE(log.contains("sss"));
}

// A reply nested 100,000 levels deep fails as text that is not JSON, on every sender that
// parses, and each completes once.
TEST_F(RequestTest, DeeplyNestedRepliesAreRefusedAsParseErrors)
{
    std::string deep = R"({"code":200,"data":)";
    for (int i = 0; i < 100000; ++i)
        deep += R"({"a":[)";
    for (int i = 0; i < 100000; ++i)
        deep += "]}";
    deep += "}";
    const QByteArray body = QByteArray::fromStdString(deep);
    const std::string t559 = server.httpsUrl(QStringLiteral("/t559/deep")).toStdString();
    struct Case
    {
        const char *name;
        QByteArray method;
        QByteArray path;
        std::function<void(Request &)> send;
    };
    const Case cases[] = {
        {"doRequest", "GET", "/app/v1/deep",
         [](Request &r) {
             r.get("/app/v1/deep");
         }},
        {"doRequestEx", "POST", "/app/v1/deep",
         [](Request &r) {
             r.postEx("/app/v1/deep");
         }},
        {"doRequestT559Ex", "GET", "/t559/deep",
         [&](Request &r) {
             r.impl()->doRequestT559Ex(t559);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script(c.method, c.path, {200, {}, body, false, {}});
        LogCapture log;
        int calls = 0;
        const auto got = exchange<ResponseBase>([&](Request &r) {
            r.impl()->callback = [&calls, inner = r.impl()->callback](auto response) {
                ++calls;
                inner(response);
            };
            c.send(r);
        });
        settle();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.code, -1);
        EXPECT_EQ(got.msg,
                  "[json.exception.parse_error.101] parse error: document nested deeper than 64 "
                  "levels");
        EXPECT_EQ(log.lines(spdlog::level::err).size(), 1u) << log.text();
    }

    server.script("GET", "/ns/deep", {200, {}, body, false, {}});
    Request request = makeRequest<ResponseBase>([](ResponseBase) {});
    const auto looked = request.impl()->getDNSFromNSTool(
        server.httpsUrl(QStringLiteral("/ns/deep")).toStdString());
    ASSERT_TRUE(looked);
    EXPECT_FALSE(looked->ok);
    EXPECT_NE(looked->msg.find("nested deeper than 64 levels"), std::string::npos);
}

TEST_F(RequestTest, TitleDocumentsLoseATrailingHashLineAndMayHoldComments)
{
    struct Case
    {
        const char *name;
        QByteArray reply;
        bool parses;
        bool infoLine;
    };
    const Case cases[] = {
        {"hash line", "{\"servers\": [1, 2] // two\n}\n# build 7\n", true, true},
        {"block comment", "/* list */ {\"servers\": [1, 2]}", true, false},
        {"lone hash line", "# only\n", false, false},
    };
    const std::string address = server.httpsUrl(QStringLiteral("/t559/list")).toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("GET", "/t559/list", {200, {}, c.reply, false, {}});
        LogCapture log;
        const auto got
            = exchange<UploadResp>([&](Request &r) { r.impl()->doRequestT559Ex(address); });
        EXPECT_EQ(got.ok, c.parses);
        if (c.parses) {
            EXPECT_EQ(got.record,
                      nlohmann::json::parse(
                          R"({"code":200,"msg":"platform assemble","data":{"servers":[1,2]}})"));
        } else {
            EXPECT_EQ(got.msg.rfind("[json.exception.parse_error", 0), 0u) << got.msg;
        }
        EXPECT_EQ(log.count("request info: "), c.infoLine ? 1 : 0) << log.text();
        EXPECT_EQ(only("/t559/list").header("Content-Type"), "application/json");
        server.clear();
    }
}

TEST_F(RequestTest, PlainFetchesKeepTheText)
{
    server.script("GET", "/plain.txt", {200, {}, "line1\nline2", false, {}});
    server.script("GET", "/missing.txt", {404, {}, "gone", false, {}});
    const auto kept = exchange<ResponseBase>([&](Request &r) {
        r.getPure(server.httpsUrl(QStringLiteral("/plain.txt")).toStdString());
    });
    EXPECT_TRUE(kept.ok);
    EXPECT_EQ(kept.raw, "line1\nline2");
    EXPECT_EQ(kept.code, -1);
    for (const QByteArray &name : only("/plain.txt").headerNames())
        EXPECT_TRUE(name == "Host" || name == "Accept") << name.toStdString();

    LogCapture log;
    const auto missing = exchange<ResponseBase>([&](Request &r) {
        r.getPure(server.httpsUrl(QStringLiteral("/missing.txt")).toStdString());
    });
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.raw, "gone");
    EXPECT_EQ(log.count("server error "), 1);
}

TEST_F(RequestTest, AccountServiceCallsSendAFormWithoutCommonHeaders)
{
    exchange<ResponseBase>([](Request &r) {
        r.impl()->formParams = {{"uuid", "a b"}};
        r.impl()->params = {{"lang", "en"}};
        r.impl()->doRequestTolv(kMethodPost, "/tolv/api/qrcode/query");
    });
    const DevServer::Request sent = only("/tolv/api/qrcode/query");
    EXPECT_EQ(sent.body, "uuid=a+b");
    EXPECT_EQ(sent.query, "lang=en");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(sent.headerNames().contains("Cookie"));
    EXPECT_FALSE(sent.headerNames().contains("cv"));
}

TEST_F(RequestTest, FileUploadsArriveWholeAndTheirReplyBecomesARecord)
{
    const QByteArray bytes("PK\0\x01\x02zip\0end", 12);
    struct Case
    {
        const char *name;
        int status;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool ok;
        std::string sign;
        std::string bodyLine;
    };
    const Case cases[] = {
        {"signed",
         200,
         {{"X-Quib-Signature", "abc:def"}},
         "{\"first\":1}\r\n{\"url\":\"u\"}",
         true,
         " abc",
         "{\"url\":\"u\"}"},
        {"unsigned", 200, {}, "{\"url\":\"u\"}", true, "", "{\"url\":\"u\"}"},
        {"server error", 500, {}, "{\"error\":1}", false, "", "{\"error\":1}"},
    };
    const std::string address = server.httpsUrl(QStringLiteral("/upload")).toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script("POST", "/upload", {c.status, c.headers, c.body, false, {}});
        LogCapture log;
        const auto got = exchange<UploadResp>([&](Request &r) {
            r.impl()->fileData = bytes;
            r.impl()->headers = {{"Authorization", "upload-token"}};
            r.impl()->doRequestFilePicker(kMethodPost, address);
        });
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.record.value("sign", "?"), c.sign);
        EXPECT_EQ(got.record.value("body", "?"), c.bodyLine);
        EXPECT_EQ(got.record.value("filetype", 0), 2);
        EXPECT_GT(got.record.value("time", 0), 1600000000);
        EXPECT_EQ(log.count("server error "), c.ok ? 0 : 1);
        const DevServer::Request sent = only("/upload");
        EXPECT_EQ(sent.body, bytes);
        EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
        server.clear();
    }
}

TEST_F(RequestTest, NameServiceLookupCompletesBeforeItReturns)
{
    server.script("GET", "/ns", {302, {{"Location", "/ns/final"}}, "", false, {}});
    server.script("GET", "/ns/final", {200, {}, R"({"ip":"1.2.3.4","res":"ok"})", false, {}});
    const std::string token
        = ServiceSettings::text(QStringLiteral("service/nsTool/token")).toStdString();
    ASSERT_EQ(token.size(), 11u);
    LogCapture log;
    std::optional<UploadResp> got;
    Request request = makeRequest<UploadResp>([&](UploadResp response) { got = response; });
    const auto returned
        = request.impl()->getDNSFromNSTool(server.httpUrl(QStringLiteral("/ns")).toStdString());
    ASSERT_TRUE(got.has_value());
    ASSERT_TRUE(returned);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->record["data"]["ip"], "1.2.3.4");
    EXPECT_EQ(got->record["msg"], "platform assemble");

    const DevServer::Request first = only("/ns");
    const QList<QByteArray> sentNames = first.headerNames();
    QSet<QByteArray> names(sentNames.begin(), sentNames.end());
    names.subtract({"Host", "Accept"});
    EXPECT_EQ(names, (QSet<QByteArray>{"X-AUTH-PROJECT", "X-AUTH-TOKEN"}));
    EXPECT_EQ(first.header("X-AUTH-PROJECT"), "w89");
    EXPECT_EQ(first.header("X-AUTH-TOKEN").toStdString(), "token." + token);
    EXPECT_EQ(server.requestsTo("/ns/final").size(), 1);
    EXPECT_FALSE(log.contains(token));
}

// The name service's token stays with the lookup's own host: a redirection to another one gets
// neither X-AUTH header, and the lookup still completes with the final document.
TEST_F(RequestTest, NameServiceRedirectionsElsewhereGetNoToken)
{
    const QByteArray elsewhere
        = server.httpsUrl(QStringLiteral("/ns/elsewhere"), QStringLiteral("127.0.0.1")).toUtf8();
    server.script("GET", "/ns", {302, {{"Location", elsewhere}}, "", false, {}});
    server.script("GET", "/ns/elsewhere", {200, {}, R"({"ip":"1.2.3.4"})", false, {}});
    std::optional<UploadResp> got;
    Request request = makeRequest<UploadResp>([&](UploadResp response) { got = response; });
    request.impl()->getDNSFromNSTool(server.httpsUrl(QStringLiteral("/ns")).toStdString());
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->record["data"]["ip"], "1.2.3.4");
    EXPECT_FALSE(only("/ns").header("X-AUTH-TOKEN").isEmpty());
    const DevServer::Request moved = only("/ns/elsewhere");
    EXPECT_TRUE(moved.header("X-AUTH-TOKEN").isEmpty());
    EXPECT_TRUE(moved.header("X-AUTH-PROJECT").isEmpty());
}

TEST_F(RequestTest, CredentialsNeverReachTheLog)
{
    signIn("session-secret");
    server.script(
        "GET", "/app/v1/login",
        {200,
         {},
         R"({"code":200,"msg":"ok","data":{"sid":"sid-secret","user":{"token":"tok-secret"},)"
         R"("login_info":{"code":"code-secret"},"ws_token":"ws-secret","ticket":"t-secret"}})",
         false,
         {}});
    LogCapture log;
    const auto got = exchange<ResponseBase>([](Request &r) {
        r.setParams({{"code", "query-secret"}, {"state", "s1"}}).get("/app/v1/login");
    });
    EXPECT_EQ(got.code, 200);
    const std::string text = log.text();
    for (const char *secret : {"session-secret", "sid-secret", "tok-secret", "code-secret",
                               "ws-secret", "t-secret", "query-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    EXPECT_NE(text.find("\"code\":200"), std::string::npos);
    EXPECT_NE(text.find("state=s1"), std::string::npos);
}

// The parser's own message quotes the text it read last; a reply that breaks off inside a
// ticket is reported by the error's id and position only.
TEST_F(RequestTest, AReplyThatIsNotJsonIsLoggedByErrorAndPositionOnly)
{
    server.script("GET", "/app/v1/cut",
                  {200, {}, R"({"code":200,"data":{"ticket":"cut-ticket-secret)", false, {}});
    LogCapture log;
    const auto got = exchange<ResponseBase>([](Request &r) { r.get("/app/v1/cut"); });
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.msg.rfind("[json.exception.parse_error.101] parse error at line 1, column ", 0), 0u)
        << got.msg;
    EXPECT_EQ(got.msg.find("last read"), std::string::npos) << got.msg;
    EXPECT_EQ(log.count("[json.exception.parse_error.101] parse error at line 1, column "), 1)
        << log.text();
    EXPECT_FALSE(log.contains("cut-ticket-secret")) << log.text();
}

TEST_F(RequestTest, AfterQuittingARepliesRunNoCompletionAndLogNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            server.script("GET", "/app/v1/late",
                          {200, {}, R"({"code":200})", false, QStringLiteral("g")});
            int calls = 0;
            makeRequest<ResponseBase>([&](ResponseBase) { ++calls; }).get("/app/v1/late");
            if (!server.waitHeld(QStringLiteral("g")))
                std::exit(2);
            LogCapture log;
            appQuitting = true;
            server.release(QStringLiteral("g"));
            settle();
            std::exit(calls == 0 && log.lines().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
