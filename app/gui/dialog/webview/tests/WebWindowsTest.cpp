// The windows and dialogs that pages open: the confirmation panels and their answers to the page,
// the web window's title bar, the media viewer's full screen and remembered size, the centring.
#include "BackButtonWebViewWindow.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "DialogTest.h"
#include "FaqWindow.h"
#include "MainWindow.h"
#include "MultiMediaDialogFromWeb.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ShowCentered.h"
#include "WebDialogs.h"
#include "WebWindows.h"
#include "svgbutton/KivButtons.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The expected points are the screen's corner plus half the free space, with halves dropped before
// the corner is added. On the second screen x is 1920 + (2560 - 1200) / 2 = 2600. On the screen
// above, y is -1080 + 981 / 2 = -1080 + 490 = -590. A window larger than its screen is not pushed
// back inside: (800 - 1000) / 2 = -100.
TEST(ShowCentered, CentresOnTheGivenScreen)
{
    const struct
    {
        const char *name;
        QRect screen;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"primary", {0, 0, 1920, 1080}, {1100, 421}, {410, 329}},
        {"second screen to the right", {1920, 0, 2560, 1440}, {1200, 711}, {2600, 364}},
        {"screen above with odd remainder", {0, -1080, 1921, 1081}, {100, 100}, {910, -590}},
        {"window larger than the screen", {0, 0, 800, 600}, {1000, 700}, {-100, -50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centeredOn(c.screen, c.size), c.expected);
    }
}

class WebDialogsTest : public DialogTest
{
protected:
    // The panel's push buttons with a text, in layout order.
    static QList<QPushButton *> textButtons(QWidget *panel)
    {
        // Filtering by text leaves out buttons that show none, so the size of the list is the
        // number of answers the panel offers.
        QList<QPushButton *> found;
        for (QPushButton *button : panel->findChildren<QPushButton *>()) {
            if (!button->text().isEmpty())
                found << button;
        }
        return found;
    }
    static QPushButton *closeButton(QWidget *panel)
    {
        return panel->findChild<QPushButton *>(QStringLiteral("closeButton"));
    }

    // The spy is created at the first call and counts from then on; later calls return the same
    // one, which the fixture owns.
    QSignalSpy *callbacks()
    {
        if (!m_callbacks)
            m_callbacks = std::make_unique<QSignalSpy>(
                ModelProvider::getModel<MyGamesModel>().get(),
                &MyGamesModel::sigDialoCallbackToWeb);
        return m_callbacks.get();
    }

    std::unique_ptr<QSignalSpy> m_callbacks;
};

// Parameters without "style" give the plain panel, and those without "cancelText" a single button.
// The title and message contain tags on purpose, to show that text from a page is displayed as it
// is and not rendered.
TEST_F(WebDialogsTest, PlainConfirmationAnswersThePageOnConfirmOnly)
{
    MainWindow *main = showMainWindow();
    const QVariantMap params{{"title", "<b>Title</b>"}, {"message", "<i>body</i>"},
                             {"confirmText", "OK"}, {"onConfirm", "confirmed"},
                             {"onCancel", "cancelled"}};
    // The panel also has a parent, but a QObject that is deleted leaves its parent's list, so
    // ownership by the unique_ptr causes no second deletion.
    std::unique_ptr<KivFloatWidget> panel(newDialogFromWeb(params, main));
    ASSERT_TRUE(qobject_cast<ConfirmDialogFromWeb *>(panel.get()));
    panel->open();

    const QList<QPushButton *> buttons = textButtons(panel.get());
    ASSERT_EQ(buttons.size(), 1) << "no cancel button without cancelText";
    auto *title = panel->findChild<QLabel *>(QStringLiteral("dialogTitleLabel"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), "<b>Title</b>");
    // Text taken as HTML would come back here as "body", without the tags.
    EXPECT_EQ(static_cast<FloatTextBase *>(panel.get())->textEdit()->toPlainText(), "<i>body</i>");

    QSignalSpy rejected(panel.get(), &KivFloatWidget::rejected);
    closeButton(panel.get())->click();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(callbacks()->count(), 0) << "the close button calls no page function";

    // The same panel is opened again, so a rejection must leave it usable and not delete it.
    panel->open();
    QSignalSpy accepted(panel.get(), &KivFloatWidget::accepted);
    buttons.first()->click();
    EXPECT_EQ(accepted.count(), 1);
    ASSERT_EQ(callbacks()->count(), 1);
    EXPECT_EQ(callbacks()->first(), QVariantList{"confirmed"});
}

// A "style" selects the emphasised panel, which has no title label even though a title is given.
// Here both buttons answer the page: "Yes" sends the name from onConfirm, and "No" sends an empty
// name since the parameters hold no onCancel.
TEST_F(WebDialogsTest, EmphasizedConfirmationAnswersBothWays)
{
    MainWindow *main = showMainWindow();
    const QVariantMap params{{"style", "warn"},     {"title", "unused"},
                             {"message", "body"},   {"confirmText", "Yes"},
                             {"cancelText", "No"},  {"onConfirm", "yes"}};
    for (const char *answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        // Empties the spy so that the count of 1 below belongs to this round's answer alone.
        callbacks()->clear();
        std::unique_ptr<KivFloatWidget> panel(newDialogFromWeb(params, main));
        ASSERT_TRUE(qobject_cast<EmphasizedDialogFromWeb *>(panel.get()));
        EXPECT_FALSE(panel->findChild<QLabel *>(QStringLiteral("dialogTitleLabel")));
        panel->open();
        const QList<QPushButton *> buttons = textButtons(panel.get());
        ASSERT_EQ(buttons.size(), 2);
        for (QPushButton *button : buttons) {
            EXPECT_EQ(button->width(), 320);
            if (button->text() == answer)
                button->click();
        }
        ASSERT_EQ(callbacks()->count(), 1);
        EXPECT_EQ(callbacks()->first(),
                  QVariantList{QString(answer) == "Yes" ? "yes" : ""})
            << "a missing onCancel sends an empty name";
    }
}

// The first parameters have no style and the second do, so the type of the current dialog also
// tells that it is the new one.
TEST_F(WebDialogsTest, OpenerReplacesItsWebDialog)
{
    MainWindow *main = showMainWindow();
    WebWindows opener;
    opener.showDialogFromWeb(QVariantMap{{"confirmText", "A"}}, main);
    QPointer<KivFloatWidget> first = opener.dialog();
    ASSERT_TRUE(first);
    opener.showDialogFromWeb(QVariantMap{{"style", "x"}, {"confirmText", "B"}},
                             main);
    EXPECT_TRUE(qobject_cast<EmphasizedDialogFromWeb *>(opener.dialog()));
    // deleteLater() takes effect in the event loop, which this test does not run, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the previous dialog is deleted later";
}

class WebWindowTest : public DialogTest
{
protected:
    static int spacerWidths(BackButtonWebViewWindow &window) { return window.buttonSpacing(); }
};

TEST_F(WebWindowTest, TitleTextAndMaximizeButtonShapeTheTitleBar)
{
    BackButtonWebViewWindow window(QStringLiteral("about:blank"));
    // The window lives on the stack; with delete-on-close left on, closing it would call delete on
    // memory that did not come from new.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // isVisible() is false for the children of a hidden window, so the checks below mean something
    // once the window is shown.
    window.show();
    EXPECT_FALSE(window.titleLabel()->isVisible());
    window.setTitleText("Forum");
    EXPECT_TRUE(window.titleLabel()->isVisible());
    EXPECT_EQ(window.titleLabel()->textFormat(), Qt::PlainText);
    window.setTitleText("");
    EXPECT_FALSE(window.titleLabel()->isVisible());
    EXPECT_FALSE(window.backButton()->isVisible());
    EXPECT_EQ(window.titleSpacing(), 0);

    // The spacing belongs to the maximise button: it falls to 0 when the button is hidden and
    // returns with it, so no gap stays in the title bar.
    EXPECT_EQ(spacerWidths(window), 2 * BackButtonWebViewWindow::kButtonSpacing);
    window.setMaximizeButtonVisible(false);
    EXPECT_FALSE(window.maximizeButton()->isVisible());
    EXPECT_EQ(spacerWidths(window), 0);
    window.setMaximizeButtonVisible(true);
    EXPECT_TRUE(window.maximizeButton()->isVisible());
    EXPECT_EQ(spacerWidths(window), 2 * BackButtonWebViewWindow::kButtonSpacing);
}

TEST_F(WebWindowTest, TheFaqWindowShowsTheLocalPageAtItsFixedSize)
{
    // Configuration and context are declared before the window pointer and stay alive until the
    // end of the test, while the window is closed and deleted at its end.
    QCefConfig config;
    config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
    QCefContext context(qApp, 0, nullptr, &config);
    const QString page = QUrl::fromLocalFile(QStringLiteral(ZG_FAQ_PAGE)).toString();
    QPointer<BackButtonWebViewWindow> window = newFaqWindow(page, nullptr);
    ASSERT_NE(window, nullptr);
    // Set up before show(), so a load that ends early is still recorded.
    QSignalSpy loaded(window.data(), &BackButtonWebViewWindow::loadEnd);
    window->show();
    EXPECT_EQ(window->size(), QSize(1661, 768));
    EXPECT_FALSE(window->maximizeButton()->isVisible());
    EXPECT_EQ(window->titleLabel()->text(), kivTr("product_name"));
    EXPECT_EQ(window->url(), page);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(loaded.first().at(3).toInt(), 200);
    // Without the wrapper's error page a failed load keeps the view.
    QSignalSpy failed(window->pageHost()->view(), &CefViewWidget::sigLoadError);
    // The file does not exist, which makes the load fail and sets off sigLoadError.
    window->pageHost()->navigateToUrl(
        QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/no-such-faq.html")).toString());
    ASSERT_TRUE(failed.wait(30000));
    EXPECT_EQ(window->pageHost()->currentIndex(), WebviewWrapper::kViewIndex);
    window->onCloseWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The two effects of closing come at different times: closed is emitted before onCloseWindow()
// returns, while the deletion waits for the deferred events.
TEST_F(WebWindowTest, ClosingEmitsClosedAndDeletesTheWindow)
{
    QPointer<BackButtonWebViewWindow> window = new BackButtonWebViewWindow("about:blank");
    QSignalSpy closed(window.data(), &BackButtonWebViewWindow::closed);
    window->show();
    window->onCloseWindow();
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(WebWindowTest, ViewerFullScreenFollowsTheMaximiseButton)
{
    auto *viewer = new MultiMediaDialogFromWeb("about:blank");
    viewer->resize(900, 600);
    viewer->showNormal();
    // Called on a normal viewer first, to show that leaving full screen twice or without need does
    // not change the window.
    viewer->exitFullScreen();
    EXPECT_FALSE(viewer->isMaximized()) << "exitFullScreen on a normal viewer does nothing";
    viewer->enterFullScreen();
    // The button's property is polled because a change of window state may be reported by the
    // platform some time after the request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->maximizeButton()->property("isMax").toBool(); }));
    EXPECT_TRUE(viewer->isMaximized());
    viewer->enterFullScreen();
    EXPECT_TRUE(viewer->isMaximized()) << "enterFullScreen on a maximised viewer does nothing";
    viewer->exitFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->maximizeButton()->property("isMax").toBool(); }));
    EXPECT_FALSE(viewer->isMaximized());
    delete viewer;
}

// Deleting the viewer is what stores its size. A maximised one must leave the stored 1000 x 700
// alone, or the next viewer would open at the size of the screen; a normal one replaces it with
// its own 950 x 640.
TEST_F(WebWindowTest, ViewerSizeIsRememberedOnlyWhenClosedNormal)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setWindowViewerWindowSize(QSize(1000, 700));

    auto *maximised = new MultiMediaDialogFromWeb("about:blank");
    maximised->showMaximized();
    // The viewer has to be maximised in fact before it is deleted, or the test would exercise the
    // normal case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return maximised->isMaximized(); }));
    delete maximised;
    EXPECT_EQ(repository->windowViewerWindowSize(), QSize(1000, 700));

    auto *normal = new MultiMediaDialogFromWeb("about:blank");
    normal->resize(950, 640);
    normal->showNormal();
    delete normal;
    EXPECT_EQ(repository->windowViewerWindowSize(), QSize(950, 640));
}

// Follows one opener through creation, reuse and forgetting. The second request for feedback has
// to return the same window with the new address, and a video request has to take over the viewer
// that already shows a picture.
TEST_F(WebWindowTest, OpenerKeepsOneFeedbackWindowAndOneViewer)
{
    WebWindows opener;
    opener.showFeedbackWindow(5, "about:blank");
    QPointer<BackButtonWebViewWindow> feedback = opener.feedbackWindow();
    ASSERT_TRUE(feedback);
    EXPECT_TRUE(feedback->isVisible());
    EXPECT_EQ(feedback->width(), WebWindows::kFeedbackSize.width())
        << "a game without a configured size";
    opener.showFeedbackWindow(5, "about:blank#2");
    EXPECT_EQ(opener.feedbackWindow(), feedback.data()) << "reused";
    EXPECT_EQ(feedback->url(), "about:blank#2");

    // Stored before the first viewer is opened, because the opener reads the size when it creates
    // one and not when it reuses it.
    ModelProvider::getModel<RepositoryModel>()->setWindowViewerWindowSize(QSize(1000, 700));
    opener.openPictureViewer("about:blank");
    QPointer<MultiMediaDialogFromWeb> viewer = opener.viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->size(), QSize(1000, 700)) << "a new viewer gets the remembered size";
    opener.openVideoViewer("about:blank#video");
    EXPECT_EQ(opener.viewer(), viewer.data()) << "a visible viewer is reused";
    // The video request left the visible viewer at its normal size, so the first toggle maximises
    // it and the second restores it. The waits between them matter: toggling reads the current
    // state to choose the direction.
    opener.toggleViewerFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->isMaximized(); }));
    opener.toggleViewerFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->isMaximized(); }));

    feedback->close();
    viewer->close();
    // The closed windows are deleted here, and that turns the opener's pointers null without any
    // call to the opener.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opener.feedbackWindow()) << "closed windows are forgotten";
    EXPECT_FALSE(opener.viewer());
}

} // namespace
