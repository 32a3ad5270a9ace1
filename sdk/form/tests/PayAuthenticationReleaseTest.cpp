// The release while a window that it leaves open, the pay authentication, has a poll under way:
// release returns at once, the poll then completes into the window, and a later init works.
#include "PayWindowTest.h"

#include "pay_authentication_form.h"

namespace {

const QString kPollPath = QStringLiteral("/tolv/api/payments/pay_confirm/poll_event");
constexpr int kPollMs = 1000;
enum AuthPage { kWaitingPage, kQrcodePage, kScannedPage };

class PayAuthenticationReleaseTest : public PayWindowTest
{
};

} // namespace

TEST_F(PayAuthenticationReleaseTest, APollHeldAtTheServerOutlivesTheRelease)
{
    auto form = std::make_unique<PayAuthenticationForm>();
    form->SetTextTranslator(core.GetTranslator());
    form->SetPayArguments({makeOrder().toStdString(), "orlimar", true, 4, true});
    ASSERT_NO_FATAL_FAILURE(
        openWindow(std::move(form), QStringLiteral("TOLV_PAY"), {CTolvImp::kPayWindowFlag}));
    ASSERT_TRUE(pump([&] { return page("maintab") == kQrcodePage; }));

    server.script("GET", kPollPath.toUtf8(),
                  reply(200, R"({"code":200,"msg":"ok","status":4})", {}, QStringLiteral("poll")));
    timers.Advance(kPollMs);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("poll")));
    core.Release();
    EXPECT_TRUE(Tolv_DuiLib::CWindowWnd::IsWindow(window->GetHWND())) << "release leaves it open";

    server.release(QStringLiteral("poll"));
    ASSERT_TRUE(pump([&] { return page("maintab") == kScannedPage; })) << "the reply arrived";
    ASSERT_TRUE(init(0));
    onNetThread([&] {
        std::string error;
        Device again;
        EXPECT_TRUE(core.GetDeviceInfo(again, error, true)) << error;
    });
}
