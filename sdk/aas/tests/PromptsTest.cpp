// The manager's prompts and its three windows offscreen: the one-alert rule without a nested
// loop, the owner search, the alert's links, clicks and height, the tip's minutes and link, the
// toast's link, timer and place, and PositionByOwner.
#include "ManagerHarness.h"
#include "SaveShot.h"

#include "container.h"
#include "tolv_interface.h"

#include <QWindow>

using namespace Tolv::AAS;
using Tolv_DuiLib::CTextUI;
using Tolv_DuiLib::TNotifyUI;
using Tolv_DuiLib::CWindowWnd;

namespace {

CTextUI *TextOf(Tolv_DuiLib::WindowImplBase *window, const char *name)
{
    return window ? dynamic_cast<CTextUI *>(window->GetPaintManager().FindControl(
                        QString::fromLatin1(name)))
                  : nullptr;
}

// A "link" notification of the control's link `index`.
TNotifyUI LinkClick(CTextUI *control, int index = 0)
{
    TNotifyUI msg;
    msg.sType = QStringLiteral("link");
    msg.pSender = control;
    msg.wParam = Tolv_DuiLib::WPARAM(index);
    return msg;
}

TNotifyUI Click(Tolv_DuiLib::CControlUI *control)
{
    TNotifyUI msg;
    msg.sType = QStringLiteral("click");
    msg.pSender = control;
    return msg;
}

std::u16string Link(const std::u16string &action, const std::u16string &href = {},
                    const std::u16string &href2 = {})
{
    std::u16string text = u"<vasdk action=\"" + action + u"\"";
    if (!href.empty())
        text += u" href=\"" + href + u"\"";
    if (!href2.empty())
        text += u" href_2=\"" + href2 + u"\"";
    return text + u">链接</vasdk>";
}

} // namespace

class PromptsTest : public ManagerTest
{
protected:
    // An entered registered account whose next timing reply says the time is up.
    void timeUp()
    {
        scriptAas(QStringLiteral("client_timing"),
                  QJsonArray{QJsonObject{{QStringLiteral("subcode"), 2},
                                         {QStringLiteral("msg"), QStringLiteral("今日游戏时间已用完")}}});
        tick(6);
    }
};

TEST_F(PromptsTest, AnOpenTimeoutAlertBlocksNothingAndRefusesASecondAlert)
{
    ASSERT_NO_FATAL_FAILURE(enter());
    timeUp();
    AASAlertForm *alert = manager->OpenAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(gameWindow.isEnabled()) << "modal to the game's window";
    EXPECT_TRUE(saveShot(alert->GetWidget(), QStringLiteral("aas_timeout_alert")));

    // While it is open the game pumps and a new unregistered entry counts down in the tip.
    Tolv::CTolv_Interface::PumpMessages(0);
    roleEnter(false, true);
    TimeTipForm *tip = manager->OpenTimeTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->LeftSeconds(), 5400);
    tick();
    Tolv::CTolv_Interface::PumpMessages(0);
    EXPECT_EQ(tip->LeftSeconds(), 5390);
    EXPECT_EQ(manager->OpenAlert(), alert);

    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("check_enter"), QJsonObject{{QStringLiteral("code"), 405},
                                                           {QStringLiteral("rm"), QStringLiteral("20")}}}});
    manager->CheckEnter("cls", kUid, "player", 3, "orlimar");
    settle();
    EXPECT_TRUE(logged("[aas] ShowAlertFormForCheckEnter failed, is_alert_form_showing: 1"));
    EXPECT_EQ(manager->OpenAlert(), alert);
    EXPECT_TRUE(callback.callsOf("OnCheckEnterDone").empty()) << "a refused alert reports nothing";

    alert->Close(0);
    settle();
    EXPECT_TRUE(logged("[aas] ShowAlertForm end"));
    EXPECT_TRUE(gameWindow.isEnabled());
}

TEST_F(PromptsTest, AnInvalidRealNameAddsItsTextToTheTimeoutAlert)
{
    ASSERT_NO_FATAL_FAILURE(enter());
    manager->SetRealnameVerifyInfo(3, "您的实名信息无效，请重新登记");
    timeUp();
    EXPECT_EQ(alertText(), QStringLiteral("今日游戏时间已用完\n\n您的实名信息无效，请重新登记"));
    ASSERT_NE(manager->OpenAlert(), nullptr);
    EXPECT_TRUE(saveShot(manager->OpenAlert()->GetWidget(), QStringLiteral("aas_timeout_alert_invalid_realname")));
}

TEST_F(PromptsTest, WithoutCountdownNoTipOpensButTheToastDoes)
{
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("online_time_left"), 600},
                                                     {QStringLiteral("msg_tip"), QStringLiteral("剩余%@分钟，<vasdk action=\"realname\" underline=\"true\">去实名</vasdk>")}}}});
    ASSERT_NO_FATAL_FAILURE(launch(1, 1, 0));
    start();
    roleEnter(false, true);
    tick();
    EXPECT_EQ(manager->OpenTimeTip(), nullptr);
    ToastAlertForm *toast = manager->OpenToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(StripMarkupTags(TextOf(toast, "msg")->GetText()), QStringLiteral("剩余10分钟，去实名"));
    EXPECT_TRUE(saveShot(toast->GetWidget(), QStringLiteral("aas_toast")));
}

TEST_F(PromptsTest, AToastWhileOneIsVisibleShowsNothingNew)
{
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("online_time_left"), 600},
                                                     {QStringLiteral("msg_tip"), QStringLiteral("剩余%@分钟")}}}});
    ASSERT_NO_FATAL_FAILURE(enter());
    ToastAlertForm *first = manager->OpenToast();
    ASSERT_NE(first, nullptr);
    roleEnter();
    EXPECT_TRUE(logged("[aas] ShowToastAlert exist hwnd visible"));
    EXPECT_EQ(manager->OpenToast(), first);
    tick();
    EXPECT_FALSE(logged("[aas] ShowToastAlert")) << "toastShown is set again";
}

TEST_F(PromptsTest, ANewMainWindowOfTheSameSizeIsFound)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    gameWindow.hide();
    formtest::GameWindow newGame;
    manager->TestAlert("测试");
    settle();
    EXPECT_TRUE(logged("[aas] main wnd invalid"));
    ASSERT_NE(manager->OpenAlert(), nullptr);
    EXPECT_EQ(manager->OpenAlert()->GetParentHandle(), newGame.Handle());
    EXPECT_FALSE(newGame.isEnabled());
    manager->OpenAlert()->Close(0);
    settle();
    EXPECT_TRUE(newGame.isEnabled());
}

TEST_F(PromptsTest, AlertLinksGoToTheCoreAsActions)
{
    struct Case
    {
        const char *name;
        std::u16string link;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        {"real-name link with further parts", Link(u"pelv_realname", u"x"), {"OnAlertAction(pelv_realname)"}},
        {"out link: the last part", Link(u"outlink", u"a", u"b"), {"OnAlertAction(b)"}},
        {"out link alone", Link(u"outlink"), {}},
        {"other action", Link(u"gm_realname"), {}},
        {"non-ASCII address intact", Link(u"outlink", u"https://例子.example/路径?q=值"),
         {"OnAlertAction(https://例子.example/路径?q=值)"}},
    };
    ASSERT_NO_FATAL_FAILURE(launch());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        callback.clear();
        manager->TestAlert(WStringToUtf8(u"请点击" + c.link).c_str());
        settle();
        AASAlertForm *alert = manager->OpenAlert();
        ASSERT_NE(alert, nullptr);
        TNotifyUI msg = LinkClick(TextOf(alert, "content"));
        alert->Notify(msg);
        EXPECT_EQ(callback.callsOf("OnAlertAction"), c.actions);
        alert->Close(0);
        settle();
    }
}

TEST_F(PromptsTest, OnlyConfirmClosesTheAlert)
{
    auto *alert = new AASAlertForm(nullptr);
    ASSERT_TRUE(alert->Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_ALERT_FORM"),
                              Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0));
    alert->SetContent(u"内容", true);
    EXPECT_EQ(alert->PageName(), "ass_timeout");
    std::vector<int> codes;
    alert->ShowModalAsync([&codes](int code) { codes.push_back(code); });
    TNotifyUI other = Click(alert->GetPaintManager().FindControl(QStringLiteral("title")));
    alert->Notify(other);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(codes.empty());
    TNotifyUI confirm = Click(alert->GetPaintManager().FindControl(QStringLiteral("confirm")));
    alert->Notify(confirm);
    ASSERT_TRUE(pump([&codes] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(PromptsTest, EveryWindowFindsItsControlsInTheSkin)
{
    LogPipe errors(6);
    errors.lines();
    const std::uint32_t style = Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW;
    auto *alert = new AASAlertForm(nullptr);
    ASSERT_TRUE(alert->Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_ALERT_FORM"), style, 0));
    TimeTipForm tip(nullptr, nullptr);
    ASSERT_TRUE(tip.Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_TIMP_TIP_FORM"), style, 0));
    ToastAlertForm toast(nullptr, nullptr);
    ASSERT_TRUE(toast.Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_TOAST_ALERT_FORM"), style, 0));
    for (const std::string &line : errors.lines())
        EXPECT_EQ(line.find("ctrl missed"), std::string::npos) << line;
    alert->Close(0);
    QCoreApplication::sendPostedEvents();
}

TEST_F(PromptsTest, TheAlertsHeightFitsItsVisibleParts)
{
    auto *alert = new AASAlertForm(nullptr);
    ASSERT_TRUE(alert->Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_ALERT_FORM"),
                              Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0));
    alert->SetContent(u"一行", false);
    EXPECT_EQ(alert->PageName(), "aas_login_limit");
    const int shortHeight = alert->GetWidget()->height();
    alert->SetContent(std::u16string(200, u'长'), false);
    const int longHeight = alert->GetWidget()->height();
    EXPECT_GT(longHeight, shortHeight);
    auto *container = dynamic_cast<Tolv_DuiLib::CContainerUI *>(
        alert->GetPaintManager().FindControl(QStringLiteral("window_container")));
    ASSERT_NE(container, nullptr);
    int visible = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
        const Tolv_DuiLib::CControlUI *child = container->GetItemAt(i);
        visible += child->GetFixedHeight() + child->GetPadding().top() + child->GetPadding().bottom();
    }
    EXPECT_EQ(longHeight, visible);
    Tolv_DuiLib::CControlUI *title = alert->GetPaintManager().FindControl(QStringLiteral("title"));
    const int titleHeight = title->GetFixedHeight();
    title->SetVisible(false);
    alert->AdjustSize();
    EXPECT_EQ(alert->GetWidget()->height(), longHeight - titleHeight);
    alert->Close(0);
    QCoreApplication::sendPostedEvents();
}

TEST_F(PromptsTest, TheTipShowsMinutesRoundedUpAndActsOnlyOnItsOwnLink)
{
    std::vector<bool> flags;
    TimeTipForm tip([&flags](bool flag) { flags.push_back(flag); }, nullptr);
    ASSERT_TRUE(tip.Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_TIMP_TIP_FORM"),
                           Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0));
    tip.ShowWindow(true, false);
    CTextUI *msg = TextOf(&tip, "msg");
    ASSERT_NE(msg, nullptr);
    struct Case
    {
        int seconds;
        const char *minutes;
    };
    for (const Case &c : {Case{0, "0"}, Case{1, "1"}, Case{60, "1"}, Case{61, "2"}}) {
        SCOPED_TRACE(c.seconds);
        tip.SetLeftTime(c.seconds);
        EXPECT_EQ(StripMarkupTags(msg->GetText()),
                  QStringLiteral("未实名账号（剩余%1分钟）实名登记").arg(QLatin1String(c.minutes)));
    }
    EXPECT_TRUE(saveShot(tip.GetWidget(), QStringLiteral("aas_time_tip")));
    TNotifyUI own = LinkClick(msg);
    tip.Notify(own);
    EXPECT_EQ(flags, std::vector<bool>{false});
    tip.SetMessage(Link(u"realname", u"x"));
    TNotifyUI other = LinkClick(msg);
    tip.Notify(other);
    EXPECT_EQ(flags.size(), 1u) << "\"realname::x\" is not the tip's link";
}

TEST_F(PromptsTest, TheTipsLinkReportsTheClickAndAsksForRealName)
{
    ASSERT_NO_FATAL_FAILURE(enter(false));
    TimeTipForm *tip = manager->OpenTimeTip();
    ASSERT_NE(tip, nullptr);
    TNotifyUI own = LinkClick(TextOf(tip, "msg"));
    tip->Notify(own);
    EXPECT_EQ(callback.callsOf("OnRecordClick"), std::vector<std::string>{"OnRecordClick(realname_tips,go_realname)"});
    EXPECT_EQ(callback.callsOf("OnRealnameGuide"), std::vector<std::string>{"OnRealnameGuide(0,0,防沉迷规则)"})
        << "with the rules text of the launch";
}

TEST_F(PromptsTest, TheToastActsOnRealNameLinksClosesItselfAndSitsHighOverTheOwner)
{
    formtest::ScopedManualTimers timers;
    std::vector<bool> flags;
    int closed = 0;
    ToastAlertForm toast([&flags](bool flag) { flags.push_back(flag); }, [&closed] { ++closed; });
    ASSERT_TRUE(toast.Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_TOAST_ALERT_FORM"),
                             Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0));
    const QRect owner = CWindowWnd::QWindowFromHandle(gameWindow.Handle())->frameGeometry();
    const QWidget *widget = toast.GetWidget();
    EXPECT_EQ(widget->x(), owner.left() + owner.width() / 2 - widget->width() / 2);
    EXPECT_EQ(widget->y(), owner.top() + owner.height() / 10);
    toast.SetMessage(u"提示" + Link(u"realname", u"x"));
    toast.ShowWindow(true, false);
    TNotifyUI link = LinkClick(TextOf(&toast, "msg"));
    toast.Notify(link);
    EXPECT_EQ(flags, std::vector<bool>{false});
    EXPECT_TRUE(CWindowWnd::IsWindow(toast.GetHWND())) << "a click does not close it";
    timers.Advance(4999);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(CWindowWnd::IsWindow(toast.GetHWND()));
    timers.Advance(1);
    ASSERT_TRUE(pump([&closed] { return closed == 1; }));
    EXPECT_FALSE(CWindowWnd::IsWindow(toast.GetHWND()));
}

TEST_F(PromptsTest, PositionByOwner)
{
    TimeTipForm tip(nullptr, nullptr);
    ASSERT_TRUE(tip.Create(gameWindow.Handle(), QStringLiteral("TOLV_AAS_TIMP_TIP_FORM"),
                           Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0));
    const QRect owner = CWindowWnd::QWindowFromHandle(gameWindow.Handle())->frameGeometry();
    const int w = tip.GetWidget()->width();
    const int h = tip.GetWidget()->height();
    struct Case
    {
        const char *name;
        int hAlign, vAlign, dx, dy;
        QPoint place;
    };
    const Case cases[] = {
        {"left top", 1, 1, 0, 0, owner.topLeft()},
        {"centred", 2, 2, 0, 0,
         QPoint((owner.left() + owner.left() + owner.width()) / 2 - w / 2,
                (owner.top() + owner.top() + owner.height()) / 2 - h / 2)},
        {"right bottom with offsets", 0, 3, 5, -5,
         QPoint(owner.left() + owner.width() - w + 5, owner.top() + owner.height() - h - 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tip.PositionByOwner(c.hAlign, c.vAlign, c.dx, c.dy);
        EXPECT_EQ(tip.GetWidget()->pos(), c.place);
    }
    TimeTipForm ownerless(nullptr, nullptr);
    ASSERT_TRUE(ownerless.Create(0, QStringLiteral("TOLV_AAS_TIMP_TIP_FORM"),
                                 Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0));
    const QPoint before = ownerless.GetWidget()->pos();
    ownerless.PositionByOwner(1, 1, 50, 50);
    EXPECT_EQ(ownerless.GetWidget()->pos(), before) << "without an owner it stays";
}

TEST_F(PromptsTest, ReleaseClosesTheWindowsAndDropsLaterUiSteps)
{
    ASSERT_NO_FATAL_FAILURE(enter(false));
    EXPECT_TRUE(logged("[aas] LaunchUiLoop start"));
    manager->TestAlert("测试");
    settle();
    ASSERT_NE(manager->OpenAlert(), nullptr);
    ASSERT_NE(manager->OpenTimeTip(), nullptr);
    manager->Release();
    EXPECT_TRUE(logged("[aas] LaunchUiLoop end"));
    EXPECT_EQ(manager->OpenAlert(), nullptr);
    EXPECT_EQ(manager->OpenTimeTip(), nullptr);
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_FALSE(manager->PostToUi([] {}));
    manager->TestAlert("再次");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(manager->OpenAlert(), nullptr);
}

TEST_F(PromptsTest, TheTipFollowsANewPlacement)
{
    ASSERT_NO_FATAL_FAILURE(enter(false));
    TimeTipForm *tip = manager->OpenTimeTip();
    ASSERT_NE(tip, nullptr);
    const QRect owner = CWindowWnd::QWindowFromHandle(gameWindow.Handle())->frameGeometry();
    EXPECT_EQ(tip->GetWidget()->pos(), owner.topLeft()) << "placed left and top at first";
    manager->UpdateTimeTipPosition(1, 1, 20, 30);
    settle();
    EXPECT_EQ(tip->GetWidget()->pos(), owner.topLeft() + QPoint(20, 30));
}
