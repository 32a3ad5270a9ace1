// The strategy guide in the real engine against the local server's web site: the dialog's and the
// view's sizes from the game's configuration, no context menu on the page, and the gallery shot.
#include "StrategyDialog.h"

#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "GameDialogTest.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "RepositoryModel.h"
#include "SaveShot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Upper limit in milliseconds for a page load; the waits end as soon as the page has loaded.
constexpr int kWait = 30000;
constexpr int kGameId = 12;

class StrategyDialogTest : public GameDialogTest
{
protected:
    // The cache path has to be in the config before the context is built from it, and the context
    // must exist before a test creates a web view.
    void SetUp() override
    {
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("web")}))
            << server.errorString().toStdString();
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        showMainWindow();
    }

    void TearDown() override { context.reset(); }

    // The game's stored record with a configured web view size.
    static void configureSize(int width, int height)
    {
        // Replaces the game's record with one holding just the id and the view size.
        ModelProvider::getModel<RepositoryModel>()->setGameInfo(
            kGameId,
            QStringLiteral(R"({"app_id":%1,"extend_data":{"webview_config":{"width":%2,"height":%3}}})")
                .arg(kGameId)
                .arg(width)
                .arg(height));
    }

    QString pageUrl() const { return server.httpsUrl(QStringLiteral("/test/blank")); }

    DevServer server;
    QCefConfig config;
    // Holds the address of `config`, so it is declared after it and is destroyed first.
    std::unique_ptr<QCefContext> context;
};

} // namespace

TEST_F(StrategyDialogTest, SizesFollowTheGamesConfigurationWhenComplete)
{
    struct Row
    {
        const char *name;
        int width; // < 0: nothing configured
        int height;
        QSize dialog;
        QSize view;
    };
    // The dialog takes the configured size and the view is 100 narrower and 148 lower: 1100 x 700
    // gives 1000 x 552, as 1300 x 868 gives 1200 x 720. A zero height discards the width too. The
    // unconfigured row comes first because later rows store a record.
    const Row rows[] = {
        {"not configured", -1, -1, {1300, 868}, {1200, 720}},
        {"zero height", 1000, 0, {1300, 868}, {1200, 720}},
        {"configured", 1100, 700, {1100, 700}, {1000, 552}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.width >= 0)
            configureSize(row.width, row.height);
        StrategyDialog dialog(kGameId, pageUrl(), getMainWindow());
        EXPECT_EQ(dialog.size(), row.dialog);
        EXPECT_EQ(dialog.webView()->geometry(), QRect(QPoint(0, 0), row.view));
        EXPECT_EQ(dialog.titleLabel()->text(), kivTr("game_strategy_guide"));
    }
}

TEST_F(StrategyDialogTest, RightClickingThePageShowsNoMenu)
{
    StrategyDialog dialog(kGameId, pageUrl(), getMainWindow());
    // Connected before the dialog is shown, so an early load cannot be missed.
    QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
    dialog.showWithoutAnimation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, kWait));
    EXPECT_EQ(dialog.webView()->contextMenuPolicy(), Qt::NoContextMenu);

    // Input goes to the focus proxy when the view has one, so the events must be sent there.
    QWidget *target = dialog.webView()->focusProxy() ? dialog.webView()->focusProxy()
                                                     : dialog.webView();
    const QPoint at = target->rect().center();
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    // QTest::mouseClick() sends only mouse events, so the context menu event is sent by hand.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // Gives a menu opened through a queued call the chance to appear before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(StrategyDialogTest, TheCloseButtonRejectsTheGuide)
{
    StrategyDialog dialog(kGameId, pageUrl(), getMainWindow());
    // The page load is not awaited: closing must work before it has finished.
    dialog.showWithoutAnimation();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    ASSERT_TRUE(dialog.closeButton()->isVisible());
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(StrategyDialogTest, Gallery)
{
    StrategyDialog dialog(kGameId, pageUrl(), getMainWindow());
    QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
    dialog.showWithoutAnimation();
    // Without this wait the shot could show an empty view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, kWait));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("StrategyDialog_localPage")));
}
