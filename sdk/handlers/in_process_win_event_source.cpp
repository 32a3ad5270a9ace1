#include "win_event_source.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <map>

namespace {

class InProcessWinEventSource : public QObject, public WinEventSource
{
public:
    InProcessWinEventSource(std::function<QWindow *(std::uint64_t)> resolve,
                            std::unique_ptr<WinEventSource> fallback)
        : m_resolve(std::move(resolve))
        , m_fallback(std::move(fallback))
    {}

    bool WindowExists(std::uint64_t window) override
    {
        return m_resolve(window) || (m_fallback && m_fallback->WindowExists(window));
    }

    HookHandle SetHook(std::uint32_t first, std::uint32_t last, std::uint64_t window,
                       Procedure procedure) override
    {
        Hook hook{first, last, window, m_resolve(window), std::move(procedure), 0};
        if (!hook.target) {
            if (!m_fallback)
                return 0;
            hook.fallback = m_fallback->SetHook(first, last, window, hook.procedure);
            if (!hook.fallback)
                return 0;
        } else {
            hook.target->installEventFilter(this);
        }
        const HookHandle handle = ++m_lastHandle;
        m_hooks.emplace(handle, std::move(hook));
        return handle;
    }

    void Unhook(HookHandle handle) override
    {
        const auto it = m_hooks.find(handle);
        if (it == m_hooks.end())
            return;
        if (it->second.fallback && m_fallback)
            m_fallback->Unhook(it->second.fallback);
        m_hooks.erase(it);
    }

private:
    struct Hook
    {
        std::uint32_t first;
        std::uint32_t last;
        std::uint64_t window;
        QPointer<QWindow> target;
        Procedure procedure;
        HookHandle fallback;
    };

    static std::uint32_t EventOf(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            return 32779;
        case QEvent::Show:
            return 32770;
        case QEvent::Hide:
            return 32771;
        default:
            return 0;
        }
    }

    // Minimise and restore are the changes of the minimised state; other changes are none.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        std::uint32_t id = EventOf(event);
        if (event->type() == QEvent::WindowStateChange) {
            const auto *window = static_cast<QWindow *>(watched);
            const bool was = static_cast<QWindowStateChangeEvent *>(event)->oldState()
                             & Qt::WindowMinimized;
            const bool is = window->windowStates() & Qt::WindowMinimized;
            id = was == is ? 0 : (is ? 22 : 23);
        }
        if (!id)
            return false;
        // A procedure may unhook: walk a copy of the matching hooks.
        std::vector<std::pair<HookHandle, Hook>> matching;
        for (const auto &[handle, hook] : m_hooks) {
            if (hook.target == watched && id >= hook.first && id <= hook.last)
                matching.emplace_back(handle, hook);
        }
        for (const auto &[handle, hook] : matching)
            hook.procedure(handle, id, hook.window, 0, 0);
        return false;
    }

    std::function<QWindow *(std::uint64_t)> m_resolve;
    std::unique_ptr<WinEventSource> m_fallback;
    std::map<HookHandle, Hook> m_hooks;
    HookHandle m_lastHandle = 0;
};

} // namespace

std::unique_ptr<WinEventSource>
CreateInProcessWinEventSource(std::function<QWindow *(std::uint64_t)> resolve,
                              std::unique_ptr<WinEventSource> fallback)
{
    return std::make_unique<InProcessWinEventSource>(std::move(resolve), std::move(fallback));
}
