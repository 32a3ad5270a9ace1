#include "FeedbackServerTest.h"

#include <curl/curl.h>

#include <thread>

using feedback::FeedbackHttp;
using feedback::FeedbackHttpRequest;

using FeedbackHttpTest = FeedbackServerTest;

TEST_F(FeedbackHttpTest, HeadersGoOutInBytewiseOrder)
{
    server->script("GET", "/fb-http/headers", json("{}"));
    FeedbackHttpRequest request;
    request.url = url("/fb-http/headers");
    request.SetHeader("FB-ProductTag", "tag");
    request.SetHeader("FB-Authorization", "tok");
    request.SetHeader("Content-Type", "application/json");
    request.SetHeader("FB-ProductTag", "tag-2");
    const auto response = FeedbackHttp::Perform(request);
    EXPECT_EQ(response.code, 200);
    EXPECT_EQ(response.body, "{}");
    const auto seen = server->requestsTo("/fb-http/headers");
    ASSERT_EQ(seen.size(), 1);
    const QList<QByteArray> names = seen[0].headerNames();
    const int type = names.indexOf("Content-Type");
    const int auth = names.indexOf("FB-Authorization");
    const int tag = names.indexOf("FB-ProductTag");
    EXPECT_TRUE(type >= 0 && type < auth && auth < tag) << names.join(',').toStdString();
    EXPECT_EQ(seen[0].header("FB-ProductTag"), "tag-2");
    EXPECT_EQ(seen[0].method, "GET");
}

TEST_F(FeedbackHttpTest, TextAndFileBodies)
{
    server->script("POST", "/fb-http/body", json("{}"), 2);
    FeedbackHttpRequest text;
    text.url = url("/fb-http/body");
    text.method = 1;
    text.body = "{\"a\":1}";
    EXPECT_EQ(FeedbackHttp::Perform(text).code, 200);

    QByteArray bytes(2 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4096);
    FeedbackHttpRequest file;
    file.url = url("/fb-http/body");
    file.method = 1;
    file.filePath = writeFile("upload.bin", bytes);
    EXPECT_EQ(FeedbackHttp::Perform(file).code, 200);
    EXPECT_EQ(file.file, nullptr);

    const auto seen = server->requestsTo("/fb-http/body");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].body, "{\"a\":1}");
    EXPECT_EQ(seen[1].bodySize, bytes.size());
    EXPECT_EQ(seen[1].header("Content-Length"), QByteArray::number(bytes.size()));
    EXPECT_EQ(seen[1].bodySha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_FALSE(seen[1].header("Content-Type").startsWith("multipart"));
    EXPECT_TRUE(logged("DEBUG file size: " + std::to_string(bytes.size())));
}

TEST_F(FeedbackHttpTest, MissingFileSendsNothing)
{
    FeedbackHttpRequest request;
    request.url = url("/fb-http/missing");
    request.method = 1;
    request.filePath = dir.filePath("absent.zip").toStdString();
    const auto response = FeedbackHttp::Perform(request);
    EXPECT_EQ(response.code, -1);
    EXPECT_NE(response.body.find("absent.zip"), std::string::npos);
    EXPECT_TRUE(server->requestsTo("/fb-http/missing").isEmpty());
}

TEST_F(FeedbackHttpTest, TimeoutEndsAHeldReplyAndZeroWaits)
{
    DevServer::Reply held = json("{\"late\":true}");
    held.hold = "fb-slow-1";
    server->script("GET", "/fb-http/slow", held);
    FeedbackHttpRequest limited;
    limited.url = url("/fb-http/slow");
    limited.timeoutMs = 200;
    const auto cut = FeedbackHttp::Perform(limited);
    EXPECT_EQ(cut.code, -1);
    EXPECT_EQ(cut.result, CURLE_OPERATION_TIMEDOUT);
    server->release("fb-slow-1");

    held.hold = "fb-slow-2";
    server->script("GET", "/fb-http/slow", held);
    FeedbackHttpRequest unlimited;
    unlimited.url = url("/fb-http/slow");
    feedback::FeedbackHttpResponse done;
    std::thread exchange([&] { done = FeedbackHttp::Perform(unlimited); });
    EXPECT_TRUE(server->waitHeld("fb-slow-2"));
    server->release("fb-slow-2");
    exchange.join();
    EXPECT_EQ(done.code, 200);
    EXPECT_EQ(done.body, "{\"late\":true}");
}

TEST_F(FeedbackHttpTest, RedirectsStayInTheirOrigin)
{
    // Same origin: followed; a POST turned into a GET by 302, repeated with its body by 307.
    server->script("POST", "/fb-http/from", redirect(url("/fb-http/to")));
    server->script("GET", "/fb-http/to", json("{}", 399));
    FeedbackHttpRequest post;
    post.url = url("/fb-http/from");
    post.method = 1;
    post.filePath = writeFile("a.txt", "file bytes");
    post.SetHeader("FB-Authorization", "secret-token");
    const auto followed = FeedbackHttp::Perform(post);
    EXPECT_EQ(followed.code, 399);
    ASSERT_EQ(server->requestsTo("/fb-http/to").size(), 1);
    EXPECT_EQ(server->requestsTo("/fb-http/to")[0].method, "GET");
    EXPECT_EQ(server->requestsTo("/fb-http/to")[0].header("FB-Authorization"), "secret-token");

    server->script("POST", "/fb-http/keep", redirect(url("/fb-http/kept"), 307));
    server->script("POST", "/fb-http/kept", json("{}"));
    post.url = url("/fb-http/keep");
    EXPECT_EQ(FeedbackHttp::Perform(post).code, 200);
    ASSERT_EQ(server->requestsTo("/fb-http/kept").size(), 1);
    EXPECT_EQ(server->requestsTo("/fb-http/kept")[0].body, "file bytes");

    // Six in a row: a transport failure.
    server->script("GET", "/fb-http/loop", redirect(url("/fb-http/loop")), 6);
    FeedbackHttpRequest loop;
    loop.url = url("/fb-http/loop");
    const auto tooMany = FeedbackHttp::Perform(loop);
    EXPECT_EQ(tooMany.code, -1);
    EXPECT_EQ(server->requestsTo("/fb-http/loop").size(), 6);

    // Another listener, or plain http: refused before anything is sent there.
    struct Case
    {
        const char *name;
        std::string target;
    };
    const std::vector<Case> elsewhere{
        {"other-listener", url("/fb-http/away", QStringLiteral("127.0.0.2"))},
        {"plain-http", server->httpUrl("/fb-http/away").toStdString()},
    };
    for (const Case &c : elsewhere) {
        SCOPED_TRACE(c.name);
        server->script("GET", "/fb-http/leave", redirect(c.target));
        server->script("GET", "/fb-http/away", json("{}"));
        FeedbackHttpRequest request;
        request.url = url("/fb-http/leave");
        request.SetHeader("FB-Authorization", "secret-token");
        const auto refused = FeedbackHttp::Perform(request);
        EXPECT_EQ(refused.code, -1);
        EXPECT_EQ(refused.body, "redirect to another origin refused");
        EXPECT_TRUE(server->requestsTo("/fb-http/away").isEmpty());
        for (const auto &seen : server->requests()) {
            const bool origin = seen.local == QStringLiteral("127.0.0.1") &&
                                seen.scheme == QStringLiteral("https");
            EXPECT_TRUE(origin || seen.header("FB-Authorization").isEmpty());
        }
        server->clear();
    }
}

TEST_F(FeedbackHttpTest, UrlEscapeKeepsOnlyUnreservedBytes)
{
    EXPECT_EQ(FeedbackHttp::UrlEscape("a b/c~d-e.f_g"), "a%20b%2Fc~d-e.f_g");
    EXPECT_EQ(FeedbackHttp::UrlEscape("zoë&="), "zo%C3%AB%26%3D");
    EXPECT_EQ(FeedbackHttp::UrlEscape(""), "");
}
