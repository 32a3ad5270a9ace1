/*
 * Runs FBApiClient against scripted HTTPS replies and checks both sides of the exchange: the path,
 * query and headers the server recorded, and the value, exception or log lines the client
 * produced. A test scripts a reply, makes the call, then reads requestsTo() or the captured log
 * lines. A call without a matching script would not test what it names, so the script comes first.
 */
#include "FeedbackServerTest.h"

#include "FBApiClient.h"
#include "FeedbackExceptions.h"

using feedback::api::FBApiClient;
using feedback::api::FBApiException;

using FeedbackServiceTest = FeedbackServerTest;

TEST_F(FeedbackServiceTest, HostSlashesAndTheThreeHeaders)
{
    // The two replies differ in n, so the value returned tells which path the client really asked
    // for.
    server->script("GET", "/v1/ping", json(R"({"status":"ok","msg":"","data":{"n":1}})"));
    server->script("GET", "//v1/ping", json(R"({"status":"ok","msg":"","data":{"n":2}})"));
    // One trailing slash of the host is dropped: "/" plus "/v1/ping" gives "/v1/ping", while "//"
    // keeps one slash and gives "//v1/ping".
    EXPECT_EQ(FBApiClient(url("/"), "tag-1", "tok-1").SendRequest(0, "/v1/ping", {}, 0),
              (nlohmann::json{{"n", 1}}));
    EXPECT_EQ(FBApiClient(url("//"), "tag-1", "tok-1").SendRequest(0, "/v1/ping", {}, 0),
              (nlohmann::json{{"n", 2}}));
    const auto seen = server->requestsTo("/v1/ping");
    // Fatal on a wrong count, since seen[0] is read next.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].header("FB-Authorization"), "tok-1");
    EXPECT_EQ(seen[0].header("FB-ProductTag"), "tag-1");
    EXPECT_EQ(server->requestsTo("//v1/ping").size(), 1);
}

TEST_F(FeedbackServiceTest, RepliesAndTheirFailures)
{
    struct Case
    {
        const char *name;
        DevServer::Reply reply;
        std::string error; // empty: success with `data`
        nlohmann::json data;
    };
    DevServer::Reply reset;
    reset.reset = true;
    // The cases fix the border between success and failure: 399 still returns its data, while 400
    // fails even with status "ok" in the body, so the HTTP code outranks the body. A reply without
    // data succeeds with null, but one without status is a parse error.
    const std::vector<Case> cases{
        {"399-counts", json(R"({"status":"ok","data":[1]})", 399), "", {1}},
        {"no-data", json(R"({"status":"ok","msg":""})"), "", nullptr},
        {"400-fails", json(R"({"status":"ok"})", 400),
         R"(FBApiException: request failed, 400, response: {"status":"ok"})", nullptr},
        {"status-not-ok", json(R"({"status":"fail","msg":"no such product"})"),
         "FBApiException: status not ok, msg: no such product", nullptr},
        {"not-json", json("<html>"),
         "FBApiException: parse fb api response error, [json.exception.parse_error.101]", nullptr},
        {"status-absent", json(R"({"msg":"x"})"),
         "FBApiException: parse fb api response error, [json.exception.out_of_range.403]",
         nullptr},
        {"transport-failure", reset, "FBApiException: request failed, -1, response: ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->script("POST", "/v1/call", c.reply);
        FBApiClient client(url(""), "tag-1", "tok-1");
        if (c.error.empty()) {
            EXPECT_EQ(client.SendRequest(1, "/v1/call", "{}", 0), c.data);
            continue;
        }
        try {
            client.SendRequest(1, "/v1/call", "{}", 0);
            ADD_FAILURE() << "no exception";
        } catch (const FBApiException &error) {
            // rfind with position 0 finds the text at the very start or not at all, so this is a
            // prefix check. The rest of the JSON library's message may vary without failing the
            // case.
            EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
        }
    }
    EXPECT_TRUE(loggedStart("ERROR FBApiClient::SendRequest, request failed, path: /v1/call, "
                            "http code: 400, response: "));
    EXPECT_TRUE(loggedStart("ERROR FBApiClient::SendRequest, response status not ok,"));
    EXPECT_TRUE(loggedStart("ERROR FBApiClient::SendRequest, parse fb api response error:"));
}

TEST_F(FeedbackServiceTest, TimeoutsForTheTransport)
{
    // Zero selects the default of 5000, a positive value passes unchanged, and a negative one
    // becomes 0.
    EXPECT_EQ(FBApiClient::TransportTimeout(0), 5000);
    EXPECT_EQ(FBApiClient::TransportTimeout(1200), 1200);
    EXPECT_EQ(FBApiClient::TransportTimeout(-1), 0);
}

TEST_F(FeedbackServiceTest, UploadTokenIsMaskedInTheLog)
{
    server->script("GET", "/v1/filepicker/token/",
                   json(R"({"status":"ok","msg":"","data":{"fp_upload_url":"https://fp/up",)"
                        R"("token":"up-secret-1"}})"));
    const auto token = FBApiClient(url(""), "tag-1", "tok-1").GetUploadToken("user_log");
    EXPECT_EQ(token.uploadUrl, "https://fp/up");
    EXPECT_EQ(token.token, "up-secret-1");
    const auto seen = server->requestsTo("/v1/filepicker/token/");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].query, "type=user_log");
    // The token must reach the caller whole, as checked above, yet appear in none of the captured
    // lines.
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("up-secret-1"), std::string::npos) << line;
}
