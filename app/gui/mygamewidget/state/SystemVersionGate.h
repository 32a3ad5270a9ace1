// The system-version rule of the U26 title: Windows 10 from build 18363 with update build
// revision 1350, builds 19041 and 19042 from revision 789, any later build, or a later major
// version. Only the low 16 bits of the build count.
#pragma once

#include <QtGlobal>

namespace fsm {

inline bool isU26SystemVersionSupported(quint32 major, quint32 build, quint32 revision)
{
    build &= 0xffffu;
    if (major != 10)
        return major > 10;
    if (build < 18363)
        return false;
    if (build == 18363)
        return revision >= 1350;
    if (build == 19041 || build == 19042)
        return revision >= 789;
    return true;
}

} // namespace fsm
