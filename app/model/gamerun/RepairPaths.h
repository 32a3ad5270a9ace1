// Where a path that the server names lies inside a game's install folder. One rule serves every
// server path of the checks and repairs: the path is joined below the install folder, must lie
// strictly inside it, holds no control character and crosses no symbolic link on the way.
#pragma once

#include <QString>

#include <optional>

struct ServerPath
{
    QString path;            // clean and absolute
    bool lastIsLink = false; // the last component itself is a symbolic link
};

// The confined form of `serverPath` (relative, "/" or "\" separated; leading and trailing
// separators are dropped) below `installDir`; nothing when the install folder is empty or the
// path would escape it. A link as last component is reported, not refused: the caller decides.
std::optional<ServerPath> confineServerPath(const QString &installDir, const QString &serverPath);
