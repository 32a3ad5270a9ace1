// The game's own window: a plain X11 window of the size asked, titled "tolvgame" and marked with
// this process's id, as a game's renderer would open one. The library finds it as the game's
// main window; the game draws nothing into it.
#pragma once

#include <xcb/xcb.h>

#include <string>

class GameWindow
{
public:
    // Opens and maps the window on $DISPLAY; `error` says why when it could not.
    GameWindow(int width, int height, std::string &error);
    ~GameWindow();
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;

    bool isOpen() const { return m_window != 0; }
    // Takes the server's events for the window, so that none piles up unread.
    void drain();

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
};
