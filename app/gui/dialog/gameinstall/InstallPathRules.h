// The rules of the install-path selection that need no dialog: which folders lie on a drive,
// which are a drive's root, which characters a folder may not hold, where browsing starts and
// whether a folder can be written.
//
// A drive is an entry of the disk layer's drive list (the home folder or a mount point, with a
// trailing "/"; "/" stays "/"). Paths are compared by components, ignoring case, as the design
// compares drive letters.
#pragma once

#include <QString>

namespace InstallPathRules {

// True when `path` is empty, not absolute, or under none of the drive-list entries.
bool isOffDrivePath(const QString &path);

// "/" or a drive-list entry (with or without its trailing "/").
bool isDriveRoot(const QString &dir);

// False for a drive root with a known folder name; otherwise true when either is empty.
bool isInvalidInstallDir(const QString &dir, const QString &folderName);

// True when `dir` holds one of ? & * " < > | % # @ ^ . , ; { }.
bool hasForbiddenCharacter(const QString &dir);

// Where the folder picker starts for the field's `text`: its nearest existing ancestor, else
// `defaultGamePath`, else the root; always with a trailing "/".
QString browseStart(const QString &text, const QString &defaultGamePath);

// True for a drive root; otherwise whether a file can be created in the folder (a missing folder
// is created for the test and removed again).
bool isWritable(const QString &path);

// `dir` as an absolute, clean path whose last component is `folderName` (appended unless the last
// component already is it, in any case).
QString withFolderName(const QString &dir, const QString &folderName);

} // namespace InstallPathRules
