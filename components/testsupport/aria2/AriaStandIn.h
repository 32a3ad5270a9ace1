// A stand-in aria2 program for the engine's tests: it records how it was started and waits.
#pragma once

#include <QByteArray>
#include <QString>

namespace AriaStandIn {

// Places the stand-in at `relative` below `folder`, and a fresh "ready" pipe in `folder`. Once
// started, it writes `<folder>/record/` (args: one argument a line; conf and mode: the content
// and octal mode of the --conf-path file; pid), says "started" through the pipe, then waits.
void placeStandIn(const QString &folder, const QString &relative);
// Blocks until the stand-in of `folder` has written its record.
void waitReady(const QString &folder);
// One file of the record, trimmed; empty when missing.
QByteArray record(const QString &folder, const char *name);
quint32 standInPid(const QString &folder);
// Waits, running the event loop, until the process has ended (or become a zombie).
bool ends(quint32 pid);

} // namespace AriaStandIn
