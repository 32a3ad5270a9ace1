// A state that runs one worker over the edition's packages, one after the other, and shows the
// package in work while it is current: "<action>(n/count)" with the dots. A fresh worker starts on
// enter and is stopped on leave; the state stays after leave until that worker has quit, and once
// left its outcome reaches no one. Subclasses decide what success and the worker's other messages
// lead to.
#pragma once

#include "LauncherConfig.h"
#include "state/StateBase.h"
#include "state/StateHost.h"
#include "worker/WorkerMessage.h"

#include <QString>

#include <memory>

template <class Worker>
class PackageWorkerState : public StateBase
{
public:
    void enter() override
    {
        StateBase::enter();
        m_packageCount = config()->getPackageCount();
        m_worker = std::make_unique<Worker>(edition());
        m_worker->start();
    }

    void leave() override
    {
        StateBase::leave();
        if (m_worker)
            m_worker->stop();
    }

    void update() override
    {
        StateBase::update();
        if (!m_worker)
            return;
        const bool active = isActive();
        if (active)
            manager()->updateProgress(float(m_worker->progress()) / 100, 0,
                                      m_progressTemplate.arg(m_fileNumber)
                                          .arg(m_packageCount)
                                          .arg(dotsText()));
        WorkerMessage message;
        if (!m_worker->takeMessage(message))
            return;
        if (message.code == WorkerCode::Success)
            onSuccess(active);
        else if (message.code == m_fileNumberCode)
            m_fileNumber = message.param;
        else if (message.code == WorkerCode::ThreadEnded)
            manager()->onWorkerQuitFinish(this);
        else
            onMessage(message);
    }

protected:
    // `progressTemplate` takes the package in work, the package count and the dots;
    // `fileNumberCode` is the worker's message naming the package in work.
    PackageWorkerState(StateHost *manager, int id, const QString &name,
                       const QString &progressTemplate, int fileNumberCode)
        : StateBase(manager, id, name, true)
        , m_progressTemplate(progressTemplate)
        , m_fileNumberCode(fileNumberCode)
    {
    }

    // Every package is done; `active` is false once the state has been left.
    virtual void onSuccess(bool active) = 0;
    // Any other message of the worker.
    virtual void onMessage(const WorkerMessage &message) = 0;

private:
    const QString m_progressTemplate;
    const int m_fileNumberCode;
    std::unique_ptr<Worker> m_worker;
    QString m_fileNumber = QStringLiteral("0");
    int m_packageCount = 0;
};
