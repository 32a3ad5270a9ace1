// The one place where the pipeline's relative paths meet the file system. The designed texts
// ("Client\Binaries\Win64\tarnfell.exe") and outside texts (a list's "paks", "rename.txt" lines)
// may use "\" or "/"; here both become "/".
#pragma once

#include <QString>

// `relative` with every "\" turned into "/".
QString nativeRelativePath(const QString &relative);

// `folder` + "/" + nativeRelativePath(`relative`), with exactly one "/" between them. An empty
// `folder` gives an empty path, never one below the root or the current folder, so that a
// missing install folder setting cannot point an operation at "/".
QString joinPath(const QString &folder, const QString &relative);

// Whether an outside text may name a place below a folder, by the client's one rule for names
// from outside (Util::ValidateName): not empty, not absolute, no drive letter ("C:"), no empty,
// "." or ".." element, no NUL. Either separator.
bool isConfinedRelativePath(const QString &relative);
