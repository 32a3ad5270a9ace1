// The two-step verification window against the account-and-payment role: a request answered with
// 1351 and a two-step ticket opens it over the form it came from or over the game window; it
// opens the page in the browser, polls on the fake tick source and hands the role's reply to the
// waiting request. Toasts run on the kit's manual timers.
#include "RequestHarness.h"

#include "FakeClock.h"
#include "FormTestSupport.h"
#include "SaveShot.h"
#include "two_step_verify_form.h"

#include <QDateTime>
#include <QUrlQuery>
#include <QWidget>

#include <atomic>
#include <cstring>

namespace {

using namespace Tolv_DuiLib;

constexpr char kVerifiedRoute[] = "games/{game}/devices";
constexpr char kDevicesPath[] = "/tolv/games/12/devices";
constexpr char kQueryPath[] = "/tolv/api/reverify/mibao/result";
const QString kNotPassed = QStringLiteral("您还未通过二步验证，请在浏览器里完成二步验证。");

TwoStepVerifyForm *ShownTwoStepWindow()
{
    return formtest::ShownWindow<TwoStepVerifyForm>();
}

CControlUI *Find(BaseForm &form, const char *name)
{
    return form.GetPaintManager().FindControl(QLatin1String(name));
}

void Click(BaseForm &form, const char *name)
{
    TNotifyUI msg;
    msg.sType = QStringLiteral("click");
    msg.pSender = Find(form, name);
    form.Notify(msg);
}

class TwoStepVerifyTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
    }
    void TearDown() override
    {
        if (TwoStepVerifyForm *form = ShownTwoStepWindow())
            form->CloseForm(1);
        if (current)
            current->CloseForm(1);
        if (requested)
            pump([&] { return requestDone.load(); });
        core.SetCurrentForm(nullptr);
        RoleTest::TearDown();
    }

    // The core's device, registered before the verification is demanded.
    void registerCoreDevice()
    {
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
    }
    // A form the core shows, whose requests open their verification over it.
    void showCurrentForm(std::uint32_t flags = 0)
    {
        current = std::make_unique<formtest::TestForm>(QStringLiteral("layout/toast.xml"));
        current->SetFormFlags(flags);
        ASSERT_TRUE(current->CreateOver(gameWindow.Handle()));
        current->ShowWindow(true);
        core.SetCurrentForm(current.get());
    }
    // A request answered with 1351 and a two-step ticket, on the current form's net thread (else
    // the core's).
    void requestWithTwoStep()
    {
        requestDone = false;
        control(QStringLiteral("tolv.verify"),
                {{QStringLiteral("route"), QLatin1String(kVerifiedRoute)},
                 {QStringLiteral("two_step"), true}});
        requested = true;
        const auto request = [this] {
            registered = RequestGamesDevicesInitPelvDevice();
            requestDone = true;
        };
        if (current)
            current->PostToNetThread(request);
        else
            EXPECT_TRUE(core.PostToNetThread(request));
    }
    // The same, and the window it shows.
    TwoStepVerifyForm *demandTwoStep()
    {
        requestWithTwoStep();
        TwoStepVerifyForm *form = nullptr;
        EXPECT_TRUE(pump([&] { return (form = ShownTwoStepWindow()) != nullptr; }));
        return form;
    }
    std::string ticket()
    {
        const QJsonArray all
            = control(QStringLiteral("tolv.verifications"))[QStringLiteral("verifications")]
                  .toArray();
        return all.isEmpty()
                   ? std::string()
                   : all.last().toObject()[QStringLiteral("ticket")].toString().toStdString();
    }
    QString pageUrl() const
    {
        return server.httpsUrl(QStringLiteral("/tolv/page/verify/1"), QStringLiteral("127.0.0.1"));
    }
    int queries() { return server.requestsTo(kQueryPath).size(); }
    QUrlQuery lastQuery()
    {
        const QList<DevServer::Request> sent = server.requestsTo(kQueryPath);
        return sent.isEmpty() ? QUrlQuery() : QUrlQuery(QString::fromUtf8(sent.last().query));
    }

    // One query interval of fake time: the poll thread is woken and runs what fell due.
    void advanceQueryDelay(TwoStepVerifyForm *form)
    {
        clock.advanceMilliseconds(TwoStepVerifyForm::kQueryDelayMs);
        form->PostToPollThread([] {});
    }
    // One query interval on a window that stays open: afterwards the poll thread has run every
    // query that fell due and the window has handled their replies. A marker due with the
    // queued query runs after it.
    void pollOnce(TwoStepVerifyForm *form)
    {
        std::atomic<bool> passed{false};
        form->PostDelayedToPollThread([&] { passed = true; }, TwoStepVerifyForm::kQueryDelayMs);
        advanceQueryDelay(form);
        ASSERT_TRUE(pump([&] { return passed.load(); }));
        drainUiThread();
    }
    // Presses "我已完成验证" and waits for the confirm query's reply.
    void pressConfirm(TwoStepVerifyForm *form)
    {
        Click(*form, "confirm_btn");
        EXPECT_TRUE(Find(*form, "loadingmask")->IsVisible());
        ASSERT_TRUE(pump([&] { return !Find(*form, "loadingmask")->IsVisible(); }));
    }

    FakeClock clock{1000, QDateTime::currentMSecsSinceEpoch() * 1000};
    formtest::ScopedManualTimers timers;
    formtest::FakeXdgOpen browser;
    formtest::GameWindow gameWindow;
    std::unique_ptr<formtest::TestForm> current;
    DeviceResponse registered;
    std::atomic<bool> requestDone{false};
    bool requested = false;
};

TEST_F(TwoStepVerifyTest, PassingInTheBrowserResumesTheRequestOfAFormWithTheRolesReply)
{
    registerCoreDevice();
    ASSERT_NO_FATAL_FAILURE(showCurrentForm());
    TwoStepVerifyForm *form = demandTwoStep();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetWindowClassName(), QStringLiteral("TOLV_LOGIN_NOTICE"));
    EXPECT_EQ(form->GetWindowText(), QString());
    EXPECT_EQ(form->GetParentHandle(), current->GetHWND());
    EXPECT_FALSE(form->IsChildWindow());
    EXPECT_EQ(form->GetWidget()->size(), QSize(340, 210));
    EXPECT_FALSE(current->GetWidget()->isEnabled()) << "the form that asked is disabled";
    EXPECT_EQ(Find(*form, "msg_text")->GetText(),
              QStringLiteral("请在浏览器完成二步验证的操作，通过后请点击“我已完成验证”。"));
    EXPECT_TRUE(pump([&] { return browser.Addresses() == QStringList{pageUrl()}; }));

    // Not passed yet: the delayed query fails and the next one is queued.
    pollOnce(form);
    ASSERT_EQ(queries(), 1);
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("device_id")).toStdString(), device.id);
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("ticket")).toStdString(), ticket());
    EXPECT_EQ(ShownTwoStepWindow(), form);
    EXPECT_FALSE(Find(*form, "toastwrapper")->IsVisible()) << "no toast without a press";
    EXPECT_FALSE(requestDone);

    const QJsonObject passed
        = control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    const QJsonObject body
        = QJsonDocument::fromJson(passed[QStringLiteral("reply")].toString().toUtf8()).object();
    advanceQueryDelay(form);
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    EXPECT_EQ(registered.code, 0) << registered.reason;
    EXPECT_EQ(registered.device.id,
              body[QStringLiteral("device")][QStringLiteral("id")].toString().toStdString());
    EXPECT_FALSE(registered.device.id.empty());
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(ShownTwoStepWindow(), nullptr);
    EXPECT_TRUE(pump([&] { return current->GetWidget()->isEnabled(); }));
}

// Without a form of its own, the core opens the window over the game window: a child window by
// the form-style option, the game window left enabled by the enable-parent option. The close
// button ends the request's wait with 1351.
TEST_F(TwoStepVerifyTest, TheCoreOpensItOverTheGameWindowAndTheCloseButtonEndsTheWaitWith1351)
{
    registerCoreDevice();
    struct Case
    {
        const char *name;
        int formStyle;
        int enableParent;
        bool child;
        bool gameEnabled;
    };
    const Case cases[] = {
        {"overlapped", 0, 0, false, false},
        {"overlapped, parent enabled", 0, 1, false, true},
        {"child", BaseForm::kFlagChildWindow, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        formtest::ScopedIntOption style("tolv_option_uistyle_formstyle", c.formStyle);
        formtest::ScopedIntOption enable("tolv_option_uistyle_enableparent", c.enableParent);
        TwoStepVerifyForm *form = demandTwoStep();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->GetParentHandle(), gameWindow.Handle());
        EXPECT_EQ(form->IsChildWindow(), c.child);
        EXPECT_EQ(form->GetWidget()->parentWidget() == &gameWindow, c.child);
        EXPECT_EQ(gameWindow.isEnabled(), c.gameEnabled);

        Click(*form, "closebtn");
        ASSERT_TRUE(pump([&] { return requestDone.load(); }));
        EXPECT_EQ(registered.code, 1351);
        EXPECT_EQ(ShownTwoStepWindow(), nullptr);
        EXPECT_TRUE(gameWindow.isEnabled());
        EXPECT_EQ(queries(), 0) << "the delayed query of a closed window never runs";
    }
}

// "我已完成验证" before passing: the mask, then the toast for 2000 ms with the mouse blocked,
// once per press; polling goes on. Pressed after passing, it closes the window at once.
TEST_F(TwoStepVerifyTest, ConfirmBeforePassingShowsTheToastAndAfterPassingResumesTheRequest)
{
    registerCoreDevice();
    TwoStepVerifyForm *form = demandTwoStep();
    ASSERT_TRUE(form);
    CControlUI *toast = Find(*form, "toastwrapper");
    CControlUI *blocker = Find(*form, "mouseblocker");
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        pressConfirm(form);
        EXPECT_EQ(queries(), press);
        EXPECT_TRUE(toast->IsVisible());
        EXPECT_TRUE(blocker->IsVisible());
        EXPECT_EQ(
            form->GetPaintManager().FindSubControlByName(toast, QStringLiteral("toast"))->GetText(),
            kNotPassed);
        EXPECT_EQ(timers.ElapseOf({toast, TwoStepVerifyForm::kToastTimer}),
                  TwoStepVerifyForm::kToastMs);
        timers.Advance(TwoStepVerifyForm::kToastMs);
        EXPECT_FALSE(toast->IsVisible());
        EXPECT_FALSE(blocker->IsVisible());
    }
    pollOnce(form);
    EXPECT_EQ(queries(), 3) << "the delayed query still runs";
    EXPECT_FALSE(toast->IsVisible()) << "a delayed failure after no press shows no toast";

    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    Click(*form, "confirm_btn");
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    EXPECT_EQ(registered.code, 0) << registered.reason;
    EXPECT_EQ(queries(), 4);
    EXPECT_EQ(ShownTwoStepWindow(), nullptr);
}

// Failed confirm queries queue no delayed query of their own: after ten presses one query runs
// every 2 s, as before them.
TEST_F(TwoStepVerifyTest, TenFailedPressesLeaveOneDelayedQuery)
{
    registerCoreDevice();
    TwoStepVerifyForm *form = demandTwoStep();
    ASSERT_TRUE(form);
    for (int press = 0; press < 10; ++press) {
        pressConfirm(form);
        timers.Advance(TwoStepVerifyForm::kToastMs);
    }
    ASSERT_EQ(queries(), 10);
    for (int interval = 1; interval <= 5; ++interval) {
        SCOPED_TRACE(interval);
        pollOnce(form);
        EXPECT_EQ(queries(), 10 + interval);
    }
    EXPECT_EQ(ShownTwoStepWindow(), form);
}

// The device registration that the verification holds: the window's queries go out while the
// registration waits for them, and passing lets the registration finish with its device.
TEST_F(TwoStepVerifyTest, TheHeldDeviceRegistrationsVerificationQueriesAndResumesIt)
{
    control(QStringLiteral("tolv.verify"),
            {{QStringLiteral("route"), QLatin1String(kVerifiedRoute)},
             {QStringLiteral("two_step"), true}});
    requestDone = false;
    requested = true;
    ASSERT_TRUE(core.PostToNetThread([this] {
        std::string error;
        registered.code = core.GetDeviceInfo(registered.device, error, true) ? 0 : 1;
        registered.reason = error;
        requestDone = true;
    }));
    TwoStepVerifyForm *form = nullptr;
    ASSERT_TRUE(pump([&] { return (form = ShownTwoStepWindow()) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(pollOnce(form));
    EXPECT_EQ(queries(), 1) << "the query went out while the registration waits";
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("ticket")).toStdString(), ticket());

    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    advanceQueryDelay(form);
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    EXPECT_EQ(registered.code, 0) << registered.reason;
    EXPECT_FALSE(registered.device.id.empty());
    EXPECT_EQ(ShownTwoStepWindow(), nullptr);
}

// Without a device record the query still runs, with an empty device id; its failure keeps the
// window polling.
TEST_F(TwoStepVerifyTest, WithoutADeviceTheQueryRunsWithAnEmptyDeviceId)
{
    TwoStepVerifyForm *form = demandTwoStep();
    ASSERT_TRUE(form);
    server.script("POST", kDevicesPath, reply(500, "{}"), 10);
    pollOnce(form);
    ASSERT_EQ(queries(), 1);
    EXPECT_TRUE(lastQuery().hasQueryItem(QStringLiteral("device_id")));
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("device_id")), QString());
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("ticket")).toStdString(), ticket());
    pollOnce(form);
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(ShownTwoStepWindow(), form);
}

TEST_F(TwoStepVerifyTest, AMissingControlClosesTheWindowAndEndsTheWait)
{
    registerCoreDevice();
    const char *const controls[] = {"loadingmask", "toastwrapper", "mouseblocker"};
    for (const char *missing : controls) {
        SCOPED_TRACE(missing);
        QByteArray layout = "<Window size=\"340,210\"><VerticalLayout>";
        for (const char *name : controls) {
            if (std::strcmp(name, missing) != 0)
                layout += QByteArray("<Container name=\"") + name + "\"/>";
        }
        layout += "</VerticalLayout></Window>";
        formtest::ScopedFixtureSkin skin(
            {{QStringLiteral("layout/two_step_verify_form.xml"), layout}});
        requestWithTwoStep();
        ASSERT_TRUE(pump([&] { return requestDone.load(); }));
        EXPECT_EQ(registered.code, 1351);
        EXPECT_TRUE(logged("ctrl missed [" + std::string(missing) + "]"));
        EXPECT_TRUE(gameWindow.isEnabled());
    }
    EXPECT_TRUE(browser.Addresses().isEmpty());
    EXPECT_EQ(queries(), 0);
}

TEST_F(TwoStepVerifyTest, GalleryOfTheWindowWithTheToast)
{
    registerCoreDevice();
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        formtest::ScopedForceZoom option(zoom);
        TwoStepVerifyForm *form = demandTwoStep();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->GetWidget()->size(), QSize(340, 210) * zoom / 100);
        pressConfirm(form);
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("TwoStepVerifyForm_%1").arg(zoom)));
        Click(*form, "closebtn");
        ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    }
}

} // namespace
