// What the carousel's parts share: each reads its attribute map once, after construction.
#pragma once

namespace slideview {

class ISlideContainerBase
{
public:
    virtual ~ISlideContainerBase() = default;
    // Always true.
    virtual bool applyAttributes() = 0;
};

// Where the carousel's strip moves: 1 towards the previous picture, 2 towards the next.
enum SCROLL_DIRECTION { SCROLL_NONE = 0, SCROLL_LEFT = 1, SCROLL_RIGHT = 2 };

} // namespace slideview
