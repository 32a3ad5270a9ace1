/*
 * Owns at most one menu at a time through a QPointer, although the menu's parent is the main
 * window. Choosing a game reaches this class through the games model's signal, not from the menu
 * directly.
 */
#include "KivTailGamesBtnViewModel.h"

#include "KivAdvancedScrollableMenu.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "menu/KivPopupMenu.h"

#include <algorithm>

KivTailGamesBtnViewModel::KivTailGamesBtnViewModel()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigTailGamesMenuSelected, this,
                &KivTailGamesBtnViewModel::onTailGamesMenuSelected);
    }
}

KivTailGamesBtnViewModel::~KivTailGamesBtnViewModel()
{
    // The window would otherwise keep the menu after the button is gone. If the window deleted it
    // first, the QPointer is null and the delete does nothing.
    delete m_menu;
}

void KivTailGamesBtnViewModel::showGamesMenu(const QPoint &globalPos, int currentGameId,
                                             const std::vector<GameItemInfo> &games)
{
    if (m_menu) {
        m_menu->hide();
        delete m_menu;
    }
    m_menu = new KivAdvancedScrollableMenu(getMainWindow());
    const int rows = std::min(int(games.size()), m_menu->visibleRowLimit());
    // The height stops growing at the row limit. With a limit of 8 and rows of 40, 3 games give
    // 128 and 12 games give 328.
    m_menu->setFixedHeight(rows * m_menu->rowHeight() + 8);
    for (const GameItemInfo &game : games)
        KivAdvancedScrollableMenu::addGameItem(m_menu, game, currentGameId);
    KivPopupMenu::PopupOptions options;
    options.prepareForScreen = true;
    options.keepOnScreen = true;
    KivPopupMenu::showAt(m_menu, globalPos, options);
}

void KivTailGamesBtnViewModel::onTailGamesMenuSelected(int)
{
    // Only hidden: the object stays until the next opening or the destructor.
    if (m_menu)
        m_menu->hide();
}
