// The repair program: rolls the client back to its previous version when that version's folder
// is still there, then starts the client with "-g repair".
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace repair {

void repairVersion();
bool updateCurrentVersion(const QString &version);
// Writes the start-at-log-on entry to start `program` with "--auto".
bool updateAutoRunPath(const QString &program);
// True when the client was started.
bool openInstallerApp(const QString &gameId, const QString &webParameter);

// `arguments` are argv[1..], only logged. Returns the exit code (always 0) with the logs flushed.
int run(const std::vector<std::string> &arguments);

} // namespace repair
