// The view model's web windows in the real web engine: the payment window and the parental PIN
// page.
#include "MainWindowViewModelTest.h"

#include "AppEnvironment.h"
#include "CefViewLighter.h"
#include "ChildControlDialog.h"
#include "KivPayDialog.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "UserSessionModel.h"

#include <QDir>
#include <QPointer>
#include <QTest>

namespace {

class MainWindowViewModelWebTest : public MainWindowViewModelTest
{
protected:
    void SetUp() override
    {
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        MainWindowViewModelTest::SetUp();
    }

    void TearDown() override
    {
        MainWindowViewModelTest::TearDown();
        context.reset();
    }

    // The web API exchange carries the session's token.
    ModelSources sources;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;
};

} // namespace

TEST_F(MainWindowViewModelWebTest, AVisiblePaymentWindowKeepsItsPlaceAHiddenOneIsReplaced)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const QString page
        = QString::fromStdString(AppEnvironment::instance().webBaseUrl()) + QStringLiteral("/pay?order=700");
    emit games->sigRequestPay(7, 70, 700, page);
    EXPECT_EQ(viewModel.payDialog(), nullptr) << "queued: a later turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.payDialog() != nullptr; }, kWaitMs));
    QPointer<KivPayDialog> first = viewModel.payDialog();
    ASSERT_TRUE(first->isVisible());

    emit games->sigRequestPay(7, 70, 701, page);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewModel.payDialog(), first.data()) << "a visible window ignores the request";

    first->hide();
    emit games->sigRequestPay(7, 70, 702, page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.payDialog() != first.data(); }, kWaitMs));
    EXPECT_TRUE(viewModel.payDialog()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kWaitMs)) << "deleted later";
}

TEST_F(MainWindowViewModelWebTest, TheParentalPinPageCarriesBothPropertiesOnce200Answers)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    emit ModelProvider::getModel<UserSessionModel>()->sigUserParentPin({"action_key", "pay"},
                                                                        {"action_data", "{}"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.childControlDialog() != nullptr; }, kWaitMs));
    ChildControlDialog *dialog = viewModel.childControlDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->webView()->property("action_key").toString(), "pay");
    EXPECT_EQ(dialog->webView()->property("action_data").toString(), "{}");
}
