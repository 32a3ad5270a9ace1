// The machine line printed with the figures: cores, CPU model, and the file system and
// rotational flag of the folder the bench writes into.
#pragma once

#include <QString>

QString describeMachine(const QString &workFolder);
