// The more-games button's menu: one entry per overflowing game, opened under the button as a
// pop-up of the main window and hidden once the player picks a game. Each opening replaces the
// menu of the one before.
#pragma once

#include "KivAdvancedScrollableMenu.h"
#include "MyGamesTypes.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <vector>

class KivTailGamesBtnViewModel : public QObject
{
    Q_OBJECT

public:
    KivTailGamesBtnViewModel();
    ~KivTailGamesBtnViewModel() override;

    // Deletes the menu of the last opening, then opens a new one at `globalPos` (its top-left
    // corner) with the current game's entry highlighted.
    void showGamesMenu(const QPoint &globalPos, int currentGameId,
                       const std::vector<GameItemInfo> &games);
    KivAdvancedScrollableMenu *menu() const { return m_menu; }

public slots:
    void onTailGamesMenuSelected(int gameId);

private:
    QPointer<KivAdvancedScrollableMenu> m_menu;
};
