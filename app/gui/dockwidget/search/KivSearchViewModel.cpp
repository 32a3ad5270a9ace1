/*
 * Passes searches, hide requests and the anchor on to the result panel. createResultMenu has to
 * run first: searches and hide requests that come earlier are dropped, while an early anchor is
 * kept and handed over on creation.
 */
#include "KivSearchViewModel.h"

#include "KivMainViewManager.h"
#include "KivSearchResultMenu.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QScreen>
#include <QWindow>

KivSearchViewModel::KivSearchViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

KivSearchResultMenu *KivSearchViewModel::resultMenu() const
{
    return m_resultMenu;
}

void KivSearchViewModel::createResultMenu()
{
    if (m_resultMenu)
        return;
    MainWindow *main = getMainWindow();
    // The main window is the panel's parent and may delete it; the QPointer then turns null, so
    // the checks in the other methods still hold.
    m_resultMenu = new KivSearchResultMenu(main);
    m_resultMenu->hide();
    m_resultMenu->setAnchor(m_anchor);
    KivSearchResultMenu *menu = m_resultMenu;
    if (QWindow *window = main ? main->windowHandle() : nullptr) {
        // The panel is the context object of these connections, so they end with it and the
        // captured raw pointer is not used after its deletion.
        connect(window, &QWindow::screenChanged, menu, [menu] { menu->hideMenu(); });
        connect(window, &QWindow::visibilityChanged, menu, [menu](QWindow::Visibility visibility) {
            if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
                menu->hideMenu();
        });
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigRetoreFromMin, menu, [menu] { menu->hideMenu(); });
}

void KivSearchViewModel::onSearchTriggered(QString text, bool isFromEnterKey)
{
    if (!m_resultMenu)
        return;
    if (text.isEmpty()) {
        m_resultMenu->hideMenu();
        return;
    }
    m_resultMenu->setSearchText(text, isFromEnterKey);
}

void KivSearchViewModel::hideResultMenu(int)
{
    if (m_resultMenu)
        m_resultMenu->hideMenu();
}

void KivSearchViewModel::setMenuAnchor(QPoint anchor)
{
    m_anchor = anchor;
    if (m_resultMenu)
        m_resultMenu->setAnchor(anchor);
}
