// The notification model's text dialogs as the dialog library builds them.
#include "DialogBase.h"
#include "TextDialog.h"
#include "UINotificationModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TextDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UINotificationModel::setTextDialogFactory(&createTextDialog);
        owner.resize(1000, 700);
        owner.show();
    }
    void TearDown() override { UINotificationModel::setTextDialogFactory({}); }

    static QList<QPushButton *> buttons(QDialog *dialog)
    {
        QList<QPushButton *> row = dialog->findChildren<QPushButton *>();
        row.erase(std::remove_if(row.begin(), row.end(),
                                 [](const QPushButton *button) {
                                     return button->objectName() == "closeButton";
                                 }),
                  row.end());
        return row;
    }

    UINotificationModel model;
    QWidget owner;
};

TEST_F(TextDialogTest, ShowTextDialogBuildsAnApplicationModalDialogThatDeletesItselfOnClose)
{
    struct Row
    {
        const char *name;
        int button; // 0 confirm, 1 cancel
        const char *signal;
    };
    for (const Row &row : {Row{"confirm accepts", 0, "accepted"}, Row{"cancel rejects", 1, "rejected"}}) {
        SCOPED_TRACE(row.name);
        QPointer<QDialog> dialog =
            model.showTextDialog("body", "Title", "OK", QString(), &owner);
        ASSERT_TRUE(dialog);
        auto *text = qobject_cast<TextDialogBase *>(dialog.data());
        ASSERT_TRUE(text);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(text->sizesToMainWindow());
        EXPECT_EQ(dialog->width(), TextDialogBase::kWidth);
        EXPECT_GE(dialog->height(), TextDialogBase::kMinimumHeight);
        EXPECT_EQ(text->text(), "body");
        ASSERT_TRUE(text->titleLabel());
        EXPECT_EQ(text->titleLabel()->objectName(), "dialogTitleLabel");
        EXPECT_EQ(text->titleLabel()->text(), "Title");
        EXPECT_EQ(text->titleLabel()->alignment(), Qt::AlignLeft) << "the dialog's alignment";

        const QList<QPushButton *> all = buttons(dialog);
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(all[0]->text(), "OK");
        EXPECT_EQ(all[0]->property("buttonStyle").toInt(), 2);
        EXPECT_EQ(all[1]->text(), "") << "an empty cancel text still gives the button";
        EXPECT_EQ(all[1]->property("buttonStyle").toInt(), 0);

        QSignalSpy finished(dialog.data(), row.button == 0 ? SIGNAL(accepted()) : SIGNAL(rejected()));
        QSignalSpy destroyed(dialog.data(), &QObject::destroyed);
        all[row.button]->click();
        EXPECT_EQ(finished.count(), 1) << row.signal;
        ASSERT_TRUE(destroyed.count() == 1 || destroyed.wait(5000));
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(TextDialogTest, TheExFormTakesTheCallersFlagAndThePlainTitleSetter)
{
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        QPointer<QDialog> dialog =
            model.showTextDialogEx("body", "Title", "OK", "Cancel", &owner, flag);
        auto *text = qobject_cast<TextDialogBase *>(dialog.data());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->sizesToMainWindow(), flag);
        EXPECT_EQ(text->titleLabel()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(TextDialogTest, WithoutTheBuilderNoDialogIsShown)
{
    UINotificationModel::setTextDialogFactory({});
    EXPECT_EQ(model.showTextDialog("body", "Title", "OK", "Cancel", &owner), nullptr);
}

} // namespace
