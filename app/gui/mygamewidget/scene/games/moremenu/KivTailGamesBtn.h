// The more-games button at the end of the games strip. It opens the menu of the games that do
// not fit, and shows a pressed look while it carries a selected game: the current game when it
// overflows, or the one picked in the menu.
#pragma once

#include "KivTailGamesBtnViewModel.h"
#include "svgbutton/KivBasePushButton.h"

#include <memory>

class KivTailGamesBtn : public KivBasePushButton
{
    Q_OBJECT

public:
    KivTailGamesBtn(QWidget *parent, const ViewParams &params);
    ~KivTailGamesBtn() override;

    // Checks or unchecks the button with the matching look; off forgets the selected game.
    void setSelected(bool on);
    int selectedGameId() const { return m_selectedGameId; }
    void setSelectedGameId(int gameId) { m_selectedGameId = gameId; }
    void showGamesMenu(const QPoint &globalPos, int currentGameId,
                       const std::vector<GameItemInfo> &games);
    KivTailGamesBtnViewModel *viewModel() const { return m_viewModel.get(); }

protected:
    void leaveEvent(QEvent *event) override;
    void checkStateSet() override;

private:
    void applyLook(bool pressed);
    // The look follows the selected game, not the check state the player's click toggles.
    void applySelectedLook();

    int m_selectedGameId = -1;
    std::unique_ptr<KivTailGamesBtnViewModel> m_viewModel;
};
