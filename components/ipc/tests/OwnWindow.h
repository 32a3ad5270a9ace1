// A bus window of the calling thread whose procedure is a closure.
#pragma once

#include "zgbus.h"

#include <functional>

// The bus gets `this` as its user pointer, so the object has to stay at one address while the
// window lives.
class OwnWindow
{
public:
    using Proc = std::function<zg_lresult(const zg_msg &)>;

    explicit OwnWindow(Proc proc, int kind = ZG_WINDOW_TOPLEVEL, const char *title = "own")
        : m_proc(std::move(proc))
    {
        const zg_window_spec spec
            = {kind, "ZgBusTest", title, 0, 1, {0, 0, 10, 10}, 0, &call, this};
        // On failure the handle is 0 and the constructor reports nothing, so hwnd() is the check.
        m_hwnd = zgbus_create_window(&spec);
    }
    ~OwnWindow() { zgbus_destroy_window(m_hwnd); }
    zg_hwnd hwnd() const { return m_hwnd; }

private:
    static zg_lresult call(void *self, const zg_msg *msg)
    {
        auto *window = static_cast<OwnWindow *>(self);
        // Teardown messages are answered here, so the closure never sees them.
        if (msg->message == ZG_WM_DESTROY || msg->message == ZG_WM_NCDESTROY)
            return 0;
        return window->m_proc(*msg);
    }

    Proc m_proc;
    zg_hwnd m_hwnd = 0;
};
