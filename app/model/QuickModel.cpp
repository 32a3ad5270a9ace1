/*
 * Moves games in and out of the hidden-games store held by SqlModel and announces each change with
 * a signal; when getModel gives no SqlModel, the store step is skipped and the signal still goes
 * out.
 */
#include "QuickModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SqlModel.h"

namespace {

void removeFromHiddenGames(int gameId)
{
    if (const auto hidden = ModelProvider::getModel<SqlModel>())
        hidden->removeHiddenGame(QString::number(gameId));
}

} // namespace

void QuickModel::hideGame(int gameId)
{
    emit sigPrependHiddenGame(gameId);
    if (const auto hidden = ModelProvider::getModel<SqlModel>())
        hidden->appendHiddenGame(QString::number(gameId));
}

void QuickModel::restoreGame(int gameId)
{
    removeFromHiddenGames(gameId);
    emit sigRestoreGame(gameId);
    // Restoring a game twice keeps one entry, at its first place.
    if (!restoredGames.contains(gameId))
        restoredGames.append(gameId);
}

void QuickModel::restoreHiddenGame(int gameId)
{
    removeFromHiddenGames(gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigRequestHideGame(gameId, false);
    emit sigRestoreGameFromElseWhere(gameId);
}
