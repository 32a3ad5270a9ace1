// Paths below a game's install folder built from names the server or a file list supplies.
#pragma once

#include <QString>

#include <optional>

// `folder` joined with `name` through the confined join ("\" and "/" both separate): nothing when
// the folder is empty or the name is absolute, empty, has a ".." or "." element or a drive
// letter; `reason` then says why.
std::optional<QString> joinUnderFolder(const QString &folder, const QString &name,
                                       QString *reason = nullptr);
