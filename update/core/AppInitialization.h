// The updater's logger: "logger", console and
// $XDG_DATA_HOME/ZorvaGames/ZorvaGamesUpdate/logs/ZorvaGamesUpdateLog.txt (5 MiB, three older
// files), flushed on warnings and every 3 s.
#pragma once

namespace update {

void initSpdLog();

} // namespace update
