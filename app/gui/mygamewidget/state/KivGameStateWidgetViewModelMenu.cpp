// The button's context menu, built afresh at each opening from the state, the server's menu items
// and local facts; the DLC entry with its list dialog, the DLC-option dot, the game settings
// panel and the forced-uninstall prompt.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "InstalledDlcs.h"
#include "StateButtonTimings.h"

#include "BehaviorModel.h"
#include "ServerRelativePath.h"
#include "ControlStyle.h"
#include "DlcModel.h"
#include "FileGui.h"
#include "FloatConfirmTips.h"
#include "GameConfirmDialogs.h"
#include "GameSettings.h"
#include "KivDlcDialog.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "KivDataMoveDialog.h"
#include "KivLoadingDialog.h"
#include "KivMainViewManager.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ShellLayer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidgetAction>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

constexpr int kGameSettingsGameId = 43;
constexpr const char *kRedPointIcon = ":/svg/svg/menu/ic_redpoing_noborder.svg";

// A DLC option is on offer while nothing is installed or one of its DLCs is missing.
bool dlcOptionOnOffer(const GameMenuItem &item, const std::string &stored)
{
    // An empty string means that no DLC is stored as installed, so there is nothing to parse or
    // compare.
    if (stored.empty())
        return true;
    // With 11 and 12 installed, an option for 12 and 13 is on offer because 13 is missing, while
    // one for 11 and 12 is not.
    const std::vector<int> ids = fsm::installedDlcIds(stored);
    const std::set<int> installed(ids.begin(), ids.end());
    return std::any_of(item.app_content_ids.begin(), item.app_content_ids.end(),
                       [&](int id) { return installed.count(id) == 0; });
}

} // namespace

// ---- building and opening the menu ----

void KivGameStateWidgetViewModel::showContextMenu(const QPoint &anchor)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return;
    // The builder creates every possible entry and newMenuAction puts each into the menu at once.
    // The loop then empties the menu without deleting the actions, so that only those fitting the
    // state are added back, in the order wanted.
    buildContextMenu();
    for (QAction *action : m_menu->actions())
        m_menu->removeAction(action);
    // The DLC entry goes in first to stand at the top; it is taken out again below if no DLC is on
    // offer.
    m_menu->addAction(m_dlcAction);
    addStateEntries(m_fsm->uiStateId());

    const std::vector<DlcEntry> dlcs = games->getDlcs(m_gameId);
    // Only DLCs with is_show_download set count as offered, and this number, not the red point
    // count, ends up in the row's text.
    const int offered = static_cast<int>(std::count_if(
        dlcs.begin(), dlcs.end(), [](const DlcEntry &dlc) { return dlc.is_show_download != 0; }));
    if (offered == 0)
        m_menu->removeAction(m_dlcAction);
    else
        updateDlcActionState(offered);

    // The removals from here on apply to every state. Removing an action that the state did not
    // add does nothing, so no check is needed.
    if (games->allOtherGamesHidden(m_gameId) || !repository->isChannelReleased())
        m_menu->removeAction(m_hideAction);
    // The screenshot path comes from the games model, so the entry stays only if confinedBelow
    // accepts the path under the install folder. The click checks again.
    const std::string screenshots = games->getScreenshotFolderPath(m_gameId);
    if (screenshots.empty()
        || !Util::confinedBelow(repository->installPath(m_gameId), screenshots,
                                "menu screenshot folder"))
        m_menu->removeAction(m_screenshotAction);
    if (repository->hasInstallerFlag(m_gameId))
        m_menu->removeAction(m_repairAction);

    // The size has to be asked for after the last removal. The menu's bottom right corner lies 32
    // pixels right of and below the anchor: for an anchor at (1000, 800) and a size of 200 by 300
    // the top left corner is (832, 532).
    m_menu->setMinimumWidth(0);
    const QSize size = m_menu->sizeHint();
    KivPopupMenu::popupAt(m_menu,
                          QPoint(anchor.x() - size.width() + 32, anchor.y() - size.height() + 32),
                          size, KivPopupMenu::PopupOptions{true, true, true});
}

// Adds the entries for one UI state in the order in which they are to appear. State 13 takes its
// entries from the configured menu items, the other listed states have fixed sets, and an unlisted
// state adds nothing, leaving at most the DLC entry.
void KivGameStateWidgetViewModel::addStateEntries(int uiStateId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto add = [this](QWidgetAction *action) { m_menu->addAction(action); };
    const auto probe = [&] {
        if (games->getShowNetworkProbeOption(m_gameId))
            add(m_networkAction);
    };
    // Hiding is offered only on the main app of a group, or on a game without one.
    const auto hide = [&] {
        if (isGroupMainApp())
            add(m_hideAction);
    };
    switch (uiStateId) {
    case 1:
        add(m_feedbackAction);
        hide();
        probe();
        break;
    case 2:
    case 7:
    case 27:
        add(m_checkFilesAction);
        add(m_feedbackAction);
        probe();
        break;
    case 3:
    case 8:
    case 23:
        add(m_checkFilesAction);
        add(m_feedbackAction);
        probe();
        add(m_uninstallAction);
        break;
    case 5:
    case 25:
        hide();
        add(m_feedbackAction);
        probe();
        add(m_uninstallAction);
        break;
    case 6:
    case 10:
        add(m_checkFilesAction);
        add(m_screenshotAction);
        hide();
        add(m_feedbackAction);
        probe();
        add(m_uninstallAction);
        break;
    case 13:
        probe();
        // getMenuAction returns null for items that are unknown or not possible right now; those
        // are skipped, so the rest of the menu still appears.
        for (const GameMenuItem &item : games->getMenuItems(m_gameId)) {
            if (QWidgetAction *action = getMenuAction(item))
                add(action);
        }
        // Opening this menu counts as having seen its DLC options, so the dot goes out here.
        markDlcOptionsSeen();
        break;
    case 15:
        if (games->getSupportMultiOpen(m_gameId))
            add(m_multiOpenAction);
        add(m_checkFilesAction);
        add(m_screenshotAction);
        add(m_feedbackAction);
        probe();
        break;
    case 16:
    case 20:
    case 22:
        add(m_checkFilesAction);
        add(m_screenshotAction);
        add(m_feedbackAction);
        probe();
        break;
    default:
        break;
    }
}

// Replaces the whole menu and all its actions, so the action members are valid only until the next
// call. Everything else that touches them relies on this having run first.
void KivGameStateWidgetViewModel::buildContextMenu()
{
    if (m_menu) {
        m_menu->clear();
        // clear() covers only the actions currently in the menu. Those that showContextMenu
        // removed are still children of the old menu, so they are found here and cut off from this
        // object.
        for (QAction *action : m_menu->findChildren<QAction *>())
            disconnect(action, nullptr, this, nullptr);
        // Without this, a late aboutToHide of the old menu would mark the new one as closed. The
        // old menu is deleted through the event loop, since this may run while one of its signals
        // is being handled.
        disconnect(m_menu, nullptr, this, nullptr);
        m_menu->deleteLater();
    }
    m_menu = new KivMenu(getMainWindow());
    createDlcAction();
    createCheckFileAction();
    createDataMoveAction();
    createViewScreenshotsAction();

    m_multiOpenAction = newMenuAction(kivTr("multi-game"));
    connect(m_multiOpenAction, &QAction::triggered, this, &KivGameStateWidgetViewModel::onMultiGame);
    m_hideAction = newMenuAction(kivTr("hide-this-game"));
    connect(m_hideAction, &QAction::triggered, this, &KivGameStateWidgetViewModel::onHideGame);
    m_networkAction = newMenuAction(kivTr("my_game_network_tools_title"));
    connect(m_networkAction, &QAction::triggered, this,
            &KivGameStateWidgetViewModel::onNetworkCheck);
    m_feedbackAction = newMenuAction(kivTr("feedback"));
    // The log is written before the feedback signal goes out, so it is in place when the feedback
    // page reacts.
    connect(m_feedbackAction, &QAction::triggered, this, [this] {
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->feedbackButtonClick(1);
        writeLogBeforeFeedBack();
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigFeedback();
    });
    m_repairAction = newMenuAction(kivTr("repair-game"));
    connect(m_repairAction, &QAction::triggered, this,
            &KivGameStateWidgetViewModel::onConfirmVerify);
    m_uninstallAction = newMenuAction(kivTr("uninstall"));
    // The cast relies on newMenuAction having set a KivMenuItem as the default widget.
    qobject_cast<KivMenuItem *>(m_uninstallAction->defaultWidget())->setDanger();
    connect(m_uninstallAction, &QAction::triggered, this,
            &KivGameStateWidgetViewModel::onUninstallAction);
    m_gameSettingsAction = newMenuAction(kivTr("game_settings"));
    connect(m_gameSettingsAction, &QAction::triggered, this,
            &KivGameStateWidgetViewModel::onGameSetting);

    // The button learns of the closing only after the configured delay. The timer has this as its
    // context, so it does not fire on a destroyed view model.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(fsm::StateButtonTimings::current().menuCloseDelayMs, this,
                           [this] { m_delegate->setMenuOpen(false); });
    });
}

// The confirmation is created and connected once and reused by later menus. Accepting asks for
// game 1 to be hidden when isV63Game holds for this game, and for the game's own id otherwise.
void KivGameStateWidgetViewModel::onHideGame()
{
    if (!m_hideGameTip) {
        m_hideGameTip = new HideGameTip(getMainWindow());
        connect(m_hideGameTip, &KivFloatWidget::accepted, this, [self = weakSelf()] {
            const auto vm = self.lock();
            const auto games = ModelProvider::getModel<MyGamesModel>();
            if (vm && games)
                emit games->sigRequestHideGame(isV63Game(vm->m_gameId) ? 1 : vm->m_gameId, true);
        });
    }
    m_hideGameTip->open();
}

// Needs the new m_menu to exist already. The menu is the action's parent and the action owns its
// row widget, so deleting the menu frees both.
QWidgetAction *KivGameStateWidgetViewModel::newMenuAction(const QString &text)
{
    auto *action = new QWidgetAction(m_menu);
    action->setDefaultWidget(new KivMenuItem(text, 1, 36));
    m_menu->addAction(action);
    return action;
}

// ---- the four builders ----

void KivGameStateWidgetViewModel::createCheckFileAction()
{
    m_checkFilesAction = newMenuAction(kivTr("check-file"));
    connect(m_checkFilesAction, &QAction::triggered, this, [self = weakSelf()] {
        const auto vm = self.lock();
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        if (!vm || !repository)
            return;
        // The path is read at the click, not when the menu is built, so a folder moved in between
        // is followed. An empty path is passed over silently; a path that is no longer a folder
        // brings the toast.
        const QString folder = repository->installPath(vm->m_gameId);
        if (folder.isEmpty())
            return;
        if (QFileInfo(folder).isDir())
            vm->openGameFolder(folder);
        else
            KivToast::instance()->showToast(2, kivTr("game_file_miss_tip"));
    });
}

void KivGameStateWidgetViewModel::createDataMoveAction()
{
    m_moveFolderAction = newMenuAction(kivTr("data-move-dir"));
    connect(m_moveFolderAction, &QAction::triggered, this, [self = weakSelf()] {
        // exec runs an event loop of its own. The locked pointer lives for the whole if block and
        // so keeps the view model alive until the dialog closes.
        if (const auto vm = self.lock()) {
            KivDataMoveDialog dialog(vm->m_gameId, -1, getMainWindow());
            dialog.exec();
        }
    });
}

void KivGameStateWidgetViewModel::createViewScreenshotsAction()
{
    m_screenshotAction = newMenuAction(kivTr("browse-local-file"));
    connect(m_screenshotAction, &QAction::triggered, this, [self = weakSelf()] {
        const auto vm = self.lock();
        const auto games = ModelProvider::getModel<MyGamesModel>();
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        if (!vm || !games || !repository)
            return;
        // Resolved anew at the click, because the install path may have changed since the menu was
        // built. A missing folder is created first; if confinedBelow gives no result or creation
        // fails, nothing opens.
        const auto folder = Util::confinedBelow(repository->installPath(vm->m_gameId),
                                                games->getScreenshotFolderPath(vm->m_gameId),
                                                "menu screenshot folder");
        if (folder && (QFileInfo(*folder).isDir() || QDir().mkpath(*folder)))
            vm->openGameFolder(*folder);
    });
}

// The zero timer puts the opening off until control is back in the event loop, so the menu's click
// handling finishes first. The folder is captured by value because the caller's string is gone by
// then.
void KivGameStateWidgetViewModel::openGameFolder(const QString &folder)
{
    QTimer::singleShot(0, this, [folder] { Util::File::openInExplorer(folder); });
}

// The action and its row belong to the current menu and are made anew with it, while the list
// dialog hangs on the main window and is kept across menus.
void KivGameStateWidgetViewModel::createDlcAction()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The text built here is provisional: updateDlcActionState replaces it with the number of
    // offered DLCs before the menu is shown.
    m_dlcAction = newMenuAction(dlcRowText(games ? games->getDlcRedPointNum(m_gameId) : 0));
    m_dlcRowWidget = qobject_cast<KivMenuItem *>(m_dlcAction->defaultWidget());
    m_dlcRowWidget->setRightIcon(QString::fromLatin1(kRedPointIcon), QSize(10, 10), 0);
    if (!m_dlcDialog)
        m_dlcDialog = new KivDlcDialog(getMainWindow());
    connect(m_dlcAction, &QAction::triggered, this, [self = weakSelf()] {
        const auto vm = self.lock();
        if (!vm)
            return;
        // Opening the list counts as having seen the new DLCs, so the model's red point and the
        // button's badge are cleared before the dialog appears.
        if (const auto model = ModelProvider::getModel<MyGamesModel>())
            model->updateDlcRedPoint(vm->m_gameId);
        vm->m_delegate->setBadgeCount(0);
        if (!vm->m_dlcDialog)
            vm->m_dlcDialog = new KivDlcDialog(getMainWindow());
        vm->m_dlcDialog->showDialog();
    });
    if (const auto dlc = ModelProvider::getModel<DlcModel>())
        connect(dlc.get(), &DlcModel::sigHide, m_dlcDialog, &QDialog::reject);
}

// ---- configured items ----

QWidgetAction *KivGameStateWidgetViewModel::getMenuAction(const GameMenuItem &item)
{
    // The first group maps action names to entries built beforehand, whose handlers are already
    // connected. "hide_game" on a game that is not its group's main app matches nothing further
    // down either and ends as null.
    const std::string &action = item.action;
    if (action == "open_dir")
        return m_checkFilesAction;
    if (action == "open_screenshot")
        return m_screenshotAction;
    if (action == "data_move")
        return m_moveFolderAction;
    if (action == "hide_game" && isGroupMainApp())
        return m_hideAction;
    if (action == "feedback")
        return m_feedbackAction;
    if (action == "repair")
        return m_repairAction;
    if (action == "uninstall")
        return m_uninstallAction;
    if (action == "network_probe")
        return m_networkAction;
    // For this one game "run_exe" opens the settings panel instead of a program, so it has to be
    // caught before the general "run_exe" handling below.
    if (action == "run_exe" && m_gameId == kGameSettingsGameId)
        return m_gameSettingsAction;

    // The remaining names get an entry of their own, made from the item's label. A "dlc_options"
    // item whose DLCs are all installed is treated like an unknown action and left out.
    const bool ownAction = action == "run_exe" || action == "launch_multi"
                           || action == "create_shortcut"
                           || (action == "dlc_options" && offersDlc(item));
    if (!ownAction) {
        SPDLOG_INFO("no funcAction match:{}", action);
        return nullptr;
    }
    // A program entry appears only if its path, and its working folder if one is given, are
    // accepted under the install folder. An empty working folder is allowed and is filled in at
    // the start.
    if (action == "run_exe") {
        const auto gameState = ModelProvider::getModel<GameStateModel>();
        const QString install = gameState ? gameState->getGameInstallDir(m_gameId) : QString();
        if (!Util::confinedBelow(install, item.path, "menu program")
            || (!item.working_dir.empty()
                && !Util::confinedBelow(install, item.working_dir, "menu working folder")))
            return nullptr;
    }

    // This entry is not put into the menu here; addStateEntries does that with the returned
    // pointer. The menu as parent takes care of its deletion.
    auto *entry = new QWidgetAction(m_menu);
    auto *row = new KivMenuItem(QString::fromStdString(item.label), 1, 36);
    row->setSubtitle(QString::fromStdString(item.label_cor));
    if (action == "dlc_options")
        row->setNotifyDotVisible(true);
    entry->setDefaultWidget(row);
    if (action == "run_exe") {
        // The lambda takes a copy of the item, because the click comes long after the loop that
        // handed over the reference has ended.
        connect(entry, &QAction::triggered, this, [this, item] { runConfiguredProgram(item); });
    } else if (action == "launch_multi") {
        connect(entry, &QAction::triggered, this, [this] {
            if (const auto games = ModelProvider::getModel<MyGamesModel>())
                emit games->sigWebShowMultiOpenGame(m_gameId);
        });
    } else if (action == "create_shortcut") {
        connect(entry, &QAction::triggered, this, [this] {
            if (const auto regular = ModelProvider::getModel<GameRegularModel>())
                regular->createDesktopShortcut(m_gameId, false);
        });
    } else if (action == "dlc_options") {
        connect(entry, &QAction::triggered, this,
                [this, ids = item.app_content_ids] { downloadDlcAction(ids); });
    }
    return entry;
}

// An item without DLC ids is never on offer. The test is needed here because dlcOptionOnOffer
// answers true for any item while nothing is installed.
bool KivGameStateWidgetViewModel::offersDlc(const GameMenuItem &item) const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return !item.app_content_ids.empty() && repository
           && dlcOptionOnOffer(item, repository->dlcs(m_gameId));
}

// Repeats the path checks of getMenuAction, because the install folder is read afresh and may
// differ from the one seen when the menu was built.
void KivGameStateWidgetViewModel::runConfiguredProgram(const GameMenuItem &item)
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    if (!gameState)
        return;
    const QString install = gameState->getGameInstallDir(m_gameId);
    const auto file = Util::confinedBelow(install, item.path, "menu program");
    if (!file)
        return;
    // The program's own folder is the default working folder. A configured one replaces it, and if
    // that is refused the program is not started at all, rather than started in the default
    // folder.
    std::optional<QString> folder = QFileInfo(*file).absolutePath();
    if (!item.working_dir.empty())
        folder = Util::confinedBelow(install, item.working_dir, "menu working folder");
    if (!folder)
        return;
    // Checked last, right before the start: the path may be accepted and still name a folder or a
    // file that no longer exists.
    if (!QFileInfo(*file).isFile()) {
        SPDLOG_WARN("menu program '{}' is not a file, not started", file->toStdString());
        return;
    }
    platform::ShellLayer::instance()->shellOpen(*file, QString::fromStdString(item.params),
                                                *folder);
}

// ---- the DLC entry ----

void KivGameStateWidgetViewModel::updateDlcActionState(int count)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    m_dlcRowWidget->setTextAndRightIconVisible(dlcRowText(count),
                                               games->getDlcRedPointNum(m_gameId) > 0);
    // The details are fetched only when the dialog reports a change from the offered list, so
    // opening the menu again does not cause a request each time.
    if (m_dlcDialog->addOfferedDigests(games->getDlcs(m_gameId)))
        fetchDlcs(m_gameId);
}

void KivGameStateWidgetViewModel::fetchDlcs(int gameId)
{
    if (const auto dlc = ModelProvider::getModel<DlcModel>())
        dlc->fetchAppDlcs(gameId, {});
}

// A main app id of 0 counts as no group, so a single game is treated as its own main app. The same
// holds if the games model is missing.
bool KivGameStateWidgetViewModel::isGroupMainApp() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const int mainApp = games ? games->getAppGroupMainAppId(m_gameId) : 0;
    return mainApp == 0 || mainApp == m_gameId;
}

// ---- the DLC-option dot ----

void KivGameStateWidgetViewModel::updateDlcOptionDot()
{
    // Outside the start state the dot is switched off without looking at the items. If a model is
    // missing below, the dot stays as it was.
    if (!m_fsm->isStart()) {
        m_delegate->setMenuDot(false, QString());
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return;
    const std::string stored = repository->dlcs(m_gameId);
    const std::vector<std::string> seen = repository->menuDlcOptionIds(m_gameId);
    for (const GameMenuItem &item : games->getMenuItems(m_gameId)) {
        // An option lights the dot only if it is on offer, has an id and that id is not among the
        // seen ones. Options without an id are skipped because they could not be recognised as
        // seen later.
        if (item.action != "dlc_options" || !dlcOptionOnOffer(item, stored)
            || item.dlc_option_id.empty()
            || std::find(seen.begin(), seen.end(), item.dlc_option_id) != seen.end())
            continue;
        // One unseen option is enough, so the search stops at the first.
        m_delegate->setMenuDot(true, QString::fromStdString(games->getDlcRedPointColor(m_gameId)));
        return;
    }
}

// Turns the dot off at once and stores the ids of the menu's DLC options, which updateDlcOptionDot
// later compares against. Options that are not on offer at the moment are stored too, so they do
// not light the dot later.
void KivGameStateWidgetViewModel::markDlcOptionsSeen()
{
    m_delegate->setMenuDot(false, QString());
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return;
    std::vector<std::string> optionIds;
    for (const GameMenuItem &item : games->getMenuItems(m_gameId)) {
        if (item.action == "dlc_options")
            optionIds.push_back(item.dlc_option_id);
    }
    // With no DLC options in the menu the stored ids are left alone instead of being overwritten
    // with an empty list.
    if (!optionIds.empty())
        repository->setMenuDlcOptionIds(m_gameId, optionIds);
}

// ---- game settings and the forced uninstall ----

void KivGameStateWidgetViewModel::onGameSetting()
{
    // The panel is created at first use and then reopened; the main window is its parent.
    if (!m_gameSettingsPanel)
        m_gameSettingsPanel = new GameSettings(getMainWindow());
    m_gameSettingsPanel->showDialog();
}

void KivGameStateWidgetViewModel::showForceUninstallDialog()
{
    if (!m_forceUninstallDialog) {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        const QString tips
            = games ? QString::fromStdString(games->getForceUninstallTips(m_gameId)) : QString();
        m_forceUninstallDialog
            = new CommonConfirmDialog(tips, getMainWindow(), kivTr("uninstall_pop_up_button"));
        // Only accepting has a handler: closing the prompt any other way uninstalls nothing. The
        // uninstall is started before exec, because exec returns only when the loading dialog
        // closes.
        connect(m_forceUninstallDialog, &QDialog::accepted, this, [this] {
            KivLoadingDialog dialog(getMainWindow());
            dialog.startUninstall(m_gameId, KivLoadingDialog::kWholeGame);
            dialog.exec();
        });
    }
    m_forceUninstallDialog->setWindowModality(Qt::WindowModal);
    m_forceUninstallDialog->open();
}
