#include "KivMultiLoginWarningDialog.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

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
