// The toast over the game window, and the animated image control.
#include "FormTestSupport.h"

#include "LogPipe.h"
#include "SaveShot.h"
#include "container.h"
#include "mpng_anim_ui.h"
#include "toast_form.h"

#include <gtest/gtest.h>

#include <QWindow>

namespace {

using namespace Tolv_DuiLib;
using formtest::GameWindow;
using formtest::HasLine;
using formtest::WaitFor;

class ToastTest : public ::testing::Test
{
protected:
    void TearDown() override { m_log.lines(); }

    formtest::ScopedEmbeddedSkin m_skin;
    formtest::ScopedManualTimers m_timers;
    LogPipe m_log;
};

bool Gone(WindowHandle hwnd)
{
    return WaitFor([hwnd] { return !CWindowWnd::IsWindow(hwnd); });
}

TEST_F(ToastTest, ToastShowsItsTextOverTheOwnerAndClosesAfterThreeSeconds)
{
    GameWindow game;
    ToastForm *toast = ToastForm::Open(game.Handle(), false, QStringLiteral("已复制"));
    ASSERT_NE(toast, nullptr);
    const WindowHandle hwnd = toast->GetHWND();
    QWidget *widget = toast->GetWidget();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(220, 60));
    EXPECT_EQ(toast->GetPaintManager().FindControl(QStringLiteral("text"))->GetText(),
              QStringLiteral("已复制"));
    EXPECT_TRUE(game.isEnabled()); // a toast never disables its owner
    const QRect owner = game.windowHandle()->geometry();
    EXPECT_EQ(widget->pos(), QPoint((2 * owner.left() + owner.width()) / 2 - 110,
                                    (2 * owner.top() + owner.height()) / 2 - 30));

    m_timers.Advance(ToastForm::kShowMs - 1);
    formtest::Drain();
    EXPECT_TRUE(CWindowWnd::IsWindow(hwnd));
    m_timers.Advance(1);
    EXPECT_TRUE(Gone(hwnd));
}

TEST_F(ToastTest, TwoToastsEachCloseThreeSecondsAfterTheirOwnStart)
{
    GameWindow game;
    const WindowHandle first = ToastForm::Open(game.Handle(), false, QStringLiteral("一"))->GetHWND();
    m_timers.Advance(1000);
    const WindowHandle second = ToastForm::Open(game.Handle(), false, QStringLiteral("二"))->GetHWND();
    m_timers.Advance(2000);
    EXPECT_TRUE(Gone(first));
    EXPECT_TRUE(CWindowWnd::IsWindow(second));
    m_timers.Advance(1000);
    EXPECT_TRUE(Gone(second));
}

TEST_F(ToastTest, ToastOverAMinimisedOwnerStaysHiddenAndStillCloses)
{
    GameWindow game;
    game.showMinimized();
    ASSERT_TRUE(WaitFor([&] { return game.windowHandle()->windowStates() & Qt::WindowMinimized; }));
    ToastForm *toast = ToastForm::Open(game.Handle(), false, QStringLiteral("提示"));
    const WindowHandle hwnd = toast->GetHWND();
    EXPECT_TRUE(toast->IsHiddenByOwner());
    EXPECT_FALSE(toast->GetWidget()->isVisible());
    m_timers.Advance(ToastForm::kShowMs);
    EXPECT_TRUE(Gone(hwnd));
}

TEST_F(ToastTest, ChildToastSitsInsideItsParent)
{
    GameWindow game;
    ToastForm *toast = ToastForm::Open(game.Handle(), true, QStringLiteral("提示"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsChildWindow());
    EXPECT_EQ(toast->GetWidget()->parentWidget(), &game);
    EXPECT_EQ(toast->GetWidget()->pos(), QPoint(400 - 110, 300 - 30));
    const WindowHandle hwnd = toast->GetHWND();
    m_timers.Advance(ToastForm::kShowMs);
    EXPECT_TRUE(Gone(hwnd));
}

TEST(ToastLayoutTest, ToastWithoutItsTextControlClosesAtOnce)
{
    LogPipe log;
    formtest::ScopedFixtureSkin skin(formtest::SkinFiles{
        {"layout/toast.xml", "<Window size=\"220,60\"><VerticalLayout/></Window>"}});
    GameWindow game;
    ToastForm *toast = ToastForm::Open(game.Handle(), false, QStringLiteral("x"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(Gone(toast->GetHWND()));
    EXPECT_TRUE(HasLine(log.lines(), "ctrl missed [text]"));
}

TEST_F(ToastTest, Gallery)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        GameWindow game;
        ToastForm *toast = ToastForm::Open(game.Handle(), false,
                                           QStringLiteral("账号已复制到剪贴板"));
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(saveShot(toast->GetWidget(), QStringLiteral("ToastForm_%1").arg(zoom)));
        const WindowHandle hwnd = toast->GetHWND();
        toast->CloseForm(0);
        EXPECT_TRUE(Gone(hwnd));
    }
    EXPECT_FALSE(HasLine(m_log.lines(), "ctrl missed"));
}

// The animation runs in a form whose root holds it; the frames are set as attributes.
class MpngTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_form.CreateOver(m_game.Handle())); }

    CMpngAnimUI *Add(const QString &attributes)
    {
        auto *anim = new CMpngAnimUI;
        anim->SetName(QStringLiteral("anim"));
        anim->ApplyAttributeList(attributes);
        static_cast<CContainerUI *>(m_form.GetPaintManager().GetRoot())->Add(anim);
        m_form.GetPaintManager().InitControls(anim);
        return anim;
    }
    // The frame shown at the start and after each of `ticks` ticks.
    QStringList Run(CMpngAnimUI *anim, int ticks)
    {
        QStringList shown{anim->GetBkImage()};
        for (int i = 0; i < ticks; ++i) {
            m_timers.Advance(anim->GetFrameInterval());
            shown.append(anim->GetBkImage());
        }
        return shown;
    }

    formtest::ScopedFixtureSkin m_skin{
        {{"layout/host.xml", "<Window size=\"100,100\"><VerticalLayout/></Window>"}}};
    formtest::ScopedManualTimers m_timers;
    GameWindow m_game;
    formtest::TestForm m_form{QStringLiteral("layout/host.xml")};
};

TEST_F(MpngTest, SequencesAndTheirEnd)
{
    struct Case
    {
        const char *name;
        const char *attributes;
        int ticks;
        const char *shown;
        int endWParam; // -1: no end
    };
    const Case cases[] = {
        {"forward once", R"(elapse="50" allrepeat="false" mpng="a" mpng="b" mpng="c")", 3,
         "a,a,b,c", 0},
        {"backward once", R"(elapse="50" allrepeat="false" playdesc="true" mpng="a" mpng="b")", 1,
         "a,a", 1},
        {"forward repeating", R"(elapse="50" mpng="a" mpng="b" mpng="c")", 5, "a,a,b,c,a,b", -1},
        {"backward repeating", R"(elapse="50" playdesc="true" mpng="a" mpng="b" mpng="c" mpng="d")",
         6, "a,a,d,c,b,a,d", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_form.notifications.clear();
        m_form.wparams.clear();
        CMpngAnimUI *anim = Add(QString::fromLatin1(c.attributes));
        EXPECT_TRUE(anim->IsPlaying());
        EXPECT_EQ(Run(anim, c.ticks).join(',').toStdString(), c.shown);
        const int end = m_form.notifications.indexOf(QStringLiteral("mpngend:anim"));
        if (c.endWParam < 0) {
            EXPECT_EQ(end, -1);
            EXPECT_TRUE(anim->IsPlaying());
        } else {
            ASSERT_NE(end, -1);
            EXPECT_EQ(m_form.wparams[std::size_t(end)], WPARAM(c.endWParam));
            EXPECT_FALSE(anim->IsPlaying());
            EXPECT_FALSE(m_timers.IsRunning({anim, CMpngAnimUI::kFrameTimer}));
        }
        static_cast<CContainerUI *>(m_form.GetPaintManager().GetRoot())->Remove(anim);
    }
}

TEST_F(MpngTest, ElapseAndAutoplayAttributes)
{
    struct Case
    {
        const char *attributes;
        int interval;   // the frame interval kept
        int timerEvery; // what the timer runs at
        bool playing;
    };
    const Case cases[] = {
        {R"(mpng="a")", 0, kMinimumElapseMs, true}, // the system's shortest interval
        {R"(elapse="0" mpng="a")", 100, 100, true},
        {R"(elapse="-5" mpng="a")", 100, 100, true},
        {R"(elapse="40" mpng="a")", 40, 40, true},
        {R"(autoplay="TRUE" elapse="40" mpng="a")", 40, 0, false},
        {R"(elapse="40")", 40, 0, false}, // no frames: never starts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attributes);
        CMpngAnimUI *anim = Add(QString::fromLatin1(c.attributes));
        EXPECT_EQ(anim->GetFrameInterval(), c.interval);
        EXPECT_EQ(anim->IsPlaying(), c.playing);
        EXPECT_EQ(m_timers.ElapseOf({anim, CMpngAnimUI::kFrameTimer}), c.timerEvery);
        static_cast<CContainerUI *>(m_form.GetPaintManager().GetRoot())->Remove(anim);
    }
}

TEST_F(MpngTest, HidingStopsAndShowingRestartsFromTheFirstFrame)
{
    CMpngAnimUI *anim = Add(QStringLiteral(R"(elapse="50" mpng="a" mpng="b" mpng="c")"));
    Run(anim, 2);
    EXPECT_EQ(anim->GetCurrentFrame(), 2);
    anim->SetVisible(false);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(m_timers.IsRunning({anim, CMpngAnimUI::kFrameTimer}));
    anim->SetVisible(true);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_EQ(Run(anim, 2).join(',').toStdString(), "a,a,b");
}

} // namespace
