/*
 * Follows one DLC through repository values and model signals, and carries out the clicks of its
 * card. init() has to come first, because it stores the two ids that isMine() compares with each
 * signal; the signals carry ids and may concern another DLC. The button actions do not set the
 * card's state themselves: they call DlcModel or open a dialog, and the card changes when a model
 * signals back.
 */
#include "KivDlcDigestViewModel.h"

#include "DownloadStatus.h"

#include "ControlStyle.h"
#include "DlcModel.h"
#include "KivLoadingDialog.h"
#include "KivPathSelectionDialog.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "MessageTipDialogs.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "menu/KivPopupMenu.h"

#include "FileGui.h"

#include <QDir>
#include <QTimer>
#include <QWidgetAction>

namespace {

std::shared_ptr<DlcModel> dlcs()
{
    return ModelProvider::getModel<DlcModel>();
}

} // namespace

KivDlcDigestViewModel::KivDlcDigestViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

KivDlcDigestViewModel::~KivDlcDigestViewModel()
{
    // The menu is created without a parent, so it has to be deleted here. The QPointer is null if
    // the menu is already gone.
    if (m_menu)
        m_menu->deleteLater();
}

void KivDlcDigestViewModel::init(ViewParams params)
{
    m_gameId = params.value(QStringLiteral("gameId")).toInt();
    m_dlcId = params.value(QStringLiteral("gameContentId")).toInt();
    // A stored version code is what marks a DLC as installed; an install path alone does not, as
    // it is stored before the download starts.
    const bool installed = !repository()->dlcVersionCode(m_gameId, m_dlcId).isEmpty();
    m_delegate->setState(
        static_cast<int>(installed ? DlcCardState::Installed : DlcCardState::NotInstalled));
    const auto model = dlcs();
    connect(model.get(), &DlcModel::sigReport, this,
            [this](int gameId, int dlcId, const QString &percent, const QString &current,
                   const QString &total,
                   const QString &) { onReport(gameId, dlcId, percent, current, total); });
    // This signal and sigReport both end in onReport(), where a percentage below 100 that already
    // came through the other one is dropped.
    connect(model.get(), &DlcModel::sigDownloadProgress, this, &KivDlcDigestViewModel::onReport);
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUninstalled, this,
            &KivDlcDigestViewModel::onUninstallDlc);
    connect(model.get(), &DlcModel::sigUpdateStatus, this, &KivDlcDigestViewModel::onUpdateStatus);
}

void KivDlcDigestViewModel::onReport(int gameId, int dlcId, const QString &percent,
                                     const QString &current, const QString &total)
{
    if (!isMine(gameId, dlcId))
        return;
    const int value = percent.toInt();
    // Only a rise gets through: after 45, another 45 or a 44 is dropped and 46 is passed on. Text
    // that is not a whole number counts as 0 and is dropped too.
    if (value <= m_highest)
        return;
    m_highest = value;
    m_delegate->updateProgress(percent, current, total);
    if (percent == QLatin1String("100")) {
        m_delegate->setState(static_cast<int>(DlcCardState::Installed));
        // Starts the count again; left at 100, it would block all the reports of a later download.
        m_highest = 0;
    }
}

void KivDlcDigestViewModel::onUpdateStatus(int gameId, int dlcId, int status)
{
    if (!isMine(gameId, dlcId))
        return;
    // Completion is not handled here: the change to Installed comes from onReport() at 100. Other
    // status codes leave the card as it is.
    switch (status) {
    case CGDownloadCode::Start:
    case CGDownloadCode::Resume:
        m_delegate->setState(static_cast<int>(DlcCardState::Downloading));
        break;
    case CGDownloadCode::Pause:
        m_delegate->setState(static_cast<int>(DlcCardState::Paused));
        break;
    case CGDownloadCode::DownloadError:
        m_delegate->setState(static_cast<int>(DlcCardState::NotInstalled));
        break;
    default:
        break;
    }
}

void KivDlcDigestViewModel::onUninstallDlc(int gameId, int dlcId)
{
    if (isMine(gameId, dlcId))
        m_delegate->setState(static_cast<int>(DlcCardState::NotInstalled));
}

void KivDlcDigestViewModel::onStateButtonClicked(int state, int dlcId)
{
    switch (static_cast<DlcCardState>(state)) {
    case DlcCardState::NotInstalled:
        onDownload(dlcId);
        break;
    case DlcCardState::Downloading:
        dlcs()->setDlcDownloadPaused(m_gameId, dlcId, true);
        break;
    case DlcCardState::Paused:
        dlcs()->setDlcDownloadPaused(m_gameId, dlcId, false);
        break;
    case DlcCardState::Installed:
        dlcs()->openDlcFolder(m_gameId, dlcId);
        break;
    }
}

QPoint KivDlcDigestViewModel::dialogPoint() const
{
    QWidget *parent = m_delegate->parentWidget();
    // Without a parent the result is the point (0, 0).
    return parent ? parent->mapToGlobal(QPoint(0, 0)) - QPoint(0, 42) : QPoint();
}

void KivDlcDigestViewModel::onDownload(int dlcId)
{
    if (repository()->dlcInstallPath(m_gameId, dlcId).isEmpty()) {
        KivPathSelectionDialog dialog(m_gameId, dlcId, m_delegate->parentWidget());
        dialog.move(dialogPoint());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The path is stored before the start, since startDownloader() is given only the ids.
        // Cancelling the dialog stores nothing and starts nothing; with a path already stored, the
        // dialog is skipped.
        repository()->setDlcInstallPath(m_gameId, dlcId, dialog.path());
    }
    dlcs()->startDownloader(m_gameId, dlcId);
}

void KivDlcDigestViewModel::showMoreMenu(const QPoint &point)
{
    // Each click builds a new menu, so the rows follow the current installed flag; the previous
    // one is deleted once control is back in the event loop.
    if (m_menu) {
        m_menu->clear();
        m_menu->deleteLater();
    }
    m_menu = new KivMenu;
    m_menu->addSeparator();
    const auto row = [this](const QString &text, void (KivDlcDigestViewModel::*handler)()) {
        auto *action = new QWidgetAction(m_menu);
        auto *item = new KivMenuItem(text, 1, 36);
        // The action takes ownership of the item and the menu owns the action, so deleting the
        // menu frees the whole row.
        action->setDefaultWidget(item);
        action->setProperty("download", true);
        action->setVisible(m_installed);
        connect(action, &QAction::triggered, this, handler);
        m_menu->addAction(action);
        return item;
    };
    row(kivTr("managerment"), &KivDlcDigestViewModel::showDlcFolder);
    row(kivTr("uninstall"), &KivDlcDigestViewModel::uninstallDlc)->setDanger();
    const QSize size = m_menu->sizeHint();
    // Example: a button at (1000, 500) gives the point (1020, 528); a menu 180 px wide then opens
    // at x = 1020 - 180 + 32 = 872 and y = 528 - 32 = 496.
    KivPopupMenu::popupAt(m_menu, QPoint(point.x() - size.width() + 32, point.y() - 32), size,
                          KivPopupMenu::PopupOptions{true, true, true});
}

void KivDlcDigestViewModel::showDlcFolder()
{
    const QString folder = repository()->dlcInstallPath(m_gameId, m_dlcId);
    if (folder.isEmpty())
        return;
    // The folder opens on the next pass of the event loop, after the menu's handler has returned.
    // With this as context, the call is dropped if the view model is destroyed first.
    if (QDir(folder).exists())
        QTimer::singleShot(0, this, [folder] { Util::File::openInExplorer(folder); });
    else
        KivToast::instance()->showToast(2, kivTr("game_file_miss_tip"));
}

void KivDlcDigestViewModel::uninstallDlc()
{
    // The confirmation does not show the DLC's name.
    KivUninstallDialog confirm(m_delegate->parentWidget());
    confirm.move(dialogPoint());
    if (confirm.exec() != QDialog::Accepted)
        return;
    KivLoadingDialog removal(m_delegate->parentWidget());
    removal.move(dialogPoint());
    // The removal is started before exec(), which blocks until the dialog closes. The card itself
    // changes through onUninstallDlc().
    removal.startUninstall(m_gameId, m_dlcId);
    removal.exec();
}
