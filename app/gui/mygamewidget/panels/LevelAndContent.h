// The row of age-rating badges of a game page: the content and level badges of the game's
// extended data and the age-level button, which opens the game's age-level page.
#pragma once

#include "LevelandContentViewModel.h"

#include <QWidget>

#include <memory>

class IconWidget;
class RectIconButton;

class LevelAndContent : public QWidget, public LevelandContentViewModel::Delegate
{
    Q_OBJECT

public:
    explicit LevelAndContent(int gameId, QWidget *parent = nullptr);

    // Loads the three badges again; the button keeps the link it was built with.
    void refresh() override;

    IconWidget *contentBadge() const { return m_content; }
    IconWidget *levelBadge() const { return m_level; }
    RectIconButton *ageLevelButton() const { return m_ageLevel; }

private:
    int m_gameId;
    std::shared_ptr<LevelandContentViewModel> m_viewModel;
    IconWidget *m_content;
    IconWidget *m_level;
    RectIconButton *m_ageLevel;
};
