// The face verification flow end to end: the real web view on the role's verify-self page, whose
// bridge sends the name and ID number that control set; the game's answer reaches the starter.
#include "ComplianceHarness.h"

#include "webview_support.h"
#include "webview_window.h"

namespace {

using FaceDetectWebViewTest = ComplianceTest;

TEST_F(FaceDetectWebViewTest, VerifySelfPageAsksTheGameAndTheAnswerReachesTheStarter)
{
    control(QStringLiteral("tolv.face_page"),
            {{QStringLiteral("realname"), QStringLiteral("张三")},
             {QStringLiteral("id_num"), QStringLiteral("110101199001011234")}});
    FaceDetectImpl &flow = FaceDetectImpl::GetInstance();
    flow.Enable();
    ASSERT_TRUE(startFaceDetect());
    ASSERT_NE(WebViewSupport::Instance().Helper(), nullptr) << "the helper beside the program";

    ASSERT_TRUE(pump([&] { return game.callsOf(26).size() == 1; }));
    EXPECT_EQ(game.callsOf(26)[0].arguments,
              (std::vector<std::string>{"张三", "110101199001011234"}));
    ASSERT_TRUE(pump([] { return formtest::ShownWindow<CWebViewWindow>() == nullptr; }));
    EXPECT_EQ(server.requestsTo("/tolv/page/assets/realname/verify_self/").size(), 1);

    flow.DetectFinish(0, "验证通过", "face-ticket-1");
    ASSERT_TRUE(pump([&] { return !faceResults.results.empty(); }));
    EXPECT_EQ(faceResults.results[0], (std::vector<std::string>{"0", "验证通过", "face-ticket-1"}));
}

} // namespace
