// Sends the pings of the running-game watch on one thread of its own, so that a game client that
// does not answer (a send waits up to the channel's time-out) never holds up the GUI thread. A
// client whose previous ping is still queued or in flight is skipped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

class PingSender
{
public:
    // (jfGameId, client index); the real one is kivipc::SendPing.
    using Send = std::function<void(const std::string &jfGameId, int clientIndex)>;

    explicit PingSender(Send send);
    // Drops what is queued and waits for a send in flight.
    ~PingSender();
    PingSender(const PingSender &) = delete;
    PingSender &operator=(const PingSender &) = delete;

    // Queues a ping to the client; false (nothing queued) while its previous ping is pending.
    bool post(const std::string &jfGameId, int clientIndex);

private:
    using Client = std::pair<std::string, int>;
    void run();

    const Send m_send;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Client> m_queue;
    // Queued or being sent.
    std::set<Client> m_pending;
    bool m_stopping = false;
    std::thread m_thread;
};
