// The client's icon in the system tray: the product name as tool tip, a click brings the main
// window back, and a menu of two entries (show the main window, exit) built again whenever the
// screens change. The main window makes it only when the desktop has a tray.
#pragma once

#include "KivSystemtrayIconViewModel.h"

#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

class KivSystemTrayIcon : public QSystemTrayIcon, public KivSystemtrayIconViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivSystemTrayIcon(QObject *parent = nullptr);
    ~KivSystemTrayIcon() override;

    // Replaces the context menu by a new one.
    void rebuildMenu();

private:
    std::shared_ptr<KivSystemtrayIconViewModel> m_viewModel;
    QPointer<QMenu> m_trayMenu;
};
