/*
 * Emits one size request per game id through MyGamesModel, at once if permitted and again on each
 * login signal.
 */
#include "SizeFetch.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QObject>

namespace sizefetch {

namespace {

void ask(const QList<int> &gameIds)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    for (int gameId : gameIds)
        emit games->sigFetchGameSize(gameId);
}

} // namespace

void askWhenAllowed(QObject *context, const QList<int> &gameIds)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (session->isLogin() || !ModelProvider::getModel<RepositoryModel>()->isChannelReleased())
        ask(gameIds);
    // The signal's two bools are ignored, and the ids are captured by value because the caller's
    // list may be temporary.
    QObject::connect(session.get(), qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin),
                     context, [gameIds] { ask(gameIds); });
}

} // namespace sizefetch
