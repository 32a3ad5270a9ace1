/*
 * Brings the main window back on a tray click and turns the exit entry into an exit request, sent
 * at once or after a confirmed question. Both go through signals of the shared MyGamesModel, so
 * the listeners do the rest. Models are looked up at the time of the call, and a missing one skips
 * its step.
 */
#include "KivSystemtrayIconViewModel.h"

#include "ControlStyle.h"
#include "GameRegularModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UINotificationModel.h"

#include <QDialog>

#include <spdlog/spdlog.h>

namespace {

constexpr int kDownloadGuardedGame = 37;

void emitExit()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigExit();
}

} // namespace

KivSystemtrayIconViewModel::KivSystemtrayIconViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivSystemtrayIconViewModel::showMainWindow()
{
    // Emitted before the restore, so listeners still find the window minimised.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigRetoreFromMin();
    if (MainWindow *main = getMainWindow())
        main->restoreAndActivate();
}

void KivSystemtrayIconViewModel::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        showMainWindow();
}

void KivSystemtrayIconViewModel::checkExistOnDownloading()
{
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    // Without the model no download can be known, so the exit goes ahead unasked.
    if (!regular || !regular->isDownloading(kDownloadGuardedGame)) {
        SPDLOG_WARN("[exit] sigExit from SystemTray");
        emitExit();
        return;
    }
    const auto notifications = ModelProvider::getModel<UINotificationModel>();
    if (!notifications)
        return;
    QDialog *dialog = notifications->showTextDialog(kivTr("k6_exit_tips"),
                                                    kivTr("dialog_title_tips"), kivTr("confirm"),
                                                    kivTr("cancel"), getMainWindow());
    if (!dialog)
        return;
    // Cancelling emits nothing. The context `this` drops the connection should the view model go
    // before the dialog.
    connect(dialog, &QDialog::accepted, this, [] {
        SPDLOG_WARN("[exit] sigExit from SystemTray (after download confirm)");
        emitExit();
    });
}
