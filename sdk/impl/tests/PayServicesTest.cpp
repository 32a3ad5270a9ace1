// The core's services to the payment windows: the window flags and their clearing, the
// translator, the pay library's mode, the cancel of a pay-confirm event and the resumed pay.
#include "RequestHarness.h"

#include "text_translator.h"

namespace {

class PayServicesTest : public RoleTest
{};

TEST_F(PayServicesTest, ClearingTheFlagsClearsTheShownFormAndAllThreePaymentFlags)
{
    const CTolvImp::PayFlag flags[] = {CTolvImp::kPayWindowFlag, CTolvImp::kQrPayFlag,
                                       CTolvImp::kPeriodPayFlag};
    core.SetFormVisible(true);
    for (const CTolvImp::PayFlag flag : flags)
        core.SetPayFlag(flag, true);
    core.ClearPendingLoginFlags();
    EXPECT_FALSE(core.IsFormVisible());
    for (const CTolvImp::PayFlag flag : flags)
        EXPECT_FALSE(core.GetPayFlag(flag)) << flag;
}

TEST_F(PayServicesTest, TranslatorAndPayLibraryModeComeFromTheCore)
{
    Tolv_DuiLib::ITextTranslator *translator = core.GetTranslator();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(core.GetTranslator(), translator) << "one translator for every window";
    EXPECT_EQ(translator->Translate(u"one_step_pay_pay", false), core.TranslateText(u"one_step_pay_pay"));

    EXPECT_FALSE(core.IsPayTestEnvironment());
    const bool on = true;
    core.SetOption("tolv_option_is_jf_test_env", &on);
    EXPECT_TRUE(core.IsPayTestEnvironment());
    const bool off = false;
    core.SetOption("tolv_option_is_jf_test_env", &off);
    EXPECT_FALSE(core.IsPayTestEnvironment());
}

TEST_F(PayServicesTest, CancelOfAPayConfirmEventGoesOutOnTheNetThreadWithTheDevice)
{
    Device registered;
    onNetThread([&] {
        std::string error;
        ASSERT_TRUE(core.GetDeviceInfo(registered, error, true)) << error;
    });
    core.CancelPayConfirmEvent("event-7");
    ASSERT_TRUE(pump([&] {
        return lastCall()[QStringLiteral("route")].toString()
               == QStringLiteral("api/payments/pay_confirm/cancel_event");
    }));
    const std::map<std::string, std::string> params = lastParams();
    EXPECT_EQ(params.at("device_id"), registered.id);
    EXPECT_EQ(params.at("event_id"), "event-7");
}

TEST_F(PayServicesTest, ResumedPayRunsThePayUnlessAnEntryIsInstalled)
{
    const CTolvImp::PayAuthRequest request{"ord-9", "orlimar", true, 4, true};
    core.ResumePayAfterAuthentication(request);
    EXPECT_TRUE(logged("Game call pay, orderId=ord-9, paychannel=orlimar, EnableParent=1, "
                       "style=4, priodPay=1"));

    std::vector<CTolvImp::PayAuthRequest> resumed;
    core.SetPayResumer([&](const CTolvImp::PayAuthRequest &r) { resumed.push_back(r); });
    clearLoggedLines();
    core.ResumePayAfterAuthentication(request);
    core.SetPayResumer(nullptr);
    ASSERT_EQ(resumed.size(), 1u);
    const auto fields = [](const CTolvImp::PayAuthRequest &r) {
        return std::make_tuple(r.order_id, r.pay_channel, r.enable_parent, r.style, r.period_pay);
    };
    EXPECT_EQ(fields(resumed[0]), fields(request));
    EXPECT_FALSE(logged("Game call pay"));
}

} // namespace
