/*
 * Gives every watched process a thread that sleeps in poll() on the shared eventfd and, if there
 * is one, the process's descriptor. m_mutex guards the entry list, the stop flag and the done
 * flags. A finished thread stays in the list until the next watch() or stop() collects it.
 */
#include "GameExitWatch.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

GameExitWatch::GameExitWatch()
    : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wakeFd < 0)
        SPDLOG_ERROR("[GameStateModel] exit watch: eventfd failed: {}", std::strerror(errno));
}

GameExitWatch::~GameExitWatch()
{
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void GameExitWatch::watch(int descriptor, std::function<bool()> ended, std::function<void()> onEnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked under the lock that stop() takes to set the flag, so no thread can be added after
    // stop() has emptied the list.
    if (m_stopped)
        return;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Joining with m_mutex held cannot deadlock: a thread sets done as its last act under that
        // mutex, so once true is seen here the thread needs the lock no more.
        if (*entry->done) {
            entry->thread.join();
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
    auto done = std::make_shared<bool>(false);
    // `done` is written under m_mutex by the thread itself, so it needs no atomic.
    m_entries.push_back({std::thread([this, descriptor, ended = std::move(ended),
                                      onEnd = std::move(onEnd), done] {
                             run(descriptor, ended, onEnd, done);
                         }),
                         done});
}

void GameExitWatch::run(int descriptor, const std::function<bool()> &ended,
                        const std::function<void()> &onEnd, const std::shared_ptr<bool> &done)
{
    bool stopped = false;
    for (;;) {
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {descriptor, POLLIN, 0}};
        // Without a descriptor the wake descriptor alone is polled, and the 100 ms timeout paces
        // the calls to ended().
        const int ready = ::poll(fds, descriptor >= 0 ? 2 : 1, descriptor >= 0 ? -1 : 100);
        if (ready < 0 && errno != EINTR) {
            SPDLOG_ERROR("[GameStateModel] exit watch: poll failed: {}", std::strerror(errno));
            stopped = true;
            break;
        }
        // The wake-up is looked at first, so stop() wins when the process ends at the same moment.
        if (ready > 0 && fds[0].revents != 0) {
            stopped = true;
            break;
        }
        if (descriptor >= 0 ? (ready > 0 && fds[1].revents != 0) : ended())
            break;
    }
    if (!stopped) {
        if (descriptor >= 0)
            ended();
        // Runs without m_mutex, so the callback may call watch() or waiting(); this watch still
        // counts as waiting until it returns.
        onEnd();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    *done = true;
}

void GameExitWatch::stop()
{
    std::list<Entry> entries;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        // The entries are taken out so that the joins below run unlocked; each ending thread needs
        // m_mutex to set its flag.
        entries.swap(m_entries);
    }
    if (m_wakeFd >= 0) {
        const eventfd_t one = 1;
        // No watch reads the counter back, so the eventfd stays readable and also wakes a thread
        // that reaches poll() later.
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
    for (Entry &entry : entries) {
        if (entry.thread.get_id() == std::this_thread::get_id())
            entry.thread.detach();
        else
            entry.thread.join();
    }
}

int GameExitWatch::waiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const Entry &entry : m_entries)
        count += *entry.done ? 0 : 1;
    return count;
}
