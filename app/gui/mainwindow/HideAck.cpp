/*
 * Passes a successful answer on to QuickModel.
 */
#include "HideAck.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QuickModel.h"

void applyHideAck(bool success, int gameId, int action)
{
    // Taken before success is looked at, so a failed answer uses the marker up too.
    const bool fromCommand = ModelProvider::getModel<MyGamesModel>()->takeCommandRestoreMarker();
    if (fromCommand || !success)
        return;
    const auto quick = ModelProvider::getModel<QuickModel>();
    if (action == 1)
        quick->hideGame(gameId);
    else if (action == 0)
        quick->restoreGame(gameId);
}
