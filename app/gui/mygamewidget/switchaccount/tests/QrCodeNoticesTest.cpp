// The three account notices over the main window.
#include "KivQrCodeAccountNotices.h"

#include "ControlStyle.h"
#include "DialogTest.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "SaveShot.h"
#include "SwitchAccountResources.h"
#include "UserSessionModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

class QrCodeNoticesTest : public DialogTest
{
public:
    static void SetUpTestSuite()
    {
        DialogTest::SetUpTestSuite();
        initSwitchAccountResources();
    }

protected:
    struct Notice
    {
        const char *name;
        std::function<KivFloatWidget *(QWidget *)> make;
        const char *confirmKey;
        const char *textKey;
    };
    static const std::vector<Notice> &notices()
    {
        static const std::vector<Notice> all = {
            {"KivQrCodeAccountExpiredDialog",
             [](QWidget *parent) { return new KivQrCodeAccountExpiredDialog(parent); },
             "dialog_confirm", "login-verification-failed, please-try-again-later"},
            {"KivQrCodeAccountLogoutDialog",
             [](QWidget *parent) { return new KivQrCodeAccountLogoutDialog(parent); },
             "qrcode-current-account-dialog-button", "qrcode-current-account-dialog-logout"},
            {"KivQrCodeAccountMainAccountDialog",
             [](QWidget *parent) { return new KivQrCodeAccountMainAccountDialog(parent); },
             "qrcode-current-account-dialog-button", "qrcode-current-account-dialog-mainaccount"},
        };
        return all;
    }
    static QPushButton *closeOf(QWidget *notice)
    {
        return notice->findChild<QPushButton *>(QStringLiteral("closeButton"));
    }
};

TEST_F(QrCodeNoticesTest, EachNoticeHasTheWarningHeaderItsButtonAndText)
{
    MainWindow *main = showMainWindow();
    for (const Notice &notice : notices()) {
        SCOPED_TRACE(notice.name);
        QPointer<KivFloatWidget> widget = notice.make(main);
        widget->open();
        const auto *title = widget->findChild<QLabel *>(QStringLiteral("dialogTitleLabel"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), kivTr("exit-confirm-title"));
        const QPushButton *close = closeOf(widget);
        ASSERT_NE(close, nullptr);
        EXPECT_FALSE(close->autoDefault());
        EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
        const QList<QPushButton *> buttons = rowButtons(widget);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.first()->text(), kivTr(notice.confirmKey));
        EXPECT_EQ(widget->findChild<QTextEdit *>()->toPlainText(), kivTr(notice.textKey));
        EXPECT_TRUE(saveShot(main, QString::fromLatin1(notice.name)));
        delete widget;
    }
}

TEST_F(QrCodeNoticesTest, TheKeysWithoutTextShowThemselves)
{
    EXPECT_EQ(kivTr("qrcode-current-account-dialog-logout"),
              QStringLiteral("qrcode-current-account-dialog-logout"));
    EXPECT_EQ(kivTr("qrcode-current-account-dialog-button"),
              QStringLiteral("qrcode-current-account-dialog-button"));
}

TEST_F(QrCodeNoticesTest, TheExpiredNoticeAsksToScanBeforeItCloses)
{
    MainWindow *main = showMainWindow();
    struct Row
    {
        const char *name;
        bool confirm;
        QStringList expected;
    };
    const Row rows[] = {{"confirm", true, {"scan", "close", "accepted"}},
                        {"close button", false, {"rejected"}}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *notice = new KivQrCodeAccountExpiredDialog(main);
        QStringList steps;
        QObject::connect(notice, &KivQrCodeAccountExpiredDialog::sigGotoScan,
                         [&] { steps << "scan"; });
        QObject::connect(notice, &KivQrCodeAccountExpiredDialog::sigGotoClose,
                         [&] { steps << "close"; });
        QObject::connect(notice, &KivFloatWidget::rejected, [&] { steps << "rejected"; });
        notice->open();
        QObject::connect(notice, &KivFloatWidget::accepted, [&] { steps << "accepted"; });
        QTest::mouseClick(row.confirm ? rowButtons(notice).first() : closeOf(notice),
                          Qt::LeftButton);
        EXPECT_EQ(steps, row.expected);
        delete notice;
    }
}

TEST_F(QrCodeNoticesTest, TheOtherTwoOnlyCloseAndAPassiveLogoutRejectsAll)
{
    MainWindow *main = showMainWindow();
    for (const Notice &notice : notices()) {
        SCOPED_TRACE(notice.name);
        KivFloatWidget *confirmed = notice.make(main);
        confirmed->open();
        QSignalSpy accepted(confirmed, &KivFloatWidget::accepted);
        QTest::mouseClick(rowButtons(confirmed).first(), Qt::LeftButton);
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_FALSE(confirmed->isVisible());
        delete confirmed;

        KivFloatWidget *open = notice.make(main);
        open->open();
        QSignalSpy rejected(open, &KivFloatWidget::rejected);
        emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
        EXPECT_EQ(rejected.count(), 1);
        delete open;
    }
}

} // namespace
