// The context menu and its tools: the DLC list, the game and screenshot folders, hiding,
// feedback, disk optimisation, repair and uninstall; the page's uninstall requests and the
// resource-package manager.
#include "GameUtil.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DlcModel.h"
#include "FileGui.h"
#include "FloatConfirmTips.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "KivDlcDialog.h"
#include "KivLoadingDialog.h"
#include "KivMainViewManager.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ResourceManagerDialog.h"
#include "ServerRelativePath.h"
#include "SizeText.h"
#include "T559Model.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidgetAction>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr const char *kRedPointIcon = ":/svg/svg/menu/ic_redpoing_noborder.svg";

// The server's screenshot folder below the install folder; nothing when it is refused.
std::optional<QString> screenshotFolder(int gameId)
{
    return Util::confinedBelow(
        ModelProvider::getModel<RepositoryModel>()->installPath(gameId),
        ModelProvider::getModel<MyGamesModel>()->getScreenshotFolderPath(gameId),
        "menu screenshot folder");
}

void openInShell(QObject *context, const QString &folder)
{
    QTimer::singleShot(0, context, [folder] { Util::File::openInExplorer(folder); });
}

} // namespace

KivMenu *GameUtil::menu() const
{
    return m_menu;
}

void GameUtil::onContextMenu(int gameId, const QPoint &point)
{
    if (gameId != m_gameId)
        return;
    qDebug() << "pos: " << point;
    if (m_menu && m_menu->isVisible())
        return;
    showContextMenu(point);
}

QWidgetAction *GameUtil::newMenuAction(const QString &text)
{
    auto *action = new QWidgetAction(m_menu);
    action->setDefaultWidget(new KivMenuItem(text, 1, 36));
    m_menu->addAction(action);
    return action;
}

void GameUtil::buildContextMenu()
{
    if (m_menu) {
        m_menu->clear();
        disconnect(m_menu, nullptr, this, nullptr);
        m_menu->deleteLater();
    }
    m_menu = new KivMenu(getMainWindow());
    connect(m_menu, &QMenu::aboutToHide, this,
            [this] { emit ModelProvider::getModel<MyGamesModel>()->sigContextMenuAck(m_gameId); });
    const std::weak_ptr<GameUtil> self = weakSelf();
    // The entries' handlers run after the menu has closed.
    const auto later = [self](void (GameUtil::*handler)()) {
        return [self, handler] {
            if (const auto util = self.lock())
                (util.get()->*handler)();
        };
    };

    m_actDlc = newMenuAction(dlcRowText(0));
    m_dlcItem = qobject_cast<KivMenuItem *>(m_actDlc->defaultWidget());
    m_dlcItem->setRightIcon(QString::fromLatin1(kRedPointIcon), QSize(10, 10), 0);
    if (!m_dlcDialog) {
        m_dlcDialog = new KivDlcDialog(nullptr);
        connect(ModelProvider::getModel<DlcModel>().get(), &DlcModel::sigHide, m_dlcDialog,
                &QDialog::reject);
    }
    connect(m_actDlc, &QAction::triggered, this, later(&GameUtil::openDlcDialog));
    m_actCheckFile = newMenuAction(kivTr("check-file"));
    connect(m_actCheckFile, &QAction::triggered, this, later(&GameUtil::openGameFolder));
    m_actScreenshots = newMenuAction(kivTr("browse-local-file"));
    connect(m_actScreenshots, &QAction::triggered, this, later(&GameUtil::openScreenshotFolder));
    m_actHide = newMenuAction(kivTr("hide-this-game"));
    connect(m_actHide, &QAction::triggered, this, later(&GameUtil::onHideGame));
    m_actFeedback = newMenuAction(kivTr("feedback"));
    connect(m_actFeedback, &QAction::triggered, this, [] {
        ModelProvider::getModel<BehaviorModel>()->feedbackButtonClick(1);
        emit ModelProvider::getModel<MyGamesModel>()->sigFeedback();
    });
    m_actCompact = newMenuAction(QStringLiteral("磁盘优化"));
    connect(m_actCompact, &QAction::triggered, this, later(&GameUtil::onRequestCompact));
    m_actRepair = newMenuAction(kivTr("repair-game"));
    connect(m_actRepair, &QAction::triggered, this, later(&GameUtil::onConfirmVerify));
    m_actUninstall = newMenuAction(kivTr("uninstall"));
    qobject_cast<KivMenuItem *>(m_actUninstall->defaultWidget())->setDanger();
    connect(m_actUninstall, &QAction::triggered, this, later(&GameUtil::onConfirmUninstall));
}

void GameUtil::showContextMenu(const QPoint &point)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    buildContextMenu();
    for (QAction *action : m_menu->actions())
        m_menu->removeAction(action);
    const auto add = [this](std::initializer_list<QWidgetAction *> entries) {
        for (QWidgetAction *entry : entries)
            m_menu->addAction(entry);
    };
    add({m_actDlc});
    switch (m_buttonState) {
    case GameStateDownload:
        add({m_actHide, m_actFeedback});
        break;
    case GameStateStart:
    case GameStateUpdate:
        add({m_actCheckFile, m_actScreenshots, m_actHide, m_actFeedback, m_actCompact, m_actRepair,
             m_actUninstall});
        break;
    default:
        if (m_buttonState >= GameStateCheckGame && m_buttonState <= GameStateRequiredComplete)
            add({m_actCheckFile, m_actFeedback});
        break;
    }

    const std::vector<DlcEntry> dlcs = games->getDlcs(m_gameId);
    const int offered = int(std::count_if(
        dlcs.begin(), dlcs.end(), [](const DlcEntry &dlc) { return dlc.is_show_download != 0; }));
    if (offered > 0)
        updateDlcActionState(offered);
    else
        m_menu->removeAction(m_actDlc);
    if (games->isLastVisibleGame(m_gameId) || !repository->isChannelReleased())
        m_menu->removeAction(m_actHide);
    if (games->getScreenshotFolderPath(m_gameId).empty() || !screenshotFolder(m_gameId))
        m_menu->removeAction(m_actScreenshots);
    if (repository->hasInstallerFlag(m_gameId))
        m_menu->removeAction(m_actRepair);

    const QSize size = m_menu->sizeHint();
    KivPopupMenu::popupAt(m_menu, QPoint(point.x() - size.width() + 32, point.y() - 23), size,
                          KivPopupMenu::PopupOptions{true, true, true});
}

void GameUtil::updateDlcActionState(int count)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    m_dlcItem->setTextAndRightIconVisible(dlcRowText(count),
                                          games->getDlcRedPointNum(m_gameId) > 0);
    if (m_dlcDialog->addOfferedDigests(games->getDlcs(m_gameId)))
        ModelProvider::getModel<DlcModel>()->fetchAppDlcs(m_gameId, {});
}

void GameUtil::openDlcDialog()
{
    ModelProvider::getModel<MyGamesModel>()->updateDlcRedPoint(m_gameId);
    if (!m_dlcDialog)
        m_dlcDialog = new KivDlcDialog(nullptr);
    if (m_dlcDialog->isVisible())
        m_dlcDialog->raise();
    else
        m_dlcDialog->showDialog();
}

void GameUtil::openGameFolder()
{
    const QString folder = ModelProvider::getModel<RepositoryModel>()->installPath(m_gameId);
    if (folder.isEmpty())
        return;
    if (QFileInfo(folder).isDir())
        openInShell(this, folder);
    else
        KivToast::instance()->showToast(2, kivTr("game_file_miss_tip"));
}

void GameUtil::openScreenshotFolder()
{
    const std::optional<QString> folder = screenshotFolder(m_gameId);
    if (folder && (QFileInfo(*folder).isDir() || QDir().mkpath(*folder)))
        openInShell(this, *folder);
}

void GameUtil::onHideGame()
{
    if (!m_hideGameTip) {
        m_hideGameTip = new HideGameTip(getMainWindow());
        connect(m_hideGameTip, &KivFloatWidget::accepted, this, [this] {
            emit ModelProvider::getModel<MyGamesModel>()->sigRequestHideGame(m_gameId, true);
        });
    }
    m_hideGameTip->open();
}

// ---- disk optimisation ----

void GameUtil::onRequestCompact()
{
    SPDLOG_INFO("request compact.");
    const qint64 size
        = ModelProvider::getModel<T559Model>()->compactableSize(m_gameId, {}, "compact");
    const std::weak_ptr<GameUtil> self = weakSelf();
    if (size > 0) {
        ConfirmDialogVersion2 question(
            {},
            QStringLiteral("磁盘可优化空间为 %1，是否优化？").arg(Util::formatBytes(size, false)),
            false, getMainWindow());
        question.setProperty("type", 0);
        if (question.exec() == QDialog::Accepted && !self.expired())
            onConfirmCompact();
        return;
    }
    ConfirmDialogVersion2 done({}, QStringLiteral("当前磁盘空间已完成优化"), false,
                               getMainWindow());
    done.setProperty("type", -1);
    done.exec();
}

void GameUtil::onConfirmCompact()
{
    emit ModelProvider::getModel<T559Model>()->sigDiskCompact(
        kTitleGameId, ModelProvider::getModel<RepositoryModel>()->pkgIndex(kTitleGameId));
}

void GameUtil::onCancelCompact(int gameId)
{
    if (gameId == m_gameId)
        ModelProvider::getModel<GameRegularModel>()->cancelCompact(gameId);
}

// ---- repair ----

void GameUtil::onConfirmVerify()
{
    if (m_gameId == kTitleGameId)
        repairT559();
}

void GameUtil::repairT559()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString folder
        = repository->installPath(kTitleGameId) + QStringLiteral("/LocalData/Patch");
    QDir().mkpath(folder);
    QFile marker(folder + QStringLiteral("/repair"));
    if (!marker.open(QIODevice::WriteOnly))
        SPDLOG_ERROR("repairT559: create file failed.");
    marker.close();
    emit ModelProvider::getModel<T559Model>()->sigForcePatch(kTitleGameId,
                                                             repository->pkgIndex(kTitleGameId));
}

// ---- uninstall ----

void GameUtil::onConfirmUninstall()
{
    const std::weak_ptr<GameUtil> self = weakSelf();
    KivUninstallDialog question(getMainWindow());
    if (question.exec() == 1 && !self.expired())
        runUninstall();
}

void GameUtil::onCustomUninstall(int gameId)
{
    if (gameId == m_gameId)
        onConfirmUninstall();
}

void GameUtil::onForceUninstall(int gameId)
{
    if (gameId != m_gameId)
        return;
    if (!m_forceUninstallDlg) {
        m_forceUninstallDlg = new CommonConfirmDialog(
            QString::fromStdString(
                ModelProvider::getModel<MyGamesModel>()->getForceUninstallTips(gameId)),
            getMainWindow(), kivTr("uninstall_pop_up_button"));
        connect(m_forceUninstallDlg, &QDialog::accepted, this, &GameUtil::onConfirmUninst);
    }
    m_forceUninstallDlg->open();
}

void GameUtil::onConfirmUninst()
{
    runUninstall();
}

void GameUtil::runUninstall()
{
    KivLoadingDialog dialog(getMainWindow());
    dialog.startUninstall(m_gameId, KivLoadingDialog::kWholeGame);
    dialog.exec();
}

// ---- resource packages ----

void GameUtil::onOpenPkgResourceManager(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onOpenPkgResourceManager: gameId:{}", gameId);
    if (m_resourceManagerDlg)
        m_resourceManagerDlg->deleteLater();
    m_resourceManagerDlg = new ResourceManagerDialog(gameId, getMainWindow());
    m_resourceManagerDlg->showDialog();
}
