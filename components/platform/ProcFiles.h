// Small readers for the text files of /proc and /sys, shared by the Linux layers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform::procfs {

// The whole file; nothing when it cannot be read. Files of /proc report a size of 0, so this
// reads until the end instead of trusting the size.
std::optional<QByteArray> readFile(const QString &path);

// The first line of the file without its line end and surrounding blanks; empty when unreadable.
QByteArray readLine(const QString &path);

// The fields of a /proc/<pid>/stat text that follow the process name: the state (field 3) first.
// The name ends at the last ')', since it may itself hold blanks, parentheses and line ends.
// Nothing when the text holds no name.
std::optional<QList<QByteArray>> statFields(const QByteArray &stat);

// The number in KiB of a "Name:   1234 kB" line of a /proc status-like file; nothing when the
// field is absent.
std::optional<qint64> kibField(const QByteArray &content, const QByteArray &name);

// The ids of the processes that have a folder in /proc, in ascending order.
QList<qint64> processIds();

// The live and ended processes whose parent is `parent`, in ascending order, from the stat files
// of a scan of /proc. (The children lists of /proc/<pid>/task/<tid>/children can leave out a live
// child while a child listed before it is reaped.)
QList<qint64> childrenOf(qint64 parent);

// The target of a symbolic link as stored in it; empty when `path` is no readable link.
QString readLink(const QString &path);

} // namespace platform::procfs
