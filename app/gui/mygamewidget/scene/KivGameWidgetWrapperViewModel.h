// The page stack's view model: follows the library model (brief list, game switches, the
// tourist game, sign-out), switches from elsewhere, the game runtime's game-closed event and
// the notifications model's check of which games exist, through the stack's Delegate.
#pragma once

#include "MyGamesTypes.h"

#include <QObject>

#include <memory>
#include <set>
#include <vector>

class KivGameWidgetWrapperViewModel
    : public QObject,
      public std::enable_shared_from_this<KivGameWidgetWrapperViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool hasGame(int gameId) = 0;
        virtual void addGame(int gameId, int index) = 0;
        virtual void updateGames(std::vector<int> gameIds) = 0;
        virtual void switchGame(int gameId, int lastGameId) = 0;
        virtual void clearGames() = 0;
        virtual void onGameClosed(int gameId) = 0;
    };

    // Where addGame puts a new native page: at the end.
    static constexpr int kAppendIndex = 32767;

    explicit KivGameWidgetWrapperViewModel(Delegate *delegate);

    // Connects to the models; once, at the end of the stack's construction.
    void onAttached();

public slots:
    void onCheckGameExistence(std::set<int> gameIDs);
    void onGameClose(int gameId);
    void onGotoStartGameFromElsewhere(ui::SceneType type, int gameId);
    void onSwitchFromElseWhere(ui::SceneType type, int gameId);

private:
    void onInstalledGamesBriefList(const std::vector<CommonDataType::InstalledGameBrief> &games);
    void onSwitchGame(int gameId);
    void onTouristGame();
    void onUserDidLogout();

    Delegate *const m_delegate;
};
