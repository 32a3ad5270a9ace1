#include "ui_worker_form.h"

namespace {

class WorkerWindow : public tkit::MessageWindow
{
protected:
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) override
    {
        if (message != CUIWorkerForm::kTaskMessage)
            return MessageWindow::HandleMessage(message, wparam, lparam);
        if (auto *task = reinterpret_cast<qbase::Task *>(lparam)) {
            const qbase::RefPtr<qbase::Task> owner = task;
            task->Release(); // the reference the post took now belongs to `owner`
            task->Run();
        }
        return 1;
    }
};

} // namespace

bool CUIWorkerForm::CreateWorkerWindow()
{
    DestroyWorkerWindow();
    m_window = (new WorkerWindow)->handle();
    return true;
}

bool CUIWorkerForm::PostTask(qbase::Task *task)
{
    task->AddRef();
    const auto release = [task] { task->Release(); };
    return tkit::PostMessage(m_window, kTaskMessage, 0, reinterpret_cast<std::intptr_t>(task),
                             release);
}

void CUIWorkerForm::DestroyWorkerWindow()
{
    const tkit::WindowHandle window = m_window.exchange(0);
    if (window)
        tkit::PostMessage(window, tkit::kWmClose, 0, 0);
}
