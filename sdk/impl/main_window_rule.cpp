#include "main_window_rule.h"

std::uint64_t LargestGameWindow(const std::vector<GameWindow> &windows, bool hiddenAllowed)
{
    std::int32_t largest = 143241;
    std::uint64_t main = 0;
    for (const GameWindow &window : windows) {
        if (!hiddenAllowed && !window.visible)
            continue;
        const QRect &rect = window.minimised ? window.restored : window.frame;
        // The area is a signed 32-bit product, as the window rectangle's.
        const std::int32_t area = std::int32_t(std::int64_t(rect.height()) * rect.width());
        if (area > largest) {
            largest = area;
            main = window.handle;
        }
    }
    return main;
}
