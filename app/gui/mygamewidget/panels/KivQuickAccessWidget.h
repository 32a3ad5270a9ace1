// The game page's quick-access row: up to four link buttons, a "more" button for the rest, and
// the bubble of one item as a tip above its button. Which bubble shows, and how often, follows
// the bubbles' levels, windows and counts; the state is kept per game in the settings store,
// and a game shows its bubble at most once per run.
#pragma once

#include "GameEntryData.h"
#include "KivQuickAccessTip.h"
#include "KivQuickAccessWidgetViewModel.h"
#include "MyGamesTypes.h"
#include "ViewParams.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;

class KivQuickAccessWidget : public QWidget, public KivQuickAccessWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    KivQuickAccessWidget(QWidget *parent, ViewParams params);
    ~KivQuickAccessWidget() override;

    // Rebuilds the row and chooses the bubble.
    void updateQuickAccess(int gameId, std::vector<QuickAccessItem> items) override;

    KivQuickAccessTip *tip() const { return m_tip; }
    const QuickAccessTip &currentTip() const { return m_currentTip; }
    int itemWidth() const { return m_itemWidth; }

public slots:
    void onSwitchScene(ui::SceneType type);
    // Creates the tip once the panel is placed under the page, and places and shows it while the
    // panel's parent is visible.
    void showTip();

private:
    void syncQuickAccessRecords();
    void recordTipShown();
    int tipItemIndex() const;
    // The ancestor the tip lives on: the fourth above the panel; null while there are fewer.
    QWidget *tipHost() const;

    ViewParams m_params;
    std::shared_ptr<KivQuickAccessWidgetViewModel> m_viewModel;
    QHBoxLayout *m_layout;
    QPointer<KivQuickAccessTip> m_tip;
    QuickAccessTip m_currentTip;
    int m_gameId = 0;
    std::vector<QuickAccessItem> m_items;
    std::vector<QuickAccessItem> m_shownItems;
    bool m_tipCreated = false;
    int m_itemWidth = 86;
};
