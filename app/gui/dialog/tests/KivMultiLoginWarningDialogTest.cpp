// The multi-login warning: texts per kind, the result, signal and opened page of every way out,
// and its self-deletion.
#include "KivMultiLoginWarningDialog.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "DialogTest.h"
#include "LinkRecorder.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// The dialogs under test have no parent; the main window is shown only so that they open over a
// running application window.
class MultiLoginWarningTest : public DialogTest
{
protected:
    void SetUp() override { showMainWindow(); }

    static QUrl passwordPage()
    {
        // Read from the environment, so the expected page follows the configured address.
        return QUrl(QString::fromStdString(AppEnvironment::instance().passwordRecoveryUrl()));
    }
};

} // namespace

TEST_F(MultiLoginWarningTest, EachWayOutGivesItsResultSignalAndPage)
{
    // An answer is handed the open dialog while exec() is blocking, which is the only time it can
    // act on it.
    const ModalAnswers::Answer escape = [](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    const ModalAnswers::Answer passiveLogout = [](QDialog *) {
        emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    };
    struct Row
    {
        const char *name;
        int kind;
        ModalAnswers::Answer answer;
        int result;
        int closed;
        int rejected;
        bool pageOpened;
    };
    // Result 0 goes together with rejected and the password page, whether it comes from the
    // button, Escape or a passive logout. The close button stands apart: it gives 2, emits closed
    // instead of rejected and opens no page.
    const Row rows[] = {
        {"enter_game", 1, ModalAnswers::press("enter_game"), 1, 0, 0, false},
        {"change_password", 1, ModalAnswers::press("change_password"), 0, 0, 1, true},
        {"close button", 1, ModalAnswers::closeButton(), 2, 1, 0, false},
        {"Escape", 1, escape, 0, 0, 1, true},
        {"passive logout", 1, passiveLogout, 0, 0, 1, true},
        {"dialog_confirm", 0, ModalAnswers::press("dialog_confirm"), 1, 0, 0, false},
        {"change_password, kind 0", 0, ModalAnswers::press("change_password"), 0, 0, 1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // New for each row, so the list of opened links holds only what this way out caused.
        LinkRecorder links;
        // The dialog deletes itself, so a plain pointer would dangle; QPointer turns null and
        // makes the deletion testable.
        QPointer<KivMultiLoginWarningDialog> dialog = new KivMultiLoginWarningDialog(row.kind);
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        QSignalSpy closed(dialog.data(), &KivMultiLoginWarningDialog::closed);
        QSignalSpy rejected(dialog.data(), &QDialog::rejected);
        // Set up before exec(), which does not return until something answers the dialog.
        ModalAnswers answers({row.answer});
        EXPECT_EQ(dialog->exec(), row.result);
        EXPECT_EQ(closed.count(), row.closed);
        EXPECT_EQ(rejected.count(), row.rejected);
        EXPECT_EQ(links.urls(), row.pageOpened ? QList<QUrl>{passwordPage()} : QList<QUrl>{});
        // The deletion may need another turn of the event loop after exec() returns, hence a wait
        // instead of a direct check.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })) << "deletes itself";
    }
}

TEST_F(MultiLoginWarningTest, TextsAndButtonsByKind)
{
    struct Row
    {
        int kind;
        QString text;
        QString confirm;
    };
    // Kind 7 stands for a value with no texts of its own: the message and the first button are
    // empty, yet both buttons exist and the second keeps its label.
    const Row rows[] = {
        {0, kivTr("another_device_game_exit"), kivTr("dialog_confirm")},
        {1, kivTr("another_device_game_text"), kivTr("enter_game")},
        {7, QString(), QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        QPointer<KivMultiLoginWarningDialog> dialog = new KivMultiLoginWarningDialog(row.kind);
        // Returns while the dialog is still open, unlike exec(), so its state can be checked from
        // here.
        dialog->showDialog();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog->text(), row.text);
        const QList<QPushButton *> buttons = rowButtons(dialog);
        // Fatal because the next lines index both buttons.
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), row.confirm);
        EXPECT_EQ(buttons[1]->text(), kivTr("change_password"));
        if (row.kind != 7) {
            EXPECT_TRUE(saveShot(dialog, QStringLiteral("KivMultiLoginWarningDialog-kind%1").arg(row.kind)));
        }
        // Nobody answers this dialog, so its self-deletion is not reached and the test deletes it
        // before the next kind opens.
        delete dialog.data();
    }
}
