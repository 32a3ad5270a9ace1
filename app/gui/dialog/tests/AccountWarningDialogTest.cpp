// The account warning: title and body per type, the one "Login" button, the sign-out at
// construction of the password-changed and signed-in-elsewhere types, the sign-in request of the
// others, and the password-recovery link.
#include "account/KivAccountWarningDialog.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "DialogTest.h"
#include "ServedDialogTest.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "SaveShot.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <VarskBase/VarskStub.h>

namespace {

// Text searched for in the captured log. Types 2 and 4 must log it once and types 0, 1 and 3 not
// at all, so it has to match the logged wording exactly.
constexpr char kLogoutLine[] = "logoutWhenLoginKicked logout";

// A missing title label gives an empty string, the same as a label without text, so the type 7 row
// holds in either case.
QString titleOf(const QWidget *dialog)
{
    const auto *title = dialog->findChild<QLabel *>(QStringLiteral("dialogTitleLabel"));
    return title ? title->text() : QString();
}

class AccountWarningDialogTest : public DialogTest
{
protected:
    // Waits until the stub has recorded "init", so no case builds a dialog before the client is
    // up. The logout answer is scripted after that, ready for the dialogs that sign out in their
    // constructor.
    void SetUp() override
    {
        showMainWindow();
        ModelProvider::getModel<VarskModel>();
        ASSERT_TRUE(QTest::qWaitFor([] { return varskStubCalls().contains(QStringLiteral("init")); }));
        varskStubScript(R"({"results": {"logout": [0]}})");
    }
};

} // namespace

TEST_F(AccountWarningDialogTest, EachTypeShowsItsTextsAndOneLoginButton)
{
    const QString recovery = QString::fromStdString(AppEnvironment::instance().passwordRecoveryUrl());
    struct Row
    {
        int type;
        QString title;
        QString body;
    };
    // Types 1 and 2 share a title and differ in the body; so do 3 and 4. Only the body of type 4
    // takes the recovery address. Type 7 stands for an unlisted type: no texts, but still the
    // button.
    const Row rows[] = {
        {1, kivTr("update-password-title"), kivTr("session-expired-text")},
        {2, kivTr("update-password-title"), kivTr("update-password-text")},
        {3, kivTr("login-kicked-title"), kivTr("delete-account-text")},
        {4, kivTr("login-kicked-title"), kivTr("login-kicked-text-with-url").arg(recovery)},
        {7, QString(), QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        KivAccountWarningDialog dialog(row.type);
        EXPECT_EQ(titleOf(&dialog), row.title);
        EXPECT_EQ(dialog.text(), row.body);
        const QList<QPushButton *> buttons = rowButtons(&dialog);
        // Ends the test on a wrong count, because the next line reads index 0.
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.at(0)->text(), kivTr("login"));
    }
    // The text constructor shows its argument as the body, under the title that types 1 and 2 use.
    KivAccountWarningDialog failed(QStringLiteral("Wrong password."));
    EXPECT_EQ(titleOf(&failed), kivTr("update-password-title"));
    EXPECT_EQ(failed.text(), "Wrong password.");
    // The checks above compare one lookup with another, which would also agree if the table were
    // not loaded. This one pins the real wording.
    EXPECT_EQ(kivTr("update-password-title"), "Please log in again") << "the English table";
}

TEST_F(AccountWarningDialogTest, PasswordChangedAndSignedInElsewhereSignOutAtConstruction)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    QSignalSpy loginRequests(session.get(), &UserSessionModel::sigRequestUserLogin);
    for (const int type : {2, 4}) {
        SCOPED_TRACE(type);
        LogCapture log;
        // The stub's call list keeps growing over the loop, so the sign-out is measured as a
        // difference from the count before construction.
        const int logoutsBefore = varskStubCalls().count(QStringLiteral("logout"));
        KivAccountWarningDialog dialog(type);
        EXPECT_EQ(log.count(kLogoutLine), 1) << log.text();
        EXPECT_EQ(varskStubCalls().count(QStringLiteral("logout")), logoutsBefore + 1);

        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.showDialog();
        rowButtons(&dialog).at(0)->click();
        EXPECT_EQ(finished.count(), 1);
        // 1 is QDialog::Accepted.
        EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(varskStubCalls().count(QStringLiteral("logout")), logoutsBefore + 1)
            << "Login only closes";
    }
    // The spy spans both types: having signed out already, neither asks for a sign-in.
    EXPECT_EQ(loginRequests.count(), 0);
}

TEST_F(AccountWarningDialogTest, OtherTypesRequestTheSignInOnLoginOnly)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    QSignalSpy loginRequests(session.get(), &UserSessionModel::sigRequestUserLogin);
    const int logouts = varskStubCalls().count(QStringLiteral("logout"));
    for (const int type : {0, 1, 3}) {
        SCOPED_TRACE(type);
        LogCapture log;
        // The same type is dismissed twice, first by its close button and then by Login, so the
        // single request counted below can only come from Login.
        KivAccountWarningDialog closed(type);
        closed.showDialog();
        closed.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        EXPECT_FALSE(closed.isVisible());
        EXPECT_EQ(loginRequests.count(), 0) << "the close button requests nothing";

        KivAccountWarningDialog dialog(type);
        dialog.showDialog();
        rowButtons(&dialog).at(0)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(loginRequests.count(), 1);
        // Back to zero, or the next type's "requests nothing" check would see this request.
        loginRequests.clear();
        EXPECT_FALSE(log.contains(kLogoutLine)) << log.text();
    }
    EXPECT_EQ(varskStubCalls().count(QStringLiteral("logout")), logouts) << "no sign-out";
}

TEST_F(AccountWarningDialogTest, TheSignedInElsewhereLinkLeadsToTheRecoveryPage)
{
    LinkRecorder links;
    KivAccountWarningDialog dialog(4);
    dialog.showDialog();
    const QString recovery = QString::fromStdString(AppEnvironment::instance().passwordRecoveryUrl());
    EXPECT_TRUE(recovery.startsWith("https://")) << recovery.toStdString();
    QLabel *label = dialog.textLabel();
    EXPECT_TRUE(dialog.text().contains("href='" + recovery + "'"));
    // The label's signals are emitted directly, so no pointer position is needed. A hovered link
    // recolours the text; an empty link, which QLabel sends when the pointer leaves, brings the
    // normal colour back.
    emit label->linkHovered(recovery);
    EXPECT_TRUE(dialog.text().contains("style='color:#1B91FF;'"));
    emit label->linkHovered(QString());
    EXPECT_TRUE(dialog.text().contains("style='color:#42A9FF;'"));
    emit label->linkActivated(recovery);
    EXPECT_EQ(links.urls(), QList<QUrl>({QUrl(recovery)}));
}

// One picture with a plain body and one with the link in it.
TEST_F(AccountWarningDialogTest, Gallery)
{
    for (const int type : {1, 4}) {
        KivAccountWarningDialog dialog(type);
        dialog.showDialog();
        const QString name = QStringLiteral("KivAccountWarningDialog_%1").arg(type);
        EXPECT_TRUE(saveShot(&dialog, name)) << name.toStdString();
    }
}
