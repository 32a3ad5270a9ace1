// The native game page: the game's panels over its background, the launch column with its path
// selector, state button(s), tips and option boxes, the edition selector of the two-edition title
// and the reservation tips over the games strip. Its view model decides what the tips and boxes
// show; the page reacts on its own only to its children and to the roll of the games banner.
#pragma once

#include "GameWidgetBase.h"
#include "KivGameWidgetViewModel.h"
#include "ViewParams.h"

#include <memory>

class ArrowTip;
class DownloadTipsStack;
class KivCountDownWidget;
class KivGameStateWidget;
class KivNewsWidget;
class KivQuickAccessWidget;
class KivRepositionButton;
class PathAndVolumeSelectWidget;
class PathSelectWidget;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QStackedLayout;
class QTimer;
class QVBoxLayout;
class ReservationTips;
class TitleCheckBox;
class VolumeButton;
class VolumeSelectView;

class KivGameWidget : public GameWidgetBase, public KivGameWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // Needs the game library, game-state and misc models and the start requests: the state
    // buttons read them when built.
    KivGameWidget(int gameId, QWidget *parent = nullptr);
    ~KivGameWidget() override;

    int gameId() const { return m_gameId; }

    void whenShow() override;
    void whenHide() override;

    // The bubbles over the games strip's entries of reserved games that have launched.
    ReservationTips *reservationTips() const { return m_reservationTips; }

    // The page-kind wrapper's choice of edition on the two-edition title's page.
    void switchVolume(int gameId);
    // True on the two-edition title's page while game 81's state widget is shown.
    bool isSecondVolumeShown(int gameId) const;
    void initNewsRefreshTimer();

    // Delegate.
    void showDownloadingTip(bool show) override;
    void showUpdatingTip() override;
    void updateDownloadingTip(int timeLeft) override;
    void rolling(bool isUp) override;
    void setRegLimitOverlayVisible(bool visible) override;
    void setAutoOpenVisible(bool visible) override;
    void setAutoOpenText(const QString &text) override;
    void showVolumeSelect(bool show) override;
    void setShowPathWidget(bool show) override;
    void showVolumePathSelectView(bool show) override;
    void setStartupParamVisible(bool visible) override;
    void setStartupParamText(const QString &text) override;
    void setRepositionButtonVisible(bool visible) override;

public slots:
    void onVolumeControl(int gameId, bool play);
    void onDownloadCheck(int gameId, int status);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class NativePageTest;

    bool isEditionPage() const;
    void setupSelf();
    void buildBottomTips();
    void buildLeftColumn(QHBoxLayout *row);
    void buildRightColumn(QHBoxLayout *row);
    void buildHeaderRow();
    void buildOptionRows();
    QWidget *newOptionRow(QHBoxLayout **layout);
    void buildEditionContainer();
    void buildStateArea(QBoxLayout *into);
    QBoxLayout *buildPathColumn();
    void buildAccountTip(QBoxLayout *row);
    void buildStateWidgets(QBoxLayout *row);
    QWidget *newStatePage(KivGameStateWidget *state, QSpacerItem **spacer);
    void buildTipsStack(QGridLayout *grid);
    void connectStateArea();
    void connectModels();
    void applyInitialEditionChoice();

    // The state widget on screen: game 81's while the edition stack shows it, else the page's.
    KivGameStateWidget *shownStateWidget() const;
    void setTall(bool tall);
    void updateStateSpaceItemHeight();
    void refreshRegLimitOverlay();
    void updateRepositionRow();
    void setColumnsTopMargin(int top);

    const int m_gameId;
    const ViewParams m_params;
    std::shared_ptr<KivGameWidgetViewModel> m_viewModel;
    bool m_shown = false;
    ReservationTips *m_reservationTips = nullptr;

    QVBoxLayout *m_leftColumn = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    QLabel *m_bottomTips = nullptr;
    QTimer *m_newsTimer = nullptr;
    VolumeButton *m_volumeButton = nullptr;
    KivNewsWidget *m_news = nullptr;
    KivQuickAccessWidget *m_quickAccess = nullptr;
    TitleCheckBox *m_autoOpen = nullptr;
    TitleCheckBox *m_startupParam = nullptr;
    QWidget *m_repositionRow = nullptr;
    KivRepositionButton *m_repositionButton = nullptr;
    PathSelectWidget *m_pathSelect = nullptr;
    PathAndVolumeSelectWidget *m_pathAndVolumeSelect = nullptr;
    ArrowTip *m_accountTip = nullptr;
    DownloadTipsStack *m_tipsStack = nullptr;
    KivGameStateWidget *m_stateWidget = nullptr;
    // The two-edition title: the other edition's state widget, the stack holding game 81's
    // widget at index 0 and game 1's at index 1, and one spacer above each.
    KivGameStateWidget *m_otherStateWidget = nullptr;
    QStackedLayout *m_stateStack = nullptr;
    QSpacerItem *m_stateSpacers[2] = {nullptr, nullptr};
    QWidget *m_volumeContainer = nullptr;
    VolumeSelectView *m_volumeSelect = nullptr;
    QWidget *m_rightBottom = nullptr;
    bool m_tall = false;
    KivCountDownWidget *m_countDown = nullptr;
};
