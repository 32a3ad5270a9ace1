#include "KivMainViewManager.h"

#include "KivMainWindow.h"

#include <spdlog/spdlog.h>

namespace update {

void KivMainViewManager::createWindow(int viewId,
                                      const std::unordered_map<std::string, std::string> &params,
                                      QWidget *parent, bool show)
{
    if (const auto it = m_windows.find(viewId); it != m_windows.end() && it->second) {
        SPDLOG_INFO("createWindow {} existing, bring up", viewId);
        it->second->setWindowState(Qt::WindowActive);
        it->second->activateWindow();
        it->second->show();
        return;
    }
    if (viewId != 0)
        return;
    auto *window = new KivMainWindow(parent, params);
    QPalette palette = window->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(15, 16, 18));
    window->setPalette(palette);
    m_windows[0] = window;
    connect(window, &QObject::destroyed, this, &KivMainViewManager::onWindowDestroy);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setVisible(show);
}

QWidget *KivMainViewManager::mainWindow()
{
    return m_windows[0];
}

void KivMainViewManager::onWindowDestroy(QObject *window)
{
    if (!window)
        return;
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->second == window) {
            m_windows.erase(it);
            return;
        }
    }
    SPDLOG_ERROR("an unknown view destroy");
}

} // namespace update
