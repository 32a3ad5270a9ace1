// The toast bubble and the QML helper's toasts once the client installed it as their handler.
#include "KivToast.h"
#include "QuickUtil.h"

#include <gtest/gtest.h>

TEST(KivToast, ShowsTheTextOfTheLatestToastWithItsKind)
{
    KivToast *toast = KivToast::instance();
    toast->showToast(1, "saved");
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), "saved");
    EXPECT_EQ(toast->property("kind").toInt(), 1);

    QuickUtil::setToastHandler(
        [](int kind, const QString &text) { KivToast::instance()->showToast(kind, text); });
    QuickUtil().toast(2, "careful");
    EXPECT_EQ(toast->text(), "careful");
    EXPECT_EQ(toast->property("kind").toInt(), 2);
    QuickUtil::setToastHandler({});
    toast->hide();
}
