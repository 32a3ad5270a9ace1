#include "JobModel.h"

#include "ChildStarter.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>

namespace {

// The Qt channel's critical lines, from every thread.
class CriticalLines
{
public:
    CriticalLines()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&CriticalLines::handle);
    }
    ~CriticalLines()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    bool waitFor(const QString &line)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20),
                                  [&] { return m_lines.contains(line); });
    }
    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type != QtCriticalMsg || !s_self)
            return;
        std::lock_guard<std::mutex> lock(s_self->m_mutex);
        s_self->m_lines.append(text);
        s_self->m_changed.notify_all();
    }

    static inline CriticalLines *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_lines;
};

} // namespace

TEST(JobModel, LogsAssignedProcessAtStartAndExitAndAGoneProcessAsAnError)
{
    CriticalLines log;
    JobModel model;
    model.init();

    platform::StartRequest request;
    request.program = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    request.arguments = QStringList{QStringLiteral("600")};
    request.jobMember = true;
    platform::LinuxChildStarter starter;
    auto child = starter.start(request, nullptr);
    ASSERT_TRUE(child);
    model.assignProcess(child->pid());
    const QString path = QFileInfo(request.program).canonicalFilePath();
    ASSERT_TRUE(log.waitFor("[JobModel]App Created: " + path));
    ::kill(static_cast<pid_t>(child->pid()), SIGTERM);
    ASSERT_TRUE(log.waitFor("[JobModel]App Exit: " + path));
    ASSERT_TRUE(child->waitForExit(-1));

    model.assignProcess(child->pid());
    model.uninit();
    EXPECT_EQ(log.lines(), QStringList({"[JobModel]App Created: " + path,
                                        "[JobModel]App Exit: " + path,
                                        "AssignProcessToJobObject, error 3"}));
}
