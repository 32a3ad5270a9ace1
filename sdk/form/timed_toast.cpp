/*
 * Shows a text through the bound controls and hides them when the wrapper's timer fires. ShowThen
 * builds on ShowFor, which builds on Show, and OnEvent hides the toast before it runs a stored
 * continuation. Bind must come first, since Show dereferences the wrapper and the blocker.
 */
#include "timed_toast.h"

#include "ui_defs.h"

using namespace Tolv_DuiLib;

void TimedToast::Bind(CControlUI *wrapper, CControlUI *text, CControlUI *blocker, UINT timerId)
{
    m_wrapper = wrapper;
    m_text = text;
    m_blocker = blocker;
    m_timerId = timerId;
    m_wrapper->OnEvent += [this](void *param) { return OnEvent(param); };
}

void TimedToast::Show(const QString &text)
{
    if (m_text)
        m_text->SetText(text);
    m_wrapper->SetVisible(true);
    m_wrapper->NeedUpdate();
    m_blocker->SetVisible(true);
}

void TimedToast::ShowFor(const QString &text, int ms)
{
    Show(text);
    m_wrapper->SetTimer(m_timerId, ms);
}

void TimedToast::ShowThen(const QString &text, int ms, std::function<void()> done)
{
    m_done = std::move(done);
    ShowFor(text, ms);
}

void TimedToast::Hide()
{
    m_wrapper->KillTimer(m_timerId);
    m_wrapper->SetVisible(false);
    m_blocker->SetVisible(false);
}

bool TimedToast::OnEvent(void *param)
{
    const auto *event = static_cast<TEventUI *>(param);
    if (event->Type != UIEVENT_TIMER || event->wParam != m_timerId)
        return true;
    Hide();
    if (m_done) {
        // Moved out before the call so that the continuation can itself call ShowThen; clearing
        // m_done afterwards would drop the new one.
        std::function<void()> done = std::move(m_done);
        m_done = nullptr;
        done();
    }
    return false;
}
