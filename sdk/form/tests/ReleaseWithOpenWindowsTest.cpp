// The release with windows open: it destroys the core's windows of the seven roles it names, in
// its order, and leaves the others; a logout closes the same seven in its own order and keeps
// their objects. A window the release leaves open, the pay authentication, may have a poll under
// way: release returns at once, the poll then completes into the window, and a later init works.
#include "PayWindowTest.h"

#include "pay_authentication_form.h"

#include <algorithm>
#include <vector>

namespace {

const QByteArray kAuthPollPath = "/tolv/api/payments/pay_confirm/poll_event";
constexpr int kAuthPollMs = 1000;
constexpr int kAuthQrcodePage = 1;
constexpr int kAuthScannedPage = 2;

class ReleaseWithOpenWindowsTest : public PayWindowTest
{
};

// A plain window of the kit that says when it is gone, and with which code.
class RoleWindow : public Tolv_DuiLib::CWindowWnd
{
public:
    RoleWindow(std::vector<int> &gone, int slot)
        : m_gone(gone)
        , m_slot(slot)
    {}
    QString GetWindowClassName() const override { return QStringLiteral("TEST_ROLE_WINDOW"); }
    Tolv_DuiLib::LRESULT HandleMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                                       Tolv_DuiLib::LPARAM lparam) override
    {
        if (message == Tolv_DuiLib::WM_CLOSE)
            m_code = int(wparam);
        return CWindowWnd::HandleMessage(message, wparam, lparam);
    }
    void OnFinalMessage(Tolv_DuiLib::WindowHandle) override { m_gone.push_back(m_slot); }
    int closeCode() const { return m_code; }

private:
    std::vector<int> &m_gone;
    int m_slot;
    int m_code = -1;
};

// A role window in each of the core's slots, which own them; their handles by slot.
std::vector<Tolv_DuiLib::WindowHandle> FillSlots(CTolvImp &core, std::vector<int> &gone)
{
    std::vector<Tolv_DuiLib::WindowHandle> handles;
    for (int slot = 0; slot < kFormSlotCount; ++slot) {
        auto *window = new RoleWindow(gone, slot);
        handles.push_back(window->Create(0, QString(), Tolv_DuiLib::WS_POPUP, 0));
        core.SetFormSlot(FormSlot(slot), window);
    }
    return handles;
}

bool Among(const std::vector<int> &roles, int slot)
{
    return std::find(roles.begin(), roles.end(), slot) != roles.end();
}

} // namespace

TEST_F(ReleaseWithOpenWindowsTest, ReleaseDestroysTheWindowsOfSevenRolesInItsOrder)
{
    std::vector<int> gone;
    const std::vector<Tolv_DuiLib::WindowHandle> handles = FillSlots(core, gone);
    ASSERT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
    core.Release();
    const std::vector<int> released
        = {kPayForm,       kCheckoutForm,   kPeriodPayForm,    kLoginForm,
           kQrcodePayForm, kUserCenterForm, kWebviewVerifyForm};
    EXPECT_EQ(gone, released);
    for (int slot = 0; slot < kFormSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(core.GetFormSlot(FormSlot(slot)) == nullptr, Among(released, slot));
        EXPECT_EQ(Tolv_DuiLib::CWindowWnd::IsWindow(handles[slot]), !Among(released, slot));
        core.SetFormSlot(FormSlot(slot), nullptr);
    }
}

TEST_F(ReleaseWithOpenWindowsTest, ALogoutClosesTheWindowsOfTheSameSevenRolesInItsOrder)
{
    std::vector<int> gone;
    const std::vector<Tolv_DuiLib::WindowHandle> handles = FillSlots(core, gone);
    ASSERT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
    core.Logout(true);
    const std::vector<int> closed
        = {kLoginForm,     kPayForm,        kCheckoutForm,     kQrcodePayForm,
           kPeriodPayForm, kUserCenterForm, kWebviewVerifyForm};
    ASSERT_TRUE(pump([&] { return gone.size() == closed.size(); }));
    drainUiThread();
    EXPECT_EQ(gone, closed);
    for (int slot = 0; slot < kFormSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const auto *window = static_cast<const RoleWindow *>(core.GetFormSlot(FormSlot(slot)));
        ASSERT_NE(window, nullptr) << "the objects stay";
        EXPECT_EQ(Tolv_DuiLib::CWindowWnd::IsWindow(handles[slot]), !Among(closed, slot));
        if (Among(closed, slot))
            EXPECT_EQ(window->closeCode(), 1);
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
