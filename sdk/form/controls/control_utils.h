// Small helpers of the library's controls. The kit's size setters take the skin's 100 % units
// and scale them when read; ToSkinUnits turns a size measured in window pixels back into those
// units (rounded), so that it reads back as measured at any DPI percentage.
#pragma once

#include "control.h"
#include "paint_manager.h"

inline int ToSkinUnits(const Tolv_DuiLib::CPaintManagerUI *manager, int pixels)
{
    const int scale = manager ? manager->GetScale() : 100;
    if (scale <= 0 || scale == 100)
        return pixels;
    return (pixels * 100 + (pixels >= 0 ? scale / 2 : -scale / 2)) / scale;
}

inline void SetFixedHeightPixels(Tolv_DuiLib::CControlUI &control, int pixels)
{
    control.SetFixedHeight(ToSkinUnits(control.GetManager(), pixels));
}

inline void SetFixedWidthPixels(Tolv_DuiLib::CControlUI &control, int pixels)
{
    control.SetFixedWidth(ToSkinUnits(control.GetManager(), pixels));
}

// The first control named `name` in the subtree of `root` (root included), of type T.
template<class T = Tolv_DuiLib::CControlUI>
T *FindChild(Tolv_DuiLib::CControlUI *root, const QString &name)
{
    if (!root)
        return nullptr;
    return dynamic_cast<T *>(
        root->FindControl([&name](Tolv_DuiLib::CControlUI *c) { return c->GetName() == name; },
                          Tolv_DuiLib::UIFIND_ALL));
}
