/*
 * Reads a game id with one map lookup that tells a missing key from a stored 0.
 */
#include "GameIdParams.h"

void setGameIdFromParams(ViewParams params, int &gameId)
{
    const auto found = params.constFind(QStringLiteral("gameId"));
    if (found != params.constEnd())
        gameId = found->toInt();
}
