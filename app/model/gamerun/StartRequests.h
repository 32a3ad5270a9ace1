// The application's start requests that a web command writes and the start-up and game-start
// flows read: the auto-run game, the target app, the start parameters, the game a page or command
// asked for last, the game whose start button presses itself once its page shows (0 for none: the
// scheme game the command line asked to open, or the game a title-dock command starts before the
// library knows it), which the game's state button uses up, and the game the client was started
// for (the "-g" option or a single-game channel package's game, 0 for none). The application
// installs its own at start (Installed<StartRequests>); without it a command records nothing.
#pragma once

#include <QByteArray>

class StartRequests
{
public:
    virtual ~StartRequests() = default;
    virtual int autoRunGameId() const { return 0; }
    virtual void setAutoRunGameId(int) {}
    virtual int targetAppId() const { return 0; }
    virtual void setTargetAppId(int) {}
    virtual void setStartParams(const QByteArray &) {}
    virtual void setRequestedGameId(int) {}
    virtual int startupGameId() const { return 0; }
    virtual void setStartupGameId(int) {}
    virtual void resetStartupGameId() {}
    virtual int currentGameId() const { return 0; }
};
