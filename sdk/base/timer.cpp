#include "timer.h"

#include "time_util.h"

namespace qbase {

TimerBase::TimerTask::~TimerTask()
{
    if (m_field && *m_field == this)
        *m_field = nullptr;
    m_field = nullptr;
}

void TimerManager::AddTimer(TimerBase::TimerTask **field, TimerBase::TimerTask *task)
{
    if (*field) {
        (*field)->m_field = nullptr;
        *field = nullptr;
    }
    *field = task;
    task->m_field = field;
    MessageLoop *loop = MessageLoop::current();
    if (!loop) {
        RefPtr<TimerBase::TimerTask> released(task); // its destructor clears the field
        return;
    }
    loop->PostDelayedTask(task, MicrosecondsToMillisecondsRoundedUp(std::int64_t(task->m_delay)));
}

} // namespace qbase
