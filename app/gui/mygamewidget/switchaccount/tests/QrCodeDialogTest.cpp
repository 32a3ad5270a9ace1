// The QR-code sign-in dialog: its pages and their sizes, the tip and the top bar, the modal run on
// the cursor's screen, the remembered account, and the gallery of its pages.
#include "QrCodeTest.h"

#include "KivQrCodeDialog.h"
#include "KivQrCodeDialogViewModel.h"
#include "QrCodeTimings.h"

#include "ArrowTip.h"
#include "ControlStyle.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "SaveShot.h"
#include "svgbutton/SignInButtons.h"
#include "VarskModel.h"

#include <QBuffer>
#include <QCursor>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

class QrCodeDialogTest : public QrCodeTest
{
protected:
    // The dialog's button showing the translation of `key`.
    static QPushButton *buttonWithText(QWidget *dialog, const char *key)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == kivTr(key))
                return button;
        }
        return nullptr;
    }
    static QPushButton *named(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }
};

TEST_F(QrCodeDialogTest, EachPageHasItsSizeAndOnlyTheCodePageShowsTheTip)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    dialog->showDialog();
    struct Row
    {
        const char *name;
        std::function<void()> go;
        int page;
        QSize size;
    };
    const Row rows[] = {
        {"success", [&] { dialog->showAuthorizationSuccess(); }, KivQrCodeDialog::SuccessPage, {480, 524}},
        {"failure", [&] { dialog->showLoginFailed(); }, KivQrCodeDialog::FailurePage, {480, 524}},
        {"expiry", [&] { dialog->showLoginExpired(); }, KivQrCodeDialog::ExpiryPage, {480, 524}},
        {"platform", [&] { named(dialog, "checkoutPlatforBtn")->click(); }, KivQrCodeDialog::PlatformPage, {480, 482}},
        {"back to the code", [&] { named(dialog, "checkoutQrCodeBtn")->click(); }, KivQrCodeDialog::QrCodePage, {480, 524}},
        {"remembered", [&] { dialog->showRememberedAccount("Hero", ""); }, KivQrCodeDialog::RememberedPage, {480, 356}},
        {"another account", [&] { named(dialog, "checkoutQrCodeButton")->click(); }, KivQrCodeDialog::QrCodePage, {480, 524}},
    };
    QrCodeTimings::current().successCloseMs = 60000;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.go();
        EXPECT_EQ(dialog->currentPage(), row.page);
        EXPECT_EQ(dialog->size(), row.size);
        EXPECT_EQ(dialog->tip()->isVisible(), row.page == KivQrCodeDialog::QrCodePage);
    }
    delete dialog.data();
}

TEST_F(QrCodeDialogTest, TheTipSitsWhereTheNewWindowsSizePutIt)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    ArrowTip *tip = dialog->tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textLabel()->text(), kivTr("checkout-platform-login"));
    EXPECT_EQ(tip->height(), 38);
    EXPECT_EQ(tip->width(), tip->sizeHint().width());
    // Placed from 640 x 480, the size of a new window, before the pages fixed the size.
    EXPECT_EQ(tip->pos(), QPoint(430 - tip->width(), 471));
    delete dialog.data();
}

TEST_F(QrCodeDialogTest, TheModalRunCentresOnTheCursorsScreenAndLaysTheTopBar)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    QScreen *screen = QGuiApplication::primaryScreen();
    QCursor::setPos(screen->geometry().center());
    int second = -1;
    QRect geometry;
    QRect topBar;
    ModalAnswers answers({[&](QDialog *) {
        // Once the pop-in has slid the dialog into place.
        EXPECT_TRUE(waitUntil(
            [&] { return dialog->findChildren<QPropertyAnimation *>().isEmpty(); }));
        geometry = dialog->geometry();
        topBar = dialog->topWidget()->geometry();
        second = dialog->centerOnCursorScreen();
        dialog->reject();
    }});
    EXPECT_EQ(dialog->centerOnCursorScreen(), 0);
    EXPECT_EQ(answers.left(), 0u);
    const QRect area = screen->geometry();
    EXPECT_EQ(geometry.topLeft(), QPoint(area.x() + (area.width() - 480) / 2,
                                         area.y() + (area.height() - 524) / 2));
    EXPECT_EQ(topBar, QRect(50, 42, 480 - 100, 28));
    EXPECT_EQ(second, 0) << "no second modal loop while shown";
}

TEST_F(QrCodeDialogTest, ARememberedAccountReportedFirstOpensTheDialogOnItsPage)
{
    // The image waits at the server until the account was reported.
    QImage picture(160, 160, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    DevServer::Reply image;
    image.headers = {{"Content-Type", "image/png"}};
    image.body = png.data();
    image.hold = QStringLiteral("image");
    server.script("GET", kImagePath, image);
    QPointer<KivQrCodeDialog> dialog = openDialog(kRememberedGame, false);
    ASSERT_TRUE(waitUntil([&] { return dialog->currentPage() == KivQrCodeDialog::RememberedPage; }));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(kImagePath).isEmpty(); }));
    server.release(QStringLiteral("image"));
    ASSERT_TRUE(waitUntil([&] { return initFinished == 1; }));
    EXPECT_FALSE(dialog->qrLabel()->isHidden());
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::RememberedPage);
    EXPECT_EQ(dialog->size(), QSize(480, 356));
    EXPECT_EQ(dialog->rememberedButton()->nameLabel()->text(), QStringLiteral("SampleQuestHero"));
    EXPECT_TRUE(dialog->backToRememberButton()->isHidden()) << "only on page 0";
    dialog->showDialog();
    named(dialog, "checkoutQrCodeButton")->click();
    EXPECT_TRUE(dialog->backToRememberButton()->isVisible());
    QTest::mouseClick(dialog->backToRememberButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::RememberedPage);
    EXPECT_TRUE(waitUntil([&] { return eventCount("last_qr_login") >= 2; }));
    delete dialog.data();
}

TEST_F(QrCodeDialogTest, WithoutARememberedAccountThereIsNoWayBack)
{
    QPointer<KivQrCodeDialog> dialog = openDialog();
    dialog->showDialog();
    EXPECT_TRUE(dialog->backToRememberButton()->isHidden());
    QTest::mouseClick(dialog->backToRememberButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::QrCodePage);
    delete dialog.data();
}

TEST_F(QrCodeDialogTest, DeletingTheRememberedAccountAsksFirst)
{
    struct Row
    {
        const char *name;
        ModalAnswers::Answer answer;
        bool deleted;
    };
    // Cancelled first: the confirmed row deletes the account at the server.
    const Row rows[] = {{"cancelled", ModalAnswers::press("cancel"), false},
                        {"confirmed", ModalAnswers::press("confirm-delete"), true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.clear();
        QPointer<KivQrCodeDialog> dialog = openDialog(kRememberedGame);
        dialog->showDialog();
        ModalAnswers answers({row.answer});
        emit dialog->rememberedButton()->deleteAccountButtonClicked();
        ASSERT_TRUE(waitUntil([&] { return answers.left() == 0; }));
        QCoreApplication::processEvents();
        const QByteArray deletePath = "/app/v1/third_party_account/tp-1001";
        if (row.deleted) {
            ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(deletePath).isEmpty(); }));
            const DevServer::Request sent = server.requestsTo(deletePath).first();
            EXPECT_EQ(sent.method, "DELETE");
            EXPECT_EQ(queryOf(sent)["app_id"], "12");
            EXPECT_TRUE(waitUntil(
                [&] { return server.requestsTo(deletePath).first().replyStatus == 200; }));
            EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::QrCodePage);
            EXPECT_TRUE(dialog->backToRememberButton()->isHidden());
        } else {
            EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::RememberedPage);
            EXPECT_TRUE(server.requestsTo(deletePath).isEmpty());
        }
        delete dialog.data();
    }
}

TEST_F(QrCodeDialogTest, TheLastAccountAsksForItsTicketOnlyWhenOneWasReported)
{
    const QByteArray ticketPath = "/app/v1/third_party_account/ticket";
    QPointer<KivQrCodeDialog> plain = openDialog();
    plain->onLastRemeberButtonClicked();
    delete plain.data();

    QPointer<KivQrCodeDialog> dialog = openDialog(kRememberedGame);
    dialog->rememberedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(ticketPath).isEmpty(); }));
    const QList<DevServer::Request> tickets = server.requestsTo(ticketPath);
    ASSERT_EQ(tickets.size(), 1) << "nothing for the game without a remembered account";
    EXPECT_EQ(queryOf(tickets.first())["account_id"], "tp-1001");
    EXPECT_EQ(queryOf(tickets.first())["app_id"], "12");
    EXPECT_TRUE(waitUntil([&] { return eventCount("last_qr_login_success") == 1; }));
    delete dialog.data();
}

TEST_F(QrCodeDialogTest, Gallery)
{
    QrCodeTimings::current().successCloseMs = 60000;
    struct Row
    {
        const char *name;
        std::function<void(KivQrCodeDialog *)> go;
    };
    const Row rows[] = {
        {"KivQrCodeDialog_0_code", [](KivQrCodeDialog *) {}},
        {"KivQrCodeDialog_1_success", [](KivQrCodeDialog *d) { d->showAuthorizationSuccess(); }},
        {"KivQrCodeDialog_2_failure", [](KivQrCodeDialog *d) { d->showLoginFailed(); }},
        {"KivQrCodeDialog_3_platform",
         [](KivQrCodeDialog *d) { named(d, "checkoutPlatforBtn")->click(); }},
        {"KivQrCodeDialog_4_remembered", [](KivQrCodeDialog *) {}},
        {"KivQrCodeDialog_5_expiry", [](KivQrCodeDialog *d) { d->showLoginExpired(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const bool remembered = QByteArray(row.name).contains("_0_") || QByteArray(row.name).contains("_4_");
        QPointer<KivQrCodeDialog> dialog = openDialog(remembered ? kRememberedGame : kGame);
        if (QByteArray(row.name).contains("_0_")) // the code page with its back button
            named(dialog, "checkoutQrCodeButton")->click();
        row.go(dialog);
        dialog->showDialog();
        ASSERT_TRUE(waitUntil(
            [&] { return dialog->findChildren<QPropertyAnimation *>().isEmpty(); }));
        EXPECT_TRUE(saveShot(dialog, QString::fromLatin1(row.name)));
        delete dialog.data();
    }
}

} // namespace
