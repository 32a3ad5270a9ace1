// State 1: loads the edition's launcher list and hands the outcome to the manager. The fetch runs
// beside the manager's events, so a request that arrives meanwhile (a cancel, a sign-out, a pause,
// the page's idle request) moves the pipeline at once; the list's result then reaches no one.
#pragma once

#include "state/StateBase.h"

#include <QObject>

#include <memory>

class StateInit : public StateBase
{
public:
    explicit StateInit(StateHost *manager);
    ~StateInit() override;
    void enter() override;

private:
    void onInitData(bool loaded);

    // Owns the list's fetches: they end with the state.
    const std::unique_ptr<QObject> m_fetch;
};
