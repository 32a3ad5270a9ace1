// What an edition's model asks of the edition's pipeline: enter a state (on the pipeline's own
// thread), and the running title's window that the model learnt. The pipeline managers install
// their implementation (Installed<EditionPipeline>); this base does nothing, as a process without
// the managers would. Any thread.
#pragma once

#include <QtGlobal>

class EditionPipeline
{
public:
    virtual ~EditionPipeline() = default;
    virtual void enter(int /*edition*/, int /*stateId*/) {}
    virtual void setGameWindow(int /*edition*/, quint64 /*window*/) {}
};
