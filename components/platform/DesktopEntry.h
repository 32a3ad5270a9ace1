// Stand-in for the shell's shortcut objects (IShellLinkW saved through IPersistFile) and for the
// Run key's log-on commands: freedesktop desktop-entry files.
//
// A shortcut is "<folder>/<name>.desktop" of type Application; its target and arguments become
// the Exec= command line, its icon Icon= and its working folder Path=. Files are written through
// a temporary file and a rename, so a reader never sees half an entry. Failures are the file
// layer's error codes (QFileDevice::FileError), which the callers log where they logged the
// shell's HRESULT. An entry with Hidden=true counts as deleted, as the autostart rules say.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

// An additional action of an entry ("[Desktop Action <id>]").
struct DesktopAction
{
    QString id;
    QString name;
    // As DesktopEntry::command.
    QStringList command;
};

struct DesktopEntry
{
    QString name;
    // The program and its arguments. On writing, the program is always put in double quotes and
    // an argument only when it holds a character that the Exec rules reserve.
    QStringList command;
    // A field code put after the command as it stands ("%u": the link the entry opens).
    QString fieldCode;
    QString icon;
    // The working folder; not written when empty.
    QString workingDirectory;
    bool hidden = false;
    // "MimeType=" (a URL scheme handler's "x-scheme-handler/<scheme>"); not written when empty.
    QStringList mimeTypes;
    QList<DesktopAction> actions;
    // Keys of the "X-" form with their values, in this order.
    QList<QPair<QString, QString>> extraKeys;
    // Marks the file executable (0755), as desktops require of a launcher on the desktop;
    // otherwise the file keeps the mode of the entry it replaces.
    bool executable = false;
};

// Writes `entry` to `filePath` (the folder must exist). NoError on success.
QFileDevice::FileError writeDesktopEntry(const QString &filePath, const DesktopEntry &entry);

// The content that writeDesktopEntry writes.
QByteArray desktopEntryText(const DesktopEntry &entry);

// `text` without the control characters U+0000-U+001F and U+007F, which no entry value keeps.
QString withoutControlCharacters(QString text);

// True when `filePath` holds a readable entry that is not marked Hidden=true.
bool desktopEntryActive(const QString &filePath);

// Makes the entry `desktopFileName` ("<id>.desktop") the default handler of the URL scheme in
// $XDG_CONFIG_HOME/mimeapps.list, section [Default Applications]. Every other line is kept; the
// file is replaced in one step. NoError on success.
QFileDevice::FileError setDefaultSchemeHandler(const QString &scheme, const QString &desktopFileName);

// The client's start-at-log-on entry: $XDG_CONFIG_HOME/autostart/ZorvaGamesInstaller.desktop.
QString autostartFilePath();
// Writes it to start `program` with "--auto" (its folder is created). NoError on success.
QFileDevice::FileError writeAutostartEntry(const QString &program);

} // namespace platform
