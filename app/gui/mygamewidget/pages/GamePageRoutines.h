// What the native page's, the launch area's and the web-layer page's view models do alike for
// their one game: the ownership check with its goods claims and purchase dialog, taking an owned
// game to its start, the channel steps after sign-in, locating an installed copy in a folder the
// player picks, and the registration-limit and reposition-button readings. Each view model holds
// one, made with its own Delegate and rules; replies that arrive after it is gone are dropped.
// GUI thread, but for the folder search, which runs on the thread pool.
#pragma once

#include "PurchaseDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

struct GameOwnershipData;
struct ModelResult;

class GamePageRoutines : public QObject, public std::enable_shared_from_this<GamePageRoutines>
{
    Q_OBJECT

public:
    // What the routines show on their page.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void showDownloadingTip(bool visible) = 0;
        virtual void setRegLimitOverlayVisible(bool visible) = 0;
        virtual void setRepositionButtonVisible(bool visible) = 0;
    };

    // Where the callers differ.
    struct Rules
    {
        // An owned game is started as the channel's game (startTouristGame) rather than by
        // ownGame.
        bool ownedStartsTouristGame = false;
        // The waiting game's sign-in goes on only while its main button is not limited, and asks
        // for the channel game's detail record before the ownership check.
        bool loginFetchesChannelDetail = true;
        // The log line of an adopted install names the game.
        bool adoptionLogNamesGame = true;
    };

    // Made by std::make_shared: the replies hold weak references.
    GamePageRoutines(Delegate *delegate, Rules rules);
    ~GamePageRoutines() override;

    // Stores the game and listens for sign-in (onUserLogin), the library's ownership request
    // (checkOwnerShip) and the locate flow's search and adoption results, for this game.
    void setGameId(int gameId);
    int gameId() const { return m_gameId; }

    // Asks the server whether the player owns the game and acts on the answer: an owned game (or
    // one with a free trial) starts, free goods are claimed, a game in its trial window claims the
    // trial, any other opens a new purchase dialog. A failed request or a code other than 200
    // changes nothing.
    void checkOwnerShip();
    // In a single-game channel client that is not released: releases the channel. Otherwise
    // starts the channel's game (the current edition of the two-edition title) when installed.
    void ownGame();
    // Releases the channel of a single-game channel client, then asks to start the channel's
    // game (0 when the channel names none, as in a released client).
    void startTouristGame();
    // After sign-in: the channel tip is marked and the downloading tip hidden; a channel client's
    // game that is downloading or not installed stops waiting for sign-in; the game waiting for
    // sign-in stops waiting and checks its ownership.
    void onUserLogin();

    // The locate flow: the folder picker, the search on the thread pool behind the finding
    // dialog, the found or not-found dialog, and the adoption of the found install. Closing the
    // finding dialog cancels the search; a result that still comes is dropped.
    void onRepositeGame();
    void onRepositionFinish(int gameId, int code);

    // The registration-limit mark of the state button, from the game's record and "now".
    void refreshRegLimitOverlay();
    // The locate button is offered for a game whose record asks for it, that has no installed
    // version and no download half done.
    static bool shouldShowRepositionButton(int gameId);
    // The channel's game id from the leading digits of its setting; 0 without any.
    static int channelGameId();

    // The purchase dialog opened last; null when none is open.
    PurchaseDialog *purchaseDialog() const { return m_purchaseDialog; }

private:
    void onOwnership(const ModelResult &result, const GameOwnershipData &ownership);
    void onGoods(const ModelResult &result, int refusedCode, int otherRefusedCode);
    void runOwned();
    void startGame(int gameId);
    void onFindFileNameFinish(int gameId, int code, const QString &path);

    Delegate *m_delegate;
    const Rules m_rules;
    int m_gameId = 0;
    QPointer<PurchaseDialog> m_purchaseDialog;
    // The player closed the finding dialog of the search under way.
    bool m_searchCancelled = false;
};
