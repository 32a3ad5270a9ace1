// What the edition configuration and the title tools tell the layer above them about an
// edition: the title's process was stopped, a patch is needed, a repair began and ended. The
// edition models install their implementation (Installed<EditionEvents>); this base drops the
// events, as a process without the models would. Any thread.
#pragma once

#include <QString>

class EditionEvents
{
public:
    virtual ~EditionEvents() = default;
    // stopGameProcess ran; `ended` when it ended a title process that was still running.
    virtual void gameProcessStopped(int /*edition*/, bool /*ended*/) {}
    // The title needs a patch: the button shows it.
    virtual void patchNeeded(int /*edition*/) {}
    virtual void repairStarted(int /*edition*/) {}
    virtual void repairFinished(int /*edition*/, int /*code*/, const QString & /*text*/) {}
};
