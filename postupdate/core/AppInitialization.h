// The post-update program's logger: "logger" on the console and
// <client data>/logs/ZorvaGamesPostUpdateLog.txt (5 MiB, three older files), flushed on warnings
// and every 3 s. unInitSpdLog (SpdLog.h) ends it.
#pragma once

namespace postupdate {

void initSpdLog();

} // namespace postupdate
