#include "web_verify_handoff.h"

#include "framework_thread.h"

#include <utility>

WebVerifyHandoff &WebVerifyHandoff::Instance()
{
    static WebVerifyHandoff instance;
    return instance;
}

WebVerifyUi WebVerifyHandoff::SetUi(WebVerifyUi ui)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_ui, std::move(ui));
}

std::string WebVerifyHandoff::ShowAndWait(const std::u16string &address,
                                          const std::string &ticket)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const WebVerifyUi ui = m_ui;
    if (!ui.isUiThread || ui.isUiThread())
        return {};
    const std::uint64_t cancels = m_cancels;
    const std::uint32_t self = qbase::CurrentThreadId();
    const auto ended = [&] { return m_cancels != cancels || m_ended.count(self); };
    m_changed.wait(lock, [&] { return !m_busy || ended(); });
    if (ended())
        return {};
    m_busy = true;
    m_done = false;
    m_result.clear();
    const std::uint64_t cycle = ++m_cycle;
    lock.unlock();

    const bool posted = ui.postToUiThread
                        && ui.postToUiThread([this, cycle, address, ticket] {
                               ShowOnUiThread(cycle, address, ticket);
                           });
    if (!posted)
        Abandon(cycle);

    lock.lock();
    m_changed.wait(lock, [&] { return m_done || ended(); });
    std::string result = m_done && !ended() ? m_result : std::string();
    m_busy = false;
    m_done = false;
    m_changed.notify_all();
    return result;
}

void WebVerifyHandoff::ShowOnUiThread(std::uint64_t cycle, const std::u16string &address,
                                      const std::string &ticket)
{
    std::function<bool(const std::u16string &, const std::string &)> show;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_busy || m_cycle != cycle)
            return;
        show = m_ui.show;
    }
    if (!show || !show(address, ticket))
        Abandon(cycle);
}

void WebVerifyHandoff::Abandon(std::uint64_t cycle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_busy && m_cycle == cycle && !m_done) {
        m_result.clear();
        m_done = true;
        m_changed.notify_all();
    }
}

void WebVerifyHandoff::SetResult(const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_busy && !m_done)
        m_result = text;
}

void WebVerifyHandoff::Notify()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_busy) {
        m_done = true;
        m_changed.notify_all();
    }
}

std::string WebVerifyHandoff::GetResult()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

void WebVerifyHandoff::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_cancels;
    m_changed.notify_all();
}

void WebVerifyHandoff::EndWaitsOf(std::uint32_t thread)
{
    if (!thread)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended.insert(thread);
    m_changed.notify_all();
}

void WebVerifyHandoff::AllowWaitsOf(std::uint32_t thread)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended.erase(thread);
}
