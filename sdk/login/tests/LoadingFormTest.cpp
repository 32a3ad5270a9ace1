// The loading window: its names, size and animation over the game's window, which stays
// enabled; the login window shows it while it starts up and closes it once shown, and a child
// login window shows none. Pictures at 100 % and 150 %.
#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "SaveShot.h"
#include "loading_form.h"
#include "login_form.h"
#include "mpng_anim_ui.h"
#include "paint_manager.h"

namespace {

class LoadingFormTest : public RoleTest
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
        if (LoginForm *form = LoginForm::Current())
            form->CloseForm(1);
        pump([] { return LoginForm::Current() == nullptr; });
        RoleTest::TearDown();
    }

    formtest::GameWindow gameWindow;
};

TEST_F(LoadingFormTest, ASpinningSixtyPixelWindowOverTheEnabledGame)
{
    LoadingForm loading;
    ASSERT_TRUE(loading.CreateOver(gameWindow.Handle()));
    EXPECT_EQ(loading.GetWindowClassName(), QStringLiteral("TOLV_LOADINF_FORM"));
    EXPECT_EQ(loading.GetWidget()->windowTitle(), QStringLiteral("TOLV_LOADING_FORM"));
    EXPECT_TRUE(loading.GetWidget()->isVisible());
    EXPECT_EQ(loading.GetWidget()->size(), QSize(60, 60));
    EXPECT_TRUE(loading.GetWidget()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(gameWindow.isEnabled());
    auto *animation = dynamic_cast<CMpngAnimUI *>(
        loading.GetPaintManager().FindControl(QStringLiteral("loadinganim")));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->GetFrames().size(), 15);
    EXPECT_EQ(animation->GetFrames().first(), QStringLiteral("img/bind_mobile/loading/loading00.png"));
    EXPECT_EQ(animation->GetFrameInterval(), 50);
    EXPECT_TRUE(animation->IsPlaying());
    loading.CloseForm(1);
    EXPECT_TRUE(gameWindow.isEnabled());
}

TEST_F(LoadingFormTest, TheLoginWindowClosesItOnceShownAndAChildWindowShowsNone)
{
    struct Case
    {
        const char *name;
        int style;
        bool loading;
    } cases[] = {{"top-level", 0, true}, {"child", 4, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        core.ShowLoginWindow(false, c.style, false);
        LoginForm *form = LoginForm::Current();
        ASSERT_TRUE(form);
        ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
        drainUiThread();
        EXPECT_EQ(logged("Show LoadingForm"), c.loading);
        EXPECT_EQ(logged("LoginForm is child window, not show loading form"), !c.loading);
        EXPECT_TRUE(logged("Close LoadingForm"));
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoadingFormTest, Gallery)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        LoadingForm loading;
        ASSERT_TRUE(loading.CreateOver(gameWindow.Handle()));
        EXPECT_EQ(loading.GetWidget()->size(), QSize(60, 60) * zoom / 100);
        EXPECT_TRUE(saveShot(loading.GetWidget(), QStringLiteral("LoadingForm_%1").arg(zoom)));
        loading.CloseForm(1);
    }
}

} // namespace
