// The application's start requests that a web command writes and the start-up and game-start
// flows read: the auto-run game, the target app, the start parameters, the scheme game the
// command line asked to open (0 for none), which the game's state button uses up, and the game the
// client was started for (the "-g" option or a single-game channel package's game, 0 for none). The application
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
    virtual int startupGameId() const { return 0; }
    virtual void resetStartupGameId() {}
    virtual int currentGameId() const { return 0; }
};
