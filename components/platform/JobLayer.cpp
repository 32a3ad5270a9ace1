#include "JobLayer.h"

#include "ProcFiles.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// This glibc's header declares the pidfd calls without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kScanInterval{250};
constexpr std::chrono::milliseconds kIdleInterval{1000};

struct ProcStat
{
    char state = 0;
    qint64 parent = 0;
    qint64 group = 0;
    quint64 startTime = 0;
};

std::optional<ProcStat> readStat(qint64 pid)
{
    const auto text = procfs::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!text)
        return std::nullopt;
    const auto fields = procfs::statFields(*text);
    if (!fields || fields->size() < 20 || fields->at(0).isEmpty())
        return std::nullopt;
    return ProcStat{fields->at(0).at(0), fields->at(1).toLongLong(), fields->at(2).toLongLong(),
                    fields->at(19).toULongLong()};
}

QString imagePathOf(qint64 pid)
{
    QString path = procfs::readLink(QStringLiteral("/proc/%1/exe").arg(pid));
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path.isEmpty() ? QStringLiteral("???") : path;
}

// Every child of this process, from the children lists of its threads.
std::vector<qint64> ownChildren()
{
    std::vector<qint64> children;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto text = procfs::readFile(tasks.filePath(task) + QStringLiteral("/children"));
        if (!text)
            continue;
        for (const QByteArray &pid : text->split(' '))
            if (const qint64 value = pid.trimmed().toLongLong(); value > 0)
                children.push_back(value);
    }
    return children;
}

bool reapNow(qint64 pid, int flags)
{
    pid_t reaped;
    do
        reaped = ::waitpid(static_cast<pid_t>(pid), nullptr, flags);
    while (reaped < 0 && errno == EINTR);
    return reaped == pid || (reaped < 0 && errno == ECHILD);
}

} // namespace

struct Job::Private
{
    struct Member
    {
        qint64 pid = 0;
        quint64 startTime = 0;
        qint64 group = 0;
        QString path;
        int pidfd = -1;
        bool alive = true;
    };
    struct Task
    {
        std::function<void()> run;
        std::promise<void> done;
    };

    mutable std::mutex mutex;
    Listener listener;
    bool open = false;
    bool stopping = false;
    int wakeFd = -1;
    std::thread thread;
    std::thread::id threadId;
    std::deque<Task> tasks;
    std::vector<Member> members;
    std::map<qint64, int> toReap; // pid -> pidfd
    std::set<qint64> claimed;
    std::map<qint64, Clock::time_point> zombieSince;
    std::chrono::milliseconds grace{10000};

    void wake() const
    {
        const eventfd_t one = 1;
        ::eventfd_write(wakeFd, one);
    }
    void notify(Event event, const QString &path)
    {
        Listener copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = listener;
        }
        if (copy)
            copy(event, path);
    }
    bool isMember(qint64 pid, quint64 startTime) const
    {
        return std::any_of(members.begin(), members.end(), [&](const Member &m) {
            return m.pid == pid && m.startTime == startTime;
        });
    }
    void run();
    void scanGroups();
    void reapOrphans();
    void closeJob();
};

void Job::Private::run()
{
    Clock::time_point lastScan = Clock::now();
    for (;;) {
        std::vector<pollfd> fds{{wakeFd, POLLIN, 0}};
        bool membersAlive = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const Member &member : members) {
                if (member.alive && member.pidfd >= 0) {
                    fds.push_back({member.pidfd, POLLIN, 0});
                    membersAlive = true;
                }
            }
            for (const auto &[pid, pidfd] : toReap)
                if (pidfd >= 0)
                    fds.push_back({pidfd, POLLIN, 0});
        }
        const auto interval = membersAlive ? kScanInterval : kIdleInterval;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            lastScan + interval - Clock::now());
        ::poll(fds.data(), fds.size(), std::max<int>(0, int(left.count())));

        eventfd_t count;
        if (fds.front().revents & POLLIN)
            ::eventfd_read(wakeFd, &count);
        std::deque<Task> work;
        bool stop;
        {
            std::lock_guard<std::mutex> lock(mutex);
            work.swap(tasks);
            stop = stopping;
        }
        for (Task &task : work) {
            task.run();
            task.done.set_value();
        }
        if (stop)
            return;

        std::vector<QString> exited;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (Member &member : members) {
                if (!member.alive || member.pidfd < 0)
                    continue;
                pollfd fd{member.pidfd, POLLIN, 0};
                if (::poll(&fd, 1, 0) > 0) {
                    member.alive = false;
                    exited.push_back(member.path);
                }
            }
            for (auto it = toReap.begin(); it != toReap.end();) {
                if (reapNow(it->first, WNOHANG)) {
                    if (it->second >= 0)
                        ::close(it->second);
                    it = toReap.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const QString &path : exited)
            notify(Event::Exited, path);

        if (Clock::now() - lastScan >= interval) {
            lastScan = Clock::now();
            if (membersAlive)
                scanGroups();
            reapOrphans();
        }
    }
}

void Job::Private::scanGroups()
{
    std::set<qint64> leaders;
    std::set<qint64> parents;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Member &member : members) {
            if (!member.alive)
                continue;
            parents.insert(member.pid);
            if (member.group == member.pid)
                leaders.insert(member.pid);
        }
    }
    for (const qint64 pid : procfs::processIds()) {
        const auto stat = readStat(pid);
        if (!stat || stat->state == 'Z' || stat->state == 'X')
            continue;
        if (!leaders.count(stat->group) && !parents.count(stat->parent))
            continue;
        Member member{pid, stat->startTime, stat->group, imagePathOf(pid), -1, true};
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (isMember(pid, stat->startTime))
                continue;
            member.pidfd = ::pidfd_open(static_cast<pid_t>(pid), 0);
            if (member.pidfd < 0)
                continue;
            members.push_back(member);
        }
        parents.insert(pid);
        notify(Event::Created, member.path);
    }
}

void Job::Private::reapOrphans()
{
    const auto now = Clock::now();
    std::map<qint64, Clock::time_point> seen;
    std::lock_guard<std::mutex> lock(mutex);
    for (const qint64 pid : ownChildren()) {
        if (claimed.count(pid) || toReap.count(pid))
            continue;
        const auto stat = readStat(pid);
        if (!stat || stat->state != 'Z')
            continue;
        const auto since = zombieSince.count(pid) ? zombieSince[pid] : now;
        if (now - since >= grace && reapNow(pid, WNOHANG))
            continue;
        seen[pid] = since;
    }
    zombieSince.swap(seen);
}

void Job::Private::closeJob()
{
    const pid_t ownGroup = ::getpgrp();
    std::vector<pollfd> killed;
    for (Member &member : members) {
        const auto stat = readStat(member.pid);
        if (member.alive && stat && stat->startTime == member.startTime && member.pidfd >= 0
            && ::pidfd_send_signal(member.pidfd, SIGKILL, nullptr, 0) == 0)
            killed.push_back({member.pidfd, POLLIN, 0});
        if (member.group != member.pid || member.group == ownGroup)
            continue;
        // The group id stays taken while the group has processes, so a group whose leader is
        // gone is still the recorded one.
        const auto leader = readStat(member.group);
        if (!leader || leader->startTime == member.startTime)
            ::killpg(static_cast<pid_t>(member.group), SIGKILL);
    }
    // A process's children pass to this subreaper before its pidfd reports the end, so once
    // every killed member has ended, the ones left to reap are children of this process.
    for (pollfd &fd : killed) {
        int ready;
        do
            ready = ::poll(&fd, 1, 5000);
        while (ready < 0 && errno == EINTR);
    }
    for (const Member &member : members) {
        if (!claimed.count(member.pid) && !toReap.count(member.pid))
            reapNow(member.pid, WNOHANG);
        if (member.pidfd >= 0)
            ::close(member.pidfd);
    }
    members.clear();
    for (const auto &[pid, pidfd] : toReap) {
        if (pidfd >= 0)
            ::close(pidfd);
        if (!reapNow(pid, WNOHANG))
            std::thread([pid = pid] { reapNow(pid, 0); }).detach();
    }
    toReap.clear();
    zombieSince.clear();
}

Job::Job() : d(std::make_unique<Private>()) {}

Job::~Job() = default;

Job &Job::instance()
{
    // Never destroyed: children handed over may end after static destruction began.
    static Job *job = new Job;
    return *job;
}

void Job::init(Listener listener)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->open)
        return;
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    d->listener = std::move(listener);
    d->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    d->stopping = false;
    d->open = true;
    d->thread = std::thread([this] { d->run(); });
    d->threadId = d->thread.get_id();
}

void Job::close()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->open || d->stopping)
            return;
        d->stopping = true;
    }
    d->wake();
    d->thread.join();
    std::lock_guard<std::mutex> lock(d->mutex);
    d->closeJob();
    ::close(d->wakeFd);
    d->wakeFd = -1;
    d->threadId = {};
    d->listener = nullptr;
    d->open = false;
}

bool Job::isOpen() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->open && !d->stopping;
}

int Job::assignProcess(qint64 pid)
{
    const auto stat = readStat(pid);
    if (pid <= 0 || !stat || stat->state == 'Z' || stat->state == 'X')
        return ESRCH;
    const int pidfd = ::pidfd_open(static_cast<pid_t>(pid), 0);
    if (pidfd < 0)
        return errno;
    Private::Member member{pid, stat->startTime, stat->group, imagePathOf(pid), pidfd, true};
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->open || d->stopping || d->isMember(pid, stat->startTime)) {
            ::close(pidfd);
            return d->open && !d->stopping ? 0 : EINVAL;
        }
        d->members.push_back(member);
        d->wake();
    }
    d->notify(Event::Created, member.path);
    return 0;
}

void Job::claim(qint64 pid)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->claimed.insert(pid);
}

void Job::release(qint64 pid)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->claimed.erase(pid);
}

bool Job::isClaimed(qint64 pid) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->claimed.count(pid) > 0;
}

void Job::reapWhenEnded(qint64 pid, int pidfd)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    auto [it, added] = d->toReap.emplace(pid, pidfd);
    if (!added && pidfd >= 0)
        ::close(pidfd);
    if (d->wakeFd >= 0)
        d->wake();
}

bool Job::runOnJobThread(const std::function<void()> &task)
{
    if (isJobThread()) {
        task();
        return true;
    }
    std::future<void> done;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->open || d->stopping)
            return false;
        d->tasks.push_back({task, {}});
        done = d->tasks.back().done.get_future();
        d->wake();
    }
    done.wait();
    return true;
}

bool Job::isJobThread() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->open && std::this_thread::get_id() == d->threadId;
}

void Job::setOrphanGrace(std::chrono::milliseconds grace)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->grace = grace;
}

} // namespace platform
