// The launch area's view model: follows the game library, the install and reposition models and
// the state machine for its one game, and tells the launch area what to show around the state
// button during downloads, updates, uninstalls and after sign-in (tips, check boxes, the edition
// and DLC path selectors, the DirectX switch, the server panel). The ownership check, sign-in and
// the locate flow are the shared page routines'. It reaches the widget only through Delegate.
#pragma once

#include "GamePageRoutines.h"

#include "GameEntryData.h"

#include <QObject>
#include <QString>

#include <memory>

class H5ButtonWidgetViewModel : public QObject,
                                public std::enable_shared_from_this<H5ButtonWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate : public GamePageRoutines::Delegate
    {
    public:
        virtual void showUpdatingTip() = 0;
        virtual void updateDownloadingTip(int timeLeft) = 0;
        virtual void setAutoOpenVisible(bool visible) = 0;
        virtual void setAutoOpenText(const QString &text) = 0;
        virtual void setInstallPathText(const QString &text) = 0;
        virtual void animateStateButtonClick() = 0;
        virtual void setDxSwitchVisible(bool visible) = 0;
        virtual void setShowPathWidget(bool show) = 0;
        virtual void setupServerPanel() = 0;
        virtual void removeServerPanel() = 0;
        virtual void showVolumeSelect(bool visible) = 0;
        virtual void showVolumePathSelectView(bool visible) = 0;
        virtual void showDlcPathSelectView(bool show) = 0;
        virtual void setStartupParamVisible(bool visible) = 0;
        virtual void setStartupParamText(const QString &text) = 0;
    };

    // Made by std::make_shared: the replies hold weak references. `delegate` outlives it.
    explicit H5ButtonWidgetViewModel(Delegate *delegate);
    ~H5ButtonWidgetViewModel() override;

    // Stores the game, makes the connections, and rolls the banner up when the more-games entry
    // is hidden, the strip is rolled up and this game was shown last.
    void setGameId(int gameId);
    int gameId() const { return m_gameId; }

    GamePageRoutines &routines() { return *m_routines; }
    void onRepositeGame() { m_routines->onRepositeGame(); }
    void refreshRegLimitOverlay() { m_routines->refreshRegLimitOverlay(); }
    static bool shouldShowRepositionButton(int gameId)
    {
        return GamePageRoutines::shouldShowRepositionButton(gameId);
    }
    static bool isMultiPackageGame(int gameId);

    // The game's record arrived: the page updates, the default install folder of the chosen
    // edition and package is shown, and the DirectX switch again while the game is at Start.
    void onInstalledGame(const CommonDataType::InstalledGame &record);

private:
    void setupConnections();
    void requestDiscussionSections();
    void applyEditionRule(int gameId);
    void onDownloadStart(int gameId, bool isUpdate);
    void onDownloadComplete(int gameId);
    void onUninstalled(int gameId);
    void onInstallError(int gameId);
    void onTouristGame();
    void showInstallDefaults();

    Delegate *m_delegate;
    int m_gameId = 0;
    // Between the start state's entry of a game that offers the DirectX choice and its exit.
    bool m_showDx = false;
    std::shared_ptr<GamePageRoutines> m_routines;
};
