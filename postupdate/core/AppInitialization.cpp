#include "core/AppInitialization.h"

#include "File.h"
#include "SpdLog.h"

namespace postupdate {

void initSpdLog()
{
    initCompanionSpdLog(Util::File::writeLocation(Util::File::kLogs)
                            + QStringLiteral("/ZorvaGamesPostUpdateLog.txt"),
                        true);
}

} // namespace postupdate
