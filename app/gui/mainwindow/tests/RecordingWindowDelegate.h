// The main window's side of its view model in tests: each delegate operation appends one line
// ("prepareForExit", "animate 1", "setRolledUp 0", "setShownFlag 1", "flipRollState 37 1").
#pragma once

#include "MainWindowParts.h"

#include <QStringList>

class RecordingWindowDelegate : public MainWindowViewModelDelegate
{
public:
    void prepareForExit() override { calls << QStringLiteral("prepareForExit"); }
    void animate(bool expand) override { calls << QStringLiteral("animate %1").arg(expand); }
    void setRolledUp(bool rolledUp) override
    {
        calls << QStringLiteral("setRolledUp %1").arg(rolledUp);
    }
    void setShownFlag(bool shown) override { calls << QStringLiteral("setShownFlag %1").arg(shown); }
    void flipRollState(int gameId, bool rolled) override
    {
        calls << QStringLiteral("flipRollState %1 %2").arg(gameId).arg(rolled);
    }

    QStringList calls;
};
