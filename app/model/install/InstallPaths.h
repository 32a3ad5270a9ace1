// Paths that a server or a download list names below a game's folder.
#pragma once

#include <QString>

namespace InstallPaths {

// `name` ("/" or "\" separated, relative) below `folder` through the confined join: "" when the
// folder is empty or the join refuses the name, with the reason in `reason` when given.
QString confinedJoin(const QString &folder, const QString &name, QString *reason = nullptr);

// confinedJoin, and "" also when the joined path's nearest existing folder, with its links
// resolved, does not lie inside the folder: a name never reaches past a link that leads out.
QString confinedJoinWithin(const QString &folder, const QString &name, QString *reason = nullptr);

// The file `path`, links resolved, when it lies strictly inside `folder` (links resolved as well):
// its canonical path; "" with the reason otherwise (not a file, or outside the folder).
QString fileWithin(const QString &path, const QString &folder, QString *reason = nullptr);

// Gives the file its owner's execute bit (a downloaded program keeps the mode its engine wrote);
// false with the reason when the mode cannot be changed.
bool addOwnerExecute(const QString &path, QString *reason = nullptr);

// `name` without its leading separators ("/" and "\"), for the lists whose paths begin with one.
QString withoutLeadingSeparators(const QString &name);

} // namespace InstallPaths
