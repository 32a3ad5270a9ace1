// The web float panel and the message centre: their views, and how they close.
#include "AppControlTest.h"
#include "CefViewWidget.h"
#include "KivMessageCenterWidget.h"
#include "KivWebFloatWidget.h"
#include "MainWindow.h"
#include "NotificationsModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Opens real web views inside the float panel and the message centre, and checks which view exists
// when and which signals each way of closing sends. The web runtime is built once, on first use,
// and shared by the tests; the fixture asks for it before any view is made. Each test loads a
// small page from a temporary directory, so no network is needed. Closing and loading are observed
// through signals of the widgets and of the shared NotificationsModel.
QCefContext &webRuntime()
{
    static QCefConfig config;
    // The cache path is set inside the initialiser, so it is in place before the context is built.
    // The configuration is static too, because the context is given a pointer to it.
    static QCefContext *context = [] {
        config.setCachePath(QDir::tempPath() + "/appguicontrol-tests-cache");
        return new QCefContext(qApp, 0, nullptr, &config);
    }();
    return *context;
}

class WebPanelsTest : public AppControlTest
{
protected:
    void SetUp() override
    {
        webRuntime();
        // A failed ASSERT in SetUp keeps the test body from running, so no test starts without its
        // page.
        ASSERT_TRUE(pages.isValid());
        // The file is flushed and closed when this local goes out of scope at the end of SetUp,
        // before a test loads it.
        QFile page(pages.filePath("page.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body style='color:white'>messages</body></html>");
        url = QUrl::fromLocalFile(page.fileName()).toString();
    }

    QTemporaryDir pages;
    QString url;
    // Holds the model for the whole test, so the spies listen to the same object the widgets use.
    std::shared_ptr<NotificationsModel> notifications =
        ModelProvider::getModel<NotificationsModel>();
};

} // namespace

TEST_F(WebPanelsTest, OpeningAUrlAgainDeletesTheFirstViewBeforeMakingTheSecond)
{
    MainWindow *main = showMainWindow(QRect(0, 0, 1000, 700));
    // The panel is on the stack although it has a parent. It must be destroyed before the main
    // window, which would otherwise delete it as a child.
    KivWebFloatWidget panel(main);
    panel.open();
    panel.openUrlInContainer(url);
    // A QPointer turns null when the view is deleted, which is what the event filter below relies
    // on.
    QPointer<CefViewWidget> first = panel.webView();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->contextMenuPolicy(), Qt::NoContextMenu);
    const auto *engineView = first->findChild<QWebEngineView *>();
    ASSERT_NE(engineView, nullptr);
    // fromRgba keeps the alpha byte, here 00, so the page background must be fully transparent and
    // not just the right colour.
    EXPECT_EQ(engineView->page()->backgroundColor(), QColor::fromRgba(0x001F1F21));

    // Starts false, so the test also fails if no new widget child is ever seen.
    bool firstGoneAtCreation = false;
    // A local struct cannot reach the test's variables by itself, so it is handed pointers to
    // them.
    struct Watch : QObject
    {
        QPointer<CefViewWidget> *first;
        bool *goneAtCreation;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The new view is still being constructed: any widget child added is it.
            if (event->type() == QEvent::ChildAdded
                && static_cast<QChildEvent *>(event)->child()->isWidgetType())
                *goneAtCreation = first->isNull();
            // Only watches: returning false lets the panel handle the event as usual.
            return false;
        }
    } watch;
    watch.first = &first;
    watch.goneAtCreation = &firstGoneAtCreation;
    // Installed after the first view exists, so only the creation of the second is seen.
    panel.installEventFilter(&watch);
    panel.openUrlInContainer(url);
    panel.removeEventFilter(&watch);

    EXPECT_TRUE(firstGoneAtCreation);
    EXPECT_NE(panel.webView(), nullptr);
    // A count of one shows that the first view left no entry behind in the layout.
    EXPECT_EQ(panel.layout()->count(), 1);
    EXPECT_EQ(panel.layout()->itemAt(0)->widget(), panel.webView());
}

TEST_F(WebPanelsTest, TheMessageCentreCloseButtonClosesItAndEveryWebFloat)
{
    MainWindow *main = showMainWindow(QRect(0, 0, 1000, 700));
    KivWebFloatWidget panel(main);
    panel.open();
    KivMessageCenterWidget centre(main);
    // Without the animation the geometry is final at once, so exact sizes can be checked.
    centre.showWithoutAnimation();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&centre));
    EXPECT_EQ(centre.size(), QSize(740, 650));
    EXPECT_FALSE(centre.closeButton()->isVisible()) << "the frame's own close button is hidden";
    // The header is 640 px wide in a 740 px widget, which leaves 50 px on either side.
    EXPECT_EQ(centre.headerCloseButton()->parentWidget()->geometry(), QRect(50, 42, 640, 48));

    // The spies are set up before the click because they record only what is emitted after their
    // creation.
    QSignalSpy panelClosed(&panel, &KivWebFloatWidget::sigDialogClosed);
    QSignalSpy panelAccepted(&panel, &KivFloatWidget::accepted);
    QSignalSpy centreClosed(&centre, &KivMessageCenterWidget::sigDialogClosed);
    QTest::mouseClick(centre.headerCloseButton(), Qt::LeftButton);

    EXPECT_EQ(panelAccepted.size(), 1);
    EXPECT_EQ(panelClosed.size(), 1);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(centreClosed.size(), 1);
    EXPECT_EQ(centre.result(), QDialog::Accepted);
    EXPECT_FALSE(centre.isVisible());
}

TEST_F(WebPanelsTest, TheBackButtonJumpsAndClosesOnlyTheMessageCentre)
{
    MainWindow *main = showMainWindow(QRect(0, 0, 1000, 700));
    KivWebFloatWidget panel(main);
    panel.open();
    KivMessageCenterWidget centre(main);
    centre.showWithoutAnimation();
    QSignalSpy jumps(notifications.get(), &NotificationsModel::sigJumpToMessageCenter);
    QSignalSpy panelClosed(&panel, &KivWebFloatWidget::sigDialogClosed);
    QSignalSpy centreClosed(&centre, &KivMessageCenterWidget::sigDialogClosed);
    QTest::mouseClick(centre.backupButton(), Qt::LeftButton);
    EXPECT_EQ(jumps.size(), 1);
    EXPECT_EQ(centreClosed.size(), 1);
    // The open panel is the control: the close button would have closed it too, but the back
    // button must leave it alone.
    EXPECT_EQ(panelClosed.size(), 0);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(WebPanelsTest, ALoadedMessageCentreClosesTheNotificationMenu)
{
    MainWindow *main = showMainWindow(QRect(0, 0, 1000, 700));
    KivMessageCenterWidget centre(main);
    // Connected before the page is requested, so the signal sent on loading cannot be missed by
    // the spy.
    QSignalSpy menuClosed(notifications.get(), &NotificationsModel::sigCloseMessageMenuDialog);
    centre.openUrl(url);
    centre.showWithoutAnimation();
    EXPECT_EQ(centre.webView()->size(), QSize(640, 550));
    // Runs the event loop so the page can load, and returns as soon as the signal arrives; 20 s is
    // only the upper limit.
    EXPECT_TRUE(menuClosed.wait(20000));
}
