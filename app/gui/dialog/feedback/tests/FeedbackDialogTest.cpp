// The feedback dialog in the real web engine against the local server's test pages, with the
// adapter's address builder replaced by the test's.
#include "KivFeedbackDialog.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "DevServer.h"
#include "DialogTest.h"
#include "FeedbackSdkAdapter.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "QtPrinters.h"
#include "SaveShot.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWait = 30000;

class FeedbackDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("web")}))
            << server.errorString().toStdString();
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(server.httpsUrl(QStringLiteral("/"))));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        showMainWindow();
    }

    void TearDown() override
    {
        FeedbackSdkAdapter::instance().setUrlBuilder({});
        context.reset();
    }

    // The builder gives `pages[page]`, or an empty address for any other page.
    void buildAddresses(std::map<int, QString> pages)
    {
        FeedbackSdkAdapter::instance().setUrlBuilder(
            [pages = std::move(pages)](int page, const FeedbackSdkAdapter::Params &) {
                const auto found = pages.find(page);
                return found == pages.end() ? QString() : found->second;
            });
    }

    // Waits until the view has finished loading `url`.
    static ::testing::AssertionResult loads(QSignalSpy &addresses, const QString &url)
    {
        const auto seen = [&] {
            for (const QList<QVariant> &change : addresses) {
                if (change.at(1).toString() == url)
                    return true;
            }
            return false;
        };
        if (QTest::qWaitFor(seen, kWait))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never loaded " << url.toStdString();
    }

    QString page(const char *path) const { return server.httpsUrl(QString::fromLatin1(path)); }

    DevServer server;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;
};

} // namespace

TEST_F(FeedbackDialogTest, OpensTheBuiltAddressOrElseTheEnvironmentsFeedbackPage)
{
    struct Row
    {
        const char *name;
        QString built;
        QString expected;
        const char *logLine;
    };
    const QString fallback = QString::fromStdString(AppEnvironment::instance().feedbackMainUrl());
    const Row rows[] = {
        {"built", page("/test/blank"), page("/test/blank"),
         "[feedback-sdk] Navigating to feedback URL: "},
        {"empty", QString(), fallback,
         "[feedback-sdk] buildUrlAsync returned empty URL, fallback to legacy URL"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        buildAddresses({{0, row.built}});
        LogCapture log;
        KivFeedbackDialog dialog(getMainWindow());
        QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
        EXPECT_EQ(FeedbackSdkAdapter::instance().cefView(), dialog.webView());
        EXPECT_TRUE(loads(addresses, row.expected));
        EXPECT_TRUE(log.contains("[feedback-sdk] buildUrlAsync called"));
        EXPECT_TRUE(log.contains(row.logLine)) << log.text();
    }
    EXPECT_EQ(FeedbackSdkAdapter::instance().cefView(), nullptr) << "no view after the dialog";
}

TEST_F(FeedbackDialogTest, NavigationKeepsThePageWithoutAnAddressAndBackWalksTheHistory)
{
    buildAddresses({{0, page("/test/blank")}, {2, page("/test/second")}});
    KivFeedbackDialog dialog(getMainWindow());
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    ASSERT_TRUE(loads(addresses, page("/test/blank")));

    // Back at the start of the history does nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.webView()->browserIsLoading(); }, kWait));
    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    dialog.backBtnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(starts.count(), 0);

    // A page without an address keeps the current one.
    {
        LogCapture log;
        dialog.navigateTo(7, {{"id", "3"}});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return log.contains("[feedback-sdk] navigateTo buildUrlAsync returned empty URL"); },
            kWait));
        EXPECT_TRUE(log.contains("[feedback-sdk] navigateTo page: 7"));
    }
    addresses.clear();
    dialog.navigateTo(2, {});
    ASSERT_TRUE(loads(addresses, page("/test/second")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.webView()->browserCanGoBack(); }, kWait));

    addresses.clear();
    emit dialog.backward();
    EXPECT_TRUE(loads(addresses, page("/test/blank")));
}

TEST_F(FeedbackDialogTest, AnAnswerForADestroyedDialogIsDropped)
{
    // The answers reach the GUI thread through its event queue, so they arrive only after the
    // dialog, destroyed before the queue runs, is gone.
    buildAddresses({{0, page("/test/blank")}, {1, page("/test/second")}});
    LogCapture log;
    auto dialog = std::make_unique<KivFeedbackDialog>(nullptr);
    dialog->navigateTo(1, {});
    dialog.reset();
    EXPECT_EQ(FeedbackSdkAdapter::instance().cefView(), nullptr);
    EXPECT_TRUE(log.contains("[feedback-sdk] ~KivFeedbackDialog, CefView unbound"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.contains(
                       "[feedback-sdk] navigateTo callback: dialog already destroyed, skip")
                   && log.contains(
                       "[feedback-sdk] buildUrlAsync callback: dialog already destroyed, skip");
        },
        kWait))
        << log.text();
    EXPECT_FALSE(log.contains("Navigating to feedback URL"));
}

TEST_F(FeedbackDialogTest, ShowingAVisibleDialogRaisesItWithoutAReload)
{
    buildAddresses({{0, page("/test/blank")}});
    KivFeedbackDialog dialog(getMainWindow());
    QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
    dialog.showDialog();
    ASSERT_TRUE(loads(addresses, page("/test/blank")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.webView()->browserIsLoading(); }, kWait));
    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    dialog.showDialog();
    EXPECT_TRUE(dialog.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(starts.count(), 0);
    EXPECT_FALSE(dialog.webView()->browserIsLoading());
}

TEST(FeedbackSdkAdapter, ABuilderThatThrowsGivesAnEmptyAddressOnTheGuiThread)
{
    FeedbackSdkAdapter &adapter = FeedbackSdkAdapter::instance();
    adapter.setUrlBuilder([](int page, const FeedbackSdkAdapter::Params &params) -> QString {
        if (page == 1)
            throw std::runtime_error("no token");
        return QStringLiteral("https://feedback.test/%1?%2").arg(page).arg(
            QString::fromStdString(params.at("id")));
    });
    LogCapture log;
    std::vector<std::pair<QString, bool>> answers;
    for (int page : {1, 3})
        adapter.buildUrlAsync(
            page,
            [&](const QString &url) {
                answers.emplace_back(url, QThread::currentThread() == qApp->thread());
            },
            {{"id", "9"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, kWait));
    const std::vector<std::pair<QString, bool>> expected = {
        {QString(), true}, {QStringLiteral("https://feedback.test/3?9"), true}};
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(log.count("[feedback-sdk] buildUrlAsync called"), 2);
    EXPECT_TRUE(log.contains("[feedback-sdk] BuildUrl exception: no token"));
    adapter.setUrlBuilder({});
}

TEST_F(FeedbackDialogTest, Gallery)
{
    buildAddresses({{0, page("/test/blank")}});
    KivFeedbackDialog dialog(nullptr);
    QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
    dialog.showDialog();
    ASSERT_TRUE(loaded.wait(kWait));
    EXPECT_TRUE(saveShot(&dialog, "KivFeedbackDialog"));
}
