// The round button that opens a game's context menu belongs to the shell, a library above the
// title pages that place it: the client installs its maker at start
// (Installed<GameMenuButtons>). The base makes none, and a page then goes without the button.
#pragma once

class QAbstractButton;
class QWidget;

class GameMenuButtons
{
public:
    virtual ~GameMenuButtons() = default;
    // The button for the game, child of `parent`; null when there is none.
    virtual QAbstractButton *make(int /*gameId*/, QWidget * /*parent*/) { return nullptr; }
};
