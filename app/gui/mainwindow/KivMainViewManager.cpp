/*
 * Keeps the main window's entry in step with the window's life. createWindow makes the window,
 * enters it in the map and tells the window hub and the downloader about it; the window's
 * destroyed signal leads to onWindowDestroy, which takes all three back. getMainWindow() reads the
 * same map through the current manager, so other code gets null once the window has gone.
 */
#include "KivMainViewManager.h"

#include "CommonDownloader.h"
#include "GlobalSignalModel.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "WidgetWindows.h"

#include <QPalette>

#include <spdlog/spdlog.h>

namespace {

KivMainViewManager *currentManager = nullptr;

// Drops the first entry that holds this address and never touches the widget itself, which may
// already be half destroyed.
void erase(std::map<int, QWidget *> &entries, QObject *object)
{
    if (!object)
        return;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second == object) {
            entries.erase(it);
            return;
        }
    }
    SPDLOG_ERROR("an unknown view destroy");
}

// The window hub reads the main window's state through this; the models cannot see widgets.
void reportMainWindow(bool exists)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    if (!hub)
        return;
    if (!exists) {
        hub->setMainWindowState({});
        return;
    }
    // The window is looked up at each call and not captured, so the function gives no state,
    // rather than using a dead pointer, when the window is gone.
    hub->setMainWindowState([]() -> std::optional<Qt::WindowStates> {
        if (const MainWindow *main = getMainWindow())
            return main->windowState();
        return std::nullopt;
    });
}

} // namespace

KivMainViewManager::KivMainViewManager()
{
    currentManager = this;
}

KivMainViewManager::~KivMainViewManager()
{
    // A manager constructed later may have taken this place; destroying the older one must not
    // clear it.
    if (currentManager == this)
        currentManager = nullptr;
}

KivMainViewManager *KivMainViewManager::current()
{
    return currentManager;
}

void KivMainViewManager::createWindow(int viewId, QHash<QString, QString> params, QWidget *parent,
                                      bool show)
{
    Q_UNUSED(params)
    if (const auto existing = m_windows.find(viewId);
        existing != m_windows.end() && existing->second) {
        SPDLOG_INFO("createWindow {} existing, bring up", viewId);
        QWidget *window = existing->second;
        // Replaces the whole set of state flags, which also brings a minimised window back.
        window->setWindowState(Qt::WindowActive);
        window->activateWindow();
        window->show();
        return;
    }
    if (viewId != 0)
        return;
    auto *window = new MainWindow(parent);
    QPalette palette = window->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(15, 16, 18), Qt::SolidPattern));
    window->setPalette(palette);
    // Entered before the report, because the function given to the hub finds the window through
    // getMainWindow(), and so through this map.
    m_windows[0] = window;
    reportMainWindow(true);
    // The patchers the client starts send their reports to the main window.
    CommonDownloader::setMainWindowId(platform::WidgetWindows::nativeWindowId(window));
    connect(window, &QObject::destroyed, this, &KivMainViewManager::onWindowDestroy);
    // Closing the window deletes it, and the destroyed signal connected above then clears the
    // entry.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setVisible(show);
}

KivBaseWindow *KivMainViewManager::mainWindow() const
{
    const auto found = m_windows.find(0);
    return found == m_windows.end() ? nullptr : qobject_cast<KivBaseWindow *>(found->second);
}

void KivMainViewManager::onViewDestroy(QObject *view)
{
    erase(m_views, view);
}

void KivMainViewManager::onWindowDestroy(QObject *window)
{
    // Compared by address: the window is no KivBaseWindow any more while it is destroyed.
    const auto found = m_windows.find(0);
    // Worked out before the erase, after which the entry to compare with is gone.
    const bool main = window && found != m_windows.end() && found->second == window;
    erase(m_windows, window);
    if (main) {
        reportMainWindow(false);
        // Withdraws the handle that createWindow gave out, as the window behind it no longer
        // exists.
        CommonDownloader::setMainWindowId(0);
    }
}

MainWindow *getMainWindow()
{
    KivMainViewManager *manager = KivMainViewManager::current();
    return manager ? qobject_cast<MainWindow *>(manager->mainWindow()) : nullptr;
}
