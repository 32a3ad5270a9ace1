// The age-tips settings the game gives (SetAgeTipsAttributes): which window owns the age-tips
// window, its alignment and offsets on that owner, and its size. The core keeps one.
#pragma once

#include <cstdint>

class AgeTipsHelper
{
public:
    // 2: the login window owns the age-tips window; any other value: the game's window.
    std::int32_t ownerKind = 1;
    // 1 left / top edges, 2 centred, any other value right / bottom edges.
    std::int32_t hAlign = 3;
    std::int32_t vAlign = 3;
    std::int32_t dx = -44;
    std::int32_t dy = -44;
    // 0 keeps the layout's size.
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Whether the game configuration can be had and its "age_tips_enable" is 1.
    static bool IsEnabled();
};
