// Where the aria2 engine's files lie: a task's path joined with the job's base folder through the
// confined join, and deletions that never reach through a link out of that folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace AriaPaths {

// `base` + "/" + the elements of `relative` ("/" and "\" both separate), or nothing when the
// name is refused (absolute, empty, ".", "..", NUL, drive letter); the reason then in `reason`.
std::optional<QString> join(const QString &base, const QByteArray &relative,
                            QString *reason = nullptr);

// Whether `path` lies below `base` and its deepest existing folder resolves, links followed, to
// `base` or a folder below it.
bool isInside(const QString &base, const QString &path);

// Removes the file `path` when isInside(base, path); a link at `path` itself is removed as a link.
// True when it was removed.
bool removeFileInside(const QString &base, const QString &path);

} // namespace AriaPaths
