// The button's context menu: its entries by state and server items, the removals, the DLC entry
// and dot, the confined "run_exe" and screenshot paths, the anchor and the forced-uninstall
// prompt.
#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "StateButtonTimings.h"

#include "ControlStyle.h"
#include "FloatConfirmTips.h"
#include "KivDlcDialog.h"
#include "KivGameStateButton.h"
#include "KivMainViewManager.h"
#include "menu/KivMenu.h"
#include "KivSvgWidget.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ShellLayer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <memory>
#include <utility>

namespace {

// Over the shown main window, the parent of the menu and the dialogs.
class StateMenuTest : public GameStateViewTest
{
protected:
    // GoogleTest builds a fresh fixture for each test, so the main window is up before a test body
    // runs; openMenu() and the dialog lookups search beneath it.
    StateMenuTest() { showMainWindow(); }
};

// The newest menu of the main window; null when none is open.
KivMenu *openMenu()
{
    // Menus from earlier rounds can still be children of the window. Qt lists children in the
    // order they were added, so the last one belongs to the latest opening.
    const QList<KivMenu *> menus = getMainWindow()->findChildren<KivMenu *>();
    return menus.isEmpty() ? nullptr : menus.last();
}

// The row texts of the menu's entries, in order.
QStringList rowsOf(KivMenu *menu)
{
    // An action without a KivMenuItem row becomes "?" instead of being skipped, so it shows up in
    // a comparison at its own position.
    QStringList rows;
    for (QAction *action : menu->actions()) {
        auto *widgetAction = qobject_cast<QWidgetAction *>(action);
        auto *row = widgetAction ? qobject_cast<KivMenuItem *>(widgetAction->defaultWidget())
                                 : nullptr;
        rows << (row ? row->textLabel()->text() : QStringLiteral("?"));
    }
    return rows;
}

// Translates the keys through kivTr, as the menu rows are, so the expected lists hold in whichever
// language is active.
QStringList texts(std::initializer_list<const char *> keys)
{
    QStringList list;
    for (const char *key : keys)
        list << kivTr(key);
    return list;
}

// Opens the menu through the view model and reads it back. rowsOf() dereferences the result, so
// showContextMenu() has to leave a KivMenu under the main window even when it offers nothing; the
// tests that expect an empty list rely on this.
QStringList menuIn(KivGameStateWidgetViewModel &viewModel)
{
    viewModel.showContextMenu(QPoint(600, 600));
    return rowsOf(openMenu());
}

// The menu part's dot.
bool dotShown(const KivGameStateButton &button)
{
    // The dot has no name to search for, so it is recognised by its exact rectangle; if the layout
    // moves it, this returns false. isHidden() reads the label's own flag, so the answer does not
    // depend on the button being on screen.
    for (const QLabel *label : button.findChildren<QLabel *>()) {
        if (label->geometry() == QRect(274, 19, 6, 6))
            return !label->isHidden();
    }
    return false;
}

// Compares the whole list for each state, so an extra, lost or reordered entry fails. The same
// server entry is used throughout: "multi-game" appears in kStarted alone although
// support_multi_open is set for every row, and kStart shows just the network tools because its
// other entries come from "menu_items", which this entry lacks.
TEST_F(StateMenuTest, EachStateOffersItsEntries)
{
    // The only installed game: every other game counts as hidden, so "hide-this-game" never
    // shows.
    const QString probeAndHide = QStringLiteral(
        "\"extend_data\": {\"show_network_probe_option\": true, \"support_multi_open\": true, "
        "\"screenshot_folder_path\": \"Shots\"}");
    const struct
    {
        int index;
        QStringList rows;
    } rows[] = {
        {fsm::kDownload, texts({"feedback", "my_game_network_tools_title"})},
        {fsm::kDownloading, texts({"check-file", "feedback", "my_game_network_tools_title"})},
        {fsm::kDownloadPause,
         texts({"check-file", "feedback", "my_game_network_tools_title", "uninstall"})},
        {fsm::kDownloadError,
         texts({"feedback", "my_game_network_tools_title", "uninstall"})},
        {fsm::kUpdate, texts({"check-file", "browse-local-file", "feedback",
                              "my_game_network_tools_title", "uninstall"})},
        {fsm::kStart, texts({"my_game_network_tools_title"})},
        {fsm::kStarted, texts({"multi-game", "check-file", "browse-local-file", "feedback",
                               "my_game_network_tools_title"})},
        {fsm::kVerifing,
         texts({"check-file", "browse-local-file", "feedback", "my_game_network_tools_title"})},
        {fsm::kDownloadInstalling, {}},
        {fsm::kUninstalling, {}},
        {fsm::kOffline, {}},
    };
    // The entry is stored before the widget is built, so the view model already finds these
    // options when its menu opens.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.index);
        storeEntry(7, probeAndHide);
        auto widget = widgetIn(row.index);
        EXPECT_EQ(menuIn(viewModelOf(*widget)), row.rows);
    }
}

// The server asks for three entries and each is dropped because of something known locally. The
// folder "../../x" climbs two levels above its base.
TEST_F(StateMenuTest, RemovalsFollowLocalFacts)
{
    install(7);
    storeEntry(7, QStringLiteral("\"extend_data\": {\"screenshot_folder_path\": \"../../x\"}, "
                                 "\"menu_items\": [{\"action\": \"repair\"}, {\"action\": "
                                 "\"open_screenshot\"}, {\"action\": \"hide_game\"}]"));
    repository()->setInstallerFlag(7);
    auto widget = makeWidget(7);
    // Capturing starts after the widget is built, so the log checks concern the opening of the
    // menu. An empty list could also come from unknown actions; the "refused" line shows that a
    // refusal took place.
    LogCapture log;
    EXPECT_EQ(menuIn(viewModelOf(*widget)), QStringList()) << "installer flag, hostile folder, one game";
    EXPECT_TRUE(log.contains("refused"));
}

// Six server items leave three entries. The unknown action "mystery" and a "dlc_options" without
// "app_content_ids" make no entry, and both are logged in the same way.
TEST_F(StateMenuTest, StartItemsComeInServerOrderWithoutDuplicates)
{
    install(7);
    storeEntry(7, QStringLiteral(
                      "\"menu_items\": [{\"action\": \"feedback\"}, {\"action\": \"open_dir\"}, "
                      "{\"action\": \"feedback\"}, {\"action\": \"mystery\"}, "
                      "{\"action\": \"launch_multi\", \"label\": \"Twice\"}, "
                      "{\"action\": \"dlc_options\", \"label\": \"No ids\"}]"));
    auto widget = makeWidget(7);
    LogCapture log;
    // A repeated action keeps its last place: feedback, open_dir, feedback becomes "check-file",
    // then "feedback". The "launch_multi" item shows the server's label "Twice" instead of a
    // translated text.
    EXPECT_EQ(menuIn(viewModelOf(*widget)),
              (QStringList{kivTr("check-file"), kivTr("feedback"), QStringLiteral("Twice")}));
    // A count of exactly one also shows that the items are gone through once per opening.
    EXPECT_EQ(log.count("no funcAction match:mystery"), 1);
    EXPECT_EQ(log.count("no funcAction match:dlc_options"), 1);
}

// For game 43 a "run_exe" item appears under the translated "game_settings" text; the server's
// label "Tool" must not show up.
TEST_F(StateMenuTest, Game43RunsItsProgramFromTheSettingsEntry)
{
    install(43);
    storeEntry(43, QStringLiteral("\"menu_items\": [{\"action\": \"run_exe\", \"label\": \"Tool\", "
                                  "\"path\": \"tool\"}]"));
    auto widget = makeWidget(43);
    EXPECT_EQ(menuIn(viewModelOf(*widget)), QStringList{kivTr("game_settings")});
}

// "run_exe" starts only a program inside the install folder, with its parameters as separate
// arguments in its working folder; hostile items make no entry.
TEST_F(StateMenuTest, AConfiguredProgramRunsConfinedWithItsArguments)
{
    install(7);
    const QString folder = repository()->installPath(7);
    // Both folders must exist before the launch: one holds the program, the other is where it is
    // started.
    QDir().mkpath(folder + QStringLiteral("/tools"));
    QDir().mkpath(folder + QStringLiteral("/work"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), folder + QStringLiteral("/tools/run")));
    // "out" is a link inside the install folder that leads to a folder beside it in the home
    // directory. The path "out/x" therefore looks confined as text and is found to leave the
    // folder only once links are resolved.
    QDir().mkpath(QDir::home().filePath(QStringLiteral("outside")));
    ASSERT_TRUE(QFile::link(QDir::home().filePath(QStringLiteral("outside")),
                            folder + QStringLiteral("/out")));
    // One good item and four that must vanish: a climb written with backslashes, a path through
    // the link, the file system root, and a valid program whose working folder "a/../../x" ends
    // one level above the install folder. In the good item's "params" the quotes keep "b c"
    // together as one argument.
    storeEntry(7, QStringLiteral(
                      "\"menu_items\": ["
                      "{\"action\": \"run_exe\", \"label\": \"Run\", \"path\": \"tools/run\", "
                      "\"working_dir\": \"work\", \"params\": \"-a \\\"b c\\\"\"},"
                      "{\"action\": \"run_exe\", \"label\": \"Up\", \"path\": \"..\\\\..\\\\x\"},"
                      "{\"action\": \"run_exe\", \"label\": \"Link\", \"path\": \"out/x\"},"
                      "{\"action\": \"run_exe\", \"label\": \"Root\", \"path\": \"/\"},"
                      "{\"action\": \"run_exe\", \"label\": \"Dir\", \"path\": \"tools/run\", "
                      "\"working_dir\": \"a/../../x\"}]"));
    auto widget = makeWidget(7);
    // Stops the test on a mismatch, because the next step triggers whatever entry comes first.
    ASSERT_EQ(menuIn(viewModelOf(*widget)), QStringList{QStringLiteral("Run")});

    // The program runs as a separate process, so its effects are awaited through the record it
    // leaves in the working folder.
    openMenu()->actions().first()->trigger();
    const QString record = folder + QStringLiteral("/work/posthook-record.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 30000));
    QFile file(record);
    // The file can exist before its text is written. An empty file is closed so that the next poll
    // can open it again; on success it stays open for readAll() below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return file.open(QIODevice::ReadOnly) && file.size() > 0 ? true : (file.close(), false); },
        30000));
    // The record holds the working folder first and then one argument per line, so three lines
    // prove that the quoted parameter was not split. The expected folder is canonical, so links in
    // the home path do not upset the comparison.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'),
                                                                      Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QFileInfo(folder + QStringLiteral("/work")).canonicalFilePath(),
                                  QStringLiteral("-a"), QStringLiteral("b c")}));
}

// Four DLCs are listed and three have "is_show_download" set to 1, hence "DLC (3)".
TEST_F(StateMenuTest, TheDlcEntryCountsOfferedDlcsAndClearsTheBadge)
{
    install(7);
    storeEntry(7, QStringLiteral(
                      "\"dlc_red_point_num\": 2, \"dlcs\": ["
                      "{\"app_id\": 7, \"app_content_id\": 1, \"is_show_download\": 1},"
                      "{\"app_id\": 7, \"app_content_id\": 2, \"is_show_download\": 1},"
                      "{\"app_id\": 7, \"app_content_id\": 3, \"is_show_download\": 1},"
                      "{\"app_id\": 7, \"app_content_id\": 4, \"is_show_download\": 0}]"));
    // kDownloadInstalling offers nothing in EachStateOffersItsEntries, so this round shows that
    // the DLC entry does not depend on the state's own list.
    for (const int index : {fsm::kStart, fsm::kDownloadInstalling}) {
        SCOPED_TRACE(index);
        auto widget = widgetIn(index);
        const QStringList rows = menuIn(viewModelOf(*widget));
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), QStringLiteral("DLC (3)"));
        openMenu()->actions().first()->trigger();
        // The first round's dialog may still be a child of the window, so the last one is taken.
        // Its card count has to agree with the number in the menu text.
        const QList<KivDlcDialog *> dialogs = getMainWindow()->findChildren<KivDlcDialog *>();
        EXPECT_TRUE(dialogs.last()->isVisible());
        EXPECT_EQ(dialogs.last()->cardCount(), 3);
    }
}

// The menu's action of that row text, also one the state left out of the menu.
QAction *menuActionNamed(const QString &text)
{
    // Searches the menu's object children instead of menu->actions(), so an action that was
    // created but not added is found too. This works as long as the menu is the parent of its
    // actions; the result is null when no row has the text.
    for (QWidgetAction *action : openMenu()->findChildren<QWidgetAction *>()) {
        auto *row = qobject_cast<KivMenuItem *>(action->defaultWidget());
        if (row && row->textLabel()->text() == text)
            return action;
    }
    return nullptr;
}

// Runs two widgets of the same game in turn: the running one offers a second start, the idle one
// the server's DLC option.
TEST_F(StateMenuTest, TheMultiOpenAndDlcOptionEntriesRunTheirActions)
{
    storeEntry(7, QStringLiteral("\"extend_data\": {\"support_multi_open\": true}, \"menu_items\": ["
                                 "{\"action\": \"dlc_options\", \"label\": \"Pack\", "
                                 "\"app_content_ids\": [5]}]"));
    auto started = widgetIn(fsm::kStarted);
    // value(0) yields an empty string for an empty list, so the assertion fails cleanly instead of
    // indexing out of range.
    ASSERT_EQ(menuIn(viewModelOf(*started)).value(0), kivTr("multi-game"));
    QSignalSpy starts(games().get(), &MyGamesModel::sigStartGame);
    openMenu()->actions().first()->trigger();
    ASSERT_EQ(starts.count(), 1);
    // The request carries the game id and true, which marks the start as an additional one.
    EXPECT_EQ(starts.first(), (QVariantList{7, true}));

    auto idle = widgetIn(fsm::kStart);
    // In kStart the server's items decide, so "Pack" stands alone and "multi-game" is absent
    // although the flag is still set. openMenu() now returns this widget's menu, the newer of the
    // two.
    ASSERT_EQ(menuIn(viewModelOf(*idle)), QStringList{QStringLiteral("Pack")});
    openMenu()->actions().first()->trigger();
    // The option's content id 5 becomes the download target. Its version code is empty, as the
    // stored entry names no version for it.
    EXPECT_EQ(repository()->targetDlcs(7), R"([{"app_content_id":5,"version_code":""}])");
}

// The hide entry asks first; accepting hides the game, the V63 title under id 1.
TEST_F(StateMenuTest, TheHideEntryHidesTheGameOnceConfirmed)
{
    // The first id is the game the widget shows, the second the one the request must carry: 7
    // stays 7, while 81 is hidden as 1.
    for (const auto &[gameId, hiddenId] : {std::pair{7, 7}, std::pair{81, 1}}) {
        SCOPED_TRACE(gameId);
        install(gameId);
        auto widget = makeWidget(gameId);
        // Called for its effect alone. In the first round game 7 is the sole installed game, so
        // the entry is not in the visible list and has to be found with menuActionNamed().
        menuIn(viewModelOf(*widget));
        QAction *hide = menuActionNamed(kivTr("hide-this-game"));
        ASSERT_NE(hide, nullptr);
        QSignalSpy requests(games().get(), &MyGamesModel::sigRequestHideGame);
        hide->trigger();
        HideGameTip *tip = nullptr;
        // A tip from the round before may still be a child of the window, so the visible one is
        // chosen.
        for (HideGameTip *candidate : getMainWindow()->findChildren<HideGameTip *>()) {
            if (candidate->isVisible())
                tip = candidate;
        }
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(requests.count(), 0) << "nothing before the answer";
        tip->accept();
        ASSERT_EQ(requests.count(), 1);
        EXPECT_EQ(requests.first(), (QVariantList{hiddenId, true}));
    }
}

// Follows one option from unseen, through seen, to installed.
TEST_F(StateMenuTest, TheDotShowsForAnUnseenOptionUntilTheStartMenuOpened)
{
    install(7);
    storeEntry(7, QStringLiteral("\"dlc_red_point_color\": \"#FF0000\", \"menu_items\": ["
                                 "{\"action\": \"dlc_options\", \"label\": \"Pack\", "
                                 "\"app_content_ids\": [5], \"dlc_option_id\": \"opt-5\"}]"));
    auto widget = makeWidget(7);
    auto *button = widget->findChild<KivGameStateButton *>();
    ASSERT_NE(button, nullptr);
    widget->updateGameState();
    EXPECT_TRUE(dotShown(*button));

    // Opening the menu takes the dot away at once. The update that follows recomputes the state
    // and must not bring it back, so the option is remembered as seen rather than the label merely
    // hidden.
    EXPECT_EQ(menuIn(viewModelOf(*widget)), QStringList{QStringLiteral("Pack")});
    EXPECT_FALSE(dotShown(*button));
    widget->updateGameState();
    EXPECT_FALSE(dotShown(*button)) << "seen";

    // Content id 5 is now recorded for the game. The option has nothing left to offer, so its
    // entry disappears and is logged like an unmatched action.
    repository()->setDlcs(7, "[{\"app_content_id\": 5, \"version_code\": \"1\"}]");
    LogCapture log;
    EXPECT_EQ(menuIn(viewModelOf(*widget)), QStringList());
    EXPECT_TRUE(log.contains("no funcAction match:dlc_options")) << "all installed";
}

// The menu opens at the menu part's top-right corner, 4 px up, and the part takes no press while
// the menu is open.
TEST_F(StateMenuTest, TheMenuPartOpensTheMenuAtItsCornerAndIsBlockedWhileOpen)
{
    install(7);
    storeEntry(7, QStringLiteral("\"menu_items\": [{\"action\": \"feedback\"}, {\"action\": "
                                 "\"open_dir\"}]"));
    auto widget = makeWidget(7);
    // The menu extends up and to the left of its anchor, so the widget is moved away from the
    // screen's top-left corner to leave it room.
    widget->move(400, 300);
    widget->show();
    auto *button = widget->findChild<KivGameStateButton *>();
    ASSERT_NE(button, nullptr);

    // Emitting the signal directly takes the road of a press on the menu part without depending on
    // mouse coordinates.
    emit button->clickedMenu();
    KivMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(button->menuButton()->signalsBlocked());
    EXPECT_TRUE(menu->isVisible());
    // Once its surface is prepared for the screen, the menu's bottom-right corner lies on the
    // anchor: the menu part's top-right corner, 4 px up.
    const QPoint anchor = button->mapToGlobal(button->rect().topRight() - QPoint(0, 4));
    // The size is the menu's own and just the position is checked. With an anchor of (500, 300)
    // and a menu of 200 by 80, the top-left corner must be (300, 220).
    EXPECT_EQ(menu->geometry(),
              QRect(anchor - QPoint(menu->width(), menu->height()), menu->size()));
    EXPECT_EQ(rowsOf(menu), (QStringList{kivTr("feedback"), kivTr("check-file")}));
    saveShot(menu, QStringLiteral("menu-start"));

    menu->hide();
    // The block may be lifted in a later event after the menu hides, so the event loop has to run
    // before the check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->menuButton()->signalsBlocked(); }));
}

// The server's text changes between two prompts of the same view model, and the second prompt must
// still show the text of the first.
TEST_F(StateMenuTest, TheForcedUninstallPromptKeepsItsFirstText)
{
    install(7);
    storeEntry(7, QStringLiteral("\"force_uninstall_tips\": \"First words\""));
    auto widget = makeWidget(7);
    viewModelOf(*widget).showForceUninstallDialog();
    storeEntry(7, QStringLiteral("\"force_uninstall_tips\": \"Second words\""));
    // Holds if the prompt could be cancelled, or else if its uninstall button is still open.
    ASSERT_TRUE(pressDialogButton("cancel") || openDialogButton("uninstall_pop_up_button"));
    viewModelOf(*widget).showForceUninstallDialog();
    // Gathers the texts of visible labels alone, so a hidden leftover dialog can neither satisfy
    // nor break the checks.
    QStringList shown;
    for (QLabel *label : getMainWindow()->findChildren<QLabel *>()) {
        if (label->isVisible())
            shown << label->text();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("First words")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Second words")));
}

} // namespace
