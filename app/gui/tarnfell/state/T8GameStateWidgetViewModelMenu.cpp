// The button's menu (DLCs, files, screenshots, hide, feedback, repair, uninstall), the repair
// dialogs and run, the four uninstall roads, the new-game tip and the upgrade reminder.
#include "T8GameStateWidgetViewModel.h"

#include "T8StateTimings.h"
#include "dialog/T8ConfirmDialog.h"
#include "dialog/T8TipDialogs.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DlcModel.h"
#include "FileGui.h"
#include "FileNames.h"
#include "FloatConfirmTips.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "K204Model.h"
#include "KivDlcDialog.h"
#include "KivLoadingDialog.h"
#include "KivMainViewManager.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "LauncherTools.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "ServerRelativePath.h"
#include "SqlModel.h"
#include "StateClock.h"
#include "T8GeneralDialog.h"
#include "T8Models.h"
#include "UINotificationModel.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidgetAction>

#include <spdlog/spdlog.h>

#include <algorithm>

using t8::kWholeGame;
using t8::model;

namespace {

// One day. The reminder needs strictly more than this since the last one: with the last at second
// 1000000, second 1086400 still stays quiet and 1086401 may ask.
constexpr qint64 kReminderPeriodSeconds = 86400;
constexpr const char *kRedPointIcon = ":/svg/svg/menu/ic_redpoing_noborder.svg";

// Counts the entries whose is_show_download is not zero: flags 1, 0, 1 give 2. showMenu drops the
// DLC row when this is 0.
int offeredDlcCount(const std::vector<AppDlcEntry> &dlcs)
{
    return static_cast<int>(std::count_if(dlcs.begin(), dlcs.end(), [](const AppDlcEntry &dlc) {
        return dlc.is_show_download != 0;
    }));
}

// Shared end of the uninstall roads. The uninstall is started first, then exec() runs a nested
// event loop, so the caller goes on only once the loading dialog has closed. Events, timers and
// slots still run in the meantime, so state read before the call may be stale after it.
void uninstallWholeGame(int gameId)
{
    KivLoadingDialog loading(getMainWindow());
    loading.startUninstall(gameId, kWholeGame);
    loading.exec();
}

} // namespace

// ---- the menu ----

KivMenu *T8GameStateWidgetViewModel::menu() const
{
    return m_menu;
}

// Builds one menu row. The action is a child of m_menu, so setupMenu has to create the menu first,
// and the row dies with that menu. Pass a null slot when the click needs a lambda; the caller then
// connects triggered itself, as the feedback and DLC rows do.
QWidgetAction *T8GameStateWidgetViewModel::newMenuAction(const QString &text,
                                                         void (T8GameStateWidgetViewModel::*slot)())
{
    auto *action = new QWidgetAction(m_menu);
    action->setDefaultWidget(new KivMenuItem(text, 1, 36));
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

// Rebuilds the menu and its rows from scratch; showMenu calls this each time, so texts and counts
// are fresh. Rows are only created here: none shows until showMenu adds it.
void T8GameStateWidgetViewModel::setupMenu()
{
    if (m_menu) {
        m_menu->clear();
        disconnect(m_menu, nullptr, this, nullptr);
        // Deferred, because the old menu may still be delivering the event that led here. m_menu
        // is pointed at the new menu right away.
        m_menu->deleteLater();
    }
    m_menu = new KivMenu(getMainWindow());
    m_separatorAction = new QWidgetAction(m_menu);
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 20);"));
    m_separatorAction->setDefaultWidget(line);
    createDlcAction();
    m_checkFilesAction
        = newMenuAction(kivTr("check-file"), &T8GameStateWidgetViewModel::openCheckFiles);
    m_screenshotAction
        = newMenuAction(kivTr("browse-local-file"), &T8GameStateWidgetViewModel::openScreenshots);
    m_hideAction = newMenuAction(kivTr("hide-this-game"), &T8GameStateWidgetViewModel::onHideGame);
    m_feedbackAction = newMenuAction(kivTr("feedback"), nullptr);
    connect(m_feedbackAction, &QAction::triggered, this, [] {
        model<BehaviorModel>()->feedbackButtonClick(1);
        emit model<MyGamesModel>()->sigFeedback();
    });
    m_repairAction
        = newMenuAction(kivTr("repair-game"), &T8GameStateWidgetViewModel::onConfirmVerify);
    m_uninstallAction
        = newMenuAction(kivTr("uninstall"), &T8GameStateWidgetViewModel::onUninstallAction);
    qobject_cast<KivMenuItem *>(m_uninstallAction->defaultWidget())->setDanger();
}

void T8GameStateWidgetViewModel::createDlcAction()
{
    const auto games = model<MyGamesModel>();
    m_dlcAction = newMenuAction(dlcRowText(games->getDlcRedPointNum(m_gameId)), nullptr);
    m_dlcItem = qobject_cast<KivMenuItem *>(m_dlcAction->defaultWidget());
    m_dlcItem->setRightIcon(QString::fromLatin1(kRedPointIcon), QSize(10, 10), 0);
    // Unlike the row, the dialog outlives each menu rebuild, so it is created and connected only
    // once. A second connection per rebuild would pile up handlers.
    if (!m_dlcDialog) {
        m_dlcDialog = new KivDlcDialog(nullptr);
        // The dialog has no parent: it goes with the view model.
        connect(this, &QObject::destroyed, m_dlcDialog, &QObject::deleteLater);
        connect(model<DlcModel>().get(), &DlcModel::sigHide, m_dlcDialog, &QDialog::reject);
    }
    connect(m_dlcAction, &QAction::triggered, this, [self = weakSelf()] {
        const auto vm = self.lock();
        if (!vm)
            return;
        // Opening the DLC row counts as having seen the news: the game's red point is updated and
        // the badge on the button goes to 0, even when the dialog is already open and is merely
        // raised.
        model<MyGamesModel>()->updateDlcRedPoint(vm->m_gameId);
        vm->m_delegate->setBadge(0);
        if (vm->m_dlcDialog->isVisible())
            vm->m_dlcDialog->raise();
        else
            vm->m_dlcDialog->showDialog();
    });
}

// Needs the row and the dialog made by createDlcAction, so call it only after setupMenu. `count`
// is the number of offered DLCs shown in the text, while the red dot depends on the separate red
// point number.
void T8GameStateWidgetViewModel::updateDlcActionState(int count)
{
    const auto games = model<MyGamesModel>();
    m_dlcItem->setTextAndRightIconVisible(dlcRowText(count),
                                          games->getDlcRedPointNum(m_gameId) > 0);
    // Fetches only when the dialog reports true for the offered list. The empty callback means
    // nothing in this view model waits for the answer.
    if (m_dlcDialog->addOfferedDigests(games->getDlcs(m_gameId)))
        model<DlcModel>()->fetchAppDlcs(m_gameId, [self = weakSelf()](ModelResult, auto) {});
}

// The signal carries a game id and can concern another edition's button, so a foreign id is
// ignored.
void T8GameStateWidgetViewModel::onContextMenu(int gameId, QPoint pos)
{
    if (gameId == m_gameId)
        showMenu(pos);
}

// Works in two passes: the stored state picks a list of candidate rows, then the checks below take
// out those that don't apply. removeAction on a row that was never added does nothing, so the
// checks needn't know which list was chosen.
void T8GameStateWidgetViewModel::showMenu(QPoint pos)
{
    const auto games = model<MyGamesModel>();
    const auto repository = model<RepositoryModel>();
    setupMenu();
    for (QAction *action : m_menu->actions())
        m_menu->removeAction(action);
    m_menu->addAction(m_separatorAction);
    m_menu->addAction(m_dlcAction);
    std::vector<QWidgetAction *> entries;
    // Only state 13 lists repair. Uninstall appears in 6 and 13, hide in 1, 6 and 13. States not
    // named here, such as 20 or 22, get no rows beyond the separator and the DLC row.
    switch (m_state) {
    case GameStateDownload:
        entries = {m_hideAction, m_feedbackAction};
        break;
    case GameStateUpdate:
        entries = {m_checkFilesAction, m_screenshotAction, m_hideAction, m_feedbackAction,
                   m_uninstallAction};
        break;
    case GameStateStart:
        entries = {m_checkFilesAction, m_screenshotAction, m_hideAction,
                   m_feedbackAction,   m_repairAction,     m_uninstallAction};
        break;
    case GameStateStartDisable:
    case GameStateImmeLoading:
        entries = {m_checkFilesAction, m_feedbackAction};
        break;
    case GameStateStarted:
    case GameStateLoading:
        entries = {m_checkFilesAction, m_screenshotAction, m_feedbackAction};
        break;
    default:
        break;
    }
    for (QWidgetAction *entry : entries)
        m_menu->addAction(entry);

    // The DLC row was added up front so that it sits on top; with nothing offered it goes again,
    // otherwise its text and dot are refreshed.
    const int offered = offeredDlcCount(games->getDlcs(m_gameId));
    if (offered == 0)
        m_menu->removeAction(m_dlcAction);
    else
        updateDlcActionState(offered);
    // The last visible game can't be hidden. The separator goes with the hide row only if no DLC
    // row is left below it.
    if (games->isLastVisibleGame(m_gameId)) {
        m_menu->removeAction(m_hideAction);
        if (offered == 0)
            m_menu->removeAction(m_separatorAction);
    }
    if (!repository->isChannelReleased()) {
        m_menu->removeAction(m_separatorAction);
        m_menu->removeAction(m_hideAction);
    }
    // The folder comes from game data, so the row stays only if the folder is set and resolves
    // below the install path. openScreenshots repeats the check when clicked.
    const std::string screenshots = games->getScreenshotFolderPath(m_gameId);
    if (screenshots.empty()
        || !Util::confinedBelow(repository->installPath(m_gameId), screenshots,
                                "screenshot folder"))
        m_menu->removeAction(m_screenshotAction);
    // Repair needs state 13 and a finished extend download. When either fails, hide and uninstall
    // go too unless the launcher's state id is 0. Example: state 13, extend download not done,
    // state id not 0 leaves check files, screenshots and feedback; with state id 0, hide and
    // uninstall stay as well.
    if (!(m_state == GameStateStart
          && LauncherConfig::instanceOf(m_edition)->isExtendDownloadDone())) {
        m_menu->removeAction(m_repairAction);
        if (LauncherMgr::instanceOf(m_edition)->currentStateId() != 0) {
            m_menu->removeAction(m_hideAction);
            m_menu->removeAction(m_uninstallAction);
        }
    }

    const QSize size = m_menu->sizeHint();
    // Aligns the menu's right edge 32 px right of pos.x and its top 23 px above pos.y. For pos
    // (500, 300) and a width of 200 the menu starts at (332, 277) and ends at x 532.
    KivPopupMenu::popupAt(m_menu, QPoint(pos.x() - size.width() + 32, pos.y() - 23), size,
                          KivPopupMenu::PopupOptions{true, true, true});
}

// Runs on the next turn of the event loop, after the menu's click has been handled. The folder is
// captured by value, and the timer is dropped if the view model goes first.
void T8GameStateWidgetViewModel::openFolderLater(const QString &folder)
{
    QTimer::singleShot(0, this, [folder] { Util::File::openInExplorer(folder); });
}

void T8GameStateWidgetViewModel::openCheckFiles()
{
    // An empty path is ignored silently; a path that is set but is no directory on disk gives the
    // toast.
    const QString folder = model<RepositoryModel>()->installPath(m_gameId);
    if (folder.isEmpty())
        return;
    if (QFileInfo(folder).isDir())
        openFolderLater(folder);
    else
        KivToast::instance()->showToast(2, kivTr("game_file_miss_tip"));
}

void T8GameStateWidgetViewModel::openScreenshots()
{
    // The server's folder name is joined strictly inside the install folder.
    const auto folder = Util::confinedBelow(
        model<RepositoryModel>()->installPath(m_gameId),
        model<MyGamesModel>()->getScreenshotFolderPath(m_gameId), "screenshot folder");
    // A game that has not saved a screenshot yet may have no folder, so it is created before
    // opening. Nothing opens if the path is not confined or can't be made.
    if (folder && (QFileInfo(*folder).isDir() || QDir().mkpath(*folder)))
        openFolderLater(*folder);
}

void T8GameStateWidgetViewModel::onHideGame()
{
    // Created and connected once, then reused, so one acceptance sends one hide request.
    if (!m_hideTip) {
        m_hideTip = new HideGameTip(getMainWindow());
        connect(m_hideTip, &KivFloatWidget::accepted, this,
                [this] { emit model<MyGamesModel>()->sigRequestHideGame(m_gameId, true); });
    }
    m_hideTip->open();
}

// ---- verify and repair ----

void T8GameStateWidgetViewModel::onConfirmVerify()
{
    // The done and progress dialogs are made before any repair can start, because execRepair and
    // onRepairResult only show them if they exist. Each pointer turns null when its dialog is
    // deleted, so a missing one is made and connected again here.
    if (!m_repairDoneDialog) {
        m_repairDoneDialog = new T8ConfirmDialog(m_edition, QStringLiteral("提示"),
                                                 QStringLiteral("游戏修复完成!是否开始更新？"),
                                                 QStringLiteral("确定"), getMainWindow());
        m_repairDoneDialog->setProperty("type", -1);
        connect(m_repairDoneDialog, &QDialog::finished, this,
                &T8GameStateWidgetViewModel::onK204RepairAck);
    }
    if (!m_repairingDialog) {
        m_repairingDialog = plainDialog(QStringLiteral("提示"), QStringLiteral("修复中..."), {},
                                        QStringLiteral("确定"));
        connect(m_repairingDialog, &QDialog::finished, this,
                &T8GameStateWidgetViewModel::onK204Repairing);
    }
    if (!m_repairPrompt) {
        m_repairPrompt = plainDialog(QStringLiteral("提示"),
                                     QStringLiteral("修复会清理本地文件，是否需要修复？"),
                                     QStringLiteral("取消"), QStringLiteral("确定"));
        connect(m_repairPrompt, &QDialog::finished, this,
                &T8GameStateWidgetViewModel::onK204RepairReq);
    }
    // While a repair runs, the menu entry brings back its progress instead of asking again, which
    // keeps a second repair from starting.
    if (m_repairing->load())
        m_repairingDialog->open();
    else
        m_repairPrompt->open();
}

void T8GameStateWidgetViewModel::onK204RepairReq(int result)
{
    if (result != QDialog::Accepted)
        return;
    // A V1 client needs a second confirmation, with its own text, before the repair starts;
    // otherwise the first answer is enough.
    if (!LauncherConfig::instanceOf(m_edition)->isReleaseV1Client()) {
        execRepair();
        return;
    }
    if (!m_newVersionRepairPrompt) {
        m_newVersionRepairPrompt = plainDialog(QStringLiteral("提示"), kivTr("tarnfell-fix-tips"),
                                               QStringLiteral("取消"), QStringLiteral("确定"));
        connect(m_newVersionRepairPrompt, &QDialog::finished, this,
                &T8GameStateWidgetViewModel::onK204RepairNewOneReq);
    }
    m_newVersionRepairPrompt->open();
}

void T8GameStateWidgetViewModel::onK204RepairNewOneReq(int result)
{
    if (result == QDialog::Accepted)
        execRepair();
}

// Closing the progress dialog does not stop the repair: the flag stays set, and choosing repair
// again shows the progress once more.
void T8GameStateWidgetViewModel::onK204Repairing(int) {}

void T8GameStateWidgetViewModel::execRepair()
{
    // The task holds the flag and the edition, never the view model.
    const std::shared_ptr<std::atomic<bool>> repairing = m_repairing;
    const int edition = m_edition;
    // Set here, on the GUI thread, before the task is queued. Were it set inside the task, a click
    // before the pool picked it up would still see false and could start another repair.
    repairing->store(true);
    Runner::runInThreadPool([repairing, edition] {
        LauncherTools::instance()->repair(edition);
        repairing->store(false);
    });
    if (m_repairingDialog)
        m_repairingDialog->open();
}

// Code 0 means success and leads to the question about updating; any other code just takes the
// progress dialog away. hide() does not emit finished, so onK204Repairing is not called by it.
void T8GameStateWidgetViewModel::onRepairResult(int code, const QString & /*msg*/)
{
    if (m_repairingDialog)
        m_repairingDialog->hide();
    if (code == 0 && m_repairDoneDialog)
        m_repairDoneDialog->open();
}

void T8GameStateWidgetViewModel::onK204RepairAck(int result)
{
    if (result == QDialog::Accepted)
        emit K204Model::modelForEdition(m_edition)->sigGameUpdate();
}

// ---- uninstall ----

void T8GameStateWidgetViewModel::onUninstallAction()
{
    KivUninstallDialog question(getMainWindow());
    if (question.exec() == QDialog::Accepted)
        uninstallWholeGame(m_gameId);
}

void T8GameStateWidgetViewModel::handleUninstallFlag()
{
    const auto repository = model<RepositoryModel>();
    if (!repository->uninstallFlag(m_gameId))
        return;
    // Cleared before acting, so one request is handled once even if the player then declines the
    // question.
    repository->removeUninstallFlag(m_gameId);
    const int delay = t8::StateTimings::current().clickDelayMs;
    // With state 6 or 13 the player gets the usual uninstall question. In any other state no
    // question is asked: a file is written through createUninstallFileForServer and an information
    // dialog follows after the same delay.
    if (m_state == GameStateUpdate || m_state == GameStateStart) {
        QTimer::singleShot(delay, this, &T8GameStateWidgetViewModel::onUninstallAction);
        return;
    }
    model<GameRegularModel>()->createUninstallFileForServer(m_gameId);
    QTimer::singleShot(delay, this, [] {
        auto *tip = new ConfirmDialogVersion3(
            kivTr("uninstall-tips"), kivTr("uninstall-tips-content"), true, getMainWindow());
        tip->setAttribute(Qt::WA_DeleteOnClose);
        tip->open();
    });
}

void T8GameStateWidgetViewModel::showForceUninstallDialog()
{
    // Kept for reuse, so its text is the one read at the first call and accepted is connected only
    // once.
    if (!m_forceUninstallDialog) {
        m_forceUninstallDialog = new CommonConfirmDialog(
            QString::fromStdString(model<MyGamesModel>()->getForceUninstallTips(m_gameId)),
            getMainWindow(), kivTr("uninstall_pop_up_button"));
        connect(m_forceUninstallDialog, &QDialog::accepted, this,
                &T8GameStateWidgetViewModel::onConfirmUninst);
    }
    m_forceUninstallDialog->open();
}

void T8GameStateWidgetViewModel::onConfirmUninst()
{
    uninstallWholeGame(m_gameId);
}

void T8GameStateWidgetViewModel::showUninstallTips()
{
    const InstallPrevention tips = model<MyGamesModel>()->getUninstallTips(m_gameId);
    QDialog *dialog = model<UINotificationModel>()->showTextDialog(
        QString::fromStdString(tips.msg), kivTr("message-prompt"), kivTr("uninstall_pop_up_button"),
        kivTr("exit-confirm-reject"), getMainWindow());
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    // The order matters: first the game process is stopped, then the pipeline is brought to state
    // 0 and waited for, and only then are files removed. Otherwise either could still be using
    // them.
    LauncherConfig::instanceForGame(m_gameId)->stopGameProcess();
    LauncherMgr::instanceOf(m_edition)->enterOnOwnThreadAndWait(0);
    // The button shows the download state while the uninstall runs; the stored state stays.
    m_delegate->updateState(GameStateDownload);
    uninstallWholeGame(m_gameId);
    // Reached after the loading dialog has closed. The game is then hidden as well, unless it is
    // the last visible one.
    const auto games = model<MyGamesModel>();
    if (!games->isLastVisibleGame(m_gameId))
        emit games->sigRequestHideGame(m_gameId, true);
}

void T8GameStateWidgetViewModel::showNewGameTips()
{
    const MinorStatus tips = model<MyGamesModel>()->getNewgameTips(m_gameId);
    // Stored before the dialog opens, so the tip counts as shown whatever the answer is.
    model<RepositoryModel>()->setLastRemindTipsShow(m_gameId, QString::fromStdString(tips.date));
    QDialog *dialog = model<UINotificationModel>()->showTextDialog(
        QString::fromStdString(tips.msg), kivTr("message-prompt"), kivTr("dialog_confirm"),
        kivTr("exit-confirm-reject"), getMainWindow());
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    const auto games = model<MyGamesModel>();
    if (!model<RepositoryModel>()->isChannelReleased()) {
        games->releaseChannel();
        return;
    }
    constexpr int kTwoGameId = 64;
    games->getFreeGameGoodsInAppId(kTwoGameId, [self = weakSelf()](ModelResult result, auto) {
        if (!self.lock() || !result.ok)
            return;
        // 200 and 4002 both lead on to the game; 5001 and 5002 show the server's message; other
        // codes end silently. A hidden game is restored before the switch, so that the scene
        // switched to is a visible one.
        if (result.code == 200 || result.code == 4002) {
            if (model<SqlModel>()->isHiddenGame(QString::number(kTwoGameId)))
                model<QuickModel>()->restoreHiddenGame(kTwoGameId);
            model<MyGamesModel>()->switchSceneFromElsewhere(kTwoGameId);
        } else if (result.code == 5001 || result.code == 5002) {
            KivToast::instance()->showToast(1, QString::fromStdString(result.msg));
        }
    });
}

// ---- the upgrade to the new version ----

void T8GameStateWidgetViewModel::checkUpgradeTips()
{
    if (m_gameId != 28)
        return;
    const LauncherConfig *main = LauncherConfig::instance();
    if (!main->isInstalled() || main->hasCloudFileSys())
        return;
    const auto repository = model<RepositoryModel>();
    const qint64 now = fsm::StateClock::nowSeconds();
    // The last test covers a reminder that is still open: its time is stored only once it is
    // answered, so the timestamp alone would let a second one through.
    if (repository->tfUpgradeNoMoreTips(m_gameId)
        || now - repository->lastTimestamp(m_gameId) <= kReminderPeriodSeconds || m_upgradeReminder)
        return;
    auto *reminder = new T8UpgradeTipsDialog(getMainWindow());
    m_upgradeReminder = reminder;
    // Only a box ticked when the reminder is answered silences it; a tick taken back does not.
    auto ticked = std::make_shared<bool>(false);
    connect(reminder, &T8UpgradeTipsDialog::checked, reminder, [ticked](bool on) { *ticked = on; });
    connect(reminder, &QDialog::finished, this, [this, ticked] {
        if (*ticked)
            model<RepositoryModel>()->setT8UpgradeNoMoreTips(m_gameId);
    });
    // Refusing starts the one-day pause. The dialog is released even if the view model is already
    // gone, which is why deleteLater comes before the lock.
    connect(reminder, &QDialog::rejected, this, [self = weakSelf(), reminder] {
        reminder->deleteLater();
        const auto vm = self.lock();
        if (!vm)
            return;
        vm->m_upgradeReminder = nullptr;
        model<RepositoryModel>()->setLastTimestamp(vm->m_gameId, fsm::StateClock::nowSeconds());
    });
    connect(reminder, &QDialog::accepted, this, &T8GameStateWidgetViewModel::onShowDownloadDialog);
    reminder->showDialog();
}

void T8GameStateWidgetViewModel::onShowDownloadDialog()
{
    // Accepting the reminder starts the pause too, so declining the download tip that follows does
    // not bring the reminder back the same day.
    model<RepositoryModel>()->setLastTimestamp(m_gameId, fsm::StateClock::nowSeconds());
    if (m_downloadTip)
        m_downloadTip->deleteLater();
    auto *tip = new T8DownloadTipsDialog(getMainWindow());
    m_downloadTip = tip;
    connect(tip, &QDialog::accepted, this, [self = weakSelf()] {
        const auto vm = self.lock();
        if (!vm)
            return;
        // Marked before the game is killed and uninstalled, so the switch is already pending while
        // both run. The kills come before the uninstall, which needs the files released.
        K204Model::modelForEdition(vm->m_edition)->setSwitchVersionPending(true);
        LauncherMgr::instanceOf(vm->m_edition)->killGameAndWait();
        // Only this user's runs of the platform's own extractor, never a same-named program
        // elsewhere.
        Util::killProcessesOfExecutable(
            QDir(QCoreApplication::applicationDirPath())
                .filePath(platform::programFileName(QStringLiteral("sfx.exe"))),
            100, 0, true, true);
        uninstallWholeGame(vm->m_gameId);
    });
    tip->showDialog();
    // This slot can run inside the reminder's own accepted signal, so the dialog must not be
    // deleted on the spot. The pointer is cleared by hand, since it would otherwise stay set until
    // the deferred deletion.
    if (m_upgradeReminder)
        m_upgradeReminder->deleteLater();
    m_upgradeReminder = nullptr;
}
