#include "LoadingPage.h"
#include "AppModels.h"
#include "ControlStyle.h"
#include "KivLottieLabel.h"
#include "LoadingPageViewModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "QtPrinters.h"
#include "SaveShot.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr int kTimeoutMs = 300;

class FakeOnline : public OnlineState
{
public:
    explicit FakeOnline(bool online)
        : m_online(online)
    {}
    bool isOnline() const override { return m_online; }
    void set(bool online)
    {
        m_online = online;
        emit onlineStateChanged(online);
    }

private:
    bool m_online;
};

class LoadingPageTest : public ::testing::Test, public LoadingPageViewModel::Delegate
{
protected:
    void closePage() override { ++closes; }

    // A view model whose online source is `online` (kept by the test).
    std::shared_ptr<LoadingPageViewModel> viewModel(bool startOnline)
    {
        return std::make_shared<LoadingPageViewModel>(
            this,
            [this, startOnline] {
                auto fake = std::make_unique<FakeOnline>(startOnline);
                online = fake.get();
                return fake;
            },
            kTimeoutMs);
    }

    ModelProvider registry{createAppModel};
    std::shared_ptr<MiscModel> misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy checks{misc.get(), &MiscModel::sigCheckForceUpgrade};
    QSignalSpy timeouts{misc.get(), &MiscModel::sigLoadingTimeout};
    FakeOnline *online = nullptr;
    int closes = 0;
};

} // namespace

TEST_F(LoadingPageTest, OnlineAtStartAsksForTheCheckAndEachChangeToOnlineAsksAgain)
{
    const auto model = viewModel(true);
    EXPECT_EQ(checks.size(), 0) << "nothing before start";
    model->start();
    EXPECT_EQ(checks.size(), 1);
    online->set(false);
    EXPECT_EQ(checks.size(), 1);
    online->set(true);
    EXPECT_EQ(checks.size(), 2);
    model->stopTimeout();
}

TEST_F(LoadingPageTest, ComingOnlineWithinTheWindowAsksForTheCheck)
{
    const auto model = viewModel(false);
    model->start();
    EXPECT_EQ(checks.size(), 0);
    online->set(true);
    EXPECT_EQ(checks.size(), 1);
    model->stopTimeout();
}

TEST_F(LoadingPageTest, TheTimeOutClosesThePageReportsAndEndsTheWatch)
{
    const auto model = viewModel(false);
    model->start();
    ASSERT_TRUE(timeouts.wait(5000));
    EXPECT_EQ(closes, 1);
    online->set(true);
    EXPECT_EQ(checks.size(), 0);
}

TEST_F(LoadingPageTest, AfterStopTimeoutNothingClosesOrAsks)
{
    const auto model = viewModel(false);
    model->start();
    model->stopTimeout();
    online->set(true);
    EXPECT_FALSE(timeouts.wait(3 * kTimeoutMs));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(checks.size(), 0);
}

TEST_F(LoadingPageTest, ThePageStartsTheWatchOnceTheEventLoopRuns)
{
    LoadingPage page(
        nullptr, [] { return std::make_unique<FakeOnline>(true); }, kTimeoutMs);
    EXPECT_EQ(page.size(), QSize(94, 54));
    EXPECT_EQ(checks.size(), 0) << "not in the constructor";
    ASSERT_TRUE(checks.wait(5000));
    page.show();
    page.stopTimeout();
    EXPECT_FALSE(timeouts.wait(3 * kTimeoutMs));
    EXPECT_TRUE(page.isVisible());
}

TEST_F(LoadingPageTest, TheLogoPlaysTheAnimatedLogomark)
{
    initControlResources();
    LoadingPage page(
        nullptr, [] { return std::make_unique<FakeOnline>(false); }, kTimeoutMs);
    page.stopTimeout();
    auto *logo = page.findChild<KivLottieLabel *>(QStringLiteral("loadingLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(54, 54));
    EXPECT_TRUE(logo->hasScaledContents());
    EXPECT_TRUE(logo->viewModel()->hasAnimation());
    EXPECT_TRUE(logo->viewModel()->timer()->isActive());
}

TEST_F(LoadingPageTest, Gallery)
{
    initControlResources();
    LoadingPage page(
        nullptr, [] { return std::make_unique<FakeOnline>(false); }, kTimeoutMs);
    page.stopTimeout();
    page.show();
    EXPECT_TRUE(saveShot(&page, QStringLiteral("LoadingPage")));
}
