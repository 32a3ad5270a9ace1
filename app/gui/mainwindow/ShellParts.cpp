/*
 * Factory functions that keep no pointer to what they hand out; the friends sidebar and the tray
 * icon come back null, so a caller has to check those two before use.
 */
#include "ShellParts.h"

#include "HeterotypeDialog.h"
#include "KivMainWindow.h"
#include "KivPushDialog.h"
#include "MainWindowViewModel.h"

std::shared_ptr<MainWindowModel> ShellParts::makeViewModel(MainWindowViewModelDelegate &delegate)
{
    return std::make_shared<MainWindowViewModel>(delegate);
}

MainWindowCentral *ShellParts::makeCentralWindow(QWidget *parent)
{
    return new KivMainWindow(parent);
}

QWidget *ShellParts::makeFriendsSidebar(QWidget *)
{
    return nullptr;
}

QWidget *ShellParts::makeLogoPanel(MainWindow *window)
{
    return HeterotypeDialog::newLogoPanel(window);
}

QSystemTrayIcon *ShellParts::makeTrayIcon(MainWindow *)
{
    return nullptr;
}

QWidget *ShellParts::makePushDialog()
{
    // Made without a parent, so the caller has to delete it.
    return new KivPushDialog;
}
