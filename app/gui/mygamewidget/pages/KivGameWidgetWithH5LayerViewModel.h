// The data side of the game page with a web layer: the downloading tip's showing and hiding, the
// web page's rolling and reload events, the community prefetch, and the player's ownership of the
// game when the library asks for it or a sign-in was made to start it.
#pragma once

#include "GamePageRoutines.h"

#include <QObject>

#include <memory>

class KivGameWidgetWithH5LayerViewModel
    : public QObject,
      public GamePageRoutines::Delegate,
      public std::enable_shared_from_this<KivGameWidgetWithH5LayerViewModel>
{
    Q_OBJECT

public:
    // The page: called on the GUI thread.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setTipVisible(bool visible) = 0;
        // Tells the web page that the games strip rolled up or down.
        virtual void notifyRolling(bool isUp) = 0;
        // The tip's time left, in place of "--".
        virtual void setDownloadTimeLeft(int timeLeft) = 0;
        virtual void reloadPage() = 0;
    };

    explicit KivGameWidgetWithH5LayerViewModel(Delegate *delegate);
    ~KivGameWidgetWithH5LayerViewModel() override;

    // Takes the page's game and connects to the models; the shared routines check the ownership
    // on the library's request and after a sign-in made to start the game.
    void attach(int gameId);
    int gameId() const { return m_gameId; }
    // Releases the channel of a single-game channel client, then asks to start the channel's game.
    void startTouristGame();
    // An owned game (or one on a free trial) starts as the channel's game; free or trial goods are
    // claimed; any other opens a new purchase dialog.
    void checkOwnership();
    const std::shared_ptr<GamePageRoutines> &routines() const { return m_routines; }

    // GamePageRoutines::Delegate: the page has neither a limit overlay nor a locate button.
    void showDownloadingTip(bool visible) override;
    void setRegLimitOverlayVisible(bool) override {}
    void setRepositionButtonVisible(bool) override {}

public slots:
    void onChannelRelease();
    // Hides (action 1) or restores (action 0) a game in the local list. Connected to nothing:
    // the main window's view model answers the library's hide acknowledgement once, and knows
    // which restores came from a start command.
    void onHideAck(bool ok, int gameId, int action);
    void onRolling(bool isUp);
    void onNetworkStatus(bool status);

private:
    void prefetchCommunity(int gameId);
    void onDownloadStart(int gameId);
    void onDownloadComplete(int gameId);
    void onDownloadTimeLeft(int gameId, int timeLeft);

    Delegate *m_delegate;
    int m_gameId = 0;
    std::shared_ptr<GamePageRoutines> m_routines;
};
