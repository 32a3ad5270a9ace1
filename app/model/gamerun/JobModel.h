// Ties the processes started for downloads to the client's lifetime: they join the client's job,
// which ends them when the client closes it. Each process that joins or leaves the job is logged.
#pragma once

#include "Model.h"

#include <QObject>

class JobModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 24;

    void init() override;
    void uninit() override;

    // Puts a running process into the job; a process that is gone is logged.
    void assignProcess(qint64 pid);
};
