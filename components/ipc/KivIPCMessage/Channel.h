// The machinery both window-message channels share: registration of a window on a thread of its
// own, its window procedure, look-up, sending, the server callback guard and the stop.
#pragma once

#include "KivIPCMessage.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace kivipc::detail {

class Channel
{
public:
    // `logs`: the main channel writes its log lines; the repair channel writes none.
    Channel(unsigned timeoutMs, bool logs) : m_timeoutMs(timeoutMs), m_logs(logs) {}

    int registerWindow(const std::string &name, Dispatcher dispatcher);
    // The live message-only window of that name, 0 when none.
    static zg_hwnd find(const std::string &name);
    int send(zg_hwnd from, zg_hwnd to, int id, const void *payload, int length);
    void stop();
    bool logs() const { return m_logs; }

    // Runs `call` with the current callback object, unless none is set.
    template <class Callback, class Call>
    void withCallback(Call call)
    {
        void *callback;
        {
            std::lock_guard<std::mutex> lock(m_callbackMutex);
            callback = m_callback;
            if (!callback)
                return;
            ++m_dispatching;
        }
        call(*static_cast<Callback *>(callback));
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        --m_dispatching;
        m_callbackIdle.notify_all();
    }
    void setCallback(void *callback);

private:
    static zg_lresult windowProc(void *user, const zg_msg *msg);
    void serve(std::string name, Dispatcher dispatcher, std::promise<int> *ready);
    bool onWindowThread() const;

    const unsigned m_timeoutMs;
    const bool m_logs;

    std::mutex m_mutex;
    std::vector<zg_hwnd> m_windows;
    std::vector<std::thread> m_threads;

    std::mutex m_callbackMutex;
    std::condition_variable m_callbackIdle;
    void *m_callback = nullptr;
    int m_dispatching = 0;
};

// Open ticket requests the main server keeps at most, and how many it keeps now.
constexpr std::size_t kMaxTicketRequests = 128;
std::size_t ticketRequestCount();

// The table every party XORs payloads with.
extern const std::uint8_t kScrambleTable[kScrambleSize];

// The text of a fixed field: up to its NUL, within the field and within the payload.
std::string fieldText(const std::uint8_t *payload, int length, int offset, int width);
// Copies `text` into a zeroed field of `width` bytes, cut to width - 1.
void putText(std::uint8_t *field, int width, const std::string &text);
std::int32_t readInt(const std::uint8_t *payload, int offset);
void writeInt(std::uint8_t *payload, int offset, std::int32_t value);

} // namespace kivipc::detail
