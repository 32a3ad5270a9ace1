// What the launcher's command line asks for: a folder preparation, a platform link, a game id
// argument or a game command. The command line is argv[1..] joined with single blanks.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace launcher {

std::string joinedCommandLine(const std::vector<std::string> &arguments);

struct FolderRequest
{
    enum Kind { None, Create, Existing };
    Kind kind = None;
    // Everything after the key, to the end of the line.
    QString folder;
};

// Only a line that begins with "--rootPath=" (tried first) or "--reRootPath=" prepares a folder:
// a link that merely holds a key is never one.
FolderRequest folderRequest(const std::string &commandLine);

// A platform link: scheme containing "zorvagames", host "store", or host "mygame" or
// "uninstall" with a query.
bool isWebCmd(const std::string &commandLine);
// A line whose first non-blank character is "-", or that has a fragment.
bool isGameCmd(const std::string &commandLine);

// The value of the first argument "--gameId=<id>" or "-g=<id>" (possibly empty); nothing when
// no argument has that form.
std::optional<std::string> getGameIdFromCmdLine(const std::vector<std::string> &arguments);

} // namespace launcher
