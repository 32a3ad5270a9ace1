/*
 * Keeps one message window's handle in an atomic and posts tasks to it; the exchange on destroy
 * lets just one caller post the close for a given handle.
 */
#include "ui_worker_form.h"

bool CUIWorkerForm::CreateWorkerWindow()
{
    DestroyWorkerWindow();
    m_window = (new tkit::MessageWindow)->handle();
    return true;
}

bool CUIWorkerForm::PostTask(qbase::Task *task)
{
    return tkit::PostTaskMessage(m_window, task);
}

bool CUIWorkerForm::PostTask(std::function<void()> work)
{
    return PostTask(qbase::NewRunnableFunction(std::move(work)));
}

void CUIWorkerForm::DestroyWorkerWindow()
{
    const tkit::WindowHandle window = m_window.exchange(0);
    if (window)
        tkit::PostMessage(window, tkit::kWmClose, 0, 0);
}
