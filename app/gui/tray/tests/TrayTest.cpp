// The tray icon without a system tray (the offscreen platform has none): its tool tip and menu,
// what a click brings back, the exit entry with and without game 37 downloading, the menu built
// again after a screen change; and the round settings button's reported corner.
#include "ContextMenu.h"
#include "DialogTest.h"
#include "GameRegularModel.h"
#include "KivSvgWidget.h"
#include "KivSystemTrayIcon.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SaveShot.h"
#include "TextDialog.h"
#include "TrayResources.h"
#include "UINotificationModel.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// Game 37 downloads when the test says so.
class FakeGameRegular : public GameRegularModel
{
public:
    // Another id gets false even with the flag set, so a check of the wrong game would show.
    bool isDownloading(int gameId) const override { return gameId == 37 && downloading; }
    bool downloading = false;
};

class TrayTest : public DialogTest
{
protected:
    TrayTest()
        : DialogTest({{GameRegularModel::kModelId, std::make_shared<FakeGameRegular>()}})
    {
        initTrayResources();
        // The exit question is a text dialog, which the notification model makes through this
        // factory; the destructor takes it out again.
        UINotificationModel::setTextDialogFactory(&createTextDialog);
    }
    ~TrayTest() override { UINotificationModel::setTextDialogFactory({}); }

    // The label texts in menu order. An entry whose widget is no KivMenuItem gives an empty
    // string, so it still counts in a comparison. The actions must be QWidgetActions, as the
    // static_cast does not check it.
    static QStringList entryTexts(QMenu *menu)
    {
        QStringList texts;
        for (QAction *action : menu->actions()) {
            auto *item = qobject_cast<KivMenuItem *>(
                static_cast<QWidgetAction *>(action)->defaultWidget());
            texts << (item ? item->findChild<QLabel *>("menuItemTextLabel")->text() : QString());
        }
        return texts;
    }

    FakeGameRegular &regular() const
    {
        // The cast holds because the constructor put a FakeGameRegular under this id.
        return static_cast<FakeGameRegular &>(*m_doubles.at(GameRegularModel::kModelId));
    }
};

TEST_F(TrayTest, TheIconShowsTheProductNameAndAMenuOfTwoEntries)
{
    KivSystemTrayIcon tray;
    EXPECT_EQ(tray.toolTip(), "ZorvaGames");
    EXPECT_FALSE(tray.icon().isNull());
    QMenu *menu = tray.contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "systemTrayContextMenu");
    EXPECT_EQ(entryTexts(menu), QStringList({"Show main window", "Exit"}));

    // popup() returns at once, unlike exec(), so the test goes on with the menu open.
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(saveShot(menu, "tray-menu"));
    menu->hide();
}

TEST_F(TrayTest, OnlyASingleClickOrTheFirstEntryBringsTheMinimisedWindowBack)
{
    MainWindow *main = showMainWindow();
    KivSystemTrayIcon tray;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QStringList seen;
    // Notes the window state at the moment of the signal, which pins the order: signal first,
    // restore second.
    QObject::connect(games.get(), &MyGamesModel::sigRetoreFromMin, main, [&] {
        seen << (main->isMinimized() ? "restore signal while minimised" : "restore signal");
    });

    for (const auto reason : {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Context,
                              QSystemTrayIcon::MiddleClick}) {
        // Minimised anew in each round, so one reason cannot hide the effect of another.
        main->showMinimized();
        emit tray.activated(reason);
        EXPECT_TRUE(main->isMinimized()) << reason;
    }
    EXPECT_TRUE(seen.isEmpty());

    emit tray.activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(seen, QStringList({"restore signal while minimised"}));

    // The second way back, the first menu entry, must send the signal too, hence two in `seen`.
    main->showMinimized();
    tray.contextMenu()->actions().at(0)->trigger();
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(TrayTest, ExitAsksFirstOnlyWhileGame37Downloads)
{
    showMainWindow();
    KivSystemTrayIcon tray;
    QSignalSpy exits(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigExit);
    QAction *exit = tray.contextMenu()->actions().at(1);

    // Nothing downloads yet: the signal comes at once and no dialog opens.
    exit->trigger();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(openDialogButton("confirm"), nullptr);

    // From here the entry asks. Cancel leaves the count at 1; the next trigger asks again and
    // confirm brings it to 2.
    regular().downloading = true;
    exit->trigger();
    ASSERT_NE(openDialogButton("confirm"), nullptr);
    EXPECT_TRUE(pressDialogButton("cancel"));
    EXPECT_EQ(exits.count(), 1);

    exit->trigger();
    EXPECT_TRUE(pressDialogButton("confirm"));
    EXPECT_EQ(exits.count(), 2);
}

TEST_F(TrayTest, AScreenChangeClosesTheOpenMenuAndBuildsANewOne)
{
    KivSystemTrayIcon tray;
    // A QPointer turns null when its object is destroyed, so the test can tell a deleted menu from
    // a hidden one.
    const QPointer<QMenu> before = tray.contextMenu();
    before->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(before));

    // Sent by hand, with the primary screen merely as a valid argument; no screen is really added.
    emit qApp->screenAdded(QGuiApplication::primaryScreen());

    EXPECT_TRUE(before.isNull());
    ASSERT_NE(tray.contextMenu(), nullptr);
    EXPECT_FALSE(tray.contextMenu()->isVisible());
    EXPECT_EQ(entryTexts(tray.contextMenu()), QStringList({"Show main window", "Exit"}));
}

TEST_F(TrayTest, TheSettingsButtonReportsItsOwnBottomRightCornerNotThePointer)
{
    MainWindow *main = showMainWindow();
    auto *button = new ContextMenu(12, main);
    // 36 by 36 pixels at the right edge. Pixels count from 0, so the bottom right one is (35, 35).
    button->setGeometry(main->width() - 36, 200, 36, 36);
    button->show();
    QSignalSpy menus(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigContextMenu);

    // The click lands 30 pixels from that corner both ways, so a position taken from the pointer
    // would fail the check.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));

    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).toInt(), 12);
    EXPECT_EQ(menus.at(0).at(1).toPoint(), button->mapToGlobal(QPoint(35, 35)));
}

} // namespace
