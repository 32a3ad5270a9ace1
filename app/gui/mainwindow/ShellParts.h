// The main window's parts as the client makes them: the shell's view model and central scene
// window, the dialog library's logo panel and push pop-up.
#pragma once

#include "MainWindowParts.h"

class ShellParts : public MainWindowParts
{
public:
    std::shared_ptr<MainWindowModel> makeViewModel(MainWindowViewModelDelegate &delegate) override;
    MainWindowCentral *makeCentralWindow(QWidget *parent) override;
    QWidget *makeFriendsSidebar(QWidget *parent) override;
    QWidget *makeLogoPanel(MainWindow *window) override;
    QSystemTrayIcon *makeTrayIcon(MainWindow *window) override;
    QWidget *makePushDialog() override;
};
