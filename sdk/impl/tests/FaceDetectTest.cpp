// The face verification flow over the browser-host fake: the verify-self and failed-face pages,
// the game's detection (slot 26) and its answer, the end of a verification, and the refusals.
#include "ComplianceHarness.h"

#include "BrowserHostFake.h"
#include "webview_window.h"

#include <functional>
#include <thread>

namespace {

constexpr char kName[] = "张三";
constexpr char kIdNumber[] = "110101199001011234";

// A parameter of a form-encoded query ("+" for a blank).
std::string FormValue(const QUrlQuery &query, const QString &name)
{
    QByteArray encoded = query.queryItemValue(name, QUrl::FullyEncoded).toLatin1();
    encoded.replace('+', ' ');
    return QUrl::fromPercentEncoding(encoded).toStdString();
}

QJsonObject FaceDetectMessage(const QString &realname, const QString &idNumber)
{
    return {{QStringLiteral("methodId"), QStringLiteral("face_detect")},
            {QStringLiteral("body"), QJsonObject{{QStringLiteral("realname"), realname},
                                                 {QStringLiteral("id_num"), idNumber}}}};
}

class FaceDetectTest : public ComplianceTest
{
protected:
    void SetUp() override
    {
        host = &BrowserHostFake::Install();
        ASSERT_NO_FATAL_FAILURE(ComplianceTest::SetUp());
        host->clear();
    }

    // The page of `origin` sends the name and ID number.
    void sendFaceDetect(const std::string &origin)
    {
        host->sendNotification(
            origin, FaceDetectMessage(QString::fromUtf8(kName), QString::fromUtf8(kIdNumber)));
    }
    // A started verification whose page has asked the game to detect.
    void reachTheGame()
    {
        flow.Enable();
        const std::size_t asked = game.callsOf(26).size();
        ASSERT_TRUE(startFaceDetect());
        sendFaceDetect(apiOrigin());
        ASSERT_TRUE(pump([&] { return game.callsOf(26).size() == asked + 1; }));
    }
    // The game's answer, and every task it posted has run.
    void answer(int code, const std::string &message, const std::string &ticket)
    {
        flow.DetectFinish(code, message, ticket);
        drainUiThread();
    }
    static CWebViewWindow *webWindow() { return formtest::ShownWindow<CWebViewWindow>(); }
    std::string lastNavigation() const
    {
        const std::vector<std::string> shown = host->navigations();
        return shown.empty() ? std::string() : shown.back();
    }
    bool waitForLine(const std::string &text)
    {
        return pump([&] { return logged(text); });
    }

    // The game releases the library and starts it again over its window.
    void restart()
    {
        core.Release();
        core.SetOption("tolv_option_data_path", path("data").toUtf8().constData());
        ASSERT_TRUE(init(0));
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
    }

    BrowserHostFake *host = nullptr;
    FaceDetectImpl &flow = FaceDetectImpl::GetInstance();
};

TEST_F(FaceDetectTest, NoStartBeforeTheGameEnablesItAndNoSecondStartWhileOneRuns)
{
    EXPECT_FALSE(flow.IsEnabled());
    EXPECT_FALSE(startFaceDetect());
    EXPECT_TRUE(logged("face detect not enable"));
    EXPECT_TRUE(host->navigations().empty());

    flow.Enable();
    EXPECT_TRUE(flow.IsEnabled());
    ASSERT_TRUE(startFaceDetect());
    EXPECT_FALSE(startFaceDetect());
    EXPECT_TRUE(logged("exist face detect"));
    EXPECT_EQ(host->navigations().size(), 1u) << "the first verification is left alone";
    EXPECT_NE(webWindow(), nullptr);
    EXPECT_FALSE(logged("ctrl missed"));
}

TEST_F(FaceDetectTest, VerifySelfAddressCarriesDeviceTokenAndSceneFromTheProductionHost)
{
    // The test host is the one the API address names; the pages come from the production host.
    QFile file(path("tolv.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
    config.insert(QStringLiteral("tolv/face/testHost"), QStringLiteral("127.0.0.1"));
    config.insert(QStringLiteral("tolv/face/productionHost"), QStringLiteral("localhost"));
    file.resize(0);
    file.write(QJsonDocument(config).toJson());
    file.close();
    TolvConfig::LoadFrom(path("tolv.json").toStdString());

    flow.Enable();
    ASSERT_TRUE(startFaceDetect("role upgrade&x=1"));
    const QUrl shown(QString::fromStdString(lastNavigation()));
    EXPECT_EQ(shown.host(), QStringLiteral("localhost"));
    EXPECT_EQ(shown.port(), server.httpsPort());
    EXPECT_EQ(shown.path(), QStringLiteral("/tolv/page/assets/realname/verify_self/"));
    const QUrlQuery query(shown);
    EXPECT_EQ(FormValue(query, QStringLiteral("device_id")), device.id);
    EXPECT_EQ(FormValue(query, QStringLiteral("token")), user.token);
    EXPECT_EQ(FormValue(query, QStringLiteral("scene")), "role upgrade&x=1");

    // The page of the production host is the one the flow listens to.
    sendFaceDetect(apiOrigin("localhost"));
    EXPECT_TRUE(pump([&] { return game.callsOf(26).size() == 1; }));
}

TEST_F(FaceDetectTest, PageMessageClosesTheWebViewThenAsksTheGame)
{
    ASSERT_NO_FATAL_FAILURE(reachTheGame());
    EXPECT_EQ(game.callsOf(26)[0].arguments, (std::vector<std::string>{kName, kIdNumber}));
    EXPECT_EQ(game.callsOf(26)[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(pump([] { return webWindow() == nullptr; }));
    EXPECT_TRUE(faceResults.results.empty());
}

TEST_F(FaceDetectTest, FailedAnswerShowsTheFailedFacePageWhoseMessageReopensVerifySelf)
{
    ASSERT_NO_FATAL_FAILURE(reachTheGame());
    const struct
    {
        int code;
        const char *message;
        const char *ticket;
    } failures[] = {{0, "没有凭证", ""}, {5, "检测失败", "tk-unused"}};
    std::size_t asked = 1;
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.code);
        const int browsers = host->browsersMade();
        answer(failure.code, failure.message, failure.ticket);
        EXPECT_NE(lastNavigation().find("/tolv/page/assets/realname/failed_face/"),
                  std::string::npos)
            << lastNavigation();
        EXPECT_EQ(host->browsersMade(), browsers + 1) << "a new window for the failed-face page";
        EXPECT_NE(webWindow(), nullptr);

        // "face_detect" on the failed-face page is another try, not a request to the game.
        sendFaceDetect(apiOrigin());
        ASSERT_TRUE(pump([&] {
            return lastNavigation().find("/tolv/page/assets/realname/verify_self/")
                   != std::string::npos;
        }));
        EXPECT_EQ(game.callsOf(26).size(), asked);
        // The verify-self page asks the game again.
        sendFaceDetect(apiOrigin());
        ASSERT_TRUE(pump([&] { return game.callsOf(26).size() == asked + 1; }));
        ++asked;
        ASSERT_TRUE(pump([] { return webWindow() == nullptr; }));
    }
    EXPECT_TRUE(faceResults.results.empty()) << "a failed answer never ends the verification";
}

TEST_F(FaceDetectTest, SuccessfulAnswerGoesToTheStarterOnceAndANewStartWorks)
{
    ASSERT_NO_FATAL_FAILURE(reachTheGame());
    answer(0, "验证通过", "face-ticket-1");
    ASSERT_TRUE(pump([&] { return !faceResults.results.empty(); }));
    drainUiThread();
    EXPECT_EQ(faceResults.results,
              (std::vector<std::vector<std::string>>{{"0", "验证通过", "face-ticket-1"}}));
    EXPECT_TRUE(logged("face detect current stauts switch 2 to 0"));

    // A second answer finds the flow idle.
    answer(0, "again", "face-ticket-2");
    EXPECT_EQ(faceResults.results.size(), 1u);
    ASSERT_TRUE(startFaceDetect());
    EXPECT_NE(webWindow(), nullptr);
}

TEST_F(FaceDetectTest, ClosingAPageEndsTheVerificationWithCode1)
{
    struct Case
    {
        const char *name;
        bool failedFirst; // the failed-face page is shown when the player closes
    };
    flow.Enable();
    for (const Case &c : {Case{"verify-self page", false}, Case{"failed-face page", true}}) {
        SCOPED_TRACE(c.name);
        faceResults.results.clear();
        ASSERT_TRUE(startFaceDetect()) << "the flow is idle";
        if (c.failedFirst) {
            sendFaceDetect(apiOrigin());
            ASSERT_TRUE(pump([&] { return game.callsOf(26).size() == 1; }));
            ASSERT_TRUE(pump([] { return webWindow() == nullptr; }));
            answer(0, "m", "");
        }
        CWebViewWindow *window = webWindow();
        ASSERT_NE(window, nullptr);
        window->CloseForm(1);
        ASSERT_TRUE(pump([&] { return !faceResults.results.empty(); }));
        drainUiThread();
        EXPECT_EQ(faceResults.results, (std::vector<std::vector<std::string>>{{"1", "", ""}}));
    }
}

TEST_F(FaceDetectTest, BadMessagesAndIdleAnswersAreLoggedMaskedAndChangeNothing)
{
    const struct
    {
        const char *name;
        std::string call; // the bridge call's text
        const char *line;
    } cases[] = {
        {"not JSON",
         R"({"methodId":"tiskelwebview_notify_native","reqData":"id_num=110101199001011234"})",
         "OnWebviewNotifyNative invalid json_str="},
        {"other method",
         R"({"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"face","body":{"realname":"张三","id_num":"110101199001011234"}}})",
         "OnWebviewNotifyNative invalid methodId=face"},
        {"no ID number",
         R"({"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"face_detect","body":{"realname":"张三","id_num":""}}})",
         R"(OnWebviewNotifyNative invalid params, json_str={"body":{"id_num":"","realname":"xx"})"},
        {"no body",
         R"({"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"face_detect"}})",
         "OnWebviewNotifyNative invalid params"},
    };
    flow.Enable();
    ASSERT_TRUE(startFaceDetect());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        host->sendBridgeCall(apiOrigin(), c.call);
        ASSERT_TRUE(waitForLine(c.line));
        EXPECT_TRUE(game.callsOf(26).empty());
        EXPECT_NE(webWindow(), nullptr) << "the page stays";
    }

    // An answer while the page is shown, and one while idle, are logged and ignored; the ticket
    // is written as "x"s.
    clearLoggedLines();
    answer(0, "m", "tk-secret-1");
    EXPECT_TRUE(logged("FaceDetectFinish, code=0, msg=m, ticket=xxxxxxxxxxx"));
    EXPECT_TRUE(logged("FaceDetectFinish ignored, current status 1"));
    webWindow()->CloseForm(1);
    ASSERT_TRUE(pump([&] { return faceResults.results.size() == 1; }));
    answer(0, "m", "tk-secret-2");
    EXPECT_TRUE(logged("FaceDetectFinish ignored, current status 0"));
    EXPECT_EQ(faceResults.results.size(), 1u);
    EXPECT_TRUE(host->navigations().size() == 1u) << "the idle flow opens no page";

    for (const std::string &line : loggedLines()) {
        for (const char *secret : {"tk-secret", kIdNumber, kName})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(FaceDetectTest, MessagesOfAnotherOriginAreRefused)
{
    flow.Enable();
    ASSERT_TRUE(startFaceDetect());
    for (const std::string &origin :
         {apiOrigin("localhost"), std::string("https://evil.example:443"), std::string()}) {
        SCOPED_TRACE(origin);
        clearLoggedLines();
        sendFaceDetect(origin);
        ASSERT_TRUE(waitForLine("OnWebviewNotifyNative refused from origin=" + origin));
    }
    EXPECT_TRUE(game.callsOf(26).empty());
    EXPECT_NE(webWindow(), nullptr);
    // The page the flow opened is still heard.
    sendFaceDetect(apiOrigin());
    EXPECT_TRUE(pump([&] { return game.callsOf(26).size() == 1; }));
}

// The starter may not outlive the release (the user centre's window goes with it): the release
// ends the verification in any state without a result, and the next session starts anew.
TEST_F(FaceDetectTest, AReleaseEndsTheVerificationWithoutAResultAndTheNextSessionStartsAnew)
{
    const struct
    {
        const char *name;
        std::function<void()> reach;
    } states[] = {
        {"verify-self page shown", [&] { ASSERT_TRUE(startFaceDetect()); }},
        {"the game detects", [&] { ASSERT_NO_FATAL_FAILURE(reachTheGame()); }},
        {"the game's success being handled",
         [&] {
             ASSERT_NO_FATAL_FAILURE(reachTheGame());
             flow.DetectFinish(0, "验证通过", "face-ticket-1"); // handled in a posted task
         }},
    };
    flow.Enable();
    for (const auto &state : states) {
        SCOPED_TRACE(state.name);
        ASSERT_NO_FATAL_FAILURE(state.reach());
        ASSERT_NO_FATAL_FAILURE(restart());
        drainUiThread();
        EXPECT_EQ(webWindow(), nullptr) << "the page goes with the release";
        EXPECT_TRUE(faceResults.results.empty());

        ASSERT_TRUE(startFaceDetect()) << "the released verification has ended";
        ASSERT_NE(webWindow(), nullptr);
        webWindow()->CloseForm(1);
        ASSERT_TRUE(pump([&] { return !faceResults.results.empty(); }));
        EXPECT_EQ(faceResults.results, (std::vector<std::vector<std::string>>{{"1", "", ""}}));
        faceResults.results.clear();
    }
}

TEST_F(FaceDetectTest, AnswerFromAnotherThreadIsHandledOnTheUiThread)
{
    ASSERT_NO_FATAL_FAILURE(reachTheGame());
    std::thread other([&] { flow.DetectFinish(0, "ok", "face-ticket-3"); });
    other.join();
    ASSERT_TRUE(pump([&] { return !faceResults.results.empty(); }));
    EXPECT_EQ(faceResults.results[0], (std::vector<std::string>{"0", "ok", "face-ticket-3"}));
}

} // namespace
