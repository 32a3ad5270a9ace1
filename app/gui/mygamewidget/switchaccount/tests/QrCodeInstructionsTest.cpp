// The QR-code instructions window with the partner page in the real web engine.
#include "KivQrCodeInstructionsWidget.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "DialogTest.h"
#include "MainWindow.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "SaveShot.h"
#include "SwitchAccountResources.h"
#include "http.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr int kWait = 30000;
constexpr const char *kPartnerPath = "/hybird/";

class QrCodeInstructionsTest : public DialogTest
{
public:
    static void SetUpTestSuite()
    {
        DialogTest::SetUpTestSuite();
        initSwitchAccountResources();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ASSERT_TRUE(HTTP::globalInit());
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        showMainWindow();
    }

    void TearDown() override
    {
        window.reset();
        context.reset();
    }

    // A new window on the main window; the first load has ended (with success or an error).
    void makeWindow()
    {
        window = std::make_unique<KivQrCodeInstructionsWidget>(getMainWindow());
        window->setObjectName(QStringLiteral("KivQrCodeInstructionsWidget"));
        QSignalSpy ends(window->webView(), &QCefView::loadEnd);
        QSignalSpy errors(window->webView(), &QCefView::loadError);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends.count() + errors.count() > 0; }, kWait));
    }

    QPushButton *gotIt() const
    {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == kivTr("got-it"))
                return button;
        }
        return nullptr;
    }

    int partnerRequests() { return server.requestsTo(kPartnerPath).size(); }

    DevServer server;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;
    std::unique_ptr<KivQrCodeInstructionsWidget> window;
};

TEST_F(QrCodeInstructionsTest, TheWindowShowsThePartnerPageWithoutACloseButton)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    EXPECT_EQ(window->size(), QSize(876, 642));
    EXPECT_EQ(window->webView()->size(), QSize(770, 430));
    EXPECT_EQ(window->webView()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(server.requestsTo(kPartnerPath).first().replyStatus, 200);
    window->showDialog();
    for (QPushButton *button : window->findChildren<QPushButton *>(QStringLiteral("closeButton")))
        EXPECT_FALSE(button->isVisible());
    ASSERT_NE(gotIt(), nullptr);
    EXPECT_EQ(gotIt()->width(), 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->webView()->browserIsLoading(); }, kWait));
    // Once the pop-in has ended.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->findChildren<QPropertyAnimation *>().isEmpty(); }, kWait));
    EXPECT_TRUE(saveShot(window.get(), QStringLiteral("KivQrCodeInstructionsWidget")));
}

TEST_F(QrCodeInstructionsTest, ALoadedPageIsShownAgainWithoutARequest)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    EXPECT_FALSE(window->needsReload());
    window->showDialog();
    QTest::mouseClick(gotIt(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    QPointer<KivQrCodeInstructionsWidget> alive = window.get();
    const QPoint placed(123, 77);
    window->move(placed);
    const int requests = partnerRequests();
    window->showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(alive.isNull());
    EXPECT_EQ(window->pos(), placed) << "showing does not move it";
    EXPECT_FALSE(window->webView()->browserIsLoading());
    EXPECT_EQ(partnerRequests(), requests);
}

TEST_F(QrCodeInstructionsTest, AFailedPageIsLoadedAgainOnceBeforeItShows)
{
    DevServer::Reply missing;
    missing.status = 404;
    server.script("GET", kPartnerPath, missing);
    ASSERT_NO_FATAL_FAILURE(makeWindow());
    EXPECT_TRUE(window->needsReload());
    ASSERT_EQ(partnerRequests(), 1);
    QSignalSpy ends(window->webView(), &QCefView::loadEnd);
    window->showWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.count() == 1; }, kWait));
    EXPECT_EQ(partnerRequests(), 2);
    EXPECT_FALSE(window->needsReload());
    window->hide();
    window->showWindow();
    EXPECT_EQ(partnerRequests(), 2) << "loaded now: no further request";
}

} // namespace
