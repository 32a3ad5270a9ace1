// The release with windows open: it destroys the core's windows of the seven roles it names and
// leaves the others; a window it leaves open, the pay authentication, may have a poll under way:
// release returns at once, the poll then completes into the window, and a later init works.
#include "PayWindowTest.h"

#include "pay_authentication_form.h"

#include <set>

namespace {

const QByteArray kAuthPollPath = "/tolv/api/payments/pay_confirm/poll_event";
constexpr int kAuthPollMs = 1000;
constexpr int kAuthQrcodePage = 1;
constexpr int kAuthScannedPage = 2;

class ReleaseWithOpenWindowsTest : public PayWindowTest
{
};

// A plain window of the kit that says when it is gone.
class RoleWindow : public Tolv_DuiLib::CWindowWnd
{
public:
    RoleWindow(std::set<int> &gone, int slot)
        : m_gone(gone)
        , m_slot(slot)
    {}
    QString GetWindowClassName() const override { return QStringLiteral("TEST_ROLE_WINDOW"); }
    void OnFinalMessage(Tolv_DuiLib::WindowHandle) override { m_gone.insert(m_slot); }

private:
    std::set<int> &m_gone;
    int m_slot;
};

} // namespace

TEST_F(ReleaseWithOpenWindowsTest, ReleaseDestroysTheWindowsOfSevenRoles)
{
    std::set<int> gone;
    std::vector<Tolv_DuiLib::WindowHandle> handles;
    for (int slot = 0; slot < kFormSlotCount; ++slot) {
        auto *window = new RoleWindow(gone, slot);
        handles.push_back(window->Create(0, QString(), Tolv_DuiLib::WS_POPUP, 0));
        ASSERT_NE(handles.back(), 0u);
        core.SetFormSlot(FormSlot(slot), window); // the slot owns it
    }
    core.Release();
    const std::set<int> released = {kPayForm,       kCheckoutForm,   kPeriodPayForm,    kLoginForm,
                                    kQrcodePayForm, kUserCenterForm, kWebviewVerifyForm};
    EXPECT_EQ(gone, released);
    for (int slot = 0; slot < kFormSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(core.GetFormSlot(FormSlot(slot)) == nullptr, released.count(slot) == 1);
        EXPECT_EQ(Tolv_DuiLib::CWindowWnd::IsWindow(handles[slot]), released.count(slot) == 0);
        core.SetFormSlot(FormSlot(slot), nullptr);
    }
}

TEST_F(ReleaseWithOpenWindowsTest, APollHeldAtTheServerOutlivesTheRelease)
{
    auto form = std::make_unique<PayAuthenticationForm>();
    form->SetTextTranslator(core.GetTranslator());
    form->SetPayArguments({makeOrder().toStdString(), "orlimar", true, 4, true});
    ASSERT_NO_FATAL_FAILURE(
        openWindow(std::move(form), QStringLiteral("TOLV_PAY"), {CTolvImp::kPayWindowFlag}));
    ASSERT_TRUE(pump([&] { return page("maintab") == kAuthQrcodePage; }));

    server.script("GET", kAuthPollPath,
                  reply(200, R"({"code":200,"msg":"ok","status":4})", {}, QStringLiteral("poll")));
    timers.Advance(kAuthPollMs);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("poll")));
    core.Release();
    EXPECT_TRUE(Tolv_DuiLib::CWindowWnd::IsWindow(window->GetHWND())) << "release leaves it open";

    server.release(QStringLiteral("poll"));
    ASSERT_TRUE(pump([&] { return page("maintab") == kAuthScannedPage; })) << "the reply arrived";
    core.SetOption("tolv_option_data_path", path("data").toUtf8().constData()); // release forgot it
    ASSERT_TRUE(init(0));
    onNetThread([&] {
        std::string error;
        Device again;
        EXPECT_TRUE(core.GetDeviceInfo(again, error, true)) << error;
    });
}
