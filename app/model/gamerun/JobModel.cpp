#include "JobModel.h"

#include "JobLayer.h"

#include <QDebug>


void JobModel::init()
{
    platform::Job::instance().init([](platform::Job::Event event, const QString &path) {
        const char *prefix = event == platform::Job::Event::Created ? "[JobModel]App Created: "
                                                                    : "[JobModel]App Exit: ";
        qCritical().noquote() << prefix + path;
    });
}

void JobModel::uninit()
{
    platform::Job::instance().close();
}

void JobModel::assignProcess(qint64 pid)
{
    if (const int error = platform::Job::instance().assignProcess(pid))
        qCritical("AssignProcessToJobObject, error %d", error);
}
