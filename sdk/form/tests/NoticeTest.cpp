// The notice window and the two-button notice form: results, hidden controls, links, centring
// over the parent, and their pictures.
#include "FormTestSupport.h"

#include "LogPipe.h"
#include "SaveShot.h"
#include "notice_form.h"
#include "notice_wnd.h"
#include "rich_text.h"
#include "toast_form.h"
#include "tolv_imp.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace Tolv_DuiLib;
using formtest::GameWindow;
using formtest::WaitFor;

class NoticeTest : public ::testing::Test
{
protected:
    void TearDown() override { m_log.lines(); }

    formtest::ScopedEmbeddedSkin m_skin;
    LogPipe m_log;
};

// Clicks the named control of a window's paint manager once its modal loop runs.
void ClickLater(CPaintManagerUI &pm, const QString &name)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&pm, name] {
            if (CControlUI *control = pm.FindControl(name))
                control->Activate();
        },
        Qt::QueuedConnection);
}

TEST_F(NoticeTest, ButtonsGiveTheCloseCodeAndTheResult)
{
    struct Case
    {
        const char *button;
        int closeCode;
        int result;
    };
    const Case cases[] = {{"closebtn", 1, 8}, {"cancel", 7, 7}, {"ok", 6, 6}};
    GameWindow game;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        int reported = -100;
        CNoticeWnd notice({QStringLiteral("提示"), QStringLiteral("确定删除吗？"),
                           QStringLiteral("取消"), QStringLiteral("确定")},
                          {}, [&reported](int result) { reported = result; });
        ASSERT_TRUE(notice.CreateOver(game.Handle(), false));
        ClickLater(notice.GetPaintManager(), QLatin1String(c.button));
        EXPECT_EQ(notice.ShowModal(), c.closeCode);
        EXPECT_EQ(reported, c.result);
        EXPECT_EQ(notice.GetResult(), c.result);
    }
}

TEST_F(NoticeTest, EmptyTextsHideTheirControls)
{
    struct Case
    {
        const char *name;
        NoticeTexts texts;
        bool title;
        bool cancel;
        bool ok;
    };
    const Case cases[] = {
        {"two buttons", {"提示", "m", "取消", "确定"}, true, true, true},
        {"only ok", {"提示", "m", "", "确定"}, true, false, true},
        {"only the close button", {"提示", "m", "", ""}, true, false, false},
        {"no title", {"", "m", "取消", "确定"}, false, true, true},
    };
    GameWindow game;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CNoticeWnd> notice = MakeNoticeWnd(c.texts);
        ASSERT_TRUE(notice->CreateOver(game.Handle(), false));
        CPaintManagerUI &pm = notice->GetPaintManager();
        EXPECT_EQ(pm.FindControl(QStringLiteral("title"))->IsVisible(), c.title);
        EXPECT_EQ(pm.FindControl(QStringLiteral("cancel"))->IsVisible(), c.cancel);
        EXPECT_EQ(pm.FindControl(QStringLiteral("ok"))->IsVisible(), c.ok);
        EXPECT_TRUE(pm.FindControl(QStringLiteral("closebtn"))->IsVisible());
        const QString shown = pm.FindControl(QStringLiteral("msg"))->GetText();
        EXPECT_EQ(StripMarkupTags(shown), QStringLiteral("m"));
        EXPECT_TRUE(shown.startsWith(QLatin1String("<f "))) << "shown in the control's font";
    }
}

TEST_F(NoticeTest, EmptyMessageKeepsTheLayoutText)
{
    GameWindow game;
    std::unique_ptr<CNoticeWnd> notice = MakeNoticeWnd({"提示", "", "", "确定"});
    ASSERT_TRUE(notice->CreateOver(game.Handle(), false));
    EXPECT_EQ(notice->GetPaintManager().FindControl(QStringLiteral("title"))->GetText(),
              QStringLiteral("提示"));
    EXPECT_TRUE(notice->GetPaintManager().FindControl(QStringLiteral("msg"))->GetText().isEmpty());
}

TEST_F(NoticeTest, LinkReachesTheLinkCallbackOnly)
{
    GameWindow game;
    QString heardLink;
    int results = 0;
    auto *notice = new CNoticeWnd(
        {"提示", "请阅读<a open::https://a.test/terms>用户协议</a>", "", "确定"},
        [&heardLink](TNotifyUI &msg) {
            std::string link;
            std::string action;
            std::vector<std::string> args;
            BaseForm::OnLinkClicked(msg, link, action, args);
            heardLink = QString::fromStdString(action + "|" + args.at(0));
        },
        [&results](int) { ++results; });
    notice->SetAutoDelete();
    ASSERT_TRUE(notice->CreateOver(game.Handle(), false));
    CPaintManagerUI &pm = notice->GetPaintManager();
    pm.SendNotify(pm.FindControl(QStringLiteral("msg")), QStringLiteral("link"), 0);
    EXPECT_EQ(heardLink.toStdString(), "open|https://a.test/terms");
    EXPECT_EQ(results, 0);

    const WindowHandle hwnd = notice->GetHWND();
    notice->Close(1);
    EXPECT_TRUE(WaitFor([hwnd] { return !CWindowWnd::IsWindow(hwnd); }));
    EXPECT_EQ(results, 1); // reported once, and the notice deleted itself
}

TEST_F(NoticeTest, NoticeIsCentredOverItsParent)
{
    GameWindow game(QRect(120, 80, 700, 500));
    std::unique_ptr<CNoticeWnd> notice = MakeNoticeWnd({"提示", "m", "", "确定"});
    ASSERT_TRUE(notice->CreateOver(game.Handle(), false));
    const QRect parent = game.windowHandle()->geometry();
    EXPECT_EQ(notice->GetWidget()->geometry(),
              QRect((2 * parent.left() + parent.width()) / 2 - 170,
                    (2 * parent.top() + parent.height()) / 2 - 117, 340, 234));
}

TEST_F(NoticeTest, NoticeFormButtonsCloseWithSixAndFour)
{
    struct Case
    {
        const char *button;
        int code;
    };
    GameWindow game;
    for (const Case &c : {Case{"left", 6}, Case{"right", 4}}) {
        SCOPED_TRACE(c.button);
        NoticeForm form;
        form.SetTexts(QStringLiteral("读取应用数据出错"), QStringLiteral("重置数据"),
                      QStringLiteral("重试"));
        ASSERT_TRUE(form.Create(game.Handle(), QString(), WS_OVERLAPPEDWINDOW, 0));
        CPaintManagerUI &pm = form.GetPaintManager();
        EXPECT_EQ(pm.FindControl(QStringLiteral("left"))->GetText(), QStringLiteral("重置数据"));
        EXPECT_EQ(pm.FindControl(QStringLiteral("right"))->GetText(), QStringLiteral("重试"));
        EXPECT_EQ(pm.FindControl(QStringLiteral("msg"))->GetText(),
                  QStringLiteral("读取应用数据出错"));
        ClickLater(pm, QLatin1String(c.button));
        EXPECT_EQ(form.ShowModal(false), c.code);
    }
}

TEST_F(NoticeTest, Gallery)
{
    struct Variant
    {
        const char *name;
        NoticeTexts texts;
    };
    const Variant variants[] = {
        {"two_buttons", {"提示", "是否确认删除此条账号登录记录？", "取消", "确定"}},
        {"one_button", {"提示", "网络不给力，请检查网络状态后重试", "", "确定"}},
        {"no_buttons", {"提示", "登录已过期，请重新登录", "", ""}},
        {"link", {"提示", "继续即表示同意<a open::https://a.test/terms>用户协议</a>", "取消",
                  "同意"}},
    };
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        const int dpi = CTolvImp::GetInstance().GetDpi();
        GameWindow game;
        for (const Variant &v : variants) {
            std::unique_ptr<CNoticeWnd> notice = MakeNoticeWnd(v.texts);
            BaseForm::SetDpi(notice.get(), dpi);
            ASSERT_TRUE(notice->CreateOver(game.Handle(), false));
            EXPECT_EQ(notice->GetWidget()->size(), QSize(340, 234) * zoom / 100);
            EXPECT_TRUE(saveShot(notice->GetWidget(),
                                 QStringLiteral("CNoticeWnd_%1_%2").arg(v.name).arg(zoom)));
        }
        NoticeForm form;
        form.SetTexts(QStringLiteral("读取应用数据出错，请关闭其他正在运行的程序后重试。"),
                      QStringLiteral("重置数据"), QStringLiteral("重试"));
        ASSERT_TRUE(form.Create(game.Handle(), QString(), WS_OVERLAPPEDWINDOW, 0));
        form.CenterWindow();
        form.ShowDisablingOwner(true, true);
        EXPECT_TRUE(saveShot(form.GetWidget(), QStringLiteral("NoticeForm_%1").arg(zoom)));
    }
    EXPECT_FALSE(formtest::HasLine(m_log.lines(), "ctrl missed"));
}

// Every window starts from the skin's shared fonts and colours, whichever base it has.
TEST_F(NoticeTest, EveryWindowStartsFromTheSkinsSharedFontsAndColours)
{
    GameWindow game;
    std::unique_ptr<CNoticeWnd> notice = MakeNoticeWnd({"提示", "m", "", "确定"});
    ASSERT_TRUE(notice->CreateOver(game.Handle(), false));
    ToastForm *toast = ToastForm::Open(game.Handle(), false, QStringLiteral("已复制"));
    ASSERT_NE(toast, nullptr);
    const struct
    {
        const char *name;
        CPaintManagerUI &pm;
    } windows[] = {{"notice", notice->GetPaintManager()}, {"toast", toast->GetPaintManager()}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.pm.GetDefaultFont().family(), QStringLiteral("WenQuanYi Micro Hei"));
        EXPECT_TRUE(w.pm.GetFont(2).bold()) << "titles are bold";
        EXPECT_GT(w.pm.GetFont(2).pixelSize(), w.pm.GetDefaultFont().pixelSize());
        EXPECT_EQ(w.pm.GetColor(4), QColor(0xFF, 0x7A, 0x1F));
    }
    CPaintManagerUI &toastPm = toast->GetPaintManager();
    auto *text = dynamic_cast<CLabelUI *>(toastPm.FindControl(QStringLiteral("text")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(toastPm.GetFont(text->GetFont()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    toast->CloseForm(0);
}

} // namespace
