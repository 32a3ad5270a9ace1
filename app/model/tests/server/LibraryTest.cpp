/*
 * Gives the library tests their two models and fills them from JSON fragments. A caller passes the
 * members of an entry, entryJson adds the id, and the result is either stored in the repository or
 * scripted as a server reply. The fetch helpers script the reply before they send the request that
 * consumes it.
 */
#include "LibraryTest.h"

#include "SettingsStore.h"

namespace {

QByteArray entryJson(int gameId, const QByteArray &members)
{
    // Empty members add no comma, as in {"app_id":209}, because JSON allows none before the
    // closing brace.
    return "{\"app_id\":" + QByteArray::number(gameId) + (members.isEmpty() ? "" : "," + members) + "}";
}

} // namespace

void LibraryTest::SetUp()
{
    ServerModelTest::SetUp();
    RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
    games = ModelProvider::getModel<MyGamesModel>();
    repository = ModelProvider::getModel<RepositoryModel>();
}

void LibraryTest::TearDown()
{
    // The reactions are set on the class, not on a model object, so they would outlive this test.
    RespModel::setSessionReactions(nullptr);
    ServerModelTest::TearDown();
}

void LibraryTest::setting(const QString &key, const QVariant &value)
{
    settings::SettingsStore().setValue(key, value);
}

void LibraryTest::storeRecord(int gameId, const QByteArray &members)
{
    repository->setGameInfo(gameId, QString::fromUtf8(entryJson(gameId, members)));
}

bool LibraryTest::fetchDetail(int gameId, const QByteArray &members)
{
    server.script("GET", "/app/v1/game_library/app", apiReply(200, entryJson(gameId, members)));
    // True means only that the callback ran in time; its result is not looked at.
    return awaitCallback([&](auto done) { games->getGameLibraryAppForce(gameId, 0, done); });
}

bool LibraryTest::fetchBrief(const QByteArray &list)
{
    server.script("GET", "/app/v1/game_library/app/brief_list", apiReply(200, list));
    return awaitCallback([&](auto done) { games->getInstalledGameListBrief(0, 0, done); });
}

bool LibraryTest::fetchTourist(int gameId, const QByteArray &members)
{
    server.script("GET", "/app/v1/game_library/app", apiReply(200, entryJson(gameId, members)));
    return awaitCallback([&](auto done) { games->fetchTouristGame(gameId, done); });
}
