// Title 37's hardware lists, one entry a line: the processors it refuses ("cpu.txt") and the
// graphics adapters it accepts ("gpu.txt"). They ship in the client's resources; a test reads
// them from a folder of its own.
#pragma once

#include <QString>
#include <QStringList>

namespace fsm {

class HardwareLists
{
public:
    // The folder the lists are read from: the resources' folder unless set.
    static QString &folder();
    // The list's entries without empty lines; empty when the file does not open.
    static QStringList read(const QString &fileName);
};

} // namespace fsm
