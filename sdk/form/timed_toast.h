// A toast over a window: its wrapper shows the text above a control that blocks the mouse, and
// both hide when the wrapper's kit timer fires.
#pragma once

#include "control.h"
#include "ui_defs.h"

#include <QString>

#include <functional>

class TimedToast
{
public:
    // Listens to the timer `timerId` of `wrapper`; `text` shows the texts. The controls belong to
    // the window, which outlives the toast's use of them.
    void Bind(Tolv_DuiLib::CControlUI *wrapper, Tolv_DuiLib::CControlUI *text,
              Tolv_DuiLib::CControlUI *blocker, Tolv_DuiLib::UINT timerId);
    // Shows `text` until Hide.
    void Show(const QString &text);
    // Shows `text` for `ms`; a continuation given to an earlier ShowThen still runs once the
    // toast hides.
    void ShowFor(const QString &text, int ms);
    // Shows `text` for `ms`; `done` runs once it has hidden.
    void ShowThen(const QString &text, int ms, std::function<void()> done);

private:
    bool OnEvent(void *param);
    void Hide();

    Tolv_DuiLib::CControlUI *m_wrapper = nullptr;
    Tolv_DuiLib::CControlUI *m_text = nullptr;
    Tolv_DuiLib::CControlUI *m_blocker = nullptr;
    Tolv_DuiLib::UINT m_timerId = 0;
    std::function<void()> m_done;
};
