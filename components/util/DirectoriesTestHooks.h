// Faults that tests inject into the folder copies and moves of Directories.h, for the whole
// process. Not for production code.
#pragma once

#include <QFileDevice>
#include <QString>

namespace Util {

struct CopyFault
{
    // The n-th file (from 1) of every copy fails with `code` and `text` instead of being copied;
    // 0 for none.
    int failingFile = 0;
    QFileDevice::FileError code = QFileDevice::NoError;
    QString text;
    // Every folder rename of a move fails as between two file systems (EXDEV).
    bool renameAcrossFileSystems = false;
};

// Installs `fault` for every later copy and move; a default-constructed one removes it. Callable
// from any thread.
void setCopyFault(const CopyFault &fault);

} // namespace Util
