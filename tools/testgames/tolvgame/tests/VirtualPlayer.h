// A player at a virtual X server: finds the top-level windows another process shows, looks at
// them and clicks and types into them through the server's XTEST extension, as a mouse and a
// keyboard would (the events reach the program from the server, not from inside it).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VirtualPlayer
{
public:
    struct Window
    {
        xcb_window_t id = 0;
        QString title;
        QRect geometry; // on the screen
    };

    explicit VirtualPlayer(const std::string &display);
    ~VirtualPlayer();
    VirtualPlayer(const VirtualPlayer &) = delete;
    VirtualPlayer &operator=(const VirtualPlayer &) = delete;

    // Connected, with the XTEST extension.
    bool ready() const { return m_testOpcode != 0; }

    // The mapped top-level windows of `pid`, bottom first.
    std::vector<Window> windowsOf(qint64 pid);
    // The screen's pixels under `area`.
    QImage look(const QRect &area);

    // A left click at a point of the screen.
    void click(QPoint at);
    // Types `text` (printable ASCII) into the focused window, with Shift where a character needs
    // it; false when the keyboard has no key for a character.
    bool type(const QString &text);
    // Waits until the server has handled everything sent so far.
    void sync();
    // Waits until a top-level window maps, unmaps or moves, or one that windowsOf listed changes
    // its title (false when `timeoutMs` ran out).
    bool waitForChange(int timeoutMs);

private:
    void fakeInput(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0);
    // The key and whether it needs Shift; key 0 when there is none.
    std::pair<xcb_keycode_t, bool> keyOf(std::uint32_t keysym) const;
    QString titleOf(xcb_window_t window);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    std::uint8_t m_testOpcode = 0;
    xcb_keycode_t m_firstKeycode = 0;
    int m_keysymsPerKey = 0;
    std::vector<xcb_keysym_t> m_keysyms;
};

// Waits for the first window of `pid` that `match` takes; an empty window (id 0) when the hang
// guard runs out first.
VirtualPlayer::Window WaitForWindow(VirtualPlayer &player, qint64 pid,
                                    const std::function<bool(const VirtualPlayer::Window &)> &match);
