// The DirectX switch: the stored interface as its text, the menu's two rows writing it, a reread
// on uninstall, and clicks held back until shortly after the menu hid.
#include "PanelsTest.h"

#include "dxswitch/DXSwitchView.h"

#include "KivSvgWidget.h"
#include "LogCapture.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "menu/KivMenu.h"

#include <QLabel>
#include <QTest>
#include <QWidgetAction>

namespace {

class DXSwitchTest : public PanelsTest
{
protected:
    // Expects the row to be a QWidgetAction whose widget is a KivMenuItem. The static_cast does
    // not check this, so it must not be used on a separator or a plain action.
    static QString rowText(QMenu *menu, int row)
    {
        return qobject_cast<KivMenuItem *>(
                   static_cast<QWidgetAction *>(menu->actions().at(row))->defaultWidget())
            ->textLabel()
            ->text();
    }
};

TEST_F(DXSwitchTest, TheRowsWriteTheStoredInterfaceAndTheTextFollowsAtOnce)
{
    // Declared before the view so that it is destroyed after it. In the other order the host would
    // delete its child, which lives on the stack.
    const auto host = darkHost();
    DXSwitchView view(host.get(), paramsOf(12));
    view.show();
    EXPECT_EQ(view.textLabel()->text(), QStringLiteral("DirectX 12"));

    view.click();
    QMenu *menu = view.viewModel().menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowText(menu, 0), QStringLiteral("DirectX 12"));
    EXPECT_EQ(rowText(menu, 1), QStringLiteral("DirectX 11"));
    EXPECT_TRUE(menu->property("blackbackground").toBool());
    EXPECT_TRUE(saveShot(&view, QStringLiteral("dx-switch")));
    EXPECT_TRUE(saveShot(menu, QStringLiteral("dx-switch-menu")));
    LogCapture log;
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(log.contains("dx11 click"));
    // The stored value is 1 for DirectX 11 and 0 for DirectX 12, the reverse of the row numbers'
    // order in neither case: row 1 writes 1 and row 0 writes 0.
    EXPECT_EQ(repository()->dxType(12), 1);
    EXPECT_EQ(view.textLabel()->text(), QStringLiteral("DirectX 11"));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(repository()->dxType(12), 0);
    EXPECT_EQ(view.textLabel()->text(), QStringLiteral("DirectX 12"));
}

TEST_F(DXSwitchTest, AnUninstallOfItsGameReadsTheKeyAgain)
{
    DXSwitchView view(getMainWindow(), paramsOf(12));
    // Writing the setting directly does not change the view's text. Game 13's removal leaves it as
    // it was, and only game 12's makes the view read the new value.
    repository()->setDxType(12, 1);
    emit games()->sigUninstalled(13, 0);
    EXPECT_EQ(view.textLabel()->text(), QStringLiteral("DirectX 12"));
    emit games()->sigUninstalled(12, 0);
    EXPECT_EQ(view.textLabel()->text(), QStringLiteral("DirectX 11"));
}

TEST_F(DXSwitchTest, AClickRightAfterTheMenuHidOpensNothingALaterOneOpensIt)
{
    DXSwitchView view(getMainWindow(), paramsOf(12));
    view.show();
    view.click();
    // A QPointer turns null if the menu is deleted, so the later comparisons never use a dangling
    // pointer.
    QPointer<KivMenu> first = view.viewModel().menu();
    ASSERT_TRUE(first);
    first->hide();
    view.click();
    EXPECT_EQ(view.viewModel().menu(), first.data());
    // The view holds clicks back by blocking its signals, so their release marks the moment from
    // which a click opens a new menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.signalsBlocked(); }, 5000));
    view.click();
    EXPECT_NE(view.viewModel().menu(), first.data());
}

} // namespace
