#include "ProcFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child of this process that waits for a signal; killed and reaped when it goes.
class PausedChild
{
public:
    PausedChild()
        : m_pid(::fork())
    {
        if (m_pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    explicit PausedChild(pid_t pid)
        : m_pid(pid)
    {}
    ~PausedChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PausedChild(const PausedChild &) = delete;
    PausedChild &operator=(const PausedChild &) = delete;

    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// A child whose own child outlives it: that grandchild passes to this process, a subreaper.
pid_t grandchildPassedOn()
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t middle = ::fork();
    if (middle == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::pause();
            ::_exit(0);
        }
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], &grandchild, sizeof grandchild);
        ::_exit(0);
    }
    ::close(pipe[1]);
    pid_t grandchild = -1;
    if (::read(pipe[0], &grandchild, sizeof grandchild) != sizeof grandchild)
        grandchild = -1;
    ::close(pipe[0]);
    // Its children are passed on before the middle one can be reaped.
    ::waitpid(middle, nullptr, 0);
    return grandchild;
}

TEST(ProcFiles, ChildrenOfAProcessAreItsLiveEndedAndPassedOnChildren)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const PausedChild live;
    const PausedChild passedOn(grandchildPassedOn());
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(3);
    siginfo_t info = {};
    ASSERT_EQ(::waitid(P_PID, id_t(ended), &info, WEXITED | WNOWAIT), 0);
    ASSERT_GT(passedOn.pid(), 0);

    const QList<qint64> children = platform::procfs::childrenOf(::getpid());
    ::waitpid(ended, nullptr, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);

    for (const pid_t child : {live.pid(), passedOn.pid(), ended})
        EXPECT_TRUE(children.contains(child)) << child;
    EXPECT_FALSE(children.contains(::getpid()));
    EXPECT_TRUE(std::is_sorted(children.begin(), children.end()));
    EXPECT_TRUE(platform::procfs::childrenOf(live.pid()).isEmpty());
}

} // namespace
