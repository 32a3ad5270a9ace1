#pragma once

// The elevated installer tasks of GameRegularModel, shared by its install and update sources.

#include "GameRegularModel.h"
#include "ProgramRunner.h"

#include <QStringList>

// The elevated installer tasks: their parameters, finish codes and log texts.
struct GameRegularModel::InstallerTask
{
    QStringList arguments;
    ProgramRunner::FinishCodes codes;
    const char *kind; // "dx" or "vc" in the exit line
    const char *refusedLine;
    const char *notFoundLine;
    bool notFoundIsError;
};
