// The games strip: the band over the game pages with one button per game of the player's
// library, the more-games button for the buttons that do not fit and the up button that rolls
// the strip up. Its view model drives it through the delegate operations.
#pragma once

#include "KivGamesWidgetViewModel.h"
#include "ViewParams.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class KivBasePushButton;
class KivGameItemWidget;
class KivGamesScrollArea;
class KivTailGamesBtn;
class QButtonGroup;
class QHBoxLayout;

class KivGamesWidget : public QWidget, public KivGamesWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivGamesWidget(QWidget *parent, const ViewParams &params);
    ~KivGamesWidget() override;

    // Removes every game button.
    void clearGames();
    // The strip takes this width and lays its buttons out again.
    void setStripWidth(int width);

    // KivGamesWidgetViewModel::Delegate
    void rollDown(bool hide) override;
    void updateTopGames(std::vector<GameItemInfo> games) override;
    void setCurrentGame(int gameId) override;
    bool hideGame(int gameId) override;
    bool showGame(int gameId) override;
    void rollUp() override;
    void relayoutGames() override;
    void selectTailGame(int gameId) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Entry
    {
        GameItemInfo info;
        bool hidden = false;
    };

    void setupSelf();
    void setupUi();
    void onUpButtonClicked();
    void showMoreGames();
    void changeHeightAnimation(bool isUp);
    void fadeGames(bool out);
    // Answers a page's question where the game's reservation tip goes: under the game's entry, in
    // the page's coordinates (the main window's without a page), or kNoEntryTip.
    void onGetTipsPosition(QWidget *page, int gameId);
    KivGameItemWidget *buttonOf(int gameId) const;
    // The group's buttons in the order they were added.
    std::vector<KivGameItemWidget *> buttons() const;
    // The game's position in the games list; -1 when it is not listed.
    int positionOf(int gameId) const;
    void setEntryHidden(int gameId, bool hidden);
    // Takes a game button out of the row and the group and deletes it.
    void removeButton(int row, int count);

    const ViewParams m_params;
    std::shared_ptr<KivGamesWidgetViewModel> m_viewModel;
    QButtonGroup *m_group = nullptr;
    QPointer<KivBasePushButton> m_upButton;
    QHBoxLayout *m_gamesRow = nullptr;
    std::vector<Entry> m_games;
    // The position in the games list of the rightmost button that fits; -1 when none does.
    int m_lastVisibleIndex = -1;
    KivTailGamesBtn *m_moreButton = nullptr;
    QWidget *m_gamesListWidget = nullptr;
    KivGamesScrollArea *m_scrollArea = nullptr;
};
