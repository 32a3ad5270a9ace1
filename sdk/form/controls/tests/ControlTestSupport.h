// Helpers of the control tests: the library's embedded skin as the process's skin, a few drawn
// images for a window's image table, and a control tree built from XML with the library's
// builder callback, laid out at a size and DPI without a window.
#pragma once

#include "KitTestSupport.h"

#include "dialog_builder_callback_ex.h"
#include "paint_manager.h"

#include <memory>

namespace controltest {

// Sets the embedded skin for the life of the object.
class ScopedControlSkin
{
public:
    ScopedControlSkin();
    ~ScopedControlSkin();
    ScopedControlSkin(const ScopedControlSkin &) = delete;
    ScopedControlSkin &operator=(const ScopedControlSkin &) = delete;
};

// Adds the images the tests draw ("img/avatar.png" 40x40 #3399FF, icons) to the window's table.
void AddTestImages(Tolv_DuiLib::CPaintManagerUI &pm);

struct Tree
{
    Tolv_DuiLib::CPaintManagerUI pm;
    Tolv_DuiLib::CControlUI *root = nullptr;

    template<class T = Tolv_DuiLib::CControlUI>
    T *Find(const QString &name) const
    {
        return dynamic_cast<T *>(pm.FindControl(name));
    }
    // Lays the tree out again at `size`.
    void Layout(QSize size);
};

// Builds `xml` at `dpi` (96 is 100 %) and lays it out at `size`; root is null when it fails.
std::unique_ptr<Tree> Build(const QByteArray &xml, QSize size, int dpi = 96);

// The event a window would hand to a control.
Tolv_DuiLib::TEventUI Event(Tolv_DuiLib::EventType type, Tolv_DuiLib::CControlUI *sender,
                            Tolv_DuiLib::WPARAM key = 0);

} // namespace controltest
