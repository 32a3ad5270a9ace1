// The decisions of the games strip: it turns the library's brief list into the strip's entries,
// follows the current game, the hidden games and the roll requests of the other views, coalesces
// relayouts and reports the page views of the games the player opens.
#pragma once

#include "LibraryData.h"
#include "MyGamesTypes.h"

#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

class QTimer;

class KivGamesWidgetViewModel : public QObject,
                                public std::enable_shared_from_this<KivGamesWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void rollDown(bool hide) = 0;
        virtual void updateTopGames(std::vector<GameItemInfo> games) = 0;
        virtual void setCurrentGame(int gameId) = 0;
        // False when the game has no button.
        virtual bool hideGame(int gameId) = 0;
        virtual bool showGame(int gameId) = 0;
        virtual void rollUp() = 0;
        virtual void relayoutGames() = 0;
        virtual void selectTailGame(int gameId) = 0;
    };

    explicit KivGamesWidgetViewModel(Delegate *delegate);

    // Creates the relayout timer and connects to the models.
    void attach();
    // The player clicked a game's button.
    void openGame(int gameId);
    // Restarts the relayout timer: changes close together give one relayout.
    void scheduleRelayout();

public slots:
    void onTouristGame();
    void onInstalledGamesBriefList(std::vector<CommonDataType::InstalledGameBrief> games);
    void onSwitchGame(int gameId);
    void onSwitchTitleStatus(bool hide);
    void onHideGame(int gameId);
    void onShowGame(int gameId);
    void onTailGamesMenuSelected(int gameId);

private:
    void connectSignals();

    Delegate *m_delegate;
    // Seconds since the epoch of each game's last page-view report.
    std::unordered_map<int, qint64> m_pageViewTimes;
    QTimer *m_relayoutTimer = nullptr;
};
