/*
 * Shows the tray icon and forwards the user's actions to a shared view model, which calls back
 * through the delegate interface. Clicks reach it from the activated signal, menu entries through
 * weak pointers. The menu is a replaceable part: rebuildMenu deletes the old one and installs a
 * new one, at construction and after each screen change.
 */
#include "KivSystemTrayIcon.h"

#include "ControlStyle.h"
#include "menu/KivPopupMenu.h"
#include "KivSvgWidget.h"
#include "TrayResources.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QWidgetAction>

namespace {

constexpr int kRowHeight = 32;

void addEntry(QMenu *menu, const char *textKey, const std::function<void()> &onTriggered)
{
    auto *item = new KivMenuItem(kivTr(textKey), 1, kRowHeight);
    item->setMinimumWidth(0);
    auto *action = new QWidgetAction(menu);
    // The action takes ownership of the row widget, and the menu owns the action, so deleting the
    // menu frees both.
    action->setDefaultWidget(item);
    QObject::connect(action, &QAction::triggered, menu, onTriggered);
    menu->addAction(action);
}

} // namespace

KivSystemTrayIcon::KivSystemTrayIcon(QObject *parent)
    : QSystemTrayIcon(parent)
    , m_viewModel(std::make_shared<KivSystemtrayIconViewModel>(this))
{
    initTrayResources();
    setToolTip(kivTr("product_name"));
    setIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/svg/svg/logo/logo.svg")))));
    rebuildMenu();
    KivPopupMenu::watchScreenChanges(this, [this](QScreen *) {
        // An open menu is closed first, because rebuildMenu deletes it.
        if (m_trayMenu && m_trayMenu->isVisible())
            m_trayMenu->hide();
        rebuildMenu();
    });
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        // The system shows the context menu itself.
        if (reason != QSystemTrayIcon::Context)
            m_viewModel->onActivated(reason);
    });
}

KivSystemTrayIcon::~KivSystemTrayIcon()
{
    // The icon leaves the tray and lets go of the menu before the menu is deleted.
    hide();
    setContextMenu(nullptr);
    delete m_trayMenu;
}

void KivSystemTrayIcon::rebuildMenu()
{
    delete m_trayMenu;
    // A tray icon is not a widget and cannot be the menu's parent, so this class deletes the menu
    // itself, here on a rebuild or in the destructor.
    auto *menu = new QMenu;
    m_trayMenu = menu;
    KivPopupMenu::prepare(menu, QStringLiteral("systemTrayContextMenu"));
    // The entries hold the view model weakly, so a menu does not prolong its life, and an entry
    // triggered after it is gone does nothing.
    const std::weak_ptr<KivSystemtrayIconViewModel> viewModel = m_viewModel;
    addEntry(menu, "show-main-window", [viewModel] {
        if (const auto model = viewModel.lock())
            model->showMainWindow();
    });
    // Exit goes through the view model's check and does not quit the application directly.
    addEntry(menu, "exit-app", [viewModel] {
        if (const auto model = viewModel.lock())
            model->checkExistOnDownloading();
    });
    KivPopupMenu::attachPrepareOnShow(menu, this, KivPopupMenu::MenuMetrics{});
    setContextMenu(menu);
}
