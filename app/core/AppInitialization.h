// Set-up and shutdown of the client's logger.
#pragma once

// Creates the client's logger "logger" and makes it the default: a coloured console sink and a
// rotating file sink (logs folder, "ZorvaGamesInstallerLog.txt", 20 MiB, three older files), level
// info, warnings flushed at once, everything flushed every 3 s. When the file cannot be opened it
// says so on standard error and logs to the console only.
void initSpdLog();

// Writes "last line" and flushes every logger; the logger stays usable.
void unInitSpdLog();
