// Web-command links of a game's web page: "zorvagame://" + command + "?" + query, which ask the
// client to open something outside the page instead of navigating.
//   open_default_browser?url=U                          U (http or https) in the system browser
//   open_native_file?path=P&params=A                    the existing absolute file or folder P
//   open_game_file?gameid=G&subpath=S&params=A&working_dir=W
//                                                       S inside game G's install folder, run in
//                                                       the folder holding it, or in W under the
//                                                       install folder
// "url", "path" and "subpath" are percent-decoded once more after the query's own decoding.
#pragma once

#include <QString>

// True when `url` is one of the three commands: it has been carried out, or refused with a
// warning in the log (from a document that is not the platform's own main frame, or with values
// that fail the checks above); either way the navigation must stop. False for every other URL,
// another "zorvagame://" command included, which the page may then navigate to.
bool handleWebCommand(const QString &url, bool fromTrustedMainFrame);
