// The title dock's feedback: the account menu's entry and the models' feedback requests open one
// feedback dialog on the local server's feedback pages, through the real feedback adapter.
#include "TitleDockTest.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "FeedbackHttp.h"
#include "FeedbackSdkAdapter.h"
#include "KivFeedbackDialog.h"
#include "KivSvgWidget.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "menu/KivMenu.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

class TitleDockFeedbackTest : public TitleDockTest
{
public:
    static void SetUpTestSuite()
    {
        startServer({QStringLiteral("webapi"), QStringLiteral("sdkaccount"),
                     QStringLiteral("feedback")});
    }

protected:
    static constexpr int kPageWaitMs = 30000;

    void SetUp() override
    {
        TitleDockTest::SetUp();
        FeedbackSdkAdapter::instance().initSdk();
        // The core keeps the CA of the process's first set-up, and any token it holds comes
        // from another server: this suite has a server of its own.
        feedback::FeedbackHttp::SetCaFile(server->caFile().toStdString());
        FeedbackSdkAdapter::instance().clearToken();
        FeedbackSdkAdapter::instance().waitForWorker();
    }
    void TearDown() override
    {
        FeedbackSdkAdapter::instance().clearToken();
        FeedbackSdkAdapter::instance().waitForWorker();
        QCoreApplication::sendPostedEvents();
        TitleDockTest::TearDown();
        // The view model lets go of the dialog with deleteLater: its web page goes before the
        // web engine's profile.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The account menu's entry whose text is the translation of `textKey`.
    QAction *accountMenuEntry(const char *textKey)
    {
        viewModel().showAccountMenu(QPoint(600, 120));
        for (QAction *action : viewModel().accountMenu()->actions()) {
            const auto *widgetAction = qobject_cast<QWidgetAction *>(action);
            const auto *row =
                widgetAction ? qobject_cast<KivMenuItem *>(widgetAction->defaultWidget()) : nullptr;
            if (row && row->textLabel()->text() == kivTr(textKey))
                return action;
        }
        return nullptr;
    }

    // Waits until the dialog's view shows the feedback host's page `path`.
    static bool showsFeedbackPage(QSignalSpy &addresses, const QString &path)
    {
        const QUrl host(QString::fromStdString(AppEnvironment::instance().feedbackMainUrl()));
        return QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &change : addresses) {
                    const QUrl url(change.at(1).toString());
                    if (url.host() == host.host() && url.port() == host.port()
                        && url.path() == path)
                        return true;
                }
                return false;
            },
            kPageWaitMs);
    }
};

TEST_F(TitleDockFeedbackTest, TheMenuEntryAndTheFeedbackRequestShowOneDialogOnTheFeedbackForm)
{
    makeDock();
    QAction *entry = accountMenuEntry("feedback");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    KivFeedbackDialog *dialog = viewModel().feedbackDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(FeedbackSdkAdapter::instance().cefView(), dialog->webView());
    QSignalSpy addresses(dialog->webView(), &QCefView::addressChanged);
    EXPECT_TRUE(showsFeedbackPage(addresses, QStringLiteral("/fb")));
    EXPECT_EQ(server->requestsTo("/app/v1/feedback/guest_token").size(), 1);

    emit games()->sigFeedback();
    EXPECT_EQ(viewModel().feedbackDialog(), dialog) << "the open dialog is raised, not remade";
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TitleDockFeedbackTest, ANavigationRequestOpensItsPageAndUploadsTheLogsSilently)
{
    makeDock();
    QSignalSpy silentUploads(ModelProvider::getModel<MiscModel>().get(),
                             &MiscModel::sigSilentUploadAllLog);
    emit games()->sigFeedbackNavigate(3, {{QStringLiteral("id"), 689}});
    KivFeedbackDialog *dialog = viewModel().feedbackDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(silentUploads.count(), 1);
    QSignalSpy addresses(dialog->webView(), &QCefView::addressChanged);
    EXPECT_TRUE(showsFeedbackPage(addresses, QStringLiteral("/fb/detail/689")));

    addresses.clear();
    emit games()->sigFeedbackNavigate(2, {});
    EXPECT_EQ(viewModel().feedbackDialog(), dialog);
    EXPECT_TRUE(showsFeedbackPage(addresses, QStringLiteral("/fb/list")));
}
