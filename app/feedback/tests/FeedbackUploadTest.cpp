/*
 * Follows a page's request for uploaded log files through the whole chain: the provider lists the
 * files, the service hands out an upload token, each file is posted to the store, and the answer
 * goes back both as a return value and as a script call. The same DevServer plays service and
 * store, so the token payload and the upload address both point at it. Replies for one path are
 * used in the order they were scripted.
 */
#include "FeedbackServerTest.h"

namespace {
// The params value is itself JSON inside a string, hence the escaped quotes. Its on_success names
// the script function that receives the answer, as in "gotFiles([])".
constexpr char kUploadRequest[] =
    R"({"domain":"feedback","api":"get_fp_urls","params":"{\"type\":\"log\",\"on_success\":\"gotFiles\"}"})";
} // namespace

class FeedbackUploadFixture : public FeedbackServerTest
{
protected:
    void SetUp() override
    {
        FeedbackServerTest::SetUp();
        // The addresses in the payload lead the SDK to the local server; they need its url(), so
        // this follows the base SetUp. The expiry of 0 makes every GetToken() ask the provider.
        provideToken(makeToken(payload(0, url(""), url("/fb"))));
    }
    // The service answers one upload-token request with the store at "/fp/upload".
    void offerUploadToken()
    {
        server->script("GET", "/v1/filepicker/token/",
                       json(QByteArray::fromStdString(
                           nlohmann::json{{"status", "ok"},
                                          {"msg", ""},
                                          {"data",
                                           {{"fp_upload_url", url("/fp/upload")},
                                            {"token", "up-secret-2"}}}}
                               .dump())));
    }
    static DevServer::Reply stored(const std::string &address)
    {
        // The size is a fraction on purpose: such a reply must still count as a stored file.
        return json(QByteArray::fromStdString(
            nlohmann::json{{"url", address}, {"fsize", 10.7}}.dump()));
    }
};

TEST_F(FeedbackUploadFixture, OtherTypesAndNoProviderAnswerEmpty)
{
    sdk().uploadFilesProvider = [this] {
        return std::vector<feedback::FBFile>{{"a.zip", writeFile("a.zip", "a")}};
    };
    EXPECT_EQ(sdk().FBGetFPUrls(R"({"type":"image","on_success":"f"})"), "[]");
    sdk().uploadFilesProvider = nullptr;
    EXPECT_EQ(sdk().FBGetFPUrls(R"({"type":"log","on_success":"f"})"), "[]");
    EXPECT_TRUE(logged("DEBUG FBGetFPUrls, get upload files callback not set"));
    sdk().uploadFilesProvider = [] { return std::vector<feedback::FBFile>{}; };
    EXPECT_EQ(sdk().FBGetFPUrls(R"({"type":"log"})"), "[]");
    EXPECT_TRUE(logged("DEBUG FBGetFPUrls, no upload files"));
    // Three calls but two scripts: the image request and the one without a provider named f, while
    // the last request had no on_success and so runs nothing.
    EXPECT_EQ(scripts, (std::vector<std::string>{"f([])", "f([])"}));
    EXPECT_TRUE(server->requests().isEmpty());
    // An empty answer is settled before any token is fetched or request sent.
    EXPECT_EQ(tokenRequests, 0);
}

TEST_F(FeedbackUploadFixture, FailedFilesAreSkippedAndTheRestAnswered)
{
    const std::string first = writeFile("first.zip", "first bytes");
    const std::string second = writeFile("second.zip", "second bytes");
    const std::string third = writeFile("third.zip", "third bytes");
    sdk().uploadFilesProvider = [&] {
        // The second name mixes non-ASCII text with a space, and must come back unchanged as
        // show_name.
        return std::vector<feedback::FBFile>{
            {"first.zip", first}, {"日志 second.zip", second}, {"third.zip", third}};
    };
    offerUploadToken();
    // One reply for each file in turn: the first fails with 500, the second is stored, and the
    // third answers 200 but lacks the url, which counts as a failure too.
    server->script("POST", "/fp/upload", json("{\"error\":1}", 500));
    server->script("POST", "/fp/upload", stored("https://store.test/2"));
    server->script("POST", "/fp/upload", json(R"({"fsize":3})"));
    const std::string answer = sdk().DispatchJS(kUploadRequest);
    EXPECT_EQ(answer, R"([{"show_name":"日志 second.zip","url":"https://store.test/2"}])");
    EXPECT_EQ(scripts, std::vector<std::string>{"gotFiles(" + answer + ")"});

    const auto uploads = server->requestsTo("/fp/upload");
    ASSERT_EQ(uploads.size(), 3);
    EXPECT_EQ(uploads[1].header("Authorization"), "up-secret-2");
    // The body is the file's plain bytes, with no form wrapping around them.
    EXPECT_EQ(uploads[1].body, "second bytes");
    // The files are counted because loggedStart() below would also pass if the second file had
    // been logged as failed.
    const auto failed = std::count_if(lines.begin(), lines.end(), [](const std::string &line) {
        return line.rfind("ERROR upload file to fp failed, file:", 0) == 0;
    });
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(loggedStart("ERROR upload file to fp failed, file: first.zip path: " + first +
                            " error: FPApiException: request failed, http code: 500"));
    EXPECT_TRUE(loggedStart("ERROR upload file to fp failed, file: third.zip path: " + third +
                            " error: FPApiException: parse fp api response error,"));
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("up-secret-2"), std::string::npos) << line;
}

TEST_F(FeedbackUploadFixture, FailedUploadTokenUploadsNothing)
{
    sdk().uploadFilesProvider = [this] {
        return std::vector<feedback::FBFile>{{"a.zip", writeFile("a.zip", "a")}};
    };
    // Without an upload token no file is posted, yet the page still gets its callback with an
    // empty list, and the exception ends in the log instead of leaving DispatchJS().
    server->script("GET", "/v1/filepicker/token/", json("{}", 500));
    EXPECT_EQ(sdk().DispatchJS(kUploadRequest), "[]");
    EXPECT_EQ(scripts, std::vector<std::string>{"gotFiles([])"});
    EXPECT_TRUE(server->requestsTo("/fp/upload").isEmpty());
    EXPECT_TRUE(loggedStart("ERROR FBApiClient::SendRequest, request failed,"));
    EXPECT_TRUE(logged("ERROR FBGetFPUrls failed, FBApiException: request failed, 500, "
                       "response: {}"));
}

TEST_F(FeedbackUploadFixture, RedirectedUploadIsFollowedInItsOrigin)
{
    const std::string path = writeFile("a.zip", "zip bytes");
    sdk().uploadFilesProvider = [&] { return std::vector<feedback::FBFile>{{"a.zip", path}}; };
    offerUploadToken();
    // A 307 keeps the method and the body, so the second address must receive a POST with the
    // file's bytes again. Both addresses share one origin.
    server->script("POST", "/fp/upload", redirect(url("/fp/upload2"), 307));
    server->script("POST", "/fp/upload2", stored("https://store.test/a"));
    EXPECT_EQ(sdk().DispatchJS(kUploadRequest),
              R"([{"show_name":"a.zip","url":"https://store.test/a"}])");
    ASSERT_EQ(server->requestsTo("/fp/upload2").size(), 1);
    EXPECT_EQ(server->requestsTo("/fp/upload2")[0].body, "zip bytes");
}
