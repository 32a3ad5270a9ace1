// The native game page's view model: follows the game library, the install, reposition and
// game-state models for its one game and tells the page, through its Delegate, which tips, check
// boxes, edition selector and path row to show during downloads, installs and uninstalls. The
// ownership check, the sign-in steps and the locate flow are the game pages' shared routines.
#pragma once

#include "GamePageRoutines.h"

#include <QObject>
#include <QString>

#include <memory>

class KivGameWidgetViewModel : public QObject,
                               public std::enable_shared_from_this<KivGameWidgetViewModel>
{
    Q_OBJECT

public:
    // The routines' operations (the downloading tip, the registration-limit mark, the locate
    // button) and the page's own.
    class Delegate : public GamePageRoutines::Delegate
    {
    public:
        virtual void showUpdatingTip() = 0;
        virtual void updateDownloadingTip(int timeLeft) = 0;
        virtual void rolling(bool isUp) = 0;
        virtual void setAutoOpenVisible(bool visible) = 0;
        virtual void setAutoOpenText(const QString &text) = 0;
        virtual void showVolumeSelect(bool show) = 0;
        virtual void setShowPathWidget(bool show) = 0;
        virtual void showVolumePathSelectView(bool show) = 0;
        virtual void setStartupParamVisible(bool visible) = 0;
        virtual void setStartupParamText(const QString &text) = 0;
    };

    // The delegate outlives the view model's use of it.
    explicit KivGameWidgetViewModel(Delegate *delegate);

    // Stores the id and connects to the models; with the games banner kept rolled up and this
    // game the last one shown, announces the roll state again.
    void setGameId(int gameId);
    int gameId() const { return m_gameId; }

    // Asks the game library for the game's detail record again.
    void onRefreshTimeout();

    void refreshRegLimitOverlay() { m_routines->refreshRegLimitOverlay(); }
    static bool shouldShowRepositionButton(int gameId)
    {
        return GamePageRoutines::shouldShowRepositionButton(gameId);
    }

    void onRepositeGame() { m_routines->onRepositeGame(); }

public slots:
    void onRolling(bool isUp);

private:
    void connectModels();
    void requestDiscussionSections();
    void onDownloadStart(int gameId, bool isUpdate);
    void onDownloadComplete(int gameId);
    void onUninstalled(int gameId);
    void onInstallError(int gameId);
    // The download or its removal of an edition ended: the edition selector while that edition
    // is installed, else the path row as the channel edition says.
    void applyEditionRule(int gameId);
    // A download of this game ended one way or another.
    void hideDownloadTips(bool withAutoOpen);

    Delegate *m_delegate;
    std::shared_ptr<GamePageRoutines> m_routines;
    int m_gameId = 0;
};
