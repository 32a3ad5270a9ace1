#include "KivMultiLoginWarningDialog.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "ControlStyle.h"

#include <gtest/gtest.h>

TEST(KivMultiLoginWarningDialog, ShowsAsATopLevelWindowAndDeletesItselfWhenClosed)
{
    QPointer<KivMultiLoginWarningDialog> dialog = new KivMultiLoginWarningDialog;
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    dialog->showDialog();
    EXPECT_TRUE(dialog->isVisible());
    QSignalSpy destroyed(dialog.data(), &QObject::destroyed);
    dialog->accept();
    ASSERT_TRUE(destroyed.wait(5000) || destroyed.count() == 1);
    EXPECT_TRUE(dialog.isNull());
}

TEST(KivMultiLoginWarningDialog, TheStartWarningGivesOneOnlyForEnteringTheGame)
{
    const struct
    {
        const char *button;
        int result;
    } rows[] = {{"enter_game", 1}, {"change_password", 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.button);
        QPointer<KivMultiLoginWarningDialog> dialog = new KivMultiLoginWarningDialog(1);
        QTimer::singleShot(0, dialog, [&dialog, &row] {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == kivTr(row.button))
                    button->click();
            }
        });
        EXPECT_EQ(dialog->exec(), row.result);
    }
}
