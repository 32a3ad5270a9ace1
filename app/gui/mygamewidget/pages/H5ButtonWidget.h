// The launch area of the web game page: the game's state button and around it the install path
// selectors, the edition selector of the two-edition title, the DLC path selector of the
// launch-button games, the DirectX switch, the locate button, the emulator note, the Driftwing
// title's server panel, two option check boxes and the tip bubbles. Which children exist depends
// on the game, decided once at construction; every operation on a child the game lacks does
// nothing. The web page keeps one per game and calls whenShow when it fronts it.
#pragma once

#include "DownloadTipsStack.h"
#include "H5ButtonWidgetViewModel.h"

#include "PathAndSizeSelectWidget.h"
#include "PathSelectWidget.h"
#include "ServerPanel.h"

#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class ArrowTip;
class DXSwitchView;
class KivGameStateWidget;
class KivNuboSupportView;
class KivRepositionButton;
class PathAndDlcSelectWidget;
class PathAndVolumeSelectWidget;
class QBoxLayout;
class QHBoxLayout;
class QSpacerItem;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class RightArrowTip;
class SwitchStyleVolumeSelectView;
class TitleCheckBox;

class H5ButtonWidget : public QWidget, public H5ButtonWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    H5ButtonWidget(int gameId, QWidget *parent);
    ~H5ButtonWidget() override;

    int gameId() const { return m_gameId; }

    // The launch area is fronted in the game scene: starts the state button of the edition shown.
    void whenShow();
    void whenHide();
    // Picks that edition of the two-edition title, and presses its state button when `animate`;
    // a start link's targets are used up either way.
    void switchToVolumeGame(int gameId, bool animate);

    // Delegate.
    void setRepositionButtonVisible(bool visible) override;
    void showDownloadingTip(bool visible) override;
    void showUpdatingTip() override;
    void updateDownloadingTip(int timeLeft) override;
    void setRegLimitOverlayVisible(bool visible) override;
    void setAutoOpenVisible(bool visible) override;
    void setAutoOpenText(const QString &text) override;
    void setInstallPathText(const QString &text) override;
    void animateStateButtonClick() override;
    void setDxSwitchVisible(bool visible) override;
    void setShowPathWidget(bool show) override;
    void setupServerPanel() override;
    void removeServerPanel() override;
    void showVolumeSelect(bool visible) override;
    void showVolumePathSelectView(bool visible) override;
    void showDlcPathSelectView(bool show) override;
    void setStartupParamVisible(bool visible) override;
    void setStartupParamText(const QString &text) override;

    // For tests and pictures.
    H5ButtonWidgetViewModel &viewModel() const { return *m_viewModel; }
    KivGameStateWidget *currentStateWidget() const;
    KivGameStateWidget *ownStateWidget() const { return m_ownState; }
    KivGameStateWidget *secondVolumeStateWidget() const { return m_secondVolumeState; }
    QWidget *stateContainer() const { return m_stateContainer; }
    QStackedLayout *volumeStateStack() const { return m_volumeStack; }
    PathSelectWidget *pathSelector() const { return m_pathSelector; }
    PathAndSizeSelectWidget *pathAndSizeSelector() const { return m_pathAndSizeSelector; }
    PathAndVolumeSelectWidget *volumePathSelector() const { return m_volumePathSelector; }
    PathAndDlcSelectWidget *dlcPathSelector() const { return m_dlcPathSelector; }
    SwitchStyleVolumeSelectView *volumeSelector() const { return m_volumeSelector; }
    ServerPanel *serverPanel() const { return m_serverPanel; }
    RightArrowTip *downloadingTip() const { return m_tipsStack->downloadingTip(); }
    RightArrowTip *updatingTip() const { return m_tipsStack->updatingTip(); }
    DownloadTipsStack *tipsStack() const { return m_tipsStack; }
    ArrowTip *loginTip() const { return m_loginTip; }
    ArrowTip *removeGameTip() const { return m_removeGameTip; }
    QStackedWidget *loginTipsStack() const { return m_loginTipsStack; }
    TitleCheckBox *autoOpenBox() const { return m_autoOpen; }
    KivNuboSupportView *emulatorNote() const { return m_emulatorNote; }
    KivRepositionButton *repositionButton() const { return m_repositionButton; }
    // The spacers whose heights follow the open path: second page, edition or DLC page, edition
    // or DLC path, state box.
    QList<QSpacerItem *> stateSpacers() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool isVolumeTitle() const;
    bool isLaunchButtonGame() const;
    bool isSecondVolumeShown() const;
    KivGameStateWidget *newStateWidget(int gameId, int height);
    void connectStateWidget(KivGameStateWidget *state, bool followsPathRule);
    void onButtonDisableStatus(int gameId, bool disabled, bool fromLaunchButton);

    void setupTips();
    void setupGameInfo();
    void setupPathSelector();
    void setupOptions();
    void setupEmulatorNote();
    void setupGameStateWidget();
    void setupVolumeStates(QBoxLayout *stateBox);
    void setupDlcStates(QBoxLayout *stateBox);
    void onPrepareDownloadPackageInfo(int gameId);
    void onGameShutdown(int gameId, bool offline, bool removing);
    void onQrCodeTipsVisible(int gameId, bool visible);
    void refreshAutoOpenCheck();
    void switchVolumeStartUp();
    void onDownloadCheck(int gameId, int status);

    void updateRightBottomWidgetHeight();
    void updateStateContainerGeometryForDlc(bool dlc);
    void updateStateSpaceItemHeight();
    void updateStateSpaceItemHeightForDlc();
    void resizeSpacers(bool open, const std::array<int, 4> &openHeights,
                       const std::array<int, 4> &closedHeights);
    void relayoutStates();

    const int m_gameId;
    std::shared_ptr<H5ButtonWidgetViewModel> m_viewModel;
    bool m_shown = false;
    QMutex m_pathSetupMutex;
    bool m_pathSetUp = false;
    bool m_showVolumePath = false;
    bool m_showDlcPath = false;
    // Whether game/<id>/AutoRunAfterDownload existed when the area was built.
    bool m_autoOpenStored = false;

    QHBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_pathColumn = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    QVBoxLayout *m_pathBox = nullptr;
    QVBoxLayout *m_stateBox = nullptr;
    QStackedLayout *m_volumeStack = nullptr;
    QStackedLayout *m_dlcStack = nullptr;
    QWidget *m_optionRow = nullptr;

    QPointer<PathSelectWidget> m_pathSelector;
    QPointer<PathAndSizeSelectWidget> m_pathAndSizeSelector;
    DownloadTipsStack *m_tipsStack = nullptr;
    QStackedWidget *m_loginTipsStack = nullptr;
    ArrowTip *m_loginTip = nullptr;
    ArrowTip *m_removeGameTip = nullptr;
    TitleCheckBox *m_autoOpen = nullptr;
    DXSwitchView *m_dxSwitch = nullptr;
    KivRepositionButton *m_repositionButton = nullptr;
    KivNuboSupportView *m_emulatorNote = nullptr;
    TitleCheckBox *m_startupParam = nullptr;
    QWidget *m_startupParamRow = nullptr;
    QPointer<ServerPanel> m_serverPanel;
    QWidget *m_volumeContainer = nullptr;
    SwitchStyleVolumeSelectView *m_volumeSelector = nullptr;
    QWidget *m_rightBottom = nullptr;
    QWidget *m_stateContainer = nullptr;
    KivGameStateWidget *m_ownState = nullptr;
    KivGameStateWidget *m_secondVolumeState = nullptr;
    KivGameStateWidget *m_launchButtonState = nullptr;
    PathAndVolumeSelectWidget *m_volumePathSelector = nullptr;
    PathAndDlcSelectWidget *m_dlcPathSelector = nullptr;

    QSpacerItem *m_volumePageSpacer = nullptr;
    QSpacerItem *m_dlcPageSpacer = nullptr;
    QSpacerItem *m_secondPageSpacer = nullptr;
    QSpacerItem *m_volumePathSpacer = nullptr;
    QSpacerItem *m_dlcPathSpacer = nullptr;
    QSpacerItem *m_stateBoxSpacer = nullptr;
};
